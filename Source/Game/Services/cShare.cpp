/*
 * Sends shared texts, and mails with a byte array, to Java. Method ids are looked up once in the
 * constructor, and each call turns its C strings into Java strings that last only for that call.
 */
#include "Game/Services/cShare.h"

cShare::cShare()
    : mSend(mJava.method("Send", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V")),
      mSendEmail(mJava.method("SendEmail", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[B)V")),
      mIsAvailable(mJava.method("IsAvailable", "()Z"))
{
}

void cShare::send(const char* a, const char* b, const char* c)
{
    JNIEnv* env = mJava.env();
    cJavaText ja(env, a), jb(env, b), jc(env, c);
    mJava.callVoid(mSend, static_cast<jstring>(ja), static_cast<jstring>(jb), static_cast<jstring>(jc));
}

void cShare::sendEmail(const char* a, const char* b, const char* c, const void* data, unsigned size)
{
    JNIEnv* env = mJava.env();
    if (!env)
        return;
    cJavaText ja(env, a), jb(env, b), jc(env, c);
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(size));
    if (!bytes || cJavaSingleton::check(env))
        return;
    // Zero size sends an empty array; null data with a size sends that many zero bytes, since Java
    // zeroes new arrays.
    if (size > 0 && data)
        env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(size), static_cast<const jbyte*>(data));
    mJava.callVoid(mSendEmail, static_cast<jstring>(ja), static_cast<jstring>(jb), static_cast<jstring>(jc),
                   bytes);
    env->DeleteLocalRef(bytes);
}

bool cShare::isAvailable()
{
    return mJava.callBool(mIsAvailable);
}
