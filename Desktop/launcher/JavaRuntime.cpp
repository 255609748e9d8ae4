/*
 * Creates a Java VM inside the process and wraps the JNI lookups the launcher needs. start() must
 * succeed first, because every lookup uses the environment pointer it fills in. Each lookup ends
 * in check(), which prints and clears a Java exception and records the failure for good.
 */
#include "JavaRuntime.h"

#include <cstdio>

namespace launcher
{

bool JavaRuntime::start(const std::string& classPath, const std::string& libraryPath,
                        const std::vector<std::string>& properties, std::string& error)
{
    std::vector<std::string> texts = {
        "-Djava.class.path=" + classPath,
        "-Djava.library.path=" + libraryPath,
        // The launcher handles SIGINT and SIGTERM itself (as a window close), so that progress is
        // saved; the VM must not end the process on them first.
        "-Xrs",
        "-Djava.awt.headless=true",
    };
    for (const std::string& property : properties)
        texts.push_back("-D" + property);
    // The options only point into the strings of texts, so texts must be complete before this and
    // stay alive until the VM is created; a later push_back could move the strings.
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        options[i].optionString = const_cast<char*>(texts[i].c_str());

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    if (JNI_CreateJavaVM(&mVm, reinterpret_cast<void**>(&mEnv), &args) != JNI_OK)
    {
        error = "the Java VM did not start";
        return false;
    }
    return true;
}

// Once an exception was seen, this returns false on every later call, even with none pending.
bool JavaRuntime::check(const char* what)
{
    if (!mEnv->ExceptionCheck())
        return !mFailed;
    std::fprintf(stderr, "dusktrail-run: Java exception in %s:\n", what);
    mEnv->ExceptionDescribe();
    // JNI allows few calls while an exception is pending, so it is cleared before going on.
    mEnv->ExceptionClear();
    mFailed = true;
    return false;
}

jclass JavaRuntime::findClass(const char* name)
{
    jclass local = mEnv->FindClass(name);
    if (!check(name) || !local)
        return nullptr;
    // A local reference can end when control returns to Java; the global one stays valid, so the
    // caller can keep the class.
    auto global = static_cast<jclass>(mEnv->NewGlobalRef(local));
    mEnv->DeleteLocalRef(local);
    return global;
}

jmethodID JavaRuntime::method(jclass cls, const char* name, const char* signature)
{
    // A null class from a failed findClass() passes through as a null method.
    if (!cls)
        return nullptr;
    jmethodID id = mEnv->GetMethodID(cls, name, signature);
    return check(name) ? id : nullptr;
}

jmethodID JavaRuntime::staticMethod(jclass cls, const char* name, const char* signature)
{
    if (!cls)
        return nullptr;
    jmethodID id = mEnv->GetStaticMethodID(cls, name, signature);
    return check(name) ? id : nullptr;
}

} // namespace launcher
