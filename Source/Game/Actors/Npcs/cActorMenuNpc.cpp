#include "Game/Actors/Npcs/cActorMenuNpc.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/cGameWorldHmap.h"

#include <LinearMath/btMatrix3x3.h>

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr const char* kWalkClip = "walk";

} // namespace

void cActorMenuNpc::registerClass()
{
    Reflect::begin();
}

cActorMenuNpc::cActorMenuNpc() = default;

cActorMenuNpc::~cActorMenuNpc() = default;

void cActorMenuNpc::setWanderParams(const Tovk::vec3& from, const Tovk::vec3& to, float speed, float yOffset)
{
    mFrom = from;
    mTo = to;
    mSpeed = speed;
    mYOffset = yOffset;
    mLineGiven = true;
    setPosition(from);
}

void cActorMenuNpc::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    if (!mLineGiven)
    {
        // Placed by a level: the line starts where it stands and runs along its facing, so that a
        // walker of the base scene crosses the yard instead of heading for the world's origin.
        const btVector3 facing =
            btMatrix3x3(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w))
                .getColumn(2);
        mFrom = Tovk::vec3(mPosition.x, 0.0f, mPosition.z);
        mTo = mFrom + Tovk::vec3(facing.x(), 0.0f, facing.z()) * kPlacedWalkLength;
        mLineGiven = true;
    }
    mAnimQueue.clear();
    mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    // Walkers that set out together do not step in unison.
    mAnimQueue.update(Tovk::randomFraction());
    if (mInstanceParam > 0.0f && hasModelNode())
    {
        mNode->setDynamicBatching(true);
        mNode->setInstanceParam(0.0f, mSunShadowFactor, 0.0f, mInstanceParam);
    }
    const Tovk::vec3 centre = getLocalBoundingBoxCenter();
    const Tovk::vec3 size = getLocalBoundingBoxSize();
    mFootOffset = centre.y - 0.5f * size.y;
}

void cActorMenuNpc::update(float dt)
{
    const Tovk::vec3 d = mTo - mFrom;
    const float length = d.length();
    if (length < kArrived)
    {
        if (mWorld)
            mWorld->releaseActor(this);
        return;
    }
    mFrom += d * (std::min(length, dt * mSpeed) / length);
    const auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    const float ground = hmap ? hmap->getGroundHeight(mFrom.x, mFrom.z) : 0.0f;
    setPosition(Tovk::vec3(mFrom.x, mYOffset + ground - mFootOffset, mFrom.z));
    // The destroyable's update advances the walk clip; a second step would run it at twice the pace.
    cActorDestroyable::update(dt);
}
