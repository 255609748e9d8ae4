/*
 * Registers the point's Type and PortalID and keeps its marker node at the actor's place and
 * heading.
 */
#include "Game/Actors/Markers/cActorSpecialPoint.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"

void cActorSpecialPoint::registerClass()
{
    Tovk::cAttributes type;
    type.groupName = "Type";
    // These numbers must match eSpecialPointType, as mType stores the plain int.
    type.editorEnum("CarPos", 0, "TurretPos", 1, "CameraPos", 2, nullptr);
    Reflect::begin();
    Reflect::property("Type", &cActorSpecialPoint::getType, &cActorSpecialPoint::setType, false, type);
    Reflect::property("PortalID", &cActorSpecialPoint::getPortalID, &cActorSpecialPoint::setPortalID);
}

cActorSpecialPoint::cActorSpecialPoint()
{
    mRenderFileName = "editor/models/mission.r3d";
}

void cActorSpecialPoint::create(Tovk::cGameWorld* world)
{
    // Replaces the constructor's name before the base create runs, so that call finds this model
    // name.
    mRenderFileName = "editor/models/player_start.r3d";
    cActorVirtualObject::create(world);
}

void cActorSpecialPoint::update(float)
{
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y,
                                  mOrientation.z, mOrientation.w, 1.0f, 1.0f, 1.0f);
}
