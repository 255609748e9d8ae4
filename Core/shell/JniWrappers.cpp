/*
 * Gives C++ code plain functions for static methods of the Java shell classes. A call into Java
 * looks its method up through StaticMethod, wraps object arguments and results in Local, makes the
 * call and then asks returned(), which clears any Java exception before the result is used. When
 * the look-up or the call fails, the caller gets a neutral value or its own default instead of an
 * error. Display density and expansion file name are kept in globals after the first successful
 * answer. The edit dialog's result comes back separately, through a callback stored before the
 * dialog is requested and run by dispatchEditTextDialogResult.
 */
#include "Core/shell/JniWrappers.h"

#include "Core/shell/JniHelper.h"

namespace shell
{

namespace
{

constexpr const char* kActivityClass = "com/velmoragames/shell/ShellActivity";
constexpr const char* kRendererClass = "com/velmoragames/shell/ShellRenderer";
constexpr const char* kViewClass = "com/velmoragames/shell/ShellGLSurfaceView";
constexpr const char* kHelperClass = "com/velmoragames/shell/ShellHelper";
constexpr const char* kBitmapClass = "com/velmoragames/shell/ShellBitmap";

/// A looked-up static method whose class reference is released with it.
class StaticMethod
{
public:
    // The name is kept as a pointer for the exception log, so it must outlive the object; the
    // callers here pass literals.
    StaticMethod(const char* className, const char* name, const char* signature)
        : mFound(JniHelper::getStaticMethodInfo(mInfo, className, name, signature)), mName(name)
    {
    }
    ~StaticMethod()
    {
        // After a failed look-up there is no environment to call and no class reference to
        // release.
        if (mFound)
            mInfo.env->DeleteLocalRef(mInfo.classID);
    }
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    // Has to be tested before env(), cls() or id() is used, as they are null after a failed
    // look-up.
    explicit operator bool() const { return mFound; }
    JNIEnv* env() const { return mInfo.env; }
    jclass cls() const { return mInfo.classID; }
    jmethodID id() const { return mInfo.methodID; }
    /// Clears what the call threw; true when it returned normally.
    bool returned() const { return !JniHelper::clearException(mInfo.env, mName); }

private:
    // Must stay declared before mFound: members are initialised in declaration order, and mFound's
    // initialiser fills this one.
    JniMethodInfo_ mInfo;
    bool mFound;
    const char* mName;
};

/// A local reference released at the end of the scope.
template <typename T> class Local
{
public:
    // Takes over the reference, which must belong to the given environment; a null object is
    // allowed and is not released.
    Local(JNIEnv* env, T object) : mEnv(env), mObject(object) {}
    ~Local()
    {
        if (mObject)
            mEnv->DeleteLocalRef(mObject);
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;
    T get() const { return mObject; }

private:
    JNIEnv* mEnv;
    T mObject;
};

// A missing method makes this a no-op, and an exception is cleared, so the caller cannot tell
// either from success.
void callVoid(const char* className, const char* name)
{
    StaticMethod method(className, name, "()V");
    if (!method)
        return;
    method.env()->CallStaticVoidMethod(method.cls(), method.id());
    method.returned();
}

void callVoidBool(const char* className, const char* name, bool value)
{
    StaticMethod method(className, name, "(Z)V");
    if (!method)
        return;
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), static_cast<jboolean>(value));
    method.returned();
}

// False can mean that Java said no, that the method is missing or that it threw.
bool callBool(const char* className, const char* name)
{
    StaticMethod method(className, name, "()Z");
    if (!method)
        return false;
    const jboolean result = method.env()->CallStaticBooleanMethod(method.cls(), method.id());
    // returned() has to be the left operand: with the order swapped, a zero result would skip it
    // and leave an exception pending for the next JNI call.
    return method.returned() && result;
}

// Gives "" for a missing method, an exception and a null result alike.
std::string callString(const char* className, const char* name)
{
    StaticMethod method(className, name, "()Ljava/lang/String;");
    if (!method)
        return {};
    Local<jstring> result(
        method.env(), static_cast<jstring>(method.env()->CallStaticObjectMethod(method.cls(), method.id())));
    if (!method.returned())
        return {};
    return JniHelper::jstring2string(method.env(), result.get());
}

// Hands the text over as its raw bytes without a terminator, so "abc" becomes an array of 3. A
// null text gives an empty array, a failed allocation null. The result is a local reference that
// the caller must release.
jbyteArray newByteArray(JNIEnv* env, const char* text)
{
    const std::string bytes = text ? text : "";
    jbyteArray array = env->NewByteArray(static_cast<jsize>(bytes.size()));
    if (!array)
    {
        // The failed allocation left an exception pending, which has to go before further JNI
        // calls.
        env->ExceptionClear();
        return nullptr;
    }
    env->SetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                            reinterpret_cast<const jbyte*>(bytes.data()));
    return array;
}

