// Plays the game once in a real X window on a virtual display of its own: the welcome window closed,
// PLAY, a drive with the accelerator held, the pause, and the window closed as a window manager closes
// it. The pictures of the window go to <build>/Tests/pictures/.

#include "LauncherProcess.h"
#include "VirtualDisplay.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using launchertest::LauncherProcess;
using launchertest::RunResult;
using launchertest::VirtualDisplay;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr const char* kTitle = "Dusktrail Run";
// Where the game puts its buttons on a 1280 x 720 screen.
constexpr int kWelcomeCloseX = 869;
constexpr int kWelcomeCloseY = 244;
constexpr int kWelcomeCloseRingY = 234; ///< Above the cross's centre: its red ring.
constexpr int kPlayX = 282;
constexpr int kPlayY = 675;
constexpr int kSteerLeftX = 55; ///< On the blue face of the drive's steer-left button.
constexpr int kSteerLeftY = 600;
constexpr int kSteerRightX = 230; ///< On the blue face of the steer-right button.
constexpr int kSteerRightY = 610;

constexpr auto kStartLimit = std::chrono::seconds(90);
constexpr auto kScreenLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(250);
constexpr auto kDriveTime = std::chrono::seconds(3);

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool empty() const { return rgb.empty(); }
    Rgb at(int x, int y) const
    {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    /// Mean of the red, green and blue of every fourth pixel of every fourth row.
    double brightness() const
    {
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < height; y += 4)
            for (int x = 0; x < width; x += 4, ++count)
            {
                const Rgb p = at(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        return count ? sum / count : 0.0;
    }
};

bool isRed(const Rgb& p)
{
    return p.r > p.g + 60 && p.r > p.b + 60;
}

bool isBlue(const Rgb& p)
{
    return p.b > p.r + 60 && p.b > p.g + 30;
}

/// A drawn screen: many colours, none of which covers nearly all of it.
void expectNotBlank(const Picture& picture, const char* name)
{
    std::set<int> colours;
    int samples = 0;
    int asFirst = 0;
    const Rgb first = picture.at(0, 0);
    for (int y = 0; y < picture.height; y += 8)
        for (int x = 0; x < picture.width; x += 8, ++samples)
        {
            const Rgb p = picture.at(x, y);
            colours.insert((p.r >> 4) << 8 | (p.g >> 4) << 4 | (p.b >> 4));
            asFirst += p.r == first.r && p.g == first.g && p.b == first.b;
        }
    EXPECT_GE(colours.size(), 32u) << name;
    EXPECT_LT(asFirst, samples * 9 / 10) << name;
}

/// The share of sampled pixels whose colours are clearly apart.
double differingShare(const Picture& a, const Picture& b)
{
    int samples = 0;
    int differing = 0;
    for (int y = 0; y < a.height; y += 8)
        for (int x = 0; x < a.width; x += 8, ++samples)
        {
            const Rgb p = a.at(x, y);
            const Rgb q = b.at(x, y);
            differing += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48;
        }
    return samples ? static_cast<double>(differing) / samples : 0.0;
}

/// Game log lines of error or fatal priority, launcher failures, X errors, Java exceptions, failed
/// assertions and the sound library's errors: among those its exit handler's complaint about the
/// game's open device, which says the handler ran while the game's music thread could still call in.
void expectNoErrorLogged(const RunResult& result)
{
    std::istringstream lines(result.err + result.out);
    std::string line;
    while (std::getline(lines, line))
    {
        const bool error =
            line.rfind("E/", 0) == 0 || line.rfind("F/", 0) == 0 || line.rfind("dusktrail-run: ", 0) == 0 ||
            line.find("X Error") != std::string::npos || line.find("Exception") != std::string::npos ||
            line.find("Assertion") != std::string::npos || line.find("(EE)") != std::string::npos;
        EXPECT_FALSE(error) << line;
    }
}

class RealWindow : public LauncherProcess
{
protected:
    void TearDown() override
    {
        if (mLauncher > 0)
        {
            if (!hasEnded())
                kill(mLauncher, SIGKILL);
            waitpid(mLauncher, nullptr, 0);
        }
        mDisplay.reset();
        restore("SDL_VIDEODRIVER", mVideoDriver);
        restore("DISPLAY", mDisplayName);
        LauncherProcess::TearDown();
    }

    /// The launcher's child takes this process's environment: the X driver on the virtual display.
    void useDisplay()
    {
        mVideoDriver = saved("SDL_VIDEODRIVER");
        mDisplayName = saved("DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("DISPLAY", mDisplay->name().c_str(), 1);
    }

    /// Whether the launcher has ended; it stays waitable for finish().
    bool hasEnded()
    {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(mLauncher), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
               info.si_pid == mLauncher;
    }

    unsigned long findWindow()
    {
        const Clock::time_point limit = Clock::now() + kStartLimit;
        while (Clock::now() < limit && !hasEnded())
        {
            launchertest::ToolResult found =
                mDisplay->run({"xdotool", "search", "--name", "^" + std::string(kTitle) + "$"});
            if (found.status == 0 && !found.out.empty())
                return std::stoul(found.out);
            std::this_thread::sleep_for(kPollInterval);
        }
        return 0;
    }

    Picture grab(const std::string& name)
    {
        const fs::path file = mFolder / (name + ".png");
        Picture picture;
        if (mDisplay->run({"import", "-window", std::to_string(mWindow), file.string()}).status != 0)
            return picture;
        int channels = 0;
        stbi_uc* pixels = stbi_load(file.c_str(), &picture.width, &picture.height, &channels, 3);
        if (!pixels)
            return picture;
        picture.rgb.assign(pixels, pixels + static_cast<size_t>(picture.width) * picture.height * 3);
        stbi_image_free(pixels);
        if (picture.width != kWidth || picture.height != kHeight)
            picture.rgb.clear();
        return picture;
    }

    /// Grabs the window until a picture shows what `shows` looks for; the last one is kept in the
    /// build's picture folder.
    std::optional<Picture> waitFor(const std::string& name, const std::function<bool(const Picture&)>& shows)
    {
        const Clock::time_point limit = Clock::now() + kScreenLimit;
        while (Clock::now() < limit && !hasEnded())
        {
            Picture picture = grab(name);
            if (!picture.empty() && shows(picture))
            {
                keep(name);
                return picture;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        keep(name);
        return std::nullopt;
    }

    void keep(const std::string& name)
    {
        const fs::path dir = fs::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::error_code ignored;
        fs::create_directories(dir, ignored);
        fs::copy_file(mFolder / (name + ".png"), dir / ("real_window_" + name + ".png"),
                      fs::copy_options::overwrite_existing, ignored);
    }

    void click(int x, int y)
    {
        EXPECT_EQ(mDisplay
                      ->run({"xdotool", "mousemove", "--window", std::to_string(mWindow), std::to_string(x),
                             std::to_string(y), "click", "1"})
                      .status,
                  0);
    }

    void key(const char* action, const char* name)
    {
        EXPECT_EQ(mDisplay->run({"xdotool", action, "--window", std::to_string(mWindow), name}).status, 0);
    }

    /// Waits for the launcher to end by itself; kills it when it does not.
    RunResult finishWithin(std::chrono::seconds seconds)
    {
        const Clock::time_point limit = Clock::now() + seconds;
        while (Clock::now() < limit && !hasEnded())
            std::this_thread::sleep_for(kPollInterval);
        if (!hasEnded())
        {
            ADD_FAILURE() << "the launcher did not end after its window was closed";
            kill(mLauncher, SIGKILL);
        }
        RunResult result = finish(mLauncher);
        mLauncher = -1;
        return result;
    }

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

    std::unique_ptr<VirtualDisplay> mDisplay;
    pid_t mLauncher = -1;
    unsigned long mWindow = 0;
    std::optional<std::string> mVideoDriver;
    std::optional<std::string> mDisplayName;
};

TEST_F(RealWindow, PlaysThroughTheMenuIntoTheDriveAndClosesCleanly)
{
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        ASSERT_TRUE(VirtualDisplay::onPath(tool))
            << tool << " is missing: scripts/install-deps.sh installs it";
    mDisplay = std::make_unique<VirtualDisplay>(mFolder, kWidth, kHeight);
    ASSERT_TRUE(mDisplay->valid()) << mDisplay->error();
    useDisplay();

    mLauncher = start({"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--save-dir",
                       (mFolder / "save").string()});
    ASSERT_GT(mLauncher, 0);
    mWindow = findWindow();
    ASSERT_NE(mWindow, 0u) << "no window named " << kTitle << "\n" << launchertest::readFile(errPath());

    // The first start welcomes the player over the menu; its close button is red around a white cross.
    const std::optional<Picture> welcome =
        waitFor("welcome", [](const Picture& p) { return isRed(p.at(kWelcomeCloseX, kWelcomeCloseRingY)); });
    ASSERT_TRUE(welcome) << "no welcome window\n" << launchertest::readFile(errPath());
    click(kWelcomeCloseX, kWelcomeCloseY);
    const std::optional<Picture> menu =
        waitFor("menu", [](const Picture& p) { return !isRed(p.at(kWelcomeCloseX, kWelcomeCloseRingY)); });
    ASSERT_TRUE(menu) << "the welcome window stayed after its close button was clicked";
    expectNotBlank(*menu, "menu");

    click(kPlayX, kPlayY);
    const std::optional<Picture> driveStart = waitFor(
        "drive_start", [](const Picture& p)
        { return isBlue(p.at(kSteerLeftX, kSteerLeftY)) && isBlue(p.at(kSteerRightX, kSteerRightY)); });
    ASSERT_TRUE(driveStart) << "no drive after PLAY\n" << launchertest::readFile(errPath());
    key("keydown", "Up");
    std::this_thread::sleep_for(kDriveTime);
    const Picture drive = grab("drive");
    keep("drive");
    key("keyup", "Up");
    ASSERT_FALSE(drive.empty());
    expectNotBlank(drive, "drive");
    EXPECT_GT(differingShare(*menu, drive), 0.25) << "the drive looks like the menu";
    EXPECT_GT(differingShare(*driveStart, drive), 0.05)
        << "the car did not move while the accelerator was held";

    // The pause menu dims the world behind it.
    key("key", "Escape");
    const double driveBrightness = drive.brightness();
    const std::optional<Picture> paused = waitFor("paused", [driveBrightness](const Picture& p)
                                                  { return p.brightness() < 0.75 * driveBrightness; });
    EXPECT_TRUE(paused) << "Escape did not pause the drive";

    ASSERT_TRUE(mDisplay->requestClose(mWindow));
    const RunResult result = finishWithin(kExitLimit);
    EXPECT_EQ(result.status, 0) << result.err;
    expectCleanJni(result);
    expectNoErrorLogged(result);
}

bool isGreen(const Rgb& p)
{
    return p.g > p.r + 40 && p.g > p.b + 40;
}

/// CPU seconds the launcher's threads have used so far: its main thread's, or those of the software
/// rasteriser's worker threads (named llvmpipe-N), which a real GPU would not need.
double cpuSeconds(pid_t launcher, bool rasteriser)
{
    double ticks = 0.0;
    std::error_code failure;
    for (const fs::directory_entry& task :
         fs::directory_iterator("/proc/" + std::to_string(launcher) + "/task", failure))
    {
        const std::string stat = launchertest::readFile(task.path() / "stat");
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
    std::istringstream status(launchertest::readFile("/proc/" + std::to_string(launcher) + "/status"));
    for (std::string line; std::getline(status, line);)
    {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + std::strlen("VmHWM:"), nullptr) * 1024.0 / 1e6;
    }
    return 0.0;
}

// By hand, on a Release build (wall times on a shared machine say little in CI):
//   test-desktop --gtest_also_run_disabled_tests --gtest_filter='RealWindow.DISABLED_*'
// The interactive launcher runs on the real clock, so the game's own waits (the menu's buttons
// sliding in, the loading window's pause and fades) last their seconds rather than a script's
// frames. The stages are told by single pixels read from the server every few milliseconds.
TEST_F(RealWindow, DISABLED_SecondStartReachesTheMenuAndPlayReachesTheWheelInTime)
{
    constexpr double kMenuBudgetSeconds = 2.0;
    constexpr double kWheelBudgetSeconds = 3.0;
    constexpr auto kPixelPoll = std::chrono::milliseconds(5);
    constexpr int kPlayFaceX = 230; ///< On the green face of PLAY, left of its white arrow.
    for (const char* tool : {"Xvfb", "xdotool", "import"})
        ASSERT_TRUE(VirtualDisplay::onPath(tool)) << tool << " is missing";
    mDisplay = std::make_unique<VirtualDisplay>(mFolder, kWidth, kHeight);
    ASSERT_TRUE(mDisplay->valid()) << mDisplay->error();
    useDisplay();
    const std::vector<std::string> args{"--size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                        "--save-dir", (mFolder / "save").string()};
    const auto pixel = [this](int x, int y)
    {
        Rgb p{};
        mDisplay->pixel(mWindow, x, y, p.r, p.g, p.b);
        return p;
    };
    const auto menuShown = [&]
    { return isGreen(pixel(kPlayFaceX, kPlayY)) && !isRed(pixel(kWelcomeCloseX, kWelcomeCloseRingY)); };
    const auto wheelShown = [&]
    { return isBlue(pixel(kSteerLeftX, kSteerLeftY)) && isBlue(pixel(kSteerRightX, kSteerRightY)); };
    // Seconds from `from` until the stage shows; negative when it does not in time.
    const auto secondsUntil = [&](const std::function<bool()>& shows, Clock::time_point from)
    {
        const Clock::time_point limit = Clock::now() + kScreenLimit;
        while (Clock::now() < limit && !hasEnded())
        {
            if (shows())
                return std::chrono::duration<double>(Clock::now() - from).count();
            std::this_thread::sleep_for(kPixelPoll);
        }
        return -1.0;
    };

    // The first start measures the detail, compiles and stores the shader programs and shows the
    // welcome, which it closes.
    mLauncher = start(args);
    ASSERT_GT(mLauncher, 0);
    mWindow = findWindow();
    ASSERT_NE(mWindow, 0u) << launchertest::readFile(errPath());
    ASSERT_GE(secondsUntil([&] { return isRed(pixel(kWelcomeCloseX, kWelcomeCloseRingY)); }, Clock::now()),
              0.0);
    click(kWelcomeCloseX, kWelcomeCloseY);
    ASSERT_GE(secondsUntil(menuShown, Clock::now()), 0.0);
    ASSERT_TRUE(mDisplay->requestClose(mWindow));
    EXPECT_EQ(finishWithin(kExitLimit).status, 0);

    const Clock::time_point started = Clock::now();
    mLauncher = start(args);
    ASSERT_GT(mLauncher, 0);
    mWindow = findWindow();
    ASSERT_NE(mWindow, 0u) << launchertest::readFile(errPath());
    const double toMenu = secondsUntil(menuShown, started);
    ASSERT_GE(toMenu, 0.0) << "no menu on the second start";
    const double mainAtMenu = cpuSeconds(mLauncher, false);
    const double rasterAtMenu = cpuSeconds(mLauncher, true);
    const Clock::time_point played = Clock::now();
    click(kPlayX, kPlayY);
    const double toWheel = secondsUntil(wheelShown, played);
    ASSERT_GE(toWheel, 0.0) << "no drive after PLAY";
    const double mainAtWheel = cpuSeconds(mLauncher, false);
    const double rasterAtWheel = cpuSeconds(mLauncher, true);
    const double peakAtWheel = peakMegabytes(mLauncher);
    grab("wheel");
    keep("wheel");
    double loads[3] = {};
    getloadavg(loads, 3);
    std::printf("%dx%d, load %.1f\n", kWidth, kHeight, loads[0]);
    std::printf("second start to the menu: %.2f s; CPU: main thread %.2f s, rasteriser threads %.2f s\n",
                toMenu, mainAtMenu, rasterAtMenu);
    std::printf("PLAY to the wheel: %.2f s; CPU: main thread %.2f s, rasteriser threads %.2f s\n", toWheel,
                mainAtWheel - mainAtMenu, rasterAtWheel - rasterAtMenu);
    std::printf("peak memory by the wheel: %.0f MB\n", peakAtWheel);
    ASSERT_TRUE(mDisplay->requestClose(mWindow));
    EXPECT_EQ(finishWithin(kExitLimit).status, 0);
    EXPECT_LE(toMenu, kMenuBudgetSeconds);
    EXPECT_LE(toWheel, kWheelBudgetSeconds);
}

} // namespace
