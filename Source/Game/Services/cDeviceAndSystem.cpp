/*
 * Asks the device's Java object for information and passes it links, settings and notifications.
 * The constructor resolves the method ids once, and the methods then call through them. Texts read
 * from Java are kept in members, for good through askOnce or until the next query through latest,
 * because the getters return references or pointers into them.
 */
#include "Game/Services/cDeviceAndSystem.h"

namespace
{
constexpr const char* kText = "()Ljava/lang/String;";
}

cDeviceAndSystem::cDeviceAndSystem()
    : mOpenURL(mJava.method("OpenURL", "(Ljava/lang/String;)Z")),
      mIsConnected(mJava.method("isActiveNetworkConnection", "()Z")),
      mSetAutoPowerSave(mJava.method("SetAutoPowerSave", "(Z)V")),
      mGetDeviceID(mJava.method("GetDeviceID", kText)), mGetOS(mJava.method("getOS", kText)),
      mGetCountryCode(mJava.method("getCountryCode", kText)),
      mGetClipboard(mJava.method("getClipBoardText", kText)),
      mGetIp4(mJava.method("getLocalIp4Address", kText)), mGetIp6(mJava.method("getLocalIp6Address", kText)),
      mSetWifiMode(mJava.method("SetHighPerformanceWifiMode", "(Z)V")),
      mHasVibrator(mJava.method("HasVibrator", "()Z")), mVibrate(mJava.method("Vibrate", "()V")),
      mCancelNotifications(mJava.method("cancelLocalNotifications", "(Ljava/lang/String;)V")),
      mAddNotification(
          mJava.method("addLocalNotification", "(Ljava/lang/String;ILjava/lang/String;Ljava/lang/String;)V"))
{
}

bool cDeviceAndSystem::openURL(const char* url, bool /*wait*/, fastdelegate::FastDelegate0<> /*done*/)
{
    // The Java string lives until the end of this scope, past the call. The cast is needed because
    // callBool takes variable arguments, where no conversion to jstring happens by itself.
    cJavaText text(mJava.env(), url);
    return mJava.callBool(mOpenURL, static_cast<jstring>(text));
}

bool cDeviceAndSystem::isConnectedToNetwork()
{
    return mJava.callBool(mIsConnected);
}

void cDeviceAndSystem::setAutoPowerSave(bool enabled)
{
    mJava.callVoid(mSetAutoPowerSave, static_cast<jboolean>(enabled));
}

const std::string& cDeviceAndSystem::askOnce(jmethodID method, std::string& kept, bool& asked)
{
    // The flag decides, not the text, so an empty answer is kept too and not asked for again.
    // Without a valid bridge nothing is marked and the text stays empty.
    if (!asked && mJava.isValid())
    {
        asked = true;
        kept = mJava.callString(method);
    }
    return kept;
}

const std::string& cDeviceAndSystem::getDeviceID()
{
    return askOnce(mGetDeviceID, mDeviceID, mDeviceIDAsked);
}

const std::string& cDeviceAndSystem::getOS()
{
    return askOnce(mGetOS, mOS, mOSAsked);
}

const std::string& cDeviceAndSystem::getCountryCode()
{
    return askOnce(mGetCountryCode, mCountryCode, mCountryAsked);
}

const char* cDeviceAndSystem::latest(jmethodID method, std::string& kept)
{
    // The returned pointer leads into the kept string, so it holds only until the same getter is
    // called again; a caller that needs the text longer copies it.
    kept = mJava.callString(method);
    return kept.empty() ? nullptr : kept.c_str();
}

const char* cDeviceAndSystem::getClipboardText()
{
    return latest(mGetClipboard, mClipboard);
}

const char* cDeviceAndSystem::getLocalIp4Address()
{
    return latest(mGetIp4, mIp4);
}

const char* cDeviceAndSystem::getLocalIp6Address()
{
    return latest(mGetIp6, mIp6);
}

void cDeviceAndSystem::setHighPerformanceWifiMode(bool enabled)
{
    mJava.callVoid(mSetWifiMode, static_cast<jboolean>(enabled));
}

bool cDeviceAndSystem::hasVibrator()
{
    return mJava.callBool(mHasVibrator);
}

void cDeviceAndSystem::vibrate()
{
    mJava.callVoid(mVibrate);
}

void cDeviceAndSystem::cancelLocalNotifications(const char* id)
{
    cJavaText text(mJava.env(), id);
    mJava.callVoid(mCancelNotifications, static_cast<jstring>(text));
}

void cDeviceAndSystem::addLocalNotification(const char* id, int seconds, const char* title, const char* text)
{
    JNIEnv* env = mJava.env();
    cJavaText jid(env, id);
    cJavaText jtitle(env, title);
    cJavaText jtext(env, text);
    // The order follows the signature given in the constructor: text, int, text, text.
    mJava.callVoid(mAddNotification, static_cast<jstring>(jid), static_cast<jint>(seconds),
                   static_cast<jstring>(jtitle), static_cast<jstring>(jtext));
}

void cDeviceAndSystem::scheduleChestNotification(int seconds, const char* title, const char* text)
{
    // Cancelling comes first, since both calls use the same id and a later cancel would address
    // the new notification.
    cancelLocalNotifications(kChestNotification);
    addLocalNotification(kChestNotification, seconds, title, text);
}
