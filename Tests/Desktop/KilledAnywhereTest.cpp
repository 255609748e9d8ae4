// The real launcher is killed with SIGKILL at random moments of seeded play and started again on the
// same save folder, over and over. Each start must reach the menu (a screenshot with a whole picture
// in it), every copy of the settings store must read as valid with the game's own reader, and the
// progress must be the last saved one or newer:
// - the newest copy after a kill is at least as new as every copy seen complete while the game ran;
// - a copy written by a start holds a save counter above the newest one on disk when it began, which
//   it only can when that start loaded the newest copy;
// - the first save of a start (the pause at its menu) holds at least the level, experience and gems
//   that the newest copy held before it.
//
// The kills land after a random number of frames, a few milliseconds after the game was told to
// pause (inside the pause's save), at a random wall-clock delay after the menu, and now and then
// during the start itself.
//
// It kills ten times, as CI does; DT_KILL_COUNT in the environment gives another number (the long
// run: DT_KILL_COUNT=200), and DT_KILL_SEED (1 by default) picks the moments.
//
// The window is 160x90, as in the monkey's runs, so that the software rasteriser keeps up.

#include "LauncherProcess.h"
#include "ShotPicture.h"

#include "Core/files/cConfig.h"
#include "Core/files/cConfigFile.h"
#include "Game/Data/cUserData.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::fromEnvironment;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr const char* kSize = "160x90";
constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr const char* kStoreName = "config.dat";

struct Point
{
    float x, y;
};

// Where the screens put their buttons in a 160x90 window.
constexpr Point kWelcomeClose{108.625f, 30.5f};
constexpr Point kPlay{35.25f, 84.375f};
constexpr Point kThrottle{147.0f, 68.15f};
constexpr Point kSteering[] = {{30.95f, 77.85f}, {10.0f, 77.85f}};
constexpr Point kDrivePause{152.25f, 3.0f};
constexpr Point kMenuResume{80.0f, 32.0f};
constexpr Point kMenuToBase{80.0f, 64.0f};
constexpr Point kConfirmToBase{96.5f, 53.5f};
/// The menu's row right of PLAY: the shop, the garage and the others, where gems are spent.
constexpr Point kMenuRow[] = {{60.0f, 84.375f}, {85.0f, 84.375f}, {110.0f, 84.375f}, {135.0f, 84.375f}};

/// The quit dialog's YES would end the game by itself; taps stay off it.
struct Box
{
    float x0, y0, x1, y1;
    bool holds(const Point& p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};
constexpr Box kQuitYes{84.0f, 48.0f, 116.0f, 62.0f};

constexpr const char* kDriveKeys[] = {"W", "A", "S", "D", "Up", "Down", "Left", "Right"};

/// Frames from the start to the menu.
constexpr long kStartFrames = 60;
/// Frames of play a kill after a frame count lands within; the script plays on well past them.
constexpr long kKillFrames = 150;
constexpr long kScriptFrames = 1500;
constexpr long kLoadingFrames = 80; ///< From PLAY until the drive stands ready.
/// After the game is told to pause, its save takes a few milliseconds; a kill this soon lands in it.
constexpr int kMaxSaveKillDelayMs = 25;
/// A kill after the menu by the clock comes at most this long after it.
constexpr int kMaxClockKillDelayMs = 8000;
/// A kill during the start comes at most this long after the launcher was started.
constexpr int kMaxStartKillDelayMs = 6000;
/// How long a start may take to its menu on a loaded machine.
constexpr std::chrono::seconds kMenuWait{300};
/// A drive on the software rasteriser of a loaded machine may take seconds a frame; a kill whose
/// marker has not come this long after the menu lands where the play has got to.
constexpr std::chrono::seconds kMarkerWait{120};
constexpr milliseconds kPollInterval{2};

constexpr long kDefaultKills = 10;

std::vector<uint8_t> bytesOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// What a save holds that play only ever raises before the player spends it.
struct Progress
{
    /// False for the settings the first start saves before the player's progress exists.
    bool saved = false;
    int level = 0;
    int experience = 0;
    int gems = 0;

