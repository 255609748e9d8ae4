/*
 * Drives one physics step of the car and answers queries about its motion and wheels. update()
 * lets the wheels sample the ground, hands over to calculate() for engine, gearbox, tyres and
 * drive train, then pushes the chassis with suspension and air drag. Steering angles are set near
 * the end of calculate(), after that step's tyre forces have been worked out. The object owns its
 * wheels and torque table entries through raw pointers, which the destructor frees.
 */
#include "Core/vehicle/BulletVehicleSim.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/vehicle/VehicleChassis.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kMinSteer = 0.001f;       ///< rad below which the wheels point straight.
constexpr float kGroundPushMass = 250.0f; ///< kg: the ground moves under a wheel as if it weighed this.
constexpr float kAirDragScale = 1000.0f;

} // namespace

BulletVehicleSim::BulletVehicleSim() = default;

BulletVehicleSim::BulletVehicleSim(PhysicsWorld* world) : mWorld(world) {}

BulletVehicleSim::~BulletVehicleSim()
{
    // Wheels refer to the chassis and the chassis to its shape, so they go in that order.
    for (BulletWheelSim* wheel : mWheels)
        delete wheel;
    mWheels.clear();
    mChassis.reset();
    mShapes.clear();
    for (_LookupTorqueTableEntry* entry : mTorqueTable)
        delete entry;
    mTorqueTable.clear();
}

void BulletVehicleSim::update(float dt)
{
    // The rest of the step uses mChassis without checking it again, so this guard has to stay in
    // front of everything.
    if (!mChassis || !mChassis->getBody() || dt <= 0.0f)
        return;
    // Wheels go first because calculate() and applySuspensionForces() both read the contact rays
    // and loads they hold.
    for (BulletWheelSim* wheel : mWheels)
        wheel->updateWheel(dt);
    calculate(dt);
    applySuspensionForces(dt);
    applyAirDrag(dt);
}

void BulletVehicleSim::applySuspensionForces(float dt)
{
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    for (BulletWheelSim* wheel : mWheels)
    {
        const cRayHitResult* ray = wheel->getBestRay();
        if (!wheel->mEnabled || !ray)
            continue;
        const btVector3 impulse = ray->contactNormal * (wheel->getSuspensionForce() * dt);
        // The position is a lever arm from the centre of mass, not a world point, hence the
        // subtraction.
        mChassis->applyImpulseAtPos(impulse, ray->contactPoint - centreOfMass);
        btRigidBody* ground = ray->groundBody;
        if (!ground)
            continue;
        const float inverseMass = ground->getInvMass();
        const float mass = inverseMass == 0.0f ? 1.0f : 1.0f / inverseMass;
        // Bullet's applyImpulse does not wake a sleeping body, so it is activated first.
        ground->activate();
        // Scaling by mass / 250 makes the velocity change the same for any movable body: an
        // impulse of 100 N·s moves it by 100 / 250 = 0.4 m/s, whether it weighs 10 kg or 1000 kg.
        ground->applyImpulse(-impulse * (mass / kGroundPushMass),
                             ray->contactPoint - ground->getCenterOfMassPosition());
    }
}

void BulletVehicleSim::applyAirDrag(float dt)
{
    const btVector3& velocity = mChassis->getLinearVelocity();
    const float speed = velocity.length();
    // A car at rest has no direction to normalise; dividing by 0 would put NaN into the chassis.
    if (speed == 0.0f)
        return;
    // Dividing by speed and multiplying by it again makes drag linear in speed, not quadratic.
    // With mAirDrag 0.5, multiplier 1, dt 0.01 and 20 m/s its length is 1000 × 0.5 × 0.01 × 20 =
    // 100, against the motion. The zero lever arm below keeps it from turning the car.
    const btVector3 force = velocity / speed * (-kAirDragScale * mAirDrag * mAirDragMultiplier * dt * speed);
    mChassis->addForceAtPos(force, btVector3(0.0f, 0.0f, 0.0f));
}

void BulletVehicleSim::updateSteering(float)
{
    const float angle = mSteerAxis * mMaxSteerAngle;
    const bool straight = std::fabs(angle) <= kMinSteer;
    // Signed distance from the car's centre line to the turn's centre. Full axis gives 2 /
    // tan(0.72) = 2.28 m; near 0 the radius would grow without bound, so straight running is
    // handled apart.
    const float radius = straight ? 0.0f : kWheelbase / std::tan(angle);
    for (BulletWheelSim* wheel : mWheels)
    {
        if (!wheel->mInfo.steered || straight)
        {
            wheel->mSteerAngle = 0.0f;
            continue;
        }
        // Ackermann: each steered wheel points at right angles to the line to the turn's centre.
        const float lateral = wheel->mInfo.chassisConnectionPoint.getX() + wheel->mConnectionOffsetX;
        // At radius 2.28 a wheel at x = −0.8 gets atan2(2, 1.48) = 0.934 rad and one at x = +0.8
        // gets atan2(2, 3.08) = 0.576, so the inner wheel turns more. The second branch mirrors
        // this for negative radii, where a plain atan2 would point the wheel backwards.
        wheel->mSteerAngle = radius > 0.0f ? std::atan2(kWheelbase, lateral + radius)
                                           : -std::atan2(kWheelbase, -lateral - radius);
    }
}

