// One career through the real launcher, library and Java VM, from a fresh save folder: the first
// start with its benchmark and welcome, the drive to the nearest challenge portal with its one-time
// tutorial, the ring jump started and its jump made, the level-up with its chest, the chest opened
// at once for gems, the machine gun upgraded, the drive north to the travel portal, the next map
// bought and entered, the exit through the main menu's quit dialog and the start after it. Each
// stage is checked by what the game saved, read through the game's own readers, and by screenshots
// that show a whole picture.
//
// Two things a player gathers only over many drives are put into the save between two runs, through
// the settings store's own file format: the experience for the next level and the gems the chest,
// the upgrade and the map cost together. Everything else is played.
//
// The ring jump is started and its attempt counted, but no result is awaited: the slow motion from
// the ramp's top stretches the jump, and the car is just at the ring when the run goes back to base.
//
// The window is 320x180. A base panel is 1500 x 1000 fitted into it (0.18 to the unit, 25 pixels in
// from the left); the HUD is 1500 units wide on the bottom left corner, y up: its point (x, y) lies
// at (x s, 180 - y s) with s = 320 / 1500.

#include "LauncherProcess.h"
#include "SavedProgress.h"
#include "ShotPicture.h"

#include "Core/files/cConfig.h"
#include "Game/Data/cUserData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;
using launchertest::Box;
using launchertest::kStoreName;
using launchertest::RunResult;
using Picture = launchertest::ShotPicture;

constexpr const char* kSize = "320x180";
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Where the game's screens put their buttons in a 320x180 window.
constexpr const char* kWelcomeClose = "217.25 61";
constexpr const char* kPlay = "70.5 168.75";
constexpr const char* kChests = "115.4 168.75";
constexpr const char* kWeapons = "204.6 168.75";
constexpr const char* kFirstChestSlot = "109.6 107.1"; ///< (470, 405) of the CHESTS dialog.
constexpr const char* kWeaponUpgrade = "86.5 169.5";
constexpr const char* kExitYes = "185.7 106.7";
constexpr const char* kThrottle = "294 136.3"; ///< (1378, 205) of the HUD
constexpr const char* kSteerLeft = "20 145";   ///< (94, 164) of the HUD
constexpr const char* kPause = "304.5 6";
constexpr const char* kMenuToBase = "160 128";
constexpr const char* kConfirmToBase = "193 107";
constexpr const char* kChallengeStart = "165 158.75"; ///< START! of a challenge portal's panel.
constexpr const char* kTravelButton = "107.5 167.8";  ///< UNLOCK, then TRAVEL, of a travel portal.
constexpr const char* kScreenCentre = "160 90";
/// Taps that take a normal chest's prizes one by one and then its overview.
constexpr int kPrizeTaps = 8;

/// Frames from PLAY until the drive stands ready, and from TO BASE until the menu does.
constexpr int kLoadingFrames = 80;
constexpr int kBackToBaseFrames = 120;
/// The car starts facing north; a left arc of this many frames at full throttle and a straight run
/// after it bring it into the blue circle of the ring jump, 31 m to the east.
constexpr int kArcFrames = 75;
constexpr int kToPortalFrames = 60;
/// The challenge's fade and countdown, and its run-up, jump and landing.
constexpr int kCountdownFrames = 200;
constexpr int kJumpFrames = 240;
/// Straight north at full throttle to the travel portal's green circle, 244 m away.
constexpr int kNorthFrames = 660;

constexpr int kHomeMap = 4;
constexpr int kNextMap = 5;
constexpr int kNextMapPrice = 40; ///< The next map's price in gems.
constexpr int kMachineGun = 0;
constexpr int kMachineGunPrice = 40; ///< Its first upgrade, in gems.
constexpr int kMachineGunStartLevel = 0;
constexpr int kFewGems = 10;         ///< More than the gems along the two drives' roads.
constexpr int kFirstThreshold = 150; ///< Experience for level 2.
constexpr int kSecondThreshold = 300;
constexpr int kWelcomeShown = 0x80; ///< Tutorial flag bits.
constexpr int kChallengeTutorial = 0x40;
constexpr int kGemsGiven = 200;
constexpr int kMaxChallengeAttempts = 3;
constexpr unsigned kHighestUid = 4096;

/// Two stages of the game differ in at least this share of their pixels.
constexpr double kOtherStage = 0.3;
constexpr int kPixelTolerance = 24; ///< Per channel, for "the same pixel".

