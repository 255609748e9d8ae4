#include "Core/shell/JniHelper.h"

#include "Core/shell/UnicodeText.h"

#include "Platform/android/log.h"

#include <atomic>

namespace shell
{

namespace
{

std::atomic<JavaVM*> gJavaVM{nullptr};

/// Detaches, when its thread ends, a thread that getJNIEnv() attached, so that the VM does not
/// keep a record of a thread that no longer exists.
struct sThreadDetacher
{
    JavaVM* vm = nullptr;
    ~sThreadDetacher()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};

thread_local sThreadDetacher tDetacher;

} // namespace

void JniHelper::setJavaVM(JavaVM* vm)
{
    gJavaVM.store(vm);
}

JavaVM* JniHelper::getJavaVM()
{
    return gJavaVM.load();
}

JNIEnv* JniHelper::getJNIEnv()
{
    JavaVM* vm = gJavaVM.load();
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK)
        return env;
    if (status != JNI_EDETACHED)
    {
        __android_log_write(ANDROID_LOG_DEBUG, kTag, "Failed to get the environment using GetEnv()");
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK)
    {
        __android_log_write(ANDROID_LOG_DEBUG, kTag,
                            "Failed to get the environment using AttachCurrentThread()");
        return nullptr;
    }
    tDetacher.vm = vm;
    return env;
}

jclass JniHelper::getClassID(const char* className, JNIEnv* env)
{
    if (!env)
        env = getJNIEnv();
    if (!env || !className)
        return nullptr;
    jclass found = env->FindClass(className);
    if (!found)
    {
        // FindClass leaves a NoClassDefFoundError pending; the next JNI call must not see it.
        env->ExceptionClear();
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find class of %s", className);
    }
    return found;
}

namespace
{

/// Fills info for a method of the class; false, with the class let go and the lookup's pending
/// exception cleared, when the class or the method is missing.
bool findMethod(JniMethodInfo_& info, const char* className, const char* methodName, const char* signature,
                bool isStatic)
{
    JNIEnv* env = JniHelper::getJNIEnv();
    if (!env)
        return false;
    jclass found = JniHelper::getClassID(className, env);
    if (!found)
        return false;
    jmethodID method = isStatic ? env->GetStaticMethodID(found, methodName, signature)
                                : env->GetMethodID(found, methodName, signature);
    if (!method)
    {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        __android_log_print(ANDROID_LOG_DEBUG, JniHelper::kTag, "Failed to find %s id of %s",
                            isStatic ? "static method" : "method", methodName);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

} // namespace

bool JniHelper::getStaticMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                                    const char* signature)
{
    return findMethod(info, className, methodName, signature, true);
}

bool JniHelper::getMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                              const char* signature)
{
    return findMethod(info, className, methodName, signature, false);
}

std::string JniHelper::jstring2string(jstring text)
{
    return jstring2string(getJNIEnv(), text);
}

std::string JniHelper::jstring2string(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return {};
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (!units)
    {
        env->ExceptionClear(); // out of memory
        return {};
    }
    std::string result =
        UnicodeText::utf16ToUtf8(reinterpret_cast<const char16_t*>(units), static_cast<size_t>(length));
    env->ReleaseStringChars(text, units);
    return result;
}

jstring JniHelper::string2jstring(JNIEnv* env, const char* text)
{
    if (!env || !text)
        return nullptr;
    // NewStringUTF takes the VM's modified UTF-8, which differs from UTF-8 beyond the first plane.
    const std::u16string units = UnicodeText::utf8ToUtf16(text);
    jstring result =
        env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (!result)
        env->ExceptionClear();
    return result;
}

bool JniHelper::clearException(JNIEnv* env, const char* context)
{
    if (!env || !env->ExceptionCheck())
        return false;
    env->ExceptionDescribe(); // prints the stack trace and clears the exception
    env->ExceptionClear();
    __android_log_print(ANDROID_LOG_DEBUG, kTag, "Java exception in %s", context ? context : "?");
    return true;
}

} // namespace shell

namespace Tovk
{

JNIEnv* getJNIEnv()
{
    return shell::JniHelper::getJNIEnv();
}

} // namespace Tovk
