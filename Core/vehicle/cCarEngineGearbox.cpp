/*
 * Picks the gear for the automatic box from the pedals, the vehicle speed and the spin of the
 * driven wheels. autoTransmission settles a change of direction first, then the pedal demand, and
 * leaves ordinary shifts to changeUp and changeDown, which compare the wheel torque of the present
 * gear with that of its neighbour. Both shift through shiftTo, which starts the two hold times
 * that keep the box from hunting between gears.
 */
#include "Core/vehicle/cCarEngine.h"

#include "Core/vehicle/BulletVehicle.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kFullPedal = 0.9f;            ///< A pedal beyond it asks for reverse or back to forward.
constexpr float kCreepSpeed = 1.5f;           ///< m/s below which the box may change direction.
constexpr float kReverseSpin = 5.0f;          ///< rad/s of wheel spin against the gear's direction.
constexpr float kPullAway = 0.1f;             ///< Throttle beyond the brake that engages a gear.
constexpr float kHoldOver = 0.0001f;          ///< s; a hold below it has run out.
constexpr float kDownShiftRevLimit = 8000.0f; ///< rpm a lower gear may not reach.

} // namespace

void cCarEngine::autoTransmission(float dt)
{
    const float speed = mVehicle ? mVehicle->getVehicleWheelSpeed() : 0.0f;
    const float wheelSpin = drivenWheelSpin();
    const float throttle = mVehicle ? mVehicle->getThrottle() : 0.0f;
    const float brake = mVehicle ? mVehicle->getBrake() : 0.0f;

    if (brake > kFullPedal && (speed < kCreepSpeed || wheelSpin < -kReverseSpin) && mGear >= kNeutralGear &&
        mReverseAllowed)
    {
        mGear = kReverseGear;
        return;
    }
    // Forward is reached in two steps: this one selects neutral, and the next engages first if the
    // throttle still leads the brake by more than 0.1.
    if (mGear == kReverseGear && throttle > kFullPedal && (speed < kCreepSpeed || wheelSpin > kReverseSpin))
    {
        mGear = kNeutralGear;
        return;
    }

    const float demand = throttle - brake;
    if (demand < 0.0f)
    {
        if (mGear == 1 && speed < kCreepSpeed)
            mGear = kNeutralGear;
        else if (mGear >= 2)
            changeDown(mRpm >= mMaxRpm ? 0.0f : lookupTorque(mRpm));
    }
    else if (demand > kPullAway)
    {
        if (mGear == kReverseGear)
        {
            mGear = kNeutralGear;
        }
        else if (mGear == kNeutralGear)
        {
            mGear = 1;
        }
        else
        {
            const float torque = lookupTorque(mRpm);
            changeUp(torque);
            // An up-shift just above has set the down hold to 1.5 s, so this call cannot undo it
            // unless the wheels spin backwards.
            changeDown(torque);
        }
    }

    mUpShiftHold = std::max(0.0f, mUpShiftHold - dt);
    mDownShiftHold = std::max(0.0f, mDownShiftHold - dt);
}

void cCarEngine::changeDown(float torque)
{
    if (mGear <= 1)
        return;
    const float wheelSpin = drivenWheelSpin();
    const float lowerRatio = gearRatio(mGear - 1);
    const float lowerRpm = wheelSpin * lowerRatio * mFinalDrive * kRpmPerRadPerSecond;
    const float lowerTorque = lowerRpm < kDownShiftRevLimit ? lookupTorque(lowerRpm) : 0.0f;
    // A lower gear of ratio 2.0 at 300 N·m beats the present 1.4 at 400 N·m, 600 against 560.
    // Wheels turning backwards shift down whatever the torque or the hold.
    const bool pullsHarder = lowerRatio * lowerTorque > gearRatio(mGear) * torque;
    if ((pullsHarder && mDownShiftHold < kHoldOver) || wheelSpin < 0.0f)
        shiftTo(mGear - 1);
}

void cCarEngine::changeUp(float torque)
{
    const float ratio = gearRatio(mGear);
    // The gear count includes neutral, so with 5 the last up-shift is from third to fourth.
    if (std::fabs(ratio) <= 0.01f || mGear >= mGearCount - 1 || mGear >= kTopGear)
        return;
    const float wheelSpin = drivenWheelSpin();
    const float higherRatio = gearRatio(mGear + 1);
    const float higherRpm = wheelSpin * higherRatio * mFinalDrive * kRpmPerRadPerSecond;
    const float higherTorque = higherRpm < mMaxRpm ? lookupTorque(higherRpm) : 0.0f;
    const float throttle = mVehicle ? mVehicle->getThrottle() : 0.0f;
    if (torque > 0.0f && throttle > 0.0f && higherRatio * higherTorque > ratio * torque &&
        mUpShiftHold < kHoldOver)
        shiftTo(mGear + 1);
}

void cCarEngine::shiftTo(int gear)
{
    mGear = gear;
    mUpShiftHold = kShiftHold;
    mDownShiftHold = kShiftHold;
}

} // namespace Tovk
