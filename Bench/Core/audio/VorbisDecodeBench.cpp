// How much faster than real time the music thread decodes: one stream buffer of a mono track at a
// time, as the thread refills it.
#include "Core/audio/cMusicStream.h"
#include "Core/audio/cVorbisDecoder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
std::vector<unsigned char> readTrack()
{
    // The path hangs on the location of this source at build time, so the run does not depend on
    // the working directory but does need the source tree in place.
    const std::filesystem::path track =
        std::filesystem::path(__FILE__).parent_path() / "../../../Tests/data/audio/tone-mono.ogg";
    // A missing file raises no error here: the result is an empty vector, and the caller learns of
    // it when the decoder opens.
    std::ifstream stream(track, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void VorbisStreamBuffer(benchmark::State& state)
{
    const std::vector<unsigned char> track = readTrack();
    Tovk::cVorbisDecoder decoder;
    if (!decoder.open(track.data(), static_cast<unsigned>(track.size())))
    {
        state.SkipWithError("no test track");
        return;
    }
    std::vector<short> buffer(Tovk::cMusicStream::kStreamSamples);
    double decodedSeconds = 0.0;
    double audioSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        int filled = decoder.read(buffer.data(), static_cast<int>(buffer.size()));
        // A short read means the track ran out, so the rest of the buffer is filled from its start
        // and the rewind is timed as well.
        if (filled < static_cast<int>(buffer.size()))
        {
            decoder.rewind();
            filled += decoder.read(buffer.data() + filled, static_cast<int>(buffer.size()) - filled);
        }
        decodedSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The count covers the samples of all channels, so it is divided by the channels before
        // the rate: 22050 mono samples at 44100 Hz are 0.5 s.
        audioSeconds += static_cast<double>(filled) / decoder.getChannels() / decoder.getSampleRate();
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["times_real_time"] = decodedSeconds > 0.0 ? audioSeconds / decodedSeconds : 0.0;
}
BENCHMARK(VorbisStreamBuffer);
} // namespace