    /// At least as far on: a level-up takes experience, so experience counts within a level only.
    bool reaches(const Progress& other) const
    {
        if (!other.saved)
            return true;
        if (!saved)
            return false;
        if (level != other.level)
            return level > other.level;
        return experience >= other.experience && gems >= other.gems;
    }

    std::string text() const
    {
        if (!saved)
            return "no progress";
        return "level " + std::to_string(level) + ", experience " + std::to_string(experience) + ", gems " +
               std::to_string(gems);
    }
};

/// One of the store's three copies as it lies on disk.
struct Copy
{
    std::string name;
    std::vector<uint8_t> bytes; ///< Empty when the copy is missing.
    bool valid = false;
    uint32_t counter = 0;
};

/// The progress in a checked copy, read as the game reads it; a damaged record fails the test.
/// A copy without the progress blob reads as no progress, as the game reads it.
Progress progressIn(const Copy& copy)
{
    Tovk::cConfig store(kStoreName, Tovk::cConfig::getBuildKey());
    EXPECT_TRUE(Tovk::cConfigFile::readRecords(copy.bytes.data(), copy.bytes.size(), store))
        << copy.name << " holds a damaged record (save " << copy.counter << ")";
    void* data = nullptr;
    unsigned size = 0;
    if (!store.getBlob(cUserData::kBlobName, &data, &size))
        return {};
    cUserData user;
    user.readBlob(data, size);
    return {true, user.getLevel(), user.getCurrency(eCurrencyType::Experience),
            user.getCurrency(eCurrencyType::Gems)};
}

/// How a run is ended.
enum class eKill
{
    AfterFrames, ///< when the script's marker shot at a random frame appears
    InSave,      ///< a few milliseconds after the marker right before a pause
    ByClock,     ///< a random delay after the menu
    InStart,     ///< a random delay after the launch, the menu not waited for
    None,        ///< the script quits at its menu
};

const char* nameOf(eKill kind)
{
    switch (kind)
    {
    case eKill::AfterFrames:
        return "after frames";
    case eKill::InSave:
        return "in a save";
    case eKill::ByClock:
        return "by the clock";
    case eKill::InStart:
        return "in the start";
    case eKill::None:
        return "none";
    }
    return "";
}

/// One start's script: to the menu, a pause (which saves) there, then random play in the monkey's
/// manner with many pauses, with the kill marker at the chosen place.
class RunScript
{
public:
    RunScript(std::mt19937& random, const fs::path& folder) : mRandom(random), mFolder(folder) {}

    fs::path menuShot() const { return mFolder / "menu.png"; }
    fs::path savedShot() const { return mFolder / "saved.png"; }
    fs::path killShot() const { return mFolder / "kill.png"; }

    std::string build(eKill kind)
    {
        std::string script = "frames " + std::to_string(kStartFrames) + "\nshot " + menuShot().string() +
                             "\npause\nframes 2\nresume\nframes 2\nshot " + savedShot().string() + "\n";
        if (kind == eKill::None)
            return script + "quit\n";
        const long markerFrame = long(between(0, kKillFrames));
        bool marked = kind != eKill::AfterFrames && kind != eKill::InSave;
        while (mFrames < kScriptFrames)
        {
            const bool pauseNext = below(100) < 20;
            if (!marked && mFrames >= markerFrame && (kind == eKill::AfterFrames || pauseNext))
            {
                script += "shot " + killShot().string() + "\n";
                marked = true;
            }
            script += pauseNext ? "pause\n" + wait(0, 10) + "resume\n" : action();
            script += wait(1, 20);
        }
        if (!marked)
            script += "shot " + killShot().string() + "\npause\nframes 2\nresume\n";
        return script + "frames 100000\n";
    }

    static std::string at(const Point& p)
    {
        std::ostringstream text;
        text << p.x << " " << p.y;
        return text.str();
    }

    static std::string tap(const Point& p) { return "tap " + at(p) + "\n"; }

private:
    uint32_t below(uint32_t n) { return mRandom() % n; }
    uint32_t between(uint32_t low, uint32_t high) { return low + below(high - low + 1); }

