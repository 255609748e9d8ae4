/*
 * Sets the circle's visibility on each update outside the editor: hidden during a free-roam
 * challenge, shown otherwise, including in worlds that are not free roam.
 */
#include "Game/Actors/Portals/cActorPortalSpot.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorPortalSpot::registerClass()
{
    Reflect::begin();
}

void cActorPortalSpot::update(float dt)
{
    cActorDestroyable::update(dt);
    if (!mWorld || mWorld->isEditorMode())
        return;
    auto* world = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    setVisible(!world || !world->getRunningChallenge());
}
