#pragma once

#include "Core/math/vec3.h"

/// The geometry of the vehicle weapon's aim, shared by the vehicle's turret and its tests.
namespace WeaponAim
{
/// Strictly inside the triangle on the x and z coordinates; points on edges and corners are out.
bool pointInTriangle(const Tovk::vec3& point, const Tovk::vec3& a, const Tovk::vec3& b, const Tovk::vec3& c);

/// The yaw reduced into [0, 2 pi).
float wrapYaw(float yaw);

/// One turning step: both yaws reduced into [0, 2 pi), the target moved by a turn so that it lies
/// within pi of the current yaw, and the current yaw moved toward it by at most maxStep without
/// passing it. Turning down through 0 gives a value below 0, which the next step reduces.
float turnToward(float yaw, float targetYaw, float maxStep);

/// The damage factor of shot k of a volley spread over m targets: 0.85 to the power floor(k / m).
float volleyFactor(int shot, int targets);
} // namespace WeaponAim
