// The natives of com/velmoragames/shell/ShellRenderer. Java calls them all on its GL thread,
// which is the main thread.
#include "Core/shell/Application.h"
#include "Core/shell/Director.h"
#include "Core/shell/EGLViewProtocol.h"
#include "Core/shell/JniHelper.h"
#include "Core/shell/KeyMap.h"
#include "Core/shell/ShellExports.h"

#include <algorithm>
#include <vector>

namespace
{

/// Touch sources that are no finger.
enum eTouchSource
{
    // These values are agreed with Java; any other source is handled as a touch and passed on to
    // the view unchanged.
    kSourceCapturedMouse = 2,
    kSourceMouse = 3,
};

// Null while the director has no view. The input handlers below test for that and drop the event,
// so a new one must do the same.
shell::EGLViewProtocol* view()
{
    return shell::Director::sharedDirector()->getOpenGLView();
}

/// The pointers of a Java touch report, copied out of its three arrays; a report whose arrays
/// differ in length keeps only the pointers all three describe.
struct sPointers
{
    // Index i in each vector describes the same pointer, so the three must keep equal lengths.
    std::vector<int> ids;
    std::vector<float> xs;
    std::vector<float> ys;

    sPointers(JNIEnv* env, jintArray javaIds, jfloatArray javaXs, jfloatArray javaYs)
    {
        // JNI's array functions must not be given null, so a report that lacks an array leaves all
        // three vectors empty and counts 0 pointers.
        if (!javaIds || !javaXs || !javaYs)
            return;
        // With lengths 3, 2 and 3 the count is 2, and the third id is dropped. No region read
        // below can then run past the end of its array, which would raise a Java exception.
        const jsize count = std::min(
            {env->GetArrayLength(javaIds), env->GetArrayLength(javaXs), env->GetArrayLength(javaYs)});
        ids.resize(static_cast<size_t>(count));
        xs.resize(static_cast<size_t>(count));
        ys.resize(static_cast<size_t>(count));
        // The region calls copy into the vectors, so no array elements stay held and nothing has
        // to be released.
        env->GetIntArrayRegion(javaIds, 0, count, ids.data());
        env->GetFloatArrayRegion(javaXs, 0, count, xs.data());
        env->GetFloatArrayRegion(javaYs, 0, count, ys.data());
    }
    int count() const { return static_cast<int>(ids.size()); }
};

} // namespace

