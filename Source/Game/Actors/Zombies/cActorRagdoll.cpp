/*
 * Runs a zombie's corpse from its fall until the world releases it. create collects the limb
 * meshes, physicsUpdate follows the rigid body and swings the limbs, and update draws the result,
 * applies water and ages the corpse. Once it lies still or is squished, settle deletes the body,
 * and from then on the corpse only sinks from its rest height. Contacts just raise an atomic flag
 * that updateParts acts on later.
 */
#include "Game/Actors/Zombies/cActorRagdoll.h"

#include "Core/math/bbox.h"
#include "Core/object/cClassManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/MeshActorBody.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/eActorWorldState.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/sMapData.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>
#include <LinearMath/btQuaternion.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Matched as parts of mesh names, so a mesh called "zombie_r_arm" counts as a limb.
constexpr const char* kLimbNames[] = {"head", "r_arm", "r_leg", "l_arm", "l_leg"};
constexpr const char* kHeadName = "head";
constexpr float kSplashVolume = 1.0f;
const Tovk::vec3 kSplashColour(0.41960785f, 0.65098041f, 1.0f);
} // namespace

void cActorRagdoll::registerClass()
{
    // Registered under the engine's mesh actor, so that a corpse offers none of the game mesh's
    // properties to the level.
    mClassInfo = Tovk::cClassManager::addClass(kClassName, Tovk::cActorMesh::kClassName, &newInstance);
}

cActorRagdoll::cActorRagdoll()
{
    // The limbs draw on the physics worker, so the corpse keeps a generator of its own, seeded here on
    // the main thread from the shared one.
    mRandomState = static_cast<uint32_t>(lrand48()) | 1u;
}

cActorRagdoll::~cActorRagdoll() = default;

float cActorRagdoll::nextRandom()
{
    // xorshift32: never 0 from a non-zero state.
    uint32_t x = mRandomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    mRandomState = x;
    // The top 24 bits divided by 2^24 fit a float exactly, so the result runs from 0 up to but not
    // including 1.
    return static_cast<float>(x >> 8) * (1.0f / 16777216.0f);
}

// The gravity handleRagdollWater gives back to a corpse above the water. Without a physics world,
// and off the Moon map, it is zero.
btVector3 cActorRagdoll::dryGravity() const
{
    const Tovk::PhysicsWorld* physics = mWorld ? mWorld->getPhysicsWorld() : nullptr;
    btVector3 gravity = physics ? physics->getGravity() : btVector3(0.0f, 0.0f, 0.0f);
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld); game && game->getMapKind() == eMapGravity::Moon)
        gravity = btVector3(0.0f, kLowGravityFallY, 0.0f);
    return gravity;
}

void cActorRagdoll::create(Tovk::cGameWorld* world)
{
    cActorCubicMesh::create(world);
    collectLimbs();
    if (hasModelNode())
    {
        mNode->setDynamicBatching(true);
        mNode->setInstanceParam(0.0f, mSunShadowFactor, 0.0f, mTextureVarianceOffset);
    }
    if (mBody)
    {
        const Tovk::PhysicsWorld* physics = world ? world->getPhysicsWorld() : nullptr;
        mBody->setGravity(physics ? physics->getGravity() : btVector3(0.0f, 0.0f, 0.0f));
        if (cGameWorldApocalypse* game = gameplayWorld(world);
            game && game->getMapKind() == eMapGravity::Moon)
            mBody->setGravity(btVector3(0.0f, kLowGravityY, 0.0f));
    }
}

// Can be called again, since the list is cleared first. Meshes that match no limb name stay rigid
// with the body; the head gets its own limits.
void cActorRagdoll::collectLimbs()
{
    mLimbs.clear();
    if (!hasModelNode())
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (!name)
            continue;
        bool isLimb = false;
        for (const char* limb : kLimbNames)
            isLimb = isLimb || std::strstr(name, limb) != nullptr;
        if (!isLimb)
            continue;
        sRagdollPart part;
        part.mMeshId = mesh;
        part.mName = name;
        if (std::strstr(name, kHeadName))
        {
            part.mLimitZ = sRagdollPart::kHeadLimit;
            part.mLimitX = sRagdollPart::kHeadLimit;
        }
        mLimbs.push_back(part);
    }
}

// Has no effect once settle has deleted the body.
void cActorRagdoll::addForce(const Tovk::vec3& impulse)
{
    if (mBody)
        mBody->applyImpulseAtPos(btVector3(impulse.x, impulse.y, impulse.z), btVector3(0.0f, 0.0f, 0.0f));
}

