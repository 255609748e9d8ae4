/*
 * Opens the kept store link through the device bridge, or only logs when that bridge is absent; a
 * user event is just logged.
 */
#include "Game/Services/cAppRater.h"

#include "Game/Services/cDeviceAndSystem.h"

#include "Platform/android/log.h"

void cAppRater::rateNow()
{
    __android_log_write(ANDROID_LOG_INFO, "game", "AppRater - RateNow()");
    if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
        device->openURL(mStoreLink.c_str(), true, fastdelegate::FastDelegate0<>());
}

void cAppRater::userEvent()
{
    __android_log_write(ANDROID_LOG_INFO, "game", "AppRater - Event() - 1");
}
