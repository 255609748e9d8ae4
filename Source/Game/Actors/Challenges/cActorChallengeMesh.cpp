/*
 * Applies the actor's transform with an extra scale per axis, both at creation and whenever that
 * scale changes.
 */
#include "Game/Actors/Challenges/cActorChallengeMesh.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"

void cActorChallengeMesh::registerClass()
{
    Reflect::begin();
    Reflect::property("PortalID", &cActorChallengeMesh::getPortalID, &cActorChallengeMesh::setPortalID);
    Reflect::property("ScaleMod", &cActorChallengeMesh::getScaleMod, &cActorChallengeMesh::setScaleMod);
}

void cActorChallengeMesh::create(Tovk::cGameWorld* world)
{
    Tovk::cActorMesh::create(world);
    setRenderNodeTransform();
}

void cActorChallengeMesh::setRenderNodeTransform()
{
    // ScaleMod may be set before the node exists; the value is kept and create applies it.
    if (!mNode)
        return;
    // The scales multiply: 2 with a ScaleMod of (1, 3, 1) gives (2, 6, 2).
    mNode->setTransform(mPosition.x, mPosition.y, mPosition.z, mOrientation.x, mOrientation.y, mOrientation.z,
                        mOrientation.w, mScale * mScaleMod.x, mScale * mScaleMod.y, mScale * mScaleMod.z);
}

void cActorChallengeMesh::setScaleMod(const Tovk::vec3& scale)
{
    mScaleMod = scale;
    setRenderNodeTransform();
}
