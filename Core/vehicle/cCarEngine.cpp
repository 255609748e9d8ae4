/*
 * Models a car engine and gearbox coupled to the driven wheels. In each update the torque comes
 * from the rpm left by the previous one; out of gear it accelerates the engine itself, while in
 * gear it is handed to the wheels and the engine's spin is derived from theirs. The rpm is then
 * limited and the automatic gearbox may act. Torque points and gear ratios are set beforehand, and
 * the update reads them through lookupTorque and gearRatio.
 */
#include "Core/vehicle/cCarEngine.h"

#include "Core/vehicle/BulletVehicle.h"
#include "Core/vehicle/BulletWheel.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

// Slot 0 has ratio 0, which update treats as out of gear.
constexpr float kDefaultGearRatios[cCarEngine::kGearSlots] = {0.0f, 2.3f, 1.9f, 1.6f, 1.3f, 1.0f, 0.8f};
constexpr float kDefaultFinalDrive = 3.6f;

// The analytic curve of lookupTorque2.
constexpr float kCurvePeakRpm = 4000.0f;
constexpr float kCurvePeakTorque = 664.0f;
constexpr float kCurveFalloff = 0.000058556703f; ///< N·m per rpm² past the peak.
constexpr float kCurveOverRevFalloff = 0.006f;   ///< Share lost per rpm beyond max rpm.

} // namespace

cCarEngine::cCarEngine()
{
    setDefaults();
}

void cCarEngine::setDefaults()
{
    std::copy(std::begin(kDefaultGearRatios), std::end(kDefaultGearRatios), mGearRatios);
    mFinalDrive = kDefaultFinalDrive;
    mTorqueMultiplier = 1.0f;
}

void cCarEngine::setParams(BulletVehicle* vehicle, float idleRpm, float maxRpm, float friction, float inertia)
{
    mVehicle = vehicle;
    mIdleRpm = idleRpm;
    mMaxRpm = maxRpm;
    mFriction = friction;
    mInertia = inertia;
}

void cCarEngine::addTorqueTableElem(float rpm, float torque)
{
    // Points are stored in the order given, and lookupTorque expects them by rising rpm.
    mTorqueTable.push_back({rpm, torque});
}

void cCarEngine::setGearboxParams(std::vector<float> ratios, float finalDrive, float reverseRatio,
                                  int gearCount)
{
    mGearCount = gearCount;
    // Surplus ratios are dropped, and a shorter list leaves the later slots as they were: three
    // ratios replace slots 0 to 2 only.
    const size_t kept = std::min(ratios.size(), static_cast<size_t>(kGearSlots));
    std::copy(ratios.begin(), ratios.begin() + kept, mGearRatios);
    mReverseRatio = reverseRatio;
    mFinalDrive = finalDrive;
}

float cCarEngine::gearRatio(int gear) const
{
    // Reverse has a field of its own instead of a table slot, so it is tested before the range
    // check.
    if (gear == kReverseGear)
        return mReverseRatio;
    // A gear past the table (set by hand, or counted from a file with more ratios than it holds)
    // transmits nothing rather than reading beyond it.
    if (gear < 0 || gear >= kGearSlots)
        return 0.0f;
    return mGearRatios[gear];
}

void cCarEngine::update(float dt, float throttle)
{
    if (!mRunning)
    {
        mRpm = 0.0f;
        mSpin = 0.0f;
        return;
    }
    const float ratio = gearRatio(mGear);
    const float torque = lookupTorque(mRpm) * mTorqueMultiplier;
    const float netTorque = torque * throttle - mFriction;
    if (ratio == 0.0f)
    {
        // With 80 N·m net, an inertia of 2 and a step of 0.01 s, the spin rises by 0.4 rad/s.
        mSpin += netTorque / mInertia * dt;
    }
    else
    {
        const float wheelSpin = drivenWheelSpin();
        driveWheels(ratio, netTorque);
        // At ratio 2.3, final drive 3.6 and a wheel spin of 40 rad/s the engine turns at 331.2
        // rad/s.
        mSpin = ratio * wheelSpin * mFinalDrive;
    }
    // At a standstill in gear the spin is 0, but the rpm stays at idle, so the next table lookup
    // still has torque to pull away with. The idle rpm must not exceed the maximum, as std::clamp
    // requires.
    mRpm = std::clamp(mSpin * kRpmPerRadPerSecond, mIdleRpm, mMaxRpm);
    if (mAutomatic)
        autoTransmission(dt);
}

