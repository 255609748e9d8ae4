// Start-up time and peak memory of the real launcher, measured by hand (the cases are disabled:
// wall times on a shared machine say little in CI). Run them with
//   test-desktop --gtest_also_run_disabled_tests --gtest_filter='StartupFigures.*'
// on a Release build; each prints its figures with the machine's load average beside them.
//
// Times come from the screenshots a script takes after every frame: a file's modification time is
// the moment that frame stood finished, measured on the same clock as the launcher's start. The menu
// is reached at the first frame that looks like the settled menu, the wheel at the first frame after
// PLAY that looks like the settled drive, whose HUD holds the steering control. Writing a shot adds
// to every frame; the time case measures that cost too, so that it can be taken off.
// The script's clock gives every frame 1/60 s, so a wait the game measures in seconds (the menu's
// buttons sliding in, the loading window's pause and fades) lasts a fixed number of frames here, each
// at the price of a frame of this machine's rasteriser. So these figures only count frames and their
// cost; the real-window test times an interactive run, which spends such a wait in its own time, and
// holds it to the budgets.

#include "LauncherProcess.h"
#include "ShotPicture.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::Box;
using launchertest::RunResult;
using launchertest::ShotPicture;

constexpr const char* kSize = "320x180";
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr const char* kWelcomeClose = "217.25 61"; // as in the road test's 320x180 window
constexpr const char* kPlay = "70.5 168.75";

constexpr int kMenuFrames = 60;   ///< Frames shot one by one from the start; the last is the settled menu.
constexpr int kDriveFrames = 150; ///< Frames shot one by one after PLAY.
constexpr int kSettleFrames = 60; ///< Further frames before the settled drive's shot.

constexpr double kSameStage = 0.15; ///< Share of pixels the same stage may change (grass, indicator).

/// Around PLAY: the menu's buttons slide in after its picture, and the menu is there once PLAY is.
constexpr Box kPlayBox{55, 158, 87, 178};
/// Around the steering control's two arrows on the drive's HUD.
constexpr Box kSteerBox{8, 130, 76, 165};
constexpr int kPixelTolerance = 24; ///< Per channel, for "the same pixel".

constexpr double kBytesPerMegabyte = 1e6;
constexpr double kMemoryBudgetMegabytes = 150.0; ///< Peak of a drive above the empty window's.

using Clock = std::chrono::system_clock; // file times are on the wall clock

struct Measured
{
    RunResult result;
    double wallSeconds = 0.0;
    double peakMegabytes = 0.0; ///< Peak resident set of the launcher.
};

