#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cObject.h"

namespace Tovk
{
class BulletRigidBody;
class cActor;
class cGameWorld;
} // namespace Tovk

/// Decides when its actor leaves the live world: an actor well out of view, outside every non-virtual
/// area and not moving is handed to the gameplay world as a virtual entry, which brings it back when
/// the place comes into view. Actors that can be virtual run the check every frame.
class cComponentVirtualization : public Tovk::cObject
{
    TOVK_OBJECT(cComponentVirtualization, Tovk::cObject)
public:
    static void registerClass();

    static constexpr float kMaxRestingSpeedSquared = 0.25f; ///< A faster body stays live.

    /// `body` may be null.
    void checkVirtuality(Tovk::cActor* actor, Tovk::cGameWorld* world, Tovk::vec3 position,
                         Tovk::BulletRigidBody* body);

    float getRadius() const { return mRadius; }
    void setRadius(float radius) { mRadius = radius; }

private:
    float mRadius = 0.0f; ///< Of the actor's sphere for the view and area tests.
};
