#include "Game/App/MyApplication.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/Event.h"
#include "Core/shell/JniWrappers.h"
#include "Platform/android/log.h"

#include <GLES2/gl2.h>
#include <cstring>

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
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->handleApplicationPause();
    // Saving the settings and the player's progress joins here with the game's cApplication.
}

void MyApplication::applicationWillEnterForeground()
{
    shell::Director* director = shell::Director::sharedDirector();
    director->setRenderingEnabled(true);
    director->resume();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->handleApplicationResume();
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
    applySafeAreaInsets();
    pumpEvents();
    // The engine's frame runs the posted calls; until it exists the application does.
    Tovk::cTaskManager::runMainThreadTasks();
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

void MyApplication::applySafeAreaInsets()
{
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    if (!view)
        return;
    sInsets insets;
    view->getFrameSafeAreaInset(&insets.left, &insets.right, &insets.top, &insets.bottom);
    if (insets == mWindowInsets)
        return;
    mWindowInsets = insets;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kTag,
                               "Inset changed left:%d right:%d top:%d bottom:%d",
                               static_cast<int>(insets.left), static_cast<int>(insets.right),
                               static_cast<int>(insets.top), static_cast<int>(insets.bottom));
    // The GUI manager's setWindow(frame size, insets, shell::Device::getDPI()) takes the new insets
    // here once the GUI toolkit is in the tree.
}

void MyApplication::pumpEvents()
{
    shell::Event event;
    while (shell::Director::sharedDirector()->getEvent(event))
    {
        ++mEventCount;
        Tovk::sGuiEvent guiEvent;
        static_assert(sizeof(guiEvent) == sizeof(event), "the GUI reads the shell's records as they are");
        std::memcpy(static_cast<void*>(&guiEvent), &event, sizeof(event));
        Tovk::GuiPushEvent(guiEvent);
    }
}

void MyApplication::clearScreen(bool renderingEnabled)
{
    if (renderingEnabled)
        glClearColor(kClearRed, kClearGreen, kClearBlue, 1.0f);
    else
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
