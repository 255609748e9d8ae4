/*
 * Turns ray hits under a vehicle's wheel into a suspension length and force, and keeps the wheel's
 * spin and drawn pose. update() places the wheel from the chassis, lets rayCast() fill
 * mRaycastInfo, then takes a contact or an airborne branch before the spring force and the drawn
 * length are worked out. contactFrame() and addRollingReaction() build on the state update()
 * leaves behind, and the latter books torque that applyTorques() later spends and clears. The
 * drawing methods read the same ray info, so they show the wheel where the last placement put its
 * hard point.
 */
#include "Core/vehicle/BulletWheel.h"

#include "Core/physics/BulletMath.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tovk
{

namespace
{

constexpr short kWheelRayGroup = 4;
constexpr short kGroundMask = 16;           ///< Wheel rays see the ground group alone.
constexpr float kBaseInertia = 1.2f;        ///< kg·m² of a wheel of scale 1 or less.
constexpr float kCamberRate = 3.0f;         ///< rad/s towards the camber limit.
constexpr float kSmoothingRate = 2.0f;      ///< m/s the drawn suspension may move.
constexpr float kSteepSlopeDot = 0.7f;      ///< |ray · normal| below it: the ground is steep.
constexpr float kSteepSlopeSpring = 0.3f;   ///< Share of the spring force on steep ground.
constexpr float kGrazingContactDot = -0.1f; ///< normal · direction at or above it: grazing.
// Equals -1 / kGrazingContactDot, so the factor in updateContact() meets this value at the limit
// without a jump.
constexpr float kGrazingInvContactDot = 10.0f;
constexpr float kFallAwayDistance = 0.1f;  ///< m the hit may recede before the side rays look.
constexpr float kMinSideRayOffset = 0.15f; ///< m
constexpr float kSideRayRadiusShare = 0.3f;
constexpr float kBumpSpin = 5.0f; ///< rad/s above which small bumps show.
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kRadiansPerDegree = 0.017453292f;

/// Owner of ground bodies that carry no user object; lives for the whole process. Its weak record is
/// made at start-up, before any physics worker runs, rather than on first use by one of them.
struct sNoOwner
{
    sNoOwner() { object.get_weak_ref(); }
    cWeakPtrBase object;
} gNoOwner;

// The quaternion constructor divides by the axis length, so the axis need not be a unit vector but
// must not be zero.
btMatrix3x3 rotationAbout(const btVector3& axis, float angle)
{
    return btMatrix3x3(btQuaternion(axis, angle));
}

} // namespace

struct BulletWheel::sGroundHit
{
    sPhysicsRayResult ray;
    // FLT_MAX stands for a miss, so a side ray's hit at a finite distance counts as closer.
    float distance = FLT_MAX; ///< m from the ray's start to its hit.
};

BulletWheel::BulletWheel(WheelConstructionInfo& info, PhysicsWorld* world, BulletRigidBody* chassis)
    : mWorld(world), mChassis(chassis), mChassisConnectionPointCS(info.chassisConnectionPoint),
      mWheelDirectionCS(info.wheelDirection), mWheelAxleCS(info.wheelAxle), mWheelsRadius(info.wheelRadius),
      mSuspensionRestLength(info.suspensionRestLength), mMaxSuspensionTravelCm(info.maxSuspensionTravelCm),
      mCamberMin(info.camberMin), mCamberMax(info.camberMax), mSuspensionStiffness(info.suspensionStiffness),
      mWheelsDampingCompression(info.wheelsDampingCompression),
      mWheelsDampingRelaxation(info.wheelsDampingRelaxation), mMaxSuspensionForce(info.maxSuspensionForce),
      mDriveRatio(info.driveRatio), mSteeringFactor(info.steeringFactor),
      mLastSuspensionLength(info.suspensionRestLength), mSteered(info.steered)
{
    // The travel is in centimetres: a rest length of 0.3 m with 10 cm of travel gives limits of
    // 0.2 m and 0.4 m, before mLengthMultiplier is applied.
    mMinSuspensionLength = mSuspensionRestLength - mMaxSuspensionTravelCm / 100.0f;
    mMaxSuspensionLength = mSuspensionRestLength + mMaxSuspensionTravelCm / 100.0f;
    mRaycastInfo.suspensionRestLength = mSuspensionRestLength;
    calcInertia();
    // Fills the saved values at once, so popData() has something valid to restore before the game
    // ever calls pushData().
    pushData();
}

void BulletWheel::update(float dt)
{
    calcPositions();
    const float rayLength = mWheelsRadius * mWheelScale + mSuspensionRestLength * mLengthMultiplier;
    mRaycastInfo.prevContactPointWS = mRaycastInfo.contactPointWS;
    // The contact point starts as the far end of the ray; on a miss it stays there.
    mRaycastInfo.contactPointWS = mRaycastInfo.hardPointWS + mRaycastInfo.wheelDirectionWS * rayLength;

    // The second argument refers to the very field recordGround() overwrites, so rayCast() must be
    // done with its end point before it records a hit.
    rayCast(mRaycastInfo.hardPointWS, mRaycastInfo.contactPointWS);

    const btVector3 ray = (mRaycastInfo.wheelDirectionWS * rayLength).normalized();
    // Flat ground gives |dot| = 1 and the full spring; a normal 60 degrees off the ray gives 0.5
    // and so 0.3 of it. The absolute value is needed because the normal of a hit faces against the
    // ray.
    const float slopeFactor =
        std::fabs(ray.dot(mRaycastInfo.contactNormalWS)) < kSteepSlopeDot ? kSteepSlopeSpring : 1.0f;

    const btCollisionObject* ground = mRaycastInfo.groundObject;
    // A hit on the wheel's own chassis counts as air, since the car must not be held up by itself;
    // updateAirborne() then clears the contact flag that recordGround() set.
    const bool onGround = mRaycastInfo.isInContact && ground && ground != mChassis->getBody();
    if (onGround)
        updateContact(rayLength, dt);
    else
        updateAirborne(dt);

    // Reads the flag after the branch above, which may have cleared it, and needs the length,
    // velocity and contact factor that branch wrote.
    mWheelsSuspensionForce = mRaycastInfo.isInContact ? suspensionForce(slopeFactor) : 0.0f;

    const float restLength = mSuspensionRestLength * mLengthMultiplier;
    mLastSuspensionVelocity = mSuspensionRelativeVelocity;
    mLastSuspensionLength = mRaycastInfo.suspensionLength;
    mWasInContact = mRaycastInfo.isInContact;
    // Positive when squeezed: 0.2 m of a 0.3 m rest length gives about 0.33. The rest length times
    // the multiplier must not be 0.
    mCompression = 1.0f - mRaycastInfo.suspensionLength / restLength;
    smoothLength(dt);
}

// Expects a hit already recorded by recordGround(), whose fraction includes the ground bump.
void BulletWheel::updateContact(float rayLength, float dt)
{
    RaycastInfo& info = mRaycastInfo;
    info.isInContact = true;
    // The fraction covers suspension plus radius, so the radius is taken off again. With radius
    // 0.35 and rest length 0.3, the ray is 0.65 m; a fraction of 0.8 gives 0.52 - 0.35 = 0.17 m,
    // which a minimum of 0.2 raises to 0.2.
    const float length = rayLength * info.hitFraction - mWheelsRadius * mWheelScale;
    info.suspensionLength = std::clamp(length, mMinSuspensionLength * mLengthMultiplier,
                                       mMaxSuspensionLength * mLengthMultiplier);

    const float contactDot = info.contactNormalWS.dot(info.wheelDirectionWS);
    // Recomputed along the wheel's own ray, so it replaces the point recordGround() stored and
    // lies below the hard point even when a side ray found the ground.
    info.contactPointWS = info.hardPointWS + info.wheelDirectionWS * (rayLength * info.hitFraction);
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    const btVector3 velocity = mChassis->getPointVel(info.contactPointWS - centreOfMass);
    if (contactDot >= kGrazingContactDot)
    {
        mClippedInvContactDotSuspension = kGrazingInvContactDot;
        mSuspensionRelativeVelocity = 0.0f;
    }
    else
    {
        // Converts motion along the normal into motion along the suspension. Flat ground has a dot
        // of -1 and a factor of 1; a dot of -0.5 doubles it. The velocity comes out negative while
        // the chassis sinks towards the ground.
        mClippedInvContactDotSuspension = -1.0f / contactDot;
        mSuspensionRelativeVelocity = mClippedInvContactDotSuspension * velocity.dot(info.contactNormalWS);
    }

    if (mCamber > mCamberMin)
        mCamber = std::max(mCamberMin, mCamber - kCamberRate * dt);
    else
        mCamber = mCamberMin;
}

void BulletWheel::updateAirborne(float dt)
{
    mRaycastInfo.isInContact = false;
    mClippedInvContactDotSuspension = 1.0f;
    mSuspensionRelativeVelocity = 0.0f;
    // Leaves a unit vector along the ray instead of the last ground's normal.
    mRaycastInfo.contactNormalWS = mRaycastInfo.wheelDirectionWS;
    mRaycastInfo.suspensionLength = mSuspensionRestLength * mLengthMultiplier;
    if (mCamber < mCamberMax)
        mCamber += kCamberRate * dt;
}

// Stiffness and damping are per unit of mass, hence the multiplication by the chassis mass. For
// 1000 kg, stiffness 40 and 0.1 m of compression the spring gives 4 m/s²; sinking at 0.5 m/s with
// damping 3 adds 1.5, so the force is 5500 N. The slope factor weakens the spring but not the
// damping.
float BulletWheel::suspensionForce(float slopeFactor) const
{
    const float compression = mSuspensionRestLength * mLengthMultiplier - mRaycastInfo.suspensionLength;
    const float spring = mSuspensionForceMultiplier * slopeFactor * mSuspensionStiffness * compression *
                         mClippedInvContactDotSuspension;
    const float damping =
        mSuspensionRelativeVelocity < 0.0f ? mWheelsDampingCompression : mWheelsDampingRelaxation;
    const float force = mChassis->getMass() * (spring - mSuspensionRelativeVelocity * damping);
    // Fast extension can make the damping outweigh the spring; the floor of 0 keeps the wheel from
    // pulling the chassis down.
    return std::max(0.0f, force);
}

// Only the drawn length is eased; the forces use suspensionLength directly. At a dt of 1/60 s it
// moves at most about 0.033 m per step, and a smaller gap is closed exactly so that it cannot
// swing around the target.
void BulletWheel::smoothLength(float dt)
{
    RaycastInfo& info = mRaycastInfo;
    if (!mHeightSmoothing)
    {
        info.smoothedSuspensionLength = info.suspensionLength;
        return;
    }
    const float maxMove = kSmoothingRate * dt;
    const float gap = info.suspensionLength - info.smoothedSuspensionLength;
    if (std::fabs(gap) <= maxMove)
        info.smoothedSuspensionLength = info.suspensionLength;
    else
        info.smoothedSuspensionLength += gap > 0.0f ? maxMove : -maxMove;
}

// The hard point takes the whole transform, while the direction and axle take only the rotation
// because they are not positions.
void BulletWheel::placeFrom(const btTransform& chassis)
{
    mRaycastInfo.hardPointWS = chassis * getChassisConnectionPoint();
    mRaycastInfo.wheelDirectionWS = chassis.getBasis() * mWheelDirectionCS;
    mRaycastInfo.wheelAxleWS = chassis.getBasis() * mWheelAxleCS;
}

void BulletWheel::calcPositions()
{
    placeFrom(mChassis->getMatrix());
}

void BulletWheel::calcPositionsNow()
{
    placeFrom(mChassis->getMatrixNow());
}

BulletWheel::sGroundHit BulletWheel::castGroundRays(const btVector3& from, const btVector3& to) const
{
    sGroundHit best;
    best.ray = mWorld->castRay(from, to, kWheelRayGroup, kGroundMask);
    if (best.ray.hit)
        best.distance = (from - best.ray.hitPoint).length();
    // After a miss mLastRayDistance is FLT_MAX, so this test passes and no side rays are cast
    // until the middle ray has hit again. With a last distance of 0.5 m, a hit at 0.58 m returns
    // here and one at 0.65 m goes on.
    if (best.distance <= mLastRayDistance + kFallAwayDistance)
        return best;

    // The ground fell away since the last step: look a little outward, ahead and behind, so that a
    // wheel passing a ledge or a narrow gap keeps the ground it still stands on.
    const float offset = std::max(kMinSideRayOffset, mWheelsRadius * kSideRayRadiusShare * mWheelScale);
    const btVector3& axle = mRaycastInfo.wheelAxleWS;
    const btVector3 forward = axle.cross(mRaycastInfo.wheelDirectionWS);
    const float outward = getChassisConnectionPoint().getX() < 0.0f ? 1.0f : -1.0f;
    for (const float along : {1.0f, -1.0f})
    {
        // With radius 0.35 and scale 1 the offset is the minimum of 0.15 m, which puts the rays
        // 0.3 m outward and 0.15 m ahead or behind.
        const btVector3 shift = axle * (2.0f * offset * outward) + forward * (offset * along);
        const sPhysicsRayResult side = mWorld->castRay(from + shift, to + shift, kWheelRayGroup, kGroundMask);
        if (!side.hit || !side.object)
            continue;
        const btRigidBody* body = btRigidBody::upcast(side.object);
        if (!body || !body->hasContactResponse())
            continue;
        const float distance = (from + shift - side.hitPoint).length();
        if (distance < best.distance)
        {
            best.ray = side;
            // Moves the hit back under the wheel. The fraction needs no change because the shifted
            // ray has the same length and direction.
            best.ray.hitPoint -= shift;
            best.distance = distance;
        }
    }
    return best;
}

float BulletWheel::groundBump(const btVector3& point) const
{
    if (!mSmallBumps || std::fabs(mSpin) <= kBumpSpin)
        return 0.0f;
    const float x = point.getX();
    const float z = point.getZ();
    const float coarse = sampleGroundNoise(x, z);
    const float fine = sampleGroundNoise(10.0f * x, 10.0f * z);
    // Multiplying by the absolute value squares the coarse noise but keeps its sign, which
    // flattens small values: 0.5 becomes 0.25 and -0.5 becomes -0.25.
    float bump = 0.05f * coarse * std::fabs(coarse) + 0.02f * fine;
    if (mLargeDips)
    {
        // The cap at 0 lets this layer lower the ground but never raise it.
        bump += std::min(0.0f, 0.35f * sampleGroundNoise(x / 4.0f, z / 4.0f));
        bump += std::min(0.0f, 0.25f * sampleGroundNoise(0.2f * x, 0.2f * z));
    }
    return bump;
}

// The hit must hold an object that is a rigid body, as rayCast() checks beforehand; the body is
// used here without a null test.
void BulletWheel::recordGround(const sGroundHit& hit)
{
    RaycastInfo& info = mRaycastInfo;
    const btRigidBody* body = btRigidBody::upcast(hit.ray.object);
    const float bump = groundBump(hit.ray.hitPoint);
    info.hitFraction = hit.ray.hitFraction - bump;
    info.contactNormalWS = hit.ray.hitNormal;
    info.contactPointWS = hit.ray.hitPoint + hit.ray.hitNormal * bump;
    info.groundObject = body;
    // The user pointer is untyped, so whoever sets it on a ground body must store a cWeakPtrBase
    // pointer.
    auto* owner = static_cast<cWeakPtrBase*>(body->getUserPointer());
    info.groundOwner = owner ? owner : &gNoOwner.object;

    // The contact's offset from the body's centre stays in world space, where the body's angular
    // velocity is given, so that a turning platform moves the contact correctly.
    const btVector3 offset = info.contactPointWS - body->getWorldTransform().getOrigin();
    mGroundPointVelocity = body->getLinearVelocity() + body->getAngularVelocity().cross(offset);
    info.isInContact = true;
}

void BulletWheel::rayCast(const btVector3& from, const btVector3& to)
{
    // Cleared first, so that each early return leaves the wheel without ground. The owner and the
    // ground velocity keep their last values and mean something only while in contact.
    mRaycastInfo.isInContact = false;
    mRaycastInfo.groundObject = nullptr;
    const sGroundHit hit = castGroundRays(from, to);
    // Stored before the hit is checked, so that a miss records FLT_MAX for the next step's
    // comparison.
    mLastRayDistance = hit.distance;
    if (!hit.ray.hit || !hit.ray.object)
        return;
    const btRigidBody* body = btRigidBody::upcast(hit.ray.object);
    if (body && body->hasContactResponse())
        recordGround(hit);
}

void BulletWheel::applyTorques(float dt, bool stopped)
{
    const float previous = mSpin;
    float spin = 0.0f;
    if (!stopped && mEnabled)
        spin = previous + mPendingWheelTorque * dt / (mInertia + mDrivetrainInertia);
    mPendingWheelTorque = 0.0f;

    // The tyre pulls the spin towards the ground's speed and never past it in one step.
    const float rolling = mFreeRollingSpin;
    // With a previous spin of 30, a rolling spin of 25 and a tyre torque that would bring it to
    // 20, the result is 25. Without this a large step would make the spin swing around the rolling
    // speed.
    if ((previous > rolling && rolling > spin) || (previous < rolling && rolling < spin))
        spin = rolling;

    // Added after the limit above, so the engine can spin the wheel past its rolling speed.
    spin += mPendingDriveTorque * dt / mInertia;
    mPendingDriveTorque = 0.0f;

    mSpin = std::clamp(spin, -kMaxSpin, kMaxSpin);
    // The remainder keeps the sign of the angle, so rolling backwards can leave it negative: -10
    // becomes 350 below.
    mSpinAngle = std::fmod(mSpinAngle + mSpin * dt * kDegreesPerRadian, 360.0f);
    // A tiny negative remainder rounds up to 360 itself when wrapped, so that is folded back to 0.
    if (mSpinAngle < 0.0f)
        mSpinAngle += 360.0f;
    if (mSpinAngle >= 360.0f)
        mSpinAngle = 0.0f;
}

void BulletWheel::setSteerAngle(float angle)
{
    mSteerAngle = std::clamp(angle, -kMaxSteerAngle, kMaxSteerAngle);
}

// The offset is added on each call and the stored point stays as it was. The sign of the resulting
// x also decides the wheel's side for camber and side rays.
btVector3 BulletWheel::getChassisConnectionPoint() const
{
    return mChassisConnectionPointCS + btVector3(mConnectionOffsetX, 0.0f, 0.0f);
}

btVector3 BulletWheel::getHubPosLocal() const
{
    return getChassisConnectionPoint() + mWheelDirectionCS * mRaycastInfo.suspensionLength;
}

btMatrix3x3 BulletWheel::renderBasis(bool steer, bool roll) const
{
    const btVector3 up = -mRaycastInfo.wheelDirectionWS;
    const btVector3& right = mRaycastInfo.wheelAxleWS;
    const btVector3 forward = up.cross(right).normalized();
    const float camber = mCamber + mCamberOffset;
    const float camberSide = getChassisConnectionPoint().getX() < 0.0f ? camber : -camber;

    btMatrix3x3 wheel;
    btSetCol(wheel, 0, right);
    btSetCol(wheel, 1, forward);
    btSetCol(wheel, 2, up);
    // The rotations use world axes and multiply from the left, so the wheel is rolled first, then
    // steered, then cambered. Changing the order would make the roll axis wobble on a steered
    // wheel.
    btMatrix3x3 basis = rotationAbout(forward, camberSide);
    if (steer)
        basis = basis * rotationAbout(up, mSteerAngle);
    if (roll)
        basis = basis * rotationAbout(right, -mSpinAngle * kRadiansPerDegree);
    return basis * wheel;
}

// Only this transform includes mRenderLengthOffset; the two variants below leave it out.
btTransform BulletWheel::getMatrix() const
{
    const float length = mRaycastInfo.smoothedSuspensionLength + mRenderLengthOffset;
    return btTransform(renderBasis(true, true),
                       mRaycastInfo.hardPointWS + mRaycastInfo.wheelDirectionWS * length);
}

btTransform BulletWheel::getMatrixNoSteer() const
{
    return btTransform(renderBasis(false, true),
                       mRaycastInfo.hardPointWS +
                           mRaycastInfo.wheelDirectionWS * mRaycastInfo.smoothedSuspensionLength);
}

btTransform BulletWheel::getMatrixNoRoll() const
{
    return btTransform(renderBasis(true, false),
                       mRaycastInfo.hardPointWS +
                           mRaycastInfo.wheelDirectionWS * mRaycastInfo.smoothedSuspensionLength);
}

// Takes x and z from the given point but y from the chassis connection point, and adds no
// rotation.
btTransform BulletWheel::getBoneTransform(const btVector3& p) const
{
    const btVector3& d = mWheelDirectionCS;
    const float s = mRaycastInfo.smoothedSuspensionLength;
    return btTransform(btMatrix3x3::getIdentity(),
                       btVector3(p.getX() + d.getX() * s, mChassisConnectionPointCS.getY() + d.getY() * s,
                                 p.getZ() + d.getZ() * s));
}

// Sets both lengths together, so the drawn wheel does not glide towards the rest length
// afterwards.
void BulletWheel::resetRayInfo()
{
    const float length = mSuspensionRestLength * mLengthMultiplier;
    mRaycastInfo.suspensionLength = length;
    mRaycastInfo.smoothedSuspensionLength = length;
    mRaycastInfo.isInContact = false;
    mRaycastInfo.groundObject = nullptr;
    mRenderLengthOffset = 0.0f;
}

void BulletWheel::tuneSetSuspensionLen(float length)
{
    mSuspensionRestLength = length;
    mRaycastInfo.suspensionRestLength = length;
    mMinSuspensionLength = length - mMaxSuspensionTravelCm / 100.0f;
    mMaxSuspensionLength = length + mMaxSuspensionTravelCm / 100.0f;
}

void BulletWheel::tuneSetWheelRadius(float radius)
{
    mWheelsRadius = radius;
    calcInertia();
}

void BulletWheel::calcInertia()
{
    const float scale = std::max(1.0f, mWheelScale);
    mInertia = kBaseInertia * scale * scale;
}

// There is a single set of saved values, so a second call overwrites the first.
void BulletWheel::pushData()
{
    mSavedDampingCompression = mWheelsDampingCompression;
    mSavedDampingRelaxation = mWheelsDampingRelaxation;
    mSavedStiffness = mSuspensionStiffness;
    mSavedRestLength = mSuspensionRestLength;
    mSavedRadius = mWheelsRadius;
}

void BulletWheel::popData()
{
    mWheelsDampingCompression = mSavedDampingCompression;
    mWheelsDampingRelaxation = mSavedDampingRelaxation;
    mSuspensionStiffness = mSavedStiffness;
    mSuspensionRestLength = mSavedRestLength;
    mRaycastInfo.suspensionRestLength = mSavedRestLength;
    mWheelsRadius = mSavedRadius;
    calcInertia();
}

// The mask keeps 31 bits, which the division maps from 0..2 onto 1..-1. At (0, 0) n is 0, the
// masked value is 1376312589 and the result is about -0.28.
float BulletWheel::groundNoiseHash(int x, int y)
{
    // Wrapping 32-bit arithmetic, done unsigned so that the overflow is defined.
    uint32_t n = static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y);
    n ^= n << 13;
    const uint32_t v = (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7FFFFFFFu;
    return static_cast<float>(1.0 - static_cast<double>(v) / 1073741824.0);
}

float BulletWheel::sampleGroundNoise(float x, float z)
{
    // Rounds down rather than towards zero, so -0.25 falls in cell -1 with a fraction of 0.75 and
    // the noise stays continuous across 0.
    const float fx = std::floor(x);
    const float fz = std::floor(z);
    const int ix = static_cast<int>(fx);
    const int iz = static_cast<int>(fz);
    const float tz = z - fz;
    const float a = groundNoiseHash(ix, iz) + tz * (groundNoiseHash(ix, iz + 1) - groundNoiseHash(ix, iz));
    const float b =
        groundNoiseHash(ix + 1, iz) + tz * (groundNoiseHash(ix + 1, iz + 1) - groundNoiseHash(ix + 1, iz));
    return a + (x - fx) * (b - a);
}

// Needs the contact and suspension length of the latest update(). The contact normal must not be
// parallel to the steered heading, or the side axis has no direction.
BulletWheel::sContactFrame BulletWheel::contactFrame(const btTransform& chassis,
                                                     const BulletRigidBody& chassisBody) const
{
    const btMatrix3x3& basis = chassis.getBasis();
    const btVector3 up = basis * btVector3(0.0f, 1.0f, 0.0f);
    const btMatrix3x3 steered = basis * btMatrix3x3(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mSteerAngle));
    sContactFrame frame;
    frame.forwardAxis = steered.getColumn(2);
    frame.axle = up.cross(frame.forwardAxis).normalized();
    const btVector3& normal = mRaycastInfo.contactNormalWS;
    frame.side = normal.cross(frame.forwardAxis).normalized();
    frame.forward = frame.side.cross(normal);
    const btVector3& contact = mRaycastInfo.contactPointWS;
    const btVector3 centreOfMass = chassisBody.getMatrixNow().getOrigin();
    const btVector3 hub = chassis * getHubPosLocal();
    // The spin term runs backwards at the contact: at 10 m/s with radius 0.4 and a spin of 25
    // rad/s it cancels the chassis velocity and the slip is 0. The ground's own velocity is not
    // subtracted here.
    frame.slip = chassisBody.getPointVel(contact - centreOfMass) + frame.axle.cross(contact - hub) * mSpin;
    return frame;
}

