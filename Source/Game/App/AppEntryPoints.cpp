#include "Core/engine/cTaskManager.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/JniHelper.h"
#include "Core/shell/JniWrappers.h"
#include "Game/App/AppExports.h"
#include "Game/App/MyApplication.h"

#include <algorithm>

namespace
{
MyApplication* gApplication = nullptr;
constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";

void startApplication(int width, int height)
{
    shell::EGLView* view = shell::EGLView::sharedOpenGLView();
    // The game runs in landscape: the longer side is the width.
    view->setFrameSize(static_cast<float>(std::max(width, height)),
                       static_cast<float>(std::min(width, height)));
    shell::Director* director = shell::Director::sharedDirector();
    director->setOpenGLView(view);
    director->setDeltaTimeSmoothing(true);
    gApplication = new MyApplication();
    gApplication->setCloudSyncDisabled(isCloudSyncDisabled());
    gApplication->run();
}

void restartGraphics()
{
    gApplication->startGraphicsReset();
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
        shell::JniHelper::setJavaVM(vm);
        return JNI_VERSION_1_4;
    }

    // Java calls this on its GL thread whenever a GL context was created: once at start, and again
    // after the old context was lost.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeInit(JNIEnv*, jclass, jint width,
                                                                                jint height)
    {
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
