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

/// How stiffly contacts and joints correct their errors.
namespace eGlobalERPCFMType
{
enum Enum
{
    Default = 0,      ///< Error reduction 0.2; constraint force mixing unchanged.
    SoftContacts = 1, ///< Error reduction 0.8, constraint force mixing 0.8.
};
} // namespace eGlobalERPCFMType

} // namespace Tovk

using Tovk::sPhysicsRayResult;
namespace eGlobalERPCFMType = Tovk::eGlobalERPCFMType;
