#pragma once

#include "Core/vehicle/RaycastInfo.h"
#include "Core/vehicle/WheelConstructionInfo.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cfloat>

namespace Tovk
{

class BulletRigidBody;

class BulletRigidBody;
class PhysicsWorld;

/// One ray-cast wheel of a vehicle. Each physics step it casts its ray (up to three) from the
/// suspension's hard point, turns the hit into a suspension length and a spring-damper force, may
/// roughen the ground with value noise, integrates its spin from the tyre, drive and brake torques,
/// and gives the transforms to draw the wheel with. The vehicle owns it and drives it on the physics
/// worker; the game reads its transforms, spin, contact and slip between physics tasks.
///
/// Vectors marked chassis space are in the chassis frame; the ray info's are in world space.
ATTRIBUTE_ALIGNED16(class) BulletWheel
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    static constexpr float kMaxSteerAngle = 0.75f; ///< rad either way.
    static constexpr float kMaxSpin = 200.0f;      ///< rad/s either way.
    static constexpr float kMaxLoad = 6500.0f;     ///< N; the friction step caps the load here.

    BulletWheel(WheelConstructionInfo & info, PhysicsWorld * world, BulletRigidBody * chassis);
    virtual ~BulletWheel() = default;
    BulletWheel(const BulletWheel&) = delete;
    BulletWheel& operator=(const BulletWheel&) = delete;

    /// Places the wheel, casts its ray and computes the suspension force.
    virtual void update(float dt);

    /// World hard point, direction and axle from the chassis's interpolated transform.
    void calcPositions();
    /// The same from the chassis's current transform.
    void calcPositionsNow();
    /// Finds the ground between the two points and records the contact in the ray info.
    void rayCast(const btVector3& from, const btVector3& to);
    /// Integrates the spin from the pending torques and clears them; a stopped vehicle's wheels stand.
    void applyTorques(float dt, bool stopped);

    void setSteerAngle(float angle);
    float getSuspensionRestLength() const
    {
        return mSuspensionRestLength;
    }
    /// Chassis space, with the connection x offset.
    btVector3 getChassisConnectionPoint() const;
    /// The wheel's centre at its current suspension length, chassis space.
    btVector3 getHubPosLocal() const;

    /// The wheel's axes where it touches the ground, built on the chassis transform the forces use.
    struct sContactFrame
    {
        btVector3 forwardAxis; ///< The steered heading of the wheel, world space.
        btVector3 axle;        ///< Across the wheel, square to the chassis' up axis.
        btVector3 side;        ///< Along the ground, across the wheel.
        btVector3 forward;     ///< Along the ground, the way the wheel rolls.
        btVector3 slip;        ///< Velocity of the tyre at the contact over still ground (m/s).
    };
    /// The frame at the current contact; `chassisBody` is the chassis that carries the wheel.
    sContactFrame contactFrame(const btTransform& chassis, const BulletRigidBody& chassisBody) const;
    /// Books what the friction forces did to the wheel: its load, the spin it would have rolling
    /// freely, and the torque of the longitudinal force and of rolling drag on it.
    void addRollingReaction(const btTransform& chassis, const BulletRigidBody& chassisBody,
                            const btVector3& forward, float load, float longitudinalForce, float rollingDrag);

    /// World transform to draw the wheel with: steered, cambered and rolled.
    btTransform getMatrix() const;
    btTransform getMatrixNoSteer() const;
    btTransform getMatrixNoRoll() const;
    /// Chassis-space place of a suspension bone that starts at p, moved along the drawn suspension.
    btTransform getBoneTransform(const btVector3& p) const;

    /// Back to the rest length, out of contact.
    void resetRayInfo();

    void tuneSetSuspensionDampingCompression(float value)
    {
        mWheelsDampingCompression = value;
    }
    float tuneGetSuspensionDampingCompression() const
    {
        return mWheelsDampingCompression;
    }
    void tuneSetSuspensionDampingRelaxation(float value)
    {
        mWheelsDampingRelaxation = value;
    }
    float tuneGetSuspensionDampingRelaxation() const
    {
        return mWheelsDampingRelaxation;
    }
    void tuneSetSuspensionStiffness(float value)
    {
        mSuspensionStiffness = value;
    }
    float tuneGetSuspensionStiffness() const
    {
        return mSuspensionStiffness;
    }
    /// Sets the rest length; the travel limits follow it.
    void tuneSetSuspensionLen(float length);
    void tuneSetSuspensionLenMod(float multiplier)
    {
        mLengthMultiplier = multiplier;
    }
    float tuneGetSuspensionLen() const
    {
        return mSuspensionRestLength;
    }
    void tuneSetWheelRadius(float radius);
    float tuneGetWheelRadius() const
    {
        return mWheelsRadius;
    }
    void tuneSetConnectionPointY(float y)
    {
        mChassisConnectionPointCS.setY(y);
    }
    float tuneGetConnectionPointY() const
    {
        return mChassisConnectionPointCS.getY();
    }
    void tuneSetDriveRatio(float ratio)
    {
        mDriveRatio = ratio;
    }
    float tuneGetDriveRatio() const
    {
        return mDriveRatio;
    }
    void calcInertia();

