/*
 * Passes the shell's lifecycle calls and frames to cApplication until startGraphicsReset sets
 * mResetting. From then on step spends each frame on the engine's device reset, and returns to the
 * game once that reports success.
 */
#include "Game/App/MyApplication.h"

#include "Core/engine/cGameEngine.h"
#include "Core/shell/JniWrappers.h"
#include "Game/App/cApplication.h"
#include "Platform/android/log.h"

MyApplication::MyApplication() : mApplication(std::make_unique<cApplication>()) {}

// Defined here because the header only forward-declares cApplication, and unique_ptr needs the
// full type to delete it.
MyApplication::~MyApplication() = default;

bool MyApplication::applicationDidFinishLaunching()
{
    return mApplication->applicationDidFinishLaunching();
}

void MyApplication::applicationDidEnterBackground()
{
    mApplication->applicationDidEnterBackground();
}

void MyApplication::applicationWillEnterForeground()
{
    mApplication->applicationWillEnterForeground();
}

void MyApplication::setDebugFeatures(int bits)
{
    mApplication->setDebugFeatures(bits);
}

void MyApplication::startGraphicsReset()
{
    mResetting = true;
    mResetPhase = Tovk::cGameEngine::kResetRestartDevice;
}

void MyApplication::step(float dt)
{
    if (!mResetting)
    {
        mApplication->step(dt);
        return;
    }
    // Input stays queued meanwhile: the game's step, which takes it, does not run.
    __android_log_print(ANDROID_LOG_DEBUG, kLogTag, "Resetting phase:%d", mResetPhase);
    Tovk::cGameEngine* engine = mApplication->getEngine();
    // Without an engine there is nothing to rebuild, so the reset ends at once.
    if (engine && !engine->resetGraphicsDevice(mResetPhase))
        return;
    shell::hideLoadingWindowJNI();
    mResetting = false;
}
