#pragma once

#include "Game/Data/cVehicleTuning.h"

#include <memory>
#include <string>
#include <vector>

/// A chassis model that replaces the normal one from a vehicle level on.
struct sChassisMod
{
    std::string mRenderName;
    int mMinLevel = 0;
};

/// A body part hung on springs (a bumper, a roof rack); stiffness, damping and angle limit about x
/// and about z.
struct sSpringPartData
{
    std::string mMeshName;
    float mSpringK = 0.0f;
    float mSpringD = 0.0f;
    float mAngleLimit = 0.0f; ///< Radians.
    float mSpringKZ = 0.0f;
    float mSpringDZ = 0.0f;
    float mAngleLimitZ = 0.0f; ///< Radians.
    bool mFlipped = false;
};

/// Which bone of the vehicle's model carries which wheel.
struct cWheelBoneDef
{
    int mWheelId = 0;
    std::string mName;
};

/// The engine's sound and the rpm range it is pitched over.
struct sEngineSound
{
    std::string mFile;
    int mMinRpm = 1000;
    int mMaxRpm = 6500;
};

/// One vehicle of "vehicles/vehicles.json": its models and physics, its upgrade blocks and the level
/// curve that turns owned parts into vehicle levels.
class cVehicleData
{
public:
    /// Levels 0..kLevelCount - 1; -1 is a locked vehicle.
    static constexpr int kLevelCount = 7;
    static constexpr int kMaxTier = 9;
    static constexpr int kNoPowerup = -1;

    cVehicleData() = default;
    cVehicleData(const cVehicleData&) = delete;
    cVehicleData& operator=(const cVehicleData&) = delete;

    const std::string& getName() const { return mName; }
    const std::string& getChassisMesh() const { return mChassisMesh; }
    const std::string& getPhysics() const { return mPhysics; }
    const std::string& getWheelMesh() const { return mWheelMesh; }
    const std::string& getWheelPhysics() const { return mWheelPhysics; }
    const std::vector<std::unique_ptr<cWheelBoneDef>>& getWheelBoneDefs() const { return mWheelBoneDefs; }
    /// The vehicle takes ownership.
    void addWheelBoneDef(cWheelBoneDef* def) { mWheelBoneDefs.emplace_back(def); }
    /// The engine, chassis or traction block; null for any other type.
    cVehicleTuning* getTuning(eTuningType::Enum type);

    int getLevelCount() const { return kLevelCount; }
    /// 1.6 at tier 0, 0.1 less for each tier above.
    float getPartCountMultiplier() const;
    /// Parts needed for a level; 0 below level 0.
    int getPartCountForLevel(int level) const;
    /// The level the parts allow: -1 below the unlock count, at most the top level.
    int getLevelForPartCount(int parts) const;
    /// The next level's part count above parts; the unlock count while parts are below it.
    int getPartCountForNextLevel(int parts) const;
    /// Gems for n parts; cheaper per part on the higher tiers.
    int getPartPrice(int n) const;

    int mId = 0;
    int mPartCount = 0; ///< Parts that unlock the vehicle at level 0.
    int mTier = 0;      ///< 0..kMaxTier.
    std::string mChassisMesh;
    std::string mMenuChassisMesh;
    std::string mPhysics;
    std::string mWheelMesh;
    std::string mWheelPhysics;
    std::string mName;
    std::string mSoftShadow;
    float mSpawnHeight = 0.0f; ///< Above the ground, world units.
    std::string mMudguardLeft;
    std::string mMudguardRight;
    float mTurretPos[3] = {0.0f, 0.0f, 0.0f};
    float mSteerHelp[3] = {0.0f, 0.0f, 0.0f};
    float mWheelWidth = 0.0f;
    std::string mTurretParentMesh;
    int mPowerup = kNoPowerup; ///< The vehicle's own power-up (ePowerups).
    sEngineSound mEngineSound;
    std::vector<sChassisMod> mChassisMods;
    std::vector<sSpringPartData> mSpringParts;
    cVehicleEngineTuning mEngineTuning;
    cVehicleChassisTuning mChassisTuning;
    cVehicleTractionTuning mTractionTuning;
    float mCameraOffsetY = 0.0f;
    float mHoodCamera[3] = {0.0f, 0.0f, 0.0f};
    int mShieldType = 0;
    float mNitroPosY = 0.0f;
    float mNitroPosZ = 0.0f;
    bool mIsTank = false;
    float mSlipCurve[4] = {0.2f, 0.4f, 0.7f, 3.0f};

private:
    /// Each level's count is the one before times the multiplier, truncated at every step.
    int threshold(int level) const;

    std::vector<std::unique_ptr<cWheelBoneDef>> mWheelBoneDefs;
};