    /// Saves the tunable values (dampings, stiffness, rest length, radius); popData brings them back.
    void pushData();
    void popData();

    /// Value noise over the ground plane, in (−1, 1], bilinear between integer lattice points.
    static float sampleGroundNoise(float x, float z);
    /// The lattice value at (x, y), in (−1, 1].
    static float groundNoiseHash(int x, int y);

    PhysicsWorld* mWorld;
    BulletRigidBody* mChassis;
    RaycastInfo mRaycastInfo;
    btVector3 mGroundPointVelocity{0.0f, 0.0f, 0.0f}; ///< m/s of the ground body at the contact.
    btVector3 mChassisConnectionPointCS;
    btVector3 mWheelDirectionCS;
    btVector3 mWheelAxleCS;
    float mWheelsRadius;              ///< m
    float mWheelScale = 1.0f;         ///< Multiplies the radius in the ray and the rolling radius.
    float mInertia = 1.2f;            ///< kg·m²
    float mSuspensionRestLength;      ///< m
    float mMaxSuspensionTravelCm;     ///< cm
    float mLengthMultiplier = 1.0f;   ///< Multiplies the rest, minimum and maximum lengths.
    float mConnectionOffsetX = 0.0f;  ///< m added to the connection point's x.
    float mCamberOffset = 0.0f;       ///< rad added to the drawn camber.
    float mCamberMin;                 ///< rad
    float mCamberMax;                 ///< rad
    float mSuspensionStiffness;       ///< 1/s²
    float mWheelsDampingCompression;  ///< 1/s
    float mWheelsDampingRelaxation;   ///< 1/s
    float mMinSuspensionLength;       ///< m
    float mMaxSuspensionLength;       ///< m
    float mSteerAngle = 0.0f;         ///< rad, within ±kMaxSteerAngle.
    float mSpinAngle = 0.0f;          ///< Degrees, 0 to 360.
    float mCamber = 0.0f;             ///< rad
    float mMaxSuspensionForce;        ///< N; kept, the force is not clamped to it.
    float mDriveRatio;                ///< Above 0: driven.
    float mSlipRatio = 0.0f;          ///< Written by the vehicle's friction step.
    float mDrivetrainInertia = 0.0f;  ///< kg·m², added by the engine for driven wheels.
    float mRenderLengthOffset = 0.0f; ///< m added to the drawn suspension length in getMatrix.
    float mSteeringFactor;            ///< Share of the vehicle's steering angle.
    float mClippedInvContactDotSuspension = 0.0f;
    float mSuspensionRelativeVelocity = 0.0f; ///< m/s along the suspension.
    float mWheelsSuspensionForce = 0.0f;      ///< N
    float mLastSuspensionVelocity = 0.0f;     ///< Copies for the game.
    bool mWasInContact = false;
    float mLastSuspensionLength;
    bool mSteered;
    float mSpin = 0.0f;               ///< rad/s, within ±kMaxSpin; positive rolls forward.
    float mPendingWheelTorque = 0.0f; ///< N·m from the tyre; applyTorques consumes it.
    float mPendingDriveTorque = 0.0f; ///< N·m from engine and brakes; applyTorques consumes it.
    float mFreeRollingSpin = 0.0f;    ///< rad/s that matches the ground speed.
    bool mEnabled = true;             ///< Cleared by the game when the wheel comes off.
    bool mHeightSmoothing = true;     ///< Smooth the drawn suspension length.
    float mCompression = 0.0f;        ///< 1 − length / (rest × multiplier).
    float mLoad = 0.0f;               ///< N, capped at kMaxLoad; written by the friction step.
    float mForwardFrictionFactor = 1.0f;
    float mSideFrictionFactor = 1.0f;
    float mSavedDampingCompression;
    float mSavedDampingRelaxation;
    float mSavedStiffness;
    float mSavedRestLength;
    float mSavedRadius;
    bool mSmallBumps = false; ///< Fine bumps under a spinning wheel.
    bool mLargeDips = false;  ///< Coarse dips, with the small bumps only.
    float mSuspensionForceMultiplier = 1.0f;
    float mLastRayDistance = FLT_MAX; ///< m to the last hit; a jump beyond it casts the extra rays.

private:
    /// The first ray's hit, or a closer one of the two side rays when the ground fell away.
    struct sGroundHit;
    sGroundHit castGroundRays(const btVector3& from, const btVector3& to) const;
    float groundBump(const btVector3& point) const;
    void recordGround(const sGroundHit& hit);
    void updateContact(float rayLength, float dt);
    void updateAirborne(float dt);
    float suspensionForce(float slopeFactor) const;
    void smoothLength(float dt);
    void placeFrom(const btTransform& chassis);
    btMatrix3x3 renderBasis(bool steer, bool roll) const;
};

} // namespace Tovk
