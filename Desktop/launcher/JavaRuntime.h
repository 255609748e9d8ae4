#pragma once
// The real Java VM in this process: it runs the game's Java classes, which load the game's
// library, on the launcher's thread.

#include <jni.h>

#include <string>
#include <vector>

namespace launcher
{

class JavaRuntime
{
public:
    /// Starts the VM with the class path, the library folder and -D properties ("name=value").
    bool start(const std::string& classPath, const std::string& libraryPath,
               const std::vector<std::string>& properties, std::string& error);

    JNIEnv* env() const { return mEnv; }

    /// False, after printing the Java exception, when one is pending; the run has then failed.
    bool check(const char* what);
    bool failed() const { return mFailed; }

    jclass findClass(const char* name);
    jmethodID method(jclass cls, const char* name, const char* signature);
    jmethodID staticMethod(jclass cls, const char* name, const char* signature);

private:
    JavaVM* mVm = nullptr;
    JNIEnv* mEnv = nullptr;
    bool mFailed = false;
};

} // namespace launcher
