// The sounds the game plays over and over, measured where they wrap: the step from a loop's last sample
// back to its first must look like the sound's own steps, and no sound or track may touch full scale.

#include "ContentBuildFixture.h"

#include "Core/audio/cVorbisDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>

namespace
{

using namespace contentbuildtest;

const fs::path kGameContent = fs::path(DT_BINARY_DIR) / "content";
const fs::path kSoundSources = fs::path(DT_SOURCE_DIR) / "Content/sounds";

/// A loop's join is a click when it is larger than all but the largest hundredth of the sound's own
/// steps. A saw's reset or a burst of noise recurs many times a second and is the sound's texture; a
/// jump the sound makes less often than once in a hundred samples (some 220 times a second at 22050 Hz)
/// but at every pass of the loop is heard as a tick. A noisy loop's join is one of its random steps
/// and lies below this step 99 times in 100.
constexpr double kClickQuantile = 0.99;
/// Samples at or beyond this level sit on the rail of 16-bit PCM: the sound was cut off there.
constexpr int kRail = 32767;
/// A loop's mean level, as a share of full scale: an offset steps in and out each time the loop
/// starts and stops, which is heard as a thump under the engine's fades.
constexpr double kMaxOffset = 0.02;

/// The vehicles' rolling and nitro loops; the engines' loops are named by their descriptions.
const char* const kGameLoops[] = {"sounds/rolling_tarmac.wav", "sounds/rolling_water.wav",
                                  "sounds/rolling_lava.wav", "sounds/common/nitroloop.wav"};

int joinStep(const std::vector<int16_t>& x)
{
    return std::abs(int(x.front()) - int(x.back()));
}

/// The step between neighbouring samples that only the given share of the sound's steps exceed.
int ownStep(const std::vector<int16_t>& x, double quantile)
{
    std::vector<int> steps;
    for (std::size_t i = 1; i < x.size(); ++i)
        steps.push_back(std::abs(int(x[i]) - int(x[i - 1])));
    std::sort(steps.begin(), steps.end());
    return steps[std::min(steps.size() - 1, std::size_t(quantile * double(steps.size())))];
}

int loudest(const std::vector<int16_t>& x)
{
    int peak = 0;
    for (int16_t s : x)
        peak = std::max(peak, std::abs(int(s)));
    return peak;
}

double meanLevel(const std::vector<int16_t>& x)
{
    double sum = 0.0;
    for (int16_t s : x)
        sum += s;
    return sum / double(x.size());
}

std::vector<int16_t> decodeMusic(const fs::path& file)
{
    const Bytes bytes = readBytes(file);
    int channels = 0;
    unsigned rate = 0;
    short* samples = nullptr;
    int frames = 0;
    if (bytes.empty() || !Tovk::cVorbisDecoder::decodeAll(bytes.data(), unsigned(bytes.size()), channels,
                                                          rate, samples, frames))
        return {};
    std::vector<int16_t> pcm(samples, samples + frames * channels);
    std::free(samples);
    return pcm;
}

/// True when the recipe has a `loop` statement (a line of that word alone, comments aside).
bool recipeLoops(const fs::path& recipe)
{
    std::ifstream in(recipe);
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string first, more;
        if (words >> first && first == "loop" && !(words >> more))
            return true;
    }
    return false;
}

