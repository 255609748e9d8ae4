#pragma once
// The game's Java side as the launcher drives it: the activity's life cycle, the GL surface's
// frames and input, the controllers, and the desktop's clock and properties. Every call checks for
// a Java exception; after one, the run has failed and the calls do nothing.

#include "InputSink.h"
#include "JavaRuntime.h"

#include <jni.h>

#include <string>

namespace launcher
{

class ShellBridge : public InputSink
{
public:
    explicit ShellBridge(JavaRuntime& runtime) : mRuntime(runtime) {}

    /// Loads the game's classes (and so the library) and creates the activity; nothing is called yet.
    bool bind(std::string& error);

    // Properties and the scripted clock; they need the library, so they follow bind().
    bool setSystemProperty(const std::string& name, const std::string& value);
    void startSteppedClock();
    void advanceClockOneFrame();
    void setDPI(int dpi);
    void setApkPath(const std::string& path);

    // The activity's life cycle, in Android's order.
    void onCreate();
    void onStart();
    void onResume();
    void onPause();
    void onStop();
    void onDestroy();

    // The surface.
    void onSurfaceCreated(int width, int height);
    void onSurfaceChanged(int width, int height);
    /// True when a frame was drawn and is to be shown.
    bool onDrawFrame();
    double animationInterval();
    bool isGLThreadPaused();
    bool isMouseCaptured() override;
    bool isIMEKeyboardOpen() override;
    bool isTerminateRequested();

    // Input.
    void onTouchBegan(int id, float x, float y, int source) override;
    void onTouchEnded(int id, float x, float y, int source) override;
    void onTouchMoved(int id, float x, float y, int source) override;
    void onTouchCancelled(int id, float x, float y) override;
    bool onKeyDown(int androidKeyCode) override;
    bool onKeyUp(int androidKeyCode) override;
    void onMouseWheel(int delta) override;
    void onInsertText(const char* utf8) override;
    void onDeleteBackward() override;

    // Controllers, in Android's key codes and axis numbers.
    void onControllerConnected(int id, int type, int layout) override;
    void onControllerDisconnected(int id) override;
    void onControllerButton(int id, int androidKeyCode, bool down) override;
    void onControllerAxis(int id, int androidAxis, float value) override;

    bool failed() const { return mRuntime.failed(); }

private:
    bool bindClasses();
    bool bindActivity();
    bool bindView();
    bool bindServices();
    JNIEnv* env() const { return mRuntime.env(); }
    /// Calls a void method when the run has not failed, then checks for an exception.
    void callVoid(jobject target, jmethodID method, const char* what, ...);
    bool callBool(jobject target, jmethodID method, const char* what, ...);
    void callStaticVoid(jclass cls, jmethodID method, const char* what, ...);
    bool callStaticBool(jclass cls, jmethodID method, const char* what, ...);
    bool usable(jmethodID method) const { return method && !mRuntime.failed(); }
    void touchArrays(int id, float x, float y, jintArray& ids, jfloatArray& xs, jfloatArray& ys);

    JavaRuntime& mRuntime;

    jclass mActivityClass = nullptr;
    jclass mViewClass = nullptr;
    jclass mRendererClass = nullptr;
    jclass mHelperClass = nullptr;
    jclass mControllerClass = nullptr;
    jclass mClockClass = nullptr;
    jclass mPropertiesClass = nullptr;
    jobject mActivity = nullptr;
    jobject mView = nullptr;
    jobject mControllers = nullptr;

    jmethodID mOnCreate = nullptr;
    jmethodID mOnStart = nullptr;
    jmethodID mOnResume = nullptr;
    jmethodID mOnPause = nullptr;
    jmethodID mOnStop = nullptr;
    jmethodID mOnDestroy = nullptr;
    jmethodID mGetView = nullptr;

    jmethodID mSurfaceCreated = nullptr;
    jmethodID mSurfaceChanged = nullptr;
    jmethodID mDrawFrame = nullptr;
    jmethodID mGLThreadPaused = nullptr;
    jmethodID mMouseCaptured = nullptr;
    jmethodID mIMEKeyboardOpen = nullptr;
    jmethodID mTouchBegan = nullptr;
    jmethodID mTouchEnded = nullptr;
    jmethodID mTouchesMoved = nullptr;
    jmethodID mTouchesCancelled = nullptr;
    jmethodID mKeyDown = nullptr;
    jmethodID mKeyUp = nullptr;
    jmethodID mMouseWheel = nullptr;
    jmethodID mInsertText = nullptr;
    jmethodID mDeleteBackward = nullptr;

    jmethodID mAnimationInterval = nullptr;
    jmethodID mSetDPI = nullptr;
    jmethodID mSetApkPath = nullptr;
    jmethodID mTerminateRequested = nullptr;
    jmethodID mControllerConnected = nullptr;
    jmethodID mControllerDisconnected = nullptr;
    jmethodID mButtonDown = nullptr;
    jmethodID mButtonUp = nullptr;
    jmethodID mAxisChanged = nullptr;
    jmethodID mClockStart = nullptr;
    jmethodID mClockAdvance = nullptr;
    jmethodID mPropertySet = nullptr;
};

} // namespace launcher
