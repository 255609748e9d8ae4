#include "Core/vehicle/BulletSimpleVehicle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/VehicleChassis.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kPushedBodyMass = 1000.0f; ///< kg: a body the wheels stand on moves as if it weighed this.
constexpr float kBrakeThreshold = 0.001f;
constexpr float kSlipStart = 0.2f;     ///< m/s of slip where the grip starts to fall.
constexpr float kSlipEnd = 0.4f;       ///< m/s where it reaches the floor.
constexpr float kSlipFloor = 0.7f;     ///< Grip factor beyond the slip end.
constexpr float kFullGripSpeed = 3.0f; ///< m/s of slip below which the force ramps down, both ways.
constexpr float kForceScale = 7000.0f; ///< N a friction coefficient of 1 stands for.
constexpr float kMinSlipRatioSpeed = 0.01f;
constexpr float kFrictionHeight = 0.5f; ///< m above the contact where the tyre pushes.

/// The friction coefficient after the falloff with slip, carrying the slip's sign.
float falloff(float slip, float friction)
{
    const float speed = std::fabs(slip);
    float factor = friction;
    if (speed > kSlipEnd)
        factor = friction * kSlipFloor;
    else if (speed > kSlipStart)
        factor = friction * (1.0f - (1.0f - kSlipFloor) * (speed - kSlipStart) / (kSlipEnd - kSlipStart));
    if (speed < kFullGripSpeed)
        factor *= speed / kFullGripSpeed;
    return slip < 0.0f ? -factor : factor;
}

} // namespace

BulletSimpleVehicle::BulletSimpleVehicle(PhysicsWorld* world) : mWorld(world) {}

BulletSimpleVehicle::~BulletSimpleVehicle()
{
    // Wheels refer to the chassis and the chassis to its shape, so they go in that order.
    mWheels.clear();
    mChassis.reset();
    mShapes.clear();
}

void BulletSimpleVehicle::update(float dt)
{
    if (!mChassis || !mChassis->getBody())
        return;
    updateWheels(dt);
    handleFriction(dt);
    handleBrake(dt, mBrake);
    updateSlipEffect(dt);
}

void BulletSimpleVehicle::updateSlipEffect(float dt)
{
    if (!mSlipEffectActive)
        return;
    mSlipEffectTime -= dt;
    if (mSlipEffectTime > 0.0f)
        return;
    mSlipEffectActive = false;
    mSideFriction = mSlipRestoreValue;
}

void BulletSimpleVehicle::slipEffect(float duration, float value)
{
    // The restore value is the effect's own, so the new grip stays after the effect ends; callers
    // that want the old grip back start a second effect with it.
    mSlipEffectActive = true;
    mSlipEffectTime = duration;
    mSideFriction = value;
    mSlipRestoreValue = value;
}

void BulletSimpleVehicle::stepWheels(float dt)
{
    if (mChassis && mChassis->getBody())
        updateWheels(dt);
}

void BulletSimpleVehicle::simpleUpdateWheels()
{
    if (!mChassis || !mChassis->getBody())
        return;
    for (const auto& wheel : mWheels)
        wheel->calcPositionsNow();
}

void BulletSimpleVehicle::updateWheels(float dt)
{
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    for (const auto& wheel : mWheels)
    {
        if (!wheel->mEnabled)
        {
            wheel->mSpin = 0.0f;
            continue;
        }
        wheel->update(dt);
        const RaycastInfo& info = wheel->mRaycastInfo;
        const btVector3 impulse = info.contactNormalWS * (wheel->mWheelsSuspensionForce * dt);
        mChassis->applyImpulseAtPos(impulse, info.contactPointWS - centreOfMass);
        pushGround(*wheel, impulse);
        wheel->applyTorques(dt, mStopped);
    }
}

void BulletSimpleVehicle::pushGround(const BulletWheel& wheel, const btVector3& impulse)
{
    const RaycastInfo& info = wheel.mRaycastInfo;
    if (!info.isInContact || !info.groundObject)
        return;
    btRigidBody* ground = btRigidBody::upcast(const_cast<btCollisionObject*>(info.groundObject));
    if (!ground)
        return;
    const float inverseMass = ground->getInvMass();
    const float mass = inverseMass == 0.0f ? 1.0f : 1.0f / inverseMass;
    ground->applyImpulse(-impulse * (mass / kPushedBodyMass),
                         info.contactPointWS - ground->getCenterOfMassPosition());
}

void BulletSimpleVehicle::handleFriction(float)
{
    const btTransform chassis = mChassis->getMatrix();
    for (const auto& wheel : mWheels)
        if (wheel->mEnabled && wheel->mRaycastInfo.isInContact)
            wheelFriction(*wheel, chassis);
}

