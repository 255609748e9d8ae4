/*
 * Feeds WAV and Ogg Vorbis bytes straight to the two static loaders, then takes whole files
 * through the engine into OpenAL buffers. The loader tests work on byte vectors in memory and
 * check format, rate, length and who owns the samples. An accepted WAV points into its input, so
 * that vector must stay alive and unchanged, while decoded Vorbis is a separate allocation the
 * caller frees. The load tests need a loopback engine and temporary files, and compare OpenAL's
 * own record of the buffer or the exact log line of a refusal.
 */
#include "AudioRig.h"

#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cSoundSource.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Tovk;
using AudioRig::makeWav;

namespace
{
// The format tag for PCM in a WAV "fmt " chunk.
constexpr int kPcm = 1;
// 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" chunk header put the first sample at
// byte 44.
constexpr size_t kWavHeaderSize = 44;

std::vector<unsigned char> readFixture(const char* name)
{
    std::ifstream stream(std::string(DT_SOURCE_DIR) + "/Tests/data/audio/" + name, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error, so the tests assert that
    // the bytes are not empty before relying on them.
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// Gathers the loaders' output parameters. samples may point into the input or to memory of its
// own; mustFree tells which.
struct Decoded
{
    bool accepted = false;
    int format = 0;
    void* samples = nullptr;
    unsigned byteCount = 0;
    unsigned frequency = 0;
    bool mustFree = false;
};

// Takes a non-const reference, which rules out a temporary: the returned samples may point into
// these bytes.
Decoded decodeWav(std::vector<unsigned char>& bytes)
{
    Decoded d;
    d.accepted = cSoundBuffer::loadWav(bytes.data(), static_cast<unsigned>(bytes.size()), d.format, d.samples,
                                       d.byteCount, d.frequency, d.mustFree);
    return d;
}

Decoded decodeVorbis(std::vector<unsigned char>& bytes)
{
    Decoded d;
    d.accepted = cSoundBuffer::loadVorbis(bytes.data(), static_cast<unsigned>(bytes.size()), d.format,
                                          d.samples, d.byteCount, d.frequency, d.mustFree);
    return d;
}

// Captures stderr around this one load, so the returned text holds nothing logged earlier. The
// buffer's id comes back through bufferId.
std::string loadLog(cAudioEngine& engine, const std::string& file, unsigned& bufferId)
{
    testing::internal::CaptureStderr();
    bufferId = engine.loadBuffer(file.c_str())->getBufferID();
    return testing::internal::GetCapturedStderr();
}
} // namespace

TEST(SoundBufferWav, AcceptsPcmOfOneOrTwoChannelsAndEightOrSixteenBits)
{
    struct Case
    {
        int channels, bits, rate, alFormat;
    } cases[] = {{1, 8, 8000, AL_FORMAT_MONO8},
                 {1, 16, 22050, AL_FORMAT_MONO16},
                 {2, 8, 11025, AL_FORMAT_STEREO8},
                 {2, 16, 48000, AL_FORMAT_STEREO16}};
    for (const Case& c : cases)
    {
        // Ten frames of each layout, for example 2 channels * 16 bits / 8 * 10 = 40 bytes for
        // 16-bit stereo.
        std::vector<unsigned char> data(static_cast<size_t>(c.channels * c.bits / 8) * 10, 0x40);
        std::vector<unsigned char> wav = makeWav(kPcm, c.channels, c.bits, c.rate, data);
        Decoded d = decodeWav(wav);
        ASSERT_TRUE(d.accepted) << c.channels << "x" << c.bits;
        EXPECT_EQ(d.format, c.alFormat);
        EXPECT_EQ(d.frequency, static_cast<unsigned>(c.rate));
        EXPECT_EQ(d.byteCount, data.size());
        EXPECT_EQ(d.samples, wav.data() + kWavHeaderSize) << "samples are used in place";
        EXPECT_FALSE(d.mustFree);
    }
}

TEST(SoundBufferWav, FindsChunksInAnyOrderAfterOthersAndDropsAPartialFrame)
{
    // "LIST" chunk first, then "data" before "fmt ": the walk takes each by its id.
    std::vector<unsigned char> wav = makeWav(kPcm, 2, 16, 44100, std::vector<unsigned char>(7, 1));
    // Bytes 12 to 35 are the "fmt " chunk, an 8-byte header and 16 bytes of fields; the "data"
    // chunk with its own header starts at 36.
    std::vector<unsigned char> fmt(wav.begin() + 12, wav.begin() + 36);
    std::vector<unsigned char> data(wav.begin() + 36, wav.end());
    // The size field says 3 and no pad byte follows, so this chunk takes 8 + 3 = 11 bytes and the
    // next one starts at an odd offset.
    std::vector<unsigned char> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'};
    std::vector<unsigned char> reordered(wav.begin(), wav.begin() + 12);
    reordered.insert(reordered.end(), list.begin(), list.end());
    reordered.insert(reordered.end(), data.begin(), data.end());
    reordered.insert(reordered.end(), fmt.begin(), fmt.end());
    Decoded d = decodeWav(reordered);
    ASSERT_TRUE(d.accepted);
    // 12 + 11 + 8 = 31: past the RIFF header, the "LIST" chunk and the header of "data".
    EXPECT_EQ(d.samples, reordered.data() + 12 + list.size() + 8);
    EXPECT_EQ(d.byteCount, 4u) << "7 bytes hold one whole 4-byte stereo frame";
}

TEST(SoundBufferWav, RefusesWhatItCannotPlayOrWhatLiesOutsideTheFile)
{
    const std::vector<unsigned char> samples(16, 0);
    std::vector<unsigned char> good = makeWav(kPcm, 1, 16, 22050, samples);
    // Changes a single byte of a file that is otherwise good, so a refusal can be put down to that
    // byte.
    auto withByte = [&](size_t offset, unsigned char value)
    {
        std::vector<unsigned char> copy = good;
        copy[offset] = value;
        return copy;
    };
    // The good file is 44 + 16 = 60 bytes. Byte 43 is the highest byte of the little-endian data
    // size, so 0xFF there claims nearly 4 GiB. Cutting at 30 leaves 10 of the 16 "fmt " field
    // bytes, and cutting at 12 leaves no chunk at all.
    struct Case
    {
        const char* what;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"24 bits", makeWav(kPcm, 1, 24, 22050, samples)},
        {"not PCM", makeWav(3, 1, 16, 22050, samples)},
        {"three channels", makeWav(kPcm, 3, 16, 22050, samples)},
        {"no RIFF", withByte(0, 'X')},
        {"no WAVE", withByte(8, 'X')},
        {"no fmt chunk", withByte(12, 'X')},
        {"no data chunk", withByte(36, 'X')},
        {"data longer than the file", std::vector<unsigned char>(good.begin(), good.end() - 1)},
        {"fmt cut short", std::vector<unsigned char>(good.begin(), good.begin() + 30)},
        {"data size near 4 GiB", withByte(43, 0xFF)},
        {"twelve bytes", std::vector<unsigned char>(good.begin(), good.begin() + 12)},
    };
    for (Case& c : cases)
        EXPECT_FALSE(decodeWav(c.bytes).accepted) << c.what;
}

TEST(SoundBufferVorbis, DecodesMonoAndStereoAndRefusesMoreChannels)
{
    // Fixture lengths: 0.5 s of stereo at 22050 Hz and 1 s of mono at 44100 Hz.
    struct Case
    {
        const char* file;
        int format;
        unsigned rate;
        // Frames * channels * 2 bytes per sample: 44100 bytes for the stereo file and 88200 for
        // the mono one.
        unsigned bytes;
    } cases[] = {{"tone-stereo.ogg", AL_FORMAT_STEREO16, 22050, 11025 * 2 * 2},
                 {"tone-mono.ogg", AL_FORMAT_MONO16, 44100, 44100 * 2}};
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bytes = readFixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        // Each loader has to refuse the other's format; the end of this test tries the reverse, a
        // WAV given to the Vorbis loader.
        EXPECT_FALSE(decodeWav(bytes).accepted);
        Decoded d = decodeVorbis(bytes);
        ASSERT_TRUE(d.accepted) << c.file;
        EXPECT_EQ(d.format, c.format);
        EXPECT_EQ(d.frequency, c.rate);
        EXPECT_EQ(d.byteCount, c.bytes);
        EXPECT_TRUE(d.mustFree);
        // The decoded samples are released with free(), so they have to come from the C allocator.
        std::free(d.samples);
    }
    std::vector<unsigned char> corrupt = readFixture("corrupt-comments.ogg");
    ASSERT_FALSE(corrupt.empty());
    EXPECT_FALSE(decodeVorbis(corrupt).accepted) << "refused, not crashed on";
    std::vector<unsigned char> threeChannels = readFixture("tone-3ch.ogg");
    ASSERT_FALSE(threeChannels.empty());
    EXPECT_FALSE(decodeVorbis(threeChannels).accepted);
    std::vector<unsigned char> wav = makeWav(kPcm, 1, 16, 8000, std::vector<unsigned char>(8, 0));
    EXPECT_FALSE(decodeVorbis(wav).accepted);
}