std::string loadAverage()
{
    double loads[3] = {};
    if (getloadavg(loads, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f %.1f %.1f", loads[0], loads[1], loads[2]);
    return text;
}

class StartupFigures : public launchertest::LauncherProcess
{
protected:
    fs::path shotPath(const std::string& name) const { return mFolder / "shots" / (name + ".png"); }
    std::string shot(const std::string& name) const { return "shot " + shotPath(name).string() + "\n"; }
    static std::string frameName(const char* stage, int frame) { return stage + std::to_string(frame); }

    /// Runs the launcher on the script and the save folder and waits for it, with its peak memory.
    Measured measure(const std::string& script, const fs::path& saveDir,
                     const std::optional<fs::path>& dataDir = std::nullopt)
    {
        fs::create_directories(mFolder / "shots");
        const fs::path path = writeScript(script);
        std::vector<std::string> args{"--headless", "--size", kSize,      "--save-dir", saveDir.string(),
                                      "--seed",     "1",      "--script", path.string()};
        if (dataDir)
        {
            args.push_back("--data-dir");
            args.push_back(dataDir->string());
        }
        Measured measured;
        mStarted = Clock::now();
        const pid_t pid = start(args);
        int status = 0;
        rusage usage{};
        if (pid > 0 && wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status))
            measured.result.status = WEXITSTATUS(status);
        measured.wallSeconds = std::chrono::duration<double>(Clock::now() - mStarted).count();
        // ru_maxrss is in kilobytes on Linux.
        measured.peakMegabytes = double(usage.ru_maxrss) * 1024.0 / kBytesPerMegabyte;
        measured.result.out = launchertest::readFile(outPath());
        measured.result.err = launchertest::readFile(errPath());
        EXPECT_EQ(measured.result.status, 0) << measured.result.err;
        return measured;
    }

    /// Seconds from the launcher's start until the shot was written.
    double shotSeconds(const std::string& name) const
    {
        struct stat info
        {
        };
        if (stat(shotPath(name).c_str(), &info) != 0)
            return -1.0;
        const auto written = Clock::time_point(std::chrono::duration_cast<Clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        return std::chrono::duration<double>(written - mStarted).count();
    }

    /// The first of the frames shot under the stage's name that looks like the settled picture, as
    /// a whole and in the box.
    int firstFrameLike(const char* stage, int frames, const std::string& settled, const Box& box) const
    {
        const ShotPicture reference(shotPath(settled), kWidth, kHeight);
        EXPECT_TRUE(reference.loaded()) << settled;
        for (int frame = 0; frame < frames; ++frame)
        {
            const ShotPicture picture(shotPath(frameName(stage, frame)), kWidth, kHeight);
            if (picture.differenceFrom(reference, kPixelTolerance) < kSameStage &&
                picture.differenceFrom(reference, box, kPixelTolerance) < kSameStage)
                return frame;
        }
        return -1;
    }

    /// A shot after each of the frames.
    std::string shotFrames(const char* stage, int frames) const
    {
        std::string script;
        for (int frame = 0; frame < frames; ++frame)
            script += "frames 1\n" + shot(frameName(stage, frame));
        return script;
    }

    Clock::time_point mStarted;
};

// The peak resident set counts the software GL driver's copies of every buffer and texture and its
// rasteriser's bins, which a GPU keeps in its own memory; heaptrack on the launcher with the same
// script splits the heap's peak between the driver's library and ours.
TEST_F(StartupFigures, DISABLED_PeakMemoryOfADriveAgainstAnEmptyWindow)
{
    // A data folder whose archive is empty: the launcher opens its window, starts the Java VM and the
    // game's library, and the game finds nothing to load.
    const fs::path empty = mFolder / "empty-data";
    fs::create_directories(empty);
    std::ofstream(empty / "data.tpk", std::ios::binary).flush();
    const Measured window = measure("frames 60\nquit\n", mFolder / "empty-save", empty);

    const std::string drive = std::string("frames 40\ntap ") + kWelcomeClose + "\nframes 30\ntap " + kPlay +
                              "\nframes " + std::to_string(kDriveFrames + kSettleFrames) + "\nquit\n";
    const Measured first = measure(drive, mFolder / "save");
    const Measured second = measure(drive, mFolder / "save");
    const double peak = std::max(first.peakMegabytes, second.peakMegabytes);

    std::printf("empty window: %.0f MB peak, load %s\n", window.peakMegabytes, loadAverage().c_str());
    std::printf("drive, first start: %.0f MB peak; second start: %.0f MB peak, load %s\n",
                first.peakMegabytes, second.peakMegabytes, loadAverage().c_str());
    std::printf("a drive's peak above the empty window: %.0f MB (budget %.0f MB)\n",
                peak - window.peakMegabytes, kMemoryBudgetMegabytes);
    EXPECT_LE(peak - window.peakMegabytes, kMemoryBudgetMegabytes);
}

TEST_F(StartupFigures, DISABLED_SecondStartToTheMenuAndPlayToTheWheel)
{
    // The first start measures the detail and compiles and stores the shader programs.
    const fs::path save = mFolder / "save";
    measure("frames 60\nquit\n", save);

    // The tap closes the welcome where it is still up and falls on the sky where it is not.
    const std::string toPlay = shotFrames("menu", kMenuFrames) + "tap " + kWelcomeClose + "\nframes 30\n" +
                               shot("before-play") + "tap " + kPlay + "\n";
    const std::string script = toPlay + shotFrames("drive", kDriveFrames) + "frames " +
                               std::to_string(kSettleFrames) + "\n" + shot("drive") + shot("shot-cost") +
                               "quit\n";
    measure(script, save);
    const std::string load = loadAverage();

    const int menuFrame = firstFrameLike("menu", kMenuFrames, frameName("menu", kMenuFrames - 1), kPlayBox);
    const int wheelFrame = firstFrameLike("drive", kDriveFrames, "drive", kSteerBox);
    ASSERT_GE(menuFrame, 0);
    ASSERT_GE(wheelFrame, 0) << "no drive within " << kDriveFrames << " frames of PLAY";
    const double toMenu = shotSeconds(frameName("menu", menuFrame));
    const double toWheel = shotSeconds(frameName("drive", wheelFrame)) - shotSeconds("before-play");

    // Two shots of one frame, one after the other: what a shot itself adds to a frame's time.
    const double perShot = shotSeconds("shot-cost") - shotSeconds("drive");

    const double menuShots = double(menuFrame + 1) * perShot;
    const double wheelShots = double(wheelFrame + 1) * perShot;
    std::printf("second start to the menu: %.2f s, %.2f s less the shots (frame %d), load %s\n", toMenu,
                toMenu - menuShots, menuFrame, load.c_str());
    std::printf("PLAY to the wheel: %.2f s, %.2f s less the shots (%d frames, %.0f ms a frame)\n", toWheel,
                toWheel - wheelShots, wheelFrame + 1,
                1000.0 * (toWheel - wheelShots) / double(wheelFrame + 1));
    std::printf("a shot costs %.1f ms; load %s\n", perShot * 1000.0, loadAverage().c_str());
}

} // namespace
