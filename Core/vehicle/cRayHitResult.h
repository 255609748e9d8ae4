#pragma once

#include <LinearMath/btVector3.h>

class btRigidBody;

namespace Tovk
{

/// What one of a drivetrain wheel's three ground rays found when it was cast last.
struct cRayHitResult
{
    bool hit = false;
    btVector3 contactPoint{0.0f, 0.0f, 0.0f};  ///< World space.
    btVector3 contactNormal{0.0f, 1.0f, 0.0f}; ///< World space.
    float hitFraction = 0.0f;
    float suspensionLength = 0.0f; ///< m the hub hangs below the hard point.
    btRigidBody* groundBody = nullptr;
    btVector3 groundPointVelocity{0.0f, 0.0f, 0.0f}; ///< m/s of the ground at the contact.
};

} // namespace Tovk
