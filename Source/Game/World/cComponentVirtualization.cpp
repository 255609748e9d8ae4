/*
 * Hands a resting, out-of-view actor over to the gameplay world's virtual list. The tests run in
 * turn and the first one that fails keeps the actor live.
 */
#include "Game/World/cComponentVirtualization.h"

#include "Core/object/cClassRegistration.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/world/cActor.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <LinearMath/btVector3.h>

void cComponentVirtualization::registerClass()
{
    Reflect::begin();
}

void cComponentVirtualization::checkVirtuality(Tovk::cActor* actor, Tovk::cGameWorld* world,
                                               Tovk::vec3 position, Tovk::BulletRigidBody* body)
{
    cGameWorldApocalypse* gameplay = gameplayWorld(world);
    // The level editor shows every actor where it stands.
    if (!gameplay || !actor || gameplay->isEditorMode())
        return;
    if (!gameplay->isOutsideView(position, mRadius) || gameplay->isInNonVirtualArea(position, mRadius))
        return;
    // Compares squares to spare a root: speed 0.4 gives 0.16 and passes, 0.6 gives 0.36 and stays
    // live. A null body counts as resting.
    if (body && body->getLinearVelocity().length2() > kMaxRestingSpeedSquared)
        return;
    gameplay->virtualizeActor(actor);
}
