#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/JniHelper.h"
#include "Game/App/AppExports.h"
#include "Game/App/MyApplication.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"
#include "Support/JavaVm.h"
#include "Support/ShellNatives.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::GlContext;
using testsupport::JavaVm;
using testsupport::LocalRef;

namespace
{

constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";
// A running frame's colour in bytes: 0.06, 0.07 and 0.12 of 255.
constexpr int kDarkRed = 15, kDarkGreen = 18, kDarkBlue = 31;

/// The game started as the launcher starts it: activity, surface and frames through Java.
class AppTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        JavaVm::env();
        // The game's settings and its compiled-program cache go to a folder of this run's own, not
        // to the user's folders.
        sFolder = std::filesystem::temp_directory_path() / ("app-" + std::to_string(::getpid()));
        std::filesystem::remove_all(sFolder);
        std::filesystem::create_directories(sFolder);
        testsupport::setJavaProperty("dusktrail.saveDir", (sFolder / "save").string());
        testsupport::setJavaProperty("dusktrail.cacheDir", (sFolder / "cache").string());
        ASSERT_NE(GlContext::get(), nullptr);
        testsupport::bindShellNatives(&Java_com_velmoragames_shell_ShellRenderer_nativeInit);
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> activityClass(env->FindClass(kActivityClass));
        jobject created = env->NewObject(activityClass, env->GetMethodID(activityClass, "<init>", "()V"));
        JavaVm::expectNoException("new ShellActivity");
        sActivity = env->NewGlobalRef(created);
        env->DeleteLocalRef(created);
        call(sActivity, "onCreate", "()V");
        jobject view = env->CallObjectMethod(
            sActivity, env->GetMethodID(activityClass, "getGLSurfaceView",
                                        "()Lcom/velmoragames/shell/ShellGLSurfaceView;"));
        JavaVm::expectNoException("getGLSurfaceView");
        sView = env->NewGlobalRef(view);
        env->DeleteLocalRef(view);
    }

    static void TearDownTestSuite() { std::filesystem::remove_all(sFolder); }

    static void call(jobject target, const char* method, const char* signature, ...)
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->GetObjectClass(target));
        va_list args;
        va_start(args, signature);
        env->CallVoidMethodV(target, env->GetMethodID(type, method, signature), args);
        va_end(args);
        JavaVm::expectNoException(method);
    }
    static bool drawFrame()
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->GetObjectClass(sView));
        const jboolean drawn = env->CallBooleanMethod(sView, env->GetMethodID(type, "onDrawFrame", "()Z"));
        JavaVm::expectNoException("onDrawFrame");
        return drawn != JNI_FALSE;
    }
    static bool staticBoolean(const char* className, const char* method)
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->FindClass(className));
        const jboolean value =
            env->CallStaticBooleanMethod(type, env->GetStaticMethodID(type, method, "()Z"));
        JavaVm::expectNoException(method);
        return value != JNI_FALSE;
    }
    static double javaInterval()
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->FindClass("com/velmoragames/shell/ShellRenderer"));
        const double value =
            env->CallStaticDoubleMethod(type, env->GetStaticMethodID(type, "getAnimationInterval", "()D"));
        JavaVm::expectNoException("getAnimationInterval");
        return value;
    }
    static void expectPixel(int red, int green, int blue)
    {
        const auto pixel = GlContext::get()->readPixel(1, 1);
        EXPECT_NEAR(pixel[0], red, 1);
        EXPECT_NEAR(pixel[1], green, 1);
        EXPECT_NEAR(pixel[2], blue, 1);
    }
    /// The surface is created: the first time this starts the game.
    static void createSurface(int width, int height)
    {
        call(sView, "onSurfaceCreated", "(II)V", width, height);
    }
    /// Starts the game unless an earlier test of this process did.
    static void ensureStarted()
    {
        if (!getMyApplication())
            createSurface(800, 480);
    }

    static jobject sActivity;
    static jobject sView;
    static std::filesystem::path sFolder;
};

jobject AppTest::sActivity = nullptr;
jobject AppTest::sView = nullptr;
std::filesystem::path AppTest::sFolder;