void cCarEngine::driveWheels(float ratio, float netTorque)
{
    if (!mVehicle)
        return;
    const float absRatio = std::fabs(ratio);
    for (const auto& wheel : mVehicle->mWheels)
    {
        const float share = wheel->mDriveRatio;
        if (share <= 0.0f)
            continue;
        // Inertia seen through a gear grows with the square of its ratio.
        wheel->mDrivetrainInertia = ratio * ratio * mInertia * share;
        // The engine's friction brakes every driven wheel; its torque reaches only those that grip.
        const float engineBrake = mFriction * absRatio * wheel->mSpin;
        if (wheel->mRaycastInfo.isInContact)
            wheel->mPendingDriveTorque = share * (ratio * netTorque - engineBrake);
        else
            wheel->mPendingDriveTorque = -engineBrake * share;
    }
}

float cCarEngine::drivenWheelSpin() const
{
    return mVehicle ? mVehicle->getDrivenWheelAngvel() : 0.0f;
}

float cCarEngine::lookupTorque(float rpm) const
{
    if (mTorqueTable.empty())
        return 0.0f;
    if (rpm <= mTorqueTable.front().x)
        return mTorqueTable.front().y;
    if (rpm >= mTorqueTable.back().x)
        return mTorqueTable.back().y;
    for (size_t i = 1; i < mTorqueTable.size(); ++i)
    {
        const cTorqueTableElem& high = mTorqueTable[i];
        if (rpm > high.x)
            continue;
        const cTorqueTableElem& low = mTorqueTable[i - 1];
        const float span = high.x - low.x;
        // Two points at one rpm make a step, not a division by zero.
        if (span <= 0.0f)
            return high.y;
        // Between (1000, 100) and (3000, 300), 1500 rpm gives 150.
        return low.y + (rpm - low.x) / span * (high.y - low.y);
    }
    return mTorqueTable.back().y;
}

float cCarEngine::lookupTorque2() const
{
    const float rpm = mRpm;
    if (rpm < 0.0f)
        return 0.0f;
    float torque;
    // A parabola rises from 0 at 0 rpm through 498 at 2000 to 664 at the peak, then a flatter one
    // falls to about 430 at 6000.
    if (rpm < kCurvePeakRpm)
        torque = kCurvePeakTorque * (1.0f - sqr(rpm / kCurvePeakRpm - 1.0f));
    else
        torque = std::max(0.0f, kCurvePeakTorque - kCurveFalloff * sqr(rpm - kCurvePeakRpm));
    // At 100 rpm beyond the maximum 40 % of the torque is left, and from about 167 rpm beyond it
    // there is none.
    if (rpm > mMaxRpm)
        torque = std::max(0.0f, torque * (1.0f - kCurveOverRevFalloff * (rpm - mMaxRpm)));
    return torque;
}

float cCarEngine::getCurrentTorque() const
{
    // This is the table torque carried through the gearing; throttle, friction and
    // mTorqueMultiplier play no part in it.
    return lookupTorque(mRpm) * gearRatio(mGear) * mFinalDrive * mEfficiency;
}

void cCarEngine::gearUp()
{
    // gearUp may reach the gear count itself, but never a gear the table does not hold.
    if (mGear < mGearCount && mGear < kTopGear)
        ++mGear;
}

void cCarEngine::gearDown()
{
    // Stepping down ends at gear 0, and a negative gear is left alone.
    if (mGear > 0)
        --mGear;
}

} // namespace Tovk
