/*
 * Computes the car's powertrain and tyre forces for one step. calculate() settles the pedals,
 * updates the gearbox, finds engine and brake torques, turns contact motion into tyre slip, seeds
 * the drive train solver and applies the result to chassis and wheel spins. The stages communicate
 * through fields on the wheels and the engine, so their order is part of the algorithm. Slip
 * values, wheel spins and shaft speed carry over as the starting point of the next step.
 */
#include "Core/vehicle/BulletVehicleSim.h"

#include "Core/physics/BulletRigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kTwoPi = 6.2831853f;
constexpr float kClutchSlip = 0.85f; ///< Clutch while an engine raised to idle pulls away.
constexpr float kRaisedIdleThrottle = 0.1f;
constexpr float kMinEngineRpm = 0.001f;
constexpr float kMaxSlipAngle = 1.55f; ///< rad
constexpr float kMinDriveRatio = 0.0001f;
constexpr float kMinTotalDriveRatio = 0.001f;
constexpr float kOpenClutch = 0.89f;
constexpr float kShaftInertia = 0.04f; ///< kg·m² of the shafts between clutch and wheels.
constexpr float kMinTorque = 0.001f;
// Steepness is zero or negative, so this is its lower bound.
constexpr float kMaxSteepness = -50000.0f;
constexpr float kMinTyreForce2 = 0.01f; ///< N² below which the tyre pushes nothing.
constexpr float kMinStep = 1e-5f;
constexpr float kLateralForceHeight = 1.0f; ///< m the sideways force acts above the contact.
constexpr float kAngularAccelerationGain = 50.0f;
constexpr float kAngularAccelerationSmoothing = 0.1f;
// The slip values are blended from a relaxed low-speed form into their exact form around 3 m/s.
constexpr float kExactSlipSpeed = 3.0f;
// The blend runs from 0 to 1 within a millionth of a m/s above 3 m/s, which in practice makes it a
// switch.
constexpr float kSlipBlendSharpness = 1000000.0f;
constexpr float kSlipRelaxationStep = 0.02f; ///< s
constexpr float kMaxRelaxedSlipAngle = 1.57f;
constexpr float kRpmPerRadPerSecond = cEngineSim::kRpmPerRadPerSecond;

// Zero counts as positive, so the result is never 0.
float signOf(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

/// value scaled down to ±limit when it is larger.
float limitTo(float value, float limit)
{
    return std::fabs(value) > limit ? limit * signOf(value) : value;
}

} // namespace

// Blends table torque and engine brake by throttle. At 3000 rpm, with a brake of 40.6, a table
// value of 200 and a multiplier of 1, half throttle gives 200 × 0.5 − 40.6 × 0.5 = 79.7 and a
// closed throttle gives −40.6.
float BulletVehicleSim::lookupTorque(float rpm, float throttle, float dt) const
{
    const float engineBrake =
        calcHorner(std::fabs(rpm) / 1000.0f, mEngineBrake, kEngineBrakeTerms) * signOf(rpm);
    float torque = -engineBrake;
    // From the table's last rpm upwards only the engine brake is left, which caps the revs.
    if (!mTorqueTable.empty() && rpm < mTorqueTable.back()->rpm && throttle != 0.0f)
    {
        const float driving =
            lookupTorqueTable(rpm, mTorqueTable) * throttle - engineBrake * (1.0f - throttle);
        if (driving > 0.0f)
            torque = driving;
    }
    // The engine brake may stop the engine within the step but never turn it backwards.
    if (torque * rpm <= 0.0f && dt > 0.0f)
        torque = clampf(torque, std::fabs(rpm / kRpmPerRadPerSecond) * mEngine.getInertia() * 0.5f / dt);
    // Applied after the limit, so it scales the limit too. That limit is half the torque that
    // would stop the engine within the step, so a multiplier of 2 is the most that cannot reverse
    // it.
    return torque * mEngine.getTorqueMul();
}

