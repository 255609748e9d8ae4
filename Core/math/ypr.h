#pragma once

namespace Tovk
{

/// Three rotation angles in radians. The rotation they stand for is Ry · Rx · Rz: about z first,
/// then about x, then about y (the convention of quat(ax, ay, az)).
struct ypr
{
    float x = 0.0f; ///< Rotation about the x axis (pitch), radians.
    float y = 0.0f; ///< Rotation about the y axis (yaw), radians.
    float z = 0.0f; ///< Rotation about the z axis (roll), radians.

    constexpr ypr() = default;
    constexpr ypr(float aboutX, float aboutY, float aboutZ) : x(aboutX), y(aboutY), z(aboutZ) {}

    bool operator==(const ypr& o) const = default;
};

static_assert(sizeof(ypr) == 3 * sizeof(float), "ypr must stay three packed floats");

} // namespace Tovk