TEST_F(AppTest, OnLoadKeepsTheVm)
{
    shell::JniHelper::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(JavaVm::vm(), nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(shell::JniHelper::getJavaVM(), JavaVm::vm());
}

TEST_F(AppTest, NothingRunsBeforeTheFirstInit)
{
    // Declared before every test that starts the game, so it runs first in any process.
    ASSERT_EQ(getMyApplication(), nullptr);
    call(sActivity, "onResume", "()V");
    call(sActivity, "onPause", "()V");
    EXPECT_EQ(getMyApplication(), nullptr);
    EXPECT_FALSE(drawFrame()); // the renderer has no surface yet
}

TEST_F(AppTest, FirstInitStartsTheGameInLandscape)
{
    // Declared before every test that starts the game, so it runs first in any process.
    ASSERT_EQ(getMyApplication(), nullptr);
    createSurface(480, 800);
    MyApplication* application = getMyApplication();
    ASSERT_NE(application, nullptr);
    EXPECT_EQ(shell::Application::sharedApplication(), application);
    shell::EGLViewProtocol* view = shell::Director::sharedDirector()->getOpenGLView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize().width, 800.0f);
    EXPECT_EQ(view->getFrameSize().height, 480.0f);
    EXPECT_TRUE(application->isCloudSyncDisabled()); // a desktop has no cloud saves
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);

    EXPECT_TRUE(drawFrame());
    expectPixel(kDarkRed, kDarkGreen, kDarkBlue);
}

TEST_F(AppTest, FrameTakesTheQueuedInput)
{
    ensureStarted();
    MyApplication* application = getMyApplication();
    const unsigned before = application->getEventCount();
    call(sView, "onTouchBegan", "(IFFI)V", 1, 10.0, 20.0, 1);
    call(sView, "onMouseWheel", "(I)V", 2);
    // A cutout reported by the activity waits for the frame's main-thread calls.
    call(sActivity, "onCutoutChanged", "(FFFF)V", 0.05, 0.0, 0.0, 0.0);
    EXPECT_TRUE(drawFrame());
    EXPECT_EQ(application->getEventCount(), before + 2);
    shell::Event event;
    EXPECT_FALSE(shell::Director::sharedDirector()->getEvent(event));
    float left = 0.0f;
    shell::Director::sharedDirector()->getOpenGLView()->getFrameSafeAreaInset(&left, nullptr, nullptr,
                                                                              nullptr);
    EXPECT_EQ(left, 40.0f); // ceil(0.05 × 800)
}

TEST_F(AppTest, PausedFramesComeSlowlyAndBlack)
{
    ensureStarted();
    call(sActivity, "onPause", "()V");
    EXPECT_TRUE(shell::Director::sharedDirector()->isPaused());
    EXPECT_DOUBLE_EQ(javaInterval(), 0.25);
    EXPECT_TRUE(drawFrame());
    expectPixel(0, 0, 0);

    call(sActivity, "onResume", "()V");
    EXPECT_FALSE(shell::Director::sharedDirector()->isPaused());
    EXPECT_DOUBLE_EQ(javaInterval(), 1.0 / 60.0);
    EXPECT_TRUE(drawFrame());
    expectPixel(kDarkRed, kDarkGreen, kDarkBlue);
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
    // No frame joins the step of the last drawn frame while the game is away, so the pause does.
    ensureStarted();
    Tovk::cGameEngine* engine = getMyApplication()->getEngine();
    ASSERT_NE(engine, nullptr);
    tSlowStep step;
    engine->registerTask(Tovk::eGameEngineTask::Background, &step,
                         Tovk::sGameEngineTask::tDelegate(&step, &tSlowStep::run));
    EXPECT_TRUE(drawFrame());
    ASSERT_FALSE(step.finished); // still on its worker as the frame ends
    call(sActivity, "onPause", "()V");
    EXPECT_TRUE(step.finished);
    EXPECT_EQ(engine->getBackgroundGroup(), 0u);
    EXPECT_FALSE(std::filesystem::is_empty(sFolder / "save")); // the settings went to this run's folder
    call(sActivity, "onResume", "()V");
}

