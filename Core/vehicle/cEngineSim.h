#pragma once

namespace Tovk
{

/// The engine of the drivetrain simulation: its angular velocity, idle speed and inertia, the torque
/// it gives in a step and the torque the clutch passes to the wheels in that step.
class cEngineSim
{
public:
    static constexpr float kRpmPerRadPerSecond = 9.549296f; ///< 60 / 2π.

    float getRpm() const { return mRpm; }
    /// Also sets the angular velocity.
    void setRpm(float rpm);
    /// Also sets the idle angular velocity.
    void setIdleRpm(float rpm);
    float getIdleRpm() const { return mIdleRpm; }
    float getAngvel() const { return mAngvel; }
    /// Also sets the rpm.
    void setAngvel(float angvel);
    float getIdleAngvel() const { return mIdleAngvel; }
    float getInertia() const { return mInertia; }
    void setInertia(float inertia) { mInertia = inertia; }
    float getTorqueMul() const { return mTorqueMul; }
    void setTorqueMul(float multiplier) { mTorqueMul = multiplier; }
    bool isRunning() const { return mRunning; }
    void setEngineRunning(bool running) { mRunning = running; }
    /// Standing still: speeds, engine and clutch torque 0.
    void reset();

    float mAngvel = 0.0f;       ///< rad/s
    float mIdleAngvel = 83.77f; ///< rad/s, about 800 rpm.
    float mNextAngvel = 0.0f;   ///< rad/s the drivetrain computed for the end of the step.
    float mInertia = 0.125f;    ///< kg·m²
    float mTorqueMul = 1.0f;    ///< Multiplies the torque table and the engine brake.
    bool mRunning = false;
    float mRpm = 0.0f;
    float mIdleRpm = 800.0f;
    float mEngineTorque = 0.0f; ///< N·m of the step.
    float mClutchTorque = 0.0f; ///< N·m the clutch passes in the step; positive speeds the engine up.
};

} // namespace Tovk
