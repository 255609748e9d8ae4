// A seeded monkey plays the real launcher, library and Java VM: random taps anywhere and on the
// buttons the screens are known to hold, held touches and drags, the keys and controller buttons
// the game maps, the back key, pauses with resumes and lost contexts, with frames between. Each run
// must end by the script's own quit, with no sanitizer report, no actor at a non-finite position
// and no screen that stops changing, and the game must still answer the back key at the end.
//
// The two cases share the seeds, the odd and the even ones. By default each plays one seed for a
// thousand frames, as CI does; DT_MONKEY_SEEDS and DT_MONKEY_FRAMES in the environment give the
// number of seeds between them and the frames of each, so that the long run,
//   DT_MONKEY_SEEDS=10 DT_MONKEY_FRAMES=100000 ctest -R '^Monkey\.'
// on the sanitizer build, plays seeds 1 to 10 for 100,000 frames each, five seeds to a case;
// DT_MONKEY_SEED=N plays seed N alone, so that the ten can run at once.
//
// The window is 160x90, so the known buttons are an eighth of their places at 1280x720. The game
// lays out the same screens at any size of that shape, and the software rasteriser's work grows with
// the window's pixels: a frame at 320x180 took three times the processor time, which a long run
// cannot spare.

#include "LauncherProcess.h"
#include "ShotPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::fromEnvironment;
using launchertest::RunResult;
using launchertest::ShotPicture;

constexpr const char* kSize = "160x90";
constexpr int kWidth = 160;
constexpr int kHeight = 90;

struct Point
{
    float x, y;
};

/// The opened map's close, its only way out: the back key leaves the map open.
constexpr Point kOpenedMapClose{132.6f, 19.3f};

// Where the screens put the buttons the monkey favours, in a 160x90 window.
constexpr Point kKnownButtons[] = {
    {108.625f, 30.5f}, // the welcome window's close
    {35.25f, 84.375f}, // PLAY
    {147.0f, 68.15f},  // the drive's throttle
    {30.95f, 77.85f},  // the drive's right steering
    {10.0f, 77.85f},   // the drive's left steering
    {152.25f, 3.0f},   // the drive's pause
    {80.0f, 32.0f},    // the pause menu's RESUME
    {80.0f, 64.0f},    // the pause menu's TO BASE
    {96.5f, 53.5f},    // TO BASE's confirmation
    {63.5f, 53.5f},    // its CANCEL, also the quit dialog's NO
    kOpenedMapClose,   // the opened map's close
    {80.0f, 75.0f},    // a portal's TRAVEL, the only way on while its first-time hint covers the screen
    {60.0f, 84.375f},  // the menu's row of buttons, right of PLAY
    {85.0f, 84.375f},  {110.0f, 84.375f}, {135.0f, 84.375f},
};

/// The quit dialog's YES ends the game as a player would; the monkey keeps its taps off it so that
/// a run plays its frames.
struct Box
{
    float x0, y0, x1, y1;
    bool holds(const Point& p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};
constexpr Box kQuitYes{84.0f, 48.0f, 116.0f, 62.0f};

/// Keys the launcher hands on: Escape is the back key, WASD and the arrows drive and move the
/// focus, Return and Space press it.
constexpr const char* kKeys[] = {"Escape", "W",    "A",     "S",      "D",    "Up",
                                 "Down",   "Left", "Right", "Return", "Space"};
constexpr const char* kPadButtons[] = {"a",      "b",       "x",     "y",    "dpup",         "dpdown",
                                       "dpleft", "dpright", "start", "back", "leftshoulder", "rightshoulder"};

/// Frames between two screenshots; a screen that shows the same picture in kStuckShots shots in a
/// row, while the monkey keeps touching it, has stopped.
constexpr long kShotInterval = 100;
constexpr int kStuckShots = 40;
/// Two pictures are the same when at most this share of their pixels differs.
constexpr double kSamePicture = 0.002;
/// The back key changes at least this share of the screen: it opens or closes a window or the
/// pause menu.
constexpr double kAnswered = 0.01;
constexpr int kPixelTolerance = 8; ///< Per channel, for "the same pixel".
/// Frames the game takes from its start to its menu, when a run starts again.
constexpr long kStartFrames = 60;
constexpr long kDefaultFrames = 1000;
constexpr long kDefaultSeeds = 2;
/// A game that ends itself (its quit dialog reached after all, by a tap, a key or a controller's
/// button) starts again at most once in so many legs, and at least kMinRestarts times in a seed: a
/// long seed meets the quit dialog more often than a short one.
constexpr size_t kLegsPerRestart = 20;
constexpr int kMinRestarts = 20;

ShotPicture picture(const fs::path& path)
{
    return {path, kWidth, kHeight};
}

/// One seed's script, cut into legs that each end in a screenshot, so that a run that ends early
/// shows where.
class MonkeyScript
{
public:
    MonkeyScript(uint32_t seed, const fs::path& folder) : mRandom(seed), mFolder(folder) {}

