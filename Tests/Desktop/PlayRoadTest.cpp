// Plays the first road through the real launcher, library and Java VM: the splash, the main menu
// over the garage yard, PLAY, the loading window, a drive on the test ground, pause, back to the
// menu, and the progress found again at the next start. Once by touch, once by keyboard and once by
// controller, each with no error in the log and screenshots that show their stage.
//
// The window is 320x180, a quarter of 1280x720 each way, so a menu position is a quarter of the
// one at 1280x720. The HUD is 1500 units wide and stands on the bottom left corner, y up: its
// point (x, y) lies at (x s, 180 - y s) with s = 320 / 1500.

#include "LauncherProcess.h"
#include "ShotPicture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;
using launchertest::Box;
using launchertest::RunResult;
using Picture = launchertest::ShotPicture;

constexpr const char* kSize = "320x180";
constexpr int kWidth = 320;
constexpr int kHeight = 180;

// Where the game's screens put their buttons in a 320x180 window.
constexpr const char* kWelcomeClose = "217.25 61";
constexpr const char* kPlay = "70.5 168.75";
constexpr const char* kThrottle = "294 136.3";    // (1378, 205) of the HUD
constexpr const char* kSteerRight = "61.9 155.7"; // (290, 114) of the HUD
constexpr const char* kPause = "304.5 6";
constexpr const char* kMenuResume = "160 64";
constexpr const char* kMenuToBase = "160 128";
constexpr const char* kConfirmToBase = "193 107";

/// Frames from PLAY until the drive stands ready, and from TO BASE until the menu does.
constexpr int kLoadingFrames = 80;
constexpr int kBackToBaseFrames = 120;

/// Two stages of the game differ in at least this share of their pixels.
constexpr double kOtherStage = 0.3;
/// The same stage seen twice differs in at most this share (the animated parts of the screen).
constexpr double kSameStage = 0.15;
constexpr int kPixelTolerance = 24;     ///< Per channel, for "the same pixel".
constexpr double kSameBrightness = 4.0; ///< Mean levels (0 to 255) a box of the same stage keeps.

constexpr Box kWelcomeBox{108, 63, 212, 117}; ///< The welcome window's text, below its title.
constexpr Box kGemCount{223, 3, 237, 13};     ///< The menu's gem balance, right of the gem.

class PlayRoad : public launchertest::LauncherProcess
{
protected:
    fs::path shotPath(const std::string& stage) const { return mFolder / (stage + ".png"); }

    /// A script line that takes a shot of the stage.
    std::string shot(const std::string& stage) const { return "shot " + shotPath(stage).string() + "\n"; }

    /// Plays the script on the test's save folder, with the built game data.
    RunResult play(const std::string& script)
    {
        fs::path path = writeScript(script, "road.txt");
        return run({"--headless", "--size", kSize, "--save-dir", (mFolder / "save").string(), "--seed", "1",
                    "--script", path.string()});
    }

    /// The run ended by itself, the game logged no error and the Java side no exception.
    static void expectCleanRun(const RunResult& result)
    {
        EXPECT_EQ(result.status, 0) << result.err;
        expectCleanJni(result);
        expectNoLine(result, {"E/", "F/"}, {"Java exception", "Exception in thread"});
    }

    /// The stage's screenshot exists and shows a whole picture, not a cleared or blank frame.
    Picture stage(const std::string& name) const
    {
        return launchertest::expectStage(shotPath(name), kWidth, kHeight, name);
    }

    std::string closeWelcomeAndPlay() const
    {
        return std::string("frames 40\n") + shot("menu") + "tap " + kWelcomeClose + "\nframes 30\n" +
               shot("menu-open") + "tap " + kPlay + "\nframes 3\n" + shot("loading") + "frames " +
               std::to_string(kLoadingFrames) + "\n" + shot("drive");
    }

    std::string tapBackToBase() const
    {
        return std::string("tap ") + kMenuToBase + "\nframes 20\ntap " + kConfirmToBase + "\nframes " +
               std::to_string(kBackToBaseFrames) + "\n" + shot("back");
    }

