/*
 * Runs a fixed number of mission slots, each holding one mission or nothing. setupMissions copies
 * the templates and restores stored missions; renewMission fills a slot with a mission drawn from
 * the templates, missionEvent raises the matching ones, and closeMission empties a slot.
 * Completion only sets a flag: paying the reward and renewing the slot are left to the caller.
 * Changes stay in memory until saveToConfig writes them.
 */
#include "Game/Data/cMissionManager.h"

#include "Core/files/cConfig.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{

constexpr int kGemRewardUnit = 200;   ///< Reward points per gem, and the least that may give gems.
constexpr int kChestRewardUnit = 500; ///< Reward points per chest, and the least that may give one.
constexpr double kRareRewardChance = 0.1;
constexpr size_t kMaxTextLength = 127;

// Columns are type, lowest goal, an upper bound that is itself not drawn, and reward points per
// unit of goal. Kills therefore runs from 10 to 49 and is worth 100 to 490 points.
constexpr cMissionType kTemplates[cMissionManager::kTemplateCount] = {
    {eMissionType::Kills, 10, 50, 10},        {eMissionType::CorrosiveKills, 10, 25, 10},
    {eMissionType::ArmoredKills, 10, 20, 10}, {eMissionType::ChargerKills, 5, 15, 10},
    {eMissionType::ExploderKills, 3, 20, 12}, {eMissionType::GrenadierKills, 3, 20, 12},
    {eMissionType::RedBarrels, 5, 30, 5},     {eMissionType::Jump, 15, 50, 20},
    {eMissionType::Bosses, 2, 10, 500},       {eMissionType::ReverseKills, 10, 50, 15},
    {eMissionType::Trees, 10, 50, 10},        {eMissionType::Crates, 10, 50, 10},
    {eMissionType::WeaponPickups, 5, 15, 10},
};

// lrand48 gives 0 to 2^31 - 1, so the result is at least 0 and always below 1.
double randomFraction()
{
    return static_cast<double>(lrand48()) * (1.0 / 2147483648.0);
}

// Each text takes exactly one int, the goal. Some types, such as Bullets, have a text but no
// template, so renewMission does not draw them.
const char* missionFormat(eMissionType::Enum type)
{
    switch (type)
    {
    case eMissionType::Kills:
        return "KILL %d ZOMBIES";
    case eMissionType::CorrosiveKills:
        return "KILL %d CORROSIVE ZOMBIES";
    case eMissionType::ArmoredKills:
        return "KILL %d ARMORED ZOMBIES";
    case eMissionType::ChargerKills:
        return "KILL %d CHARGER ZOMBIES";
    case eMissionType::ExploderKills:
        return "KILL %d EXPLODER ZOMBIES";
    case eMissionType::GrenadierKills:
        return "KILL %d GREANDIER ZOMBIES";
    case eMissionType::MachineGunKills:
        return "KILL %d ZOMBIES USING MACHINEHUN";
    case eMissionType::ShotgunKills:
        return "KILL %d ZOMBIES USING SHOTGUN";
    case eMissionType::RocketKills:
        return "KILL %d ZOMBIES USING ROCKETS";
    case eMissionType::ElectricKills:
        return "KILL %d ZOMBIES USING ELECTRIC";
    case eMissionType::RedBarrels:
        return "BLOW UP %d RED BARRELS";
    case eMissionType::ReverseKills:
        return "KILL %d ZOMBIES WHILE REVERSING";
    case eMissionType::Bullets:
        return "SHOOT %d BULLETS";
    case eMissionType::Trees:
        return "SMASH %d TREES";
    case eMissionType::Jump:
        return "JUMP %d METERS";
    case eMissionType::Bosses:
        return "KILL %d BOSSES";
    case eMissionType::Crates:
        return "SMASH %d CRATES";
    case eMissionType::WeaponPickups:
        return "PICK UP %d WEAPONS";
    }
    return nullptr;
}

// Builds the settings name for one slot: slot 0 with "Mission%dMax" gives "Mission0Max". Loading
// and saving must use the same formats or stored missions are not found again.
std::string slotKey(const char* format, int slot)
{
    char key[32];
    std::snprintf(key, sizeof(key), format, slot);
    return key;
}

} // namespace

// The template must have max above min: equal values would make the modulo divide by zero. The
// goal is rolled first because the reward depends on it.
cMission::cMission(const cMissionType* type) : mType(type->type)
{
    mGoal = type->min + static_cast<int>(lrand48() % (type->max - type->min));
    const int reward = mGoal * type->multiplier;
    mRewardKind = eMissionReward::Experience;
    mRewardCount = reward;
    if (reward < kGemRewardUnit)
        return;
    // Two separate draws, gems first. A Bosses goal of 5 is worth 2500 points: 10% give 12 gems,
    // 9% (0.9 x 0.1) give 5 chests, and the rest keep 2500 experience. Division drops the
    // remainder.
    if (randomFraction() < kRareRewardChance)
    {
        mRewardKind = eMissionReward::Gems;
        mRewardCount = reward / kGemRewardUnit;
    }
    else if (reward >= kChestRewardUnit && randomFraction() < kRareRewardChance)
    {
        mRewardKind = eMissionReward::Chest;
        mRewardCount = reward / kChestRewardUnit;
    }
}

