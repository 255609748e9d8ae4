/*
 * Runs the start-up as a sequence counted in frames by update. Until the archive requested in
 * onEnter is loaded, update only waits; then it shows the splash and starts counting. If no
 * benchmark is recorded in the settings, 30 frames are timed and turned into a level of detail,
 * after which the count restarts. On the third counted frame runStartup builds the managers, kept
 * in a process-wide holder, and startSync either changes state at once or polls the cloud load
 * from the engine's main queue until it finishes, fails or is cancelled. Singletons are
 * null-checked before use, so a missing one skips its step.
 */
#include "Game/States/cGSSplash.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundSource.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cConfig.h"
#include "Core/files/cFileManager.h"
#include "Core/files/ePackageMode.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/resources/cImage.h"
#include "Core/gui/resources/cImageAtlas.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/state/StateManager.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cGameMusic.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Gui/cCursor.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Services/cAdmob.h"
#include "Game/Services/cDeviceAndSystem.h"
#include "Game/Services/cShare.h"
#include "Game/Services/cSocialGaming.h"
#include "Game/Services/cUnityAds.h"
#include "Game/Terrain/cLevelResources.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace Tovk;

float cGSSplash::msBenchmarkFrameTimes[cGSSplash::kBenchmarkFrames] = {};

/// The game's managers that the start-up sequence makes. They live for the rest of the process; a
/// later start-up in the same process (a new application object) replaces them.
struct sGameSingletons
{
    std::unique_ptr<cResourceProject> resourceProject;
    std::unique_ptr<cGameData> gameData;
    std::unique_ptr<cUserData> userData;
    std::unique_ptr<cLevelResources> levelResources; ///< Null when a terrain made the table first.
    std::unique_ptr<cMissionManager> missions;
    std::unique_ptr<cLightmapper> lightmapper;
    std::unique_ptr<cSoundMgr> sounds;
    std::unique_ptr<cGameMusic> music;
    std::unique_ptr<cAdmob> admob;
    std::unique_ptr<cUnityAds> unityAds;
    std::unique_ptr<cSocialGaming> social;
    std::unique_ptr<cAchievementData> achievements;
    std::unique_ptr<cShare> share;

    /// In reverse order of making: the bridges and managers that read the progress go first.
    void clear()
    {
        share.reset();
        achievements.reset();
        social.reset();
        unityAds.reset();
        admob.reset();
        music.reset();
        sounds.reset();
        lightmapper.reset();
        missions.reset();
        levelResources.reset();
        userData.reset();
        gameData.reset();
        resourceProject.reset();
    }
};

namespace
{

constexpr const char* kLogTag = "splash";
constexpr int kClearedAutoDetail = 0;
constexpr int kBenchmarkDone = 1;
constexpr int kMaxDetail = 3;
constexpr float kDetailThresholds[] = {800.0f, 1100.0f, 1400.0f}; ///< Fill-screens per second.
// Indexed directly by the clamped level, so it needs kMaxDetail + 1 entries.
constexpr float kShadowStrengths[] = {1.7f, 1.7f, 1.6f, 1.0f};    ///< By level of detail.
constexpr const char* kVehiclesFile = "vehicles/vehicles.json";
constexpr const char* kWeaponsFile = "vehicles/weapons.json";
constexpr const char* kMapsFile = "levels/maps.json";
constexpr const char* kSoundsFile = "sounds/Sounds.json";
constexpr const char* kLevelsRoot = "levels/";
constexpr const char* kMusicTracks[] = {"music/bigwheels.ogg", "music/country.ogg", "music/paradise.ogg",
                                        "music/letsdrive.ogg", "music/thunder.ogg"};
constexpr const char* kMenuMusic = "music/main_menu.ogg";
constexpr const char* kUnityRewardedPlacement = "rewardedVideo";
constexpr const char* kUnityInterstitialPlacement = "video";
// Shader flag combinations that the first drive needs at once, prepared before it starts.
constexpr int kPrecacheCombinations[] = {0x800, static_cast<int>(0x80000800u), static_cast<int>(0x80000000u)};

sGameSingletons* gSingletons = nullptr; ///< Reachable for the rest of the process.
// Exists only while the benchmark runs: made on frame 1, deleted in finishBenchmark.
cRenderNodeCamera* gBenchmarkCamera = nullptr;
// Weak because the GUI tree holds the viewport; finishBenchmark looks it up again through this.
weak_ptr<cViewport3D> gBenchmarkViewport;

cConfig* settings()
{
    return cConfig::mSingleton;
}

// Swaps the extension after the last dot: "images/splash/splash.jpg" becomes
// "images/splash/splash.png". A name without a dot just gets ".png" appended.
std::string pngNameOf(const char* jpegName)
{
    std::string name = jpegName;
    const std::size_t dot = name.rfind('.');
    return (dot == std::string::npos ? name : name.substr(0, dot)) + ".png";
}

StateManager* stateManager()
{
    cGameEngine* engine = cGameEngine::mSingleton;
    return engine ? &engine->getStateManager() : nullptr;
}

} // namespace

