#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>

/// The Java half of a bridge: a global reference to the singleton a com/utils class hands out
/// through its static getInstance, and the class itself for method lookups and natives. Without
/// the class (or its singleton) it stays empty and every call through it does nothing.
class cJavaSingleton
{
public:
    /// Looks up the class and calls getInstance "()L<className>;".
    explicit cJavaSingleton(const char* className);
    ~cJavaSingleton();
    cJavaSingleton(const cJavaSingleton&) = delete;
    cJavaSingleton& operator=(const cJavaSingleton&) = delete;

    bool isValid() const { return mInstance != nullptr; }
    jobject get() const { return mInstance; }
    /// An instance method id; null when the bridge is empty or the method is missing.
    jmethodID method(const char* name, const char* signature) const;
    bool registerNatives(const JNINativeMethod* methods, int count) const;

    /// The environment of the calling thread when the bridge is valid, else null.
    JNIEnv* env() const;
    /// Clears and logs a pending Java exception; true when there was one.
    static bool check(JNIEnv* env);

    void callVoid(jmethodID method, ...) const;
    bool callBool(jmethodID method, ...) const;
    /// The Java text, or "" for null.
    std::string callString(jmethodID method, bool* wasNull = nullptr) const;

private:
    jclass mClass = nullptr;     ///< Global reference.
    jobject mInstance = nullptr; ///< Global reference.
};

/// A Java text made from a C text (null reads as ""), deleted at the end of the scope.
class cJavaText
{
public:
    cJavaText(JNIEnv* env, const char* text);
    ~cJavaText();
    cJavaText(const cJavaText&) = delete;
    cJavaText& operator=(const cJavaText&) = delete;
    operator jstring() const { return mText; }

private:
    JNIEnv* mEnv;
    jstring mText;
};