    /// Random input for the given number of frames, a shot every kShotInterval frames.
    void play(long frames)
    {
        std::string leg;
        long sinceShot = 0;
        while (mFrames < frames)
        {
            long before = mFrames;
            leg += action();
            leg += wait(1, 20);
            sinceShot += mFrames - before;
            if (sinceShot >= kShotInterval || mFrames >= frames)
            {
                leg += "shot " + shotPath(mLegs.size()).string() + "\n";
                mLegs.push_back(leg);
                leg.clear();
                sinceShot = 0;
            }
        }
    }

    size_t legCount() const { return mLegs.size(); }
    fs::path shotPath(size_t leg) const { return mFolder / ("shot-" + std::to_string(leg) + ".png"); }

    /// The script from the given leg on, with the final check and the quit.
    std::string scriptFrom(size_t firstLeg) const
    {
        std::string script = firstLeg > 0 ? "frames " + std::to_string(kStartFrames) + "\n" : "";
        for (size_t i = firstLeg; i < mLegs.size(); ++i)
            script += mLegs[i];
        // Every action lets go of what it held; a map left open is closed, as back would leave it
        // as it is; a load may still run, then back is pressed once.
        script += "tap " + at(kOpenedMapClose) + "\n";
        script += "frames 200\nshot " + beforeBack().string() + "\n";
        script += "key down Escape\nframes 2\nkey up Escape\nframes 30\nshot " + afterBack().string() + "\n";
        script += "quit\n";
        return script;
    }

    fs::path beforeBack() const { return mFolder / "before-back.png"; }
    fs::path afterBack() const { return mFolder / "after-back.png"; }

private:
    static constexpr int kTouchIds = 3;

    uint32_t below(uint32_t n) { return mRandom() % n; }
    uint32_t between(uint32_t low, uint32_t high) { return low + below(high - low + 1); }

    std::string wait(uint32_t low, uint32_t high)
    {
        long count = between(low, high);
        mFrames += count;
        return "frames " + std::to_string(count) + "\n";
    }

    static std::string at(const Point& p)
    {
        std::ostringstream text;
        text << p.x << " " << p.y;
        return text.str();
    }

    Point anywhere()
    {
        for (;;)
        {
            Point p{float(below(kWidth)), float(below(kHeight))};
            if (!kQuitYes.holds(p))
                return p;
        }
    }

    Point known() { return kKnownButtons[below(std::size(kKnownButtons))]; }

    std::string touch(const char* phase, int id, const Point& p)
    {
        return std::string("touch ") + phase + " " + std::to_string(id) + " " + at(p) + "\n";
    }

    std::string action()
    {
        const uint32_t roll = below(100);
        if (roll < 22)
            return "tap " + at(known()) + "\n";
        if (roll < 40)
            return "tap " + at(anywhere()) + "\n";
        if (roll < 52)
        {
            // A held drive control, or a finger resting somewhere.
            const int id = int(below(kTouchIds));
            const Point p = below(2) ? known() : anywhere();
            return touch("down", id, p) + wait(5, 60) + touch("up", id, p);
        }
        if (roll < 60)
        {
            const int id = int(below(kTouchIds));
            std::string text = touch("down", id, anywhere());
            Point p = anywhere();
            for (uint32_t steps = between(3, 8); steps > 0; --steps)
            {
                p = anywhere();
                text += touch("move", id, p) + wait(1, 3);
            }
            return text + touch("up", id, p);
        }
        if (roll < 78)
        {
            const std::string key = kKeys[below(std::size(kKeys))];
            return "key down " + key + "\n" + wait(1, 40) + "key up " + key + "\n";
        }
        if (roll < 93)
        {
            const std::string button = kPadButtons[below(std::size(kPadButtons))];
            return "pad down " + button + "\n" + wait(1, 10) + "pad up " + button + "\n";
        }
        if (roll < 98)
            return "pause\n" + wait(0, 10) + "resume\n";
        return "lose-context\n";
    }

