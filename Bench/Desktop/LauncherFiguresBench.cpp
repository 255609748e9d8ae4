// The real launcher's start-up time and peak memory, each run once: wall times and resident sets of
// a whole process on a shared machine vary too much for a timed test, so these are figures to read,
// each with the machine's load average beside it and its target named.
//
// LauncherPeakMemory: the peak resident set of a drive, on a first and a second start, above that of
// the launcher with an empty window (a data folder whose archive is empty: the window, the Java VM
// and the game's library, with nothing to load). The target is 150 MB above the empty window. The
// peak counts the software GL driver's copies of every buffer and texture and its rasteriser's bins,
// which a GPU keeps in its own memory. The target is read in a player's window: 1280x720 on a
// virtual display, the drive and the empty window alike, where every frame is presented and the
// swap waits for the rasteriser. The same runs headless are reported beside it: a headless run never
// presents a frame, so the driver queues frames the window would have waited for, and its peak is
// not what a player's launcher reaches.
//
// LauncherScriptedStart: a second start to the menu and PLAY to the wheel, counted in frames of a
// script. A script takes a shot after every frame; a file's modification time is the moment that
// frame stood finished. The menu is reached at the first frame that looks like the settled menu, the
// wheel at the first frame after PLAY that looks like the settled drive, whose HUD holds the steering
// control. Writing a shot adds to every frame; the run measures that too, so it can be taken off.
// The script's clock gives every frame 1/60 s, so the game's own waits (the menu's buttons sliding in,
// the loading window's pause and fades) last a fixed number of frames, each at the price of a frame
// of this machine's rasteriser.
//
// LauncherWindowedStart: the same two times in a real 1280x720 window on a virtual display, on the
// real clock, the stages told by single pixels read from the server every few milliseconds; with the
// CPU time of the launcher's main thread and of the rasteriser's worker threads, which a GPU would
// not need. The targets are 2 s to the menu and 3 s from PLAY to the wheel.

#include "Desktop/LauncherChild.h"
#include "Desktop/RealWindowLayout.h"
#include "Desktop/ShotPicture.h"
#include "Desktop/VirtualDisplay.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace launchertest;

constexpr double kMemoryTargetMegabytes = 150.0; ///< A drive's peak above the empty window's.
constexpr double kMenuTargetSeconds = 2.0;       ///< A second start to the menu.
constexpr double kWheelTargetSeconds = 3.0;      ///< PLAY to the wheel.
constexpr double kBytesPerMegabyte = 1e6;

// The scripted runs' window, as in the launcher tests' scripted runs.
constexpr const char* kScriptSize = "320x180";
constexpr int kScriptWidth = 320;
constexpr int kScriptHeight = 180;
constexpr const char* kScriptWelcomeClose = "217.25 61";
constexpr const char* kScriptPlay = "70.5 168.75";
constexpr int kMenuFrames = 60;     ///< Frames shot one by one from the start; the last is the settled menu.
constexpr int kDriveFrames = 150;   ///< Frames shot one by one after PLAY.
constexpr int kSettleFrames = 60;   ///< Further frames before the settled drive's shot.
constexpr double kSameStage = 0.15; ///< Share of pixels the same stage may change (grass, indicator).
constexpr int kPixelTolerance = 24; ///< Per channel, for "the same pixel".
/// Around PLAY: the menu's buttons slide in after its picture, and the menu is there once PLAY is.
constexpr Box kPlayBox{55, 158, 87, 178};
/// Around the steering control's two arrows on the drive's HUD.
constexpr Box kSteerBox{8, 130, 76, 165};

constexpr auto kStartLimit = std::chrono::seconds(90);
constexpr auto kScreenLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(30);
constexpr auto kPixelPoll = std::chrono::milliseconds(5);

std::string loadAverage()
{
    double loads[3] = {};
    if (getloadavg(loads, 3) != 3)
        return "unknown";
    char text[64];
    std::snprintf(text, sizeof(text), "%.1f %.1f %.1f", loads[0], loads[1], loads[2]);
    return text;
}

