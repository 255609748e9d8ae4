#pragma once

#include <string>

/// How a free-roam map is unlocked; the unlock value is read by this rule.
namespace eMapUnlockType
{
enum Enum
{
    Percent = 0,     ///< Progress percentage of the maps before it.
    Level = 1,       ///< Player level.
    VehicleTier = 2, ///< Tier of the selected vehicle.
};
} // namespace eMapUnlockType

namespace eMapGravity
{
enum Enum
{
    Earth = 0,
    Moon = 1,
    Jupiter = 2,
};
} // namespace eMapGravity

/// One free-roam map of "levels/maps.json".
struct sMapData
{
    static constexpr int kDefaultUnlockPrice = 66; ///< Gems.

    std::string mKey; ///< The map's member name in the file.
    int mId = 0;
    std::string mLevel; ///< The map's level file.
    std::string mMinimap;
    std::string mIcon;
    std::string mOverlayIcon;
    float mBonusXp = 0.0f;
    int mZombieDifficulty = 0;
    int mMapDifficulty = 0;
    eMapUnlockType::Enum mUnlockType = eMapUnlockType::Percent;
    int mUnlockValue = 0;
    int mUnlockPrice = kDefaultUnlockPrice;
    std::string mCameraAnimation;
    eMapGravity::Enum mGravity = eMapGravity::Earth;
    bool mIceWater = false;
    bool mLavaWater = false;
};
