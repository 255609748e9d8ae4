#pragma once

#include "Core/vehicle/cTorqueTableElem.h"

#include <vector>

namespace Tovk
{

class BulletVehicle;

/// The engine and automatic gearbox of a vehicle: a torque curve looked up by revs, a friction
/// torque, a gear table with reverse and final drive, and a shift logic that compares the wheel
/// torque the neighbouring gears would give. Each physics step the vehicle calls update(); the
/// engine writes the drive torque and drivetrain inertia of every driven wheel and takes its revs
/// from their spin. The game reads the gear and revs (engine sound) and sets the torque multiplier.
class cCarEngine
{
public:
    static constexpr int kGearSlots = 7;            ///< Neutral plus six forward gears.
    static constexpr int kTopGear = kGearSlots - 1; ///< The highest gear the table holds.
    static constexpr int kReverseGear = -1;
    static constexpr int kNeutralGear = 0;
    static constexpr float kRpmPerRadPerSecond = 9.549579f; ///< Kept a little above 60 / 2π.
    static constexpr float kShiftHold = 1.5f;               ///< s between automatic shifts.

    cCarEngine();
    cCarEngine(const cCarEngine&) = delete;
    cCarEngine& operator=(const cCarEngine&) = delete;

    /// The default gear table, final drive and torque multiplier.
    void setDefaults();
    void setParams(BulletVehicle* vehicle, float idleRpm, float maxRpm, float friction, float inertia);
    /// Appends a point; the table must be sorted by rpm.
    void addTorqueTableElem(float rpm, float torque);
    /// ratios start at the neutral slot; at most kGearSlots of them are kept.
    void setGearboxParams(std::vector<float> ratios, float finalDrive, float reverseRatio, int gearCount);

    /// One physics step with the throttle pedal (0 to 1).
    void update(float dt, float throttle);

    /// N·m at rpm, linear between the table's points and flat beyond its ends; 0 without a table.
    float lookupTorque(float rpm) const;
    /// An analytic torque curve of the current revs, peaking at 664 N·m at 4000 rpm.
    float lookupTorque2() const;
    /// Torque at the current revs through the current gear, final drive and efficiency.
    float getCurrentTorque() const;

    int getCurrentGear() const { return mGear; }
    void setCurrentGear(int gear) { mGear = gear; }
    void SetCurrentGear(int gear) { mGear = gear; }
    void gearUp();
    void gearDown();

    void setAutoTransmissionEnabled(bool enabled) { mAutomatic = enabled; }
    bool isRunning() const { return mRunning; }
    void setRunning(bool running) { mRunning = running; }
    void tune_SetTorqueMul(float multiplier) { mTorqueMultiplier = multiplier; }
    float tune_GetTorqueMul() const { return mTorqueMultiplier; }

    /// The ratio of a gear: the reverse ratio for reverse, 0 for a gear the table does not hold.
    float gearRatio(int gear) const;

    float mRpm = 0.0f;        ///< Within [idle, max] while running.
    float mSpin = 0.0f;       ///< rad/s; not clamped.
    int mGear = kNeutralGear; ///< −1 reverse, 0 neutral, 1 and up forward.
    BulletVehicle* mVehicle = nullptr;
    float mFriction = 25.0f; ///< N·m
    int mGearCount = 5;
    float mGearRatios[kGearSlots] = {};
    float mReverseRatio = -1.2f;
    float mFinalDrive = 3.6f;
    float mIdleRpm = 1000.0f;
    float mMaxRpm = 7000.0f;
    float mInertia = 0.17f;    ///< kg·m²
    float mEfficiency = 0.86f; ///< Only getCurrentTorque uses it.
    bool mAutomatic = true;
    bool mReverseAllowed = true; ///< The automatic box may select reverse.
    float mUpShiftHold = 0.0f;   ///< s left before the next automatic up-shift.
    float mDownShiftHold = 0.0f; ///< s left before the next automatic down-shift.
    bool mRunning = true;
    float mTorqueMultiplier = 1.0f; ///< The game's upgrade tuning.
    std::vector<cTorqueTableElem> mTorqueTable;

private:
    void driveWheels(float gearRatio, float netTorque);
    void autoTransmission(float dt);
    void changeUp(float torque);
    void changeDown(float torque);
    void shiftTo(int gear);
    float drivenWheelSpin() const;
};

/// x × x.
inline float sqr(float x)
{
    return x * x;
}

} // namespace Tovk
