#pragma once

#include "Core/vehicle/Differential.h"

namespace Tovk
{

class BulletVehicleSim;
class BulletWheelSim;

/// Couples the engine of the drivetrain simulation to its wheels through the clutch and the
/// differentials. Each step it solves, in a few secant iterations, for the clutch torque that makes
/// the engine and the driven wheels turn together, within what the clutch can carry; an open clutch
/// or neutral lets the engine run free.
class cDriveTrainSim
{
public:
    static constexpr int kMaxClutchIterations = 8;

    void setClutchForce(float force) { mClutchForce = force; }
    float getClutchForce() const { return mClutchForce; }
    void setVehicle(BulletVehicleSim* vehicle) { mVehicle = vehicle; }

    /// One step: the wheels' new spins, the engine's next angular velocity and the drive-shaft speed.
    void calculateDriveTrain(float dt);
    /// Shares torque between the two wheels of an axle by the front differential's lock.
    void calculateDifferential(int first, int second, float dt);
    /// Shares torque (the drivetrain passes −clutch torque) between the axles of a four-wheel car.
    void calculateCenterDifferential(float torque, float dt);

    float getDriveShaftAngvel() const { return mDriveShaftAngvel; }

    BulletVehicleSim* mVehicle = nullptr;
    float mClutchForce = 500.0f; ///< N·m a fully closed clutch can carry, × (0.9 − clutch).
    Differential mCenter;
    Differential mFront;
    Differential mRear;             ///< Read and kept; every axle pair is worked on with the front one.
    float mDriveShaftAngvel = 0.0f; ///< rad/s of the step.

private:
    void distributeTorque(float clutchTorque, float dt);
    /// The wheel's spin after the step; withCentre adds its centre-differential torque.
    static float integrateWheel(BulletWheelSim& wheel, float dt, bool withCentre);
    /// Rear-end ratio × the driven wheels' mean backward spin, weighted by their drive ratios.
    float shaftSpeed() const;
    void engineRunsFree(float freeEngine, float freeShaft);
};

} // namespace Tovk