void BulletVehicleSim::calculate(float dt)
{
    // swapPedals() overwrites both members for the length of the step; they are restored at the
    // end so the getters report what the driver set.
    const float throttleInput = mThrottle;
    const float brakeInput = mBrake;
    swapPedals();
    mGearBox.setInputs(mThrottle, mBrake);
    mGearBox.update(dt);
    // Has to precede calcEngineTorque(), which looks up torque at the speed this may have just
    // raised to idle.
    holdEngine();
    calcEngineTorque(dt);
    for (BulletWheelSim* wheel : mWheels)
    {
        // Cleared for every wheel because calcTyres() computes no forces for lifted wheels and
        // calcBrakes() writes only positive torques; old values would otherwise act again.
        wheel->mTyreForce.setZero();
        wheel->mTyreTorque = 0.0f;
        wheel->mFreeRollingSpin = 0.0f;
        wheel->mBrakeTorque = 0.0f;
    }
    calcBrakes();
    for (BulletWheelSim* wheel : mWheels)
    {
        // Rolling forward is negative spin, hence the minus. fmod keeps the sign of its input, so
        // a negative angle is moved up by a full turn: 0.1 − 30 × 0.01 = −0.2 becomes 6.083.
        float angle = std::fmod(wheel->mRotationAngle - wheel->mSpin * dt, kTwoPi);
        wheel->mRotationAngle = angle < 0.0f ? angle + kTwoPi : angle;
    }
    calcTyres(dt);
    prepareDriveTrain();
    mDriveTrain.calculateDriveTrain(dt);
    applyTyreForces(dt);
    finishStep();
    updateSteering(dt);
    mThrottle = throttleInput;
    mBrake = brakeInput;
}

void BulletVehicleSim::swapPedals()
{
    // In reverse the brake pedal drives and the throttle pedal brakes.
    if (mGearBox.getCurrentGear() == cGearBoxSim::kReverse)
    {
        // With throttle 0 and brake 0.6 in reverse, the car drives at 0.6 and does not brake. The
        // gear tested is the one left by the previous step, as the gearbox updates afterwards.
        mDrivingThrottle = mBrake;
        mBrake = std::fabs(mThrottle);
    }
    else
    {
        mDrivingThrottle = std::fabs(mThrottle);
    }
    mThrottle = mDrivingThrottle;
}

// Keeps a running engine from falling below idle, and a stopped one at 0.
void BulletVehicleSim::holdEngine()
{
    if (mStopped)
    {
        mEngine.setAngvel(0.0f);
        return;
    }
    if (mEngine.getAngvel() >= mIdleAngvel)
        return;
    mEngine.setAngvel(mIdleAngvel);
    // Pulling away from idle: the clutch slips instead of stalling the engine.
    if (mDrivingThrottle > kRaisedIdleThrottle)
        mGearBox.clutchSlip(kClutchSlip, cGearBoxSim::kClutchSlipTime);
}

void BulletVehicleSim::calcEngineTorque(float dt)
{
    mEngine.mEngineTorque = 0.0f;
    const float rpm = mEngine.getRpm();
    if (std::fabs(rpm) <= kMinEngineRpm || mStopped)
        return;
    const float closed = lookupTorque(rpm, 0.0f, dt);
    const float open = lookupTorque(rpm, 1.0f, dt);
    // Linear between closed and open throttle: with −40.6 and 200, a quarter throttle gives −40.6
    // + 0.25 × 240.6 = 19.6.
    mEngine.mEngineTorque = closed + mDrivingThrottle * (open - closed);
    mEngine.setEngineRunning(true);
}

void BulletVehicleSim::calcBrakes()
{
    const float brake = std::max(0.0f, mBrake);
    const float handBrake = std::max(0.0f, mHandBrake);
    for (BulletWheelSim* wheel : mWheels)
    {
        // With a brake force of 1000, half foot brake and full hand brake put 500 on a steered
        // wheel and 500 + 1000 = 1500 on the others.
        const float torque = brake * wheel->mInfo.brakeForce + handBrake * wheel->mHandBrakeShare;
        if (torque > 0.0f)
            wheel->mBrakeTorque = torque;
    }
}

void BulletVehicleSim::calcTyres(float dt)
{
    for (BulletWheelSim* wheel : mWheels)
    {
        const float load = wheel->calcLoad();
        if (wheel->mEnabled && wheel->isInContact() && load > 0.0f)
        {
            calcWheelTyre(*wheel, dt);
            continue;
        }
        // A wheel without load forgets its slip, so the low-speed filter in calcSlip() starts from
        // zero when it lands.
        wheel->mSlipAngle = 0.0f;
        wheel->mSlipRatio = 0.0f;
        wheel->mSlipMagnitude = 0.0f;
        wheel->mLongitudinalSpeed = 0.0f;
        wheel->mPrevLateralVelocity = 0.0f;
    }
}

