/*
 * Turns the slip of each wheel on the ground into a tyre force on the chassis. handleFriction()
 * runs after updateWheels() and relies on the contacts and suspension forces found there. For each
 * wheel, wheelFriction() splits the slip into a sideways and a forward part, shapes both with
 * falloff() and a low-speed ramp, and applies them together at one raised point.
 */
#include "Core/vehicle/BulletVehicle.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletWheel.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kConstantLoad = 7000.0f;           ///< N the forces scale with unless the load is used.
constexpr float kLongitudinalFullGripSpeed = 3.0f; ///< m/s of slip below which the force ramps down.
constexpr float kMinSlipRatioSpeed = 0.01f;        ///< m/s below which the slip ratio is 1.
constexpr float kFrictionHeight = 0.5f;            ///< m above the contact where the tyre pushes.

/// The velocity of a body's point in world space; the transform comes from the motion state so that
/// it matches what the wheel saw.
btVector3 bodyPointVelocity(const btRigidBody& body, const btVector3& point)
{
    btTransform transform = body.getWorldTransform();
    if (const btMotionState* motion = body.getMotionState())
        motion->getWorldTransform(transform);
    return body.getLinearVelocity() + body.getAngularVelocity().cross(point - transform.getOrigin());
}

} // namespace

float BulletVehicle::falloff(float slip, float friction) const
{
    const float speed = std::fabs(slip);
    float factor = friction;
    if (speed > mSlipEnd)
        factor = friction * mSlipFloor;
    else if (speed > mSlipStart)
        factor = friction * (1.0f - (1.0f - mSlipFloor) * (speed - mSlipStart) / (mSlipEnd - mSlipStart));
    return slip < 0.0f ? -factor : factor;
}

void BulletVehicle::handleFriction(float)
{
    const btTransform chassis = mChassis->getMatrix();
    for (size_t i = 0; i < mWheels.size(); ++i)
    {
        BulletWheel& wheel = *mWheels[i];
        if (wheel.mEnabled && wheel.mRaycastInfo.isInContact)
            wheelFriction(wheel, static_cast<int>(i), chassis);
    }
}

void BulletVehicle::wheelFriction(BulletWheel& wheel, int index, const btTransform& chassis)
{
    const RaycastInfo& info = wheel.mRaycastInfo;
    const BulletWheel::sContactFrame frame = wheel.contactFrame(chassis, *mChassis);
    const btVector3& side = frame.side;
    const btVector3& forward = frame.forward;
    const btVector3& contact = info.contactPointWS;
    const float spin = wheel.mSpin;
    const float radius = wheel.mWheelsRadius * wheel.mWheelScale;

    btVector3 slip = frame.slip;
    // Taking off the ground's own velocity leaves no slip for a car standing on a moving body.
    if (const btRigidBody* ground = btRigidBody::upcast(info.groundObject))
        slip -= bodyPointVelocity(*ground, contact);

    const float load = std::min(wheel.mWheelsSuspensionForce, BulletWheel::kMaxLoad);
    const float scale = mUseSuspensionLoad ? load : kConstantLoad;
    const float grip = index < kMaxWheels ? mWheelGrip[index] : 1.0f;

    const float lateralSlip = slip.dot(side);
    float lateral =
        falloff(lateralSlip, mSideFriction * grip * mSideFrictionMultiplier * wheel.mSideFrictionFactor);
    // A fast-spinning wheel keeps full grip up to a larger sideways slip.
    float fullGrip = mFullGripSpeedSlow;
    // The added part starts at 0 at the threshold and is complete at twice that spin. By default,
    // 12.5 rad/s gives 0.5 + 0.4 * 2.5 = 1.5 m/s, and 20 rad/s gives 3.
    if (std::fabs(spin) > mFastSpinThreshold)
        fullGrip += std::min(1.0f, 2.0f - 2.0f * mFastSpinThreshold / std::fabs(spin)) *
                    (mFullGripSpeedFast - mFullGripSpeedSlow);
    // Fading the force out with the slip avoids a jump between full force left and right around
    // zero.
    if (std::fabs(lateralSlip) < fullGrip)
        lateral *= std::fabs(lateralSlip) / fullGrip;
    const btVector3 lateralForce = side * (-lateral * scale);

    const float speed = getSignedVehicleSpeed();
    // Spin 40 rad/s on a 0.3 m radius at 10 m/s gives 0.2; a locked wheel moving forward gives -1.
    wheel.mSlipRatio =
        std::fabs(speed) > kMinSlipRatioSpeed ? (spin * radius - speed) / std::fabs(speed) : 1.0f;

    const float longitudinalSlip = slip.dot(forward);
    float longitudinal = falloff(longitudinalSlip, mForwardFriction * grip * mForwardFrictionMultiplier *
                                                       wheel.mForwardFrictionFactor);
    if (std::fabs(longitudinalSlip) < kLongitudinalFullGripSpeed)
        longitudinal *= std::fabs(longitudinalSlip) / kLongitudinalFullGripSpeed;
    const float longitudinalForce = -longitudinal * scale;

    wheel.addRollingReaction(chassis, *mChassis, forward, load, longitudinalForce, mRollingDrag);

    // Stretched suspension and enlarged wheels raise the point by their extra length: 0.3 m of
    // rest length at 1.5 adds 0.15 m. Factors of 1 or less add nothing.
    float height = mForceOffset + kFrictionHeight;
    if (wheel.mLengthMultiplier > 1.0f)
        height += wheel.mLengthMultiplier * wheel.mSuspensionRestLength - wheel.mSuspensionRestLength;
    if (wheel.mWheelScale > 1.0f)
        height += wheel.mWheelScale * wheel.mWheelsRadius - wheel.mWheelsRadius;
    // The offset is relative to the chassis origin, and the cross product gives the direction in
    // which height is measured.
    const btVector3 at = contact - chassis.getOrigin() + frame.forwardAxis.cross(frame.axle) * height;
    mChassis->addForceAtPos(lateralForce + forward * longitudinalForce, at);
}

} // namespace Tovk