// Process-wide answers, asked once on the main thread.
float gDisplayDensity = 0.0f; ///< 0 until asked.
std::string gApkExpansionFilename;
// A separate flag, because an empty file name is a valid answer and could not mark "not asked
// yet".
bool gApkExpansionFilenameAsked = false;
// Not asked from Java here: it stays empty until setApkPath supplies it.
std::string gApkPath;
// One slot for the whole process: a new edit dialog replaces the callback and context of the one
// before.
EditTextCallback gEditTextCallback = nullptr;
void* gEditTextContext = nullptr;

} // namespace

void showLoadingWindowJNI(const char* text)
{
    StaticMethod method(kActivityClass, "showLoadingWindow", "(Ljava/lang/String;)V");
    if (!method)
        return;
    // A null text reaches Java as an empty string, not as null.
    Local<jstring> string(method.env(), JniHelper::string2jstring(method.env(), text ? text : ""));
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), string.get());
    method.returned();
}

void hideLoadingWindowJNI()
{
    callVoid(kActivityClass, "hideLoadingWindow");
}

float getDisplayDensityJNI()
{
    // Zero doubles as the "not asked" mark, so after a failure or an answer of 0 the next call
    // asks Java again.
    if (gDisplayDensity != 0.0f)
        return gDisplayDensity;
    StaticMethod method(kActivityClass, "getDisplayDensity", "()F");
    if (!method)
        return 0.0f;
    const jfloat density = method.env()->CallStaticFloatMethod(method.cls(), method.id());
    // Stored only after a normal return; otherwise the global keeps its 0, which is then returned.
    if (method.returned())
        gDisplayDensity = density;
    return gDisplayDensity;
}

std::string getApkExpansionFilenameJNI(int kind)
{
    if (gApkExpansionFilenameAsked)
        return gApkExpansionFilename;
    StaticMethod method(kActivityClass, "getApkExpansionFilename", "(I)Ljava/lang/String;");
    if (!method)
        return {};
    Local<jstring> result(method.env(), static_cast<jstring>(method.env()->CallStaticObjectMethod(
                                            method.cls(), method.id(), static_cast<jint>(kind))));
    // Leaves before the flag is set, so a call that threw is tried again next time.
    if (!method.returned())
        return {};
    gApkExpansionFilename = JniHelper::jstring2string(method.env(), result.get());
    // Set even when the name came back empty, which makes the empty answer final for this process.
    gApkExpansionFilenameAsked = true;
    return gApkExpansionFilename;
}

void deleteApkExpansionFileJNI(int kind)
{
    StaticMethod method(kActivityClass, "deleteApkExpansionFile", "(I)V");
    if (!method)
        return;
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), static_cast<jint>(kind));
    method.returned();
}

// False also when Java could not be asked; see callBool.
bool isHpeExperience()
{
    return callBool(kActivityClass, "isHpeExperience");
}

bool isChromeOS()
{
    return callBool(kActivityClass, "isChromeOS");
}

std::string getAppVersionJNI()
{
    return callString(kActivityClass, "getAppVersion");
}

void setAnimationIntervalJNI(double seconds)
{
    StaticMethod method(kRendererClass, "setAnimationInterval", "(D)V");
    if (!method)
        return;
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), static_cast<jdouble>(seconds));
    method.returned();
}

void pauseGLThreadJNI()
{
    callVoid(kViewClass, "pauseGLThread");
}

void setPauseGLThreadOnActivityPauseJNI(bool pause)
{
    callVoidBool(kViewClass, "setPauseGLThreadOnActivityPause", pause);
}

void captureMouseJNI(bool capture)
{
    callVoidBool(kViewClass, "captureMouse", capture);
}

void setKeyboardStateJNI(bool open)
{
    // The flag picks one of two Java methods, both of which must take no arguments and return
    // nothing.
    callVoid(kViewClass, open ? "openIMEKeyboard" : "closeIMEKeyboard");
}

// 0 means that the value could not be obtained, so check it before dividing by it.
int getDPIJNI()
{
    StaticMethod method(kHelperClass, "getDPI", "()I");
    if (!method)
        return 0;
    const jint dpi = method.env()->CallStaticIntMethod(method.cls(), method.id());
    return method.returned() ? dpi : 0;
}

void terminateProcessJNI()
{
    callVoid(kHelperClass, "terminateProcess");
}

std::string getCurrentLanguageJNI()
{
    return callString(kHelperClass, "getCurrentLanguage");
}