TEST(SoundBufferLoad, UploadsStereoWavWithItsRateAndLength)
{
    AudioRig::LoopbackAudio audio;
    ASSERT_TRUE(audio.ready());
    AudioRig::TempFolder folder;
    constexpr int kFrames = 11025; // a quarter second at 44100 Hz
    std::string file = folder.write(
        "stereo.wav", makeWav(kPcm, 2, 16, 44100, AudioRig::sine16(441.0, 0.5, 44100, kFrames, 2)));
    cSoundBuffer* buffer = audio.engine().loadBuffer(file.c_str());
    ASSERT_NE(buffer->getBufferID(), 0u);
    // OpenAL is asked directly, so these values show what was uploaded and not what the engine
    // believes.
    ALint channels = 0, bits = 0, frequency = 0, size = 0;
    alGetBufferi(buffer->getBufferID(), AL_CHANNELS, &channels);
    alGetBufferi(buffer->getBufferID(), AL_BITS, &bits);
    alGetBufferi(buffer->getBufferID(), AL_FREQUENCY, &frequency);
    alGetBufferi(buffer->getBufferID(), AL_SIZE, &size);
    EXPECT_EQ(channels, 2);
    EXPECT_EQ(bits, 16);
    EXPECT_EQ(frequency, 44100);
    // 11025 frames of two 16-bit samples, 44100 bytes. The same length over the rate gives the
    // 0.25 s expected below.
    EXPECT_EQ(size, kFrames * 4);
    shared_ptr<cSoundSource> source = audio.engine().playSound(buffer, 0);
    EXPECT_FLOAT_EQ(source->getDuration(), 0.25f);
    // Compares pointers: loading the same name again must return the same object.
    EXPECT_EQ(audio.engine().loadBuffer(file.c_str()), buffer) << "one buffer per file name";
}

