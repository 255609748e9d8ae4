#pragma once

#include "Core/object/cSingleton.h"
#include "Game/Services/cJavaSingleton.h"
#include "Platform/FastDelegate.h"

#include <string>

/// Device information, links and local notifications through com/utils/DeviceAndSystem.
class cDeviceAndSystem : public cSingleton<cDeviceAndSystem>
{
public:
    static constexpr const char* kChestNotification = "CHEST_OPEN";

    cDeviceAndSystem();

    /// The wait flag and the delegate mean nothing on this platform.
    bool openURL(const char* url, bool wait, fastdelegate::FastDelegate0<> done);
    bool isConnectedToNetwork();
    void setAutoPowerSave(bool enabled);
    /// Each of these three is asked once and kept.
    const std::string& getDeviceID();
    const std::string& getOS();
    const std::string& getCountryCode();
    /// The latest text, or null when it is empty.
    const char* getClipboardText();
    const char* getLocalIp4Address();
    const char* getLocalIp6Address();
    void setHighPerformanceWifiMode(bool enabled);
    bool hasVibrator();
    void vibrate();
    void cancelLocalNotifications(const char* id);
    void addLocalNotification(const char* id, int seconds, const char* title, const char* text);
    /// Cancels the chest notification and schedules it again in that many seconds.
    void scheduleChestNotification(int seconds, const char* title, const char* text);
    const char* getDeviceType() const { return "Android"; }
    void askPermissionForNotifications() {}
    void clearNotificationBadges() {}

private:
    const std::string& askOnce(jmethodID method, std::string& kept, bool& asked);
    const char* latest(jmethodID method, std::string& kept);

    cJavaSingleton mJava{"com/utils/DeviceAndSystem"};
    jmethodID mOpenURL, mIsConnected, mSetAutoPowerSave, mGetDeviceID, mGetOS, mGetCountryCode;
    jmethodID mGetClipboard, mGetIp4, mGetIp6, mSetWifiMode, mHasVibrator, mVibrate;
    jmethodID mCancelNotifications, mAddNotification;
    std::string mDeviceID, mOS, mCountryCode, mClipboard, mIp4, mIp6;
    bool mDeviceIDAsked = false, mOSAsked = false, mCountryAsked = false;
};