    std::string wait(uint32_t low, uint32_t high)
    {
        const long count = between(low, high);
        mFrames += count;
        return "frames " + std::to_string(count) + "\n";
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

    /// PLAY, the load, and a stretch of driving with the throttle held: the road's pickups save.
    std::string drive()
    {
        std::string text = tap(kPlay) + wait(kLoadingFrames, kLoadingFrames);
        text += "touch down 0 " + at(kThrottle) + "\n";
        for (uint32_t turns = between(1, 4); turns > 0; --turns)
        {
            const Point& steer = kSteering[below(std::size(kSteering))];
            text += "touch down 1 " + at(steer) + "\n" + wait(5, 40) + "touch up 1 " + at(steer) + "\n";
            text += wait(5, 40);
        }
        return text + "touch up 0 " + at(kThrottle) + "\n";
    }

    /// The drive's own pause menu: on, or back to the base.
    std::string pauseMenu()
    {
        std::string text = tap(kDrivePause) + wait(10, 20);
        if (below(2))
            return text + tap(kMenuResume);
        return text + tap(kMenuToBase) + wait(10, 20) + tap(kConfirmToBase) + wait(60, 120);
    }

    std::string action()
    {
        const uint32_t roll = below(100);
        if (roll < 20)
            return drive();
        if (roll < 30)
            return pauseMenu();
        if (roll < 50)
            return tap(kMenuRow[below(std::size(kMenuRow))]) + wait(10, 30) + tap(anywhere());
        if (roll < 60)
            return tap(kWelcomeClose);
        if (roll < 80)
        {
            const std::string key = kDriveKeys[below(std::size(kDriveKeys))];
            return "key down " + key + "\n" + wait(1, 40) + "key up " + key + "\n";
        }
        return tap(anywhere());
    }

    std::mt19937& mRandom;
    fs::path mFolder;
    long mFrames = 0;
};

class KilledAnywhere : public launchertest::LauncherProcess
{
protected:
    fs::path save() const { return mFolder / "save"; }

    /// The three copies as the game finds them: two blobs in the persistent folder and the save
    /// folder's file, whose backup stands in while a save is between its two renames.
    std::vector<Copy> copies() const
    {
        const fs::path blobs = save() / "persistent";
        std::vector<Copy> found{{"A", bytesOf(blobs / kStoreName)},
                                {"B", bytesOf(blobs / (std::string(kStoreName) + "B"))},
                                {"C", bytesOf(save() / (std::string(kStoreName) + "C"))}};
        if (found[2].bytes.empty())
            found[2].bytes = bytesOf(save() / (std::string(kStoreName) + "C.bak"));
        for (Copy& copy : found)
            copy.valid = !copy.bytes.empty() &&
                         Tovk::cConfigFile::check(Tovk::cConfig::getBuildKey(), copy.bytes.data(),
                                                  copy.bytes.size(), &copy.counter);
        return found;
    }

    static const Copy* newest(const std::vector<Copy>& found)
    {
        const Copy* best = nullptr;
        for (const Copy& copy : found)
            if (copy.valid && (!best || copy.counter > best->counter))
                best = &copy;
        return best;
    }

    /// Temporary files of a write that this run began and never finished.
    int unfinishedWrites(fs::file_time_type since) const
    {
        int count = 0;
        for (const fs::path& folder : {save(), save() / "persistent"})
        {
            std::error_code ignored;
            for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
            {
                const std::string name = entry.path().filename().string();
                if (name.rfind(kStoreName, 0) == 0 && name.find("tmp") != std::string::npos &&
                    entry.last_write_time(ignored) >= since)
                    ++count;
            }
        }
        return count;
    }

    std::vector<std::string> args(const fs::path& script, uint32_t seed) const
    {
        return {"--headless",         "--size",   kSize,          "--save-dir", save().string(), "--seed",
                std::to_string(seed), "--script", script.string()};
    }

