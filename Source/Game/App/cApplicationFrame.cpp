/*
 * Drives one frame at a time and handles the moves to the background and back. A step refreshes
 * the safe area, begins the engine's frame, passes queued shell input to the GUI, then updates and
 * renders. The director's rendering flag, switched by the background and foreground handlers,
 * decides whether the engine runs in a step. saveConfig gathers the state of the managers into the
 * settings store and is also the last act before the game goes to the background.
 */
#include "Game/App/cApplication.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/shell/ControllerDispatcher.h"
#include "Core/shell/Device.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/Event.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Services/cDeviceAndSystem.h"

#include <cstring>

// Returns false only when a stop record ended the frame early, in which case nothing is updated or
// rendered. Without an engine the step does nothing and reports true.
bool cApplication::step(float dt)
{
    if (!mEngine)
        return true;
    applySafeAreaInsets();
    // Read once per step, so beginFrame and updateAndRender are decided by the same value even if
    // the flag changes while events are handled.
    const bool active = shell::Director::sharedDirector()->isRenderingEnabled();
    if (active)
        mEngine->beginFrame();
    // Input is pumped before the update so that this frame already sees it. It is pumped while
    // rendering is off too, which keeps the queue from filling.
    if (!pumpEvents())
        return false;
    if (active)
        mEngine->updateAndRender(dt);
    else if (Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton)
        gui->clearScreen();
    return true;
}

void cApplication::applySafeAreaInsets()
{
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    if (!gui || !view)
        return;
    Tovk::sGuiVec4 insets;
    view->getFrameSafeAreaInset(&insets.x, &insets.y, &insets.z, &insets.w);
    const Tovk::sGuiVec4 held = gui->getSafeAreaInsets();
    // Polled every step, so equal insets return here and the window is not set up again each
    // frame.
    if (insets.x == held.x && insets.y == held.y && insets.z == held.z && insets.w == held.w)
        return;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogTag,
                               "Inset changed left:%d right:%d top:%d bottom:%d", static_cast<int>(insets.x),
                               static_cast<int>(insets.y), static_cast<int>(insets.z),
                               static_cast<int>(insets.w));
    const shell::EGLViewProtocol::sSize& frame = view->getFrameSize();
    gui->setWindow(Tovk::sGuiVec2{frame.width, frame.height}, insets, shell::Device::getDPI());
}

// Empties the shell's queue into the GUI, up to a stop record. The stop record itself is consumed
// and not forwarded.
bool cApplication::pumpEvents()
{
    shell::Director* director = shell::Director::sharedDirector();
    shell::Event event;
    while (director->getEvent(event))
    {
        if (event.type == shell::eEventType::ControllerConnected ||
            event.type == shell::eEventType::ControllerDisconnected)
        {
            // Controller changes are handled here and then still fall through to the GUI like
            // other events.
            if (shell::ControllerDispatcher::sharedControllerDispatcher())
                onControllersChanged();
        }
        else if (event.type == kEventStopFrame)
        {
            return false;
        }
        Tovk::sGuiEvent guiEvent;
        // The check covers the size only. The byte copy also needs both records to keep the same
        // field order and types, so change them together.
        static_assert(sizeof(guiEvent) == sizeof(event), "the GUI reads the shell's records as they are");
        std::memcpy(static_cast<void*>(&guiEvent), &event, sizeof(event));
        Tovk::GuiPushEvent(guiEvent);
    }
    return true;
}

void cApplication::applicationDidEnterBackground()
{
    shell::Director* director = shell::Director::sharedDirector();
    director->pause();
    director->setRenderingEnabled(false);
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->handleApplicationPause();
    // Saved without asking for a cloud upload.
    saveConfig(false);
}

void cApplication::applicationWillEnterForeground()
{
    shell::Director* director = shell::Director::sharedDirector();
    // Undoes the background steps in reverse: rendering is enabled before the director resumes.
    director->setRenderingEnabled(true);
    director->resume();
    if (Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton)
        audio->handleApplicationResume();
    // Cheap to call at each return, because requestNews sends at most one request a day.
    updateNews();
    if (mDevice)
        mDevice->clearNotificationBadges();
}

void cApplication::saveConfig(bool uploadToCloud)
{
    // The last frame's physics step may still be running on a worker, and what is written must not
    // change under the writer. While the game is away no frame joins it, so the save does.
    if (mEngine)
        mEngine->joinBackgroundTasks();
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (config)
        config->setInt(kKeyLevelOfDetail, mLevelOfDetail);
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->saveToConfig();
    // The upload flag matters to the user data alone; the other parts are written the same way in
    // both cases.
    if (cUserData* progress = cUserData::mSingleton)
        progress->saveToConfig(uploadToCloud);
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->saveToConfig();
    // Has to come last: the managers above only fill the store, and this writes it out.
    if (config)
        config->save();
}
