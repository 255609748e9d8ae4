/*
 * Builds rotations from half-angle axis quaternions joined by the Hamilton product; with eulerX =
 * pi and the other angles 0, qy and qz are the identity and the result is (1, 0, 0, 0) up to
 * rounding.
 */
#include "r3d-bgfx/math/Quaternion.h"

#include <cmath>

namespace r3dBgfx
{

Quaternion::Quaternion(float eulerX, float eulerY, float eulerZ)
{
    const Quaternion qx(std::sin(eulerX * 0.5f), 0.0f, 0.0f, std::cos(eulerX * 0.5f));
    const Quaternion qy(0.0f, std::sin(eulerY * 0.5f), 0.0f, std::cos(eulerY * 0.5f));
    const Quaternion qz(0.0f, 0.0f, std::sin(eulerZ * 0.5f), std::cos(eulerZ * 0.5f));
    *this = qy * qx * qz;
}

Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return Quaternion(w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                      w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z);
}

} // namespace r3dBgfx