const char* verdict(double measured, double target)
{
    return measured <= target ? "met" : "missed";
}

/// A temporary folder of the run's own, removed with everything in it at the end.
class TemporaryFolder
{
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "launcher-figures-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            mPath = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code ignored;
        if (!mPath.empty())
            fs::remove_all(mPath, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

/// A scripted headless run of the launcher: its exit status, wall time and peak memory.
struct ScriptedRun
{
    bool ended = false; ///< Ended by itself with status 0.
    double wallSeconds = 0.0;
    double peakMegabytes = 0.0; ///< Peak resident set of the launcher.
    std::string err;
};

/// How a scripted run shows its frames: the launcher's window options, and where its script taps
/// the welcome's close button and the menu's PLAY.
struct ScriptWindow
{
    std::vector<std::string> options;
    std::string welcomeClose;
    std::string play;
};

/// The launcher tests' scripted runs: headless, 320x180.
ScriptWindow headlessWindow()
{
    return {{"--headless", "--size", kScriptSize}, kScriptWelcomeClose, kScriptPlay};
}

/// A player's window, for a run on the virtual display.
ScriptWindow playerWindow()
{
    const auto point = [](int x, int y) { return std::to_string(x) + " " + std::to_string(y); };
    return {{"--size", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight)},
            point(kWelcomeCloseX, kWelcomeCloseY),
            point(kPlayX, kPlayY)};
}

/// Runs a script in the folder on the save folder, with an optional data folder, and waits for it.
/// `started` receives the moment just before the launcher was started, on the wall clock on which
/// file times lie.
ScriptedRun runScript(const fs::path& folder, const std::string& script, const fs::path& saveDir,
                      const std::optional<fs::path>& dataDir = std::nullopt,
                      std::chrono::system_clock::time_point* started = nullptr,
                      const ScriptWindow& window = headlessWindow())
{
    const LauncherChild launcher(folder);
    const fs::path path = launcher.writeScript(script);
    std::vector<std::string> args = window.options;
    for (const std::string& arg : {std::string("--save-dir"), saveDir.string(), std::string("--seed"),
                                   std::string("1"), std::string("--script"), path.string()})
        args.push_back(arg);
    if (dataDir)
    {
        args.push_back("--data-dir");
        args.push_back(dataDir->string());
    }
    ScriptedRun run;
    const auto begin = std::chrono::system_clock::now();
    if (started)
        *started = begin;
    const pid_t pid = launcher.start(args);
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid)
        run.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.wallSeconds = std::chrono::duration<double>(std::chrono::system_clock::now() - begin).count();
    // ru_maxrss is in kilobytes on Linux.
    run.peakMegabytes = double(usage.ru_maxrss) * 1024.0 / kBytesPerMegabyte;
    run.err = readFile(launcher.errPath());
    return run;
}

/// The shots of a scripted run, one after every frame of a stage.
class StageShots
{
public:
    explicit StageShots(fs::path folder) : mFolder(std::move(folder)) { fs::create_directories(mFolder); }

    fs::path path(const std::string& name) const { return mFolder / (name + ".png"); }
    std::string shot(const std::string& name) const { return "shot " + path(name).string() + "\n"; }
    static std::string frameName(const char* stage, int frame) { return stage + std::to_string(frame); }

    std::string shotFrames(const char* stage, int frames) const
    {
        std::string script;
        for (int frame = 0; frame < frames; ++frame)
            script += "frames 1\n" + shot(frameName(stage, frame));
        return script;
    }

    /// The first of the stage's frames that looks like the settled picture, as a whole and in the
    /// box; -1 when none does.
    int firstFrameLike(const char* stage, int frames, const std::string& settled, const Box& box) const
    {
        const ShotPicture reference(path(settled), kScriptWidth, kScriptHeight);
        if (!reference.loaded())
            return -1;
        for (int frame = 0; frame < frames; ++frame)
        {
            const ShotPicture picture(path(frameName(stage, frame)), kScriptWidth, kScriptHeight);
            if (picture.differenceFrom(reference, kPixelTolerance) < kSameStage &&
                picture.differenceFrom(reference, box, kPixelTolerance) < kSameStage)
                return frame;
        }
        return -1;
    }