    /// The first start closes the welcome window and quits, so that a save exists.
    void firstStart()
    {
        const launchertest::RunResult first = run(args(
            writeScript("frames 40\n" + RunScript::tap(kWelcomeClose) + "frames 20\nquit\n", "first.txt"),
            1));
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_NE(newest(copies()), nullptr) << "the first start saved nothing";
    }

    /// Counters seen in complete copies while a run went on, with their progress.
    struct Seen
    {
        std::map<uint32_t, Progress> saves;
        std::vector<uint8_t> lastBytes[3];

        void look(const std::vector<Copy>& found)
        {
            for (size_t i = 0; i < found.size(); ++i)
            {
                if (!found[i].valid || found[i].bytes == lastBytes[i])
                    continue;
                lastBytes[i] = found[i].bytes;
                if (!saves.count(found[i].counter))
                    saves[found[i].counter] = progressIn(found[i]);
            }
        }

        uint32_t highest() const { return saves.empty() ? 0 : saves.rbegin()->first; }
    };

    /// Kills the run at its moment, watching the copies meanwhile; whether it was killed.
    bool runUntilKill(pid_t pid, eKill kind, std::mt19937& random, const RunScript& script, Seen& seen,
                      bool& reachedMenu)
    {
        const Clock::time_point launched = Clock::now();
        Clock::time_point killAt = Clock::time_point::max();
        if (kind == eKill::InStart)
            killAt = launched + milliseconds(random() % kMaxStartKillDelayMs);
        const int clockDelay = int(random() % kMaxClockKillDelayMs);
        const int saveDelay = int(random() % (kMaxSaveKillDelayMs + 1));
        const Clock::time_point menuLimit = launched + kMenuWait;
        Clock::time_point markerLimit = Clock::time_point::max();
        int status = 0;
        for (;;)
        {
            seen.look(copies());
            if (waitpid(pid, &status, WNOHANG) == pid)
                return false; // ended by itself
            if (!reachedMenu && fs::exists(script.menuShot()))
            {
                reachedMenu = true;
                markerLimit = Clock::now() + kMarkerWait;
                if (kind == eKill::ByClock)
                    killAt = Clock::now() + milliseconds(clockDelay);
            }
            if (killAt == Clock::time_point::max() && fs::exists(script.killShot()))
                killAt = Clock::now() + milliseconds(kind == eKill::InSave ? saveDelay : 0);
            const Clock::time_point now = Clock::now();
            if (now >= killAt || (!reachedMenu && now >= menuLimit))
                break;
            if (now >= markerLimit)
            {
                ++mLateMarkers;
                break;
            }
            std::this_thread::sleep_for(std::min<Clock::duration>(kPollInterval, killAt - now));
        }
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        EXPECT_TRUE(kind == eKill::InStart || reachedMenu) << "the game did not reach its menu";
        return true;
    }