void BulletWheel::addRollingReaction(const btTransform& chassis, const BulletRigidBody& chassisBody,
                                     const btVector3& forward, float load, float longitudinalForce,
                                     float rollingDrag)
{
    const btMatrix3x3& basis = chassis.getBasis();
    const float radius = mWheelsRadius * mWheelScale;
    mLoad = load;
    const btVector3 connection = basis * getChassisConnectionPoint();
    const btVector3 chassisVelocity =
        chassisBody.getLinearVelocity() + chassisBody.getAngularVelocity().cross(connection);
    // At 10 m/s with radius 0.4 this is 25 rad/s. applyTorques() uses it as the limit for the
    // tyre's pull, so it must be set before that call.
    mFreeRollingSpin = forward.dot(chassisVelocity) / radius;

    // The hub's offset is turned into world space, where the angular velocity is given.
    const btVector3 hubVelocity = chassisBody.getPointVel(basis * getHubPosLocal());
    // A force that drives the car forward slows the wheel, hence the minus. With radius 0.4, 500
    // N, 10 m/s, a load of 3000 N and a drag of 0.001 the torque falls by 200 + 12 = 212 N·m.
    mPendingWheelTorque -=
        radius * longitudinalForce + radius * forward.dot(hubVelocity) * load * rollingDrag;
}

} // namespace Tovk