cGSSplash::cGSSplash() = default;

cGSSplash::~cGSSplash() = default;

const char* cGSSplash::pictureForAspect(float aspect)
{
    // A 960 x 640 window has aspect 1.5 and takes the normal picture; 1280 x 720 has about 1.78
    // and takes the wide one.
    return aspect > kWideAspect ? kWidePicture : kPicture;
}

float cGSSplash::benchmarkRate(float (&frameTimes)[kBenchmarkFrames])
{
    // Sorting puts outliers at the ends: entries 5 to 24 are summed, which drops the five shortest
    // and five longest times. The zero in the unwritten entry 0 sorts to the front and so is among
    // those dropped.
    std::sort(std::begin(frameTimes), std::end(frameTimes));
    float sum = 0.0f;
    for (int i = kBenchmarkFirstKept; i < kBenchmarkFirstKept + kBenchmarkKept; ++i)
        sum += frameTimes[i];
    // With 20 kept frames of 0.02 s the sum is 0.4 s and the rate 500 / 0.4 = 1250.
    return kBenchmarkLoad / sum;
}

int cGSSplash::detailForBenchmark(float rate)
{
    int detail = 0;
    // The level is the number of thresholds passed: 1250 exceeds 800 and 1100 but not 1400, giving
    // 2. The comparison is strict, so exactly 1100 gives 1.
    for (float threshold : kDetailThresholds)
        if (rate > threshold)
            ++detail;
    return detail;
}

float cGSSplash::shadowStrengthForDetail(int levelOfDetail)
{
    // Out-of-range levels take the nearest end: -1 reads entry 0 (1.7) and 7 reads entry 3 (1.0).
    return kShadowStrengths[std::clamp(levelOfDetail, 0, kMaxDetail)];
}

void cGSSplash::onEnter(const char*, const char*)
{
    // Cleared on entry so that update waits for the packages again and builds a new splash.
    mSplashShown = false;
    if (cFileManager* files = cFileManager::mSingleton)
        files->loadPackage(kArchive, ePackageMode::HeaderInMemory);
}

void cGSSplash::update(float dt)
{
    if (!mSplashShown)
    {
        // Polled once a frame, because the frame counter must not advance before the splash is up.
        // The frame that shows the splash returns as well, so counting begins with the next
        // update.
        cFileManager* files = cFileManager::mSingleton;
        if (files && files->isAllPackageLoaded())
        {
            ShowSplash();
            mSplashShown = true;
        }
        return;
    }
    ++mFrameCounter;
    // Read again on each frame, so the value finishBenchmark stores switches the following frame
    // to the start-up branch. Without a settings object the benchmark counts as done, since its
    // result could not be recorded.
    const int autoDetail =
        settings() ? settings()->getInt(kKeyAutoDetail, kClearedAutoDetail) : kBenchmarkDone;
    if (autoDetail == kClearedAutoDetail)
        benchmarkStep(mFrameCounter, dt);
    else if (mFrameCounter == kStartupFrame)
        runStartup();
}

void cGSSplash::onExit(const char*)
{
    // The GUI tree owns the layout, so it is detached rather than deleted here, and the pointer is
    // cleared because it may dangle afterwards.
    if (mSplashLayout)
        mSplashLayout->removeFromParent();
    mSplashLayout = nullptr;
}

void cGSSplash::onOverride(const char*) {}

void cGSSplash::onResume(const char*) {}