    /// Starts the game on the save folder, ends it as the kind says, and checks the copies.
    void cycle(int index, eKill kind, std::mt19937& random, uint32_t seed)
    {
        SCOPED_TRACE("start " + std::to_string(index) + ", kill " + nameOf(kind));
        const fs::path folder = mFolder / ("run-" + std::to_string(index));
        fs::create_directories(folder);
        const std::vector<Copy> before = copies();
        const Copy* newestBefore = newest(before);
        ASSERT_NE(newestBefore, nullptr) << "no valid copy of the store";
        const uint32_t counterBefore = newestBefore->counter;
        const Progress progressBefore = progressIn(*newestBefore);

        RunScript script(random, folder);
        const fs::path path = writeScript(script.build(kind), "run-" + std::to_string(index) + ".txt");
        const fs::file_time_type began = fs::file_time_type::clock::now();
        const pid_t pid = start(args(path, seed));
        ASSERT_GT(pid, 0);
        Seen seen;
        bool reachedMenu = false;
        const bool killed = runUntilKill(pid, kind, random, script, seen, reachedMenu);
        reachedMenu = reachedMenu || fs::exists(script.menuShot());
        if (kind == eKill::None)
        {
            EXPECT_FALSE(killed) << "the last start did not quit by itself";
            EXPECT_TRUE(reachedMenu) << "the last start did not reach its menu";
        }
        if (reachedMenu)
        {
            EXPECT_TRUE(launchertest::ShotPicture(script.menuShot(), kWidth, kHeight).showsWholePicture())
                << "the menu's picture is blank";
        }

        const std::vector<Copy> after = copies();
        seen.look(after);
        for (size_t i = 0; i < after.size(); ++i)
        {
            EXPECT_TRUE(after[i].bytes.empty() || after[i].valid)
                << "copy " << after[i].name << " is damaged";
            if (after[i].valid && after[i].bytes != before[i].bytes)
            {
                EXPECT_GT(after[i].counter, counterBefore)
                    << "copy " << after[i].name << " was written by a start that had not loaded save "
                    << counterBefore;
            }
        }
        const Copy* newestAfter = newest(after);
        ASSERT_NE(newestAfter, nullptr) << "no valid copy is left";
        EXPECT_GE(newestAfter->counter, seen.highest()) << "a save that was complete is lost";
        EXPECT_GE(newestAfter->counter, counterBefore);
        EXPECT_TRUE(progressIn(*newestAfter).saved || !progressBefore.saved) << "the progress is gone";

        // The first save of this start is the pause at its menu, before any input.
        const auto first = seen.saves.find(counterBefore + 1);
        if (first != seen.saves.end())
        {
            ++mFirstSavesChecked;
            EXPECT_TRUE(first->second.reaches(progressBefore))
                << "save " << first->first << " holds " << first->second.text()
                << ", the save it started from " << progressBefore.text();
        }
        const bool inWrite = unfinishedWrites(began) > 0;
        mSaves += newestAfter->counter - counterBefore;
        mUnfinishedWrites += inWrite ? 1 : 0;
        mEndedByThemselves += killed || kind == eKill::None ? 0 : 1;
        // A long run by hand shows its way, and where it stopped.
        std::printf("start %d, kill %s: from save %u to save %u%s\n", index, nameOf(kind), counterBefore,
                    newestAfter->counter, inWrite ? ", inside a write" : "");
        std::fflush(stdout);
        if (!HasFailure())
            fs::remove_all(folder);
    }

    void killRepeatedly(long kills, uint32_t seed)
    {
        firstStart();
        ASSERT_FALSE(HasFatalFailure());
        std::mt19937 random(seed);
        const Clock::time_point began = Clock::now();
        long done = 0;
        for (int i = 0; i < kills && !HasFailure(); ++i, ++done)
        {
            const uint32_t roll = random() % 100;
            const eKill kind = roll < 12   ? eKill::InStart
                               : roll < 40 ? eKill::AfterFrames
                               : roll < 75 ? eKill::InSave
                                           : eKill::ByClock;
            ++mKinds[kind];
            cycle(i, kind, random, seed + uint32_t(i));
        }
        // The start after the last kill, to its menu and its save.
        if (!HasFailure())
            cycle(int(kills), eKill::None, random, seed);
        const long seconds =
            long(std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - began).count());
        std::printf(
            "%ld kills in %ld s (%d after frames, %d in a save, %d by the clock, %d in the start); %ld "
            "saves; %d kills left a write unfinished; %d first saves checked; %d runs ended by "
            "themselves; %d markers came late\n",
            done, seconds, mKinds[eKill::AfterFrames], mKinds[eKill::InSave], mKinds[eKill::ByClock],
            mKinds[eKill::InStart], mSaves, mUnfinishedWrites, mFirstSavesChecked, mEndedByThemselves,
            mLateMarkers);
        std::fflush(stdout);
    }

    std::map<eKill, int> mKinds;
    long mSaves = 0;
    int mUnfinishedWrites = 0;
    int mFirstSavesChecked = 0;
    int mEndedByThemselves = 0;
    int mLateMarkers = 0;
};

TEST_F(KilledAnywhere, EveryStartAfterAKillHasTheLastSavedProgress)
{
    killRepeatedly(fromEnvironment("DT_KILL_COUNT", kDefaultKills),
                   uint32_t(fromEnvironment("DT_KILL_SEED", 1)));
}

} // namespace
