#pragma once

#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"
#include "Support/GameFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace datatest
{

/// Stands in for the game's managers: a clock and a state the test sets, and a record of every
/// sound, achievement event, save and notification the progress asks for.
class RecordingServices : public cUserDataServices
{
public:
    int getUnixTime() override { return now; }
    const char* getCurrentStateName() override { return state.c_str(); }
    bool isWideScreen() override { return wide; }
    void playSoundEffect(int soundType) override { effects.push_back(soundType); }
    void playSoundFile(const char* file) override { files.emplace_back(file); }
    void achievementEventNonIncrement(int type, int value) override
    {
        achievements.emplace_back(type, value);
    }
    void uploadAchievements() override { ++achievementUploads; }
    void saveConfig(bool upload) override { saves.push_back(upload); }
    void scheduleChestNotification(int seconds, const char* title, const char* text) override
    {
        notifications.push_back(seconds);
        notificationTexts.emplace_back(std::string(title) + " / " + text);
    }
    bool startCloudSave(const void* data, unsigned size) override
    {
        uploads.emplace_back(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
        return true;
    }

    int now = 1700000000;
    std::string state = "game";
    bool wide = false;
    std::vector<int> effects;
    std::vector<std::string> files;
    std::vector<std::pair<int, int>> achievements;
    int achievementUploads = 0;
    std::vector<bool> saves;
    std::vector<int> notifications;
    std::vector<std::string> notificationTexts; ///< "title / text" of each notification.
    std::vector<std::vector<uint8_t>> uploads;
};

/// Vehicles, weapons and maps small enough to check by hand.
constexpr const char* kVehicles = R"({"vehicles": {
    "starter": {"id": 0, "partCount": 10, "tier": 0, "name": "Rustbucket", "powerup": "nitro"},
    "racer": {"id": 3, "partCount": 20, "tier": 1, "name": "Racer", "powerup": "shield"},
    "complete": {"id": 12, "partCount": 5, "tier": 2, "name": "Gift", "powerup": "repair"}
}})";

constexpr const char* kWeapons = R"({
    "gun": {"id": 1, "name": "Gun", "unlock": {"playerLevel": 5, "price": 250},
            "weapontuning": {"maxlevels": 3, "damage": [10, 50], "price": [100, 300]}},
    "starter": {"id": 2, "name": "Pistol", "weapontuning": {"maxlevels": 4}}
})";

/// A test's own data folder with the game data loaded from it.
class DataFolder
{
public:
    explicit DataFolder(const char* prefix) : folders(prefix) {}

    void write(const std::string& name, const std::string& text)
    {
        const std::filesystem::path path = folders.data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// Writes the small vehicle and weapon files and loads them.
    cGameData& loadDefaults()
    {
        write(cGameData::kVehiclesFile, kVehicles);
        write(cGameData::kWeaponsFile, kWeapons);
        gameData = std::make_unique<cGameData>();
        EXPECT_TRUE(gameData->loadVehicles(cGameData::kVehiclesFile));
        EXPECT_TRUE(gameData->loadWeapons(cGameData::kWeaponsFile));
        return *gameData;
    }

    testsupport::GameFolders folders;
    std::unique_ptr<cGameData> gameData;
};

} // namespace datatest
