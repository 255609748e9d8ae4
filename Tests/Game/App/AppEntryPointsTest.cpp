#include "AppFixture.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/engine/cTimer.h"
#include "Core/files/cFile.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/Event.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Platform/android/system_properties.h"
#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/r3d.h"

#include <AL/al.h>
#include <GLES2/gl2.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>
#include <vector>

namespace apptest
{
namespace
{

constexpr int kFirstStartLevel = -1;

TEST_F(AppTest, OnLoadKeepsTheVm)
{
    shell::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(JavaVm::vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(shell::JniHelper::getJavaVM(), JavaVm::vm());
}

TEST_F(AppTest, NothingRunsBeforeTheFirstInit)
{
    // Declared before every case that starts the game, so it runs first in any process.
    ASSERT_EQ(getMyApplication(), nullptr);
    call(sActivity, "onResume", "()V");
    call(sActivity, "onPause", "()V");
    EXPECT_EQ(getMyApplication(), nullptr);
    EXPECT_FALSE(drawFrame()); // the renderer has no surface yet
}

TEST_F(AppTest, FirstStartWritesTheDefaultsInLandscape)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    const int before = Tovk::cTimer::getUnixTime();
    createSurface(480, 800);
    MyApplication* shellApp = getMyApplication();
    ASSERT_NE(shellApp, nullptr);
    EXPECT_EQ(shell::Application::sharedApplication(), shellApp);
    cApplication* app = shellApp->getApplication();
    ASSERT_EQ(cApplication::mSingleton, app);

    // A portrait surface is turned to landscape, and the window follows the view.
    const shell::EGLViewProtocol::sSize& frame =
        shell::Director::sharedDirector()->getOpenGLView()->getFrameSize();
    EXPECT_EQ(frame.width, 800.0f);
    EXPECT_EQ(frame.height, 480.0f);
    EXPECT_EQ(app->getWindowWidth(), 800);
    EXPECT_EQ(app->getWindowHeight(), 480);
    EXPECT_EQ(app->getEngine()->getWindowWidth(), 800u);
    EXPECT_EQ(app->getEngine()->getWindowHeight(), 480u);
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    ASSERT_NE(gui, nullptr);
    EXPECT_EQ(gui->getWindowSize().x, 800.0f);
    EXPECT_NE(dynamic_cast<Tovk::cDockLayout*>(gui->getRootWidget()), nullptr);

    // The defaults of a first start; the level of -1 is read back clamped, and the rate timer's own
    // save at start-up writes that level again.
    Tovk::cConfig& config = settings();
    EXPECT_EQ(config.getFloat(cApplication::kKeyFxVolume, -1.0f), 1.0f);
    EXPECT_EQ(config.getFloat(cApplication::kKeyMusicVolume, -1.0f), 0.6f);
    EXPECT_EQ(config.getInt(cApplication::kKeyControlMethod, -1), 1);
    EXPECT_EQ(app->mLevelOfDetail, 0);
    EXPECT_EQ(config.getInt(cApplication::kKeyLevelOfDetail, kFirstStartLevel - 1), 0);
    EXPECT_EQ(config.getInt(cApplication::kKeyRateTimeLimit, -1), 1); // no drive yet: a day
    EXPECT_GE(app->getRateTimer(), before);
    EXPECT_GE(app->getAdTimer(), before);
    void* blob = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(config.getBlob(cApplication::kKeyRateTimer, &blob, &size));
    EXPECT_EQ(size, 4u);
    EXPECT_GT(config.getSaveCounter(), 0u); // the defaults went to disk

    ASSERT_NE(Tovk::cAudioEngine::mSingleton, nullptr);
    EXPECT_EQ(Tovk::cAudioEngine::mSingleton->getSoundSourceVolume(), 1.0f);
    EXPECT_TRUE(app->getDebugFeatures() & cApplication::kDebugCloudSyncDisabled); // the desktop says so
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);
    EXPECT_TRUE(drawFrame());
}

/// A stored level of detail, with or without the safe-mode file a crashed run left, against the
/// level start-up runs at.
struct sDetailCase
{
    const char* name;
    int stored;
    bool leftoverSafeMode;
    int expected;
};

void PrintTo(const sDetailCase& c, std::ostream* out)
{
    *out << c.name;
}

class AppDetailTest : public AppTest, public ::testing::WithParamInterface<sDetailCase>
{
};

TEST_P(AppDetailTest, StoredLevelIsClampedAndSafeModeForcesZero)
{
    const sDetailCase& c = GetParam();
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    ASSERT_TRUE(writeEarlierRun(
        [&](Tovk::cConfig& config, Tovk::cFileManager& files)
        {
            config.setInt(cApplication::kKeyLevelOfDetail, c.stored);
            if (c.leftoverSafeMode)
            {
                const int flag = 1;
                ASSERT_TRUE(files.savePersistentData(cApplication::kSafeModeFile, &flag, sizeof(flag)));
            }
        }));
    cApplication* app = ensureStarted();
    EXPECT_EQ(app->mLevelOfDetail, c.expected);
    EXPECT_EQ(app->isSafeMode(), c.leftoverSafeMode);
    // The bgfx reset flags follow the level: any level but 0 sets the two bits.
    EXPECT_EQ((app->getEngine()->getBgfxResetFlags() & cApplication::kDetailResetFlags) != 0,
              c.expected != 0);
    // The flag is written again at once and only goes when the base scene runs.
    Tovk::shared_ptr<Tovk::cFile> flag =
        Tovk::cFileManager::mSingleton->loadPersistentData(cApplication::kSafeModeFile);
    ASSERT_TRUE(flag && flag->getSize() == 4u);
    int value = 0;
    std::memcpy(&value, flag->getData(), sizeof(value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(app->eraseSafeModeFlag());
    EXPECT_FALSE(app->isSafeMode());
    EXPECT_EQ(Tovk::cFileManager::mSingleton->loadPersistentData(cApplication::kSafeModeFile)->getSize(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Levels, AppDetailTest,
                         ::testing::Values(sDetailCase{"FirstStartDefault", -1, false, 0},
                                           sDetailCase{"Kept", 2, false, 2},
                                           sDetailCase{"AboveTheRange", 250, false, 100},
                                           sDetailCase{"SafeModeAfterCrash", 2, true, 0}),
                         [](const ::testing::TestParamInfo<sDetailCase>& info) { return info.param.name; });

TEST_F(AppTest, PowerSaveModeHalvesTheFrameRate)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    ASSERT_TRUE(writeEarlierRun([](Tovk::cConfig& config, Tovk::cFileManager&)
                                { config.setInt(cApplication::kKeyPowerSaveMode, 1); }));
    ensureStarted();
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 30.0);
}

TEST_F(AppTest, DetailPreambleTable)
{
    const std::string tail = "#define _F06_\n";
    const std::string top =
        "#define _FLAG_SHADOWMAP\n#define _FLAG_COLORING\n#define _FLAG_VIGNETTE\n#define _FLAG_BLOOM\n";
    struct sCase
    {
        int level;
        const char* vendor;
        const char* system;
        std::string expected;
    };
    const sCase cases[] = {
        {0, "Mesa", "", "#define _DISABLE_NORMAL_AND_PARALLAX\n#define _DISABLE_REFRACT\n" + tail},
        {1, "Mesa", "",
         "#define _FLAG_COLORING\n#define _DISABLE_NORMAL_AND_PARALLAX\n#define _FLAG_BLOOM\n"
         "#define _FLAG_BLOOM_NO_BLUR\n" +
             tail},
        {2, "Mesa", "", "#define _FLAG_COLORING\n#define _FLAG_VIGNETTE\n#define _FLAG_BLOOM\n" + tail},
        {3, "Mesa", "", top + tail},
        {100, "Mesa", "", top + tail},
        {2, "ARM", "android 23",
         "#define _FLAG_COLORING\n#define _FLAG_VIGNETTE\n#define _FLAG_BLOOM\n" + tail +
             "#define _FLAG_BLOOM_NO_PINGPONG\n"},
        {3, "ARM Ltd", "android 23", top + tail + "#define _FLAG_BLOOM_NO_PINGPONG\n"},
        {3, "ARM", "android 24", top + tail},
        {3, "Qualcomm", "android 23", top + tail},
        {3, nullptr, "android 23", top + tail},
    };
    for (const sCase& c : cases)
        EXPECT_EQ(cApplication::buildDetailPreamble(c.level, c.vendor, c.system), c.expected)
            << "level " << c.level << " vendor " << (c.vendor ? c.vendor : "(none)") << " " << c.system;
}

TEST(AppSeed, TheSeedPropertyReplacesTheClockOnlyWhenItIsANumber)
{
    struct sCase
    {
        const char* value;
        bool fromProperty;
        long expected;
    };
    const sCase cases[] = {
        {"12345", true, 12345}, {"18446744073709551615", true, -1}, // the launcher takes any 64-bit seed
        {"12a", false, 0},      {"-5", false, 0},
        {"", false, 0},
    };
    for (const sCase& c : cases)
    {
        ASSERT_EQ(__system_property_set(cApplication::kSeedProperty, c.value), 0);
        const long before = static_cast<long>(std::time(nullptr));
        const long seed = cApplication::randomSeed();
        const long after = static_cast<long>(std::time(nullptr));
        if (c.fromProperty)
            EXPECT_EQ(seed, c.expected) << c.value;
        else
            EXPECT_TRUE(seed >= before && seed <= after) << "'" << c.value << "' gave " << seed;
    }
}

TEST_F(AppTest, ShadowMapSizeOnlyAtTheTopLevel)
{
    cApplication* app = ensureStarted();
    const float before = r3dGetOption(r3dBgfx::EngineOptions::ShadowMapSize);
    ASSERT_NE(before, 2048.0f);
    app->mLevelOfDetail = 2;
    app->setupLevelOfDetail(true);
    EXPECT_EQ(r3dGetOption(r3dBgfx::EngineOptions::ShadowMapSize), before);
    EXPECT_EQ(r3dGetOption(r3dBgfx::EngineOptions::MipSkip), 0.0f);
    EXPECT_EQ(r3dGetOption(r3dBgfx::EngineOptions::PointSampledShadows), 1.0f);
    EXPECT_EQ(app->getEngine()->getBgfxResetFlags() & cApplication::kDetailResetFlags,
              cApplication::kDetailResetFlags);
    app->mLevelOfDetail = 3;
    app->setupLevelOfDetail(true);
    EXPECT_EQ(r3dGetOption(r3dBgfx::EngineOptions::ShadowMapSize), 2048.0f);
    // A level below the table draws as the top one, shadow map included.
    r3dSetOption(r3dBgfx::EngineOptions::ShadowMapSize, before);
    app->mLevelOfDetail = -1;
    app->setupLevelOfDetail(true);
    EXPECT_EQ(r3dGetOption(r3dBgfx::EngineOptions::ShadowMapSize), 2048.0f);
    app->mLevelOfDetail = 0;
    app->setupLevelOfDetail(true);
    EXPECT_EQ(app->getEngine()->getBgfxResetFlags() & cApplication::kDetailResetFlags, 0u);
}

shell::Event touchRecord()
{
    shell::Event event;
    event.type = shell::eEventType::TouchBegan;
    return event;
}

TEST_F(AppTest, FrameTakesTheQueuedInputUpToAStopRecord)
{
    cApplication* app = ensureStarted();
    drawFrame();
    shell::Director* director = shell::Director::sharedDirector();
    call(sView, "onTouchBegan", "(IFFI)V", 1, 10.0, 20.0, 1);
    call(sView, "onMouseWheel", "(I)V", 2);
    EXPECT_TRUE(drawFrame());
    shell::Event event;
    EXPECT_FALSE(director->getEvent(event)); // all taken

    // A stop record ends the step at once: what is behind it waits, and no update runs.
    shell::Event stop;
    stop.type = cApplication::kEventStopFrame;
    director->appendEvent(stop);
    director->appendEvent(touchRecord());
    const int guiFrame = Tovk::cGuiManager::mSingleton->getFrameCounter();
    EXPECT_FALSE(app->step(0.016f));
    EXPECT_EQ(Tovk::cGuiManager::mSingleton->getFrameCounter(), guiFrame + 1); // beginFrame ran before
    EXPECT_TRUE(app->step(0.016f));
    EXPECT_FALSE(director->getEvent(event)); // the touch went in the next step
}

/// The power-saving switch the device bridge last gave the desktop's device class.
bool autoPowerSave()
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> type(env->FindClass("com/utils/DeviceAndSystem"));
    LocalRef<jobject> device(env->CallStaticObjectMethod(
        type, env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/DeviceAndSystem;")));
    JavaVm::expectNoException("DeviceAndSystem.getInstance");
    const jboolean on = env->CallBooleanMethod(device, env->GetMethodID(type, "isAutoPowerSave", "()Z"));
    JavaVm::expectNoException("isAutoPowerSave");
    return on != JNI_FALSE;
}

/// Reports a controller to the launcher's side of the controller input.
void controllerInput(const char* method, const char* signature, int id, int type = 0, int layout = 0)
{
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> input(env->FindClass("com/utils/GameControllerInput"));
    LocalRef<jobject> instance(env->CallStaticObjectMethod(
        input, env->GetStaticMethodID(input, "getInstance", "()Lcom/utils/GameControllerInput;")));
    JavaVm::expectNoException("GameControllerInput.getInstance");
    env->CallVoidMethod(instance, env->GetMethodID(input, method, signature), id, type, layout);
    JavaVm::expectNoException(method);
}

/// Notes the power-saving switch at the moment a controller's connect record reaches the GUI.
struct tConnectWatcher : public Tovk::cWeakPtrBase
{
    bool onEvent(Tovk::cWidget*, Tovk::sGuiEvent& event)
    {
        if (event.type == shell::eEventType::ControllerConnected)
            powerSaveAtConnect.push_back(autoPowerSave());
        return false;
    }
    std::vector<bool> powerSaveAtConnect;
};

TEST_F(AppTest, ControllerTurnsPowerSavingOffBeforeItsConnectReachesTheGui)
{
    ensureStarted();
    drawFrame();
    EXPECT_TRUE(autoPowerSave()); // no controller since start-up
    tConnectWatcher watcher;
    Tovk::cGuiManager::mSingleton->getRootWidget()->setEventHandler(&watcher, &tConnectWatcher::onEvent);

    controllerInput("onControllerConnected", "(III)V", 3, 1, 0);
    ASSERT_TRUE(drawFramesUntil([&] { return !watcher.powerSaveAtConnect.empty(); }));
    EXPECT_EQ(watcher.powerSaveAtConnect, std::vector<bool>{false});

    controllerInput("onControllerDisconnected", "(I)V", 3);
    EXPECT_TRUE(drawFramesUntil([] { return autoPowerSave(); }));
}

TEST_F(AppTest, PausedFramesOnlyClearTheScreen)
{
    cApplication* app = ensureStarted();
    Tovk::cGuiManager* gui = Tovk::cGuiManager::mSingleton;
    call(sActivity, "onPause", "()V");
    EXPECT_TRUE(shell::Director::sharedDirector()->isPaused());
    EXPECT_FALSE(shell::Director::sharedDirector()->isRenderingEnabled());
    EXPECT_DOUBLE_EQ(javaInterval(), 0.25);
    const int guiFrame = gui->getFrameCounter();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(app->step(0.016f));
    EXPECT_TRUE(drawFrame());
    EXPECT_EQ(gui->getFrameCounter(), guiFrame); // no frame was begun
    const auto pixel = GlContext::get()->readPixel(1, 1);
    EXPECT_EQ(pixel[0], 0);

    call(sActivity, "onResume", "()V");
    EXPECT_FALSE(shell::Director::sharedDirector()->isPaused());
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);
    EXPECT_TRUE(drawFrame());
    EXPECT_EQ(gui->getFrameCounter(), guiFrame + 1);
}

/// A background engine task that takes a while and notes when it has finished.
struct tSlowStep : public Tovk::cWeakPtrBase
{
    void run(int)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        finished = true;
    }
    std::atomic<bool> finished{false};
};

TEST_F(AppTest, PauseWaitsForThePhysicsStepBeforeSaving)
{
    // No frame joins the step of the last drawn frame while the game is away, so the save does.
    cApplication* app = ensureStarted();
    Tovk::cGameEngine* engine = app->getEngine();
    tSlowStep step;
    engine->registerTask(Tovk::eGameEngineTask::Background, &step,
                         Tovk::sGameEngineTask::tDelegate(&step, &tSlowStep::run));
    const uint32_t saves = settings().getSaveCounter();
    EXPECT_TRUE(drawFrame());
    ASSERT_FALSE(step.finished); // still on its worker as the frame ends
    call(sActivity, "onPause", "()V");
    EXPECT_TRUE(step.finished);
    EXPECT_EQ(engine->getBackgroundGroup(), 0u);
    EXPECT_EQ(settings().getSaveCounter(), saves + 1);
    EXPECT_FALSE(std::filesystem::is_empty(sFolder / "save")); // the settings went to this run's folder
    call(sActivity, "onResume", "()V");
}

TEST_F(AppTest, SaveWritesTheLevelAndTheManagersThatExist)
{
    cApplication* app = ensureStarted();
    Tovk::cConfig& config = settings();
    // Before the splash state made the managers: the level alone.
    app->mLevelOfDetail = 2;
    app->saveConfig(false);
    EXPECT_EQ(config.getInt(cApplication::kKeyLevelOfDetail, -1), 2);
    void* blob = nullptr;
    unsigned size = 0;
    EXPECT_FALSE(config.getBlob(cUserData::kBlobName, &blob, &size));

    // The progress saves through the application's services.
    cUserData progress(&app->getUserDataServices());
    const uint32_t saves = config.getSaveCounter();
    app->getUserDataServices().saveConfig(true);
    EXPECT_TRUE(config.getBlob(cUserData::kBlobName, &blob, &size));
    EXPECT_GT(size, 0u);
    EXPECT_EQ(config.getSaveCounter(), saves + 1);
    // Without the cloud's copy seen no upload starts.
    EXPECT_FALSE(progress.isUploadInProgress());

    // The achievements and the mission slots go in the same save, once they exist.
    EXPECT_FALSE(config.getBlob("Achievement_", &blob, &size)); // nobody signed in: the empty id
    EXPECT_FALSE(config.getInt("Mission0Type", nullptr));
    cAchievementData achievements(&app->getAchievementServices());
    achievements.setupAchievements();
    cMissionManager missions;
    app->saveConfig(false);
    EXPECT_TRUE(config.getBlob("Achievement_", &blob, &size));
    EXPECT_GT(size, 0u);
    for (const char* key : {"Mission0Type", "Mission1Type", "Mission2Type"})
        EXPECT_EQ(config.getInt(key, 0), cMissionManager::kEmptySlotType) << key;
    EXPECT_EQ(config.getSaveCounter(), saves + 2);
}

TEST_F(AppTest, SecondInitRebuildsBehindTheLoadingWindow)
{
    ensureStarted();
    MyApplication* application = getMyApplication();
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    config->setInt("UnsavedMark", 7); // a reload would lose it
    EXPECT_FALSE(staticBoolean(kActivityClass, "isLoadingWindowShown"));

    // The context is lost on another thread's watch; the new one makes this the main thread again.
    std::thread([] { Tovk::cTaskManager::setCurrentThreadAsMainThread(); }).join();
    ASSERT_TRUE(GlContext::get()->recreate());
    createSurface(800, 480);
    EXPECT_EQ(getMyApplication(), application); // the game lives on
    EXPECT_EQ(Tovk::cConfig::mSingleton, config);
    EXPECT_EQ(config->getInt("UnsavedMark", 0), 7);
    EXPECT_TRUE(application->isResetting());
    EXPECT_EQ(Tovk::cTaskManager::getThreadID(), 0);
    EXPECT_TRUE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> activityClass(env->FindClass(kActivityClass));
    LocalRef<jstring> text(static_cast<jstring>(env->CallStaticObjectMethod(
        activityClass,
        env->GetStaticMethodID(activityClass, "getLoadingWindowText", "()Ljava/lang/String;"))));
    JavaVm::expectNoException("getLoadingWindowText");
    EXPECT_EQ(shell::JniHelper::jstring2string(text), "Dusktrail Run");

    // Input waits while the device is rebuilt: the game's step does not run.
    shell::Director::sharedDirector()->appendEvent(touchRecord());
    // One phase a frame behind the loading window: restart the device, remake the renderer's
    // objects, reload the GUI's textures, load what is queued (nothing, so the last is done at once).
    for (int phase = 0; phase <= 3; ++phase)
    {
        EXPECT_TRUE(application->isResetting());
        EXPECT_EQ(application->getResetPhase(), phase);
        EXPECT_TRUE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
        EXPECT_TRUE(drawFrame());
    }
    EXPECT_FALSE(application->isResetting());
    EXPECT_FALSE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
    shell::Event event;
    ASSERT_TRUE(shell::Director::sharedDirector()->getEvent(event));
    EXPECT_EQ(event.type, shell::eEventType::TouchBegan);
    EXPECT_TRUE(drawFrame());
}

TEST_F(AppTest, CutoutChangeReachesTheWindowOnce)
{
    ensureStarted();
    Tovk::cLogger logger;
    // A notch on the left, as the window starts without one; two frames so that it is followed.
    call(sActivity, "onCutoutChanged", "(FFFF)V", 0.1, 0.0, 0.0, 0.0);
    drawFrame();
    drawFrame();
    EXPECT_EQ(Tovk::cGuiManager::mSingleton->getSafeAreaInsets().x, 80.0f); // 0.1 × 800

    testing::internal::CaptureStderr();
    // The phone turns over: the notch is on the right now.
    call(sActivity, "onCutoutChanged", "(FFFF)V", 0.0, 0.1, 0.0, 0.0);
    drawFrame(); // the change waits in the main-thread queue until this frame's end
    drawFrame();
    drawFrame(); // unchanged: nothing more
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = "Inset changed left:0 right:80 top:0 bottom:0";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("Inset changed", first + 1), std::string::npos) << log;
    const Tovk::sGuiVec4 insets = Tovk::cGuiManager::mSingleton->getSafeAreaInsets();
    EXPECT_EQ(insets.x, 0.0f);
    EXPECT_EQ(insets.y, 80.0f);
}

/// The play position of a source, in samples.
ALint sampleOffset(ALuint source)
{
    ALint offset = 0;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    return offset;
}

TEST_F(AppTest, BackgroundPausesTheSoundDevice)
{
    ensureStarted();
    Tovk::cAudioEngine* audio = Tovk::cAudioEngine::mSingleton;
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(audio->hasDevice()); // the null output needs no sound card
    constexpr int kRate = 22050;
    constexpr auto kListen = std::chrono::milliseconds(200);
    const std::vector<short> silence(kRate, 0); // one second, looped
    ALuint buffer = 0;
    ALuint source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, silence.data(),
                 static_cast<ALsizei>(silence.size() * sizeof(short)), kRate);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, AL_TRUE);
    alSourcePlay(source);
    ASSERT_EQ(alGetError(), AL_NO_ERROR);

    call(sActivity, "onPause", "()V");
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a mix already under way ends
    const ALint paused = sampleOffset(source);
    std::this_thread::sleep_for(kListen);
    EXPECT_EQ(sampleOffset(source), paused);

    call(sActivity, "onResume", "()V");
    std::this_thread::sleep_for(kListen);
    EXPECT_NE(sampleOffset(source), paused);

    alSourceStop(source);
    alDeleteSources(1, &source);
    alDeleteBuffers(1, &buffer);
}

TEST_F(AppTest, CloudSyncQuestionGoesToTheActivity)
{
    setProperty("dusktrail.cloudSyncDisabled", "false");
    EXPECT_FALSE(isCloudSyncDisabled());
    setProperty("dusktrail.cloudSyncDisabled", "true");
    EXPECT_TRUE(isCloudSyncDisabled());
}

TEST_F(AppTest, CloudSyncEnabledStartsWithTheFlagClear)
{
    if (testsupport::ranInOwnProcess(getMyApplication() == nullptr))
        return;
    setProperty("dusktrail.cloudSyncDisabled", "false");
    cApplication* app = ensureStarted();
    EXPECT_EQ(app->getDebugFeatures() & cApplication::kDebugCloudSyncDisabled, 0);
    cUserData progress(&app->getUserDataServices());
    EXPECT_TRUE(app->isCloudSaveEnabled());
    progress.setCloudEnabled(false);
    EXPECT_FALSE(app->isCloudSaveEnabled());
    // Nobody is signed in: no load starts.
    progress.setCloudEnabled(true);
    app->startSync();
    EXPECT_EQ(progress.getCloudState(), cUserData::kCloudNotLoaded);
}

} // namespace
} // namespace apptest
