/*
 * Links one waypoint to the next and, where editor models are shown, keeps a marker node at its
 * position.
 */
#include "Game/Actors/Markers/cActorWaypoint.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"

namespace
{
constexpr const char* kEditorModel = "editor/models/waypoint.r3d";
}

void cActorWaypoint::registerClass()
{
    Tovk::cAttributes link;
    link.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorLink;
    Reflect::begin();
    Reflect::link("NextWaypoint", &cActorWaypoint::addNextWaypoint, link);
}

cActorWaypoint::~cActorWaypoint()
{
    delete mEditorNode;
}

void cActorWaypoint::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    if (world && world->showsEditorModels())
    {
        mEditorNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), kEditorModel, 0);
        // Passes its own position back in to place the new node; mPosition itself does not change.
        setPosition(mPosition);
    }
}

void cActorWaypoint::setPosition(const Tovk::vec3& position)
{
    mPosition = position;
    if (mEditorNode)
        mEditorNode->setTransform(position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, mScale, mScale,
                                  mScale);
}

void cActorWaypoint::destroy()
{
    delete mEditorNode;
    // Nulled so that the destructor does not delete the node a second time and setPosition skips
    // it.
    mEditorNode = nullptr;
}
