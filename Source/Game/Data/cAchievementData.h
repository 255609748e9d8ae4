#pragma once

#include "Core/object/cSingleton.h"

#include <string>
#include <vector>

class cAchievementServices;

/// The event kind an achievement counts; the values are fixed.
namespace eAchievementTypes
{
enum Enum
{
    Kills = 0,
    ArmoredKills = 1,
    SpitterKills = 2,
    ChargerKills = 3,
    BossKills = 4,
    WeaponMaxed = 5,
    VehicleMaxed = 6,
    YetiFound = 7,
    Level2 = 8,
    Level10 = 9,
    Level20 = 10,
    Level50 = 11,
    ShortJump = 12,  ///< 20 to 49 world units.
    MediumJump = 13, ///< 50 to 79 world units.
    LongJump = 14,   ///< 80 world units or more.
    ReverseKills = 15,
    HiddenKills = 16,
    Map4Explored = 17,
    Map1Explored = 18,
    Map3Explored = 19,
    Map0Explored = 20,
    Map2Explored = 21,
    Map5Explored = 22,
};
} // namespace eAchievementTypes

/// Where an achievement stands; stored, so the values are fixed.
namespace eAchievementState
{
enum Enum
{
    InProgress = 0,
    Completed = 1, ///< Not yet reported to the game services.
    Reported = 2,
};
} // namespace eAchievementState

/// One achievement: a counter raised by game events towards its target.
class cAchievement
{
public:
    cAchievement(eAchievementTypes::Enum type, int target, const char* serviceId, bool unlockOnly);

    /// False when already completed; otherwise adds n and completes at the target.
    bool incCounter(int n);
    /// False when already completed; otherwise takes the value and completes at the target.
    bool setCounter(int value);
    bool isCompleted() const { return mState != eAchievementState::InProgress; }

    eAchievementTypes::Enum mType;
    int mTarget = 1;
    int mCounter = 0;
    bool mOneRun = false; ///< Counted within one drive only; no achievement is one yet.
    int mState = eAchievementState::InProgress;
    std::string mServiceId;   ///< The achievement's id on the game-services platform.
    bool mUnlockOnly = false; ///< The platform knows it as a plain unlock, not as progress.
};

/// The game's 29 achievements: counted by game events, reported to the platform's game services and
/// stored per signed-in player in the settings store. Main thread only.
class cAchievementData : public cSingleton<cAchievementData>
{
public:
    static constexpr int kBlobVersion = 0;
    static constexpr const char* kBlobKeyFormat = "Achievement_%s"; ///< %s: the player's id.

    /// Null services: no bridge, so nothing is reported, loaded or stored.
    explicit cAchievementData(cAchievementServices* services);

    void setupAchievements();

    void achievementEvent(eAchievementTypes::Enum type, int n);
    void achievementEventNonIncrement(eAchievementTypes::Enum type, int value);

    void uploadAchievements(bool showProgress);
    /// Reports every completion again.
    void forceUploadAchievements();
    void onUserLoggedIn();

    void loadFromConfig();
    void saveToConfig();
    void resetOneRunAchievements();

    std::vector<cAchievement>& getAchievements() { return mAchievements; }
    /// The settings key of the signed-in player's blob.
    std::string getBlobKey() const;

private:
    void logDuplicateIds() const;
    cAchievement* findByServiceId(const std::string& id);

    cAchievementServices* mServices = nullptr;
    std::vector<cAchievement> mAchievements;
    bool mForcedUploadDone = false; ///< The first sign-in of the process reports everything again.
};