void cActorRagdoll::update(float dt)
{
    mAge += dt;
    if (mAge > kReleaseAge && mWorld && mWorldState != Tovk::eActorWorldState::Purged)
        mWorld->releaseActor(this);
    updateMatrix(dt);
    updateParts();
    // Tested after updateParts, which may just have deleted the body.
    if (mBody)
        handleRagdollWater(dt);
    if (hasModelNode())
    {
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            mSunShadowFactor = game->getSunShadowFactor(mPosition.x, mPosition.z, mSunShadowSample);
        // A full flash of 1 fades in 0.25 s.
        mHitFlash = std::max(0.0f, mHitFlash - 4.0f * dt);
        mNode->setInstanceParam(mHitFlash, mSunShadowFactor, 0.0f, mTextureVarianceOffset);
    }
}

// Sinking shifts only the drawn model; the physics body keeps its place.
void cActorRagdoll::updateMatrix(float dt)
{
    if (mAge > kSinkAge)
        mSinkDepth -= mSinkSpeed * dt;
    if (!hasModelNode())
        return;
    if (mBody)
    {
        btTransform transform = mBody->getMatrix();
        if (mScale != 1.0f)
        {
            btMatrix3x3 basis = transform.getBasis();
            // The body's matrix carries no actor scale, so it is put into the basis before
            // drawing.
            basis = basis.scaled(btVector3(mScale, mScale, mScale));
            transform.setBasis(basis);
        }
        float matrix[16];
        transform.getOpenGLMatrix(matrix);
        matrix[13] += mSinkDepth;
        Tovk::MeshActorBody::moveNode(*mNode, matrix);
        const Tovk::bbox box = mWorld ? mWorld->getWorldBox() : Tovk::bbox();
        // A corpse that fell out of the world is put to sleep, so it does not keep falling in the
        // simulation.
        if (matrix[13] < box.centre.y - box.halfSize.y - kSleepBelowWorld)
            mBody->sleep();
        return;
    }
    const float* absolute = nullptr;
    mNode->getTransformMatrices(nullptr, &absolute);
    if (!absolute)
        return;
    float matrix[16];
    std::memcpy(matrix, absolute, sizeof(matrix));
    // Set from the stored rest height instead of added to the node's last height, or the sink
    // depth would count again in every update. As settle stores the body's height, the model does
    // not jump when the body goes.
    matrix[13] = mRestHeight + mSinkDepth;
    Tovk::MeshActorBody::moveNode(*mNode, matrix);
}

void cActorRagdoll::updateParts()
{
    if (hasModelNode())
    {
        for (const sRagdollPart& limb : mLimbs)
        {
            // The X turn acts first, then the Z turn. Only the rotation is replaced; the mesh
            // keeps its offset from the model.
            const btQuaternion turn = btQuaternion(btVector3(0.0f, 0.0f, 1.0f), -limb.mAngleZ) *
                                      btQuaternion(btVector3(1.0f, 0.0f, 0.0f), -limb.mAngleX);
            const float* relative = nullptr;
            mNode->getMeshTransformMatrices(limb.mMeshId, &relative, nullptr);
            const btVector3 origin =
                relative ? btVector3(relative[12], relative[13], relative[14]) : btVector3(0, 0, 0);
            float matrix[16];
            btTransform(turn, origin).getOpenGLMatrix(matrix);
            // A still corpse's limbs keep their angles: a limb already turned so is not marked for the
            // draw to bring up to date again.
            if (relative && std::memcmp(relative, matrix, sizeof(matrix)) == 0)
                continue;
            mNode->setMeshTransformMatrix(limb.mMeshId, matrix);
        }
    }
    if (!mBody)
        return;
    // The age is needed as well as the speed, because a corpse can be slow for a moment at the
    // start or at the top of its flight.
    const bool resting = mBody->getLinearVelocity().length() < kSettleSpeed && mAge > kSettleAge;
    if (resting)
    {
        if (isSquishRequested())
            squish();
        else
            settle();
    }
    else if (isSquishRequested())
    {
        squish();
    }
}

void cActorRagdoll::squish()
{
    // The age test in update is strict, so the release comes in the next update that adds time.
    // settle then removes the body, and without a body updateParts returns early, so a corpse is
    // squished only once.
    mAge = kReleaseAge;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->meshParticleZombieSquish(getLocalBoundingBoxSize(), mPosition);
    settle();
}

void cActorRagdoll::settle()
{
    delete mBody;
    // The other methods test this pointer to tell a falling corpse from a settled one, so it must
    // not keep the deleted address.
    mBody = nullptr;
    mSinkSpeed = kSettledSinkSpeed;
    mRestHeight = mPosition.y;
}

