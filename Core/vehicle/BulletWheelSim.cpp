/*
 * Simulates the suspension of one wheel against the ground under its chassis. An update moves the
 * wheel's world-space frame with the chassis, renews one ray record, picks the best contact among
 * the records, turns it into a spring and damper force, and finally builds the wheel's transform.
 * That order matters, because each stage reads fields the stage before it wrote. The ray records
 * and the smoothed length carry over between updates; the force uses the contact's own length,
 * while the smoothed one only places the hub.
 */
#include "Core/vehicle/BulletWheelSim.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Tovk
{

namespace
{

constexpr short kWheelRayGroup = 4;
constexpr short kGroundMask = 16;  ///< Wheel rays see the ground group alone.
constexpr float kMinFacing = 0.6f; ///< |normal · ray| at or below it: ground too steep to stand on.
constexpr float kGrazingContactDot = -0.1f;
constexpr float kGrazingInvContactDot = 10.0f;
constexpr float kLoadPerStiffness = 1000.0f;
constexpr float kSmoothingGain = 20.0f; ///< 1/m: small gaps close slowly, large ones at full rate.
constexpr float kSmoothingRate = 2.0f;  ///< m/s at full rate.

// The tyre's working constants.
constexpr float kDefaultTyreConstants[6] = {0.3f, 35.0f, 1.0f, 2.4f, 500.0f, 0.3f};

} // namespace

// Both pointers are stored without taking ownership, so the world and the chassis must stay valid
// for as long as the wheel is updated.
BulletWheelSim::BulletWheelSim(const WheelSimConstructionInfo& info, PhysicsWorld* world,
                               BulletRigidBody* chassis)
    : mWorld(world), mChassis(chassis), mInfo(info)
{
    mSmoothedLength = info.suspensionRestLength;
    // A virtual call made during construction runs this class's version, not an override in a
    // derived class.
    setDefaultParams();
}

void BulletWheelSim::setDefaultParams()
{
    std::copy(std::begin(kDefaultTyreConstants), std::end(kDefaultTyreConstants), mTyreConstants);
}

btVector3 BulletWheelSim::getChassisConnectionPoint() const
{
    return mInfo.chassisConnectionPoint + btVector3(mConnectionOffsetX, 0.0f, 0.0f);
}

void BulletWheelSim::recalcPositions()
{
    const btTransform chassis = mChassis->getMatrixNow();
    const btVector3 hardPoint = chassis * getChassisConnectionPoint();
    // The rays cast in earlier steps stay with the wheel, so that their contacts do not lag behind
    // a moving car.
    const btVector3 moved = hardPoint - mHardPoint;
    for (cRayHitResult& ray : mRays)
        ray.contactPoint += moved;
    mHardPoint = hardPoint;
    mDirectionWS = chassis.getBasis() * mInfo.wheelDirection;
    mAxleWS = chassis.getBasis() * mInfo.wheelAxle;
    mForwardWS = chassis.getBasis() * btVector3(0.0f, 0.0f, 1.0f);
}

void BulletWheelSim::recalcTransform()
{
    // Steering turns the axle about the suspension direction, so the up axis is unaffected by the
    // steering angle.
    const btMatrix3x3 steer(btQuaternion(mDirectionWS, mSteerAngle));
    const btVector3 up = -mDirectionWS;
    const btVector3 right = steer * -mAxleWS;
    const btVector3 forward = right.cross(up);
    // The constructor takes its values row by row, so listing the x parts, then y, then z makes
    // the three axes the columns.
    btMatrix3x3 basis(right.getX(), up.getX(), forward.getX(), right.getY(), up.getY(), forward.getY(),
                      right.getZ(), up.getZ(), forward.getZ());
    mTransform.setBasis(basis);
    mTransform.setOrigin(mHardPoint + mDirectionWS * mSmoothedLength);
}

void BulletWheelSim::castRay(int index)
{
    cRayHitResult& ray = mRays[index];
    // Clearing the record first means that every early return below leaves it as a miss instead of
    // an old contact.
    ray = cRayHitResult();
    const float radius = mInfo.wheelRadius;
    btVector3 from = mHardPoint;
    if (index != kCentreRay)
    {
        // Half a radius ahead or behind, the tyre's face sits higher by the sagitta; starting there
        // keeps the hub length of every ray the ray's reach less one radius.
        const float along = index == 0 ? 0.5f * radius : -0.5f * radius;
        // For a radius of 0.3 m this is about 0.04 m. On flat ground the outer rays therefore
        // report a hub length 0.04 m longer than the centre ray, which then wins.
        const float sagitta = radius - std::sqrt(radius * radius - 0.25f * radius * radius);
        from += mForwardWS * along - mDirectionWS * sagitta;
    }
    const float length = rayLength();
    const btVector3 to = from + mDirectionWS * length;
    const sPhysicsRayResult result = mWorld->castRay(from, to, kWheelRayGroup, kGroundMask);
    if (!result.hit || !result.object)
        return;
    btRigidBody* body = btRigidBody::upcast(const_cast<btCollisionObject*>(result.object));
    if (!body || !body->hasContactResponse() || body == mChassis->getBody())
        return;
    // A limit of 0.6 rejects ground tilted by about 53 degrees or more from facing the suspension.
    if (std::fabs(result.hitNormal.dot(mDirectionWS)) <= kMinFacing)
        return;
    const float travel = mInfo.maxSuspensionTravelCm / 100.0f;
    ray.hit = true;
    ray.contactPoint = result.hitPoint;
    ray.contactNormal = result.hitNormal;
    ray.hitFraction = result.hitFraction;
    // Subtracting the radius turns the distance to the ground into the distance to the hub. With a
    // rest length of 1 m and a radius of 0.3 m the ray is 1.3 m long, so a hit at fraction 0.5
    // gives 0.65 - 0.3 = 0.35 m.
    ray.suspensionLength =
        std::clamp(length * result.hitFraction - radius, mInfo.suspensionRestLength - travel,
                   mInfo.suspensionRestLength + travel);
    ray.groundBody = body;
    // The velocity of the ground at the hit point includes the body's rotation, so a turning
    // platform counts as moving even if its origin stands still.
    ray.groundPointVelocity =
        body->getLinearVelocity() +
        body->getAngularVelocity().cross(result.hitPoint - body->getWorldTransform().getOrigin());
}

void BulletWheelSim::rayCast()
{
    // One ray is renewed per call, so the other two records date from one and two steps earlier.
    mLastRay = (mLastRay + 1) % kRayCount;
    castRay(mLastRay);
    mBestRay = -1;
    // The strict comparison lets the lower index win when two lengths are equal.
    for (int i = 0; i < kRayCount; ++i)
        if (mRays[i].hit && (mBestRay < 0 || mRays[i].suspensionLength < mRays[mBestRay].suspensionLength))
            mBestRay = i;

    mInvContactDot = 1.0f;
    mSuspensionVelocity = 0.0f;
    const cRayHitResult* best = getBestRay();
    if (!best)
        return;
    const float contactDot = best->contactNormal.dot(mDirectionWS);
    // The normal normally opposes the suspension direction, giving a negative dot product. From
    // -0.1 upwards the inverse is held at 10, the value it reaches at -0.1, and the zero velocity
    // means no damping.
    if (contactDot >= kGrazingContactDot)
    {
        mInvContactDot = kGrazingInvContactDot;
        return;
    }
    // A dot product of -0.8 gives 1.25, which scales up both the spring force and the suspension
    // speed on sloping ground.
    mInvContactDot = -1.0f / contactDot;
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    const btVector3 velocity = mChassis->getPointVel(best->contactPoint - centreOfMass);
    mSuspensionVelocity = mInvContactDot * velocity.dot(best->contactNormal);
}

void BulletWheelSim::calcSuspension(float dt)
{
    const cRayHitResult* best = getBestRay();
    float length = mInfo.suspensionRestLength;
    mSuspensionForce = 0.0f;
    if (best)
    {
        length = best->suspensionLength;
        const float damping =
            mSuspensionVelocity < 0.0f ? mInfo.wheelsDampingCompression : mInfo.wheelsDampingRelaxation;
        const float spring =
            mInfo.suspensionStiffness * (mInfo.suspensionRestLength - length) * mInvContactDot;
        // The suspension pushes but never pulls, hence the floor at 0. With stiffness 25, 0.2 m of
        // compression, an inverse of 1, a velocity of -0.5 m/s and damping 1, a 1000 kg chassis
        // gets 1000 * (5 + 0.5) = 5500 N.
        mSuspensionForce = std::max(0.0f, mChassis->getMass() * (spring - mSuspensionVelocity * damping));
    }
    const float gap = length - mSmoothedLength;
    // Gaps of 0.05 m or more close at the full 2 m/s; a gap of 0.025 m gives a rate of 0.25, so
    // 0.5 m/s.
    const float rate = std::min(1.0f, (kSmoothingGain * gap) * (kSmoothingGain * gap));
    const float step = rate * kSmoothingRate * dt;
    if (std::fabs(gap) <= step)
        mSmoothedLength = length;
    else
        mSmoothedLength += gap > 0.0f ? step : -step;
}

float BulletWheelSim::calcLoad() const
{
    const cRayHitResult* best = getBestRay();
    if (!best)
        return 0.0f;
    // Neither the chassis mass nor the damping enters here, so this differs from mSuspensionForce:
    // 0.2 m of compression at stiffness 25 gives 5000 N.
    return (mInfo.suspensionRestLength - best->suspensionLength) * mInfo.suspensionStiffness *
           kLoadPerStiffness;
}

void BulletWheelSim::updateWheel(float dt)
{
    recalcPositions();
    rayCast();
    calcSuspension(dt);
    recalcTransform();
}

void BulletWheelSim::resetRays()
{
    for (cRayHitResult& ray : mRays)
        ray = cRayHitResult();
    mBestRay = -1;
    // rayCast advances the index before casting, so the last index makes ray 0 the next one cast.
    mLastRay = kRayCount - 1;
    mSuspensionForce = 0.0f;
    mSmoothedLength = mInfo.suspensionRestLength;
}

void BulletWheelSim::reset()
{
    mSpin = 0.0f;
    mNewSpin = 0.0f;
    mEnabled = true;
    resetRays();
    mTyre.setMultipliers(1.0f, 1.0f, 1.0f);
    mDrivePercent = 0.0f;
    mDrivenNow = false;
    mDrivenNextFrame = false;
    mDriveRatioActual = 0.0f;
    mDiffTorque = 0.0f;
    mCenterDiffTorque = 0.0f;
    mLockingTorque = 0.0f;
    mAvChangeNeed = 0.0f;
    mFrameAvChange = 0.0f;
    mFunctionSteepness = 0.0f;
}

} // namespace Tovk
