#pragma once

#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace Tovk
{

/// The closest hit of a ray; the defaults are what a miss reports.
struct sPhysicsRayResult
{
    float hitFraction = 0.0f;              ///< 0 to 1 along the ray; 0 for a miss.
    btVector3 hitPoint{0.0f, 0.0f, 0.0f};  ///< World space.
    btVector3 hitNormal{0.0f, 1.0f, 0.0f}; ///< World space, unit length.
    bool hit = false;
    btCollisionObject* object = nullptr; ///< The object hit.
};

} // namespace Tovk

using Tovk::sPhysicsRayResult;