void cActorRagdoll::handleRagdollWater(float dt)
{
    if (!mBody || (mWorld && mWorld->isEditorMode()) || mBody->getMass() <= 0.0f)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    const float waterLevel = game ? game->getWaterLevel() : 0.0f;
    if (mPosition.y >= waterLevel)
    {
        mBody->setGravity(dryGravity());
        return;
    }
    const float mass = mBody->getMass();
    mBody->setGravity(btVector3(0.0f, kWaterLift, 0.0f));
    // Scaling by the mass makes the drag slow light and heavy corpses alike.
    mBody->addForceAtPos(-dt * kWaterDrag * mass * mBody->getLinearVelocity(), btVector3(0.0f, 0.0f, 0.0f));
    mBody->addTorque(-dt * kWaterDrag * mass * mBody->getAngularVelocity());
    // One splash per corpse, and only where the ground lies below it, so a corpse on the ground
    // makes none.
    if (mWaterSplashed || !game || game->getGroundHeight(mPosition.x, mPosition.z) >= mPosition.y)
        return;
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::WaterSplash, mPosition, kSplashVolume);
    mWaterSplashed = true;
    game->meshParticleBulletDust(kSplashDust, Tovk::vec3(mPosition.x, waterLevel, mPosition.z),
                                 kSplashColour);
}

void cActorRagdoll::physicsUpdate(float dt)
{
    cActorCubicMesh::physicsUpdate(dt);
    simulate(dt);
}

void cActorRagdoll::simulate(float dt)
{
    btVector3 v(0.0f, 0.0f, 0.0f);
    btVector3 w(0.0f, 0.0f, 0.0f);
    btTransform t = btTransform::getIdentity();
    if (mBody)
    {
        v = mBody->getLinearVelocity();
        w = mBody->getAngularVelocity();
        t = mBody->getMatrix();
        mPosition = Tovk::vec3(t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z());
    }
    else if (hasModelNode())
    {
        const float* absolute = nullptr;
        mNode->getTransformMatrices(nullptr, &absolute);
        if (absolute)
            t.setFromOpenGLMatrix(absolute);
    }
    // Without a body both velocities stay zero, so a settled corpse counts as still and its limbs
    // keep their angles.
    const bool still = v.length2() < kStillSquared && w.length2() < kStillSquared;
    // The transpose of a rotation is its inverse, so this is the velocity along the corpse's own
    // axes.
    const btVector3 local = t.getBasis().transpose() * v;
    if (!still)
    {
        // The change in velocity drives the limbs: from 3 to 1 along x gives 2, and with a random
        // 0.5 the limb gains 1 in mVelocityZ. Each limb draws its own number, so they do not swing
        // in step.
        const float ax = dt > 0.0f ? mPreviousLocalVelocityX - local.x() : 0.0f;
        const float az = dt > 0.0f ? local.z() - mPreviousLocalVelocityZ : 0.0f;
        for (sRagdollPart& limb : mLimbs)
        {
            limb.mVelocityZ += ax * nextRandom();
            limb.mVelocityX += az * nextRandom();
            limb.mAngleZ += limb.mVelocityZ * dt;
            limb.mAngleX += limb.mVelocityX * dt;
            // The angle is limited before the spring and damping use it, so the pull back is never
            // larger than the limit allows.
            limb.mAngleZ = std::clamp(limb.mAngleZ, -limb.mLimitZ, limb.mLimitZ);
            limb.mAngleX = std::clamp(limb.mAngleX, -limb.mLimitX, limb.mLimitX);
            limb.mVelocityZ -=
                (limb.mDampingZ * limb.mVelocityZ + limb.mStiffnessZ * limb.mAngleZ) * kSpringStep * dt;
            limb.mVelocityX -=
                (limb.mDampingX * limb.mVelocityX + limb.mStiffnessX * limb.mAngleX) * kSpringStep * dt;
        }
    }
    // Stored for still corpses too, so the next movement is measured from the latest step.
    mPreviousLocalVelocityX = local.x();
    mPreviousLocalVelocityZ = local.z();
}

void cActorRagdoll::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    // Exactly the player's vehicle: its subclasses do not squish corpses.
    auto* vehicle = Tovk::dyn_cast<cActorVehicle>(other);
    if (!vehicle || vehicle->getClass() != cActorVehicle::mClassInfo || !info.mPoint)
        return;
    // The vehicle's centre must be above the corpse, which rules out a corpse thrown onto its
    // roof.
    if (vehicle->getWorldBoundingBoxCenter().y <= mPosition.y)
        return;
    // Only a request: the body is in use by the collision being handled, so updateParts deletes it
    // later.
    if (info.mPoint->m_normalWorldOnB.y() < kSquishNormalY)
        mSquishRequested.store(true, std::memory_order_relaxed);
}
