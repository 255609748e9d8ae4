/*
 * Wraps the JNI steps that the service bridges share: finding the singleton, looking up methods,
 * calling them and clearing exceptions. The constructor fills mClass and mInstance together or
 * leaves both null. In the empty state env() gives null, which makes lookups, registration and
 * calls return early.
 */
#include "Game/Services/cJavaSingleton.h"

#include "Core/shell/JniHelper.h"

#include <cstdarg>

namespace
{
constexpr const char* kLogContext = "Java service";
}

cJavaSingleton::cJavaSingleton(const char* className)
{
    JNIEnv* env = shell::JniHelper::getJNIEnv();
    if (!env)
        return;
    jclass type = shell::JniHelper::getClassID(className, env);
    if (!type)
        return;
    // For "com/utils/Admob" this gives "()Lcom/utils/Admob;", a method without arguments that
    // returns the class itself.
    const std::string signature = std::string("()L") + className + ";";
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", signature.c_str());
    jobject instance =
        (check(env) || !getInstance) ? nullptr : env->CallStaticObjectMethod(type, getInstance);
    if (!check(env) && instance)
    {
        // Local references are deleted below, so the members need global ones to outlast the
        // constructor.
        mClass = static_cast<jclass>(env->NewGlobalRef(type));
        mInstance = env->NewGlobalRef(instance);
    }
    if (instance)
        env->DeleteLocalRef(instance);
    env->DeleteLocalRef(type);
}

cJavaSingleton::~cJavaSingleton()
{
    if (!mInstance)
        return;
    if (JNIEnv* env = shell::JniHelper::getJNIEnv())
    {
        env->DeleteGlobalRef(mInstance);
        env->DeleteGlobalRef(mClass);
    }
}

JNIEnv* cJavaSingleton::env() const
{
    // Fetched anew each time, since a JNIEnv belongs to one thread.
    return mInstance ? shell::JniHelper::getJNIEnv() : nullptr;
}

bool cJavaSingleton::check(JNIEnv* env)
{
    return shell::JniHelper::clearException(env, kLogContext);
}

jmethodID cJavaSingleton::method(const char* name, const char* signature) const
{
    JNIEnv* e = env();
    if (!e)
        return nullptr;
    jmethodID id = e->GetMethodID(mClass, name, signature);
    return check(e) ? nullptr : id;
}

bool cJavaSingleton::registerNatives(const JNINativeMethod* methods, int count) const
{
    JNIEnv* e = env();
    if (!e)
        return false;
    const bool ok = e->RegisterNatives(mClass, methods, count) == JNI_OK;
    // The check stands first, so a pending exception is cleared even when the registration failed.
    return !check(e) && ok;
}

void cJavaSingleton::callVoid(jmethodID method, ...) const
{
    JNIEnv* e = env();
    if (!e || !method)
        return;
    va_list args;
    va_start(args, method);
    // The arguments are passed on unconverted, so their types must be those in the method's
    // signature.
    e->CallVoidMethodV(mInstance, method, args);
    va_end(args);
    check(e);
}

bool cJavaSingleton::callBool(jmethodID method, ...) const
{
    JNIEnv* e = env();
    if (!e || !method)
        return false;
    va_list args;
    va_start(args, method);
    const jboolean result = e->CallBooleanMethodV(mInstance, method, args);
    va_end(args);
    return !check(e) && result == JNI_TRUE;
}

std::string cJavaSingleton::callString(jmethodID method, bool* wasNull) const
{
    // Set first to cover the early returns; a Java "" ends with false, which tells it from null or
    // a failed call.
    if (wasNull)
        *wasNull = true;
    JNIEnv* e = env();
    if (!e || !method)
        return std::string();
    auto text = static_cast<jstring>(e->CallObjectMethod(mInstance, method));
    if (check(e) || !text)
        return std::string();
    if (wasNull)
        *wasNull = false;
    std::string result = shell::JniHelper::jstring2string(e, text);
    e->DeleteLocalRef(text);
    return result;
}

cJavaText::cJavaText(JNIEnv* env, const char* text)
    : mEnv(env), mText(env ? shell::JniHelper::string2jstring(env, text ? text : "") : nullptr)
{
}

cJavaText::~cJavaText()
{
    // The text is null whenever mEnv is, so this one test covers both.
    if (mText)
        mEnv->DeleteLocalRef(mText);
}
