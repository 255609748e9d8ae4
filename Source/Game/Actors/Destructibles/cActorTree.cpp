/*
 * Moves a tree by two tilt angles, each with its own speed. pushByVehicle and inExplosionArea add
 * to mTiltSpeed, physicsUpdate turns the speed into mTilt, and update calls pose to put the result
 * on the body or the model. A push above kFallImpulse swaps the spring that pulls upright for one
 * that pulls over, until the bounces die down. mFallen outlasts the fall, so a later create lays
 * the tree down at the tilt it kept.
 */
#include "Game/Actors/Destructibles/cActorTree.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/MeshActorBody.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cMissionManager.h"
#include "Game/World/cCollisionInfo.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <algorithm>

namespace
{
/// The unit vector from `from` to `to` in the ground plane; zero when they stand on one spot.
Tovk::vec2 groundDirection(const Tovk::vec3& from, const btVector3& to)
{
    Tovk::vec2 d(to.x() - from.x, to.z() - from.z);
    // A zero vector has no length to divide by. Otherwise height is ignored and z lands in y: from
    // the origin to (3, 5, 4) gives (0.6, 0.8).
    if (d.x == 0.0f && d.y == 0.0f)
        return d;
    d.normalize();
    return d;
}
} // namespace

void cActorTree::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::event<&cActorTree::mFallingEvent>("Falling", event);
}

cActorTree::cActorTree()
{
    mSideCode = eSideCode::Tree;
}

cActorTree::~cActorTree() = default;

void cActorTree::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    if (mBody)
        mInitialTransform = mBody->getMatrixNow();
    else
        mInitialTransform = Tovk::MeshActorBody::toTransform(mPosition, mOrientation);
    if (mFallen)
    {
        // Made again after virtualization: it still lies where it fell.
        removePhysics();
        pose();
    }
}

void cActorTree::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (!other || !cActorVehicle::mClassInfo || other->getClass() != cActorVehicle::mClassInfo)
        return;
    auto* vehicle = static_cast<cActorVehicle*>(other);
    const btVector3 origin = vehicle->getBone() ? vehicle->getBone()->getMatrixNow().getOrigin()
                                                : btVector3(other->getPosition().x, other->getPosition().y,
                                                            other->getPosition().z);
    pushByVehicle(info.mPoint ? info.mPoint->getAppliedImpulse() : 0.0f,
                  Tovk::vec3(origin.x(), origin.y(), origin.z()));
}

void cActorTree::pushByVehicle(float impulse, const Tovk::vec3& from)
{
    if (mFalling || impulse <= kSwayImpulse)
        return;
    if (impulse > kFallImpulse)
    {
        mFallen = true;
        mFalling = true;
        mNonWalkableArea = false;
        mFallSoundPending = true;
    }
    const Tovk::vec2 d = groundDirection(from, mInitialTransform.getOrigin());
    mWobbling = true;
    // The push grows linearly: an impulse of 4500 gives (4500 - 1000) / 7000 = 0.5 and so 0.75
    // radians per second; from 8000 on it stays at 1.5.
    const float k = kPushSpeed * std::min((impulse - kSwayImpulse) / kFullPushImpulse, 1.0f);
    mTiltSpeed.x += d.x * k;
    mTiltSpeed.y += d.y * k;
    const float speed = mTiltSpeed.length();
    // Pushes add up, so two full ones in the same direction would reach 3.0; scaling both parts by
    // 2.0 / 3.0 keeps the direction. A falling tree is not capped.
    if (!mFalling && speed > kMaxSwaySpeed)
    {
        mTiltSpeed.x *= kMaxSwaySpeed / speed;
        mTiltSpeed.y *= kMaxSwaySpeed / speed;
    }
}

// A blast that arrives here gives a full push whatever its distance or force, and it cannot fell
// the tree because mFalling is not touched.
void cActorTree::inExplosionArea(Tovk::vec3 centre, float, float, float, int, bool)
{
    if (mFalling || mFallen)
        return;
    const Tovk::vec2 d = groundDirection(centre, mInitialTransform.getOrigin());
    mWobbling = true;
    mTiltSpeed.x += d.x * kPushSpeed;
    mTiltSpeed.y += d.y * kPushSpeed;
}