namespace
{
// Java takes the title first, while the C++ functions take the message first. Both are strings, so
// a mix-up would neither fail to compile nor fail the look-up.
void showDialogWith(const char* name, const char* message, const char* title)
{
    StaticMethod method(kHelperClass, name, "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method)
        return;
    Local<jstring> javaTitle(method.env(), JniHelper::string2jstring(method.env(), title ? title : ""));
    Local<jstring> javaMessage(method.env(), JniHelper::string2jstring(method.env(), message ? message : ""));
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), javaTitle.get(), javaMessage.get());
    method.returned();
}
} // namespace

void showDialogJNI(const char* message, const char* title)
{
    showDialogWith("showDialog", message, title);
}

void showDialogAndTerminateJNI(const char* message, const char* title)
{
    // A null message cancels the whole call, termination request included, whereas showDialogJNI
    // shows a null message as empty text.
    if (!message)
        return;
    showDialogWith("showDialogAndTerminate", message, title);
}

// Title and message travel as byte arrays, not as Java strings. The text entered is not returned
// here; it arrives through the callback.
void showEditTextDialogJNI(const char* title, const char* message, int inputMode, int inputFlag,
                           int returnType, int maxLength, EditTextCallback callback, void* context)
{
    // Stored before Java is called, so that a result delivered during the call already finds its
    // receiver. They stay stored even when the look-up fails.
    gEditTextCallback = callback;
    gEditTextContext = context;
    StaticMethod method(kHelperClass, "showEditTextDialog", "([B[BIIII)V");
    if (!method)
        return;
    Local<jbyteArray> javaTitle(method.env(), newByteArray(method.env(), title));
    Local<jbyteArray> javaMessage(method.env(), newByteArray(method.env(), message));
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), javaTitle.get(), javaMessage.get(),
                                       static_cast<jint>(inputMode), static_cast<jint>(inputFlag),
                                       static_cast<jint>(returnType), static_cast<jint>(maxLength));
    method.returned();
}

// To be called before the context is destroyed: a result that arrives later then finds no callback
// and is dropped.
void invalidateEditTextDialogJNI()
{
    gEditTextCallback = nullptr;
    gEditTextContext = nullptr;
}

void dispatchEditTextDialogResult(const char* text)
{
    // The callback never receives a null text. It also stays registered afterwards, so the context
    // has to remain valid until it is invalidated or replaced by another dialog.
    if (gEditTextCallback)
        gEditTextCallback(text ? text : "", gEditTextContext);
}

std::string getPackageNameJNI()
{
    // The Java method's name differs from the C++ one, as it does for the writable path below.
    return callString(kHelperClass, "getShellPackageName");
}

std::string getFileDirectoryJNI()
{
    return callString(kHelperClass, "getShellWritablePath");
}

void enableAccelerometerJNI()
{
    callVoid(kHelperClass, "enableAccelerometer");
}

void disableAccelerometerJNI()
{
    callVoid(kHelperClass, "disableAccelerometer");
}

void setAccelerometerIntervalJNI(float interval)
{
    StaticMethod method(kHelperClass, "setAccelerometerInterval", "(F)V");
    if (!method)
        return;
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), static_cast<jfloat>(interval));
    method.returned();
}

// The default serves twice: it is passed to Java with the key, and it is returned here when the
// method is missing or throws. The integer, float and double versions work the same way.
bool getBoolForKeyJNI(const char* key, bool defaultValue)
{
    StaticMethod method(kHelperClass, "getBoolForKey", "(Ljava/lang/String;Z)Z");
    if (!method)
        return defaultValue;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    const jboolean value = method.env()->CallStaticBooleanMethod(method.cls(), method.id(), javaKey.get(),
                                                                 static_cast<jboolean>(defaultValue));
    // The value counts only once returned() has confirmed a normal return; after an exception it
    // carries no meaning.
    return method.returned() ? value != JNI_FALSE : defaultValue;
}

int getIntegerForKeyJNI(const char* key, int defaultValue)
{
    StaticMethod method(kHelperClass, "getIntegerForKey", "(Ljava/lang/String;I)I");
    if (!method)
        return defaultValue;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    const jint value = method.env()->CallStaticIntMethod(method.cls(), method.id(), javaKey.get(),
                                                         static_cast<jint>(defaultValue));
    return method.returned() ? value : defaultValue;
}

float getFloatForKeyJNI(const char* key, float defaultValue)
{
    StaticMethod method(kHelperClass, "getFloatForKey", "(Ljava/lang/String;F)F");
    if (!method)
        return defaultValue;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    const jfloat value = method.env()->CallStaticFloatMethod(method.cls(), method.id(), javaKey.get(),
                                                             static_cast<jfloat>(defaultValue));
    return method.returned() ? value : defaultValue;
}

