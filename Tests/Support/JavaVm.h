#pragma once
// The one real Java VM of a test program, started with -Xcheck:jni on the shell's jar.
//
// The VM's own output goes through a hook: it is copied to standard error and kept, and a JNI
// warning or fatal error in it fails the test that is running. The one exception is a warning
// whose calling frame is a native method of the desktop JDK's font code, which makes unchecked
// calls of its own that no code of ours can cause or mend.
//
// The VM starts on first use of JavaVm::env(), so call it before any engine code that reaches
// Java. The VM is also handed to the library's JNI bridge (shell::JniHelper), as the library's
// JNI_OnLoad would.
//
// The test program is no shared library the VM could load, so the Java classes' native methods
// are bound by RegisterNatives from a table (registerNatives below): each test folder lists the
// natives it exercises, by the same names and signatures the library exports.

#include <jni.h>

#include <string>
#include <vector>

namespace testsupport
{

class JavaVm
{
public:
    /// The calling thread's environment; the first call starts the VM.
    static JNIEnv* env();
    static JavaVM* vm();

    /// Binds natives of a class (by its JNI name, "com/example/Name"); a failure fails the test.
    static void registerNatives(const char* className, const std::vector<JNINativeMethod>& methods);

    /// The VM output since the last call, and clears it.
    static std::string takeOutput();

    /// True for a stack line of the VM that names a native method of the JDK's font code, the one
    /// origin of a JNI warning that is let pass.
    static bool isJdkFontNativeFrame(const std::string& frame);

    /// Fails the running test (and clears the exception) when a Java exception is pending.
    static void expectNoException(const char* context);
};

/// A local reference deleted at the end of the scope.
template <typename T> class LocalRef
{
public:
    explicit LocalRef(T object) : mObject(object) {}
    ~LocalRef()
    {
        if (mObject)
            JavaVm::env()->DeleteLocalRef(mObject);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    T get() const { return mObject; }
    operator T() const { return mObject; }

private:
    T mObject;
};

} // namespace testsupport
