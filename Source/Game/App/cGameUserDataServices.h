#pragma once

#include "Game/Data/cUserDataServices.h"

/// The progress model's services as the game answers them: typed sounds through the sound manager,
/// achievement events and uploads through the achievements, saving through the application, the
/// chest's notification through the device bridge and uploads through the cloud save. Each does
/// nothing while its manager or bridge does not exist.
class cGameUserDataServices : public cUserDataServices
{
public:
    static constexpr float kSoundVolume = 1.0f;
    static constexpr const char* kCloudDescription = "SaveDataDesc";

    void playSoundEffect(int soundType) override;
    void achievementEventNonIncrement(int type, int value) override;
    void uploadAchievements() override;
    void saveConfig(bool upload) override;
    void scheduleChestNotification(int seconds, const char* title, const char* text) override;
    bool startCloudSave(const void* data, unsigned size) override;
};