void BulletVehicleSim::reset()
{
    if (mChassis && mChassis->getBody())
    {
        mChassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        mChassis->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    }
    mEngine.reset();
    mGearBox.reset();
    for (BulletWheelSim* wheel : mWheels)
        wheel->reset();
    mDrivenWheelSpeed = 0.0f;
    // Cleared with the chassis's spin, or the next finishStep() would take the sudden stop for a
    // real angular acceleration.
    mLastAngularVelocity.setZero();
    mAngularAcceleration.setZero();
}

void BulletVehicleSim::setSteerAxis(float axis)
{
    // updateSteering() takes the tangent of axis × mMaxSteerAngle; the bound keeps that angle well
    // short of a quarter turn.
    mSteerAxis = std::clamp(axis, -1.0f, 1.0f);
}

btTransform BulletVehicleSim::getMatrix() const
{
    return VehicleChassis::matrix(mChassis.get());
}

btTransform BulletVehicleSim::getMatrixNow() const
{
    return VehicleChassis::matrixNow(mChassis.get());
}

void BulletVehicleSim::setMatrix(btTransform& transform)
{
    if (mChassis)
        mChassis->setMatrixNow(transform);
}

btVector3 BulletVehicleSim::getLinearVelocity() const
{
    return VehicleChassis::linearVelocity(mChassis.get());
}

float BulletVehicleSim::getSpeed() const
{
    return getLinearVelocity().length();
}

float BulletVehicleSim::getSignedVehicleSpeed() const
{
    return VehicleChassis::signedSpeed(mChassis.get());
}

float BulletVehicleSim::getVehicleSpeedXZ() const
{
    return VehicleChassis::speedXZ(mChassis.get());
}

btVector3 BulletVehicleSim::getSize() const
{
    return VehicleChassis::size(mShapes);
}

int BulletVehicleSim::getWheelsOnGround() const
{
    int count = 0;
    for (const BulletWheelSim* wheel : mWheels)
        if (wheel->isInContact())
            ++count;
    return count;
}

float BulletVehicleSim::getGearBoxFinalRatio() const
{
    return mGearBox.getGearRatio() * mGearBox.getRearEndRatio();
}

BulletWheelSim* BulletVehicleSim::getWheel(int index) const
{
    return index >= 0 && index < getWheelCount() ? mWheels[index] : nullptr;
}

float BulletVehicleSim::getWheelAngvel(int index) const
{
    const BulletWheelSim* wheel = getWheel(index);
    return wheel ? wheel->mSpin : 0.0f;
}

// Defines a setter and getter pair for one wheel field. Both go through getWheel(), so a bad index
// is ignored on write and reads as Type(), that is 0 or false. A new field needs a line below and
// both declarations in the class.
#define DT_WHEEL_FIELD(Name, Type, member)                                                                   \
    void BulletVehicleSim::set##Name(int index, Type value)                                                  \
    {                                                                                                        \
        if (BulletWheelSim* wheel = getWheel(index))                                                         \
            wheel->member = value;                                                                           \
    }                                                                                                        \
    Type BulletVehicleSim::get##Name(int index) const                                                        \
    {                                                                                                        \
        const BulletWheelSim* wheel = getWheel(index);                                                       \
        return wheel ? wheel->member : Type();                                                               \
    }

DT_WHEEL_FIELD(WheelAvChangeNeed, float, mAvChangeNeed)
DT_WHEEL_FIELD(WheelCenterDiffTorque, float, mCenterDiffTorque)
DT_WHEEL_FIELD(WheelDiffTorque, float, mDiffTorque)
DT_WHEEL_FIELD(WheelFrameAvChange, float, mFrameAvChange)
DT_WHEEL_FIELD(WheelLockingTorque, float, mLockingTorque)
DT_WHEEL_FIELD(WheelDrivenNow, bool, mDrivenNow)
DT_WHEEL_FIELD(WheelDriveRatioActual, float, mDriveRatioActual)
DT_WHEEL_FIELD(WheelDrivenNextFrame, bool, mDrivenNextFrame)
DT_WHEEL_FIELD(WheelDrivePercent, float, mDrivePercent)
DT_WHEEL_FIELD(WheelFunctionSteepness, float, mFunctionSteepness)

#undef DT_WHEEL_FIELD

} // namespace Tovk