    /// Seconds from `started` until the shot was written.
    double secondsAfter(const std::string& name, std::chrono::system_clock::time_point started) const
    {
        struct stat info
        {
        };
        if (stat(path(name).c_str(), &info) != 0)
            return -1.0;
        const auto written = std::chrono::system_clock::time_point(
            std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
        return std::chrono::duration<double>(written - started).count();
    }

private:
    fs::path mFolder;
};

void LauncherScriptedStart(benchmark::State& state)
{
    for (auto _ : state)
    {
        const TemporaryFolder folder;
        const fs::path save = folder.path() / "save";
        // The first start measures the detail and compiles and stores the shader programs.
        if (!runScript(folder.path(), "frames 60\nquit\n", save).ended)
        {
            state.SkipWithError("the first start failed");
            return;
        }

        // The tap closes the welcome where it is still up and falls on the sky where it is not.
        const StageShots shots(folder.path() / "shots");
        const std::string script = shots.shotFrames("menu", kMenuFrames) + "tap " + kScriptWelcomeClose +
                                   "\nframes 30\n" + shots.shot("before-play") + "tap " + kScriptPlay + "\n" +
                                   shots.shotFrames("drive", kDriveFrames) + "frames " +
                                   std::to_string(kSettleFrames) + "\n" + shots.shot("drive") +
                                   shots.shot("shot-cost") + "quit\n";
        std::chrono::system_clock::time_point started;
        if (!runScript(folder.path(), script, save, std::nullopt, &started).ended)
        {
            state.SkipWithError("the second start failed");
            return;
        }
        const std::string load = loadAverage();
        const int menuFrame = shots.firstFrameLike("menu", kMenuFrames,
                                                   StageShots::frameName("menu", kMenuFrames - 1), kPlayBox);
        const int wheelFrame = shots.firstFrameLike("drive", kDriveFrames, "drive", kSteerBox);
        if (menuFrame < 0 || wheelFrame < 0)
        {
            state.SkipWithError("no settled menu or no drive within the frames shot");
            return;
        }
        const double toMenu = shots.secondsAfter(StageShots::frameName("menu", menuFrame), started);
        const double toWheel = shots.secondsAfter(StageShots::frameName("drive", wheelFrame), started) -
                               shots.secondsAfter("before-play", started);
        // Two shots of one frame, one after the other: what a shot itself adds to a frame's time.
        const double perShot =
            shots.secondsAfter("shot-cost", started) - shots.secondsAfter("drive", started);
        const double menuLessShots = toMenu - double(menuFrame + 1) * perShot;
        const double wheelLessShots = toWheel - double(wheelFrame + 1) * perShot;

        state.SetIterationTime(toMenu + toWheel);
        state.counters["menu_s"] = menuLessShots;
        state.counters["menu_frames"] = menuFrame + 1;
        state.counters["wheel_s"] = wheelLessShots;
        state.counters["wheel_frames"] = wheelFrame + 1;
        state.counters["shot_ms"] = perShot * 1000.0;
        std::printf(
            "scripted, less the shots: second start to the menu %.2f s in %d frames, PLAY to the wheel "
            "%.2f s in %d frames (%.0f ms a frame); load %s\n",
            menuLessShots, menuFrame + 1, wheelLessShots, wheelFrame + 1,
            1000.0 * wheelLessShots / double(wheelFrame + 1), load.c_str());
    }
}
BENCHMARK(LauncherScriptedStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

/// CPU seconds the launcher's threads have used so far: its main thread's, or those of the software
/// rasteriser's worker threads (named llvmpipe-N).
double cpuSeconds(pid_t launcher, bool rasteriser)
{
    double ticks = 0.0;
    std::error_code failure;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(launcher) + "/task", failure))
    {
        const std::string stat = readFile(task.path() / "stat");
        const size_t open = stat.find('(');
        const size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos)
            continue;
        const std::string name = stat.substr(open + 1, close - open - 1);
        const bool isMain = task.path().filename() == std::to_string(launcher);
        if (rasteriser ? name.rfind("llvmpipe", 0) != 0 : !isMain)
            continue;
        // The fields after the name start at the third, the state; user and system time, in ticks,
        // are the fourteenth and the fifteenth.
        constexpr int kFirstAfterName = 3;
        constexpr int kUserTime = 14;
        std::istringstream fields(stat.substr(close + 2));
        std::string skipped;
        for (int field = kFirstAfterName; field < kUserTime; ++field)
            fields >> skipped;
        double user = 0.0;
        double system = 0.0;
        fields >> user >> system;
        ticks += user + system;
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// The launcher's peak resident set so far, in megabytes (VmHWM); 0 when it cannot be read.
double peakMegabytes(pid_t launcher)
{
    std::istringstream status(readFile("/proc/" + std::to_string(launcher) + "/status"));
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + std::strlen("VmHWM:"), nullptr) * 1024.0 / kBytesPerMegabyte;
    }
    return 0.0;
}

