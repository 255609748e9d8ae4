#include "Launcher.h"

#include "InputTranslator.h"
#include "Screenshot.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace launcher
{
namespace
{

constexpr const char* kTitle = "Dusktrail Run";
// The Java properties through which com.utils.FileHelper finds the folders.
constexpr const char* kSaveDirProperty = "dusktrail.saveDir";
constexpr const char* kDataDirProperty = "dusktrail.dataDir";
constexpr const char* kSeedProperty =
    "debug.dusktrail.seed"; // com.velmoragames.desktop.SystemProperties.SEED
/// Below this interval the display's refresh paces the frames, when swapping waits for it.
constexpr double kVsyncPacedInterval = 1.0 / 50.0;
constexpr double kMillisecondsPerSecond = 1000.0;
/// The game's archive: a data folder without it holds no game to run.
constexpr const char* kArchiveName = "data.tpk";

double secondsNow()
{
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

} // namespace

Launcher::Launcher(const LaunchOptions& options, const Script& script)
    : mOptions(options), mScript(script), mScripted(!options.scriptPath.empty())
{
}

Launcher::~Launcher()
{
    mInput.reset();
    // The Java VM is not destroyed: a thread the game started (a download, say) may still run,
    // and DestroyJavaVM would wait for it. The process ends here, as Android ends an app's.
    if (mSdlStarted)
        SDL_Quit();
}

int Launcher::run()
{
    std::string error;
    if (!findData(error) || !openWindow(error) || !startJava(error) || !startGame(error))
    {
        fail(error);
        return kExitFailure;
    }
    if (mScripted)
        runScript();
    else
        runInteractive();
    close();
    return mFailed || mShell.failed() ? kExitFailure : kExitOk;
}

void Launcher::fail(const std::string& message)
{
    if (!message.empty())
        std::fprintf(stderr, "dusktrail-run: %s\n", message.c_str());
    mFailed = true;
    mQuit = true;
}

bool Launcher::findData(std::string& error) const
{
    const std::string folder = dataFolder();
    std::error_code failure;
    if (std::filesystem::is_regular_file(std::filesystem::path(folder) / kArchiveName, failure))
        return true;
    error = "the game's data is missing: no " + std::string(kArchiveName) + " in '" + folder + "'";
    return false;
}

std::string Launcher::dataFolder() const
{
    return mOptions.dataDir.empty() ? DT_DEFAULT_DATA_DIR : mOptions.dataDir;
}

bool Launcher::openWindow(std::string& error)
{
    if (mOptions.headless)
    {
        // Nothing to show and nothing to hear: no display or sound card is needed.
        if (!std::getenv("SDL_VIDEODRIVER"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        setenv("ALSOFT_DRIVERS", "null", 0);
    }
    // Fingers arrive as finger events, the mouse as mouse events; SDL's copies of each as the
    // other would deliver every touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
    {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    mSdlStarted = true;
    if (!mWindow.open(kTitle, mOptions.width, mOptions.height, mOptions.headless, error))
        return false;
    mInput = std::make_unique<InputTranslator>(mShell, mWindow);
    return true;
}

bool Launcher::startJava(std::string& error)
{
    std::vector<std::string> properties;
    properties.push_back(std::string(kDataDirProperty) + "=" + dataFolder());
    if (!mOptions.saveDir.empty())
        properties.push_back(std::string(kSaveDirProperty) + "=" + mOptions.saveDir);
    if (!mJava.start(DT_DEFAULT_CLASSPATH, DT_DEFAULT_LIBRARY_DIR, properties, error))
        return false;
    return mShell.bind(error);
}

bool Launcher::startGame(std::string& error)
{
    if (mOptions.seed && !mShell.setSystemProperty(kSeedProperty, std::to_string(*mOptions.seed)))
    {
        error = "cannot hand the seed to the game";
        return false;
    }
    // From here on the game's time is the script's: the same script gives the same run.
    if (mScripted)
        mShell.startSteppedClock();
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        mShell.setDPI(static_cast<int>(std::lround(dpi)));
    mShell.setApkPath(dataFolder());

    // Android's order: the activity comes up, then its GL thread finds the surface.
    mShell.onCreate();
    mShell.onStart();
    mShell.onResume();
    mResumed = true;
    int width = 0;
    int height = 0;
    mWindow.drawableSize(width, height);
    mShell.onSurfaceCreated(width, height);
    mShell.onSurfaceChanged(width, height);
    if (mShell.failed())
    {
        error = "the game did not start";
        return false;
    }
    return true;
}

void Launcher::runInteractive()
{
    double nextFrame = secondsNow();
    while (!mQuit && !mShell.failed())
    {
        double interval = mShell.animationInterval();
        bool vsyncPaced = mWindow.vsync() && interval < kVsyncPacedInterval;
        double wait = nextFrame - secondsNow();
        // Without an event to fill, the wait leaves the event in the queue for pumpEvents().
        if (!vsyncPaced && wait > 0.0)
            SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait * kMillisecondsPerSecond)));
        if (!pumpEvents())
            break;
        if (!vsyncPaced && secondsNow() < nextFrame)
            continue;
        double start = secondsNow();
        drawFrame();
        // A late frame does not make the next ones hurry to catch up.
        nextFrame = std::max(nextFrame + interval, start);
    }
}

void Launcher::runScript()
{
    for (const ScriptCommand& command : mScript.commands())
    {
        if (mQuit || mShell.failed() || !runCommand(command))
            break;
    }
}

bool Launcher::runCommand(const ScriptCommand& command)
{
    switch (command.op)
    {
    case eScriptOp::Frames:
        for (long i = 0; i < command.count; ++i)
        {
            if (!pumpEvents())
                return false;
            drawFrame();
            if (mShell.failed())
                return false;
        }
        return true;
    case eScriptOp::Tap:
        mInput->scriptTap(command.x, command.y);
        return true;
    case eScriptOp::TouchDown:
        mInput->scriptTouch(1, command.id, command.x, command.y);
        return true;
    case eScriptOp::TouchMove:
        mInput->scriptTouch(0, command.id, command.x, command.y);
        return true;
    case eScriptOp::TouchUp:
        mInput->scriptTouch(-1, command.id, command.x, command.y);
        return true;
    case eScriptOp::KeyDown:
    case eScriptOp::KeyUp:
        mInput->scriptKey(command.key, command.op == eScriptOp::KeyDown);
        return true;
    case eScriptOp::PadDown:
    case eScriptOp::PadUp:
        mInput->scriptPad(static_cast<SDL_GameControllerButton>(command.button),
                          command.op == eScriptOp::PadDown);
        return true;
    case eScriptOp::Pause:
        pause();
        return true;
    case eScriptOp::Resume:
        resume();
        return true;
    case eScriptOp::LoseContext:
        return loseContext();
    case eScriptOp::Shot:
    {
        int width = 0;
        int height = 0;
        mWindow.drawableSize(width, height);
        std::string error;
        if (writeScreenshot(command.path, width, height, error))
            return true;
        fail(mOptions.scriptPath + ":" + std::to_string(command.line) + ": " + error);
        return false;
    }
    case eScriptOp::Quit:
        return false;
    }
    return false;
}

bool Launcher::pumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            mQuit = true;
        else if (event.type == SDL_WINDOWEVENT)
            handleWindowEvent(event.window);
        else
            mInput->handle(event);
    }
    if (mShell.isTerminateRequested())
        mQuit = true;
    return !mQuit && !mShell.failed();
}