    std::mt19937 mRandom;
    fs::path mFolder;
    long mFrames = 0;
    std::vector<std::string> mLegs;
};

/// What a sanitizer or the game writes when something went wrong that did not stop the process.
const std::vector<const char*> kReports = {
    "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",      "WARNING: ThreadSanitizer",
    "non-finite position",     "Java exception",       "Exception in thread",
};

class Monkey : public launchertest::LauncherProcess
{
protected:
    /// The last leg whose shot exists, plus one: the leg the run stopped in.
    static size_t legsReached(const MonkeyScript& monkey, size_t from)
    {
        size_t leg = from;
        while (leg < monkey.legCount() && fs::exists(monkey.shotPath(leg)))
            ++leg;
        return leg;
    }

    static void expectNoReport(const RunResult& result)
    {
        expectCleanJni(result);
        expectNoLine(result, {"F/"}, kReports);
    }

    /// Plays one seed to its end: when the game ends itself, as its quit dialog lets a player do,
    /// it starts again on the same save and plays on from the leg after the one it stopped in.
    /// Every other seed from the first, up to the number of seeds the environment gives.
    /// DT_MONKEY_SEED instead plays that one seed alone, in the case of its parity, so that the seeds
    /// of a long run can play side by side in processes of their own.
    void playSeeds(uint32_t first)
    {
        const long seeds = fromEnvironment("DT_MONKEY_SEEDS", kDefaultSeeds);
        const long frames = fromEnvironment("DT_MONKEY_FRAMES", kDefaultFrames);
        const long only = fromEnvironment("DT_MONKEY_SEED", 0);
        if (only > 0)
        {
            if (only % 2 == long(first % 2))
                playSeed(uint32_t(only), frames);
            return;
        }
        for (long seed = first; seed <= seeds && !HasFailure(); seed += 2)
            playSeed(uint32_t(seed), frames);
    }

    void playSeed(uint32_t seed, long frames)
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const fs::path folder = mFolder / ("seed-" + std::to_string(seed));
        fs::create_directories(folder);
        MonkeyScript monkey(seed, folder);
        monkey.play(frames);

        size_t leg = 0;
        int restarts = 0;
        const int maxRestarts = std::max(kMinRestarts, int(monkey.legCount() / kLegsPerRestart));
        for (;;)
        {
            fs::path script = writeScript(monkey.scriptFrom(leg), "monkey-" + std::to_string(seed) + ".txt");
            RunResult result = run({"--headless", "--size", kSize, "--save-dir", (folder / "save").string(),
                                    "--seed", std::to_string(seed), "--script", script.string()});
            ASSERT_EQ(result.status, 0) << "the run stopped in leg " << legsReached(monkey, leg) << " of "
                                        << monkey.legCount() << "\n"
                                        << result.err;
            expectNoReport(result);
            if (HasFailure())
                return;
            if (fs::exists(monkey.afterBack()))
                break;
            // The leg that ended the game would end it again: the next start plays on after it.
            leg = legsReached(monkey, leg) + 1;
            ASSERT_LT(++restarts, maxRestarts) << "the game kept ending itself, last in leg " << leg - 1;
            std::printf("seed %u: the game ended itself in leg %zu of %zu; it starts again\n", seed, leg - 1,
                        monkey.legCount());
        }
        expectMovingScreen(monkey);
        expectAnswerToBack(monkey);
        if (!HasFailure())
            fs::remove_all(folder);
        std::printf("seed %u: %ld frames in %zu legs, %d restart(s)\n", seed, frames, monkey.legCount(),
                    restarts);
        std::fflush(stdout);
    }

    static void expectMovingScreen(const MonkeyScript& monkey)
    {
        int same = 1;
        ShotPicture previous = picture(monkey.shotPath(0));
        for (size_t leg = 1; leg < monkey.legCount(); ++leg)
        {
            ShotPicture shot = picture(monkey.shotPath(leg));
            if (!shot.loaded() || !previous.loaded())
            {
                previous = shot;
                same = 1;
                continue;
            }
            same = shot.differenceFrom(previous, kPixelTolerance) <= kSamePicture ? same + 1 : 1;
            EXPECT_LT(same, kStuckShots) << "the screen stood still up to leg " << leg;
            previous = shot;
        }
    }

    static void expectAnswerToBack(const MonkeyScript& monkey)
    {
        const ShotPicture before = picture(monkey.beforeBack());
        const ShotPicture after = picture(monkey.afterBack());
        ASSERT_TRUE(before.loaded());
        ASSERT_TRUE(after.loaded());
        EXPECT_GT(after.differenceFrom(before, kPixelTolerance), kAnswered);
    }
};

// A case for the odd seeds and one for the even ones, so that each half has the time of a case.
TEST_F(Monkey, PlaysTheOddSeeds)
{
    playSeeds(1);
}

TEST_F(Monkey, PlaysTheEvenSeeds)
{
    playSeeds(2);
}

} // namespace