void BulletSimpleVehicle::wheelFriction(BulletWheel& wheel, const btTransform& chassis)
{
    const BulletWheel::sContactFrame frame = wheel.contactFrame(chassis, *mChassis);
    const float radius = wheel.mWheelsRadius * wheel.mWheelScale;
    const float load = std::min(wheel.mWheelsSuspensionForce, BulletWheel::kMaxLoad);

    const btVector3 lateralForce =
        frame.side * (-falloff(frame.slip.dot(frame.side), mSideFriction) * kForceScale);

    const float speed = getSignedVehicleSpeed();
    wheel.mSlipRatio =
        std::fabs(speed) > kMinSlipRatioSpeed ? (wheel.mSpin * radius - speed) / std::fabs(speed) : 1.0f;

    const float longitudinalForce = -falloff(frame.slip.dot(frame.forward), mForwardFriction) * kForceScale;
    wheel.addRollingReaction(chassis, *mChassis, frame.forward, load, longitudinalForce, mRollingDrag);

    // Placed from the interpolated chassis, like the axes the force was built on.
    const btVector3 at = wheel.mRaycastInfo.contactPointWS - chassis.getOrigin() +
                         frame.forwardAxis.cross(frame.axle) * kFrictionHeight;
    mChassis->addForceAtPos(lateralForce + frame.forward * longitudinalForce, at);
}

void BulletSimpleVehicle::handleBrake(float dt, float brake)
{
    if (brake < kBrakeThreshold)
        return;
    const float torque = mBrakeTorque * brake;
    for (const auto& wheel : mWheels)
    {
        // A wheel spinning backwards stops at once: the brake only ever acts against forward spin.
        if (wheel->mSpin - torque * dt / wheel->mInertia < 0.0f)
            wheel->mSpin = 0.0f;
        else
            wheel->mPendingDriveTorque -= torque;
    }
}

void BulletSimpleVehicle::addTorqueToWheels(float torque)
{
    // The chassis may sleep while parked; a sleeping body takes no force, so driving wakes it.
    if (torque != 0.0f && mChassis && mChassis->getBody())
        mChassis->wake();
    for (const auto& wheel : mWheels)
        wheel->mPendingDriveTorque += torque;
}

void BulletSimpleVehicle::setSteerAngle(float angle)
{
    for (const auto& wheel : mWheels)
        if (wheel->mSteered)
            wheel->setSteerAngle(angle);
}

btTransform BulletSimpleVehicle::getMatrix() const
{
    return VehicleChassis::matrix(mChassis.get());
}

btTransform BulletSimpleVehicle::getMatrixNow() const
{
    return VehicleChassis::matrixNow(mChassis.get());
}

void BulletSimpleVehicle::setMatrix(btTransform& transform)
{
    if (mChassis)
        mChassis->setMatrixNow(transform);
}

btVector3 BulletSimpleVehicle::getLinearVelocity() const
{
    return VehicleChassis::linearVelocity(mChassis.get());
}

float BulletSimpleVehicle::getVehicleSpeed() const
{
    return getLinearVelocity().length();
}

float BulletSimpleVehicle::getSignedVehicleSpeed() const
{
    return VehicleChassis::signedSpeed(mChassis.get());
}

float BulletSimpleVehicle::getWheelRadius(unsigned index) const
{
    return index < mWheels.size() ? mWheels[index]->mWheelsRadius : 1.0f;
}

btVector3 BulletSimpleVehicle::getSize() const
{
    return VehicleChassis::size(mShapes);
}

int BulletSimpleVehicle::getWheelsOnGround() const
{
    int count = 0;
    for (const auto& wheel : mWheels)
        if (wheel->mRaycastInfo.isInContact)
            ++count;
    return count;
}

void BulletSimpleVehicle::setGhostMode(bool ghost)
{
    if (!mChassis || !mChassis->getBody())
        return;
    if (ghost)
        mChassis->setCollisionFiltering(kGhostGroup, kGhostMask);
    else
        mChassis->setCollisionFiltering(kChassisGroup, kChassisMask);
}

void BulletSimpleVehicle::reset()
{
    if (mChassis && mChassis->getBody())
    {
        mChassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        mChassis->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    if (mSlipEffectActive)
    {
        mSlipEffectActive = false;
        mSideFriction = mSlipRestoreValue;
    }
    for (const auto& wheel : mWheels)
    {
        wheel->resetRayInfo();
        wheel->mPendingDriveTorque = 0.0f;
        wheel->mSpin = 0.0f;
        wheel->mSteerAngle = 0.0f;
    }
}

} // namespace Tovk
