#pragma once

#include "Core/vehicle/BulletWheelSim.h"
#include "Core/vehicle/DrivetrainLookup.h"
#include "Core/vehicle/cDriveTrainSim.h"
#include "Core/vehicle/cEngineSim.h"
#include "Core/vehicle/cGearBoxSim.h"

#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace Tovk
{

class BulletRigidBody;
class BulletShape;
class PhysicsWorld;

/// A fuller car simulation than the game's vehicle: wheels that sample the ground with three rays,
/// Pacejka tyres, an engine with a clutch and an engine-brake curve, an automatic gearbox with timed
/// shifts, and front, rear and centre differentials. Built from a "VEHICLESIM" definition.
///
/// Steering, throttle and brake are inputs in [−1, 1] and [0, 1]; a positive steering axis turns
/// towards the chassis's −x side. update() runs where the world is stepped; delete the vehicle before
/// its world.
class BulletVehicleSim
{
public:
    static constexpr short kChassisGroup = 2;
    static constexpr short kChassisMask = 0x203B;
    static constexpr float kMaxSteerAngle = 0.72f; ///< rad at full steering axis.
    static constexpr float kWheelbase = 2.0f;      ///< m the steering geometry assumes.
    static constexpr int kEngineBrakeTerms = 4;

    BulletVehicleSim();
    explicit BulletVehicleSim(PhysicsWorld* world);
    virtual ~BulletVehicleSim();
    BulletVehicleSim(const BulletVehicleSim&) = delete;
    BulletVehicleSim& operator=(const BulletVehicleSim&) = delete;

    /// Builds the vehicle of a definition file with its chassis at transform; false without a chassis.
    bool create(const char* fileName, PhysicsWorld* world, const btTransform& transform);
    /// One physics step; a vehicle without chassis does nothing.
    virtual void update(float dt);
    /// Still: velocities 0, engine and gearbox reset, wheels back at rest.
    void reset();

    void setThrottle(float throttle) { mThrottle = throttle; }
    float getThrottle() const { return mThrottle; }
    void setBrake(float brake) { mBrake = brake; }
    float getBrake() const { return mBrake; }
    void setHandBrake(float brake) { mHandBrake = brake; }
    float getHandBrake() const { return mHandBrake; }
    /// Clamped to [−1, 1].
    void setSteerAxis(float axis);
    float getSteerAxis() const { return mSteerAxis; }
    void setStopped(bool stopped) { mStopped = stopped; }
    void setWheelsBlocked(bool blocked) { mWheelsBlocked = blocked; }

    BulletRigidBody* getChassis() const { return mChassis.get(); }
    /// Interpolated; identity without a chassis.
    btTransform getMatrix() const;
    btTransform getMatrixNow() const;
    void setMatrix(btTransform& transform);
    btVector3 getLinearVelocity() const;
    float getSpeed() const;
    /// Along the chassis's forward axis.
    float getSignedVehicleSpeed() const;
    float getVehicleSpeedXZ() const;
    btVector3 getSize() const;
    int getWheelsOnGround() const;
    /// rad/s the driven wheels turn the drive shaft at, before the final ratio; positive forward.
    float getDrivenWheelAngvel() const { return mDrivenWheelSpeed; }
    /// The current gear's ratio × the final ratio.
    float getGearBoxFinalRatio() const;
    /// N·m of the engine at rpm with the throttle, engine brake included.
    float lookupTorque(float rpm, float throttle, float dt) const;

    cEngineSim& getEngine() { return mEngine; }
    const cEngineSim& getEngine() const { return mEngine; }
    cGearBoxSim& getGearBox() { return mGearBox; }
    const cGearBoxSim& getGearBox() const { return mGearBox; }
    cDriveTrainSim& getDriveTrain() { return mDriveTrain; }
    int getWheelCount() const { return static_cast<int>(mWheels.size()); }
    /// Null for an index out of range.
    BulletWheelSim* getWheel(int index) const;
    float getTotalDriveRatio() const { return mTotalDriveRatio; }

    // The per-wheel bookkeeping; an index out of range reads 0 and writes nothing.
    float getWheelAngvel(int index) const;
    void setWheelAvChangeNeed(int index, float value);
    float getWheelAvChangeNeed(int index) const;
    void setWheelCenterDiffTorque(int index, float value);
    float getWheelCenterDiffTorque(int index) const;
    void setWheelDiffTorque(int index, float value);
    float getWheelDiffTorque(int index) const;
    void setWheelFrameAvChange(int index, float value);
    float getWheelFrameAvChange(int index) const;
    void setWheelLockingTorque(int index, float value);
    float getWheelLockingTorque(int index) const;
    void setWheelDrivenNow(int index, bool value);
    bool getWheelDrivenNow(int index) const;
    void setWheelDriveRatioActual(int index, float value);
    float getWheelDriveRatioActual(int index) const;
    void setWheelDrivenNextFrame(int index, bool value);
    bool getWheelDrivenNextFrame(int index) const;
    void setWheelDrivePercent(int index, float value);
    float getWheelDrivePercent(int index) const;
    void setWheelFunctionSteepness(int index, float value);
    float getWheelFunctionSteepness(int index) const;

    /// The engine-brake polynomial's coefficients, lowest power first.
    const float* getEngineBrake() const { return mEngineBrake; }
    const std::vector<_LookupTorqueTableEntry*>& getTorqueTable() const { return mTorqueTable; }
    float mAirDrag = 0.0f;
    float mAirDragMultiplier = 1.0f;

private:
    void readChassis(const pugi::xml_node& chassis, const btTransform& transform);
    void readWheels(const pugi::xml_node& wheels);
    void readEngine(const pugi::xml_node& engine);
    void setDefaults();

    void calculate(float dt);
    void swapPedals();
    void holdEngine();
    void calcEngineTorque(float dt);
    void calcBrakes();
    void calcTyres(float dt);
    void calcWheelTyre(BulletWheelSim& wheel, float dt);
    void calcSlip(BulletWheelSim& wheel, float speed, const btVector3& localVelocity, float& slipAngle,
                  float& slipRatio, float dt);
    void prepareDriveTrain();
    void applyTyreForces(float dt);
    void applyTyreForce(BulletWheelSim& wheel, float dt);
    void finishStep();
    void updateSteering(float dt);
    void applySuspensionForces(float dt);
    void applyAirDrag(float dt);

    cDriveTrainSim mDriveTrain;
    cEngineSim mEngine;
    cGearBoxSim mGearBox;
    std::vector<_LookupTorqueTableEntry*> mTorqueTable; ///< Owned, sorted by rpm.
    std::vector<BulletWheelSim*> mWheels;               ///< Owned, in file order.
    std::vector<std::unique_ptr<BulletShape>> mShapes;  ///< The chassis shape or compound.
    std::unique_ptr<BulletRigidBody> mChassis;
    PhysicsWorld* mWorld = nullptr;
    float mThrottle = 0.0f;
    float mBrake = 0.0f;
    float mHandBrake = 0.0f;
    float mSteerAxis = 0.0f;
    float mEngineBrake[kEngineBrakeTerms] = {};
    float mMaxSteerAngle = kMaxSteerAngle;
    bool mStopped = false;
    bool mWheelsBlocked = false;

    float mIdleAngvel = 0.0f;      ///< rad/s the engine is held at, taken at setDefaults.
    float mDrivingThrottle = 0.0f; ///< The step's throttle after the pedals' roles are settled.
    float mTotalDriveRatio = 1.0f;
    float mDrivenWheelSpeed = 0.0f; ///< rad/s, the drive shaft's speed over the rear-end ratio.
    btVector3 mLastAngularVelocity{0.0f, 0.0f, 0.0f};
    btVector3 mAngularAcceleration{0.0f, 0.0f, 0.0f}; ///< rad/s², smoothed.
};

} // namespace Tovk