void Launcher::handleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event)
    {
    case SDL_WINDOWEVENT_MINIMIZED:
        if (mResumed)
        {
            pause();
            mPausedByMinimise = true;
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (mPausedByMinimise)
        {
            mPausedByMinimise = false;
            resume();
        }
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        mInput->cancelTouches();
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    {
        int width = 0;
        int height = 0;
        mWindow.drawableSize(width, height);
        mShell.onSurfaceChanged(width, height);
        break;
    }
    default:
        break;
    }
}

void Launcher::drawFrame()
{
    showPendingFrame();
    mInput->followRequests();
    if (mScripted)
        mShell.advanceClockOneFrame();
    if (!mShell.onDrawFrame())
        return;
    // A scripted frame stays in the back buffer until the next one, so that a shot reads it.
    if (mScripted)
        mFramePending = true;
    else
        mWindow.swap();
}

void Launcher::showPendingFrame()
{
    if (!mFramePending)
        return;
    mFramePending = false;
    mWindow.swap();
}

bool Launcher::loseContext()
{
    mFramePending = false;
    std::string error;
    if (!mWindow.recreateContext(error))
    {
        fail(error);
        return false;
    }
    int width = 0;
    int height = 0;
    mWindow.drawableSize(width, height);
    mShell.onSurfaceCreated(width, height);
    mShell.onSurfaceChanged(width, height);
    return !mShell.failed();
}

void Launcher::pause()
{
    if (!mResumed)
        return;
    mResumed = false;
    mInput->cancelTouches();
    mShell.onPause();
}

void Launcher::resume()
{
    if (mResumed)
        return;
    mResumed = true;
    mShell.onResume();
}

void Launcher::close()
{
    if (!mInput)
        return;
    showPendingFrame();
    // Android's way out: pause (which saves progress), stop, destroy.
    pause();
    mShell.onStop();
    mShell.onDestroy();
}

} // namespace launcher
