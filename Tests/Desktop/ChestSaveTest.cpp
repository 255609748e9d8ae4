// What a chest gives and what a watched video grants is in the save before its animation ends: the
// real launcher is killed in the middle of the chest opening and of the reward's flying gems, and
// the next start finds the prizes and the gems. The save is prepared between two runs through the
// settings store's own file format, as a player's progress would stand.

#include "LauncherProcess.h"
#include "SavedProgress.h"

#include "Core/files/cConfig.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cUserData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using launchertest::kStoreName;
using launchertest::partsHeld;
using launchertest::progressIn;
using launchertest::storeProgress;

// At 640 x 360 the 1500 x 1000 design is 0.36 to the unit, 50 pixels in from the left.
constexpr const char* kSize = "640x360";
constexpr const char* kWelcomeClose = "434.5 122";
constexpr const char* kFirstSlotButton = "219.2 214.2"; ///< (470, 405) of the CHESTS dialog.
constexpr const char* kRewardClaim = "320 228.6";       ///< (750, 365): the reward's CLAIM.

class ChestSave : public launchertest::LauncherProcess
{
protected:
    fs::path save() const { return mFolder / "save"; }

    std::vector<std::string> args(const fs::path& script) const
    {
        return {"--headless", "--size", kSize,      "--save-dir",   save().string(),
                "--seed",     "5",      "--script", script.string()};
    }

    uint32_t readStore(Tovk::cConfig& store) const { return launchertest::readStore(save(), store); }
    void writeStore(const Tovk::cConfig& store, uint32_t counter) const
    {
        launchertest::writeStore(save(), store, counter);
    }

    static constexpr std::chrono::seconds kMarkerWait{200};

    /// Runs the script and kills the launcher as soon as it has written the marker picture.
    void runAndKillAfter(const std::string& script, const fs::path& marker)
    {
        const pid_t pid = start(args(writeScript(script, "kill.txt")));
        ASSERT_GT(pid, 0);
        // The scripted frames take their time in wall-clock terms only while the machine is busy with
        // other tests; the wait stays inside the test's own time limit.
        const auto deadline = std::chrono::steady_clock::now() + kMarkerWait;
        while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const bool reached = fs::exists(marker);
        kill(pid, SIGKILL); // also when the marker never came: the script would go on for minutes
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(reached) << launchertest::readFile(errPath());
        EXPECT_TRUE(WIFSIGNALED(status)); // killed, not ended by itself
    }

    /// Keeps the run's pictures under the build's Tests/pictures for a look.
    void keep(const std::vector<fs::path>& shots) const
    {
        const fs::path folder = fs::path(DT_BINARY_DIR) / "Tests" / "pictures" / "chest-save";
        fs::create_directories(folder);
        for (const fs::path& shot : shots)
            if (fs::exists(shot))
                fs::copy_file(shot, folder / shot.filename(), fs::copy_options::overwrite_existing);
    }

    /// A first start that closes the welcome window and quits, so that a save exists.
    void firstStart()
    {
        const launchertest::RunResult first =
            run(args(writeScript(std::string("frames 40\ntap ") + kWelcomeClose + "\nframes 20\nquit\n")));
        ASSERT_EQ(first.status, 0) << first.err;
    }
};

TEST_F(ChestSave, AChestsPrizesAreSavedBeforeItsOpeningEnds)
{
    firstStart();
    ASSERT_FALSE(HasFatalFailure());
    Tovk::cConfig store(kStoreName, Tovk::cConfig::getBuildKey());
    const uint32_t counter = readStore(store);
    int partsBefore = 0;
    {
        std::unique_ptr<cUserData> progress = progressIn(store);
        ASSERT_TRUE(progress->addChest(sChestSlot::Epic, 0.0f));
        progress->setChestOpeningSlot(0);
        progress->decChestTimer(progress->getChestTimer(0), 0.0f); // ready to claim
        partsBefore = partsHeld(*progress);
        storeProgress(store, *progress);
    }
    writeStore(store, counter + 10);

    // The base scene opens the CHESTS dialog for the ready chest; CLAIM starts the opening.
    const fs::path dialog = mFolder / "chests.png";
    const fs::path opening = mFolder / "opening.png";
    runAndKillAfter("frames 90\nshot " + dialog.string() + "\ntap " + kFirstSlotButton +
                        "\nframes 30\nshot " + opening.string() + "\nframes 100000\n",
                    opening);
    keep({dialog, opening});
    ASSERT_FALSE(HasFatalFailure());

    readStore(store);
    std::unique_ptr<cUserData> after = progressIn(store);
    EXPECT_EQ(after->getChestContent(0), sChestSlot::Empty);
    EXPECT_EQ(after->getChestCount(true), 0);
    // An epic chest brings at least three vehicle parts, of one or more parts each.
    EXPECT_GE(partsHeld(*after), partsBefore + 3);
}

TEST_F(ChestSave, AVideoRewardsGemsAreSavedBeforeTheyFlyIn)
{
    firstStart();
    ASSERT_FALSE(HasFatalFailure());
    Tovk::cConfig store(kStoreName, Tovk::cConfig::getBuildKey());
    const uint32_t counter = readStore(store);
    const int gemsBefore = progressIn(store)->getCurrency(eCurrencyType::Gems);
    // A watched video whose reward of 5 gems was not yet claimed when the game was closed.
    store.setInt(cApplication::kKeyRewardType, 1);
    store.setInt(cApplication::kKeyRewardFirst, 0);
    store.setInt(cApplication::kKeyRewardSecond, 5);
    writeStore(store, counter + 10);

    // The gems fly in from 1 s after CLAIM; the launcher is killed a few frames after it.
    const fs::path reward = mFolder / "reward.png";
    const fs::path claimed = mFolder / "claimed.png";
    runAndKillAfter("frames 90\nshot " + reward.string() + "\ntap " + kRewardClaim + "\nframes 3\nshot " +
                        claimed.string() + "\nframes 100000\n",
                    claimed);
    keep({reward, claimed});
    ASSERT_FALSE(HasFatalFailure());

    readStore(store);
    EXPECT_EQ(progressIn(store)->getCurrency(eCurrencyType::Gems), gemsBefore + 5);
    int left = 0;
    EXPECT_FALSE(store.getInt(cApplication::kKeyRewardType, &left)); // claimed once, not again next time
}

} // namespace
