// Plays the game once in a real X window on a virtual display of its own: the welcome window closed,
// PLAY, a drive with the accelerator held, the pause, and the window closed as a window manager closes
// it. The pictures of the window go to <build>/Tests/pictures/.

#include "LauncherProcess.h"
#include "RealWindowLayout.h"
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
using namespace launchertest; // the fixture, the display, and the window's layout and colours
using Clock = std::chrono::steady_clock;

constexpr auto kStartLimit = std::chrono::seconds(90);
constexpr auto kScreenLimit = std::chrono::seconds(60);
constexpr auto kExitLimit = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(250);
constexpr auto kDriveTime = std::chrono::seconds(3);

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
    bool hasEnded() const { return launchertest::hasEnded(mLauncher); }

    unsigned long findWindow() const { return mDisplay->findWindow(kWindowTitle, mLauncher, kStartLimit); }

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
        if (picture.width != kWindowWidth || picture.height != kWindowHeight)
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
    mDisplay = std::make_unique<VirtualDisplay>(mFolder, kWindowWidth, kWindowHeight);
    ASSERT_TRUE(mDisplay->valid()) << mDisplay->error();
    useDisplay();

    mLauncher = start({"--size", std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight),
                       "--save-dir", (mFolder / "save").string()});
    ASSERT_GT(mLauncher, 0);
    mWindow = findWindow();
    ASSERT_NE(mWindow, 0u) << "no window named " << kWindowTitle << "\n" << launchertest::readFile(errPath());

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

} // namespace
