/*
 * Keeps an optional marker model at the actor's position: create makes it where the world shows
 * editor models, update copies the stored position onto it, and destroy or the destructor frees
 * it.
 */
#include "Game/Actors/Base/cActorVirtualObject.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"

void cActorVirtualObject::registerClass()
{
    Reflect::begin();
    Reflect::property("RenderFileName", &cActorVirtualObject::getRenderFileName,
                      &cActorVirtualObject::setRenderFileName);
}

cActorVirtualObject::~cActorVirtualObject()
{
    delete mMarkerNode;
}

void cActorVirtualObject::setPosition(const Tovk::vec3& position)
{
    // Only the field changes here; the marker moves at the next update.
    mPosition = position;
}

void cActorVirtualObject::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    if (world && world->showsEditorModels())
        mMarkerNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), mRenderFileName.c_str(), 0);
}

void cActorVirtualObject::update(float)
{
    if (mMarkerNode)
        mMarkerNode->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                  1.0f);
}

bool cActorVirtualObject::hasRenderNode(Tovk::cRenderNode* node)
{
    return mMarkerNode && node == mMarkerNode;
}

void cActorVirtualObject::destroy()
{
    delete mMarkerNode;
    // The null lets the destructor delete again without effect and keeps update and hasRenderNode
    // off the freed node.
    mMarkerNode = nullptr;
}