    /// Menu, drive, pause and the menu again are each their own picture; back at the base the
    /// menu is the menu it was.
    void expectTheRoad()
    {
        Picture menu = stage("menu");
        stage("loading");
        Picture drive = stage("drive");
        Picture driving = stage("driving");
        Picture paused = stage("paused");
        Picture back = stage("back");
        if (!menu.loaded() || !drive.loaded() || !driving.loaded() || !paused.loaded() || !back.loaded())
            return;
        EXPECT_GT(drive.differenceFrom(menu, kPixelTolerance), kOtherStage);
        EXPECT_GT(driving.differenceFrom(menu, kPixelTolerance), kOtherStage);
        // The pause menu dims the drive behind it.
        EXPECT_LT(paused.brightness(), driving.brightness());
        EXPECT_GT(back.differenceFrom(driving, kPixelTolerance), kOtherStage);
        // PLAY shines only while the map is new, so the row is compared right of it.
        Picture open = stage("menu-open");
        if (open.loaded())
        {
            EXPECT_LT(back.differenceFrom(open, {110, 125, kWidth, kHeight}, kPixelTolerance), kSameStage);
        }
    }
};

TEST_F(PlayRoad, ByTouchAndTheProgressIsThereAtTheNextStart)
{
    std::string script = closeWelcomeAndPlay();
    script += std::string("touch down 1 ") + kThrottle + "\nframes 60\n";
    script += std::string("touch down 2 ") + kSteerRight + "\nframes 60\ntouch up 2 " + kSteerRight + "\n";
    script += "frames 60\n" + shot("driving") + "touch up 1 " + kThrottle + "\n";
    script += std::string("tap ") + kPause + "\nframes 20\n" + shot("paused");
    script += tapBackToBase() + "quit\n";
    RunResult first = play(script);
    expectCleanRun(first);
    expectTheRoad();

    RunResult next = play("frames 40\n" + shot("next") + "quit\n");
    expectCleanRun(next);
    Picture menu = stage("menu");
    Picture nextMenu = stage("next");
    if (!menu.loaded() || !nextMenu.loaded())
        return;
    // The welcome was seen and stays closed; the gems the drive picked are in the balance.
    EXPECT_GT(nextMenu.differenceFrom(menu, kWelcomeBox, kPixelTolerance), kOtherStage);
    EXPECT_GT(nextMenu.differenceFrom(menu, kGemCount, kPixelTolerance), 0.05);
}

TEST_F(PlayRoad, ByKeyboard)
{
    // Escape is the back key: it closes the welcome window, pauses the drive and resumes it. The
    // menu's focus cursor moves only while a controller is connected, so PLAY and TO BASE, which
    // have no key of their own, take a tap.
    std::string script =
        "frames 40\n" + shot("menu") + "key down Escape\nkey up Escape\nframes 30\n" + shot("menu-open");
    script += std::string("tap ") + kPlay + "\nframes 3\n" + shot("loading");
    script += "frames " + std::to_string(kLoadingFrames) + "\n" + shot("drive");
    script +=
        "key down W\nframes 60\nkey down D\nframes 60\nkey up D\nkey down Left\nframes 30\nkey up Left\n";
    script += "key up W\nkey down Up\nframes 30\n" + shot("driving") + "key up Up\n";
    script += "key down Escape\nkey up Escape\nframes 20\n" + shot("paused");
    script += "key down Escape\nkey up Escape\nframes 20\n" + shot("resumed");
    script += "key down Escape\nkey up Escape\nframes 20\n" + tapBackToBase() + "quit\n";
    RunResult result = play(script);
    expectCleanRun(result);
    expectTheRoad();
    Picture paused = stage("paused");
    Picture resumed = stage("resumed");
    if (paused.loaded() && resumed.loaded())
    {
        EXPECT_GT(resumed.brightness(), paused.brightness());
    }
}

