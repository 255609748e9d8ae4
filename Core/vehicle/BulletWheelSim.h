#pragma once

#include "Core/vehicle/WheelSimConstructionInfo.h"
#include "Core/vehicle/cPacejka.h"
#include "Core/vehicle/cRayHitResult.h"

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btTransform.h>

namespace Tovk
{

class BulletRigidBody;
class PhysicsWorld;

/// One wheel of the drivetrain simulation. It samples the ground with three rays, one per step in
/// turn (straight down from its hard point, and half a radius ahead and behind, where the tyre's
/// round face meets a step sooner), hangs its hub at the shortest of their suspension lengths and
/// carries its Pacejka tyre and the drivetrain's bookkeeping for the step. The vehicle owns it.
///
/// Spin is in rad/s and negative while the wheel rolls forward; the wheel's frame has its right, up
/// and forward axes as columns.
ATTRIBUTE_ALIGNED16(class) BulletWheelSim
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    static constexpr int kRayCount = 3;
    static constexpr int kCentreRay = 1;
    static constexpr float kInertia = 804.0f; ///< kg·m² of the wheel and what turns with it.

    BulletWheelSim(const WheelSimConstructionInfo& info, PhysicsWorld* world, BulletRigidBody* chassis);
    virtual ~BulletWheelSim() = default;
    BulletWheelSim(const BulletWheelSim&) = delete;
    BulletWheelSim& operator=(const BulletWheelSim&) = delete;

    /// Places the wheel, casts this step's ray and computes the suspension force.
    virtual void updateWheel(float dt);
    virtual float getSuspensionForce() const
    {
        return mSuspensionForce;
    }
    virtual void setDefaultParams();
    /// Hard point, suspension direction, axle and forward axis from the chassis's current transform.
    virtual void recalcPositions();
    /// The wheel's steered frame at its smoothed suspension length.
    virtual void recalcTransform();
    virtual void calcSuspension(float dt);
    /// Casts the next of the three rays and picks the best contact.
    virtual void rayCast();
    /// Casts one ray (0 ahead, 1 centre, 2 behind) into its record.
    virtual void castRay(int index);

    /// N the tyre carries: the spring's compression × stiffness × 1000; 0 or less when unloaded.
    float calcLoad() const;
    bool isInContact() const
    {
        return mBestRay >= 0;
    }
    const cRayHitResult* getBestRay() const
    {
        return mBestRay >= 0 ? &mRays[mBestRay] : nullptr;
    }
    float getRadius() const
    {
        return mInfo.wheelRadius;
    }
    float getInertia() const
    {
        return kInertia;
    }
    /// Chassis space, with the connection x offset.
    btVector3 getChassisConnectionPoint() const;
    /// Clears the rays and the suspension state.
    void resetRays();
    /// Back to rest: spin 0, enabled, rays cleared, tyre multipliers 1, drivetrain bookkeeping 0.
    void reset();

    PhysicsWorld* mWorld;
    BulletRigidBody* mChassis;
    cRayHitResult mRays[kRayCount];
    int mLastRay = kRayCount - 1; ///< The ray cast last; the first step casts ray 0.
    int mBestRay = -1;            ///< The ray with the shortest suspension length, or −1 in the air.
    cPacejka mTyre;
    WheelSimConstructionInfo mInfo;
    float mSpin = 0.0f;       ///< rad/s
    float mSteerAngle = 0.0f; ///< rad; positive turns towards the chassis's −x side.
    float mSlipAngle = 0.0f;  ///< rad
    float mSlipRatio = 0.0f;
    float mSuspensionForce = 0.0f;          ///< N
    float mSmoothedLength = 1.0f;           ///< m, as drawn.
    btVector3 mTyreForce{0.0f, 0.0f, 0.0f}; ///< N in the ground frame: lateral, vertical, longitudinal.
    bool mEnabled = true;

    /// Working constants of the tyre that setDefaultParams fills; the force model does not read them.
    float mTyreConstants[6] = {};

    // Drivetrain bookkeeping of the step.
    float mDrivePercent = 0.0f;
    bool mDrivenNow = false;
    bool mDrivenNextFrame = false;
    float mDriveRatioActual = 0.0f;
    float mDiffTorque = 0.0f;        ///< N·m from the axle's differential.
    float mCenterDiffTorque = 0.0f;  ///< N·m of drive from the clutch or the centre differential.
    float mLockingTorque = 0.0f;     ///< N·m a locking differential adds.
    float mAvChangeNeed = 0.0f;      ///< rad/s to free rolling.
    float mFrameAvChange = 0.0f;     ///< rad/s the spin changed in the step.
    float mFunctionSteepness = 0.0f; ///< N·m per rad/s the tyre torque falls with the spin; ≤ 0.
    float mNewSpin = 0.0f;           ///< rad/s the drivetrain gives for the end of the step.

    // Tyre and brake state of the step.
    float mTyreTorque = 0.0f;        ///< N·m the road puts on the wheel.
    float mFreeRollingSpin = 0.0f;   ///< rad/s at which the wheel would roll without slip.
    float mBrakeTorque = 0.0f;       ///< N·m, never negative.
    float mHandBrakeShare = 0.0f;    ///< N·m at full hand brake.
    float mRotationAngle = 0.0f;     ///< rad, 0 to 2π, as drawn.
    float mLongitudinalSpeed = 0.0f; ///< m/s of the contact along the wheel's forward axis.
    float mSlipMagnitude = 0.0f;
    float mPrevLateralVelocity = 0.0f;                     ///< m/s, for the low-speed slip angle.
    btMatrix3x3 mGroundBasis = btMatrix3x3::getIdentity(); ///< The tyre force's frame.

    // Placement, world space.
    float mConnectionOffsetX = 0.0f; ///< m added to the connection point's x.
    btVector3 mHardPoint{0.0f, 0.0f, 0.0f};
    btVector3 mDirectionWS{0.0f, -1.0f, 0.0f};
    btVector3 mAxleWS{-1.0f, 0.0f, 0.0f};
    btVector3 mForwardWS{0.0f, 0.0f, 1.0f};              ///< The chassis's forward axis.
    btTransform mTransform = btTransform::getIdentity(); ///< Steered frame at the hub.
    float mInvContactDot = 10.0f;
    float mSuspensionVelocity = 0.0f; ///< m/s along the suspension; negative while compressing.

private:
    float rayLength() const
    {
        return mInfo.suspensionRestLength + mInfo.wheelRadius;
    }
};

} // namespace Tovk
