/*
 * Runs a two-state loop on the zombie base: updateIdle turns to random headings until its timer
 * runs out, then picks a walk target, and updateWander steers there and returns to idle with a new
 * random pause. Targets are drawn around the centre that setPosition stores. Separately, update
 * counts down an optional removal time and then releases the actor from its world. The debug box
 * shows the same area, but follows a changed centre or scale only when updateDebugRender is
 * called.
 */
#include "Game/Actors/Npcs/cActorNpc.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* kWalkClip = "walk";
constexpr const char* kDebugCube = "editor/models/area_cube.r3d";
constexpr float kDebugCubeHeight = 0.25f;

} // namespace

void cActorNpc::registerClass()
{
    Reflect::begin();
    Reflect::property("WanderAreaScale", &cActorNpc::getWanderAreaScale, &cActorNpc::setWanderAreaScale);
}

cActorNpc::cActorNpc()
{
    mSideCode = eSideCode::Human;
    mSide = 1;
    mTargetable = true;
    mZombieType = -1;
    mTurnSpeed = 3.0f;
}

cActorNpc::~cActorNpc() = default;

void cActorNpc::setPosition(const Tovk::vec3& position)
{
    cActorZombie::setPosition(position);
    // A walk target already picked is left alone, so an NPC moved in mid-walk still heads for the
    // old spot before choosing one around the new centre.
    mWanderCentre = position;
}

void cActorNpc::create(Tovk::cGameWorld* world)
{
    cActorZombie::create(world);
}

void cActorNpc::update(float dt)
{
    cActorZombie::update(dt);
    // The default of -1 never enters this branch. With 0.01 left and a dt of 0.016 the timer falls
    // to -0.006, is set to 0 and the release is requested once; later frames skip the block.
    if (mRemoveTimer > 0.0f)
    {
        mRemoveTimer -= dt;
        if (mRemoveTimer <= 0.0f)
        {
            mRemoveTimer = 0.0f;
            if (mWorld)
                mWorld->releaseActor(this);
        }
    }
}

void cActorNpc::handleCollision(float dt)
{
    // Without mOrientedCollision the base's collision step is skipped altogether.
    if (mOrientedCollision)
        cActorZombie::handleCollision(dt);
}

void cActorNpc::findNewTarget()
{
    // With a centre x of 10, a scale x of 4 and a fraction of 0.25, x is 10 - 2 + 1 = 9, inside 8
    // to 12. Height is ignored, as arrival is measured on x and z only.
    mWalkTarget = Tovk::vec3(
        mWanderCentre.x - 0.5f * mWanderAreaScale.x + mWanderAreaScale.x * Tovk::randomFraction(), 0.0f,
        mWanderCentre.z - 0.5f * mWanderAreaScale.z + mWanderAreaScale.z * Tovk::randomFraction());
}

void cActorNpc::updateIdle(float dt)
{
    mIdleTurnTimer -= dt;
    if (mIdleTurnTimer <= 0.0f)
    {
        mWantedHeading = Tovk::randomFraction() * kTwoPi;
        // Set anew rather than added to, so the overshoot of a long frame is dropped.
        mIdleTurnTimer = kIdleTurnSeconds;
    }
    turn(dt);
    mStateTimer -= dt;
    if (mStateTimer <= 0.0f)
    {
        findNewTarget();
        mState = eZombieState::Wander;
        mAnimQueue.clear();
        mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
    }
}

void cActorNpc::updateWander(float dt)
{
    const btVector3 origin = mPhysicsTransform.getOrigin();
    // With x as the first argument, heading 0 points along +z and a target straight along +x gives
    // a quarter turn.
    mWantedHeading = std::atan2(mWalkTarget.x - origin.x(), mWalkTarget.z - origin.z());
    turn(dt);
    const float dx = mWalkTarget.x - mPosition.x;
    const float dz = mWalkTarget.z - mPosition.z;
    if (std::sqrt(dx * dx + dz * dz) > kArrivedDistance)
    {
        // The clip is started only when the current name does not contain it; clearing and
        // replaying it on each frame would keep restarting the walk.
        if (mAnimQueue.getCurrentClipName().find(kWalkClip) == std::string::npos)
        {
            mAnimQueue.clear();
            mAnimQueue.play(kWalkClip, cAnimationQueue::kForever);
        }
        mForwardRequest = true;
    }
    else
    {
        mState = eZombieState::Idle;
        mForwardRequest = false;
        mAnimQueue.clear();
        // A fraction of 0.5 gives a pause of 3 + 1.5 = 4.5 seconds.
        mStateTimer = kIdleMinSeconds + Tovk::randomFraction() * kIdleRangeSeconds;
    }
}

void cActorNpc::createDebugRender()
{
    // The node is built once; later calls return here.
    if (!mWorld || !mWorld->getRenderWorld() || mAreaDebugNode)
        return;
    mAreaDebugNode = std::make_unique<Tovk::cRenderNodeModel>(mWorld->getRenderWorld(), kDebugCube, 0);
    mAreaDebugMaterial = Tovk::cRenderResMaterial("", 0);
    mAreaDebugMaterial.setUniform("diffuseColor", 1.0f, 0.5f, 0.1f, 1.0f, true);
    mAreaDebugNode->setMaterial(mAreaDebugMaterial);
    updateDebugRender();
}

void cActorNpc::updateDebugRender()
{
    if (!mAreaDebugNode)
        return;
    // Scale sits on the diagonal and the centre in elements 12 to 14. There is no rotation, as
    // targets are drawn along the world axes too. The height is fixed, not taken from the area
    // scale.
    float m[16] = {mWanderAreaScale.x,
                   0,
                   0,
                   0,
                   0,
                   kDebugCubeHeight,
                   0,
                   0,
                   0,
                   0,
                   mWanderAreaScale.z,
                   0,
                   mWanderCentre.x,
                   mWanderCentre.y,
                   mWanderCentre.z,
                   1};
    mAreaDebugNode->setTransformMatrix(m);
}
