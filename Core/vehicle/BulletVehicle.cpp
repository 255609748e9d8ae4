/*
 * Steps a ray-cast car through time and answers questions about its state. update() runs a fixed
 * sequence of wheels and suspension, tyre friction, engine, brakes and air drag. These stages
 * share state through the wheels, whose mSpin and pending torques one stage writes and another
 * reads. The per-step helpers use mChassis without testing it, so update() checks chassis and body
 * before calling them. The engine getters and setters cope with a vehicle that has no engine by
 * returning a neutral value or doing nothing.
 */
#include "Core/vehicle/BulletVehicle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/TovkMotionState.h"
#include "Core/vehicle/BulletWheel.h"
#include "Core/vehicle/VehicleChassis.h"
#include "Core/vehicle/cCarEngine.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kPushedBodyMass = 500.0f; ///< kg: every body a wheel stands on moves as if it weighed this.
constexpr float kHoldThrottle = 0.5f;     ///< Throttle above which a car rolling back is held.
// Brake values below this count as released, and handleBrake() leaves the wheels untouched.
constexpr float kBrakeThreshold = 0.001f;
constexpr float kAirDragScale = 1000.0f;

} // namespace

BulletVehicle::BulletVehicle(PhysicsWorld* world) : mWorld(world) {}

BulletVehicle::~BulletVehicle()
{
    // Wheels and engine refer to the chassis, and the chassis to its shape, so they go in that order.
    mWheels.clear();
    mEngine.reset();
    mChassis.reset();
    mShapes.clear();
    mSlipCurve.clear();
}

void BulletVehicle::update(float dt)
{
    if (!mChassis || !mChassis->getBody())
        return;
    // In reverse the two inputs swap roles: mBrake 1 and mThrottle 0 become throttle 1 and brake
    // 0, so the brake pedal drives the car backwards. The stored inputs stay as they were set.
    const bool reverse = getCurrentGear() == cCarEngine::kReverseGear;
    float throttle = reverse ? mBrake : mThrottle;
    float brake = reverse ? mThrottle : mBrake;

    updateWheels(dt);
    handleFriction(dt);

    // With no wheel in contact the engine gets no throttle. This also keeps the hold below from
    // setting in, since that needs a throttle above 0.5.
    if (getWheelsOnGround() == 0)
        throttle = 0.0f;
    // A stopped car leaves its engine unstepped, while wheels, friction, brakes and drag still
    // run.
    if (mEngine && !mStopped)
        mEngine->update(dt, throttle);

    // A car rolling backwards against a forward gear is held by its brakes.
    if (getCurrentGear() >= 1 && std::fabs(getDrivenWheelTorque()) > std::fabs(getDrivenWheelDriveTorque()) &&
        getDrivenWheelAngvel() < 0.0f && throttle > kHoldThrottle)
        brake = 1.0f;

    // The brakes come last among the wheel stages so that they use the brake value the hold has
    // just settled. Torque they add to mPendingDriveTorque waits for applyTorques() in the next
    // update, because updateWheels() has already run in this one.
    handleBrake(dt, brake);
    handleAeroDynamics(dt);
}

void BulletVehicle::updateWheels(float dt)
{
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    for (const auto& wheel : mWheels)
    {
        if (!wheel->mEnabled)
        {
            wheel->mRaycastInfo.groundObject = nullptr;
            wheel->mSpin = 0.0f;
            continue;
        }
        wheel->update(dt);
        const RaycastInfo& info = wheel->mRaycastInfo;
        // Force times time gives an impulse: 5000 N over 0.01 s is 50 N·s along the contact
        // normal. The chassis takes it here, and pushGround() gives the ground the opposite one.
        const btVector3 impulse = info.contactNormalWS * (wheel->mWheelsSuspensionForce * dt);
        mChassis->applyImpulseAtPos(impulse, info.contactPointWS - centreOfMass);
        pushGround(*wheel, impulse);
        wheel->applyTorques(dt, mStopped);
    }
}

void BulletVehicle::pushGround(const BulletWheel& wheel, const btVector3& impulse)
{
    const RaycastInfo& info = wheel.mRaycastInfo;
    if (!info.isInContact || !info.groundObject)
        return;
    // upcast() gives null for a collision object that is not a rigid body, and such ground cannot
    // be pushed.
    btRigidBody* ground = btRigidBody::upcast(const_cast<btCollisionObject*>(info.groundObject));
    if (!ground)
        return;
    // Scaling the impulse by mass / 500 cancels the body's own mass: 50 N·s becomes 200 on a 2000
    // kg body and 1 on a 10 kg body, and both change speed by 0.1 m/s. A static body has an
    // inverse mass of 0; taking its mass as 1 avoids dividing by zero, and Bullet ignores the
    // impulse on it.
    const float inverseMass = ground->getInvMass();
    const float mass = inverseMass == 0.0f ? 1.0f : 1.0f / inverseMass;
    ground->applyImpulse(-impulse * (mass / kPushedBodyMass),
                         info.contactPointWS - ground->getCenterOfMassPosition());
}

