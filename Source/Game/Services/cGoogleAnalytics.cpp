/*
 * Logs each analytics event or dimension and then passes it to Java; the log line is written even
 * when the Java object is missing.
 */
#include "Game/Services/cGoogleAnalytics.h"

#include "Core/engine/cLogger.h"

namespace
{
constexpr const char* kLogCategory = "Analytics";
}

cGoogleAnalytics::cGoogleAnalytics(const char* /*trackingId*/)
    : mSendEvent(mJava.method("sendEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V")),
      mSetDimension(mJava.method("setDimension", "(ILjava/lang/String;Z)V"))
{
}

void cGoogleAnalytics::sendEvent(const char* category, const char* action, const char* label, int value)
{
    // A null pointer must not reach %s, so null texts are logged as empty; cJavaText makes the
    // same replacement for Java.
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "sendEvent %s %s %s %d",
                               category ? category : "", action ? action : "", label ? label : "", value);
    JNIEnv* env = mJava.env();
    cJavaText jcategory(env, category), jaction(env, action), jlabel(env, label);
    // The casts give the variable arguments the types named by the signature in the constructor:
    // three texts and an int.
    mJava.callVoid(mSendEvent, static_cast<jstring>(jcategory), static_cast<jstring>(jaction),
                   static_cast<jstring>(jlabel), static_cast<jint>(value));
}

void cGoogleAnalytics::setDimension(int index, const char* value, bool flag)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "setDimension %d %s", index,
                               value ? value : "");
    cJavaText jvalue(mJava.env(), value);
    mJava.callVoid(mSetDimension, static_cast<jint>(index), static_cast<jstring>(jvalue),
                   static_cast<jboolean>(flag));
}
