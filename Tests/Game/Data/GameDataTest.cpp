/*
 * Pins down how vehicle, weapon and map data are read from JSON and how prices, levels and
 * thresholds follow from them. The curve tests fill the data objects by hand and need no files.
 * The file tests write small JSON files through a DataFolder and load them with cGameData under
 * the same relative names, so the folder has to be set up before the load. The table tests use a
 * cGameData that has loaded nothing. Where a pointer is needed further on, an ASSERT usually
 * guards it, so that a failed lookup ends the test instead of crashing it.
 */
#include "UserDataFixture.h"

#include "Core/engine/cLogger.h"

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

using datatest::DataFolder;

namespace
{

// Sets only the two inputs the curve tests vary and leaves the other fields at their defaults. The
// caller owns the result; used as a temporary, it lives to the end of the full expression.
std::unique_ptr<cVehicleData> curveVehicle(int partCount, int tier)
{
    auto vehicle = std::make_unique<cVehicleData>();
    vehicle->mPartCount = partCount;
    vehicle->mTier = tier;
    return vehicle;
}

} // namespace

// Each threshold is computed from the truncated one before it, not from a power of the multiplier.
// At tier 0, level 4 is 40 x 1.6 = 64, where 10 x 1.6^4 = 65.5 would give 65, and the gap grows to
// 163 against 167 at level 6.
TEST(VehicleCurve, ThresholdsTruncateAtEveryStep)
{
    struct Case
    {
        int partCount;
        int tier;
        // Indexed by level; entry 0 is the part count itself.
        int thresholds[7];
    };
    // Tier 0: x1.6 truncated: 16, 25.6, 40.0, 64, 102.4, 163.2. Tier 1: x1.5: 15, 22.5, 33, 49.5, 73.5,
    // 109.5. Tier 6: x1.0 keeps the count. Tier 9: x0.7: 7, 4.9, 2.8, 1.4, 0.7.
    const Case cases[] = {
        {10, 0, {10, 16, 25, 40, 64, 102, 163}},
        {10, 1, {10, 15, 22, 33, 49, 73, 109}},
        {10, 6, {10, 10, 10, 10, 10, 10, 10}},
        {10, 9, {10, 7, 4, 2, 1, 0, 0}},
    };
    for (const Case& c : cases)
    {
        const auto vehicle = curveVehicle(c.partCount, c.tier);
        for (int level = 0; level < 7; ++level)
            EXPECT_EQ(vehicle->getPartCountForLevel(level), c.thresholds[level])
                << "tier " << c.tier << " level " << level;
        // -1 is the level of a vehicle that isn't unlocked yet, as getLevelForPartCount() returns
        // it, and it asks for no parts.
        EXPECT_EQ(vehicle->getPartCountForLevel(-1), 0);
    }
    EXPECT_FLOAT_EQ(curveVehicle(10, 1)->getPartCountMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(curveVehicle(10, 6)->getPartCountMultiplier(), 1.0f);
}

TEST(VehicleCurve, PartsGiveLevelsAndTheNextGoal)
{
    const auto tier0 = curveVehicle(10, 0);
    // A threshold counts as reached when it is met exactly: 15 parts are still level 0 and 16 are
    // level 1. Below the first threshold the level is -1, and beyond the last one it stays at 6.
    const int levels[][2] = {{9, -1}, {10, 0},  {15, 0},  {16, 1},    {24, 1},
                             {25, 2}, {162, 5}, {163, 6}, {100000, 6}};
    for (const auto& [parts, level] : levels)
        EXPECT_EQ(tier0->getLevelForPartCount(parts), level) << parts << " parts";

    // The goal past the top looks one level further: 163 x 1.6 = 260.8.
    const int goals[][2] = {{0, 10}, {9, 10}, {10, 16}, {24, 25}, {162, 163}, {163, 260}, {5000, 260}};
    // Meeting a threshold moves the goal on: 10 parts ask for 16. Past the top it stays at 260, so
    // a goal can be lower than the parts already held, as with 5000.
    for (const auto& [parts, goal] : goals)
        EXPECT_EQ(tier0->getPartCountForNextLevel(parts), goal) << parts << " parts";

    // Below a multiplier of 1 every later count lies under the first, so unlocking means the top level.
    EXPECT_EQ(curveVehicle(10, 6)->getLevelForPartCount(10), 6);
    EXPECT_EQ(curveVehicle(10, 8)->getLevelForPartCount(10), 6);
    // The first threshold remains the gate: nine parts of ten leave the vehicle locked, even
    // though later thresholds are lower.
    EXPECT_EQ(curveVehicle(10, 8)->getLevelForPartCount(9), -1);
}

// The expected prices fit 3 per part at tier 0, 2 at tier 1 and 1.5 at tiers 2 and 9, rounded
// down: 5 x 1.5 = 7.5 gives 7.
TEST(VehicleCurve, PartPriceByTier)
{
    EXPECT_EQ(curveVehicle(10, 0)->getPartPrice(5), 15);
    EXPECT_EQ(curveVehicle(10, 1)->getPartPrice(5), 10);
    EXPECT_EQ(curveVehicle(10, 2)->getPartPrice(5), 7);
    EXPECT_EQ(curveVehicle(10, 9)->getPartPrice(4), 6);
}

// The fraction is the level over the last level: with five levels, level 2 is 2 / 4 = 0.5. Damage
// bends that fraction with the power 1.1, while prices use it as it is.
TEST(WeaponCurve, ValuesFollowTheLevelFraction)
{
    cWeaponData weapon;
    weapon.mUpgrade.mMaxLevels = 5;
    weapon.mUpgrade.mDamage[0] = 10;
    weapon.mUpgrade.mDamage[1] = 50;
    weapon.mUpgrade.mPrice[0] = 100;
    weapon.mUpgrade.mPrice[1] = 500;
    weapon.mUnlockPrice = 777;

    EXPECT_EQ(weapon.getDamage(0), 10);
    // floor(10 + 0.5^1.1 x 40) = floor(10 + 0.46652 x 40) = floor(28.66).
    EXPECT_EQ(weapon.getDamage(2), 28);
    EXPECT_EQ(weapon.getDamage(4), 50);
    EXPECT_EQ(weapon.getDamage(9), 50); // the fraction stops at 1
    // 100 + 0.5 x 400 = 300; the damage curve would give 286.
    EXPECT_EQ(weapon.getPrice(2), 300); // prices are linear
    // Below level 0 the price is that of unlocking the weapon, not a point on the curve.
    EXPECT_EQ(weapon.getPrice(-1), 777);
    // No ammo range was set, so both ends are 0 and every level between them is too.
    EXPECT_EQ(weapon.getAmmo(3), 0);

    // With a single level, level / (levels - 1) would be 0 / 0. The fraction has to be 1 here, so
    // the only level takes the upper end of the range, 600.
    cWeaponData single;
    single.mUpgrade.mMaxLevels = 1;
    single.mUpgrade.mRpm[0] = 100;
    single.mUpgrade.mRpm[1] = 600;
    EXPECT_FLOAT_EQ(single.getLevelPercent(0), 1.0f);
    EXPECT_EQ(single.getRpm(0), 600);
}

TEST(WeaponCurve, MkLevelIsTheLastReachedInListOrder)
{
    cWeaponData weapon;
    // An empty list gives 0, so the result is no proof that a record exists at that index.
    EXPECT_EQ(weapon.getMkLevel(3), 0);
    weapon.mMks = {{"mk1", 0, 0}, {"mk2", 1, 2}, {"mk3", 2, 4}};
    // The third number of a record is the level it starts at, here 0, 2 and 4. Level 3 has passed
    // 0 and 2 but not 4, which gives index 1. Level -1 reaches none and still gives 0.
    const int cases[][2] = {{-1, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {9, 2}};
    for (const auto& [level, mk] : cases)
        EXPECT_EQ(weapon.getMkLevel(level), mk) << "level " << level;
    // The walk stops at the first record above the level, even when a later one is lower.
    weapon.mMks = {{"a", 0, 1}, {"b", 0, 5}, {"c", 0, 2}};
    // The walk meets 1, then stops at 5; the record at 2 is never looked at. Records therefore
    // have to be listed by rising level.
    EXPECT_EQ(weapon.getMkLevel(3), 0);
}

// Four entries cover the cases: "full" sets the keys, "bare" leaves nearly everything to the
// defaults, "hidden" spells its power-up in the wrong case and "after" follows it.
TEST(GameDataFiles, VehicleKeysAndTheirDefaults)
{
    DataFolder folder("gamedata");
    // Repeated keys such as "chassismod" and "wheelbonedef" are intended: each occurrence adds one
    // entry, so the parser must keep duplicates instead of letting the last one win.
    folder.write(cGameData::kVehiclesFile, R"({"list": {
        "full": {"id": 7, "partCount": 30, "tier": 12, "name": "Full", "chassismesh": "c.mdl",
            "menuchassismesh": "m.mdl", "physics": "c.phy", "wheelmesh": "w.mdl", "wheelphysics": "w.phy",
            "softshadow": "s.json", "spawnheight": 1.5, "mudguardleft": "l", "mudguardright": "r",
            "turretpos": [1, 2.5, -3], "steerhelp": [0.1, 0.2, 0.3], "wheelwidth": 0.4,
            "turretparentmesh": "roof", "powerup": "weapon supply",
            "enginesound": {"file": "e.ogg", "minrpm": 800},
            "chassismod": {"rendername": "c2.mdl", "minlevel": 2},
            "chassismod": {"rendername": "c3.mdl", "minlevel": 5},
            "springpart": {"meshname": "bumper", "springk": 3, "anglelimitz": 0.5, "flipped": 1},
            "enginetuning": {"torquemul": [1.1, 2.0], "display": [10, 90]},
            "chassistuning": {"dura": [150, 400], "armor": [1, 6]},
            "tractiontuning": {"traction": [0.9, 1.4]},
            "camera": {"offsety": 0.75}, "hoodcamera": {"x": 1, "z": 3}, "shieldtype": 2,
            "nitropos": {"y": 0.5, "z": -2}, "wheelbonedef": {"wheelid": 0, "name": "fl"},
            "wheelbonedef": {"wheelid": 1, "name": "fr"}, "istank": false, "slipcurve": [0.1, 0.3]},
        "bare": {"name": "Bare"},
        "hidden": {"id": 99, "powerup": "Nitro"},
        "after": {"id": 5, "powerup": "nitro"}
    }})");
    cGameData data;
    ASSERT_TRUE(data.loadVehicles(cGameData::kVehiclesFile));
    ASSERT_EQ(data.getNumVehicles(), 4);
    // Differs from the total on purpose: getNumVehicles() is the bound for an index, and this
    // count must not replace it.
    EXPECT_EQ(data.getNumPlayerVehicles(), 2);

    cVehicleData* full = data.getVehicleByID(7);
    ASSERT_NE(full, nullptr);
    // The three lookups return the same stored object, not copies, and indices follow the order in
    // the file.
    EXPECT_EQ(full, data.getVehicleByIndex(0));
    EXPECT_EQ(full, data.getVehicleByName("Full"));
    EXPECT_EQ(full->mPartCount, 30);
    // The file says 12; the tier is capped at 9.
    EXPECT_EQ(full->mTier, 9);
    EXPECT_EQ(full->getChassisMesh(), "c.mdl");
    EXPECT_EQ(full->mMenuChassisMesh, "m.mdl");
    EXPECT_EQ(full->getPhysics(), "c.phy");
    EXPECT_EQ(full->getWheelMesh(), "w.mdl");
    EXPECT_EQ(full->getWheelPhysics(), "w.phy");
    EXPECT_EQ(full->mSoftShadow, "s.json");
    EXPECT_FLOAT_EQ(full->mSpawnHeight, 1.5f);
    EXPECT_EQ(full->mMudguardLeft, "l");
    EXPECT_EQ(full->mMudguardRight, "r");
    EXPECT_FLOAT_EQ(full->mTurretPos[1], 2.5f);
    EXPECT_FLOAT_EQ(full->mTurretPos[2], -3.0f);
    EXPECT_FLOAT_EQ(full->mSteerHelp[2], 0.3f);
    EXPECT_FLOAT_EQ(full->mWheelWidth, 0.4f);
    EXPECT_EQ(full->mTurretParentMesh, "roof");
    EXPECT_EQ(full->mPowerup, ePowerups::WeaponSupply);
    // Inside a present object a missing key reads as 0, not as the default 6500.
    EXPECT_EQ(full->mEngineSound.mFile, "e.ogg");
    EXPECT_EQ(full->mEngineSound.mMinRpm, 800);
    // Compare "bare" below, which has no "enginesound" at all and keeps 6500.
    EXPECT_EQ(full->mEngineSound.mMaxRpm, 0);
    // Both "chassismod" entries survive, in file order, so index 1 is the second one.
    ASSERT_EQ(full->mChassisMods.size(), 2u);
    EXPECT_EQ(full->mChassisMods[1].mRenderName, "c3.mdl");
    EXPECT_EQ(full->mChassisMods[1].mMinLevel, 5);
    ASSERT_EQ(full->mSpringParts.size(), 1u);
    EXPECT_FLOAT_EQ(full->mSpringParts[0].mSpringK, 3.0f);
    EXPECT_FLOAT_EQ(full->mSpringParts[0].mAngleLimitZ, 0.5f);
    // The file gives the number 1, which has to read as true.
    EXPECT_TRUE(full->mSpringParts[0].mFlipped);
    // An engine block without "topspeed" gets 0 for both ends.
    EXPECT_FLOAT_EQ(full->mEngineTuning.mTorqueMulMax, 2.0f);
    EXPECT_FLOAT_EQ(full->mEngineTuning.mTopSpeedMin, 0.0f);
    EXPECT_FLOAT_EQ(full->mEngineTuning.mTopSpeedMax, 0.0f);
    // getTuning() gives access to the block through its common type; the display range comes from
    // the "display" pair [10, 90].
    EXPECT_FLOAT_EQ(full->getTuning(eTuningType::Engine)->mDisplayMax, 90.0f);
    // 10 + 0.5^1.1 x 80 = 10 + 0.466516 x 80.
    EXPECT_NEAR(full->getTuning(eTuningType::Engine)->getDisplayParamValue(0.5f), 47.3213f, 1e-3);
    EXPECT_FLOAT_EQ(full->getTuning(eTuningType::Engine)->getDisplayParamValue(1.0f), 90.0f);
    EXPECT_EQ(full->mChassisTuning.mDurabilityMax, 400);
    EXPECT_EQ(full->mChassisTuning.mArmorMin, 1);
    EXPECT_FLOAT_EQ(full->mTractionTuning.mTractionMin, 0.9f);
    // Compares addresses: the result points into the vehicle itself, so it must not outlive it.
    EXPECT_EQ(full->getTuning(eTuningType::Chassis), &full->mChassisTuning);
    EXPECT_EQ(full->getTuning(eTuningType::Traction), &full->mTractionTuning);
    // A vehicle holds no weapon tuning, so callers that pass any type have to expect null.
    EXPECT_EQ(full->getTuning(eTuningType::Weapon), nullptr);
    EXPECT_FLOAT_EQ(full->mCameraOffsetY, 0.75f);
    EXPECT_FLOAT_EQ(full->mHoodCamera[0], 1.0f);
    // "hoodcamera" has no "y"; the missing axis becomes 0 while x and z are read.
    EXPECT_FLOAT_EQ(full->mHoodCamera[1], 0.0f);
    EXPECT_FLOAT_EQ(full->mHoodCamera[2], 3.0f);
    EXPECT_EQ(full->mShieldType, 2);
    EXPECT_FLOAT_EQ(full->mNitroPosZ, -2.0f);
    ASSERT_EQ(full->getWheelBoneDefs().size(), 2u);
    EXPECT_EQ(full->getWheelBoneDefs()[1]->mName, "fr");
    EXPECT_EQ(full->getWheelBoneDefs()[1]->mWheelId, 1);
    EXPECT_TRUE(full->mIsTank); // the key's presence counts, not its value
    EXPECT_FLOAT_EQ(full->mSlipCurve[1], 0.3f);
    // The file lists two of the curve's values. The rest become 0 instead of keeping the default,
    // which is 3 at this index, as "bare" shows.
    EXPECT_FLOAT_EQ(full->mSlipCurve[3], 0.0f);

    const cVehicleData* bare = data.getVehicleByIndex(1);
    ASSERT_NE(bare, nullptr);
    // A missing id reads as 0, so several entries without one would share it.
    EXPECT_EQ(bare->mId, 0);
    EXPECT_EQ(bare->mPowerup, -1);
    // With the whole object absent the defaults apply, here and in the tuning blocks below: a
    // torque factor and a traction of 1, a durability of 100.
    EXPECT_EQ(bare->mEngineSound.mMaxRpm, 6500);
    EXPECT_FLOAT_EQ(bare->mEngineTuning.mTorqueMulMin, 1.0f);
    EXPECT_FLOAT_EQ(bare->mEngineTuning.mTopSpeedMax, 99.0f);
    EXPECT_EQ(bare->mChassisTuning.mDurabilityMin, 100);
    EXPECT_FLOAT_EQ(bare->mTractionTuning.mTractionMax, 1.0f);
    EXPECT_FLOAT_EQ(bare->mSlipCurve[3], 3.0f);
    EXPECT_FALSE(bare->mIsTank);
    EXPECT_EQ(data.getVehicleByID(99)->mPowerup, -1); // names match case and all

    // Index 4 is one past the last of the four vehicles; an index out of range gives null, as an
    // unknown id does.
    EXPECT_EQ(data.getVehicleByIndex(4), nullptr);
    EXPECT_EQ(data.getVehicleByIndex(-1), nullptr);
    EXPECT_EQ(data.getVehicleByID(42), nullptr);
}

