#pragma once

#include "Core/files/cConfig.h"
#include "Core/files/cFileManager.h"
#include "Core/shell/JniHelper.h"
#include "Game/App/AppExports.h"
#include "Game/App/MyApplication.h"
#include "Game/App/cApplication.h"
#include "Support/GlContext.h"
#include "Support/JavaVm.h"
#include "Support/OwnProcess.h"
#include "Support/ScratchFolder.h"
#include "Support/ShellNatives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdarg>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace apptest
{

using testsupport::GlContext;
using testsupport::JavaVm;
using testsupport::LocalRef;

constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";

/// The game started as the launcher starts it: activity, surface and frames through Java. The game
/// starts once per process: ctest runs every case in a process of its own, and a case that needs a
/// first start, met in a process where the game already runs, runs again alone in a child process.
class AppTest : public ::testing::Test
{
public:
    static void SetUpTestSuite()
    {
        JavaVm::env();
        // The settings and the compiled-program cache go to this process's own folder.
        sFolder = testsupport::scratchFolder("app");
        std::filesystem::remove_all(sFolder);
        std::filesystem::create_directories(sFolder);
        setProperty("dusktrail.saveDir", (sFolder / "save").string());
        setProperty("dusktrail.cacheDir", (sFolder / "cache").string());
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

    static void setProperty(const char* name, const std::string& value)
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> system(env->FindClass("java/lang/System"));
        jmethodID set = env->GetStaticMethodID(system, "setProperty",
                                               "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        LocalRef<jstring> key(env->NewStringUTF(name));
        LocalRef<jstring> text(env->NewStringUTF(value.c_str()));
        LocalRef<jobject> previous(env->CallStaticObjectMethod(system, set, key.get(), text.get()));
        JavaVm::expectNoException("System.setProperty");
    }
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
    static void callStatic(const char* className, const char* method, const char* signature, ...)
    {
        JNIEnv* env = JavaVm::env();
        LocalRef<jclass> type(env->FindClass(className));
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(type, env->GetStaticMethodID(type, method, signature), args);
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
    /// Draws frames until the condition holds; false when it did not within about two seconds.
    static bool drawFramesUntil(const std::function<bool()>& condition)
    {
        for (int frame = 0; frame < 200; ++frame)
        {
            if (condition())
                return true;
            drawFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return condition();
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
    /// The surface is created: the first time this starts the game.
    static void createSurface(int width, int height)
    {
        call(sView, "onSurfaceCreated", "(II)V", width, height);
    }
    /// Starts the game unless an earlier case of this process did.
    static cApplication* ensureStarted()
    {
        if (!getMyApplication())
            createSurface(800, 480);
        return getMyApplication()->getApplication();
    }
    /// Writes the settings store (and leftover persistent files) as an earlier run left them. Only
    /// before the game starts; false (and the case skips) once it runs in this process.
    static bool writeEarlierRun(const std::function<void(Tovk::cConfig&, Tovk::cFileManager&)>& write)
    {
        if (getMyApplication())
            return false;
        Tovk::cFileManager files;
        Tovk::cConfig config(cApplication::kConfigFileName, Tovk::cConfig::getBuildKey());
        write(config, files);
        EXPECT_TRUE(config.save());
        return true;
    }
    static Tovk::cConfig& settings()
    {
        EXPECT_NE(Tovk::cConfig::mSingleton, nullptr);
        return *Tovk::cConfig::mSingleton;
    }

    static jobject sActivity;
    static jobject sView;
    static std::filesystem::path sFolder;
};

inline jobject AppTest::sActivity = nullptr;
inline jobject AppTest::sView = nullptr;
inline std::filesystem::path AppTest::sFolder;

} // namespace apptest