/// The launcher in a window on a display of its own; the window's process is killed if it is still
/// running at the end.
class WindowedLauncher
{
public:
    WindowedLauncher(const fs::path& folder, VirtualDisplay& display) : mChild(folder), mDisplay(display) {}
    ~WindowedLauncher()
    {
        if (mPid <= 0)
            return;
        if (!hasEnded(mPid))
            kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
    }
    WindowedLauncher(const WindowedLauncher&) = delete;
    WindowedLauncher& operator=(const WindowedLauncher&) = delete;

    /// Starts the launcher and waits for its window.
    bool start(const std::vector<std::string>& args)
    {
        mPid = mChild.start(args);
        if (mPid > 0)
            mWindow = mDisplay.findWindow(kWindowTitle, mPid, kStartLimit);
        return mWindow != 0;
    }

    pid_t pid() const { return mPid; }

    Rgb pixel(int x, int y) const
    {
        Rgb p{};
        mDisplay.pixel(mWindow, x, y, p.r, p.g, p.b);
        return p;
    }

    bool click(int x, int y) const
    {
        return mDisplay
                   .run({"xdotool", "mousemove", "--window", std::to_string(mWindow), std::to_string(x),
                         std::to_string(y), "click", "1"})
                   .status == 0;
    }

    /// Seconds from `from` until the stage shows; negative when it does not within the limit.
    double secondsUntil(const std::function<bool()>& shows, std::chrono::steady_clock::time_point from) const
    {
        const auto limit = std::chrono::steady_clock::now() + kScreenLimit;
        while (std::chrono::steady_clock::now() < limit && !hasEnded(mPid))
        {
            if (shows())
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
            std::this_thread::sleep_for(kPixelPoll);
        }
        return -1.0;
    }

    /// Closes the window as a window manager does and waits for the launcher to end by itself.
    bool close()
    {
        if (!mDisplay.requestClose(mWindow))
            return false;
        const auto limit = std::chrono::steady_clock::now() + kExitLimit;
        while (std::chrono::steady_clock::now() < limit && !hasEnded(mPid))
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!hasEnded(mPid))
            return false;
        const bool clean = mChild.finish(mPid).status == 0;
        mPid = -1;
        return clean;
    }

private:
    LauncherChild mChild;
    VirtualDisplay& mDisplay;
    pid_t mPid = -1;
    unsigned long mWindow = 0;
};