// Call only for a wheel in contact, since the best ray is dereferenced unchecked. The contact
// point's velocity relative to the ground is turned into wheel axes, x sideways and z along the
// rolling direction; the transpose does this because a rotation's transpose is its inverse.
void BulletVehicleSim::calcWheelTyre(BulletWheelSim& wheel, float dt)
{
    const cRayHitResult& ray = *wheel.getBestRay();
    const btMatrix3x3& basis = wheel.mTransform.getBasis();
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    const btVector3 velocity =
        mChassis->getPointVel(ray.contactPoint - centreOfMass) - ray.groundPointVelocity;
    const btVector3 local = basis.transpose() * velocity;
    const float speed = local.getZ();
    wheel.mLongitudinalSpeed = speed;
    float slipAngle = wheel.mSlipAngle;
    float slipRatio = wheel.mSlipRatio;
    calcSlip(wheel, speed, local, slipAngle, slipRatio, dt);
    // Stored before the tyre model runs, which is handed the wheel itself.
    wheel.mSlipAngle = std::clamp(slipAngle, -kMaxSlipAngle, kMaxSlipAngle);
    wheel.mSlipRatio = slipRatio;
    wheel.mTyre.calculate(wheel.calcLoad(), &wheel, basis, ray.contactNormal);
}

// slipAngle and slipRatio come in holding the last step's values, which the low-speed form
// filters, and go out holding the new ones.
void BulletVehicleSim::calcSlip(BulletWheelSim& wheel, float speed, const btVector3& localVelocity,
                                float& slipAngle, float& slipRatio, float dt)
{
    const float radius = wheel.getRadius();
    const float spin = wheel.mSpin;
    const float turned = std::fabs(spin * radius) * dt;
    const float x = localVelocity.getX();
    const float z = localVelocity.getZ();

    const float planar = std::sqrt(x * x + z * z);
    const float angleBlend = std::clamp((planar - kExactSlipSpeed) * kSlipBlendSharpness, 0.0f, 1.0f);
    // The absolute value makes the angle depend on the sideways direction alone, so reversing does
    // not flip it.
    const float exactAngle = planar > kExactSlipSpeed ? std::atan2(x, std::fabs(z)) : 0.0f;
    float angle = exactAngle;
    if (angleBlend < 1.0f)
    {
        // Below walking pace the angle follows the sideways motion with a lag, as a tyre's carcass does.
        float relaxed = wheel.mPrevLateralVelocity * dt * 0.5f;
        // For a wheel that does not turn, this and the next line amount to (angle + 4 × x × dt) /
        // (1 + 10 × dt), so a steady slide of 1 m/s settles at 0.4 rad. Once the wheel rolls half
        // a metre in a step, the old angle has no weight left.
        relaxed += std::max(0.0f, 1.0f - 2.0f * turned) * (slipAngle * 0.25f - relaxed + x * dt);
        relaxed /= (1.0f + dt / kSlipRelaxationStep * 0.2f) * 0.25f;
        angle = (1.0f - angleBlend) * limitTo(relaxed, kMaxRelaxedSlipAngle) + angleBlend * exactAngle;
    }
    wheel.mPrevLateralVelocity = x;
    slipAngle = angle;

    // Zero for a freely rolling wheel. At 10 m/s and radius 0.3, a locked wheel slides at 10,
    // ratio 1, while a spin of −40 gives 10 − 12 = −2, ratio −0.2; going forward, braking is
    // positive and driving negative.
    const float slide = speed + spin * radius;
    const float ratioBlend =
        std::clamp((std::fabs(speed) - kExactSlipSpeed) * kSlipBlendSharpness, 0.0f, 1.0f);
    const float exactRatio = std::fabs(speed) > kExactSlipSpeed ? slide / std::fabs(speed) : 0.0f;
    float ratio = exactRatio;
    if (ratioBlend < 1.0f)
    {
        // The same kind of filter: a locked wheel sliding at 0.5 m/s settles at 0.8 × 0.5 = 0.4.
        // It avoids dividing by a speed near 0.
        const float relaxed = std::max(0.1f, 1.0f - turned / 5.0f) * (slipRatio * 0.25f + slide * dt) /
                              ((1.0f + dt / kSlipRelaxationStep * 0.1f) * 0.25f);
        ratio = (1.0f - ratioBlend) * limitTo(relaxed, 1.0f) + ratioBlend * exactRatio;
    }
    slipRatio = ratio;
}

