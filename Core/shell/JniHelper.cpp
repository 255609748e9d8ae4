#include "Core/shell/JniHelper.h"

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

void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Java strings are UTF-16; the VM's own UTF-8 form writes characters beyond the first plane as two
// three-byte surrogates, which no UTF-8 reader accepts, so the text is encoded here.
std::string utf16ToUtf8(const jchar* units, jsize length)
{
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i)
    {
        const char16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(units[i + 1]))
        {
            const char16_t low = units[++i];
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        }
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
        {
            appendUtf8(out, kReplacementCharacter);
        }
        else
        {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Decodes standard UTF-8 into UTF-16; a malformed or overlong sequence gives one U+FFFD.
std::u16string utf8ToUtf16(const char* text)
{
    std::u16string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes)
    {
        const unsigned char lead = *bytes;
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i)
        {
            if ((bytes[i] & 0xC0) != 0x80)
                valid = false;
            else
                codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
        }
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
                      (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out += static_cast<char16_t>(kReplacementCharacter);
            ++bytes; // resynchronise on the next byte
            while (*bytes && (*bytes & 0xC0) == 0x80)
                ++bytes;
            continue;
        }
        if (codePoint >= 0x10000)
        {
            out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(codePoint);
        }
        bytes += length;
    }
    return out;
}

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

bool JniHelper::getStaticMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                                    const char* signature)
{
    JNIEnv* env = getJNIEnv();
    if (!env)
        return false;
    jclass found = getClassID(className, env);
    if (!found)
        return false;
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (!method)
    {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find static method id of %s", methodName);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
}

bool JniHelper::getMethodInfo(JniMethodInfo_& info, const char* className, const char* methodName,
                              const char* signature)
{
    JNIEnv* env = getJNIEnv();
    if (!env)
        return false;
    jclass found = getClassID(className, env);
    if (!found)
        return false;
    jmethodID method = env->GetMethodID(found, methodName, signature);
    if (!method)
    {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        __android_log_print(ANDROID_LOG_DEBUG, kTag, "Failed to find method id of %s", methodName);
        return false;
    }
    info.env = env;
    info.classID = found;
    info.methodID = method;
    return true;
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
    std::string result = utf16ToUtf8(units, length);
    env->ReleaseStringChars(text, units);
    return result;
}

jstring JniHelper::string2jstring(JNIEnv* env, const char* text)
{
    if (!env || !text)
        return nullptr;
    // NewStringUTF takes the VM's modified UTF-8, which differs from UTF-8 beyond the first plane.
    const std::u16string units = utf8ToUtf16(text);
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
