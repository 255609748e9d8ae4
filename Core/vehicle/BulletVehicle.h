#pragma once

#include "Core/vehicle/cSlipCurveElem.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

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
class BulletWheel;
class PhysicsWorld;
class cCarEngine;

/// The engine's ray-cast car: a chassis body carried by ray-cast wheels and driven by an engine with
/// an automatic gearbox, built from a vehicle definition (XML). Each physics step update() casts the
/// wheels' rays, applies the suspension impulses, the tyre friction of every wheel on the ground, the
/// engine, the brakes and the air drag.
///
/// update() runs on the physics worker within the world's physics task; inputs and reads come from
/// the main thread between physics tasks. Delete the vehicle before its world.
class BulletVehicle
{
public:
    static constexpr int kMaxWheels = 8; ///< The grip table's size.
    static constexpr short kChassisGroup = 2;
    static constexpr short kChassisMask = 0x201B; ///< The mask the chassis is made with.
    static constexpr short kDrivingMask = 0x241B; ///< The mask ghost mode restores.
    static constexpr short kGhostGroup = 512;
    static constexpr short kGhostMask = 17; ///< Ground and group 1 only.

    explicit BulletVehicle(PhysicsWorld* world);
    ~BulletVehicle();
    BulletVehicle(const BulletVehicle&) = delete;
    BulletVehicle& operator=(const BulletVehicle&) = delete;

    /// Builds the vehicle of a definition file with its chassis at transform; a missing file is
    /// logged and leaves the vehicle empty.
    void create(const char* fileName, btTransform& transform);
    /// One physics step; a vehicle without chassis does nothing, one without engine rolls freely.
    void update(float dt);

    void setThrottle(float throttle) { mThrottle = throttle; }
    float getThrottle() const { return mThrottle; }
    void setBrake(float brake) { mBrake = brake; }
    float getBrake() const { return mBrake; }
    /// Every steered wheel turns by angle times its steering factor (rad).
    void setSteerAngle(float angle);
    /// The first steered wheel's angle; 0 when none steers.
    float getSteerAngle() const;
    /// Adds to every wheel's pending drive torque (N·m).
    void addTorqueToWheels(float torque);

    BulletRigidBody* getChassis() const { return mChassis.get(); }
    /// Interpolated; identity without a chassis.
    btTransform getMatrix() const;
    btTransform getMatrixNow() const;
    void setMatrix(btTransform& transform);
    btVector3 getLinearVelocity() const;
    float getVehicleSpeed() const;
    /// Without the world's vertical component.
    float getVehicleSpeedXZ() const;
    /// Along the chassis's forward axis.
    float getSignedVehicleSpeed() const;
    /// Mean ground speed of the wheels from their spin (m/s).
    float getVehicleWheelSpeed() const;
    int getWheelsOnGround() const;
    int getDrivenWheelCount() const;
    /// Mean spin of the driven wheels; with fewer than two, their sum.
    float getDrivenWheelAngvel() const;
    float getDrivenWheelAngvel(int& count) const;
    float getDrivenWheelTorque() const;
    float getDrivenWheelDriveTorque() const;
    /// 1.0 for an index out of range.
    float getWheelRadius(unsigned index) const;
    /// Extent of the chassis shape's bounding box along each chassis axis.
    btVector3 getSize() const;
    int getCurrentGear() const;
    bool engineRunning() const;
    void setEngineRunning(bool running);

    void tuneSetForwardFriction(float friction) { mForwardFriction = friction; }
    float tuneGetForwardFriction() const { return mForwardFriction; }
    void tuneSetTorqueMul(float multiplier);
    float tuneGetTorqueMul() const;
    void setWheelHeightSmoothing(bool smoothing);
    /// A ghost chassis meets only the ground.
    void setGhostMode(bool ghost);

    /// Still, wheels back at rest, engine in neutral at idle.
    void reset();
    void resetExtraSlip();
    float lookupSlipCurve(float slip) const;
    static float sign(float x) { return x >= 0.0f ? 1.0f : -1.0f; }
    /// Keeps only the chassis's roll and moves it to x = 0.
    void limitToAxis();

    PhysicsWorld* mWorld;
    std::unique_ptr<BulletRigidBody> mChassis;
    std::unique_ptr<cCarEngine> mEngine;
    std::vector<std::unique_ptr<BulletWheel>> mWheels; ///< In file order, at most kMaxWheels.
    float mSideFriction = 4.0f;
    float mSideFrictionMultiplier = 1.0f;
    float mForwardFriction = 4.0f;
    float mForwardFrictionMultiplier = 1.0f;
    float mThrottle = 0.0f;      ///< 0 to 1.
    float mBrake = 0.0f;         ///< 0 to 1.
    bool mStopped = false;       ///< Held in place: no engine, no wheel spin.
    float mBrakeTorque = 280.0f; ///< N·m at full brake.
    float mRollingDrag = 2.5f;
    float mAirDrag = 0.5f;
    float mForceOffset = 0.0f; ///< m the friction acts above its usual point.
    float mWheelGrip[kMaxWheels] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    float mAirDragMultiplier = 1.0f;
    float mSlipStart = 0.2f;          ///< m/s where friction starts to fall.
    float mSlipEnd = 0.4f;            ///< m/s where it reaches the floor.
    float mSlipFloor = 0.7f;          ///< Friction factor beyond the slip end.
    float mFullGripSpeedFast = 3.0f;  ///< m/s of lateral slip for full grip on a fast-spinning wheel.
    float mFastSpinThreshold = 10.0f; ///< rad/s where the lateral full-grip speed starts to grow.
    float mFullGripSpeedSlow = 0.5f;  ///< m/s of lateral slip for full grip on a slow wheel.
    bool mUseSuspensionLoad = false;  ///< Friction scales with the wheel load, not a constant 7000.
    std::vector<std::unique_ptr<BulletShape>> mShapes; ///< The chassis shape or compound.
    std::vector<cSlipCurveElem> mSlipCurve;

private:
    bool readChassis(const pugi::xml_node& chassis, btTransform& transform);
    void readWheels(const pugi::xml_node& wheels);
    void readFriction(const pugi::xml_node& friction);
    void readEngine(const pugi::xml_node& engine);

    void updateWheels(float dt);
    void pushGround(const BulletWheel& wheel, const btVector3& impulse);
    void handleFriction(float dt);
    void wheelFriction(BulletWheel& wheel, int index, const btTransform& chassis);
    float falloff(float slip, float friction) const;
    void handleBrake(float dt, float brake);
    void handleAeroDynamics(float dt);
};

} // namespace Tovk
