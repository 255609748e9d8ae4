/*
 * Runs the automatic gearbox of the drivetrain simulation. Each update counts down the timers,
 * sets the clutch, lets updateTransmission choose a gear from the pedals and wheel speed, and only
 * then makes that choice current. Ordinary shifts compare the wheel torque of neighbouring gears,
 * at revs derived from the driven wheels, and go through changeGear, which starts the blocks that
 * space them out. Reverse and the way out of it use goToGear, which clears those blocks. setInputs
 * has to come before update for the pedals to count in the same step.
 */
#include "Core/vehicle/cGearBoxSim.h"

#include "Core/vehicle/BulletVehicleSim.h"

#include <algorithm>
#include <cmath>

namespace Tovk
{

namespace
{

constexpr float kOpenClutchBrake = 0.555f; ///< Brake above it opens the clutch.
constexpr float kIdleClutchRevs = 1.1f;    ///< × idle rpm below which a car without input declutches.
constexpr float kUpShiftBlock = 0.5f;      ///< s
constexpr float kDownShiftBlock = 0.75f;   ///< s
constexpr float kReverseDelay = 0.3f;      ///< s the brake is held near a standstill before reverse.
constexpr float kReverseLeaveSpeed = 3.0f; ///< rad/s of the driven wheels.
constexpr float kReverseEnterSpeed = 6.0f; ///< rad/s of the driven wheels.
constexpr float kFullPedal = 0.9f;
constexpr float kDriveInput = 0.01f; ///< Throttle over brake needed to shift up.
constexpr float kOpenClutch = 0.9f;
constexpr float kEngineAhead = 0.05f;      ///< The engine this much faster than the wheels waits.
constexpr float kSpinningWheels = 0.444f;  ///< Mean slip ratio that blocks up-shifts.
constexpr float kUpTorqueCutoff = 6850.0f; ///< rpm at and above which the torque counts as 0.
constexpr float kRedline = 6781.5f;        ///< rpm above which the box shifts up regardless.
constexpr float kDownTorqueCutoff = 8250.0f;
constexpr float kDownMaxRpm = 4500.0f;   ///< The lower gear must stay below this with throttle.
constexpr float kDownCoastRpm = 4575.0f; ///< Without throttle, below idle, the lower gear's limit.
constexpr float kMinRatio = 0.01f;
constexpr float kNoDrivenWheels = 1000.0f;

// Factors on the torque of the gear being left, for gears 1 to 6. Gearboxes with more gears take 1
// beyond the table, which compares the two gears' wheel torque plainly.
constexpr float kUpFactors[] = {1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 0.0f};
// Dropping out of fifth or sixth needs 10 or 20 % more wheel torque in the lower gear. The first
// entry goes unread, since the down-shift loop ends at second.
constexpr float kDownFactors[] = {0.0f, 1.0f, 1.0f, 1.0f, 1.1f, 1.2f};
constexpr int kFactorCount = 6;

float factor(const float* table, int gear)
{
    return gear >= 1 && gear <= kFactorCount ? table[gear - 1] : 1.0f;
}

} // namespace

void cGearBoxSim::init(BulletVehicleSim* vehicle, int gears, float reverseRatio, float rearEndRatio)
{
    mVehicle = vehicle;
    // Forward gears live in slots 1 to 8; more would run into the reverse slot and past the table.
    mGearCount = std::clamp(gears, 0, kMaxForwardGears);
    mRatios[kReverse] = reverseRatio;
    mRearEndRatio = rearEndRatio;
    mClutch = 0.0f;
    mPreviousGear = 0;
    mNextGear = 0;
}

void cGearBoxSim::setRatio(int id, float value)
{
    if (id >= 0 && id < kRatioSlots)
        mRatios[id] = value;
}

void cGearBoxSim::setInputs(float throttle, float brake)
{
    mThrottle = throttle;
    mBrake = brake;
}

void cGearBoxSim::update(float dt)
{
    if (!mVehicle)
        return;
    updateTransmissionTimers(dt);
    const cEngineSim& engine = mVehicle->getEngine();
    if (mBrake > kOpenClutchBrake)
        mClutch = 1.0f;
    // With the default idle of 800 rpm this opens the clutch below 880 rpm, so a car left to roll
    // does not drag its engine down.
    if (mThrottle == 0.0f && mBrake == 0.0f && engine.getRpm() < kIdleClutchRevs * engine.getIdleRpm())
        mClutch = 1.0f;
    updateTransmission(dt);
    mCurrentGear = mNextGear;
}

void cGearBoxSim::updateTransmissionTimers(float dt)
{
    mUpShiftBlock = std::max(0.0f, mUpShiftBlock - dt);
    mDownShiftBlock = std::max(0.0f, mDownShiftBlock - dt);
    mClutchTimer = std::max(0.0f, mClutchTimer - dt);
    // This rewrites the clutch on every update, so a value given to clutchSlip lasts only until
    // then, and the overrides in update have to follow it and be made anew each step.
    mClutch = mClutchTimer / kClutchSlipTime;
}

void cGearBoxSim::clutchSlip(float clutch, float seconds)
{
    mClutch = clutch;
    mClutchTimer = seconds;
}

void cGearBoxSim::goToGear(int gear)
{
    mPreviousGear = mCurrentGear;
    mNextGear = gear;
    mUpShiftBlock = 0.0f;
    mDownShiftBlock = 0.0f;
}

float cGearBoxSim::wheelRpm(int gear) const
{
    // These are the revs the engine would have with the clutch closed: ratio 2, rear end 4 and
    // wheels at 50 rad/s give about 3820 rpm.
    return ratio(gear) * mRearEndRatio * mVehicle->getDrivenWheelAngvel() * cEngineSim::kRpmPerRadPerSecond;
}

float cGearBoxSim::fullTorque(float rpm, float cutoff, float dt) const
{
    // A gear that would run at or past the cutoff counts as giving no torque, so it cannot win a
    // comparison.
    return rpm >= cutoff ? 0.0f : mVehicle->lookupTorque(rpm, 1.0f, dt);
}

void cGearBoxSim::updateTransmission(float dt)
{
    if (!mVehicle)
        return;
    const float wheels = std::fabs(mVehicle->getDrivenWheelAngvel());
    const bool reverse = mCurrentGear == kReverse;
    if (reverse && wheels < kReverseLeaveSpeed && mBrake > kFullPedal)
    {
        mReverseRequest = false;
        mReverseTimer = 0.0f;
        if (mNextGear != kFirstGear)
        {
            goToGear(kFirstGear);
            mPreviousGear = kReverse;
        }
        return;
    }
    if (!reverse && wheels < kReverseEnterSpeed && mBrake > kFullPedal)
    {
        // A fresh request with steps of 0.125 s leaves 0.175, 0.05 and then −0.075 s, so the third
        // step under full brake selects reverse.
        if (!mReverseRequest)
        {
            mReverseRequest = true;
            mReverseTimer = kReverseDelay - dt;
        }
        else if (mReverseTimer > 0.0f)
        {
            mReverseTimer -= dt;
        }
        if (mReverseTimer <= 0.0f && mNextGear != kReverse)
            goToGear(kReverse);
        return;
    }

    const float drive = mThrottle - mBrake;
    const bool forward = mCurrentGear >= kFirstGear && mCurrentGear <= mGearCount;
    if (drive < 0.0f)
    {
        if (forward && mCurrentGear >= 2)
        {
            const float rpm = wheelRpm(mCurrentGear);
            // The throttle is passed as 1 although the driver is braking, so the box compares
            // wheel torque instead of waiting for the revs to fall below idle.
            autotransmissionDown(rpm, fullTorque(rpm, kUpTorqueCutoff, dt), 1.0f, dt);
        }
        return;
    }
    if (drive <= kDriveInput)
        return;
    if (mCurrentGear == kNeutral)
    {
        if (mUpShiftBlock <= 0.0f)
            changeGear(eGearChangeMode::Up, kFirstGear);
        return;
    }
    if (!forward)
        return;
    const float rpm = wheelRpm(mCurrentGear);
    // The 1 added to both speeds below keeps the division defined at a standstill. An engine at
    // 3000 rpm against wheels worth 2000 is about 0.5 ahead and waits.
    const float engineRpm = std::fabs(mVehicle->getEngine().getRpm());
    // While the clutch slips the engine runs ahead of the wheels; the shift waits for them.
    if (mClutch >= kOpenClutch && (engineRpm + 1.0f) / (std::fabs(rpm) + 1.0f) - 1.0f >= kEngineAhead)
        return;
    const float torque = fullTorque(rpm, kUpTorqueCutoff, dt);
    // Spinning wheels report revs the car's speed does not support, which would call for a higher
    // gear too early. With no loaded driven wheel the value is 1000, so up-shifts stop then too.
    if (drivenWheelsSpinning() < kSpinningWheels)
        autotransmissionUp(rpm, torque, 0.0f, mThrottle, dt);
    // After an up-shift this returns at once, because changeGear has just set the down-shift
    // block.
    autotransmissionDown(rpm, torque, mThrottle, dt);
}

// Only mNextGear changes here; mCurrentGear follows at the end of update, so the rest of the step
// still reckons with the old gear. Asking for the gear already pending leaves the blocks running.
void cGearBoxSim::changeGear(eGearChangeMode::Enum mode, int gear)
{
    if (gear == mNextGear)
        return;
    int target = gear;
    switch (mode)
    {
    case eGearChangeMode::Up:
        mUpShiftBlock = kUpShiftBlock;
        mDownShiftBlock = kDownShiftBlock;
        if (mCurrentGear == kReverse)
            target = kNeutral;
        if (target > mGearCount)
            return;
        break;
    case eGearChangeMode::Down:
        mUpShiftBlock = kUpShiftBlock;
        mDownShiftBlock = kDownShiftBlock;
        if (mCurrentGear == kReverse)
            return;
        if (mCurrentGear == kNeutral)
            target = kReverse;
        break;
    case eGearChangeMode::Immediate:
        mUpShiftBlock = 0.0f;
        mDownShiftBlock = 0.0f;
        break;
    case eGearChangeMode::Forced:
        mUpShiftBlock = kUpShiftBlock;
        mDownShiftBlock = kDownShiftBlock;
        break;
    }
    mPreviousGear = mCurrentGear;
    mNextGear = target;
}

void cGearBoxSim::autotransmissionUp(float rpm, float torque, float, float throttle, float dt)
{
    if (!mVehicle || mUpShiftBlock > 0.0f || std::fabs(ratio(mCurrentGear)) <= kMinRatio ||
        mCurrentGear >= mGearCount)
        return;
    int gear = mCurrentGear;
    float gearRpm = rpm;
    float gearTorque = torque;
    while (gear < mGearCount)
    {
        // Leaving a ratio of 2.0 at 6000 rpm for 1.5 gives 4500 rpm. If the torque rises from 350
        // to 500 N·m, 750 beats 700 and the gear is taken; the loop then tries the next one, so a
        // single shift can skip gears.
        const float nextRpm = gearRpm / ratio(gear) * ratio(gear + 1);
        const float nextTorque = fullTorque(nextRpm, kUpTorqueCutoff, dt);
        bool take;
        if (gearTorque > 0.0f && throttle > 0.0f)
            take = (nextRpm > mVehicle->getEngine().getIdleRpm() &&
                    nextTorque * ratio(gear + 1) > gearTorque * ratio(gear) * factor(kUpFactors, gear)) ||
                   (gearRpm > kRedline && nextTorque >= gearTorque);
        else
            take = gearRpm > kRedline && nextRpm > mVehicle->getEngine().getIdleRpm();
        // A gear with a ratio near 0 is never entered, since the next round would divide by it.
        if (!take || std::fabs(ratio(gear + 1)) <= kMinRatio)
            break;
        ++gear;
        gearRpm = nextRpm;
        gearTorque = nextTorque;
    }
    if (gear != mCurrentGear)
        changeGear(eGearChangeMode::Up, gear);
}

void cGearBoxSim::autotransmissionDown(float rpm, float torque, float throttle, float dt)
{
    if (!mVehicle || mDownShiftBlock > 0.0f || mCurrentGear < 2 || mCurrentGear > mGearCount)
        return;
    const float idle = mVehicle->getEngine().getIdleRpm();
    int accepted = mCurrentGear;
    float acceptedRpm = rpm;
    float acceptedTorque = torque;
    bool lastPassed = false;
    // The search runs down to second and keeps the lowest gear that passes, while first is only
    // noted. From fourth with every gear passing, the box goes to second; first is taken only when
    // no gear above it passed.
    for (int gear = mCurrentGear; gear >= 2; --gear)
    {
        if (std::fabs(ratio(accepted)) <= kMinRatio)
            break;
        // Going from ratio 1.5 at 3000 rpm to 2.1 gives 4200 rpm, within the 4500 limit under
        // throttle; a ratio of 2.4 would give 4800 and fail.
        const float lowerRpm = acceptedRpm / ratio(accepted) * ratio(gear - 1);
        const float lowerTorque = fullTorque(lowerRpm, kDownTorqueCutoff, dt);
        bool pass;
        if (throttle > 0.0f && acceptedTorque >= 0.0f)
            pass =
                lowerRpm < kDownMaxRpm &&
                lowerTorque * ratio(gear - 1) > acceptedTorque * ratio(accepted) * factor(kDownFactors, gear);
        else
            pass = acceptedRpm < idle && lowerRpm < kDownCoastRpm;
        if (gear == 2)
        {
            lastPassed = pass;
        }
        else if (pass)
        {
            accepted = gear - 1;
            acceptedRpm = lowerRpm;
            acceptedTorque = lowerTorque;
        }
    }
    if (accepted != mCurrentGear)
        changeGear(eGearChangeMode::Down, accepted);
    else if (lastPassed)
        changeGear(eGearChangeMode::Down, 1);
}

float cGearBoxSim::drivenWheelsSpinning() const
{
    if (!mVehicle)
        return kNoDrivenWheels;
    float weighted = 0.0f;
    float total = 0.0f;
    const int count = mVehicle->getWheelCount();
    for (int i = 0; i < count; ++i)
    {
        const float share = mVehicle->getWheelDrivePercent(i);
        const BulletWheelSim* wheel = mVehicle->getWheel(i);
        if (share == 0.0f || !wheel || wheel->calcLoad() <= 0.0f)
            continue;
        weighted += share * std::fabs(wheel->mSlipRatio);
        total += share;
    }
    // Dividing by the counted shares keeps wheels without load from diluting the mean. Equal
    // shares with slip ratios of 0.2 and 0.8 give 0.5, enough to block an up-shift.
    return total > 0.0f ? weighted / total : kNoDrivenWheels;
}

// The ratios and the vehicle stay. mClutch is not touched either, as the next timer update derives
// it from the cleared mClutchTimer.
void cGearBoxSim::reset()
{
    mCurrentGear = 0;
    mPreviousGear = 0;
    mNextGear = 0;
    mUpShiftBlock = 0.0f;
    mDownShiftBlock = 0.0f;
    mReverseTimer = 0.0f;
    mClutchTimer = 0.0f;
    mReverseRequest = false;
}

} // namespace Tovk