/// Every sound the game plays looped: the engines' recordings their descriptions name, the vehicles'
/// rolling and nitro, and whatever else a recipe marks as a loop.
std::set<std::string> loopedSounds()
{
    std::set<std::string> names(std::begin(kGameLoops), std::end(kGameLoops));
    const std::regex soundFile("soundfile=\"([^\"]+)\"");
    for (const auto& entry : fs::directory_iterator(kGameContent / "vehicles/engines"))
    {
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (std::sregex_iterator it(text.begin(), text.end(), soundFile), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    for (const auto& entry : fs::recursive_directory_iterator(kSoundSources))
        if (entry.path().extension() == ".sound" && recipeLoops(entry.path()))
            names.insert("sounds/" +
                         fs::relative(entry.path(), kSoundSources).replace_extension(".wav").string());
    return names;
}

TEST(ContentSoundLoop, EveryLoopTheGamePlaysIsMadeAsALoopAndJoinsWithoutAClick)
{
    const std::set<std::string> names = loopedSounds();
    // Five vehicles' engines, the rolling and nitro loops and the idle hum.
    EXPECT_GE(names.size(), 13u);
    for (const std::string& name : names)
    {
        const fs::path recipe =
            kSoundSources / fs::path(name).lexically_relative("sounds").replace_extension(".sound");
        EXPECT_TRUE(recipeLoops(recipe)) << name << " is played looped but its recipe is no loop";
        const sWav wav = readWav(readBytes(kGameContent / name));
        ASSERT_GT(wav.samples.size(), 100u) << name;
        EXPECT_LE(joinStep(wav.samples), ownStep(wav.samples, kClickQuantile)) << name;
        EXPECT_LE(std::abs(meanLevel(wav.samples)), kMaxOffset * kRail) << name;
    }
}

TEST(ContentSoundLoop, MusicEndsWhereItStarts)
{
    // The tracks are played looped: each fades out with its last release and begins from silence, so
    // the wrap is no larger a step than the music's own.
    for (const auto& entry : fs::directory_iterator(kGameContent / "music"))
    {
        const std::vector<int16_t> pcm = decodeMusic(entry.path());
        ASSERT_GT(pcm.size(), 1000u) << entry.path();
        EXPECT_LE(joinStep(pcm), ownStep(pcm, kClickQuantile)) << entry.path();
    }
}

TEST(ContentSoundLoop, NoSoundOrTrackReachesFullScale)
{
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kGameContent))
    {
        const std::string kind = entry.path().extension().string();
        if (kind != ".wav" && kind != ".ogg")
            continue;
        const std::vector<int16_t> pcm =
            kind == ".wav" ? readWav(readBytes(entry.path())).samples : decodeMusic(entry.path());
        ASSERT_FALSE(pcm.empty()) << entry.path();
        EXPECT_LT(loudest(pcm), kRail) << entry.path();
        ++files;
    }
    EXPECT_GT(files, 60);
}

TEST(ContentSoundLoop, ARecipeMarkedAsALoopJoinsWithoutAClick)
{
    struct sCase
    {
        const char* name;
        const char* recipe;
        bool clicks;
    };
    const sCase cases[] = {
        // 441.3 Hz over 0.1 s: 44.13 cycles. As a loop the pitch is 440 Hz, 44 whole cycles; played as it
        // is, it stops at sin(2 pi 0.13) = 0.73 of its level and leaps back to 0, some six times the
        // sine's largest step of 2 pi 441.3 / 22050 = 0.126.
        {"sine-loop", "seconds 0.1\nloop\ntone sine 441.3\n", false},
        {"sine-once", "seconds 0.1\ntone sine 441.3\n", true},
        // A saw and a square, both with an edge at the start of their cycles, under a tremolo whose crest
        // lies on the join: the join must not gather the edges at their loudest.
        {"edges-loop",
         "seconds 1\nloop\ntone saw 50 level 0.8\ntone square 100 level 0.3\nlowpass 1400\n"
         "tremolo 12 0.4\n",
         false},
        {"noise-loop", "seconds 0.5\nloop\nnoise lowpass 300\ntone saw 35 level 0.3\ntremolo 6 0.5\n", false},
    };
    ContentFolders folders("content-sound-loop-join");
    for (const sCase& c : cases)
        folders.write(std::string("sounds/") + c.name + ".sound", c.recipe);
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;
    for (const sCase& c : cases)
    {
        const sWav wav = readWav(readBytes(folders.built / "sounds" / (std::string(c.name) + ".wav")));
        ASSERT_GT(wav.samples.size(), 100u) << c.name;
        const int join = joinStep(wav.samples);
        const int own = ownStep(wav.samples, kClickQuantile);
        if (c.clicks)
            EXPECT_GT(join, 4 * ownStep(wav.samples, 1.0)) << c.name;
        else
            EXPECT_LE(join, own) << c.name;
    }
}

} // namespace
