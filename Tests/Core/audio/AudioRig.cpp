/*
 * Gives the audio tests their input and their ears: it builds WAV files in memory, stores them in
 * a temporary folder, runs the engine on an OpenAL loopback device and measures what comes out.
 * Sample bytes go from sine16 through makeWav to TempFolder::write, whose path the engine loads.
 * LoopbackAudio::render then pulls mixed frames for rms to judge. The device and its context must
 * exist before the engine is made, since the engine adopts the current context.
 */
#include "AudioRig.h"

#include <AL/alext.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <random>

namespace AudioRig
{

namespace
{
// Low byte first, so 0x1234 becomes 34 12. Higher bits are dropped.
void put16(std::vector<unsigned char>& out, unsigned value)
{
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void put32(std::vector<unsigned char>& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Reads exactly four characters, so a shorter tag needs padding, as in "fmt ".
void putTag(std::vector<unsigned char>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(tag[i]));
}
} // namespace

std::vector<unsigned char> makeWav(int format, int channels, int bits, int rate,
                                   const std::vector<unsigned char>& data)
{
    std::vector<unsigned char> out;
    putTag(out, "RIFF");
    // The RIFF size leaves out its own 8 bytes: the header is 44 bytes, hence 36 plus the data.
    // The 22050 bytes of a quarter-second mono tone give 22086.
    put32(out, static_cast<uint32_t>(36 + data.size()));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, static_cast<unsigned>(format));
    put16(out, static_cast<unsigned>(channels));
    put32(out, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame: 88200 and 2 for 16-bit mono at 44100 Hz.
    put32(out, static_cast<uint32_t>(rate * channels * bits / 8));
    put16(out, static_cast<unsigned>(channels * bits / 8));
    put16(out, static_cast<unsigned>(bits));
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<unsigned char> sine16(double frequency, double amplitude, int rate, int frames, int channels)
{
    std::vector<unsigned char> out;
    for (int i = 0; i < frames; ++i)
    {
        const double value = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        // The amplitude must stay within 1 to fit 16 bits. Half scale peaks at 16383.5, which
        // lround takes to 16384; the mask turns -16384 into 0xC000, its two's complement form.
        const int sample = static_cast<int>(std::lround(value * 32767.0));
        for (int c = 0; c < channels; ++c)
            put16(out, static_cast<unsigned>(sample) & 0xFFFF);
    }
    return out;
}

TempFolder::TempFolder()
{
    std::random_device random;
    // The random number keeps test processes that run side by side out of each other's folders.
    mPath = std::filesystem::temp_directory_path() / ("dusktrail-audio-" + std::to_string(random()));
    std::filesystem::create_directories(mPath);
}

TempFolder::~TempFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(mPath, ignored);
}

std::string TempFolder::write(const std::string& name, const std::vector<unsigned char>& bytes) const
{
    const std::string file = path(name);
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

LoopbackAudio::LoopbackAudio() : mFiles(std::make_unique<Tovk::cFileManager>())
{
    // The loopback calls are an extension and have to be looked up. Without them mDevice stays
    // null and ready() reports false.
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    mDevice = openLoopback ? openLoopback(nullptr) : nullptr;
    if (mDevice)
    {
        // Pairs ended by a 0. HRTF is off so that left and right differ by plain panning.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        ALCcontext* context = alcCreateContext(mDevice, attributes);
        if (context)
            alcMakeContextCurrent(context);
    }
    // The engine takes over the current context and closes the device when it dies.
    mEngine = std::make_unique<Tovk::cAudioEngine>();
}

LoopbackAudio::~LoopbackAudio()
{
    // The engine goes while the file manager and logger still exist; the order of the members
    // would give the same.
    mEngine.reset();
}

std::vector<float> LoopbackAudio::render(int frames)
{
    // Starts as silence, two floats per frame, and stays so when the device is not ready.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 0.0f);
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(mDevice, "alcRenderSamplesSOFT"));
    if (renderSamples && ready())
        renderSamples(mDevice, out.data(), frames);
    return out;
}

double rms(const std::vector<float>& frames, int channel, size_t firstFrame, size_t frameCount)
{
    const size_t total = frames.size() / 2;
    // SIZE_MAX is handled apart because adding to it wraps: 441 + SIZE_MAX would be 440 and leave
    // an empty range.
    const size_t last = frameCount == SIZE_MAX ? total : std::min(total, firstFrame + frameCount);
    double sum = 0.0;
    size_t count = 0;
    for (size_t i = firstFrame; i < last; ++i, ++count)
        sum += static_cast<double>(frames[i * 2 + channel]) * frames[i * 2 + channel];
    // An empty range, such as a first frame past the end, gives 0 instead of dividing by zero.
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

} // namespace AudioRig
