#pragma once

#include "Game/Data/cVehicleTuning.h"

#include <string>
#include <vector>

/// Kinds of weapon; the numbers are stored with the player's vehicle state.
namespace eWeaponTypes
{
// Signed and int-wide: -1 stands for "no weapon" in the carried free-roam state.
enum Enum : int
{
    MachineGun = 0,
    Shotgun = 1,
    RocketLauncher = 2,
    Electric = 3,
    TankTurret = 5,
};
} // namespace eWeaponTypes

/// The upgrade ranges of a weapon: each value runs from its minimum at level 0 to its maximum at the
/// top level.
class cWeaponUpgradeData : public cVehicleTuning
{
public:
    cWeaponUpgradeData() : cVehicleTuning(eTuningType::Weapon) {}
    ~cWeaponUpgradeData() override = default;

    int mRpm[2] = {0, 0};      ///< Rounds per minute.
    int mAmmo[2] = {0, 0};     ///< Rounds per load.
    int mZapChain[2] = {0, 0}; ///< Targets an electric bolt jumps to.
    int mDamage[2] = {0, 0};
    float mDamageDisplayMul = 0.0f;
    int mPrice[2] = {0, 0}; ///< Gems for a level.
    int mMaxLevels = 0;     ///< Upgrade levels, level 0 included.
};

/// The model and icon a weapon shows from an upgrade level on.
struct sWeaponMkData
{
    std::string mMeshName;
    int mIconIndex = 0;
    int mLevel = 0;
};

/// One weapon of "vehicles/weapons.json" and its upgrade curve.
class cWeaponData
{
public:
    cWeaponData() = default;
    cWeaponData(const cWeaponData&) = delete;
    cWeaponData& operator=(const cWeaponData&) = delete;

    int getLevelCount() const { return mUpgrade.mMaxLevels; }
    /// level / (level count - 1) within 0..1; 1 for a weapon of fewer than two levels.
    float getLevelPercent(int level) const;
    int getDamage(int level) const;
    int getAmmo(int level) const;
    int getRpm(int level) const;
    /// Gems for a level, linear over the levels; the unlock price below level 0.
    int getPrice(int level) const;
    /// The Mk record in use at the level: the last of the ascending list not above it; 0 when none.
    int getMkLevel(int level) const;

    int mId = 0;
    std::string mName;
    std::string mDesc;
    cWeaponUpgradeData mUpgrade;
    eWeaponTypes::Enum mType = eWeaponTypes::MachineGun;
    float mRange = 0.0f; ///< World units.
    std::vector<sWeaponMkData> mMks;
    int mUnlockLevel = 0; ///< Player level from which the weapon is on offer.
    int mUnlockPrice = 0; ///< Gems.

private:
    /// floor(min + p^1.1 × (max - min)) at the level's fraction p.
    int curveValue(const int (&range)[2], int level) const;
};