constexpr Box kWelcomeBox{108, 63, 212, 117};   ///< The welcome window's text, below its title.
constexpr Box kTopOfTheDrive{0, 0, kWidth, 60}; ///< Sky and HUD, above any panel of the drive.

/// What the tests read of a saved career.
struct Career
{
    int level = 0;
    int gems = 0;
    int threshold = 0;
    int tutorialFlags = 0;
    int currentMap = 0;
    int machineGunLevel = 0;
    int parts = 0;
    int chests = 0;
    int nextMapUnlocked = 0;
    /// Map and uid of the one challenge with a record, and the attempts it has left.
    unsigned challengeUid = 0;
    int challengeAttemptsLeft = kMaxChallengeAttempts;
    int challengeRecords = 0;
};

class CareerRun : public launchertest::LauncherProcess
{
protected:
    fs::path save() const { return mFolder / "save"; }
    fs::path shotPath(const std::string& stage) const { return mFolder / (stage + ".png"); }
    std::string shot(const std::string& stage) const { return "shot " + shotPath(stage).string() + "\n"; }

    static std::string frames(int count) { return "frames " + std::to_string(count) + "\n"; }
    static std::string tap(const char* point) { return std::string("tap ") + point + "\n"; }
    static std::string touch(const char* how, int id, const char* point)
    {
        return std::string("touch ") + how + " " + std::to_string(id) + " " + point + "\n";
    }
    static std::string key(const char* name)
    {
        return std::string("key down ") + name + "\nkey up " + name + "\n";
    }

    RunResult play(const std::string& script, const std::string& name)
    {
        const fs::path path = writeScript(script, name + ".txt");
        RunResult result = run({"--headless", "--size", kSize, "--save-dir", save().string(), "--seed", "1",
                                "--script", path.string()});
        keep();
        return result;
    }

    /// The run ended by itself, the game logged no error (a GL error included) and the Java side no
    /// exception.
    static void expectCleanRun(const RunResult& result)
    {
        EXPECT_EQ(result.status, 0) << result.err;
        expectCleanJni(result);
        expectNoLine(result, {"E/", "F/"}, {"GL error", "Java exception", "Exception in thread"});
    }

    /// The stage's screenshot exists and shows a whole picture, not a cleared or blank frame.
    Picture stage(const std::string& name) const
    {
        return launchertest::expectStage(shotPath(name), kWidth, kHeight, name);
    }

    /// Keeps the run's pictures under the build's Tests/pictures for a look.
    void keep() const
    {
        const fs::path folder = fs::path(DT_BINARY_DIR) / "Tests" / "pictures" / "career";
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(mFolder))
            if (entry.path().extension() == ".png")
                fs::copy_file(entry.path(), folder / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
    }

    Career career() const
    {
        Tovk::cConfig store(kStoreName, Tovk::cConfig::getBuildKey());
        launchertest::readStore(save(), store);
        const std::unique_ptr<cUserData> progress = launchertest::progressIn(store);
        Career saved;
        saved.level = progress->getLevel();
        saved.gems = progress->getCurrency(eCurrencyType::Gems);
        saved.threshold = progress->getExperienceThreshold();
        saved.tutorialFlags = progress->getTutorialFlags();
        saved.currentMap = progress->getCurrentMap();
        saved.machineGunLevel = progress->getWeaponLevel(kMachineGun);
        saved.chests = progress->getChestCount(true);
        saved.nextMapUnlocked = progress->isFreeroamMapUnlocked(kNextMap) ? 1 : 0;
        saved.parts = launchertest::partsHeld(*progress);
        for (unsigned uid = 1; uid <= kHighestUid; ++uid)
        {
            const int left = progress->getChallengeAttemptCount(kHomeMap, int(uid));
            if (left == kMaxChallengeAttempts && !progress->hasChallengeResult(kHomeMap, int(uid)))
                continue;
            ++saved.challengeRecords;
            saved.challengeUid = uid;
            saved.challengeAttemptsLeft = left;
        }
        return saved;
    }

    /// Puts what many further drives would have gathered into the save: the experience that fills
    /// the first level and the gems for a chest, an upgrade and a map.
    void gatherBetweenRuns(int experience, int gems)
    {
        Tovk::cConfig store(kStoreName, Tovk::cConfig::getBuildKey());
        const uint32_t counter = launchertest::readStore(save(), store);
        std::unique_ptr<cUserData> progress = launchertest::progressIn(store);
        progress->setCurrency(eCurrencyType::Experience, experience);
        progress->setCurrency(eCurrencyType::Gems, gems);
        launchertest::storeProgress(store, *progress);
        launchertest::writeStore(save(), store, counter + 10);
    }

