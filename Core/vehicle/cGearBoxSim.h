#pragma once

#include "Core/vehicle/eGearChangeMode.h"

namespace Tovk
{

class BulletVehicleSim;

/// The automatic gearbox of the drivetrain simulation: a neutral slot, up to eight forward gears and a
/// reverse gear in slot 9, a final ratio, a clutch (0 engaged to 1 open) and timed shifts that compare
/// the wheel torque the neighbouring gears would give. Reverse is reached by holding the brake near a
/// standstill and left by the throttle.
class cGearBoxSim
{
public:
    static constexpr int kRatioSlots = 10;
    static constexpr int kNeutral = 0;
    static constexpr int kFirstGear = 1;
    static constexpr int kReverse = 9;
    static constexpr int kMaxForwardGears = kReverse - 1; ///< Forward gears sit between neutral and reverse.
    static constexpr float kClutchSlipTime = 0.32f;       ///< s the clutch takes to close after slipping.

    void init(BulletVehicleSim* vehicle, int gears, float reverseRatio, float rearEndRatio);
    /// Ids 0 to 9; others are ignored.
    void setRatio(int id, float ratio);

    /// One step: timers, clutch, automatic shifting; nothing without a vehicle.
    void update(float dt);
    void updateTransmissionTimers(float dt);
    void updateTransmission(float dt);
    /// Opens the clutch to clutch and lets it close over seconds.
    void clutchSlip(float clutch, float seconds);
    /// The drive-weighted mean |slip ratio| of the driven wheels on the ground; 1000 when none is.
    float drivenWheelsSpinning() const;
    void changeGear(eGearChangeMode::Enum mode, int gear);
    void autotransmissionUp(float rpm, float torque, float, float throttle, float dt);
    void autotransmissionDown(float rpm, float torque, float throttle, float dt);

    int getCurrentGear() const { return mCurrentGear; }
    int getNextGear() const { return mNextGear; }
    int getGearCount() const { return mGearCount; }
    /// The current gear's ratio.
    float getGearRatio() const { return ratio(mCurrentGear); }
    float getRatio(int id) const { return ratio(id); }
    float getRearEndRatio() const { return mRearEndRatio; }
    float getClutch() const { return mClutch; }
    void setInputs(float throttle, float brake);
    /// Neutral, timers and reverse request cleared; the clutch stays.
    void reset();

    int mCurrentGear = 0;
    int mGearCount = 0;
    float mRatios[kRatioSlots] = {}; ///< 0 neutral, 1 to mGearCount forward, 9 reverse.
    float mRearEndRatio = 0.0f;
    float mClutch = 0.0f; ///< 0 engaged to 1 open.
    int mPreviousGear = 0;
    int mNextGear = 0;
    float mUpShiftBlock = 0.0f;   ///< s before the next up-shift.
    float mDownShiftBlock = 0.0f; ///< s before the next down-shift.
    float mReverseTimer = 0.0f;   ///< s the brake must still be held before reverse.
    float mClutchTimer = 0.0f;    ///< s until the clutch is closed again.
    bool mReverseRequest = false;
    float mThrottle = 0.0f; ///< The step's driving throttle.
    float mBrake = 0.0f;    ///< The step's brake (in reverse the throttle pedal's magnitude).
    BulletVehicleSim* mVehicle = nullptr;

private:
    float ratio(int id) const { return id >= 0 && id < kRatioSlots ? mRatios[id] : 0.0f; }
    /// The rpm the driven wheels give in a gear.
    float wheelRpm(int gear) const;
    /// Full-throttle torque at rpm, 0 at or above cutoff.
    float fullTorque(float rpm, float cutoff, float dt) const;
    void goToGear(int gear);
};

} // namespace Tovk
