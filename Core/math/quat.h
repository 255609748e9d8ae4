#pragma once

#include "Core/math/vec3.h"

namespace Tovk
{

/// A rotation as a quaternion, w last; the default is the identity (0, 0, 0, 1).
struct quat
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr quat() = default;
    constexpr quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    /// The rotation by angle (radians) about the axis; the axis need not be unit length.
    quat(const vec3& axis, float angle);
    /// The rotation qy · qx · qz of the three angles (radians), the convention of ypr.
    quat(float ax, float ay, float az);

    /// Rotates v: v·(w² − |u|²) + u·2(u·v) + 2w·(u × v), with u = (x, y, z).
    vec3 operator*(const vec3& v) const;
    /// Scales to unit length; a zero quaternion is the caller's to avoid.
    void normalize();
    /// The four-component dot product.
    float dot(const quat& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }

    bool operator==(const quat& o) const = default;
};

static_assert(sizeof(quat) == 4 * sizeof(float), "quat must stay four packed floats");

/// The Hamilton product a·b: the rotation b followed by a.
quat operator*(const quat& a, const quat& b);

/// Normalized linear blend along the shorter arc.
quat Nlerp(const quat& a, const quat& b, float t);
/// Spherical blend along the shorter arc; nearly equal rotations fall back to Nlerp.
quat Slerp(const quat& a, const quat& b, float t);

} // namespace Tovk