// Weapons sit at the top level of the file, without the "list" object around the vehicles. The six
// entries cover the known type words, an unknown one and none at all.
TEST(GameDataFiles, WeaponKeysAndTypes)
{
    DataFolder folder("gamedata");
    folder.write(cGameData::kWeaponsFile, R"({
        "a": {"id": 4, "name": "Zapper", "desc": "zaps", "range": 80, "type": "electric",
              "unlock": {"playerLevel": 12, "price": 900},
              "weapontuning": {"rpm": [60, 120], "ammo": [5, 9], "zapchain": [1, 4], "damage": [3, 8],
                               "damageDisplayMul": 2.5, "price": [10, 40], "maxlevels": 6},
              "mks": [{"meshname": "z1", "iconIndex": 3, "level": 0}, {"meshname": "z2", "level": 3}]},
        "b": {"id": 5, "type": "shotgun", "mks": {"x": {"meshname": "s1"}}},
        "c": {"id": 6, "type": "rocketlauncher"}, "d": {"id": 7, "type": "tankturret"},
        "e": {"id": 8, "type": "laser"}, "f": {"id": 9}
    })");
    cGameData data;
    ASSERT_TRUE(data.loadWeapons(cGameData::kWeaponsFile));
    ASSERT_EQ(data.getNumWeapons(), 6);
    const cWeaponData* zapper = data.getWeaponByID(4);
    ASSERT_NE(zapper, nullptr);
    EXPECT_EQ(zapper->mName, "Zapper");
    EXPECT_EQ(zapper->mDesc, "zaps");
    EXPECT_FLOAT_EQ(zapper->mRange, 80.0f);
    EXPECT_EQ(zapper->mUnlockLevel, 12);
    EXPECT_EQ(zapper->mUnlockPrice, 900);
    EXPECT_EQ(zapper->mUpgrade.mRpm[1], 120);
    EXPECT_EQ(zapper->mUpgrade.mAmmo[0], 5);
    EXPECT_EQ(zapper->mUpgrade.mZapChain[1], 4);
    EXPECT_EQ(zapper->mUpgrade.mDamage[0], 3);
    EXPECT_FLOAT_EQ(zapper->mUpgrade.mDamageDisplayMul, 2.5f);
    EXPECT_EQ(zapper->mUpgrade.mPrice[1], 40);
    // The level count is "maxlevels", not the number of records in "mks", which is 2 here.
    EXPECT_EQ(zapper->getLevelCount(), 6);
    EXPECT_EQ(zapper->mUpgrade.getType(), eTuningType::Weapon);
    ASSERT_EQ(zapper->mMks.size(), 2u);
    EXPECT_EQ(zapper->mMks[0].mIconIndex, 3);
    EXPECT_EQ(zapper->mMks[1].mLevel, 3);
    // "mks" may be an object as well as an array; its values are the records and the key "x" is
    // dropped.
    ASSERT_EQ(data.getWeaponByID(5)->mMks.size(), 1u);
    EXPECT_EQ(data.getWeaponByID(5)->mMks[0].mMeshName, "s1");

    // "laser" is no known type and weapon 9 names none; both load as machine guns instead of
    // failing.
    const int types[][2] = {{4, eWeaponTypes::Electric},       {5, eWeaponTypes::Shotgun},
                            {6, eWeaponTypes::RocketLauncher}, {7, eWeaponTypes::TankTurret},
                            {8, eWeaponTypes::MachineGun},     {9, eWeaponTypes::MachineGun}};
    for (const auto& [id, type] : types)
        EXPECT_EQ(data.getWeaponByID(id)->mType, type) << "weapon " << id;
    // Weapons 8 and 9 are both machine guns; the lookup returns the first in file order.
    EXPECT_EQ(data.getWeaponByType(eWeaponTypes::MachineGun), data.getWeaponByID(8));
    EXPECT_EQ(data.getWeaponByType(eWeaponTypes::Shotgun), data.getWeaponByID(5));
    // No weapon in the file has this type, so the result is null and not some fallback weapon.
    EXPECT_EQ(data.getWeaponByType(4), nullptr);
}