void BulletVehicle::handleBrake(float dt, float brake)
{
    if (brake < kBrakeThreshold)
        return;
    const float torque = mBrakeTorque * brake;
    for (const auto& wheel : mWheels)
    {
        const float spin = wheel->mSpin;
        // The spin the brake would take off in this step. With 280 N·m, 0.01 s and an inertia of
        // 1.4 it is 2 rad/s: a wheel at 1.5 rad/s is set to 0, since the full change would turn it
        // the other way, while one at 5 rad/s gets -280 N·m pending. A wheel at rest matches
        // neither branch.
        const float change = torque * dt / wheel->mInertia;
        if (spin > 0.0f)
        {
            if (spin - change < 0.0f)
                wheel->mSpin = 0.0f;
            else
                wheel->mPendingDriveTorque -= torque;
        }
        else if (spin < 0.0f)
        {
            if (spin + change > 0.0f)
                wheel->mSpin = 0.0f;
            else
                wheel->mPendingDriveTorque += torque;
        }
    }
}

void BulletVehicle::handleAeroDynamics(float dt)
{
    const btVector3& velocity = mChassis->getLinearVelocity();
    const float speed = velocity.length();
    // The direction below is velocity / speed, which would divide by zero for a car at rest.
    if (speed == 0.0f)
        return;
    // Drag grows linearly with speed: with drag 0.5, multiplier 1, dt 0.01 and 20 m/s its size is
    // 1000 * 0.5 * 0.01 * 20 = 100. The zero offset puts it at the chassis origin, so it does not
    // turn the car.
    const btVector3 force = velocity / speed * (-kAirDragScale * mAirDrag * mAirDragMultiplier * dt * speed);
    mChassis->addForceAtPos(force, btVector3(0.0f, 0.0f, 0.0f));
}

void BulletVehicle::setSteerAngle(float angle)
{
    for (const auto& wheel : mWheels)
        if (wheel->mSteered)
            wheel->setSteerAngle(angle * wheel->mSteeringFactor);
}

float BulletVehicle::getSteerAngle() const
{
    // Reads the wheel's own angle, so a steering factor other than 1 is not divided back out.
    for (const auto& wheel : mWheels)
        if (wheel->mSteered)
            return wheel->mSteerAngle;
    return 0.0f;
}

void BulletVehicle::addTorqueToWheels(float torque)
{
    // Each wheel gets the whole torque, neither shared out nor weighted by mDriveRatio, so
    // undriven wheels receive it too.
    for (const auto& wheel : mWheels)
        wheel->mPendingDriveTorque += torque;
}

btTransform BulletVehicle::getMatrix() const
{
    return VehicleChassis::matrix(mChassis.get());
}

btTransform BulletVehicle::getMatrixNow() const
{
    return VehicleChassis::matrixNow(mChassis.get());
}

void BulletVehicle::setMatrix(btTransform& transform)
{
    if (mChassis)
        mChassis->setMatrixNow(transform);
}

btVector3 BulletVehicle::getLinearVelocity() const
{
    return VehicleChassis::linearVelocity(mChassis.get());
}

float BulletVehicle::getVehicleSpeed() const
{
    return getLinearVelocity().length();
}

float BulletVehicle::getVehicleSpeedXZ() const
{
    return VehicleChassis::speedXZ(mChassis.get());
}

float BulletVehicle::getSignedVehicleSpeed() const
{
    return VehicleChassis::signedSpeed(mChassis.get());
}

float BulletVehicle::getVehicleWheelSpeed() const
{
    // Disabled wheels count with spin 0 and pull the mean down: four wheels of radius 0.3 at 30
    // rad/s give 9 m/s, but 6.75 m/s with one disabled. No wheels give 0 without a division.
    float sum = 0.0f;
    for (const auto& wheel : mWheels)
        sum += wheel->mSpin * wheel->mWheelsRadius * wheel->mWheelScale;
    return mWheels.size() >= 2 ? sum / static_cast<float>(mWheels.size()) : sum;
}

int BulletVehicle::getWheelsOnGround() const
{
    int count = 0;
    for (const auto& wheel : mWheels)
        if (wheel->mRaycastInfo.isInContact)
            ++count;
    return count;
}

int BulletVehicle::getDrivenWheelCount() const
{
    int count = 0;
    for (const auto& wheel : mWheels)
        if (wheel->mDriveRatio > 0.0f)
            ++count;
    return count;
}

float BulletVehicle::getDrivenWheelAngvel() const
{
    int count = 0;
    return getDrivenWheelAngvel(count);
}

float BulletVehicle::getDrivenWheelAngvel(int& count) const
{
    float sum = 0.0f;
    count = 0;
    for (const auto& wheel : mWheels)
    {
        if (wheel->mDriveRatio <= 0.0f)
            continue;
        sum += wheel->mSpin;
        ++count;
    }
    return count >= 2 ? sum / static_cast<float>(count) : sum;
}

