#pragma once

namespace r3dBgfx
{

/// Rotation quaternion {x, y, z, w}; w is the scalar part.
struct Quaternion
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
    /// The rotation of the Euler angles (radians) about y, then x, then z: Qy * Qx * Qz.
    Quaternion(float eulerX, float eulerY, float eulerZ);

    /// Hamilton product: the rotation q applied first, then this one.
    Quaternion operator*(const Quaternion& q) const;
};

} // namespace r3dBgfx