// "plain" shows the defaults for absent keys, and "odder" shows that unknown words end up at the
// same values.
TEST(GameDataFiles, MapKeysAndTheirDefaults)
{
    DataFolder folder("gamedata");
    folder.write(cGameData::kMapsFile, R"({
        "desert": {"id": 2, "level": "levels/desert.lvl", "minimap": "mm.png", "icon": "i.png",
                   "overlayicon": "o.png", "bonusxp": 1.25, "zombiedifficulty": 3, "mapdifficulty": 2,
                   "unlocktype": "vehicletier", "unlockvalue": 4, "unlockprice": 0,
                   "camera_animation": "fly", "gravity": "moon", "icewater": 0},
        "plain": {"id": 4},
        "odd": {"id": 5, "unlocktype": "level", "gravity": "jupiter", "lavawater": true},
        "odder": {"id": 6, "unlocktype": "luck", "gravity": "mars"}
    })");
    cGameData data;
    ASSERT_TRUE(data.loadMaps(cGameData::kMapsFile));
    ASSERT_EQ(data.getNumMaps(), 4);
    const sMapData* desert = data.getMapByID(2);
    ASSERT_NE(desert, nullptr);
    // The key is the entry's name in the JSON object, not a field inside it.
    EXPECT_EQ(desert->mKey, "desert");
    EXPECT_EQ(desert->mLevel, "levels/desert.lvl");
    EXPECT_EQ(desert->mMinimap, "mm.png");
    EXPECT_EQ(desert->mIcon, "i.png");
    EXPECT_EQ(desert->mOverlayIcon, "o.png");
    EXPECT_FLOAT_EQ(desert->mBonusXp, 1.25f);
    EXPECT_EQ(desert->mZombieDifficulty, 3);
    EXPECT_EQ(desert->mMapDifficulty, 2);
    EXPECT_EQ(desert->mUnlockType, eMapUnlockType::VehicleTier);
    EXPECT_EQ(desert->mUnlockValue, 4);
    // An explicit 0 is kept. It must not be taken for a missing price, which reads as 66 on
    // "plain".
    EXPECT_EQ(desert->mUnlockPrice, 0);
    EXPECT_EQ(desert->mCameraAnimation, "fly");
    EXPECT_EQ(desert->mGravity, eMapGravity::Moon);
    // The file says 0, yet the flag is set: as with "istank", the presence of the key decides. A
    // map without ice water has to leave the key out.
    EXPECT_TRUE(desert->mIceWater);
    EXPECT_FALSE(desert->mLavaWater);

    const sMapData* plain = data.getMapByID(4);
    EXPECT_EQ(plain->mUnlockPrice, 66);
    EXPECT_EQ(plain->mUnlockType, eMapUnlockType::Percent);
    EXPECT_EQ(plain->mGravity, eMapGravity::Earth);
    EXPECT_EQ(data.getMapByID(5)->mUnlockType, eMapUnlockType::Level);
    EXPECT_EQ(data.getMapByID(5)->mGravity, eMapGravity::Jupiter);
    EXPECT_TRUE(data.getMapByID(5)->mLavaWater);
    // "luck" and "mars" are unknown, so they fall back to Percent and Earth just as absent keys
    // do.
    EXPECT_EQ(data.getMapByID(6)->mUnlockType, eMapUnlockType::Percent);
    EXPECT_EQ(data.getMapByID(6)->mGravity, eMapGravity::Earth);
    EXPECT_EQ(data.getMapByID(1), nullptr);
}

