#pragma once

#include "Core/render/cRenderResource.h"
#include "Game/Actors/Base/cActorCubicMesh.h"

#include <string>

class cVehicleData;

/// A vehicle shown in the garage and menu world without physics: the body, its chassis upgrade for
/// the player's level, the wheels placed from the vehicle's physics description and steered by
/// SteerAngle, the front mudguards and the weapon on its mount.
class cActorGarageVehicle : public cActorCubicMesh
{
    TOVK_OBJECT(cActorGarageVehicle, cActorCubicMesh)
public:
    static void registerClass();

    static constexpr int kMaxWheels = 12;
    static constexpr int kTankWeapon = 5; ///< The built-in weapon of a tank.
    static constexpr float kMinBoundingRadius = 5.0f;

    cActorGarageVehicle();
    /// With onlyBuiltInWeapon only a tank shows a weapon: its own, at level 0.
    explicit cActorGarageVehicle(bool onlyBuiltInWeapon);
    ~cActorGarageVehicle() override;

    void update(float dt) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;
    void setRenderNodeTransform() override;

    void setVehicleData(cVehicleData* data);
    /// The wheel bottoms' height below the body's origin.
    float getCarBottom() const;
    void applyTuning(bool animate);
    void createTurret();
    void refreshTurret();
    void refreshWheels();

    int getVehicleID() const { return mVehicleID; }
    /// Loads that vehicle's data when the game data has it.
    void setVehicleID(int id);
    float getSteerAngle() const { return mSteerAngle; }
    void setSteerAngle(float radians) { mSteerAngle = radians; }
    int getWeaponId() const { return mWeaponId; }
    void setWeaponId(int id) { mWeaponId = id; }
    int getWeaponLevel() const { return mWeaponLevel; }
    void setWeaponLevel(int level) { mWeaponLevel = level; }

protected:
    /// Reads the wheel layout of a vehicle description; a missing file leaves it as it was.
    void parseVehicleXml(const char* file);

    int mVehicleID = 0;
    float mSteerAngle = 0.0f; ///< Radians, on the first two wheels.
    int mWeaponId = 0;
    int mWeaponLevel = 1;
    std::string mWheelMeshFile;
    Tovk::cRenderNodeModel* mWheelNodes[kMaxWheels] = {}; ///< Owned.
    Tovk::vec3 mWheelConnectionPoints[kMaxWheels];
    int mWheelCount = 0;
    float mWheelRadius = 1.0f;
    float mSuspensionRestLength = 1.0f;
    float mWheelScale = 1.0f;
    cVehicleData* mVehicleData = nullptr; ///< Not owned.
    bool mOnlyBuiltInWeapon = false;
    Tovk::cRenderNodeModel* mChassisModNode = nullptr; ///< Owned.
    Tovk::cRenderNodeModel* mWeaponNode = nullptr;     ///< Owned.
    int mShownTuningLevel = -1;
    float mTuningDelay = -1.0f;
    float mUpgradeAnim = -1.0f;
    Tovk::vec3 mTurretLocalPos;
    float mTurretLift = 0.0f;
    float mBoundingRadius = kMinBoundingRadius;
    float mChassisModScale = 1.0f;
    float mSuspensionFactor = 0.7f;                 ///< 0.85 for vehicle 8.
    Tovk::cRenderNodeModel* mMudguardNodes[2] = {}; ///< Owned.
    Tovk::cRenderResMaterial mBodyMaterial;         ///< Unnamed, given to the body.
};