void cGSSplash::ShowSplash()
{
    cGuiManager* gui = cGuiManager::mSingleton;
    if (!gui || !gui->getRootWidget())
        return;
    // One reference that is never given back keeps the atlas loaded for the rest of the process.
    if (cImageAtlas* atlas = gui->loadResource<cImageAtlas>(kAtlas, false))
        atlas->addRef();
    cWidget::setGlobalMaterial(kGuiMaterial);

    auto* layout = new cDockLayout(eDockLayout::FitCenter, {kDesignWidth, kDesignHeight}, true);
    gui->getRootWidget()->addChild(layout, kLayoutZ, 0);
    mSplashLayout = layout;

    // A white image tinted black and enlarged 1000 times, at z -1 behind the picture, so whatever
    // the picture leaves open shows black.
    auto* backdrop = new cSprite(gui->getWhiteImage());
    backdrop->setScale(kBackdropScale);
    backdrop->setColor({0.0f, 0.0f, 0.0f});
    backdrop->setPosition({0.0f, 0.0f});
    layout->addChild(backdrop, -1, kBackdropTag);

    cGameEngine* engine = cGameEngine::mSingleton;
    // The cast to float avoids integer division, which would turn 1280 / 720 into 1. A missing
    // engine or a zero height gives aspect 0, which selects the normal picture.
    const float aspect =
        engine && engine->getWindowHeight() != 0
            ? static_cast<float>(engine->getWindowWidth()) / static_cast<float>(engine->getWindowHeight())
            : 0.0f;
    auto* picture = new cSprite(pictureForAspect(aspect));
    // The content builder draws our pictures as PNG; the splash keeps its JPEG names for shipped art.
    if (picture->getContentSize().x <= 0.0f)
        picture->setImage(pngNameOf(pictureForAspect(aspect)).c_str());
    const sGuiVec2 size = picture->getContentSize();
    const sGuiVec2 window = layout->mWindowMax - layout->mWindowMin;
    // The larger of the two ratios makes the picture cover the window in both directions and
    // overflow in one. For a 1200 x 640 window and a 960 x 640 picture the ratios are 1.25 and 1,
    // so the scale is 1.25 times the small overscan. A picture without a size is left unscaled,
    // which avoids dividing by zero.
    if (size.x > 0.0f && size.y > 0.0f)
        picture->setScale(kPictureOverscan * std::max(window.x / size.x, window.y / size.y));
    // The anchor pins the picture's maximum corner to the window's maximum corner, so the overflow
    // falls on the opposite sides.
    picture->setAnchorPoint({1.0f, 1.0f});
    picture->setPosition(layout->mWindowMax);
    layout->addChild(picture, 0, kPictureTag);

    auto* cursor = new cCursor();
    cursor->setScale(gui->getWindowSize().x / kDesignWidth);
    gui->setFocusHandler(cursor);
    gui->getRootWidget()->addChild(cursor, kCursorZ, 0);

    // Restarts the count with the splash, because benchmarkStep builds its scene only on frame 1
    // and the start-up waits for an exact frame number.
    mFrameCounter = 0;
}

void cGSSplash::benchmarkStep(int frame, float dt)
{
    // The scene is built once, on the first counted frame, and stays in the GUI tree while the
    // following frames are timed.
    if (frame == 1)
    {
        cRenderResPipeline pipeline(kBenchmarkPipeline, 0);
        gBenchmarkCamera = new cRenderNodeCamera(nullptr, pipeline, kBenchmarkCameraFlags);
        auto* viewport = new cViewport3D(gBenchmarkCamera);
        if (cGuiManager* gui = cGuiManager::mSingleton; gui && gui->getRootWidget())
        {
            viewport->setContentSize(gui->getWindowSize());
            gui->getRootWidget()->addChild(viewport, 0);
        }
        gBenchmarkViewport = viewport;
    }
    // Frames 1 to 29 fill the entries with the same index. Frame 30 would be past the end of the
    // table, so it stores nothing and ends the measurement.
    if (frame < kBenchmarkFrames)
        msBenchmarkFrameTimes[frame] = dt;
    else
        finishBenchmark();
}

void cGSSplash::finishBenchmark()
{
    // The viewport was constructed on the camera, so it leaves the GUI tree before the camera is
    // deleted.
    if (cViewport3D* viewport = gBenchmarkViewport.get())
        viewport->removeFromParent();
    gBenchmarkViewport = nullptr;
    delete gBenchmarkCamera;
    gBenchmarkCamera = nullptr;

    const float rate = benchmarkRate(msBenchmarkFrameTimes);
    cLogger::logInternal(eLogSeverity::ImportantInfo, kLogTag, "benchmark: %.1f fillscreen/sec",
                         static_cast<double>(rate));
    // Recording the benchmark as done keeps it from running again while the setting is kept.
    if (cConfig* config = settings())
        config->setInt(kKeyAutoDetail, kBenchmarkDone);
    // Without this restart the counter would already be past kStartupFrame and runStartup would
    // never be reached.
    mFrameCounter = 0;

    const int detail = detailForBenchmark(rate);
    cLogger::logInternal(eLogSeverity::ImportantInfo, kLogTag, "set detail:%d", detail);
    if (cApplication* app = cApplication::mSingleton)
    {
        // The new level is in place, both in the application and in the settings, before
        // setupLevelOfDetail is called.
        app->mLevelOfDetail = detail;
        if (cConfig* config = settings())
            config->setInt(cApplication::kKeyLevelOfDetail, detail);
        app->setupLevelOfDetail(true);
    }
}

