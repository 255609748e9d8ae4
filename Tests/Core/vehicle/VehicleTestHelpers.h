#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>

namespace vehicletest
{

/// A transform that only places, at (x, y, z).
inline btTransform at(float x, float y, float z)
{
    btTransform transform = btTransform::getIdentity();
    transform.setOrigin(btVector3(x, y, z));
    return transform;
}

/// No component is NaN or infinite.
inline bool finite(const btVector3& v)
{
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

} // namespace vehicletest
