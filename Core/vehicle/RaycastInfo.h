#pragma once

#include "Core/object/weak_ptr.h"

#include <LinearMath/btVector3.h>

class btCollisionObject;

namespace Tovk
{

/// A wheel's contact with the ground, renewed every physics step.
struct RaycastInfo
{
    btVector3 contactNormalWS{0.0f, 1.0f, 0.0f};
    btVector3 contactPointWS{0.0f, 0.0f, 0.0f};
    btVector3 prevContactPointWS{0.0f, 0.0f, 0.0f};
    float suspensionLength = 1.0f;         ///< m, as simulated.
    float smoothedSuspensionLength = 1.0f; ///< m, as drawn.
    btVector3 hardPointWS{0.0f, 0.0f, 0.0f};
    btVector3 wheelDirectionWS{0.0f, -1.0f, 0.0f};
    btVector3 wheelAxleWS{1.0f, 0.0f, 0.0f};
    bool isInContact = false;
    const btCollisionObject* groundObject = nullptr;
    /// The ground body's owner, or the wheel's placeholder when it has none. Owners of bodies in the
    /// ground group store a cWeakPtrBase pointer as the body's user data.
    weak_ptr<cWeakPtrBase> groundOwner;
    float hitFraction = 0.0f;
    float suspensionRestLength = 1.0f; ///< m, a copy of the wheel's rest length.
};

} // namespace Tovk
