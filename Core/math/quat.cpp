/*
 * Builds, applies and blends rotations held as quaternions. Blends and normalization load the four
 * floats into one SIMD register and store them back, which relies on x, y, z, w lying packed in
 * that order. Slerp hands nearly parallel inputs to Nlerp, which renormalizes its result.
 */
#include "Core/math/quat.h"

#include "Core/math/simd4.h"

#include <cmath>

namespace Tovk
{

namespace
{

// Past this |a·b| the two rotations are the same for Slerp, whose sine division would blow up.
constexpr float kSlerpParallelDot = 0.999999f;
// Smallest sine of the arc that Slerp divides by.
constexpr float kSlerpMinSine = 1e-6f;

simd4::f4 lanes(const quat& q)
{
    return simd4::load(&q.x);
}

quat fromLanes(simd4::f4 v)
{
    quat q;
    simd4::store(&q.x, v);
    return q;
}

} // namespace

quat::quat(const vec3& axis, float angle)
{
    const vec3 unit = axis.normalized();
    const float s = std::sin(angle * 0.5f);
    x = unit.x * s;
    y = unit.y * s;
    z = unit.z * s;
    w = std::cos(angle * 0.5f);
}

quat::quat(float ax, float ay, float az)
{
    const quat qx(std::sin(ax * 0.5f), 0.0f, 0.0f, std::cos(ax * 0.5f));
    const quat qy(0.0f, std::sin(ay * 0.5f), 0.0f, std::cos(ay * 0.5f));
    const quat qz(0.0f, 0.0f, std::sin(az * 0.5f), std::cos(az * 0.5f));
    *this = qy * qx * qz;
}

vec3 quat::operator*(const vec3& v) const
{
    const vec3 u(x, y, z);
    // Holds for a unit quaternion. A quarter turn about z, (0, 0, 0.7071, 0.7071), takes (1, 0, 0)
    // to (0, 1, 0): the first two terms vanish and the cross term gives 2 · 0.7071 · 0.7071 = 1.
    return v * (w * w - u.dot(u)) + u * (2.0f * u.dot(v)) + u.cross(v) * (2.0f * w);
}

void quat::normalize()
{
    const float inv = 1.0f / std::sqrt(dot(*this));
    *this = fromLanes(lanes(*this) * simd4::splat(inv));
}

quat operator*(const quat& a, const quat& b)
{
    return {a.w * b.x + b.w * a.x + a.y * b.z - a.z * b.y, a.w * b.y + b.w * a.y + a.z * b.x - a.x * b.z,
            a.w * b.z + b.w * a.z + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

quat Nlerp(const quat& a, const quat& b, float t)
{
    simd4::f4 to = lanes(b);
    // q and −q are the same rotation; flipping b avoids blending the long way round.
    if (a.dot(b) < 0.0f)
        to = -to;
    const simd4::f4 from = lanes(a);
    quat r = fromLanes(from + (to - from) * simd4::splat(t));
    r.normalize();
    return r;
}

quat Slerp(const quat& a, const quat& b, float t)
{
    const float d = a.dot(b);
    if (std::fabs(d) > kSlerpParallelDot)
        return Nlerp(a, b, t);
    const float theta = std::acos(std::fabs(d));
    const float sine = std::sin(theta);
    if (std::fabs(sine) <= kSlerpMinSine)
        return Nlerp(a, b, t);
    // For unit inputs the weighted sum is already unit length. With theta = 45° and t = 0.5 both
    // weights are 0.3827 / 0.7071 = 0.5412.
    const float ka = std::sin((1.0f - t) * theta) / sine;
    float kb = std::sin(t * theta) / sine;
    if (d < 0.0f)
        kb = -kb; // the shorter arc runs to −b
    return fromLanes(lanes(a) * simd4::splat(ka) + lanes(b) * simd4::splat(kb));
}

} // namespace Tovk