void cGSSplash::runStartup()
{
    // The order matters: createBridges writes into the holder that createManagers allocates, and
    // startSync comes last because it may change state at once and reads the cloud state of the
    // progress created here.
    createManagers();
    registerClasses();
    cWidget::setGlobalFont(kFont);
    cButton::mOnPressedGlobal.addHandler(this, &cGSSplash::OnButtonPressedGlobal);
    createBridges();
    preCacheResources();
    startSync();
}

void cGSSplash::createManagers()
{
    // Allocated once and not deleted here, so the managers are not destroyed along with the static
    // objects at process exit.
    if (!gSingletons)
        gSingletons = new sGameSingletons();
    // All old managers go before the first new one is made. Assigning over them one at a time
    // would construct each replacement while its predecessor still existed. On a first start the
    // pointers are empty and this does nothing.
    gSingletons->clear();
    sGameSingletons& made = *gSingletons;
    cApplication* app = cApplication::mSingleton;

    made.resourceProject = std::make_unique<cResourceProject>(kLevelsRoot);

    made.gameData = std::make_unique<cGameData>();
    made.gameData->loadVehicles(kVehiclesFile);
    made.gameData->loadWeapons(kWeaponsFile);
    made.gameData->loadMaps(kMapsFile);

    made.userData = std::make_unique<cUserData>(app ? &app->getUserDataServices() : nullptr);
    made.userData->loadFromConfig();
    if (app)
        app->startSync();

    // Tested after clear(), so a table held here earlier is already gone. If one still exists it
    // has another owner; the holder stays null and a later clear() leaves that table alone.
    if (!cLevelResources::mSingleton)
        made.levelResources = std::make_unique<cLevelResources>();
    made.missions = std::make_unique<cMissionManager>();
    made.missions->setupMissions();

    made.lightmapper = std::make_unique<cLightmapper>();
    // Uses the level the application holds by now, including one just set by the benchmark;
    // without an application level 0 gives 1.7.
    made.lightmapper->setShadowStrength(shadowStrengthForDetail(app ? app->mLevelOfDetail : 0));

    made.sounds = std::make_unique<cSoundMgr>();
    made.sounds->loadTypes(kSoundsFile);

    made.music = std::make_unique<cGameMusic>();
    for (const char* track : kMusicTracks)
        made.music->addMusic(track);
    made.music->setMenuMusic(kMenuMusic);
    made.music->done();
}

void cGSSplash::registerClasses()
{
    // The class registry is process-wide: a second start-up in the same process finds it complete.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    registerGameClasses();
}

void cGSSplash::createBridges()
{
    // Dereferenced unchecked, so createManagers must have run first.
    sGameSingletons& made = *gSingletons;
    made.admob = std::make_unique<cAdmob>(kAdPlaceholderId);
    made.admob->setInterstitialKey(kAdPlaceholderId);
    made.admob->setRewardedAdKey(kAdPlaceholderId);
    made.admob->cacheInterstitial();
    made.admob->cacheRewardedAd();
    made.unityAds =
        std::make_unique<cUnityAds>(kAdPlaceholderId, kUnityRewardedPlacement, kUnityInterstitialPlacement);
    made.social = std::make_unique<cSocialGaming>();
    // The application connects its ad and sign-in handlers to whichever bridges now exist.
    if (cApplication* app = cApplication::mSingleton)
        app->listenToBridges();

    cApplication* app = cApplication::mSingleton;
    made.achievements = std::make_unique<cAchievementData>(app ? &app->getAchievementServices() : nullptr);
    made.achievements->setupAchievements();
    made.share = std::make_unique<cShare>();
}

void cGSSplash::preCacheResources()
{
    // The shader is handed to the render root before its flag combinations are requested.
    cRenderResShader shader(kPrecacheShader, 0);
    if (cRenderRoot* root = cRenderRoot::mSingleton)
        root->loadResource(shader);
    for (int flags : kPrecacheCombinations)
        shader.preloadCombination(flags);
}

