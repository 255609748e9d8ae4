#pragma once
// One run of the game: the window, the Java VM with the game's classes, and the frame loop that
// plays the part of Android's GL thread, either on the wall clock with the user's input or
// following a script on a clock of exactly 60 frames a second.

#include "GlWindow.h"
#include "JavaRuntime.h"
#include "LaunchOptions.h"
#include "Script.h"
#include "ShellBridge.h"

#include <memory>
#include <string>

namespace launcher
{

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

class InputTranslator;

class Launcher
{
public:
    Launcher(const LaunchOptions& options, const Script& script);
    ~Launcher();
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    /// The process's exit status.
    int run();

private:
    /// The data folder holds the game's archive; without it nothing is started.
    bool findData(std::string& error) const;
    std::string dataFolder() const;
    bool openWindow(std::string& error);
    bool startJava(std::string& error);
    bool startGame(std::string& error);
    void runInteractive();
    void runScript();
    bool runCommand(const ScriptCommand& command);
    /// Handles the window's events; false once the window is closed or the game asked to end.
    bool pumpEvents();
    void handleWindowEvent(const SDL_WindowEvent& event);
    void drawFrame();
    void showPendingFrame();
    bool loseContext();
    void pause();
    void resume();
    void close();
    void fail(const std::string& message);

    const LaunchOptions& mOptions;
    const Script& mScript;
    bool mScripted = false;
    GlWindow mWindow;
    JavaRuntime mJava;
    ShellBridge mShell{mJava};
    std::unique_ptr<InputTranslator> mInput;
    bool mSdlStarted = false;
    bool mResumed = false;
    bool mPausedByMinimise = false;
    bool mFramePending = false; ///< A scripted frame is drawn but not shown, so a shot can read it.
    bool mQuit = false;
    bool mFailed = false;
};

} // namespace launcher