extern "C"
{

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeRender(JNIEnv*, jclass)
    {
        shell::Director::sharedDirector()->frame();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnPause(JNIEnv*, jclass)
    {
        if (shell::Application* application = shell::Application::sharedApplication())
            application->applicationDidEnterBackground();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnResume(JNIEnv*, jclass)
    {
        shell::Application* application = shell::Application::sharedApplication();
        // Needs a view as well as an application; a resume without either is dropped, not kept for
        // later.
        if (application && shell::Director::sharedDirector()->getOpenGLView())
            application->applicationWillEnterForeground();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnStart(JNIEnv*, jclass)
    {
        // Start and stop go to the director and need no application object, unlike pause and
        // resume.
        shell::Director::sharedDirector()->activityStart();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeOnStop(JNIEnv*, jclass)
    {
        shell::Director::sharedDirector()->activityStop();
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesBegin(JNIEnv*, jclass,
                                                                                        jint id, jfloat x,
                                                                                        jfloat y, jint source)
    {
        shell::EGLViewProtocol* target = view();
        if (!target)
            return;
        // Only the captured mouse leaves the touch path here; source 3 goes on as a touch with its
        // source attached. The casts cut toward zero, so 12.9 becomes 12 and -3.7 becomes -3.
        if (source == kSourceCapturedMouse)
            target->handleCapturedMouseButtonPressed(static_cast<int>(x), static_cast<int>(y), 0);
        else
            target->handleTouchesBegin(1, &id, &x, &y, source);
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesEnd(JNIEnv*, jclass,
                                                                                      jint id, jfloat x,
                                                                                      jfloat y, jint source)
    {
        shell::EGLViewProtocol* target = view();
        if (!target)
            return;
        // Must split the sources as nativeTouchesBegin does, or a press would take one path and
        // its release another.
        if (source == kSourceCapturedMouse)
            target->handleCapturedMouseButtonReleased(static_cast<int>(x), static_cast<int>(y), 0);
        else
            target->handleTouchesEnd(1, &id, &x, &y, source);
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesMove(
        JNIEnv* env, jclass, jintArray ids, jfloatArray xs, jfloatArray ys, jint source)
    {
        shell::EGLViewProtocol* target = view();
        if (!target)
            return;
        const sPointers pointers(env, ids, xs, ys);
        // Here both mouse kinds leave the touch path, unlike in press and release, where source 3
        // stays on it.
        if (source == kSourceMouse || source == kSourceCapturedMouse)
        {
            // Reading element 0 of an empty vector is undefined, so an empty mouse report ends
            // here.
            if (pointers.count() == 0)
                return;
            // A mouse is one pointer, so entries after the first are ignored.
            const int x = static_cast<int>(pointers.xs[0]);
            const int y = static_cast<int>(pointers.ys[0]);
            if (source == kSourceMouse)
                target->handleMouseMoved(x, y, 0);
            else
                target->handleCapturedMouseMoved(x, y, 0);
            return;
        }
        // The whole report goes in one call, and the arrays live only until this function returns.
        // An empty report still reaches the view, with a count of 0.
        target->handleTouchesMove(pointers.count(), pointers.ids.data(), pointers.xs.data(),
                                  pointers.ys.data(), source);
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeTouchesCancel(JNIEnv* env, jclass,
                                                                                         jintArray ids,
                                                                                         jfloatArray xs,
                                                                                         jfloatArray ys)
    {
        shell::EGLViewProtocol* target = view();
        if (!target)
            return;
        const sPointers pointers(env, ids, xs, ys);
        // Java gives no source for a cancel, so the view gets 0.
        target->handleTouchesCancel(pointers.count(), pointers.ids.data(), pointers.xs.data(),
                                    pointers.ys.data(), 0);
    }

    JNIEXPORT jboolean JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeKeyDown(JNIEnv*, jclass,
                                                                                       jint keyCode)
    {
        // handleAndroidKey answers true for a mapped key even when there is no view to receive it;
        // testing first lets Java see the key as unhandled.
        if (!view())
            return JNI_FALSE;
        // Code 30 falls in the range 29 to 54 that starts at 97, so the view gets 97 + (30 - 29) =
        // 98. Back and Menu go to the director instead.
        return shell::handleAndroidKey(keyCode, true) ? JNI_TRUE : JNI_FALSE;
    }

    JNIEXPORT jboolean JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeKeyUp(JNIEnv*, jclass,
                                                                                     jint keyCode)
    {
        if (!view())
            return JNI_FALSE;
        // On release Back and Menu send nothing but still answer true, so Java does not see that
        // half of the press as unhandled.
        return shell::handleAndroidKey(keyCode, false) ? JNI_TRUE : JNI_FALSE;
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeMouseWheelMoved(JNIEnv*, jclass,
                                                                                           jint delta)
    {
        if (shell::EGLViewProtocol* target = view())
            target->handleMouseWheelMoved(delta);
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeInsertText(JNIEnv* env, jclass,
                                                                                      jstring text)
    {
        if (!view())
            return;
        // Keeps the converted bytes alive during the dispatch, which gets a bare pointer into them
        // and a length in bytes, not in Java characters.
        const std::string bytes = shell::JniHelper::jstring2string(env, text);
        shell::Director::sharedDirector()->dispatchInsertText(bytes.data(), static_cast<int>(bytes.size()));
    }

    JNIEXPORT void JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeDeleteBackward(JNIEnv*, jclass)
    {
        if (view())
            shell::Director::sharedDirector()->dispatchDeleteBackward();
    }

    JNIEXPORT jstring JNICALL Java_com_velmoragames_shell_ShellRenderer_nativeGetContentText(JNIEnv* env,
                                                                                             jclass)
    {
        // The return hands the new local reference to Java, so it must not be deleted here.
        return env->NewStringUTF("");
    }

} // extern "C"
