/*
 * Hands each request of the progress model to the singleton that deals with it, looked up anew on
 * every call so that a manager may come or go in between. The plain forwards drop the request when
 * their singleton is null. The cloud upload instead tells its caller whether a save was started,
 * because the outcome arrives later, through a callback on the user data.
 */
#include "Game/App/cGameUserDataServices.h"

#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cUserData.h"
#include "Game/Services/cCloudSave.h"
#include "Game/Services/cDeviceAndSystem.h"

void cGameUserDataServices::playSoundEffect(int soundType)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(static_cast<eSoundTypes::Enum>(soundType), kSoundVolume);
}

void cGameUserDataServices::achievementEventNonIncrement(int type, int value)
{
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->achievementEventNonIncrement(static_cast<eAchievementTypes::Enum>(type), value);
}

void cGameUserDataServices::uploadAchievements()
{
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->uploadAchievements(false);
}

void cGameUserDataServices::saveConfig(bool upload)
{
    if (cApplication* application = cApplication::mSingleton)
        application->saveConfig(upload);
}

void cGameUserDataServices::scheduleChestNotification(int seconds, const char* title, const char* text)
{
    if (cDeviceAndSystem* device = cDeviceAndSystem::mSingleton)
        device->scheduleChestNotification(seconds, title, text);
}

bool cGameUserDataServices::startCloudSave(const void* data, unsigned size)
{
    cCloudSave* cloud = cCloudSave::mSingleton;
    cUserData* progress = cUserData::mSingleton;
    // Without the Java side no answer would ever come, and the upload would stay in progress for good.
    if (!cloud || !progress || !cloud->isAvailable())
        return false;
    // Returning true after this means only that the request was handed over; success or failure
    // reaches cUserData::onCloudSaveFinished.
    cloud->saveData(cUserData::kBlobName, kCloudDescription, data, size,
                    fastdelegate::MakeDelegate(progress, &cUserData::onCloudSaveFinished), nullptr);
    return true;
}
