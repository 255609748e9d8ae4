#pragma once

#include <LinearMath/btVector3.h>

namespace Tovk
{

/// What a ray-cast wheel is built from; the vehicle's definition loader fills it. Chassis space:
/// x to the side, y up, z forward.
struct WheelConstructionInfo
{
    btVector3 chassisConnectionPoint{0.0f, 0.0f, 0.0f}; ///< m, where the suspension is fixed.
    btVector3 wheelDirection{0.0f, -1.0f, 0.0f};        ///< Unit; the suspension points along it.
    btVector3 wheelAxle{-1.0f, 0.0f, 0.0f};             ///< Unit; the wheel spins about it.
    float suspensionRestLength = 1.0f;                  ///< m
    float maxSuspensionTravelCm = 500.0f;               ///< cm each way from the rest length.
    float suspensionStiffness = 25.0f;                  ///< 1/s², times the chassis mass.
    float wheelsDampingCompression = 1.0f;              ///< 1/s, times the chassis mass.
    float wheelsDampingRelaxation = 3.0f;               ///< 1/s, times the chassis mass.
    float maxSuspensionForce = 25000.0f;                ///< N; kept, not enforced.
    float camberMin = 0.0f;                             ///< rad, reached on the ground.
    float camberMax = 0.0f;                             ///< rad, reached in the air.
    float steeringFactor = 1.0f;                        ///< Share of the vehicle's steering angle.
    float wheelRadius = 0.3f;                           ///< m
    bool steered = false;
    float driveRatio = 1.0f; ///< Share of the engine torque; 0 or less: not driven.
};

} // namespace Tovk
