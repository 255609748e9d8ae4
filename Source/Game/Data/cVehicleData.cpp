/*
 * Turns a count of owned parts into vehicle levels, next goals and gem prices. The level queries
 * all rest on threshold, which grows mPartCount by the tier's multiplier, so mTier and mPartCount
 * must be loaded before any of them is called.
 */
#include "Game/Data/cVehicleData.h"

#include <cstdint>

namespace
{
constexpr float kBaseMultiplier = 1.6f;
constexpr float kMultiplierPerTier = -0.1f;
/// getPartCountForNextLevel looks one level past the top, so a maxed vehicle still shows a goal.
constexpr int kLastThresholdLooked = cVehicleData::kLevelCount;
constexpr int kTier0PartPrice = 3; ///< Gems per part.
constexpr int kTier1PartPrice = 2;
constexpr float kHigherTierPartPrice = 1.5f;
constexpr float kIntLimit = 2147483648.0f;
} // namespace

// The pointer leads into this vehicle, which keeps ownership.
cVehicleTuning* cVehicleData::getTuning(eTuningType::Enum type)
{
    switch (type)
    {
    case eTuningType::Engine:
        return &mEngineTuning;
    case eTuningType::Chassis:
        return &mChassisTuning;
    case eTuningType::Traction:
        return &mTractionTuning;
    default:
        return nullptr;
    }
}

float cVehicleData::getPartCountMultiplier() const
{
    return kBaseMultiplier + static_cast<float>(mTier) * kMultiplierPerTier;
}

// With mPartCount 10 at tier 0 the counts run 10, 16, 25, 40: 25.6 is cut to 25 before the next
// step, so a closed power formula would differ.
int cVehicleData::threshold(int level) const
{
    const float multiplier = getPartCountMultiplier();
    int count = mPartCount;
    for (int i = 0; i < level; ++i)
    {
        // Truncated in single precision at every step; held to the int range for absurd counts.
        const float next = multiplier * static_cast<float>(count);
        count = next >= kIntLimit ? INT32_MAX : next <= -kIntLimit ? INT32_MIN : static_cast<int>(next);
    }
    return count;
}

int cVehicleData::getPartCountForLevel(int level) const
{
    return level < 0 ? 0 : threshold(level);
}

int cVehicleData::getLevelForPartCount(int parts) const
{
    if (parts < mPartCount)
        return -1;
    int level = 0;
    // Stopping at kLevelCount - 1 keeps the result at 6 or below.
    while (level < kLevelCount - 1 && threshold(level + 1) <= parts)
        ++level;
    return level;
}

int cVehicleData::getPartCountForNextLevel(int parts) const
{
    if (parts < mPartCount)
        return mPartCount;
    for (int level = 0; level < kLastThresholdLooked; ++level)
    {
        if (threshold(level) > parts)
            return threshold(level);
    }
    // Reached once parts cover level 6; the goal then stays fixed even when parts exceed it.
    return threshold(kLastThresholdLooked);
}

int cVehicleData::getPartPrice(int n) const
{
    if (mTier == 0)
        return kTier0PartPrice * n;
    if (mTier == 1)
        return kTier1PartPrice * n;
    // Truncates, so 3 parts cost 4 gems.
    return static_cast<int>(kHigherTierPartPrice * static_cast<float>(n));
}
