// The natives of com/velmoragames/shell/ShellActivity and ShellHelper.
#include "Core/engine/cTaskManager.h"
#include "Core/shell/EGLView.h"
#include "Core/shell/JniHelper.h"
#include "Core/shell/JniWrappers.h"
#include "Core/shell/ShellExports.h"

#include <string>
#include <vector>

extern "C"
{

    // The activity reports a cutout on its UI thread, not the GL thread: the view's insets belong to
    // the main thread, so the change waits in the main-thread queue, which keeps it even when it
    // comes before the engine exists.
    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellActivity_nativeCutoutChanged(
        JNIEnv*, jclass, jfloat left, jfloat right, jfloat top, jfloat bottom)
    {
        Tovk::cTaskManager::runOnMainThread(
            [=]
            { shell::EGLView::sharedOpenGLView()->setFrameSafeAreaInsetPercent(left, right, top, bottom); });
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellHelper_nativeSetApkPath(JNIEnv* env, jclass,
                                                                                    jstring path)
    {
        shell::setApkPath(shell::JniHelper::jstring2string(env, path));
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellHelper_nativeSetEditTextDialogResult(
        JNIEnv* env, jclass, jbyteArray text)
    {
        std::string bytes;
        if (text)
        {
            bytes.resize(static_cast<size_t>(env->GetArrayLength(text)));
            env->GetByteArrayRegion(text, 0, static_cast<jsize>(bytes.size()),
                                    reinterpret_cast<jbyte*>(bytes.data()));
        }
        // The callback gets a terminated string; std::string keeps the terminator after the bytes.
        shell::dispatchEditTextDialogResult(bytes.c_str());
    }

} // extern "C"
