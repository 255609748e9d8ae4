#pragma once

#include <LinearMath/btVector3.h>

namespace Tovk
{

/// What a drivetrain-simulation wheel is built from. Chassis space: x to the side, y up, z forward.
struct WheelSimConstructionInfo
{
    btVector3 chassisConnectionPoint{0.0f, 0.0f, 0.0f}; ///< m, where the suspension is fixed.
    btVector3 wheelDirection{0.0f, -1.0f, 0.0f};        ///< Unit; the suspension points along it.
    btVector3 wheelAxle{-1.0f, 0.0f, 0.0f};             ///< Unit; points to the wheel's left.
    float suspensionRestLength = 1.0f;                  ///< m
    float maxSuspensionTravelCm = 500.0f;               ///< cm each way from the rest length.
    float suspensionStiffness = 25.0f;                  ///< 1/s², times the chassis mass.
    float wheelsDampingCompression = 1.0f;              ///< 1/s, times the chassis mass.
    float wheelsDampingRelaxation = 3.0f;               ///< 1/s, times the chassis mass.
    float maxSuspensionForce = 25000.0f;                ///< N; kept, not enforced.
    float wheelRadius = 0.0f;                           ///< m; the definition must give it.
    bool steered = false;
    float driveRatio = 1.0f; ///< Share of the drive; 0.0001 or less: not driven.
    float brakeForce = 0.0f; ///< N·m at full brake.
};

} // namespace Tovk
