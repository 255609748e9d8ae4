#pragma once

#include "Core/shell/Application.h"

#include <memory>

class cApplication;

/// The game's application as the shell sees it: it owns the game's cApplication and forwards the
/// shell's calls to it, except while the graphics device is rebuilt after a lost GL context, when
/// each frame runs one phase of the rebuild behind the Java loading window instead.
class MyApplication : public shell::Application
{
public:
    /// The title shown in the Java loading window while the graphics are rebuilt.
    static constexpr const char* kGameTitle = "Dusktrail Run";
    static constexpr const char* kLogTag = "game";

    MyApplication();
    ~MyApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void step(float dt) override;

    void setDebugFeatures(int bits);
    /// The GL context was lost: the next frames rebuild the graphics device from phase 0.
    void startGraphicsReset();
    bool isResetting() const { return mResetting; }
    /// The phase the next reset frame runs.
    int getResetPhase() const { return mResetPhase; }
    cApplication* getApplication() const { return mApplication.get(); }

private:
    bool mResetting = false;
    int mResetPhase = 0;
    std::unique_ptr<cApplication> mApplication;
};
