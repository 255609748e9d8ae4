/*
 * Drives the game's Java classes through JNI on behalf of Launcher. bind() comes first: it finds
 * the classes and method IDs, creates the activity and fetches the controller object. onCreate()
 * then fetches the view, and calls that need the view do nothing, or return false, while mView is
 * null. Most calls go through four small helpers that skip an unusable method and hand the outcome
 * to mRuntime.check(); calls that need Java strings or arrays build them first and free them
 * afterwards.
 */
#include "ShellBridge.h"

#include <cstdarg>

namespace launcher
{
namespace
{

// Class names in JNI's form, with slashes for dots. The view's and the controller's names are also
// spelled out in the return types of getGLSurfaceView and getInstance below, so a rename must
// change both places.
constexpr const char* kActivityClass = "com/velmoragames/dusktrailrun/DusktrailRun";
constexpr const char* kViewClass = "com/velmoragames/shell/ShellGLSurfaceView";
constexpr const char* kRendererClass = "com/velmoragames/shell/ShellRenderer";
constexpr const char* kHelperClass = "com/velmoragames/shell/ShellHelper";
constexpr const char* kControllerClass = "com/utils/GameControllerInput";
constexpr const char* kClockClass = "com/velmoragames/desktop/SteppedClock";
constexpr const char* kPropertiesClass = "com/velmoragames/desktop/SystemProperties";

} // namespace

// The order matters, and the && chain stops at the first step that fails: method lookups need the
// classes. Whichever step fails, the caller gets the same message.
bool ShellBridge::bind(std::string& error)
{
    if (bindClasses() && bindActivity() && bindView() && bindServices())
        return true;
    error = "cannot load the game's Java classes and library";
    return false;
}

bool ShellBridge::bindClasses()
{
    mActivityClass = mRuntime.findClass(kActivityClass);
    mViewClass = mRuntime.findClass(kViewClass);
    mRendererClass = mRuntime.findClass(kRendererClass);
    mHelperClass = mRuntime.findClass(kHelperClass);
    mControllerClass = mRuntime.findClass(kControllerClass);
    mClockClass = mRuntime.findClass(kClockClass);
    mPropertiesClass = mRuntime.findClass(kPropertiesClass);
    return mActivityClass && mViewClass && mRendererClass && mHelperClass && mControllerClass &&
           mClockClass && mPropertiesClass;
}

bool ShellBridge::bindActivity()
{
    // JNI looks a constructor up under the name <init>, with V as its return type.
    jmethodID constructor = mRuntime.method(mActivityClass, "<init>", "()V");
    mOnCreate = mRuntime.method(mActivityClass, "onCreate", "()V");
    mOnStart = mRuntime.method(mActivityClass, "onStart", "()V");
    mOnResume = mRuntime.method(mActivityClass, "onResume", "()V");
    mOnPause = mRuntime.method(mActivityClass, "onPause", "()V");
    mOnStop = mRuntime.method(mActivityClass, "onStop", "()V");
    mOnDestroy = mRuntime.method(mActivityClass, "onDestroy", "()V");
    mGetView =
        mRuntime.method(mActivityClass, "getGLSurfaceView", "()Lcom/velmoragames/shell/ShellGLSurfaceView;");
    // Tested before NewObject, so a missing method ends the bind before an activity exists.
    if (!constructor || !mOnCreate || !mOnStart || !mOnResume || !mOnPause || !mOnStop || !mOnDestroy ||
        !mGetView)
        return false;
    // Creating the activity runs its class's static start, which loads the game's library.
    jobject activity = env()->NewObject(mActivityClass, constructor);
    if (!mRuntime.check("the activity's creation") || !activity)
        return false;
    // Later calls use the activity, so it needs a global reference. The local one is deleted by
    // hand, here and throughout the file, because the launcher runs in native code and no return
    // to Java would free it.
    mActivity = env()->NewGlobalRef(activity);
    env()->DeleteLocalRef(activity);
    return true;
}

// The IDs come from the class, so no view object is needed yet. Each signature must agree with the
// arguments its wrapper passes further down, which the C++ compiler cannot check: "([I[F[FI)V"
// means an int array, two float arrays and an int, and returns nothing.
bool ShellBridge::bindView()
{
    mSurfaceCreated = mRuntime.method(mViewClass, "onSurfaceCreated", "(II)V");
    mSurfaceChanged = mRuntime.method(mViewClass, "onSurfaceChanged", "(II)V");
    mDrawFrame = mRuntime.method(mViewClass, "onDrawFrame", "()Z");
    mGLThreadPaused = mRuntime.method(mViewClass, "isGLThreadPaused", "()Z");
    mMouseCaptured = mRuntime.method(mViewClass, "isMouseCaptured", "()Z");
    mIMEKeyboardOpen = mRuntime.method(mViewClass, "isIMEKeyboardOpen", "()Z");
    mTouchBegan = mRuntime.method(mViewClass, "onTouchBegan", "(IFFI)V");
    mTouchEnded = mRuntime.method(mViewClass, "onTouchEnded", "(IFFI)V");
    mTouchesMoved = mRuntime.method(mViewClass, "onTouchesMoved", "([I[F[FI)V");
    mTouchesCancelled = mRuntime.method(mViewClass, "onTouchesCancelled", "([I[F[F)V");
    mKeyDown = mRuntime.method(mViewClass, "onKeyDown", "(I)Z");
    mKeyUp = mRuntime.method(mViewClass, "onKeyUp", "(I)Z");
    mMouseWheel = mRuntime.method(mViewClass, "onMouseWheel", "(I)V");
    mInsertText = mRuntime.method(mViewClass, "onInsertText", "(Ljava/lang/String;)V");
    mDeleteBackward = mRuntime.method(mViewClass, "onDeleteBackward", "()V");
    return mSurfaceCreated && mSurfaceChanged && mDrawFrame && mGLThreadPaused && mMouseCaptured &&
           mIMEKeyboardOpen && mTouchBegan && mTouchEnded && mTouchesMoved && mTouchesCancelled && mKeyDown &&
           mKeyUp && mMouseWheel && mInsertText && mDeleteBackward;
}

// Static methods are called on their class and need no object; the controller methods are instance
// methods and need the one that getInstance() returns. As bindActivity() ran earlier, the
// activity's class is already initialised by then.
bool ShellBridge::bindServices()
{
    mAnimationInterval = mRuntime.staticMethod(mRendererClass, "getAnimationInterval", "()D");
    mSetDPI = mRuntime.staticMethod(mHelperClass, "setDPI", "(I)V");
    mSetApkPath = mRuntime.staticMethod(mHelperClass, "setApkPath", "(Ljava/lang/String;)V");
    mTerminateRequested = mRuntime.staticMethod(mHelperClass, "isTerminateRequested", "()Z");
    mClockStart = mRuntime.staticMethod(mClockClass, "start", "()V");
    mClockAdvance = mRuntime.staticMethod(mClockClass, "advanceOneFrame", "()J");
    mPropertySet = mRuntime.staticMethod(mPropertiesClass, "set", "(Ljava/lang/String;Ljava/lang/String;)Z");
    jmethodID getInstance =
        mRuntime.staticMethod(mControllerClass, "getInstance", "()Lcom/utils/GameControllerInput;");
    mControllerConnected = mRuntime.method(mControllerClass, "onControllerConnected", "(III)V");
    mControllerDisconnected = mRuntime.method(mControllerClass, "onControllerDisconnected", "(I)V");
    mButtonDown = mRuntime.method(mControllerClass, "onButtonDown", "(II)V");
    mButtonUp = mRuntime.method(mControllerClass, "onButtonUp", "(II)V");
    mAxisChanged = mRuntime.method(mControllerClass, "onAxisChanged", "(IIF)V");
    if (!mAnimationInterval || !mSetDPI || !mSetApkPath || !mTerminateRequested || !mClockStart ||
        !mClockAdvance || !mPropertySet || !getInstance || !mControllerConnected ||
        !mControllerDisconnected || !mButtonDown || !mButtonUp || !mAxisChanged)
        return false;
    // Called only once all the IDs are known, so a failed lookup leaves no global reference
    // behind.
    jobject controllers = env()->CallStaticObjectMethod(mControllerClass, getInstance);
    if (!mRuntime.check("GameControllerInput.getInstance") || !controllers)
        return false;
    mControllers = env()->NewGlobalRef(controllers);
    env()->DeleteLocalRef(controllers);
    return true;
}

// The arguments after what go to JNI unchecked, so their number, order and types must fit the
// method's signature. what names the call for check(), which runs after the call because JNI
// allows hardly any further calls while an exception is pending.
void ShellBridge::callVoid(jobject target, jmethodID method, const char* what, ...)
{
    if (!target || !usable(method))
        return;
    va_list args;
    va_start(args, what);
    env()->CallVoidMethodV(target, method, args);
    va_end(args);
    mRuntime.check(what);
}

// False can mean that Java answered false, that the target is null, that the method is unusable or
// that check() failed; a caller cannot tell these apart.
bool ShellBridge::callBool(jobject target, jmethodID method, const char* what, ...)
{
    if (!target || !usable(method))
        return false;
    va_list args;
    va_start(args, what);
    jboolean result = env()->CallBooleanMethodV(target, method, args);
    va_end(args);
    // check() stands on the left so that it runs whatever the result; after an exception the
    // result means nothing.
    return mRuntime.check(what) && result == JNI_TRUE;
}

void ShellBridge::callStaticVoid(jclass cls, jmethodID method, const char* what, ...)
{
    if (!usable(method))
        return;
    va_list args;
    va_start(args, what);
    env()->CallStaticVoidMethodV(cls, method, args);
    va_end(args);
    mRuntime.check(what);
}

bool ShellBridge::callStaticBool(jclass cls, jmethodID method, const char* what, ...)
{
    if (!usable(method))
        return false;
    va_list args;
    va_start(args, what);
    jboolean result = env()->CallStaticBooleanMethodV(cls, method, args);
    va_end(args);
    return mRuntime.check(what) && result == JNI_TRUE;
}

// The result is Java's own answer as well as the call's success, and Launcher::startGame gives up
// on false. The value travels as text: a seed of 42 arrives as "42".
bool ShellBridge::setSystemProperty(const std::string& name, const std::string& value)
{
    if (!usable(mPropertySet))
        return false;
    jstring key = env()->NewStringUTF(name.c_str());
    jstring text = env()->NewStringUTF(value.c_str());
    // Either string is null if Java could not create it, and then the call is skipped.
    bool set =
        key && text && callStaticBool(mPropertiesClass, mPropertySet, "SystemProperties.set", key, text);
    env()->DeleteLocalRef(key);
    env()->DeleteLocalRef(text);
    return set;
}

// Launcher calls this before onCreate(), so in a scripted run the game's start-up already happens
// after the clock's start.
void ShellBridge::startSteppedClock()
{
    callStaticVoid(mClockClass, mClockStart, "SteppedClock.start");
}

// The Java method returns a long, which callStaticVoid() does not fit, so the call is made
// directly and the value dropped. Launcher advances the clock before it draws, once for each
// scripted frame.
void ShellBridge::advanceClockOneFrame()
{
    if (!usable(mClockAdvance))
        return;
    env()->CallStaticLongMethod(mClockClass, mClockAdvance);
    mRuntime.check("SteppedClock.advanceOneFrame");
}

void ShellBridge::setDPI(int dpi)
{
    callStaticVoid(mHelperClass, mSetDPI, "ShellHelper.setDPI", dpi);
}

// Launcher passes the data folder here. The early test avoids creating a string that no call would
// use.
void ShellBridge::setApkPath(const std::string& path)
{
    if (!usable(mSetApkPath))
        return;
    jstring text = env()->NewStringUTF(path.c_str());
    if (text)
        callStaticVoid(mHelperClass, mSetApkPath, "ShellHelper.setApkPath", text);
    env()->DeleteLocalRef(text);
}

// The view is asked for only after the activity's own onCreate has run. If that fails, mView is
// not set.
void ShellBridge::onCreate()
{
    callVoid(mActivity, mOnCreate, "onCreate");
    if (!usable(mGetView))
        return;
    jobject view = env()->CallObjectMethod(mActivity, mGetView);
    if (mRuntime.check("getGLSurfaceView") && view)
        mView = env()->NewGlobalRef(view);
    env()->DeleteLocalRef(view);
}

// This and the four calls below keep no state and do not check their order. Launcher keeps it:
// create, start and resume on the way in, then pause, stop and destroy on the way out, with pause
// and resume repeating in between.
void ShellBridge::onStart()
{
    callVoid(mActivity, mOnStart, "onStart");
}
void ShellBridge::onResume()
{
    callVoid(mActivity, mOnResume, "onResume");
}
void ShellBridge::onPause()
{
    callVoid(mActivity, mOnPause, "onPause");
}
void ShellBridge::onStop()
{
    callVoid(mActivity, mOnStop, "onStop");
}
void ShellBridge::onDestroy()
{
    callVoid(mActivity, mOnDestroy, "onDestroy");
}

// Launcher calls this once after the first resume and again after each rebuilt GL context,
// followed both times by onSurfaceChanged(). A mere change of window size brings
// onSurfaceChanged() alone.
void ShellBridge::onSurfaceCreated(int width, int height)
{
    callVoid(mView, mSurfaceCreated, "onSurfaceCreated", width, height);
}

void ShellBridge::onSurfaceChanged(int width, int height)
{
    callVoid(mView, mSurfaceChanged, "onSurfaceChanged", width, height);
}

// True tells Launcher that there is a frame to show; on false it does not swap the buffers.
bool ShellBridge::onDrawFrame()
{
    return callBool(mView, mDrawFrame, "onDrawFrame");
}

// In seconds, since Launcher adds it to a clock in seconds: 0.05 puts frames 50 ms apart. If it
// cannot be read, 0.0 makes the next frame due at once.
double ShellBridge::animationInterval()
{
    if (!usable(mAnimationInterval))
        return 0.0;
    double seconds = env()->CallStaticDoubleMethod(mRendererClass, mAnimationInterval);
    return mRuntime.check("ShellRenderer.getAnimationInterval") ? seconds : 0.0;
}

// Like the two queries below, this is also false while there is no view, so false does not prove
// that the GL thread is running.
bool ShellBridge::isGLThreadPaused()
{
    return callBool(mView, mGLThreadPaused, "isGLThreadPaused");
}
bool ShellBridge::isMouseCaptured()
{
    return callBool(mView, mMouseCaptured, "isMouseCaptured");
}
bool ShellBridge::isIMEKeyboardOpen()
{
    return callBool(mView, mIMEKeyboardOpen, "isIMEKeyboardOpen");
}

// A static call, so it works without a view.
bool ShellBridge::isTerminateRequested()
{
    return callStaticBool(mHelperClass, mTerminateRequested, "ShellHelper.isTerminateRequested");
}

// A float passed through "..." becomes a double in C++, and JNI expects a double there for an F
// parameter. The casts only make that visible.
void ShellBridge::onTouchBegan(int id, float x, float y, int source)
{
    callVoid(mView, mTouchBegan, "onTouchBegan", id, static_cast<double>(x), static_cast<double>(y), source);
}

void ShellBridge::onTouchEnded(int id, float x, float y, int source)
{
    callVoid(mView, mTouchEnded, "onTouchEnded", id, static_cast<double>(x), static_cast<double>(y), source);
}

// Java takes moves and cancels as parallel arrays, one entry for each finger; here there is always
// one. Finger 3 at 10, 20 gives ids {3}, xs {10} and ys {20}. The caller owns the three local
// references and must delete them. If an array could not be created, none is filled and the caller
// must skip its call.
void ShellBridge::touchArrays(int id, float x, float y, jintArray& ids, jfloatArray& xs, jfloatArray& ys)
{
    ids = env()->NewIntArray(1);
    xs = env()->NewFloatArray(1);
    ys = env()->NewFloatArray(1);
    if (!ids || !xs || !ys)
        return;
    jint idValue = id;
    env()->SetIntArrayRegion(ids, 0, 1, &idValue);
    env()->SetFloatArrayRegion(xs, 0, 1, &x);
    env()->SetFloatArrayRegion(ys, 0, 1, &y);
}

void ShellBridge::onTouchMoved(int id, float x, float y, int source)
{
    // Tested here although callVoid() tests again, so that no arrays are made for a call that
    // cannot happen.
    if (!mView || !usable(mTouchesMoved))
        return;
    jintArray ids = nullptr;
    jfloatArray xs = nullptr;
    jfloatArray ys = nullptr;
    touchArrays(id, x, y, ids, xs, ys);
    if (ids && xs && ys)
        callVoid(mView, mTouchesMoved, "onTouchesMoved", ids, xs, ys, source);
    // If an array could not be created, callVoid() did not run, and this check sees the exception
    // that was left pending.
    mRuntime.check("onTouchesMoved");
    // Moves arrive in great numbers; without these deletes each would leave three local references
    // behind.
    env()->DeleteLocalRef(ids);
    env()->DeleteLocalRef(xs);
    env()->DeleteLocalRef(ys);
}

// Works as onTouchMoved() does, but the Java method takes no source, so its signature ends after
// the two float arrays.
void ShellBridge::onTouchCancelled(int id, float x, float y)
{
    if (!mView || !usable(mTouchesCancelled))
        return;
    jintArray ids = nullptr;
    jfloatArray xs = nullptr;
    jfloatArray ys = nullptr;
    touchArrays(id, x, y, ids, xs, ys);
    if (ids && xs && ys)
        callVoid(mView, mTouchesCancelled, "onTouchesCancelled", ids, xs, ys);
    mRuntime.check("onTouchesCancelled");
    env()->DeleteLocalRef(ids);
    env()->DeleteLocalRef(xs);
    env()->DeleteLocalRef(ys);
}

// The code goes to Java unchanged; nothing here maps SDL's key codes to Android's.
bool ShellBridge::onKeyDown(int androidKeyCode)
{
    return callBool(mView, mKeyDown, "onKeyDown", androidKeyCode);
}
bool ShellBridge::onKeyUp(int androidKeyCode)
{
    return callBool(mView, mKeyUp, "onKeyUp", androidKeyCode);
}
void ShellBridge::onMouseWheel(int delta)
{
    callVoid(mView, mMouseWheel, "onMouseWheel", delta);
}

void ShellBridge::onInsertText(const char* utf8)
{
    if (!mView || !usable(mInsertText))
        return;
    // SDL's text is UTF-8; NewStringUTF wants modified UTF-8, which differs only for NUL and for
    // characters beyond U+FFFF, so those go through a Java byte-array decode.
    jsize length = 0;
    // Counts bytes, not characters: a single é is two bytes and gives a length of 2. utf8 must not
    // be null and must end in NUL. Empty text gives an empty array and still reaches the game as
    // an empty string.
    while (utf8[length])
        ++length;
    jbyteArray bytes = env()->NewByteArray(length);
    if (!bytes)
    {
        mRuntime.check("onInsertText");
        return;
    }
    // Copies the bytes, so utf8 need not outlive this call.
    env()->SetByteArrayRegion(bytes, 0, length, reinterpret_cast<const jbyte*>(utf8));
    jclass stringClass = env()->FindClass("java/lang/String");
    // Java's String(byte[], String) constructor, whose second argument names the charset. A null
    // from any step carries through to text, so the game is called only with a finished string.
    jmethodID fromBytes =
        stringClass ? env()->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V") : nullptr;
    jstring charset = env()->NewStringUTF("UTF-8");
    jobject text = fromBytes && charset ? env()->NewObject(stringClass, fromBytes, bytes, charset) : nullptr;
    // check() comes first so that it also runs when text is null and an exception from the steps
    // above is pending.
    if (mRuntime.check("onInsertText") && text)
        callVoid(mView, mInsertText, "onInsertText", text);
    env()->DeleteLocalRef(text);
    env()->DeleteLocalRef(charset);
    env()->DeleteLocalRef(stringClass);
    env()->DeleteLocalRef(bytes);
}

void ShellBridge::onDeleteBackward()
{
    callVoid(mView, mDeleteBackward, "onDeleteBackward");
}

// The controller calls go to the object that bindServices() fetched, not to the view, so they need
// bind() but not onCreate().
void ShellBridge::onControllerConnected(int id, int type, int layout)
{
    callVoid(mControllers, mControllerConnected, "onControllerConnected", id, type, layout);
}

void ShellBridge::onControllerDisconnected(int id)
{
    callVoid(mControllers, mControllerDisconnected, "onControllerDisconnected", id);
}

void ShellBridge::onControllerButton(int id, int androidKeyCode, bool down)
{
    // The same flag picks the method and its name, so check() is told which of the two ran.
    callVoid(mControllers, down ? mButtonDown : mButtonUp, down ? "onButtonDown" : "onButtonUp", id,
             androidKeyCode);
}

void ShellBridge::onControllerAxis(int id, int androidAxis, float value)
{
    // The value is widened to double for the same reason as a touch's coordinates.
    callVoid(mControllers, mAxisChanged, "onAxisChanged", id, androidAxis, static_cast<double>(value));
}

} // namespace launcher
