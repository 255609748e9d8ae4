/*
 * Finds how fast the engine and the wheels turn at the end of a step when the clutch joins them.
 * calculateDriveTrain first moves both sides without clutch torque, then refines a guess of that
 * torque: distributeTorque spreads it over the wheels, integrateWheel turns it into new spins, and
 * shaftSpeed brings those back for comparison with the engine. The passes share state through the
 * wheels, so the mNewSpin of one pass feeds the differentials of the next. Wheel spin and shaft
 * speed have opposite signs.
 */
#include "Core/vehicle/cDriveTrainSim.h"

#include "Core/vehicle/BulletVehicleSim.h"
#include "Core/vehicle/BulletWheelSim.h"
#include "Core/vehicle/DrivetrainLookup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tovk
{

namespace
{

constexpr float kOpenClutch = 0.89f;    ///< Clutch at or above it passes no torque.
constexpr float kClutchCapacity = 0.9f; ///< The clutch carries (this − clutch) × clutch force.
constexpr float kConvergedError = 0.0001f;
constexpr float kMinLock = 0.001f;
constexpr float kAxleShare = 0.25f;      ///< Each wheel's share of an axle's speed change.
constexpr float kCentreLockGain = -0.5f; ///< The centre lock closes half the axles' gap per step.

float signOf(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

/// The spin a wheel relaxes to within the step when its tyre pulls it towards free rolling with
/// its steepness; x is the step over the inertia.
float relaxedSpin(const BulletWheelSim& wheel, float x)
{
    // A negative steepness makes pull positive, and the result is then a weighted mean that cannot
    // overshoot free rolling: spin 10, free rolling 20 and pull 1 give 15.
    const float pull = -x * wheel.mFunctionSteepness;
    return (wheel.mSpin + pull * wheel.mFreeRollingSpin) / (1.0f + pull);
}

} // namespace

float cDriveTrainSim::integrateWheel(BulletWheelSim& wheel, float dt, bool withCentre)
{
    const float inertia = wheel.getInertia();
    const float spin = wheel.mSpin;
    const float drive =
        wheel.mDiffTorque + wheel.mLockingTorque + (withCentre ? wheel.mCenterDiffTorque : 0.0f);
    const float g = dt * drive / inertia;
    const float t = dt * wheel.mTyreTorque / inertia;
    const float h = dt * wheel.mBrakeTorque / inertia;
    const float s = 1.0f - dt * wheel.mFunctionSteepness / inertia;
    // The brake opposes a motion whose direction is not known yet, so both are tried. With s = 1,
    // h = 3 and no other torque, a spin of 5 gives 8 and 2, and 2 is kept; a spin of 1 gives 4 and
    // −2, so the wheel stops instead of being braked into reverse.
    const float pushedForward = spin + (g + t + h) / s;
    const float pushedBack = spin + (g + t - h) / s;
    float next = 0.0f; // the brake holds the wheel
    if (pushedForward < 0.0f)
        next = pushedForward;
    else if (pushedBack > 0.0f)
        next = pushedBack;
    wheel.mFrameAvChange = next - spin;
    wheel.mNewSpin = next;
    return next;
}

float cDriveTrainSim::shaftSpeed() const
{
    float sum = 0.0f;
    for (int i = 0; i < mVehicle->getWheelCount(); ++i)
    {
        const BulletWheelSim& wheel = *mVehicle->getWheel(i);
        if (wheel.mDrivenNow)
            sum += -(wheel.mNewSpin * wheel.mDriveRatioActual);
    }
    // Two driven wheels at −20 rad/s with ratios of 0.5, a total of 1 and a rear end of 4 give a
    // shaft speed of 80 rad/s.
    return mVehicle->getGearBox().getRearEndRatio() * sum / mVehicle->getTotalDriveRatio();
}

void cDriveTrainSim::distributeTorque(float clutchTorque, float dt)
{
    const int count = mVehicle->getWheelCount();
    const float finalRatio = mVehicle->getGearBoxFinalRatio();
    bool allDriven = count == 4;
    for (int i = 0; i < count; ++i)
    {
        BulletWheelSim& wheel = *mVehicle->getWheel(i);
        wheel.mCenterDiffTorque =
            wheel.mDrivenNextFrame ? wheel.mDrivePercent * clutchTorque * finalRatio : 0.0f;
        allDriven = allDriven && wheel.mDrivenNow;
    }
    // This must follow the loop, whose shares it overwrites, and precede the axle pairs, which
    // subtract mCenterDiffTorque when they work out their locking torque.
    if (allDriven)
        calculateCenterDifferential(-clutchTorque, dt);
    for (int i = 0; i + 1 < count; i += 2)
        if (mVehicle->getWheel(i)->mDrivenNow && mVehicle->getWheel(i + 1)->mDrivenNow)
            calculateDifferential(i, i + 1, dt);
}

void cDriveTrainSim::engineRunsFree(float freeEngine, float freeShaft)
{
    cEngineSim& engine = mVehicle->getEngine();
    engine.mNextAngvel = freeEngine;
    engine.mClutchTorque = 0.0f;
    mDriveShaftAngvel = freeShaft;
}

void cDriveTrainSim::calculateDriveTrain(float dt)
{
    if (!mVehicle || dt <= 0.0f)
        return;
    cEngineSim& engine = mVehicle->getEngine();
    const cGearBoxSim& gearbox = mVehicle->getGearBox();
    const int count = mVehicle->getWheelCount();

    distributeTorque(engine.mClutchTorque, dt);
    // The free pass leaves out the clutch's share but includes the differential and locking
    // torques, so distributeTorque has to run before it.
    for (int i = 0; i < count; ++i)
        integrateWheel(*mVehicle->getWheel(i), dt, false);

    const float freeShaft = shaftSpeed();
    const float freeEngine = engine.getAngvel() + dt * engine.mEngineTorque / engine.getInertia();
    const float gearRatio = gearbox.getGearRatio();
    // Positive when the wheel side is faster. A gear ratio of 3, a shaft at 80 and an engine at
    // 200 rad/s give 40, which calls for a positive torque to speed the engine up.
    const float mismatch = gearRatio * freeShaft - freeEngine;
    const float clutch = gearbox.getClutch();
    const bool coupled = gearRatio != 0.0f && clutch < kOpenClutch;
    if (!coupled)
    {
        engineRunsFree(freeEngine, freeShaft);
        return;
    }
    // With the default force a fully closed clutch carries 450 N·m. The result stays above 0
    // because a coupled clutch is below 0.89.
    const float capacity = (kClutchCapacity - clutch) * mClutchForce;

    std::vector<float> saved(count);
    for (int i = 0; i < count; ++i)
        saved[i] = mVehicle->getWheel(i)->mNewSpin;

    float clutchTorque = engine.mClutchTorque;
    if (signOf(clutchTorque) != signOf(mismatch))
        clutchTorque = -clutchTorque;
    clutchTorque = clampf(clutchTorque, capacity);
    float low = 0.0f;
    float high = 0.0f;
    float lowError = mismatch;
    float highError = mismatch;
    float error = mismatch;
    float shaft = freeShaft;
    for (int iteration = 0; iteration < kMaxClutchIterations; ++iteration)
    {
        distributeTorque(clutchTorque, dt);
        for (int i = 0; i < count; ++i)
        {
            BulletWheelSim& wheel = *mVehicle->getWheel(i);
            if (wheel.mDrivenNextFrame)
                integrateWheel(wheel, dt, true);
        }
        shaft = shaftSpeed();
        engine.mNextAngvel =
            engine.getAngvel() + dt * (clutchTorque + engine.mEngineTorque) / engine.getInertia();
        error = gearRatio * shaft - engine.mNextAngvel;
        // The last pass leaves before the guess is refined again, so the torque stored below is
        // the one these spins and this engine speed were computed with.
        if (std::fabs(error) <= kConvergedError || iteration + 1 == kMaxClutchIterations)
            break;
        if (calcClutchForce(capacity, clutchTorque, low, high, mismatch, lowError, highError, error))
            break;
    }
    engine.mClutchTorque = clutchTorque;
    mDriveShaftAngvel = shaft;

    // A clutch that only made the gap wider is let go for the step.
    if (signOf(error) == signOf(mismatch) && std::fabs(error) >= std::fabs(mismatch))
    {
        engineRunsFree(freeEngine, freeShaft);
        for (int i = 0; i < count; ++i)
            mVehicle->getWheel(i)->mNewSpin = saved[i];
    }
}

void cDriveTrainSim::calculateDifferential(int first, int second, float dt)
{
    BulletWheelSim* a = mVehicle ? mVehicle->getWheel(first) : nullptr;
    BulletWheelSim* b = mVehicle ? mVehicle->getWheel(second) : nullptr;
    if (!a || !b || dt <= 0.0f)
        return;
    const float limit = std::fabs(a->mTyreTorque);
    float reactionA = clampf(a->mTyreTorque + 0.5f * a->mFrameAvChange * a->mFunctionSteepness, limit);
    float reactionB = clampf(b->mTyreTorque + 0.5f * b->mFrameAvChange * b->mFunctionSteepness, limit);
    if (signOf(a->mNewSpin) != signOf(a->mSpin))
    {
        const float sum = std::fabs(a->mSpin) + std::fabs(a->mNewSpin);
        if (sum > 0.0f)
            reactionA += a->mBrakeTorque * (std::fabs(a->mNewSpin) - std::fabs(a->mSpin)) / sum;
    }
    else
    {
        reactionA += a->mBrakeTorque * -signOf(a->mSpin);
    }
    if (signOf(b->mSpin) == signOf(a->mNewSpin))
        reactionB += b->mBrakeTorque * -signOf(b->mSpin);
    const float open = 0.25f * (reactionA - reactionB);

    float locking = 0.0f;
    const float lock = mFront.getLock(a->mNewSpin, b->mNewSpin);
    if (lock > kMinLock)
    {
        const float x = dt / (0.5f * (a->getInertia() + b->getInertia()));
        const float sa = 1.0f - x * a->mFunctionSteepness;
        const float sb = 1.0f - x * b->mFunctionSteepness;
        // The torque, +L on the first wheel and −L on the second, that brings both to one speed.
        const float equalising = (relaxedSpin(*b, x) - relaxedSpin(*a, x)) / (x * (1.0f / sa + 1.0f / sb));
        // Relaxed spins of 10 and 16 with x = 0.01 and no steepness need 6 / 0.02 = 300 N·m, which
        // moves each wheel by 3 to meet at 13. The torque already coming from the centre and the
        // open split is taken off before the lock scales the rest.
        locking = std::clamp((equalising - a->mCenterDiffTorque - open) * lock, mFront.mTorqueMin,
                             mFront.mTorqueMax);
    }
    // The mean of the old and new torque is open on the first wheel and −open on the second: open
    // 10 after 4 gives 16.
    a->mDiffTorque = 2.0f * open - a->mDiffTorque;
    b->mDiffTorque = -2.0f * open - b->mDiffTorque;
    a->mLockingTorque = locking;
    b->mLockingTorque = -locking;
}

void cDriveTrainSim::calculateCenterDifferential(float torque, float dt)
{
    if (!mVehicle || mVehicle->getWheelCount() < 4 || dt <= 0.0f)
        return;
    BulletWheelSim* wheels[4];
    for (int i = 0; i < 4; ++i)
        wheels[i] = mVehicle->getWheel(i);
    const float split = mCenter.mSplit;
    // split must lie strictly between 0 and 1, as both ends divide by zero. The two shares add up
    // to 1: a split of 0.5 gives 0.5 each, 0.6 gives about 0.69 and 0.31.
    const float q = split / (1.0f - split);
    const float shareA = q / (q + 1.0f / q);
    const float shareB = (1.0f / q) / (q + 1.0f / q);
    auto reaction = [&](int i, int j)
    {
        const BulletWheelSim& u = *wheels[i];
        const BulletWheelSim& v = *wheels[j];
        return -0.5f * (u.mTyreTorque - u.mBrakeTorque * signOf(u.mNewSpin) + v.mTyreTorque -
                        v.mBrakeTorque * signOf(v.mNewSpin));
    };
    const float front = reaction(0, 1);
    const float rear = reaction(2, 3);
    const float finalRatio = mVehicle->getGearBoxFinalRatio();
    // The reaction terms only move torque between the axles. With torque −100, a final ratio of
    // 10, an even split and reactions of 40 and 0, the axles get 480 and 520, still 1000 together.
    float frontTorque = split * -torque * finalRatio + shareB * rear - shareA * front;
    float rearTorque = (1.0f - split) * -torque * finalRatio + shareA * front - shareB * rear;

    const float frontSpin = 0.5f * (wheels[0]->mNewSpin + wheels[1]->mNewSpin);
    const float rearSpin = 0.5f * (wheels[2]->mNewSpin + wheels[3]->mNewSpin);
    const float lock = mCenter.getLock(frontSpin, rearSpin);
    if (lock > kMinLock)
    {
        float relaxed[4];
        float response[4];
        for (int i = 0; i < 4; ++i)
        {
            const float x = dt / wheels[i]->getInertia();
            relaxed[i] = relaxedSpin(*wheels[i], x);
            response[i] = x / (1.0f - x * wheels[i]->mFunctionSteepness);
        }
        const float gap = 0.5f * (relaxed[0] + relaxed[1]) - 0.5f * (relaxed[2] + relaxed[3]);
        const float perTorque = kAxleShare * (response[0] + response[1] + response[2] + response[3]);
        // perTorque is how far 1 N·m of locking moves the gap, each wheel taking half its axle's
        // torque. A gap of 4 at 0.02 per N·m gives −100 N·m under full lock, which closes it by 2.
        const float locking =
            std::clamp(kCentreLockGain * gap / perTorque * lock, mCenter.mTorqueMin, mCenter.mTorqueMax);
        frontTorque += locking;
        rearTorque -= locking;
    }
    wheels[0]->mCenterDiffTorque = wheels[1]->mCenterDiffTorque = 0.5f * frontTorque;
    wheels[2]->mCenterDiffTorque = wheels[3]->mCenterDiffTorque = 0.5f * rearTorque;
}

} // namespace Tovk