TEST(GameDataFiles, MissingAndBrokenFilesLoadNothing)
{
    DataFolder folder("gamedata");
    // The doubled comma breaks the file after a first value that reads well, so a loader that kept
    // what it had parsed so far would be noticed below.
    folder.write("broken.json", "{\"a\": {\"id\": 1,, }");
    cGameData data;
    EXPECT_FALSE(data.loadVehicles("vehicles/none.json"));
    EXPECT_FALSE(data.loadWeapons("vehicles/none.json"));
    EXPECT_FALSE(data.loadMaps("levels/none.json"));
    EXPECT_FALSE(data.loadVehicles("broken.json"));
    EXPECT_FALSE(data.loadWeapons("broken.json"));
    EXPECT_FALSE(data.loadMaps("broken.json"));
    // The counts are checked after all six failures, so no failed load may leave an entry behind.
    EXPECT_EQ(data.getNumVehicles(), 0);
    EXPECT_EQ(data.getNumWeapons(), 0);
    EXPECT_EQ(data.getNumMaps(), 0);
}

TEST(GameDataFiles, LoadProblemsAreLoggedWithTheFileOrTheVehicle)
{
    DataFolder folder("gamedata");
    folder.write("broken.json", "{\"a\": {\"id\": 1,, }");
    // Here the vehicles sit under "v" instead of "list". The entry has no "powerup", which is
    // reported under the vehicle's name, not the file's.
    folder.write("vehicles/stray.json", R"({"v": {"a": {"id": 1, "name": "Stray"}}})");
    Tovk::cLogger logger;
    cGameData data;
    struct Case
    {
        const char* what;
        // A member pointer lets one table drive the three loaders, which share this signature.
        bool (cGameData::*load)(const char*);
        const char* file;
        const char* line; ///< Expected in the log.
    };
    const Case cases[] = {
        {"missing vehicles", &cGameData::loadVehicles, "vehicles/none.json",
         "I/ravlo: File not found:vehicles/none.json\n"},
        {"vehicle without power-up", &cGameData::loadVehicles, "vehicles/stray.json",
         "I/ravlo: missing powerup for vehicle Stray\n"},
        {"broken weapons", &cGameData::loadWeapons, "broken.json",
         "I/ravlo: Parse error in broken.json at line 1: "},
        {"broken maps", &cGameData::loadMaps, "broken.json",
         "I/ravlo: Parse error in broken.json at line 1: "},
    };
    for (const Case& c : cases)
    {
        // The capture spans a single load, so a line logged by an earlier case can't satisfy a
        // later one. Each capture has to be ended by GetCapturedStderr() before the next begins.
        testing::internal::CaptureStderr();
        (data.*c.load)(c.file);
        const std::string logged = testing::internal::GetCapturedStderr();
        EXPECT_NE(logged.find(c.line), std::string::npos) << c.what << ": " << logged;
    }
}