TEST_F(PlayRoad, ByController)
{
    // A controller's A presses the focused button: first the welcome window's close button, then,
    // once the pad has moved the focus down to the row of menu buttons and left along it, PLAY. The
    // drive takes no controller input, so the run ends in it.
    std::string script = "frames 60\n" + shot("menu") + "pad down a\npad up a\nframes 20\n";
    script += "pad down dpdown\npad up dpdown\nframes 5\n";
    for (int i = 0; i < 4; ++i)
        script += "pad down dpleft\npad up dpleft\nframes 5\n";
    script += "pad down a\npad up a\nframes 3\n" + shot("loading");
    script +=
        "frames " + std::to_string(kLoadingFrames) + "\n" + shot("drive") + "frames 60\n" + shot("driving");
    script += "quit\n";
    RunResult result = play(script);
    expectCleanRun(result);
    Picture menu = stage("menu");
    stage("loading");
    Picture drive = stage("drive");
    Picture driving = stage("driving");
    if (menu.loaded() && drive.loaded() && driving.loaded())
    {
        EXPECT_GT(drive.differenceFrom(menu, kPixelTolerance), kOtherStage);
        EXPECT_GT(driving.differenceFrom(menu, kPixelTolerance), kOtherStage);
    }
}

TEST_F(PlayRoad, PauseResumeAndLostContextInTheMenuWhileLoadingAndWhileDrivingGoOn)
{
    std::string script = "frames 40\ntap " + std::string(kWelcomeClose) + "\nframes 30\n" + shot("menu");
    script += "pause\nframes 5\nresume\nframes 5\nlose-context\nframes 20\n" + shot("menu-again");
    script += "tap " + std::string(kPlay) + "\nframes 2\npause\nframes 5\nresume\nlose-context\n";
    script += "frames " + std::to_string(kLoadingFrames) + "\n" + shot("drive");
    script += "touch down 1 " + std::string(kThrottle) + "\nframes 60\n" + shot("driving");
    // Away from the game the drive pauses behind its pause menu; back, it waits there for RESUME.
    script += "pause\nframes 5\nresume\nframes 10\n" + shot("paused");
    script += "tap " + std::string(kMenuResume) + "\nframes 5\n";
    script += "touch down 1 " + std::string(kThrottle) + "\nframes 5\nlose-context\nframes 60\n" +
              shot("driving-on");
    script += "quit\n";
    RunResult result = play(script);
    expectCleanRun(result);

    Picture menu = stage("menu");
    Picture menuAgain = stage("menu-again");
    Picture drive = stage("drive");
    Picture driving = stage("driving");
    Picture paused = stage("paused");
    Picture drivingOn = stage("driving-on");
    if (!menu.loaded() || !menuAgain.loaded() || !drive.loaded() || !driving.loaded() || !paused.loaded() ||
        !drivingOn.loaded())
        return;
    EXPECT_LT(menuAgain.differenceFrom(menu, kPixelTolerance), kSameStage);
    EXPECT_GT(drive.differenceFrom(menu, kPixelTolerance), kOtherStage);
    EXPECT_LT(paused.brightness(), driving.brightness());
    EXPECT_GT(drivingOn.brightness(), paused.brightness());
    EXPECT_GT(drivingOn.differenceFrom(menu, kPixelTolerance), kOtherStage);
}

// After a lost context the car and the trees of the drive keep their colours, as the terrain, the
// grass, the sky and the HUD do.
TEST_F(PlayRoad, TheDriveKeepsItsColoursAfterALostContext)
{
    std::string script = "frames 40\ntap " + std::string(kWelcomeClose) + "\nframes 30\ntap " + kPlay + "\n";
    script += "frames " + std::to_string(kLoadingFrames) + "\n" + shot("before");
    script += "lose-context\nframes 120\n" + shot("after") + "quit\n";
    RunResult result = play(script);
    expectCleanRun(result);
    Picture before = stage("before");
    Picture after = stage("after");
    if (!before.loaded() || !after.loaded())
        return;
    // The car stands in the middle of the picture, the treeline above it. The grass in front of the
    // car sways between the two shots, so the car's box keeps its mean rather than its pixels; a car
    // drawn black takes a quarter of it away.
    const Box car{140, 90, 180, 125};
    EXPECT_NEAR(after.brightness(car), before.brightness(car), kSameBrightness);
    EXPECT_LT(after.differenceFrom(before, kPixelTolerance), kSameStage);
}

} // namespace