TEST(SoundBufferLoad, MissingOrUnsupportedFilesAreLoggedAndPlaySilence)
{
    AudioRig::LoopbackAudio audio;
    ASSERT_TRUE(audio.ready());
    AudioRig::TempFolder folder;
    std::string deep =
        folder.write("deep.wav", makeWav(kPcm, 1, 24, 22050, std::vector<unsigned char>(30, 0)));
    std::string missing = folder.path("missing.wav");

    // Starts at 1 so that the zeros checked below must have been written by loadLog().
    unsigned id = 1;
    EXPECT_EQ(loadLog(audio.engine(), deep, id), "I/ravlo: Unsupported audio format: " + deep + "\n");
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(loadLog(audio.engine(), missing, id), "I/ravlo: Sound File not found: " + missing + "\n");
    EXPECT_EQ(id, 0u);

    // A file that failed to load still yields a source object, which callers can use without a
    // null check.
    shared_ptr<cSoundSource> source = audio.engine().playSound2D(missing.c_str(), 0);
    EXPECT_EQ(source->getDuration(), 0.0f);
    audio.engine().update();
    std::vector<float> out = audio.render(1024);
    EXPECT_EQ(AudioRig::rms(out, 0), 0.0);
    // A source with nothing to play must be seen as finished once the engine has been updated.
    audio.engine().update();
    EXPECT_FALSE(source->isPlaying());
}