TEST(GameDataFiles, ReloadRebuildsOnlyTheVehicles)
{
    DataFolder folder("gamedata");
    cGameData& data = folder.loadDefaults();
    ASSERT_EQ(data.getNumVehicles(), 3);
    folder.write(cGameData::kVehiclesFile, R"({"v": {"one": {"id": 40, "powerup": "nitro"}}})");
    // The new vehicles file is already in place at this point. The count still being 3 shows that
    // a reload for the weapons file doesn't touch the vehicles; a full reload would give 1.
    data.reloadResource(cGameData::kWeaponsFile);
    EXPECT_EQ(data.getNumVehicles(), 3);
    // The new list replaces the old one: 1 vehicle, not 3 + 1.
    data.reloadResource(cGameData::kVehiclesFile);
    ASSERT_EQ(data.getNumVehicles(), 1);
    EXPECT_NE(data.getVehicleByID(40), nullptr);
    EXPECT_EQ(data.getNumWeapons(), 2);
}

TEST(GameDataTables, PowerupsModesAndZombieNames)
{
    cGameData data;
    // The position in this list is the power-up's type number, so getPowerupInfo() and
    // getPowerupType() have to be inverses: "repair" is 1 and 1 is "repair". Reordering the table
    // changes the numbers.
    const char* names[] = {"commando", "repair", "shield", "timetrap", "deathtrap", "weapon supply", "nitro"};
    const int prices[] = {4, 2, 3, 3, 3, 3, 2};
    for (int i = 0; i < cGameData::kPowerupCount; ++i)
    {
        EXPECT_EQ(data.getPowerupInfo(i).mName, names[i]);
        EXPECT_EQ(data.getPowerupInfo(i).mPrice, prices[i]);
        EXPECT_EQ(data.getPowerupType(names[i]), i);
    }
    EXPECT_EQ(data.getPowerupInfo(3).mTemplateName, "timeBubble");
    EXPECT_EQ(data.getPowerupInfo(6).mDescription, "EXTRA BOOST TO CLIMB HILLS");
    EXPECT_EQ(data.getPowerupType("Nitro"), -1);
    // An empty name is unknown as well and gives -1, not the first entry.
    EXPECT_EQ(data.getPowerupType(""), -1);

    // Mode 4 is a gap between known modes, while 10 and -3 lie outside them; all get the same
    // placeholder text, and none gives null.
    const std::pair<int, const char*> modes[] = {{0, "WHO KNOWS?"},  {1, "SURVIVAL"},        {3, "RAMPAGE"},
                                                 {4, "WHO KNOWS?"},  {5, "CHECKPOINT HUNT"}, {9, "RING JUMP"},
                                                 {10, "WHO KNOWS?"}, {-3, "WHO KNOWS?"}};
    for (const auto& [mode, name] : modes)
        EXPECT_STREQ(getGameModeName(static_cast<eMapGameMode::Enum>(mode)), name) << mode;

    // 8 is the last type with a name. Beyond either end the result is an empty string, so it can
    // be printed without a null check.
    const std::pair<int, const char*> zombies[] = {
        {0, "BASIC"}, {4, "SPITTER"}, {8, "HIDDEN"}, {9, ""}, {-1, ""}};
    for (const auto& [type, name] : zombies)
        EXPECT_STREQ(toString(static_cast<eZombieType::Enum>(type)), name) << type;

    EXPECT_EQ(data.getNpcByID("anyone"), nullptr);
}