void cMission::progress(int n)
{
    mProgress += n;
    if (mProgress >= mGoal)
        mCompleted = true;
    mChanged = true;
}

void cMissionManager::setupMissions()
{
    for (int i = 0; i < kTemplateCount; ++i)
        mTemplates[i] = std::make_unique<cMissionType>(kTemplates[i]);
    loadFromConfig();
}

cMission* cMissionManager::getMission(int slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    return mSlots[slot].get();
}

const cMissionType* cMissionManager::getTemplate(int index) const
{
    if (index < 0 || index >= kTemplateCount)
        return nullptr;
    return mTemplates[index].get();
}

void cMissionManager::renewMission(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    std::vector<const cMissionType*> candidates;
    for (const std::unique_ptr<cMissionType>& candidate : mTemplates)
    {
        if (!candidate)
            continue;
        bool taken = false;
        // The slot being renewed is left out, so its old type may come again while types in the
        // other slots cannot.
        for (int other = 0; other < kSlotCount; ++other)
            if (other != slot && mSlots[other] && mSlots[other]->mType == candidate->type)
                taken = true;
        if (!taken)
            candidates.push_back(candidate.get());
    }
    // Also the way out before setupMissions, when every template is still null; the modulo below
    // needs at least one candidate. The slot keeps its mission.
    if (candidates.empty())
        return;
    const cMissionType* chosen = candidates[lrand48() % static_cast<long>(candidates.size())];
    // Destroys the old mission, so a pointer from getMission for this slot must not be used
    // afterwards.
    mSlots[slot] = std::make_unique<cMission>(chosen);
    mSlots[slot]->mActive = true;
}

void cMissionManager::closeMission(int slot)
{
    if (slot >= 0 && slot < kSlotCount)
        mSlots[slot].reset();
}

// Returns the last slot that changed, or -1 when none did. Completed missions ignore further
// events.
int cMissionManager::missionEvent(eMissionType::Enum type, int amount)
{
    int changed = -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        cMission* mission = mSlots[slot].get();
        if (!mission || mission->mType != type || mission->mCompleted)
            continue;
        if (type == eMissionType::Jump)
        {
            // Only one jump as long as the goal counts; jumps do not add up.
            if (amount < mission->mGoal)
                continue;
            // The goal is added, not the jump's length: with a goal of 30 a jump of 25 is ignored
            // and one of 42 gives 30. This brings the stored progress to the goal, from which
            // loadFromConfig works out completion.
            mission->mProgress += mission->mGoal;
            mission->mCompleted = true;
            mission->mChanged = true;
        }
        else
        {
            mission->progress(amount);
        }
        changed = slot;
    }
    return changed;
}

std::string cMissionManager::getMissionText(eMissionType::Enum type, int count)
{
    const char* format = missionFormat(type);
    if (!format)
        return "NO IDEA WHAT TO DO";
    char text[kMaxTextLength + 1];
    std::snprintf(text, sizeof(text), format, count);
    return text;
}

void cMissionManager::loadFromConfig()
{
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (!config)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        int type = kEmptySlotType;
        // A slot with no stored type or a negative one is skipped and keeps what it held.
        if (!config->getInt(slotKey("Mission%dType", slot).c_str(), &type) || type < 0)
            continue;
        auto mission = std::make_unique<cMission>();
        mission->mType = static_cast<eMissionType::Enum>(type);
        config->getInt(slotKey("Mission%dMax", slot).c_str(), &mission->mGoal);
        config->getInt(slotKey("Mission%dNow", slot).c_str(), &mission->mProgress);
        mission->mRewardKind = config->getInt(slotKey("Mission%dRewType", slot).c_str(), 0);
        config->getInt(slotKey("Mission%dRewCount", slot).c_str(), &mission->mRewardCount);
        // Only progress is stored: a mission finished but not yet rewarded is finished again, so
        // its reward is still handed out rather than waiting for an event it ignores.
        mission->mCompleted = mission->mProgress >= mission->mGoal;
        mission->mActive = true;
        mSlots[slot] = std::move(mission);
    }
}

void cMissionManager::saveToConfig()
{
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (!config)
        return;
    for (int slot = 0; slot < kSlotCount; ++slot)
    {
        const cMission* mission = mSlots[slot].get();
        if (!mission)
        {
            // Only the type is written for an empty slot. Older goal and reward values may remain
            // under their keys, but loading checks the type before it reads them.
            config->setInt(slotKey("Mission%dType", slot).c_str(), kEmptySlotType);
            continue;
        }
        config->setInt(slotKey("Mission%dType", slot).c_str(), mission->mType);
        config->setInt(slotKey("Mission%dMax", slot).c_str(), mission->mGoal);
        config->setInt(slotKey("Mission%dNow", slot).c_str(), mission->mProgress);
        config->setInt(slotKey("Mission%dRewType", slot).c_str(), mission->mRewardKind);
        config->setInt(slotKey("Mission%dRewCount", slot).c_str(), mission->mRewardCount);
    }
}
