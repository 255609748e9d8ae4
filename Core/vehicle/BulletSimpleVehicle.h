#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <memory>
#include <vector>

namespace pugi
{
class xml_document;
class xml_node;
} // namespace pugi

namespace Tovk
{

class BulletRigidBody;
class BulletShape;
class BulletWheel;
class PhysicsWorld;
class cSimpleVehicleTemplate;

/// A lighter ray-cast car: a chassis on ray-cast wheels without an engine. The owner drives it by
/// adding torque to the wheels; the tyres use a fixed friction falloff, and a timed slip effect can
/// change the side grip for a while. Built from a "VEHICLE" definition with primitive chassis shapes.
///
/// update() runs where the world is stepped (the physics worker); inputs and reads come between
/// steps. Delete the vehicle before its world.
class BulletSimpleVehicle
{
public:
    static constexpr short kChassisGroup = 2;
    static constexpr short kChassisMask = 0x19; ///< Groups 1, 8 and the ground (16).
    static constexpr short kGhostGroup = 512;
    static constexpr short kGhostMask = 0; ///< A ghost meets nothing.

    explicit BulletSimpleVehicle(PhysicsWorld* world);
    ~BulletSimpleVehicle();
    BulletSimpleVehicle(const BulletSimpleVehicle&) = delete;
    BulletSimpleVehicle& operator=(const BulletSimpleVehicle&) = delete;

    /// Builds from a parsed definition with the chassis at transform; nothing without a document.
    void create(cSimpleVehicleTemplate* vehicleTemplate, btTransform& transform);
    /// Loads and parses the file itself; a missing file leaves the vehicle empty, without a log.
    void create(const char* fileName, btTransform& transform);

    /// One physics step; a vehicle without chassis does nothing.
    void update(float dt);
    /// Only the wheels: rays, suspension and spin.
    void stepWheels(float dt);
    /// Every wheel placed from the chassis's current transform.
    void simpleUpdateWheels();

    /// Side grip set to value for duration seconds of updates.
    void slipEffect(float duration, float value);

    /// Adds to every wheel's pending drive torque (N·m).
    void addTorqueToWheels(float torque);
    /// Every steered wheel gets the angle itself (rad); the wheel clamps it.
    void setSteerAngle(float angle);
    void setBrake(float brake) { mBrake = brake; }
    float getBrake() const { return mBrake; }

    BulletRigidBody* getChassis() const { return mChassis.get(); }
    /// Interpolated; identity without a chassis.
    btTransform getMatrix() const;
    btTransform getMatrixNow() const;
    void setMatrix(btTransform& transform);
    btVector3 getLinearVelocity() const;
    float getVehicleSpeed() const;
    /// Along the chassis's forward axis.
    float getSignedVehicleSpeed() const;
    /// 1.0 for an index out of range.
    float getWheelRadius(unsigned index) const;
    /// Extent of the chassis shape's bounding box along each chassis axis.
    btVector3 getSize() const;
    int getWheelsOnGround() const;

    /// A ghost chassis meets nothing at all.
    void setGhostMode(bool ghost);
    /// Still, slip effect over, wheels back at rest.
    void reset();

    PhysicsWorld* mWorld;
    std::unique_ptr<BulletRigidBody> mChassis;
    std::vector<std::unique_ptr<BulletWheel>> mWheels; ///< In file order.
    float mSideFriction = 4.0f;
    float mForwardFriction = 4.0f;
    float mSlipRestoreValue = 1.0f; ///< Side friction once the slip effect ends.
    bool mSlipEffectActive = false;
    float mSlipEffectTime = 0.0f; ///< s left.
    float mBrake = 0.0f;          ///< 0 to 1.
    bool mStopped = false;        ///< Held in place: the wheels do not spin.
    float mBrakeTorque = 280.0f;  ///< N·m at full brake.
    float mRollingDrag = 2.5f;
    float mAirDrag = 0.5f; ///< Read from the definition; the simple model has no air drag.
    std::vector<std::unique_ptr<BulletShape>> mShapes; ///< The chassis shape or compound.

private:
    void build(const pugi::xml_document& document, btTransform& transform);
    bool readChassis(const pugi::xml_node& chassis, btTransform& transform);
    void readWheels(const pugi::xml_node& wheels);
    void readFriction(const pugi::xml_node& friction);

    void updateWheels(float dt);
    void pushGround(const BulletWheel& wheel, const btVector3& impulse);
    void handleFriction(float dt);
    void wheelFriction(BulletWheel& wheel, const btTransform& chassis);
    void handleBrake(float dt, float brake);
    void updateSlipEffect(float dt);
};

} // namespace Tovk