// With index -1 a hint is drawn at random: first one of two lists, then an entry of it. The light
// list is spelled out here to tell which list a hint came from.
TEST(GameDataTables, HintsComeFromTheTwoLists)
{
    cGameData data;
    const std::set<std::string> lightHints = {
        "VELMORA GAMES LOVES YOU",
        "ALWAYS STAY IN YOUR CAR!",
        "IF WINNING ISN'T EVERYTHING WHY DO THEY KEEP SCORE?",
        "SANITY IS OVER RATED. IT LACKS COLOR.",
        "PRESENT A UNITED FRONT: YOU AGAINST THE ZOMBIES!",
        "ALIVE OR DEAD, THE TRUTH WON'T REST. RISE UP WHILE YOU CAN.",
        "AT LEAST WITH ZOMBIES I KNOW WHAT TO DO: AIM AND SHOOT.",
        "ZOMBIES WEREN'T THE TRUE PLAGUE OF THE WORLD, LAZINESS WAS.",
    };
    // A fixed seed makes the draws repeat from run to run.
    srand48(7);
    int light = 0;
    std::set<std::string> seen;
    // Enough draws for the rarest hints: the eight light ones share 16 in 100, about 2 in 100 each
    // if picked evenly, which makes some 40 of each expected.
    constexpr int kDraws = 2000;
    for (int i = 0; i < kDraws; ++i)
    {
        const std::string hint = data.getHintStr(-1);
        ASSERT_FALSE(hint.empty());
        light += lightHints.count(hint) ? 1 : 0;
        seen.insert(hint);
    }
    // 8 light hints and 11 useful ones, the latter with indices 0 to 10.
    EXPECT_EQ(seen.size(), 19u); // every hint of both lists turns up
    // 16 in 100 are light; a wide margin keeps the check independent of the generator's sequence.
    EXPECT_GT(light, kDraws * 8 / 100);
    // About 320 light hints are expected; the limits are 160 and 480.
    EXPECT_LT(light, kDraws * 24 / 100);

    // Index 9 exists only in the useful list; index 11 in neither.
    for (int i = 0; i < 50; ++i)
    {
        // The list is drawn even when an index is given. Index 9 therefore yields its text or,
        // when the light list comes up, an empty string, and the loop tries it often enough to
        // meet both.
        const std::string nine = data.getHintStr(9);
        EXPECT_TRUE(nine == "SMASH THE WOODEN BOXES FOR COINS AND RESOURCES" || nine.empty()) << nine;
        EXPECT_STREQ(data.getHintStr(11), "");
    }
}