void BulletVehicleSim::prepareDriveTrain()
{
    const int count = getWheelCount();
    // The centre split applies only to a car with exactly four wheels, all driven.
    bool allDriven = count == 4;
    for (BulletWheelSim* wheel : mWheels)
    {
        wheel->mDriveRatioActual = wheel->mInfo.driveRatio;
        wheel->mDrivenNow = wheel->mDriveRatioActual > kMinDriveRatio;
        allDriven = allDriven && wheel->mDrivenNow;
    }
    if (allDriven)
    {
        const float split = mDriveTrain.mCenter.mSplit;
        // Four ratios of 1 with a split of 0.4 become 0.4, 0.4, 0.6 and 0.6, a total of 2.
        mWheels[0]->mDriveRatioActual *= split;
        mWheels[1]->mDriveRatioActual *= split;
        mWheels[2]->mDriveRatioActual *= 1.0f - split;
        mWheels[3]->mDriveRatioActual *= 1.0f - split;
    }
    // Taken after the split, so that the drive shaft of a four-wheel car turns as fast as its wheels.
    float total = 0.0f;
    for (const BulletWheelSim* wheel : mWheels)
        if (wheel->mDrivenNow)
            total += wheel->mDriveRatioActual;
    mTotalDriveRatio = total < kMinTotalDriveRatio ? 1.0f : total;

    const float gearRatio = mGearBox.getGearRatio();
    const float rearEnd = mGearBox.getRearEndRatio();
    // In neutral or with the clutch open no wheel is coupled to the engine. This also keeps a gear
    // ratio of 0 out of the divisions below.
    if (gearRatio == 0.0f || mGearBox.getClutch() >= kOpenClutch)
    {
        for (BulletWheelSim* wheel : mWheels)
        {
            wheel->mDrivePercent = 0.0f;
            wheel->mDrivenNextFrame = false;
        }
        mEngine.mClutchTorque = 0.0f;
    }
    else
    {
        float driven = 0.0f;
        float inertia = 0.0f;
        for (BulletWheelSim* wheel : mWheels)
        {
            // Tested again after the split: a split of 1 uncouples wheels 2 and 3 here, though
            // mDrivenNow stays true for them.
            wheel->mDrivenNextFrame = wheel->mDriveRatioActual > kMinDriveRatio;
            if (!wheel->mDrivenNextFrame)
                continue;
            driven += wheel->mDriveRatioActual;
            inertia += wheel->getInertia();
        }
        for (BulletWheelSim* wheel : mWheels)
            wheel->mDrivePercent =
                wheel->mDrivenNextFrame && driven > 0.0f ? wheel->mDriveRatioActual / driven : 0.0f;
        // The torque that would bring engine and wheels to one speed, as first guess for the solver.
        const float reflected = rearEnd != 0.0f
                                    ? (kShaftInertia + inertia / rearEnd) / (gearRatio * gearRatio)
                                    : kShaftInertia / (gearRatio * gearRatio);
        // With engine and reflected inertia both 0.1, a shaft at 200 rad/s, an engine at 300 and
        // 50 N·m of engine torque, this gives 0.5 × −100 − 50 = −100: an engine that is too fast
        // is held back.
        mEngine.mClutchTorque = reflected * (mDrivenWheelSpeed * rearEnd * gearRatio - mEngine.getAngvel()) /
                                    (mEngine.getInertia() + reflected) -
                                mEngine.mEngineTorque;
    }

    for (BulletWheelSim* wheel : mWheels)
    {
        wheel->mAvChangeNeed = wheel->mFreeRollingSpin - wheel->mSpin;
        wheel->mNewSpin = wheel->mSpin;
        const float need = wheel->mAvChangeNeed;
        wheel->mFunctionSteepness = 0.0f;
        // A tyre torque of 300 with a spin change of 2 needed gives −150. Tiny values are skipped,
        // as the quotient would blow up.
        if (std::fabs(wheel->mTyreTorque) > kMinTorque && std::fabs(need) > kMinTorque)
            wheel->mFunctionSteepness = std::max(kMaxSteepness, -std::fabs(wheel->mTyreTorque / need));
        wheel->mDiffTorque = 0.0f;
        wheel->mCenterDiffTorque = 0.0f;
        wheel->mLockingTorque = 0.0f;
    }
}