double getDoubleForKeyJNI(const char* key, double defaultValue)
{
    StaticMethod method(kHelperClass, "getDoubleForKey", "(Ljava/lang/String;D)D");
    if (!method)
        return defaultValue;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    const jdouble value = method.env()->CallStaticDoubleMethod(method.cls(), method.id(), javaKey.get(),
                                                               static_cast<jdouble>(defaultValue));
    return method.returned() ? value : defaultValue;
}

std::string getStringForKeyJNI(const char* key, const char* defaultValue)
{
    // Copied up front, so that a null default becomes "" once and the failure paths below can
    // return it.
    const std::string fallback = defaultValue ? defaultValue : "";
    StaticMethod method(kHelperClass, "getStringForKey",
                        "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    if (!method)
        return fallback;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    Local<jstring> javaDefault(method.env(), JniHelper::string2jstring(method.env(), fallback.c_str()));
    Local<jstring> value(method.env(), static_cast<jstring>(method.env()->CallStaticObjectMethod(
                                           method.cls(), method.id(), javaKey.get(), javaDefault.get())));
    // The null check matters because jstring2string would turn null into "". A stored empty string
    // is not null and is returned as it is, not replaced by the default.
    if (!method.returned() || !value.get())
        return fallback;
    return JniHelper::jstring2string(method.env(), value.get());
}

namespace
{
// The value goes into a variadic call unchecked, so its type must fit the signature. For
// "(Ljava/lang/String;I)V" it has to be a jint; a 64-bit integer would compile just as well but
// not match. That is why the callers cast to the JNI type.
template <typename Value>
void setForKey(const char* name, const char* signature, const char* key, Value value)
{
    StaticMethod method(kHelperClass, name, signature);
    if (!method)
        return;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), javaKey.get(), value);
    method.returned();
}
} // namespace

void setBoolForKeyJNI(const char* key, bool value)
{
    setForKey("setBoolForKey", "(Ljava/lang/String;Z)V", key, static_cast<jboolean>(value));
}

void setIntegerForKeyJNI(const char* key, int value)
{
    setForKey("setIntegerForKey", "(Ljava/lang/String;I)V", key, static_cast<jint>(value));
}

void setFloatForKeyJNI(const char* key, float value)
{
    // Varargs promote a float to double; the Java side reads a float.
    setForKey("setFloatForKey", "(Ljava/lang/String;F)V", key, static_cast<jdouble>(value));
}

void setDoubleForKeyJNI(const char* key, double value)
{
    setForKey("setDoubleForKey", "(Ljava/lang/String;D)V", key, static_cast<jdouble>(value));
}

// Does not use setForKey, because a string value must first be made into a Java string with the
// environment that the look-up provides.
void setStringForKeyJNI(const char* key, const char* value)
{
    StaticMethod method(kHelperClass, "setStringForKey", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!method)
        return;
    Local<jstring> javaKey(method.env(), JniHelper::string2jstring(method.env(), key ? key : ""));
    Local<jstring> javaValue(method.env(), JniHelper::string2jstring(method.env(), value ? value : ""));
    method.env()->CallStaticVoidMethod(method.cls(), method.id(), javaKey.get(), javaValue.get());
    method.returned();
}

// Returns a reference to the global itself, so a later setApkPath changes what the holder sees;
// copy it to keep the old path.
const std::string& getApkPath()
{
    return gApkPath;
}

void setApkPath(const std::string& path)
{
    gApkPath = path;
}

// 0 stands for a failed look-up or an exception, so it is no usable font size.
int getFontSizeAccordingHeightJni(int height)
{
    StaticMethod method(kBitmapClass, "getFontSizeAccordingHeight", "(I)I");
    if (!method)
        return 0;
    const jint size = method.env()->CallStaticIntMethod(method.cls(), method.id(), static_cast<jint>(height));
    return method.returned() ? size : 0;
}

// A failure gives "", not the unshortened text, so a caller that wants to show something must fall
// back to its own copy.
std::string getStringWithEllipsisJni(const char* text, float width, float fontSize)
{
    StaticMethod method(kBitmapClass, "getStringWithEllipsis", "(Ljava/lang/String;FF)Ljava/lang/String;");
    if (!method)
        return {};
    Local<jstring> javaText(method.env(), JniHelper::string2jstring(method.env(), text ? text : ""));
    // The signature names two floats, but variadic arguments travel as doubles, hence the casts.
    Local<jstring> result(method.env(), static_cast<jstring>(method.env()->CallStaticObjectMethod(
                                            method.cls(), method.id(), javaText.get(),
                                            static_cast<jdouble>(width), static_cast<jdouble>(fontSize))));
    if (!method.returned())
        return {};
    return JniHelper::jstring2string(method.env(), result.get());
}

} // namespace shell
