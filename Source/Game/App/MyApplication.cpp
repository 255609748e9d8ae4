#include "Game/App/MyApplication.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/shell/Device.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/Event.h"
#include "Core/shell/JniWrappers.h"
#include "Platform/android/log.h"
#include "Platform/bgfx/bgfx.h"

#include <cstring>

MyApplication::MyApplication() = default;

MyApplication::~MyApplication()
{
    mConfig.reset();
    mEngine.reset();
}

bool MyApplication::applicationDidFinishLaunching()
{
    mEngine = std::make_unique<Tovk::cGameEngine>(kEngineFlags);
    mConfig = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, Tovk::cConfig::getBuildKey());
    mConfig->load();
    if (shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView())
    {
        const shell::EGLViewProtocol::sSize& frame = view->getFrameSize();
        mEngine->setWindowSize(static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
    }
    setGuiWindow();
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
    // No frame joins the last physics step while the game is away, and what is saved must not change
    // under the writer.
    if (mEngine)
        mEngine->joinBackgroundTasks();
    if (mConfig)
        mConfig->save();
}

void MyApplication::applicationWillEnterForeground()
{
    shell::Director* director = shell::Director::sharedDirector();
    director->setRenderingEnabled(true);
    director->resume();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->handleApplicationResume();
    director->setAnimationInterval(kFrameInterval);
}

void MyApplication::startGraphicsReset()
{
    mResetPending = true;
    mResetPhase = Tovk::cGameEngine::kResetRestartDevice;
}

void MyApplication::step(float dt)
{
    if (mResetPending)
    {
        stepGraphicsReset();
        return;
    }
    applySafeAreaInsets();
    const bool rendering = shell::Director::sharedDirector()->isRenderingEnabled();
    if (rendering)
        mEngine->beginFrame();
    pumpEvents();
    if (rendering)
    {
        clearFrame();
        mEngine->updateAndRender(dt);
    }
    else if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
    {
        gui->clearScreen();
    }
}

void MyApplication::stepGraphicsReset()
{
    __android_log_print(ANDROID_LOG_INFO, kTag, "Resetting phase:%d", mResetPhase);
    if (!mEngine->resetGraphicsDevice(mResetPhase))
        return;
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
    setGuiWindow();
}

void MyApplication::setGuiWindow()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    if (!gui || !view)
        return;
    const shell::EGLViewProtocol::sSize& frame = view->getFrameSize();
    gui->setWindow(
        Tovk::sGuiVec2{frame.width, frame.height},
        Tovk::sGuiVec4{mWindowInsets.left, mWindowInsets.right, mWindowInsets.top, mWindowInsets.bottom},
        shell::Device::getDPI());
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

void MyApplication::clearFrame()
{
    bgfx::setViewClear(kClearView, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, kClearColour, 1.0f, 0);
    const unsigned width = mEngine->getWindowWidth();
    const unsigned height = mEngine->getWindowHeight();
    bgfx::setViewRect(kClearView, 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    bgfx::touch(kClearView);
}