void BulletVehicleSim::applyTyreForce(BulletWheelSim& wheel, float dt)
{
    const cRayHitResult* ray = wheel.getBestRay();
    const btVector3& force = wheel.mTyreForce;
    if (!ray || force.length2() <= kMinTyreForce2 || std::fabs(wheel.mTyreTorque) <= kMinTorque)
        return;
    mChassis->wake();
    // Only the share of the tyre torque that the wheel's spin change took up reaches the chassis:
    // a tyre whose wheel follows the road freely pushes nothing along it.
    float scale = 1.0f;
    if (dt > kMinStep)
    {
        const float brakeReaction = -signOf(wheel.mSpin) * wheel.mBrakeTorque;
        // A wheel held at spin −30 by a brake torque of 500 has a brake reaction of +500 and no
        // spin change, so it took −500 from the tyre; with a tyre torque of −500 the scale is 1
        // and the full braking force reaches the car.
        const float taken =
            (wheel.mFrameAvChange * wheel.getInertia() - (wheel.mCenterDiffTorque + brakeReaction) * dt) / dt;
        scale = std::clamp(taken / wheel.mTyreTorque, 0.0f, 1.0f);
    }
    const btMatrix3x3& ground = wheel.mGroundBasis;
    const btVector3 longitudinal = ground.getColumn(2) * (force.getZ() * scale);
    const btVector3 sideways = ground.getColumn(0) * force.getX() + ground.getColumn(1) * force.getY();
    const btVector3 centreOfMass = mChassis->getMatrixNow().getOrigin();
    mChassis->addForceAtPos(longitudinal, ray->contactPoint - centreOfMass);
    mChassis->addForceAtPos(sideways,
                            ray->contactPoint + btVector3(0.0f, kLateralForceHeight, 0.0f) - centreOfMass);
}

void BulletVehicleSim::applyTyreForces(float dt)
{
    for (BulletWheelSim* wheel : mWheels)
    {
        // Runs before the spin is replaced, because the brake's direction is taken from the old
        // spin.
        applyTyreForce(*wheel, dt);
        wheel->mSpin = mStopped || mWheelsBlocked ? 0.0f : wheel->mNewSpin;
    }
    const bool allDriven =
        getWheelCount() == 4 &&
        std::all_of(mWheels.begin(), mWheels.end(), [](const BulletWheelSim* w) { return w->mDrivenNow; });
    // An averaging centre differential locks all four wheels together: spins of −30, −30, −34 and
    // −34 all become −32.
    if (allDriven && mDriveTrain.mCenter.mType == Differential::Average)
    {
        float mean = 0.0f;
        for (const BulletWheelSim* wheel : mWheels)
            mean += 0.25f * wheel->mSpin;
        for (BulletWheelSim* wheel : mWheels)
            wheel->mSpin = mean;
    }
}

void BulletVehicleSim::finishStep()
{
    const btVector3 angular = mChassis->getAngularVelocity();
    // Moves a tenth of the way to the new reading each step. A gain of 50 turns a change per step
    // into a rate per second for steps of 0.02 s: a change of 0.02 rad/s reads as 1 rad/s², and
    // from rest the smoothed value goes to 0.1.
    mAngularAcceleration +=
        (kAngularAccelerationGain * (angular - mLastAngularVelocity) - mAngularAcceleration) *
        kAngularAccelerationSmoothing;
    mLastAngularVelocity = angular;
    mEngine.setAngvel(mEngine.mNextAngvel);
    const float rearEnd = mGearBox.getRearEndRatio();
    // Kept for the next step's prepareDriveTrain(), which compares it with the engine's speed; a
    // rear-end ratio of 0 counts as a standing shaft.
    mDrivenWheelSpeed = rearEnd != 0.0f ? mDriveTrain.getDriveShaftAngvel() / rearEnd : 0.0f;
}

} // namespace Tovk
