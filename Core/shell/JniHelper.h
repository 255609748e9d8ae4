#pragma once

#include <jni.h>

#include <string>

namespace shell
{

/// A looked-up Java method: the environment of the calling thread, its class (a local reference
/// the caller deletes) and the method.
struct JniMethodInfo_
{
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

/// The library's way into Java: keeps the VM, gives each thread its environment and looks up
/// classes and methods. A failed look-up is logged, its Java exception cleared, and reported by a
/// null or false result, so callers can carry on without Java.
class JniHelper
{
public:
    static constexpr const char* kTag = "JniHelper";
    /// Every environment is asked for with this version, the one the library declares on load.
    static constexpr jint kJniVersion = JNI_VERSION_1_4;

    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    /// The calling thread's environment, attaching the thread to the VM when it is not yet; null
    /// without a VM or when attaching fails. A thread attached here is detached when it ends.
    static JNIEnv* getJNIEnv();

    /// A local reference to the class, or null (logged). A null env means the calling thread's.
    static jclass getClassID(const char* className, JNIEnv* env = nullptr);
    static bool getStaticMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                                    const char* signature);
    static bool getMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                              const char* signature);

    /// The string's text in standard UTF-8 (not the VM's modified form); "" for null.
    static std::string jstring2string(jstring text);
    static std::string jstring2string(JNIEnv* env, jstring text);

    /// A new Java string (a local reference) holding the UTF-8 text; bytes that are no UTF-8 become
    /// U+FFFD. Null for a null text.
    static jstring string2jstring(JNIEnv* env, const char* text);

    /// Logs and clears a Java exception left by the last call; true when there was one. Later JNI
    /// calls on a thread with a pending exception are undefined.
    static bool clearException(JNIEnv* env, const char* context);
};

} // namespace shell

namespace Tovk
{

/// The calling thread's Java environment, for engine and game code (see shell::JniHelper::getJNIEnv).
JNIEnv* getJNIEnv();

} // namespace Tovk