float BulletVehicle::getDrivenWheelTorque() const
{
    // update() compares the size of this mean with that of getDrivenWheelDriveTorque() to tell
    // when a car is being rolled back against its gear.
    float sum = 0.0f;
    int count = 0;
    for (const auto& wheel : mWheels)
    {
        if (wheel->mDriveRatio <= 0.0f)
            continue;
        sum += wheel->mPendingWheelTorque;
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

float BulletVehicle::getDrivenWheelDriveTorque() const
{
    float sum = 0.0f;
    int count = 0;
    for (const auto& wheel : mWheels)
    {
        if (wheel->mDriveRatio <= 0.0f)
            continue;
        sum += wheel->mPendingDriveTorque;
        ++count;
    }
    return count ? sum / static_cast<float>(count) : 0.0f;
}

float BulletVehicle::getWheelRadius(unsigned index) const
{
    // The plain radius, without the mWheelScale that getVehicleWheelSpeed() applies. A negative
    // index becomes a large unsigned value and so gives 1.0 too.
    return index < mWheels.size() ? mWheels[index]->mWheelsRadius : 1.0f;
}

btVector3 BulletVehicle::getSize() const
{
    return VehicleChassis::size(mShapes);
}

int BulletVehicle::getCurrentGear() const
{
    // Gear 0 without an engine keeps the hold in update() off, as that needs gear 1 or higher.
    return mEngine ? mEngine->getCurrentGear() : 0;
}

bool BulletVehicle::engineRunning() const
{
    return mEngine && mEngine->isRunning();
}

void BulletVehicle::setEngineRunning(bool running)
{
    if (mEngine)
        mEngine->setRunning(running);
}

void BulletVehicle::tuneSetTorqueMul(float multiplier)
{
    if (mEngine)
        mEngine->tune_SetTorqueMul(multiplier);
}

float BulletVehicle::tuneGetTorqueMul() const
{
    return mEngine ? mEngine->tune_GetTorqueMul() : 1.0f;
}

void BulletVehicle::setWheelHeightSmoothing(bool smoothing)
{
    for (const auto& wheel : mWheels)
        wheel->mHeightSmoothing = smoothing;
}

void BulletVehicle::setGhostMode(bool ghost)
{
    if (!mChassis)
        return;
    // Leaving ghost mode sets kDrivingMask, which has the bit 0x0400 that the creation mask
    // kChassisMask lacks.
    if (ghost)
        mChassis->setCollisionFiltering(kGhostGroup, kGhostMask);
    else
        mChassis->setCollisionFiltering(kChassisGroup, kDrivingMask);
}

void BulletVehicle::reset()
{
    // Motion is cleared but the chassis stays where it is; to put the car elsewhere, call
    // setMatrix() as well. The throttle, brake and grip table also keep their values.
    if (mChassis && mChassis->getBody())
    {
        mChassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        mChassis->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    for (const auto& wheel : mWheels)
    {
        wheel->resetRayInfo();
        wheel->mPendingDriveTorque = 0.0f;
        wheel->mSpin = 0.0f;
        wheel->mSteerAngle = 0.0f;
    }
    if (mEngine)
    {
        mEngine->setCurrentGear(cCarEngine::kNeutralGear);
        mEngine->mRpm = mEngine->mIdleRpm;
    }
}

void BulletVehicle::resetExtraSlip()
{
    for (float& grip : mWheelGrip)
        grip = 1.0f;
}

float BulletVehicle::lookupSlipCurve(float slip) const
{
    // Needs the curve in ascending order of slip. Slips outside the curve take the value of the
    // nearest end, and an empty curve gives 0.
    if (mSlipCurve.empty())
        return 0.0f;
    if (slip <= mSlipCurve.front().x)
        return mSlipCurve.front().y;
    if (slip >= mSlipCurve.back().x)
        return mSlipCurve.back().y;
    for (size_t i = 1; i < mSlipCurve.size(); ++i)
    {
        const cSlipCurveElem& high = mSlipCurve[i];
        if (slip > high.x)
            continue;
        // Linear interpolation between neighbours: with points (0.1, 2) and (0.3, 4), a slip of
        // 0.2 gives 2 + 0.1 / 0.2 * 2 = 3.
        const cSlipCurveElem& low = mSlipCurve[i - 1];
        const float span = high.x - low.x;
        if (span <= 0.0f)
            return high.y;
        return low.y + (slip - low.x) / span * (high.y - low.y);
    }
    return mSlipCurve.back().y;
}

void BulletVehicle::limitToAxis()
{
    if (!mChassis || !mChassis->getBody())
        return;
    btTransform transform = mChassis->getMatrixNow();
    btScalar yaw;
    btScalar pitch;
    btScalar roll;
    // Rebuilding the rotation from the roll about X alone drops yaw and pitch, so the car can
    // still tip within the plane x = 0. Its y and z position are kept.
    transform.getBasis().getEulerYPR(yaw, pitch, roll);
    transform.setRotation(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), roll));
    btVector3 origin = transform.getOrigin();
    origin.setX(0.0f);
    transform.setOrigin(origin);
    mChassis->setMatrix(transform);
}

} // namespace Tovk
