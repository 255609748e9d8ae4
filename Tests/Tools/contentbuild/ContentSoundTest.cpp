// Sounds and music as the content builder makes them, measured: synthesised sounds never clip and
// loops join without a click; music decodes with the engine's own Vorbis decoder, at its pitch and
// length. The game's own sounds and music from the build's content folder are measured too.

#include "ContentBuildFixture.h"

#include "Core/audio/cVorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

using namespace contentbuildtest;

constexpr int kFullScale = 32767;
const fs::path kGameContent = fs::path(DT_BINARY_DIR) / "content";

int loudest(const std::vector<int16_t>& samples)
{
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

/// Sign changes between the two times, in seconds.
int zeroCrossings(const std::vector<int16_t>& samples, unsigned rate, double from, double to)
{
    int count = 0;
    for (std::size_t i = std::size_t(from * rate) + 1; i < std::size_t(to * rate); ++i)
        count += (samples[i - 1] < 0) != (samples[i] < 0);
    return count;
}

/// The jump from the last sample back to the first must look like any step inside the sound: neither
/// its size nor its change of slope may exceed the largest found within.
void expectSeamless(const std::vector<int16_t>& x, const std::string& what)
{
    ASSERT_GT(x.size(), 4u) << what;
    const std::size_t n = x.size();
    int step = 0;
    int bend = 0;
    for (std::size_t i = 1; i + 1 < n; ++i)
    {
        step = std::max(step, std::abs(x[i + 1] - x[i]));
        bend = std::max(bend, std::abs(x[i + 1] - 2 * x[i] + x[i - 1]));
    }
    EXPECT_LE(std::abs(x[0] - x[n - 1]), step) << what;
    EXPECT_LE(std::abs(x[0] - 2 * x[n - 1] + x[n - 2]), bend) << what;
    EXPECT_LE(std::abs(x[1] - 2 * x[0] + x[n - 1]), bend) << what;
}

TEST(ContentSound, SynthesisedSoundsReachTheirPeakAndNeverClip)
{
    struct sCase
    {
        const char* name;
        const char* recipe;
        double peak;
    };
    const sCase cases[] = {
        // Four full-level squares in phase would sum to four times full scale.
        {"stack",
         "seconds 0.2\npeak 0.95\ntone square 200\ntone square 200\ntone square 400\ntone square 100\n",
         0.95},
        {"noise", "rate 44100\nseconds 0.3\nnoise level 3 lowpass 3000 attack 0.01 release 0.1\n", 0.8},
        {"sweep", "seconds 0.25\npeak 0.5\ntone saw 1000 to 50 level 2 decay 0.2 sustain 0.2 release 0.05\n",
         0.5},
    };
    ContentFolders folders("content-sound-peak");
    for (const sCase& c : cases)
        folders.write(std::string("sounds/") + c.name + ".sound", c.recipe);
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;
    for (const sCase& c : cases)
    {
        const sWav wav = readWav(readBytes(folders.built / "sounds" / (std::string(c.name) + ".wav")));
        ASSERT_FALSE(wav.samples.empty()) << c.name;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_NEAR(loudest(wav.samples), c.peak * kFullScale, 1.0) << c.name;
        EXPECT_EQ(std::count(wav.samples.begin(), wav.samples.end(), int16_t(-32768)), 0) << c.name;
    }
    const sWav noise = readWav(readBytes(folders.built / "sounds/noise.wav"));
    EXPECT_EQ(noise.rate, 44100u);
    EXPECT_EQ(noise.samples.size(), std::size_t(0.3 * 44100));

    for (const char* name : {"button.wav", "engine_idle.wav"})
    {
        const sWav wav = readWav(readBytes(kGameContent / "sounds" / name));
        ASSERT_FALSE(wav.samples.empty()) << name;
        EXPECT_LT(loudest(wav.samples), kFullScale) << name;
        EXPECT_GT(loudest(wav.samples), kFullScale / 4) << name << " is nearly silent";
    }
}

TEST(ContentSound, LoopsJoinWithoutAClick)
{
    struct sCase
    {
        const char* name;
        const char* recipe;
        int crossings; ///< Sign changes of the loop, from its pitch rounded to whole cycles; 0: not counted.
    };
    const sCase cases[] = {
        // 441.3 Hz over 0.1 s would stop a third of a cycle short; the loop plays 44 whole cycles.
        {"hum", "seconds 0.1\nloop\ntone sine 441.3\n", 88},
        {"rumble", "seconds 0.5\nloop\ntone saw 55.7\ntone square 27.3 level 0.4\nlowpass 700\n", 0},
        {"wind", "seconds 0.4\nloop\nnoise lowpass 300\ntremolo 6.3 0.5\n", 0},
    };
    ContentFolders folders("content-sound-loop");
    for (const sCase& c : cases)
        folders.write(std::string("sounds/") + c.name + ".sound", c.recipe);
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;
    for (const sCase& c : cases)
    {
        const sWav wav = readWav(readBytes(folders.built / "sounds" / (std::string(c.name) + ".wav")));
        expectSeamless(wav.samples, c.name);
        if (c.crossings)
        {
            // Played twice over, the loop keeps its count of sign changes per pass.
            std::vector<int16_t> twice = wav.samples;
            twice.insert(twice.end(), wav.samples.begin(), wav.samples.end());
            const int once = zeroCrossings(twice, wav.rate, 0.0, double(wav.samples.size()) / wav.rate);
            EXPECT_NEAR(once, c.crossings, 1) << c.name;
        }
    }
    expectSeamless(readWav(readBytes(kGameContent / "sounds/engine_idle.wav")).samples, "engine_idle.wav");
}

TEST(ContentSound, MusicDecodesWithTheEnginesDecoderAtItsPitchAndLength)
{
    ContentFolders folders("content-music");
    // One beat of A4 at 60 beats a minute, then a tenth of a second of release.
    folders.write("music/a4.music",
                  "tempo 60\nrate 22050\ninstrument tone sine release 0.1\npart tone A4/1\n");
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;

    struct sPiece
    {
        fs::path file;
        unsigned rate;
        double seconds;
        int crossings; ///< Between 0.2 s and 0.8 s; 0: not counted.
    };
    const sPiece pieces[] = {
        {folders.built / "music/a4.ogg", 22050, 1.1, 2 * 440 * 6 / 10},
        // The theme: 32 beats at 84 a minute and the pad's release of 1.2 s.
        {kGameContent / "music/main_menu.ogg", 44100, 32 * 60.0 / 84 + 1.2, 0},
        // The driving tracks: 16 bars of four beats, and the longest release of their instruments.
        {kGameContent / "music/bigwheels.ogg", 44100, 64 * 60.0 / 132 + 0.25, 0},
        {kGameContent / "music/country.ogg", 44100, 64 * 60.0 / 116 + 0.2, 0},
        {kGameContent / "music/paradise.ogg", 44100, 64 * 60.0 / 96 + 0.8, 0},
        {kGameContent / "music/letsdrive.ogg", 44100, 64 * 60.0 / 140 + 0.2, 0},
        {kGameContent / "music/thunder.ogg", 44100, 64 * 60.0 / 104 + 0.6, 0},
    };
    for (const sPiece& piece : pieces)
    {
        const Bytes bytes = readBytes(piece.file);
        ASSERT_FALSE(bytes.empty()) << piece.file;
        int channels = 0;
        unsigned rate = 0;
        short* samples = nullptr;
        int frames = 0;
        ASSERT_TRUE(Tovk::cVorbisDecoder::decodeAll(bytes.data(), unsigned(bytes.size()), channels, rate,
                                                    samples, frames))
            << piece.file;
        const std::vector<int16_t> pcm(samples, samples + frames * channels);
        std::free(samples);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(rate, piece.rate);
        EXPECT_NEAR(double(frames) / rate, piece.seconds, 0.01) << piece.file;
        EXPECT_GT(loudest(pcm), kFullScale / 4) << piece.file;
        if (piece.crossings)
        {
            EXPECT_NEAR(zeroCrossings(pcm, rate, 0.2, 0.8), piece.crossings, 4) << piece.file;
        }
    }
}

} // namespace
