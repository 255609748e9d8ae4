/*
 * Registers the FirstWaypoint link for scripts and chooses the base create by world: the mesh
 * version in editor mode, the plain actor version otherwise, which includes a null world.
 */
#include "Game/Actors/Markers/cActorPlayerStart.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"

void cActorPlayerStart::registerClass()
{
    Tovk::cAttributes link;
    link.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorLink;
    Reflect::begin();
    Reflect::link("FirstWaypoint", &cActorPlayerStart::addFirstWaypoint, link);
}

cActorPlayerStart::cActorPlayerStart()
{
    setRenderModelFilename("editor/models/player_start.r3d");
}

void cActorPlayerStart::create(Tovk::cGameWorld* world)
{
    // Only a marker in play: no model and no body.
    if (world && world->isEditorMode())
        Tovk::cActorMesh::create(world);
    else
        Tovk::cActor::create(world);
}
