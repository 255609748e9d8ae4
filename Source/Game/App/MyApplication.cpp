#include "Game/App/MyApplication.h"

#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/Event.h"
#include "Core/shell/JniWrappers.h"
#include "Platform/android/log.h"

#include <GLES2/gl2.h>

namespace
{

/// The colour of a running frame: a dark dusk blue.
constexpr float kClearRed = 0.06f;
constexpr float kClearGreen = 0.07f;
constexpr float kClearBlue = 0.12f;

} // namespace

MyApplication::MyApplication() = default;

MyApplication::~MyApplication() = default;

bool MyApplication::applicationDidFinishLaunching()
{
    shell::Director::sharedDirector()->setAnimationInterval(kFrameInterval);
    return true;
}

void MyApplication::applicationDidEnterBackground()
{
    shell::Director* director = shell::Director::sharedDirector();
    director->pause();
    director->setRenderingEnabled(false);
}

void MyApplication::applicationWillEnterForeground()
{
    shell::Director* director = shell::Director::sharedDirector();
    director->setRenderingEnabled(true);
    director->resume();
}

void MyApplication::startGraphicsReset()
{
    mResetPending = true;
    mResetPhase = 0;
}

void MyApplication::step(float)
{
    if (mResetPending)
    {
        stepGraphicsReset();
        return;
    }
    // The engine's frame runs the posted calls; until it exists the application does.
    Tovk::cTaskManager::runMainThreadTasks();
    pumpEvents();
    clearScreen(shell::Director::sharedDirector()->isRenderingEnabled());
}

void MyApplication::stepGraphicsReset()
{
    __android_log_print(ANDROID_LOG_INFO, kTag, "Resetting phase:%d", mResetPhase);
    // Without an engine object there are no renderer objects to rebuild: the new context is
    // complete at once.
    mResetPending = false;
    shell::hideLoadingWindowJNI();
}

void MyApplication::pumpEvents()
{
    shell::Event event;
    while (shell::Director::sharedDirector()->getEvent(event))
        ++mEventCount; // the GUI manager takes them once it exists
}

void MyApplication::clearScreen(bool renderingEnabled)
{
    if (renderingEnabled)
        glClearColor(kClearRed, kClearGreen, kClearBlue, 1.0f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