    std::string toBase() const
    {
        return tap(kPause) + frames(20) + tap(kMenuToBase) + frames(20) + tap(kConfirmToBase) +
               frames(kBackToBaseFrames);
    }

    /// From the drive's start to the ring jump's blue circle, where the car stops.
    std::string driveToTheRingJump() const
    {
        return touch("down", 1, kThrottle) + touch("down", 2, kSteerLeft) + frames(kArcFrames) +
               touch("up", 2, kSteerLeft) + frames(kToPortalFrames) + touch("up", 1, kThrottle) + frames(30);
    }

    /// The back key's quit dialog and its YES; a picture taken after it would show that the game
    /// went on.
    std::string exitThroughTheDialog() const
    {
        return key("Escape") + frames(30) + shot("exit") + tap(kExitYes) + frames(120) +
               shot("still-running") + "quit\n";
    }
};

TEST_F(CareerRun, FromTheFirstStartToTheNextMapAndBack)
{
    // The first start: the benchmark, the menu with its welcome, the drive to the ring jump with the
    // challenge tutorial, the challenge started and its jump, and home through the quit dialog.
    std::string first = frames(40) + shot("welcome") + tap(kWelcomeClose) + frames(30) + shot("menu");
    first += tap(kPlay) + frames(kLoadingFrames) + shot("drive") + driveToTheRingJump() + shot("tutorial");
    first += tap(kChallengeStart) + frames(kCountdownFrames) + shot("countdown");
    first += touch("down", 1, kThrottle) + frames(kJumpFrames / 2) + shot("run-up") +
             frames(kJumpFrames / 2) + touch("up", 1, kThrottle) + frames(120) + shot("landed");
    first += toBase() + exitThroughTheDialog();
    RunResult firstRun = play(first, "first");
    expectCleanRun(firstRun);
    EXPECT_NE((firstRun.out + firstRun.err).find("benchmark:"), std::string::npos);
    EXPECT_FALSE(fs::exists(shotPath("still-running")));
    Picture welcome = stage("welcome");
    Picture menu = stage("menu");
    Picture drive = stage("drive");
    Picture tutorial = stage("tutorial");
    for (const char* name : {"countdown", "run-up", "landed", "exit"})
        stage(name);
    ASSERT_TRUE(welcome.loaded() && menu.loaded() && drive.loaded() && tutorial.loaded());
    EXPECT_GT(welcome.differenceFrom(menu, kWelcomeBox, kPixelTolerance), kOtherStage);
    EXPECT_GT(drive.differenceFrom(menu, kPixelTolerance), kOtherStage);
    // The tutorial dims the drive around the portal's panel.
    EXPECT_LT(tutorial.brightness(kTopOfTheDrive), drive.brightness(kTopOfTheDrive));

    const Career afterFirst = career();
    EXPECT_EQ(afterFirst.level, 1);
    EXPECT_EQ(afterFirst.tutorialFlags & kWelcomeShown, kWelcomeShown);
    EXPECT_EQ(afterFirst.tutorialFlags & kChallengeTutorial, kChallengeTutorial);
    EXPECT_EQ(afterFirst.currentMap, kHomeMap);
    EXPECT_EQ(afterFirst.challengeRecords, 1);
    EXPECT_EQ(afterFirst.challengeAttemptsLeft, kMaxChallengeAttempts - 1);
    EXPECT_EQ(afterFirst.chests, 0);
    ASSERT_FALSE(HasFailure());

    // Later: the level fills in the menu and brings a chest, which opens at once for gems: UNLOCK
    // starts its timer, the same button's OPEN NOW pays the rush, and taps take the prizes.
    gatherBetweenRuns(kFirstThreshold, kGemsGiven);
    std::string chest = frames(240) + shot("levelled") + tap(kChests) + frames(30) + shot("chests");
    chest += tap(kFirstChestSlot) + frames(40) + shot("unlocking") + tap(kFirstChestSlot) + frames(60) +
             shot("opening");
    for (int i = 0; i < kPrizeTaps; ++i)
        chest += tap(kScreenCentre) + frames(30);
    chest += frames(60) + shot("opened") + "quit\n";
    RunResult chestRun = play(chest, "chest");
    expectCleanRun(chestRun);
    for (const char* name : {"levelled", "chests", "unlocking", "opening", "opened"})
        stage(name);
    const Career afterChest = career();
    EXPECT_EQ(afterChest.level, 2);
    // The level took its 150 points and set the next level's mark; a chest may give experience back.
    EXPECT_EQ(afterChest.threshold, kSecondThreshold);
    EXPECT_EQ(afterChest.chests, 0);
    EXPECT_GT(afterChest.parts, afterFirst.parts);

    // The machine gun's first upgrade in the weapons panel takes its price.
    std::string upgrade = frames(60) + tap(kWeapons) + frames(40) + shot("weapons");
    upgrade += tap(kWeaponUpgrade) + frames(40) + shot("upgraded") + key("Escape") + frames(40) + "quit\n";
    RunResult upgradeRun = play(upgrade, "upgrade");
    expectCleanRun(upgradeRun);
    stage("weapons");
    stage("upgraded");
    const Career afterUpgrade = career();
    EXPECT_EQ(afterUpgrade.machineGunLevel, kMachineGunStartLevel + 1);
    EXPECT_EQ(afterUpgrade.gems, afterChest.gems - kMachineGunPrice);

    // The ring jump shows no tutorial a second time; the drive north buys the next map and goes
    // there; home again, the game is left through its quit dialog.
    std::string travel = frames(60) + tap(kPlay) + frames(kLoadingFrames) + driveToTheRingJump() +
                         shot("no-tutorial") + toBase();
    travel += tap(kPlay) + frames(kLoadingFrames) + touch("down", 1, kThrottle) + frames(kNorthFrames) +
              touch("up", 1, kThrottle) + frames(30) + shot("travel-portal");
    travel += tap(kTravelButton) + frames(30) + shot("bought") + tap(kTravelButton) +
              frames(3 * kLoadingFrames) + shot("next-map") + toBase() + shot("home") +
              exitThroughTheDialog();
    RunResult travelRun = play(travel, "travel");
    expectCleanRun(travelRun);
    EXPECT_FALSE(fs::exists(shotPath("still-running")));
    for (const char* name : {"travel-portal", "bought", "next-map", "home"})
        stage(name);
    // At the second visit the ring jump's panel stands over the drive undimmed.
    Picture again = stage("no-tutorial");
    if (again.loaded())
    {
        EXPECT_GT(again.brightness(kTopOfTheDrive), tutorial.brightness(kTopOfTheDrive));
    }
    const Career afterTravel = career();
    EXPECT_EQ(afterTravel.nextMapUnlocked, 1);
    EXPECT_EQ(afterTravel.currentMap, kNextMap);
    // The map's price is paid; the drives may pick up a few gems on the way.
    EXPECT_GE(afterTravel.gems, afterUpgrade.gems - kNextMapPrice);
    EXPECT_LE(afterTravel.gems, afterUpgrade.gems - kNextMapPrice + kFewGems);
    EXPECT_EQ(afterTravel.tutorialFlags, afterChest.tutorialFlags);
    EXPECT_EQ(afterTravel.challengeUid, afterFirst.challengeUid);
    EXPECT_EQ(afterTravel.challengeAttemptsLeft, afterFirst.challengeAttemptsLeft);

    // The start after the exit finds the whole career as it was left, and no welcome.
    RunResult restartRun = play(frames(60) + shot("restart") + "quit\n", "restart");
    expectCleanRun(restartRun);
    Picture restart = stage("restart");
    if (restart.loaded())
    {
        EXPECT_GT(restart.differenceFrom(welcome, kWelcomeBox, kPixelTolerance), kOtherStage);
    }
    const Career afterRestart = career();
    EXPECT_EQ(afterRestart.level, 2);
    EXPECT_EQ(afterRestart.gems, afterTravel.gems);
    EXPECT_EQ(afterRestart.machineGunLevel, kMachineGunStartLevel + 1);
    EXPECT_EQ(afterRestart.parts, afterChest.parts);
    EXPECT_EQ(afterRestart.chests, 0);
    EXPECT_EQ(afterRestart.currentMap, kNextMap);
    EXPECT_EQ(afterRestart.nextMapUnlocked, 1);
    EXPECT_EQ(afterRestart.challengeUid, afterFirst.challengeUid);
    EXPECT_EQ(afterRestart.challengeAttemptsLeft, afterFirst.challengeAttemptsLeft);
    EXPECT_EQ(afterRestart.tutorialFlags, afterTravel.tutorialFlags);
}

} // namespace
