#pragma once

#include "Core/object/cSingleton.h"

#include <memory>
#include <string>

/// What a mission counts; stored in the settings, so the values are fixed.
namespace eMissionType
{
enum Enum
{
    Kills = 0,
    CorrosiveKills = 1,
    ArmoredKills = 2,
    ChargerKills = 3,
    ExploderKills = 4,
    GrenadierKills = 5,
    MachineGunKills = 6,
    ShotgunKills = 7,
    RocketKills = 8,
    ElectricKills = 9,
    RedBarrels = 10,
    ReverseKills = 11,
    Bullets = 12,
    Trees = 13,
    Jump = 14, ///< Counts one jump at least as long as the goal.
    Bosses = 15,
    Crates = 16,
    WeaponPickups = 17,
};
} // namespace eMissionType

/// What a completed mission gives; stored, so the values are fixed.
namespace eMissionReward
{
enum Enum
{
    Experience = 0,
    Gems = 1,
    Powerup = 2, ///< Never drawn.
    Chest = 3,
};
} // namespace eMissionReward

/// A template missions are drawn from: goals from min up to below max, reward goal × multiplier.
struct cMissionType
{
    eMissionType::Enum type;
    int min;
    int max;
    int multiplier;
};

/// One mission slot's goal, progress and reward.
class cMission
{
public:
    /// The default mission: smash 100 trees for 100 experience.
    cMission() = default;
    /// A new mission with a random goal and reward drawn from the template.
    explicit cMission(const cMissionType* type);

    void progress(int n);

    int mProgress = 0;
    int mGoal = 100;
    eMissionType::Enum mType = eMissionType::Trees;
    int mRewardKind = eMissionReward::Experience;
    int mRewardCount = 100;
    bool mCompleted = false;
    bool mChanged = false; ///< Set by every counted event; the world clears it once shown.
    bool mActive = false;
};

/// The player's three mission slots, drawn from 13 templates and counted by game events. Main thread
/// only.
class cMissionManager : public cSingleton<cMissionManager>
{
public:
    static constexpr int kSlotCount = 3;
    static constexpr int kTemplateCount = 13;
    static constexpr int kEmptySlotType = -1; ///< Stored as the type of an empty slot.

    void setupMissions();

    /// A new mission for slot 0, 1 or 2, of a type neither other slot holds.
    void renewMission(int slot);
    /// Empties the slot.
    void closeMission(int slot);
    /// Counts the event in every open mission of the type; the last slot changed, or -1.
    int missionEvent(eMissionType::Enum type, int amount);

    static std::string getMissionText(eMissionType::Enum type, int count);

    void loadFromConfig();
    void saveToConfig();

    /// Null for an empty slot or one outside 0..2.
    cMission* getMission(int slot) const;
    const cMissionType* getTemplate(int index) const;

private:
    std::unique_ptr<cMission> mSlots[kSlotCount];
    std::unique_ptr<cMissionType> mTemplates[kTemplateCount];
};