void cGSSplash::startSync()
{
    cApplication* app = cApplication::mSingleton;
    cDeviceAndSystem* device = cDeviceAndSystem::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    const bool connected = device && device->isConnectedToNetwork();
    const bool cloudSave = app && app->isCloudSaveEnabled();
    // Missing progress counts as a failed load, so the game starts without waiting.
    const int state = progress ? progress->getCloudState() : cUserData::kCloudFailed;
    if (!connected || !cloudSave ||
        (state != cUserData::kCloudNotLoaded && state != cUserData::kCloudLoading))
    {
        startGame();
        return;
    }
    // Both timers restart together, putting the first check 10 seconds into this wait.
    mSyncElapsed = 0.0f;
    mNextSyncCheck = kSyncCheckSeconds;
    // The interval of 0 lets pollThreadSchedule notice the end of the load promptly instead of
    // only at the 10-second checks.
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().schedule(this, &cGSSplash::pollThreadSchedule, 0.0f, false);
    cLogger::logInternal(eLogSeverity::ImportantInfo, kLogTag, "Start Sync...");
}

void cGSSplash::pollThreadSchedule(float dt)
{
    cUserData* progress = cUserData::mSingleton;
    // Read unsigned, a failed load (-1) counts as finished like any state past loading.
    const unsigned state =
        static_cast<unsigned>(progress ? progress->getCloudState() : cUserData::kCloudFailed);
    const bool loading = state == cUserData::kCloudNotLoaded || state == cUserData::kCloudLoading;
    mSyncElapsed += dt;
    // A load that has ended finishes the wait at once, whatever the time. One still running is
    // left alone until the next check: at 4 s nothing happens, at 10 s the code below acts.
    if (mSyncElapsed < mNextSyncCheck || !loading)
    {
        if (!loading)
            finishSync();
        return;
    }
    cDeviceAndSystem* device = cDeviceAndSystem::mSingleton;
    if (device && device->isConnectedToNetwork())
    {
        // Later checks find the box still open and only move the next check on, from 20 s to 30 s
        // and so forth. While the network is up the wait has no upper limit; it ends with the load
        // or with the player's cancel.
        if (!mSyncBox)
        {
            auto* box = new cMessageBox(cLocalizedString("RECEIVING DATA"),
                                        cLocalizedString("PLEASE WAIT! SYNCHRONIZING DATA FROM CLOUD..."),
                                        eMessageBoxType::Centered, 0.0f, false);
            box->addButton(kSyncCancelButton, cLocalizedString("CANCEL"));
            box->mOnFinished.addHandler(this, &cGSSplash::cancelSyncing);
            box->show();
            mSyncBox = box;
        }
        mNextSyncCheck += kSyncCheckSeconds;
        return;
    }
    // Still loading at a check but with the network gone: the load is given up, and the game
    // starts with the progress marked as failed.
    if (progress)
        progress->setCloudState(cUserData::kCloudFailed);
    cLogger::logInternal(eLogSeverity::ImportantInfo, kLogTag, "Sync failed... timeout");
    finishSync();
}

void cGSSplash::finishSync()
{
    if (cMessageBox* box = mSyncBox.get())
        box->removeFromParent();
    mSyncBox = nullptr;
    startGame();
    // Names the same object and method that startSync scheduled, which is how the queue entry is
    // identified.
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().unSchedule(cEventQueue::tCall(this, &cGSSplash::pollThreadSchedule));
}

void cGSSplash::cancelSyncing(cMessageBox*)
{
    cMessageBox* held = mSyncBox.get();
    // With no box held the wait is already over, as after finishSync, so a late signal from the
    // box does not start the game a second time.
    if (!held)
        return;
    held->removeFromParent();
    mSyncBox = nullptr;
    // Marks the load as failed, the same state that a lost connection leaves.
    if (cUserData* progress = cUserData::mSingleton)
        progress->setCloudState(cUserData::kCloudFailed);
    cLogger::logInternal(eLogSeverity::ImportantInfo, kLogTag, "Sync failed... user canceled");
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->getMainQueue().unSchedule(cEventQueue::tCall(this, &cGSSplash::pollThreadSchedule));
    startGame();
}

void cGSSplash::OnButtonPressedGlobal(cButton*)
{
    // Without an audio engine or a sound source the press stays silent.
    if (cAudioEngine* audio = cAudioEngine::mSingleton)
        if (cSoundSource* source = audio->playSound2D(kButtonSound, 0))
            source->setVolume(kButtonVolume);
}

void cGSSplash::startGame()
{
    if (StateManager* states = stateManager())
        states->changeState("base", "");
}
