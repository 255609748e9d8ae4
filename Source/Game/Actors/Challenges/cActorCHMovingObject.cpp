/*
 * Runs a challenge object from its first goal contact to its removal. handleHit only raises an
 * atomic flag; the next update takes it and calls reachGoal, which disarms the object, informs the
 * running challenge and starts the removal timer. Later updates shrink the model until the timer
 * ends and the world is asked to release the actor. The arrow is a separate node that update
 * places above the object.
 */
#include "Game/Actors/Challenges/cActorCHMovingObject.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <algorithm>

namespace
{
/// The chime of a reached challenge goal.
constexpr eSoundTypes::Enum kGoalSound = static_cast<eSoundTypes::Enum>(10);
} // namespace

void cActorCHMovingObject::registerClass()
{
    Reflect::begin();
    Reflect::property("PortalID", &cActorCHMovingObject::getPortalID, &cActorCHMovingObject::setPortalID);
    Reflect::property("SpinnerEnabled", &cActorCHMovingObject::getSpinnerEnabled,
                      &cActorCHMovingObject::setSpinnerEnabled);
}

cActorCHMovingObject::cActorCHMovingObject()
{
    setVirtualizationEnabled(false);
}

cActorCHMovingObject::~cActorCHMovingObject() = default;

void cActorCHMovingObject::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    if (mBody)
    {
        if (mBulletStopper)
            mBody->setCollisionFiltering(kBulletStopperGroup, kBulletStopperMask);
        else
            mBody->setCollisionFiltering(kGroup, kMask);
        mBody->setDamping(kLinearDamping, kAngularDamping);
    }
    // The spinner setting is read here, so switching it on after create adds no arrow; an arrow
    // that already exists is kept.
    if (mSpinnerEnabled && !mArrowNode && world && world->getRenderWorld())
        mArrowNode = std::make_unique<Tovk::cRenderNodeModel>(world->getRenderWorld(), kArrowModel, 0);
}

void cActorCHMovingObject::destroy()
{
    cActorDestroyable::destroy();
    mArrowNode.reset();
}

bool cActorCHMovingObject::hasRenderNode(Tovk::cRenderNode* node)
{
    return cActorDestroyable::hasRenderNode(node) || (mArrowNode && node == mArrowNode.get());
}

void cActorCHMovingObject::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mArmed && Tovk::dyn_cast<cActorChallengeTrigger>(other))
        mTouchedGoal.store(true);
}

void cActorCHMovingObject::reachGoal()
{
    // Disarming comes first, so further touches no longer count as a goal.
    mArmed = false;
    // In another kind of world there is no sound or mode to tell, but the object still shrinks and
    // goes.
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
    {
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound2D(kGoalSound, 1.0f);
        if (cComponentGameMode* mode = freeRoam->getRunningChallenge())
            mode->onMovingObjCollision();
    }
    mRemovalTimer = kRemovalSeconds;
}

void cActorCHMovingObject::update(float dt)
{
    // exchange reads and clears the flag in one step, so a touch recorded meanwhile is not lost;
    // one that arrives after disarming is dropped.
    if (mTouchedGoal.exchange(false) && mArmed)
        reachGoal();
    cActorDestroyable::update(dt);
    if (mRemovalTimer > 0.0f)
    {
        mRemovalTimer -= dt;
        // Scale falls by 1 per second, so an object of scale 1 is at about 0.25 when the 0.75 s
        // run out.
        mScale = std::max(0.0f, mScale - dt);
        if (hasModelNode())
        {
            // The body carries the node; only its size changes.
            const float* absolute = nullptr;
            mNode->getTransformMatrices(nullptr, &absolute);
            // Elements 12 to 14 are the node's current translation, written back unchanged so that
            // setting the scale does not move it.
            if (absolute)
                mNode->setTransform(absolute[12], absolute[13], absolute[14], mOrientation.x, mOrientation.y,
                                    mOrientation.z, mOrientation.w, mScale, mScale, mScale);
        }
        // Once the timer is at or below 0 the enclosing block is not entered again, so the release
        // is requested once.
        if (mRemovalTimer <= 0.0f && mWorld)
            mWorld->releaseActor(this);
    }
    if (mSpinnerEnabled && mArrowNode)
    {
        mSpinAngle += kSpinRate * dt;
        mArrowNode->setTransform(mPosition.x, mPosition.y + kArrowHeight, mPosition.z, kArrowTilt, mSpinAngle,
                                 0.0f, kArrowScale, kArrowScale, kArrowScale);
    }
}