/// Puts the process's own video driver and display on the virtual display while it lives, so that
/// the launcher it starts opens its window there.
class DisplayEnvironment
{
public:
    explicit DisplayEnvironment(const std::string& display)
        : mVideoDriver(saved("SDL_VIDEODRIVER")), mDisplay(saved("DISPLAY"))
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplayEnvironment()
    {
        restore("SDL_VIDEODRIVER", mVideoDriver);
        restore("DISPLAY", mDisplay);
    }
    DisplayEnvironment(const DisplayEnvironment&) = delete;
    DisplayEnvironment& operator=(const DisplayEnvironment&) = delete;

private:
    static std::optional<std::string> saved(const char* variable)
    {
        const char* value = std::getenv(variable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void restore(const char* variable, const std::optional<std::string>& value)
    {
        if (value)
            setenv(variable, value->c_str(), 1);
        else
            unsetenv(variable);
    }

    std::optional<std::string> mVideoDriver;
    std::optional<std::string> mDisplay;
};

/// The peaks of the empty window and of a first and a second drive.
struct DrivePeaks
{
    ScriptedRun window;
    ScriptedRun first;
    ScriptedRun second;

    bool ended() const { return window.ended && first.ended && second.ended; }
    double aboveEmpty() const
    {
        return std::max(first.peakMegabytes, second.peakMegabytes) - window.peakMegabytes;
    }
};

/// Runs the empty window and two drives in the folder, each showing its frames as `shown` says.
DrivePeaks drivePeaks(const fs::path& folder, const ScriptWindow& shown)
{
    const fs::path empty = folder / "empty-data";
    fs::create_directories(empty);
    std::ofstream(empty / "data.tpk", std::ios::binary).flush();
    DrivePeaks peaks;
    peaks.window = runScript(folder, "frames 60\nquit\n", folder / "empty-save", empty, nullptr, shown);
    const std::string drive = "frames 40\ntap " + shown.welcomeClose + "\nframes 30\ntap " + shown.play +
                              "\nframes " + std::to_string(kDriveFrames + kSettleFrames) + "\nquit\n";
    peaks.first = runScript(folder, drive, folder / "save", std::nullopt, nullptr, shown);
    peaks.second = runScript(folder, drive, folder / "save", std::nullopt, nullptr, shown);
    return peaks;
}

void LauncherPeakMemory(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (!VirtualDisplay::onPath("Xvfb"))
        {
            state.SkipWithError("Xvfb is missing: scripts/install-deps.sh installs it");
            return;
        }
        const TemporaryFolder folder;
        const DrivePeaks headless = drivePeaks(folder.path() / "headless", headlessWindow());
        const std::string headlessLoad = loadAverage();
        DrivePeaks windowed;
        {
            VirtualDisplay display(folder.path(), kWindowWidth, kWindowHeight);
            if (!display.valid())
            {
                state.SkipWithError(display.error().c_str());
                return;
            }
            const DisplayEnvironment environment(display.name());
            windowed = drivePeaks(folder.path() / "window", playerWindow());
        }
        if (!headless.ended() || !windowed.ended())
        {
            state.SkipWithError("a run of the launcher failed");
            return;
        }
        const double above = windowed.aboveEmpty();
        state.SetIterationTime(windowed.first.wallSeconds + windowed.second.wallSeconds);
        state.counters["empty_window_mb"] = windowed.window.peakMegabytes;
        state.counters["first_drive_mb"] = windowed.first.peakMegabytes;
        state.counters["second_drive_mb"] = windowed.second.peakMegabytes;
        state.counters["above_empty_mb"] = above;
        state.counters["headless_empty_mb"] = headless.window.peakMegabytes;
        state.counters["headless_first_mb"] = headless.first.peakMegabytes;
        state.counters["headless_second_mb"] = headless.second.peakMegabytes;
        state.counters["headless_above_empty_mb"] = headless.aboveEmpty();
        std::printf("headless, never presenting a frame: a drive's peak above the empty window %.0f MB; "
                    "load %s\n",
                    headless.aboveEmpty(), headlessLoad.c_str());
        std::printf("in a %dx%d window: a drive's peak above the empty window %.0f MB (target %.0f MB: %s); "
                    "load %s\n",
                    kWindowWidth, kWindowHeight, above, kMemoryTargetMegabytes,
                    verdict(above, kMemoryTargetMegabytes), loadAverage().c_str());
    }
}
BENCHMARK(LauncherPeakMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void LauncherWindowedStart(benchmark::State& state)
{
    for (auto _ : state)
    {
        for (const char* tool : {"Xvfb", "xdotool"})
        {
            if (!VirtualDisplay::onPath(tool))
            {
                state.SkipWithError("Xvfb or xdotool is missing: scripts/install-deps.sh installs them");
                return;
            }
        }
        const TemporaryFolder folder;
        VirtualDisplay display(folder.path(), kWindowWidth, kWindowHeight);
        if (!display.valid())
        {
            state.SkipWithError(display.error().c_str());
            return;
        }
        const DisplayEnvironment environment(display.name());
        const std::vector<std::string> args{
            "--size", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--save-dir",
            (folder.path() / "save").string()};

        // The first start measures the detail, compiles and stores the shader programs and shows the
        // welcome, which it closes.
        {
            WindowedLauncher first(folder.path(), display);
            const bool welcomed =
                first.start(args) &&
                first.secondsUntil([&] { return isRed(first.pixel(kWelcomeCloseX, kWelcomeCloseRingY)); },
                                   std::chrono::steady_clock::now()) >= 0.0;
            const auto menuShown = [&]
            {
                return isGreen(first.pixel(kPlayFaceX, kPlayY)) &&
                       !isRed(first.pixel(kWelcomeCloseX, kWelcomeCloseRingY));
            };
            if (!welcomed || !first.click(kWelcomeCloseX, kWelcomeCloseY) ||
                first.secondsUntil(menuShown, std::chrono::steady_clock::now()) < 0.0 || !first.close())
            {
                state.SkipWithError("the first start did not reach its menu and end cleanly");
                return;
            }
        }

        WindowedLauncher second(folder.path(), display);
        const auto started = std::chrono::steady_clock::now();
        if (!second.start(args))
        {
            state.SkipWithError("no window on the second start");
            return;
        }
        const auto menuShown = [&]
        {
            return isGreen(second.pixel(kPlayFaceX, kPlayY)) &&
                   !isRed(second.pixel(kWelcomeCloseX, kWelcomeCloseRingY));
        };
        const auto wheelShown = [&]
        {
            return isBlue(second.pixel(kSteerLeftX, kSteerLeftY)) &&
                   isBlue(second.pixel(kSteerRightX, kSteerRightY));
        };
        const double toMenu = second.secondsUntil(menuShown, started);
        const double mainAtMenu = cpuSeconds(second.pid(), false);
        const double rasterAtMenu = cpuSeconds(second.pid(), true);
        const auto played = std::chrono::steady_clock::now();
        const double toWheel =
            toMenu >= 0.0 && second.click(kPlayX, kPlayY) ? second.secondsUntil(wheelShown, played) : -1.0;
        if (toMenu < 0.0 || toWheel < 0.0)
        {
            state.SkipWithError("no menu or no drive on the second start");
            return;
        }
        const double mainAtWheel = cpuSeconds(second.pid(), false);
        const double rasterAtWheel = cpuSeconds(second.pid(), true);
        const double peakAtWheel = peakMegabytes(second.pid());
        const std::string load = loadAverage();
        if (!second.close())
        {
            state.SkipWithError("the second start did not end cleanly when its window was closed");
            return;
        }

        state.SetIterationTime(toMenu + toWheel);
        state.counters["menu_s"] = toMenu;
        state.counters["menu_main_cpu_s"] = mainAtMenu;
        state.counters["menu_raster_cpu_s"] = rasterAtMenu;
        state.counters["wheel_s"] = toWheel;
        state.counters["wheel_main_cpu_s"] = mainAtWheel - mainAtMenu;
        state.counters["wheel_raster_cpu_s"] = rasterAtWheel - rasterAtMenu;
        state.counters["peak_mb"] = peakAtWheel;
        std::printf(
            "in a window: second start to the menu %.2f s (target %.0f s: %s), PLAY to the wheel %.2f s "
            "(target %.0f s: %s); load %s\n",
            toMenu, kMenuTargetSeconds, verdict(toMenu, kMenuTargetSeconds), toWheel, kWheelTargetSeconds,
            verdict(toWheel, kWheelTargetSeconds), load.c_str());
    }
}
BENCHMARK(LauncherWindowedStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