TEST_F(AppTest, SecondInitRebuildsBehindTheLoadingWindow)
{
    ensureStarted();
    MyApplication* application = getMyApplication();
    EXPECT_FALSE(staticBoolean(kActivityClass, "isLoadingWindowShown"));

    // The context is lost on another thread's watch; the new one makes this the main thread again.
    std::thread([] { Tovk::cTaskManager::setCurrentThreadAsMainThread(); }).join();
    ASSERT_TRUE(GlContext::get()->recreate());
    createSurface(800, 480);
    EXPECT_EQ(getMyApplication(), application); // the game lives on
    EXPECT_TRUE(application->isGraphicsResetPending());
    EXPECT_EQ(Tovk::cTaskManager::getThreadID(), 0);
    EXPECT_TRUE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> activityClass(env->FindClass(kActivityClass));
    LocalRef<jstring> text(static_cast<jstring>(env->CallStaticObjectMethod(
        activityClass,
        env->GetStaticMethodID(activityClass, "getLoadingWindowText", "()Ljava/lang/String;"))));
    JavaVm::expectNoException("getLoadingWindowText");
    EXPECT_EQ(shell::JniHelper::jstring2string(text), "Dusktrail Run");

    // One phase a frame behind the loading window: restart the device, remake the renderer's
    // objects, reload the GUI's textures, load what is queued (nothing, so the last is done at once).
    for (int phase = 0; phase <= 3; ++phase)
    {
        EXPECT_TRUE(application->isGraphicsResetPending());
        EXPECT_EQ(application->getResetPhase(), phase);
        EXPECT_TRUE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
        EXPECT_TRUE(drawFrame());
    }
    EXPECT_FALSE(application->isGraphicsResetPending());
    EXPECT_FALSE(staticBoolean(kActivityClass, "isLoadingWindowShown"));
    EXPECT_TRUE(drawFrame());
    expectPixel(kDarkRed, kDarkGreen, kDarkBlue);
}

TEST_F(AppTest, CutoutChangeReachesTheWindowOnce)
{
    ensureStarted();
    Tovk::cLogger logger;
    // No cutout, as the window starts; two frames so that an earlier test's change is followed.
    call(sActivity, "onCutoutChanged", "(FFFF)V", 0.0, 0.0, 0.0, 0.0);
    drawFrame();
    drawFrame();

    testing::internal::CaptureStderr();
    // Fractions that are exact in binary, of the 800 × 480 frame: 100, 50, 120 and 0 pixels.
    call(sActivity, "onCutoutChanged", "(FFFF)V", 0.125, 0.0625, 0.25, 0.0);
    drawFrame(); // the change waits in the main-thread queue until this frame's end
    drawFrame();
    drawFrame(); // unchanged: nothing more
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = "Inset changed left:100 right:50 top:120 bottom:0";
    const size_t first = log.find(line);
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << log;
    EXPECT_EQ(log.find("Inset changed", first + 1), std::string::npos) << log;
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
    // OpenAL's null output mixes in real time without a sound card; the first device reads this.
    setenv("ALSOFT_DRIVERS", "null", 0);
    Tovk::cAudioEngine audio;
    ASSERT_TRUE(audio.hasDevice()); // the null output needs no sound card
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
    JNIEnv* env = JavaVm::env();
    LocalRef<jclass> system(env->FindClass("java/lang/System"));
    jmethodID setProperty = env->GetStaticMethodID(
        system, "setProperty", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    LocalRef<jstring> key(env->NewStringUTF("dusktrail.cloudSyncDisabled"));
    LocalRef<jstring> off(env->NewStringUTF("false"));
    LocalRef<jobject> previous(env->CallStaticObjectMethod(system, setProperty, key.get(), off.get()));
    JavaVm::expectNoException("setProperty");
    EXPECT_FALSE(isCloudSyncDisabled());
    LocalRef<jstring> on(env->NewStringUTF("true"));
    LocalRef<jobject> again(env->CallStaticObjectMethod(system, setProperty, key.get(), on.get()));
    JavaVm::expectNoException("setProperty");
    EXPECT_TRUE(isCloudSyncDisabled());
}

} // namespace
