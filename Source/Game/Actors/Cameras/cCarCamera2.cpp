/*
 * Computes a chase camera's position from a chassis transform. update gathers the vehicle's
 * transform and speeds and hands them to follow, which first eases direction, distance and height,
 * then moves the camera part of the way to its desired point and limits its distance. getPosTarget
 * reads the result and sets the height separately, while placeBehind skips the easing. The rope
 * camera at the end shares none of this state.
 */
#include "Game/Actors/Cameras/cCarCamera2.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/world/cActorMesh.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>

#include <algorithm>
#include <cmath>

using namespace Tovk;

namespace
{

float moveToward(float value, float goal, float step)
{
    // Both branches stop at the goal: from 10 toward 11, a step of 0.4 gives 10.4, and from 10.9
    // it gives 11.
    if (value < goal)
        return std::min(value + step, goal);
    return std::max(value - step, goal);
}

vec3 toVec3(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

btVector3 toBt(const vec3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

cCarCamera2::cCarCamera2() = default;

void cCarCamera2::setTarget(cActorVehicle* vehicle)
{
    mTarget = vehicle;
}

void cCarCamera2::update(float dt)
{
    cActorVehicle* vehicle = mTarget.get();
    BulletRigidBody* chassis = vehicle ? vehicle->getBone() : nullptr;
    if (!chassis)
        return;
    const BulletVehicle* model = vehicle->getPhysicsVehicle();
    // Without a physics vehicle the speed counts as 0, which swings the camera back behind the
    // car.
    const float signedSpeed = model ? model->getSignedVehicleSpeed() : 0.0f;
    follow(chassis->getMatrix(), signedSpeed, chassis->getLinearVelocity().length(), dt);
}

void cCarCamera2::getPosTarget(vec3* position, vec3* target)
{
    cActorVehicle* vehicle = mTarget.get();
    if (!vehicle)
        return;
    *target = vehicle->getPosition();
    *position = mPosition;
    // This replaces the followed height, so the camera's y depends on the eased mHeight and not on
    // the vertical follow share.
    position->y = target->y + mHeight;
}

void cCarCamera2::cameraToBasePos()
{
    cActorVehicle* vehicle = mTarget.get();
    if (BulletRigidBody* chassis = vehicle ? vehicle->getBone() : nullptr)
        placeBehind(chassis->getMatrixNow());
}

void cCarCamera2::follow(const btTransform& chassis, float signedSpeed, float chassisSpeed, float dt)
{
    swingForReverse(signedSpeed, dt);
    mDistance = moveToward(mDistance, mBaseDistance, kEaseRate * dt);
    mHeight = moveToward(mHeight, mBaseHeight, kEaseRate * dt);

    const btVector3 origin = chassis.getOrigin();
    // Multiplied on the right, the yaw turns about the chassis's own up axis, which tilts with the
    // car.
    const btMatrix3x3 basis = chassis.getBasis() * btMatrix3x3(btQuaternion(btVector3(0, 1, 0), mYawOffset));
    const btVector3 right = basis.getColumn(0);
    const btVector3 up = basis.getColumn(1);
    // The direction scales the axis as well as flipping it: at 0 the desired point is the chassis
    // origin, at -1 it lies a full distance in front.
    const btVector3 forward = basis.getColumn(2) * mDirection;

    const btVector3 desired = origin - forward * mDistance;
    const btVector3 delta = desired - toBt(mPosition);
    // The error is split along the car's axes so each share applies alone: by default 2 units
    // sideways correct by 0.1.
    const btVector3 correction = right * (right.dot(delta) * mLateralFollow) +
                                 up * (up.dot(delta) * mVerticalFollow) +
                                 forward * (forward.dot(delta) * mLongitudinalFollow);

    // The floor of 1 keeps the camera closing in on a standing car. At speed 20 and dt 0.02 the
    // step is 0.1 of the correction.
    const float rate =
        (std::fabs(mYawOffset) > kFastYaw || mCatchUp) ? kFastRate : std::max(chassisSpeed, 1.0f);
    const btVector3 step = correction * (rate * dt * kStepScale);
    // A step as long as the whole error would overshoot, so the camera lands on the desired point
    // instead.
    btVector3 position = delta.length() > step.length() ? toBt(mPosition) + step : desired;

    const btVector3 fromChassis = position - origin;
    if (fromChassis.length() > mDistance)
        position = origin + fromChassis.normalized() * mDistance;
    mPosition = toVec3(position);
}

void cCarCamera2::swingForReverse(float signedSpeed, float dt)
{
    // Speeds from -3 up to 0 match neither branch and hold the direction, so slow reversing does
    // not make the camera swing back and forth.
    if (signedSpeed < kReverseSwingSpeed && mReverseView && std::fabs(mYawOffset) < kStraightYaw)
        mDirection = std::max(mDirection - kSwingRate * dt, -1.0f);
    else if (signedSpeed >= 0.0f)
        mDirection = std::min(mDirection + kSwingRate * dt, 1.0f);
}

void cCarCamera2::placeBehind(const btTransform& chassis)
{
    const btVector3 origin = chassis.getOrigin();
    const btMatrix3x3& basis = chassis.getBasis();
    mPosition = toVec3(origin - basis.getColumn(2) * mBaseDistance + basis.getColumn(1) * mBaseHeight);
    // The eased values jump too; otherwise the next follow would still be easing from the old
    // distance and height.
    mDistance = mBaseDistance;
    mHeight = mBaseHeight;
}

void cCarCamera::setTarget(cActorMesh* target, vec3 offset)
{
    mTarget = target;
    mOffset = offset;
}

void cCarCamera::getParams(vec3& position, vec3& lookAt) const
{
    position = mPosition;
    lookAt = mLookAt;
}

void cCarCamera::update(float)
{
    cActorMesh* target = mTarget.get();
    if (!target)
        return;
    const vec3 anchor = target->getPosition() + mUp * mLift;
    mLookAt = target->getPosition();
    const vec3 rope = mPosition - anchor;
    // A camera standing on the rope's point has no direction to hang in; it stays there.
    mPosition = rope.lengthSquared() > 0.0f ? anchor + rope.normalized() * mOffset.length() : anchor;
    if (mFixedHeight != 0.0f && !std::isnan(mFixedHeight))
        mPosition.y = mLookAt.y + mFixedHeight;
}
