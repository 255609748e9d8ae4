#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/JniHelper.h"
#include "Core/shell/JniWrappers.h"
#include "Game/App/AppExports.h"
#include "Game/App/MyApplication.h"
#include "Game/App/cApplication.h"
#include "Platform/android/log.h"

#include <algorithm>

namespace
{
MyApplication* gApplication = nullptr;
/// The activity's class; the game's own activity derives from it and inherits the static answer.
constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";

void startApplication(int width, int height)
{
    shell::hideLoadingWindowJNI();
    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    // The game runs in landscape: the longer side is the width.
    view->setFrameSize(static_cast<float>(std::max(width, height)),
                       static_cast<float>(std::min(width, height)));
    shell::Director* director = shell::Director::sharedDirector();
    director->setOpenGLView(view);
    director->setDeltaTimeSmoothing(true);
    gApplication = new MyApplication();
    if (isCloudSyncDisabled())
    {
        __android_log_write(ANDROID_LOG_DEBUG, MyApplication::kLogTag, "nativeInit - CloudSyncDisabled");
        gApplication->setDebugFeatures(cApplication::kDebugCloudSyncDisabled);
    }
    gApplication->run();
}

/// States, worlds and widgets live on; the frames that follow rebuild the graphics device.
void restartGraphics()
{
    gApplication->startGraphicsReset();
    if (Tovk::cTaskManager::mSingleton)
        Tovk::cTaskManager::setCurrentThreadAsMainThread();
    shell::showLoadingWindowJNI(MyApplication::kGameTitle);
}

} // namespace

MyApplication* getMyApplication()
{
    return gApplication;
}

extern "C"
{

    JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
    {
        __android_log_write(ANDROID_LOG_DEBUG, MyApplication::kLogTag, "JNI_OnLoad");
        shell::JniHelper::setJavaVM(vm);
        return JNI_VERSION_1_4;
    }

    // Java calls this on its GL thread whenever a GL context was created: once at start, and again
    // after the old context was lost.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height)
    {
        __android_log_write(ANDROID_LOG_DEBUG, MyApplication::kLogTag, "nativeInit");
        if (!gApplication)
            startApplication(width, height);
        else
            restartGraphics();
    }

    JNIEXPORT bool isCloudSyncDisabled()
    {
        shell::JniMethodInfo_ method;
        if (!shell::JniHelper::getStaticMethodInfo(method, kActivityClass, "isCloudSyncDisabled", "()Z"))
            return false;
        const jboolean disabled = method.env->CallStaticBooleanMethod(method.classID, method.methodID);
        const bool threw = shell::JniHelper::clearException(method.env, "isCloudSyncDisabled");
        method.env->DeleteLocalRef(method.classID);
        return !threw && disabled;
    }

} // extern "C"
