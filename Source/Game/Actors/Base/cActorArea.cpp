/*
 * Keeps an axis-aligned ground rectangle up to date with the actor's position and scale, and shows
 * it in worlds that draw editor models. create makes the two nodes there; elsewhere they stay null
 * and the rectangle still works, since getArea needs just the position and scales. The position
 * and scale setters store their value and then place whichever nodes exist.
 */
#include "Game/Actors/Base/cActorArea.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"

namespace
{
constexpr int kEditorFlag = 2;
} // namespace

void cActorArea::registerClass()
{
    Tovk::cAttributes abc;
    abc.groupName = "ABC";
    Reflect::begin();
    Reflect::property("ScaleMod", &cActorArea::getScaleMod, &cActorArea::setScaleMod, false, abc);
}

cActorArea::~cActorArea()
{
    delete mAreaNode;
    delete mMarkerNode;
}

void cActorArea::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    if (!world || !world->showsEditorModels())
        return;
    mAreaNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), mAreaModelFile.c_str(), 0);
    mAreaNode->setFlags(kEditorFlag, false);
    // The marker is still null here, so this places the box alone; the call after the marker is
    // made places both.
    setRenderNodeTransform();
    mMarkerNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), mMarkerModelFile.c_str(), 0);
    setRenderNodeTransform();
}

void cActorArea::setRenderNodeTransform()
{
    const Tovk::vec3& p = mPosition;
    const Tovk::quat& q = mOrientation;
    // Only x and z follow the scale; the height factor stays 1. The marker below keeps a fixed
    // size however large the area is.
    if (mAreaNode)
        mAreaNode->setTransform(p.x, p.y, p.z, q.x, q.y, q.z, q.w, mScale * mScaleMod.x, 1.0f,
                                mScale * mScaleMod.z);
    if (mMarkerNode)
        mMarkerNode->setTransform(p.x, p.y, p.z, q.x, q.y, q.z, q.w, kMarkerScale, kMarkerScale,
                                  kMarkerScale);
}

void cActorArea::setPosition(const Tovk::vec3& position)
{
    mPosition = position;
    setRenderNodeTransform();
}

void cActorArea::setScale(float scale)
{
    mScale = scale;
    setRenderNodeTransform();
}

bool cActorArea::hasRenderNode(Tovk::cRenderNode* node)
{
    // The first test keeps a null argument from matching a marker that was not created.
    return mMarkerNode && node == mMarkerNode;
}

void cActorArea::getArea(Tovk::vec3& min, Tovk::vec3& max) const
{
    // With scale 10, ScaleMod.x 2 and position x 5, halfX is 10 and the rectangle runs from -5 to
    // 15.
    const float halfX = 0.5f * mScale * mScaleMod.x;
    const float halfZ = 0.5f * mScale * mScaleMod.z;
    min = Tovk::vec3(mPosition.x - halfX, mPosition.y, mPosition.z - halfZ);
    max = Tovk::vec3(mPosition.x + halfX, mPosition.y, mPosition.z + halfZ);
}

void cActorArea::destroy()
{
    delete mAreaNode;
    // Clearing the pointers keeps the destructor from deleting the nodes a second time.
    mAreaNode = nullptr;
    delete mMarkerNode;
    mMarkerNode = nullptr;
}