// The minus sign makes a positive mTilt.x lean the top toward +x. Element [1][1] of the product is
// cos(mTilt.x) * cos(mTilt.y), the height left of a unit trunk, which physicsUpdate uses to tell
// when the tree lies.
btMatrix3x3 cActorTree::tiltRotation() const
{
    const btMatrix3x3 aboutZ(btQuaternion(btVector3(0.0f, 0.0f, 1.0f), -mTilt.x));
    const btMatrix3x3 aboutX(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), mTilt.y));
    return aboutZ * aboutX;
}

void cActorTree::physicsUpdate(float dt)
{
    if (mWobbling || mFalling)
    {
        mTilt.x += mTiltSpeed.x * dt;
        mTilt.y += mTiltSpeed.y * dt;
        // Multiplied out, the spring slows the tilt by 20 * tilt + 1.4 * speed per second, so at
        // tilt 0.1 and no speed it pulls back at 2 radians per second squared. The falling branch
        // adds 4 * tilt instead, so the tree speeds up the further it leans.
        if (!mFalling)
        {
            // A damped spring back to upright.
            mTiltSpeed.x -= kSpringRate * dt * (kSpringStiffness * mTilt.x + kSpringDamping * mTiltSpeed.x);
            mTiltSpeed.y -= kSpringRate * dt * (kSpringStiffness * mTilt.y + kSpringDamping * mTiltSpeed.y);
        }
        else
        {
            mTiltSpeed.x += kSpringRate * dt * kFallStiffness * mTilt.x;
            mTiltSpeed.y += kSpringRate * dt * kFallStiffness * mTilt.y;
            removePhysics();
            const btMatrix3x3 rotation = tiltRotation();
            const Tovk::vec2 next(mTilt.x + mTiltSpeed.x, mTilt.y + mTiltSpeed.y);
            const float nextSquared = next.x * next.x + next.y * next.y;
            const float nowSquared = mTilt.x * mTilt.x + mTilt.y * mTilt.y;
            // With mTilt.y at zero, kLyingUp is passed at about 1.47 radians. The second test
            // looks for motion away from upright, since a tree already rebounding would otherwise
            // be flipped back down.
            if (rotation[1][1] < kLyingUp && nextSquared > nowSquared)
            {
                const float speed = mTiltSpeed.length();
                mTiltSpeed.x *= kBounce;
                mTiltSpeed.y *= kBounce;
                // Tests the speed from before the bounce: landing at 1.0 sends the tree back up at
                // 0.4, while landing below 0.2 ends the fall with the tilt kept.
                if (speed < kRestSpeed)
                {
                    mFalling = false;
                    mWobbling = false;
                }
            }
        }
    }
    cActorDestroyable::physicsUpdate(dt);
}

void cActorTree::update(float dt)
{
    cActorDestroyable::update(dt);
    if (mFallSoundPending)
    {
        mFallSoundPending = false;
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(eSoundTypes::TreeFall, mPosition, 1.0f);
    }
    if (mFalling && !mFallingRaised)
    {
        mFallingRaised = true;
        mFallingEvent.raise(mWorld);
        if (cMissionManager* missions = cMissionManager::mSingleton)
            missions->missionEvent(eMissionType::Trees, 1);
    }
    if (mFalling || mWobbling)
        pose();
}

void cActorTree::pose()
{
    // The tilt is multiplied from the left, so it turns about the world axes and the lean does not
    // depend on the tree's own heading.
    btTransform transform(tiltRotation() * mInitialTransform.getBasis(),
                          btVector3(mPosition.x, mPosition.y, mPosition.z));
    if (mBody)
    {
        mBody->setMatrix(transform);
        return;
    }
    if (mNode)
    {
        float matrix[16];
        Tovk::MeshActorBody::toNodeMatrix(transform, mScale, matrix);
        mNode->setTransformMatrix(matrix);
    }
}