TEST(VehicleCurve, AbsurdCountsFromAFileStayInTheIntRange)
{
    // 2e9 x 1.6 does not fit an int: the curve holds at the largest int instead of wrapping negative.
    const auto vehicle = curveVehicle(2000000000, 0);
    EXPECT_EQ(vehicle->getPartCountForLevel(1), 2147483647);
    // From level 1 on every threshold is the largest int, so holding that many parts reaches them
    // all.
    EXPECT_EQ(vehicle->getLevelForPartCount(2147483647), 6);
    EXPECT_EQ(vehicle->getLevelForPartCount(1999999999), -1);

    cWeaponData weapon;
    weapon.mUpgrade.mMaxLevels = 2;
    // Written as a subtraction because 2147483648 alone doesn't fit an int. The span between the
    // two damages, 4294967295, doesn't fit one either, so the curve has to be computed in a wider
    // type.
    weapon.mUpgrade.mDamage[0] = -2147483647 - 1;
    weapon.mUpgrade.mDamage[1] = 2147483647;
    EXPECT_EQ(weapon.getDamage(0), -2147483647 - 1);
    // The top level has to return the upper end exactly; a float would round it to 2147483648,
    // which is out of range.
    EXPECT_EQ(weapon.getDamage(1), 2147483647);
}
