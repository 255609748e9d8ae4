/*
 * Converts rotations between angle-axis, quaternion and matrix form, using half the angle in the
 * quaternion. ToMatrix yields a pure rotation only for a unit quaternion, which the angle-axis
 * constructor gives only for an axis of length 1.
 */
#include "particles/Engine/Geometry/CQuat.h"

#include <cmath>

namespace Engine::Geometry
{

namespace
{
constexpr float kLeastAxisSine = 0.0001f;
}

CQuat::CQuat(const CAXYZ& rotation)
{
    const float half = rotation.angle / 2.0f;
    const float s = std::sin(half);
    w = std::cos(half);
    x = rotation.x * s;
    y = rotation.y * s;
    z = rotation.z * s;
}

CMatrix34 CQuat::ToMatrix() const
{
    CMatrix34 r;
    r.m[0][0] = 1 - 2 * y * y - 2 * z * z;
    // A quarter turn about z has w = z = 0.7071, giving -1 here and 1 in m[1][0].
    r.m[0][1] = 2 * x * y - 2 * w * z;
    r.m[0][2] = 2 * x * z + 2 * w * y;
    r.m[1][0] = 2 * x * y + 2 * w * z;
    r.m[1][1] = 1 - 2 * x * x - 2 * z * z;
    r.m[1][2] = 2 * y * z - 2 * w * x;
    r.m[2][0] = 2 * x * z - 2 * w * y;
    r.m[2][1] = 2 * y * z + 2 * w * x;
    r.m[2][2] = 1 - 2 * x * x - 2 * y * y;
    return r;
}

CMatrix34 CQuat::ToInvMatrix() const
{
    CMatrix34 r = ToMatrix();
    return r.Transpose();
}

CAXYZ::CAXYZ(const CQuat& q)
{
    const float half = std::acos(q.w);
    const float s = std::sin(half);
    // Near w = 1 or -1 the axis would be divided by almost 0, so the fields keep their initial 0.
    if (std::fabs(s) <= kLeastAxisSine)
        return;
    angle = 2.0f * half;
    x = q.x / s;
    y = q.y / s;
    z = q.z / s;
}

} // namespace Engine::Geometry
