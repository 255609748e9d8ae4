/*
 * Keeps short-lived model pieces such as debris and gore, each an entry owning a render node and,
 * when its physics mesh yields a shape, a rigid body. Types are registered with an id first;
 * emitting by id finds the type, builds an entry and hands it its motion, while user particles
 * bring their own model. An entry with a body follows the physics world; one without integrates
 * its own motion and stops at the terrain. The system owns entries and types, and its update
 * moves, ages, sinks and finally deletes the entries.
 */
#include "Game/World/Effects/cMeshParticleSystem.h"

#include "Core/math/RandomFraction.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/physics/cPhysicsMeshManager.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/World/cGameWorldHmap.h"
#include "Platform/Prefetch.h"
#include "r3d-bgfx/r3d.h"

#include <LinearMath/btTransform.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{

// Groups are single bits and masks are sums of them: 19 is 16 + 2 + 1 and 17 is 16 + 1, so both
// lack the debris bit 8. The walkable mask 31 contains it, which lets walkables accept debris in
// return.
constexpr short kDebrisGroup = 8;
constexpr short kDebrisMask = 19;      ///< Terrain, props and walkables, not other debris.
constexpr short kLooseDebrisMask = 17; ///< Terrain and walkables only.
constexpr short kBodyGroup = 1;
constexpr short kBodyMask = -1;
constexpr short kWalkableGroup = 16;
constexpr short kWalkableMask = 31;
constexpr float kSweptSphereRadius = 0.2f;
constexpr float kMotionThreshold = 0.1f;
constexpr float kColourFriction = 1.0f;
constexpr float kSpinEpsilon = 0.0001f;
constexpr float kSinkSpread = 14.1352f; ///< Spreads the sinking speeds of neighbouring particles.

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

} // namespace

// ---- cMeshParticleEntry -------------------------------------------------------------------------

cMeshParticleEntry::cMeshParticleEntry(float life, Tovk::vec3 position, Tovk::quat orientation, float scale,
                                       Tovk::cRenderResModel& model, const std::string& physics,
                                       Tovk::cGameWorld* world)
    : mLife(life), mScale(scale), mPosition(position)
{
    // Null for any other kind of world; such a particle, if it has no body, then falls without
    // meeting a ground.
    mTerrainWorld = dynamic_cast<cGameWorldHmap*>(world);
    model.loadWithGeometry();
    mNode = std::make_unique<Tovk::cRenderNodeModel>(world ? world->getRenderWorld() : nullptr, model);
    // A node without a handle is dropped here, so the rest of the code need only test mNode.
    if (!mNode->getHandle())
        mNode.reset();
    if (mNode)
        mNode->setDynamicBatching(true);

    const btTransform start(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w),
                            toBt(position));
    Tovk::PhysicsWorld* physicsWorld = world ? world->getPhysicsWorld() : nullptr;
    if (!physics.empty() && physicsWorld)
    {
        Tovk::cPhysicsMeshEntry* mesh =
            Tovk::cPhysicsMeshManager::mSingleton
                ? Tovk::cPhysicsMeshManager::mSingleton->loadMesh(physics.c_str(), scale, false)
                : nullptr;
        if (mesh && mesh->getShape())
        {
            // This filtering is provisional for emitted particles: each emit method replaces group
            // and mask once it finds a body, walkable meshes included.
            mBody.reset(physicsWorld->createRigidBody(mesh->getShape(), start, kBodyGroup, kBodyMask));
            if (mBody)
            {
                mBody->setFriction(mesh->mFriction);
                mBody->setRestitution(mesh->mRestitution);
                if (mesh->mWalkable)
                    mBody->setCollisionFiltering(kWalkableGroup, kWalkableMask);
            }
        }
    }
    // With a body the node is left unplaced until the first update copies the body's matrix.
    // Without one, the given orientation shows only until the first step, which draws the tilt and
    // spin angles instead.
    if (!mBody && mNode)
        mNode->setTransform(position.x, position.y, position.z, orientation.x, orientation.y, orientation.z,
                            orientation.w, scale, scale, scale);

    if (mNode)
    {
        float minX, minY, minZ, maxX, maxY, maxZ;
        mNode->getLocalAABB(&minX, &minY, &minZ, &maxX, &maxY, &maxZ);
        // Used later as the distance to sink; without a node it keeps its default.
        mHeight = maxY - minY;
    }
    // Maps a fraction to a symmetric range, so 0.75 gives half of kMaxTilt and 0.25 gives minus
    // half. The tilts are read only in the bodyless step.
    mTiltX = (Tovk::randomFraction() * 2.0f - 1.0f) * kMaxTilt;
    mTiltZ = (Tovk::randomFraction() * 2.0f - 1.0f) * kMaxTilt;
}

cMeshParticleEntry::~cMeshParticleEntry()
{
    mNode.reset();
    mBody.reset();
}

void cMeshParticleEntry::update(float dt)
{
    if (!mBody)
    {
        stepSimulation(dt);
        return;
    }
    btTransform transform = mBody->getMatrix();
    // The body's matrix holds only rotation and position, as its shape was loaded already scaled,
    // so the model's scale has to be put into the basis here.
    if (mScale != 1.0f)
    {
        btMatrix3x3& basis = transform.getBasis();
        for (int row = 0; row < 3; ++row)
            basis[row] *= mScale;
    }
    float m[16];
    transform.getOpenGLMatrix(m);
    // Elements 12 to 14 are the translation of a column-major matrix. The offset goes into this
    // copy only, so a sinking model leaves its body where it is.
    m[12] += mRenderOffset.x;
    m[13] += mRenderOffset.y;
    m[14] += mRenderOffset.z;
    if (mNode)
        mNode->setTransformMatrix(m);
}

void cMeshParticleEntry::stepSimulation(float dt)
{
    // Velocity is advanced before position, so the step already moves with the new speed.
    mVelocity += mGravity * dt;
    mPosition += mVelocity * dt;

    bool resting = false;
    if (mTerrainWorld)
    {
        const float ground = mTerrainWorld->getGroundHeight(mPosition.x, mPosition.y, mPosition.z);
        // The test is strict: a particle exactly at ground height does not count as resting in
        // this step. Landing clears the velocity, but gravity keeps acting in later steps.
        if (mPosition.y < ground)
        {
            mPosition.y = ground;
            mLanded = true;
            mVelocity = Tovk::vec3(0.0f, 0.0f, 0.0f);
            resting = true;
        }
        else if (!mLanded && mSpinning)
        {
            // The angle turns at a constant rate while airborne. mLanded is not cleared here, so
            // the first contact ends the turning, and without a terrain world it never starts.
            mSpinAngle -= kSpinSlowdown * dt;
        }
    }
    // Spreading widens x and z only and goes on just in steps that ended on the ground.
    if (mSpreadsOnGround && resting)
        mGroundSpread += kGroundSpreadRate * dt;

    if (!mNode)
        return;
    const Tovk::vec3 drawn = mPosition + mRenderOffset;
    const tPlacement placement = {drawn.x,
                                  drawn.y,
                                  drawn.z,
                                  mTiltX,
                                  mSpinAngle,
                                  mTiltZ,
                                  mScale * mGroundSpread,
                                  mScale,
                                  mScale * mGroundSpread};
    if (changesPlacement(placement))
        mNode->setTransform(placement[0], placement[1], placement[2], placement[3], placement[4],
                            placement[5], placement[6], placement[7], placement[8]);
}

// Returning true also records the placement as current, so the caller must then really apply it.
// The first call returns true whatever the values, which replaces the constructor's placement.
bool cMeshParticleEntry::changesPlacement(const tPlacement& placement)
{
    // Compared bit for bit, so that even a zero that turns negative places the node again.
    if (mPlaced && std::memcmp(placement.data(), mPlacement.data(), sizeof(tPlacement)) == 0)
        return false;
    mPlacement = placement;
    mPlaced = true;
    return true;
}

// ---- cMeshParticleSystem ------------------------------------------------------------------------

cMeshParticleSystem::cMeshParticleSystem(Tovk::cGameWorld* world) : mWorld(world) {}

cMeshParticleSystem::~cMeshParticleSystem()
{
    cleanUp();
    for (cMeshParticleType* type : mTypes)
        delete type;
    mTypes.clear();
}

// Creates the resource on first use, so registering a type does not touch its model. While there
// is no handle, each call constructs it again. The reference points into the type and is valid as
// long as the type is.
Tovk::cRenderResModel& cMeshParticleType::modelResource()
{
    if (!mModelResource.getHandle())
        mModelResource = Tovk::cRenderResModel(mModel.c_str(), 0);
    return mModelResource;
}

// Ids are not checked for duplicates: a second type with the same id is stored but never found, as
// the lookup returns the first match.
void cMeshParticleSystem::addType(int id, std::string model, std::string physics, float scale)
{
    auto* type = new cMeshParticleType();
    type->mModel = std::move(model);
    type->mPhysics = std::move(physics);
    type->mId = id;
    type->mScale = scale;
    mTypes.push_back(type);
    // The result is dropped; each particle asks again with its type's own scale.
    if (Tovk::cPhysicsMeshManager::mSingleton)
        Tovk::cPhysicsMeshManager::mSingleton->loadMesh(type->mPhysics.c_str(), 1.0f, false);
}

cMeshParticleType* cMeshParticleSystem::getTypeByID(int id)
{
    for (cMeshParticleType* type : mTypes)
        if (type->mId == id)
            return type;
    return nullptr;
}

// An unknown type id emits nothing. The velocity acts only through the body, so a type without
// physics ignores it.
void cMeshParticleSystem::emitParticle(Tovk::vec3 position, Tovk::vec3 velocity, int typeId, float life)
{
    cMeshParticleType* type = getTypeByID(typeId);
    if (!type)
        return;
    auto* entry = new cMeshParticleEntry(life, position, Tovk::quat(), type->mScale, type->modelResource(),
                                         type->mPhysics, mWorld);
    mParticles.push_back(entry);
    if (entry->mBody)
    {
        entry->mBody->setLinearVelocity(toBt(velocity));
        entry->mBody->setCollisionFiltering(kDebrisGroup, kDebrisMask);
    }
}

void cMeshParticleSystem::emitParticle(Tovk::vec3 position, Tovk::quat orientation, Tovk::vec3 velocity,
                                       Tovk::vec3 angularVelocity, int typeId, float life)
{
    cMeshParticleType* type = getTypeByID(typeId);
    if (!type)
        return;
    auto* entry = new cMeshParticleEntry(life, position, orientation, type->mScale, type->modelResource(),
                                         type->mPhysics, mWorld);
    mParticles.push_back(entry);
    if (entry->mBody)
    {
        entry->mBody->setLinearVelocity(toBt(velocity));
        entry->mBody->setAngularVelocity(toBt(angularVelocity));
        entry->mBody->setCollisionFiltering(kDebrisGroup, kDebrisMask);
    }
}

void cMeshParticleSystem::emitParticle(Tovk::vec3 position, Tovk::vec3 velocity, Tovk::vec3 angularVelocity,
                                       int typeId, float life)
{
    cMeshParticleType* type = getTypeByID(typeId);
    if (!type)
        return;
    auto* entry = new cMeshParticleEntry(life, position, Tovk::quat(), type->mScale, type->modelResource(),
                                         type->mPhysics, mWorld);
    mParticles.push_back(entry);
    if (entry->mBody)
    {
        entry->mBody->setLinearVelocity(toBt(velocity));
        entry->mBody->setAngularVelocity(toBt(angularVelocity));
        entry->mBody->setCollisionFiltering(kDebrisGroup, kLooseDebrisMask);
        // Keeps the body from falling asleep, so it is simulated until the particle is deleted.
        entry->mBody->disableDeactivation();
    }
}

namespace
{

// The loose set-up that coloured and user debris share: swept collisions so fast gore does not tunnel
// through the ground, and a grip that keeps it from sliding away.
void setUpLooseBody(Tovk::BulletRigidBody& body, const Tovk::vec3& velocity,
                    const Tovk::vec3& angularVelocity)
{
    body.setCCDParams(kMotionThreshold, kSweptSphereRadius);
    body.setLinearVelocity(toBt(velocity));
    body.setAngularVelocity(toBt(angularVelocity));
    body.setCollisionFiltering(kDebrisGroup, kLooseDebrisMask);
    // Overrides the friction the constructor took from the physics mesh.
    body.setFriction(kColourFriction);
    body.wake();
}

} // namespace

void cMeshParticleSystem::emitParticleColor(Tovk::vec3 position, Tovk::vec3 velocity,
                                            Tovk::vec3 angularVelocity, Tovk::vec3 colour, int typeId,
                                            float life, bool physical, bool spreads, float spin)
{
    cMeshParticleType* type = getTypeByID(typeId);
    if (!type)
        return;
    // A named empty string lets the choice below yield a reference to either string without a
    // copy; an empty name means no body is created.
    std::string noPhysics;
    auto* entry = new cMeshParticleEntry(life, position, Tovk::quat(), type->mScale, type->modelResource(),
                                         physical ? type->mPhysics : noPhysics, mWorld);
    mParticles.push_back(entry);
    entry->mSpreadsOnGround = spreads;
    // The test is for the body, not for the physical flag, so a piece whose body could not be made
    // also moves by itself. The spin applies only there, and the angular velocity only to a body.
    if (entry->mBody)
    {
        setUpLooseBody(*entry->mBody, velocity, angularVelocity);
    }
    else
    {
        entry->mVelocity = velocity;
        entry->mGravity = Tovk::vec3(0.0f, kSimulatedGravity, 0.0f);
        entry->mSpinAngle = spin;
        entry->mSpinning = std::fabs(spin) > kSpinEpsilon;
    }
    if (entry->mNode)
        entry->mNode->setInstanceParam(colour.x, colour.y, colour.z, 1.0f);
}

// The system keeps ownership of the returned entry. The pointer dangles once update removes the
// particle at the end of its life or cleanUp runs, so callers must not delete or outlive it.
cMeshParticleEntry* cMeshParticleSystem::emitUserParticle(std::string model, std::string physics,
                                                          Tovk::vec3 position, Tovk::quat orientation,
                                                          Tovk::vec3 velocity, Tovk::vec3 angularVelocity,
                                                          float life)
{
    Tovk::cRenderResModel resource(model.c_str(), 0);
    auto* entry = new cMeshParticleEntry(life, position, orientation, 1.0f, resource, physics, mWorld);
    mParticles.push_back(entry);
    if (entry->mBody)
        setUpLooseBody(*entry->mBody, velocity, angularVelocity);
    return entry;
}

// The distances must shrink from stage to stage, since each later stage really reads the entry or
// node that an earlier one only requested.
void cMeshParticleSystem::prefetchAhead(size_t i) const
{
    // The pieces, their nodes and the scene's nodes lie scattered on the heap, and the caches hold
    // few of them by the time the world updates: each stage asks for what the stage before brought in.
    const size_t count = mParticles.size();
    if (i + kPrefetchEntryAhead < count)
        platform::prefetchBytes(mParticles[i + kPrefetchEntryAhead], sizeof(cMeshParticleEntry));
    if (i + kPrefetchNodeAhead < count)
    {
        const cMeshParticleEntry* entry = mParticles[i + kPrefetchNodeAhead];
        // Prefetching a null pointer does not fault, so a missing node or body needs no test here.
        __builtin_prefetch(entry->mNode.get());
        __builtin_prefetch(entry->mBody.get());
    }
    if (i + kPrefetchSceneNodeAhead < count)
        if (const Tovk::cRenderNodeModel* node = mParticles[i + kPrefetchSceneNodeAhead]->mNode.get())
            r3dPrefetchNode(node->getHandle());
    if (i + kPrefetchSubNodesAhead < count)
        if (const Tovk::cRenderNodeModel* node = mParticles[i + kPrefetchSubNodesAhead]->mNode.get())
            r3dPrefetchModelSubNodes(node->getHandle());
}

void cMeshParticleSystem::update(float dt)
{
    for (size_t i = 0; i < mParticles.size();)
    {
        prefetchAhead(i);
        cMeshParticleEntry* entry = mParticles[i];
        entry->update(dt);
        entry->mAge += dt;
        // With a life of 10 and a sink time of 2, sinking starts after age 8. The index spreads
        // the speed between 1 and 1.5 times height over sink time: index 0 gives 1, index 1 gives
        // 1.1352, index 2 gives 1.2704. The new offset is drawn in the next update.
        if (mSinkTime > 0.0f && entry->mAge > entry->mLife - mSinkTime)
            entry->mRenderOffset.y -=
                (entry->mHeight / mSinkTime) * (1.0f + std::fmod(float(i) * kSinkSpread, 0.5f)) * dt;
        // A particle whose model never loaded has no node and stays until cleanUp, as the node is
        // what marks a live particle for removal.
        if (entry->mAge >= entry->mLife && entry->mNode)
        {
            delete entry;
            // Erasing moves the next particle to index i, so the loop continues without advancing.
            mParticles.erase(mParticles.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
}

// Types stay registered, so emitting can go on afterwards.
void cMeshParticleSystem::cleanUp()
{
    for (cMeshParticleEntry* entry : mParticles)
        delete entry;
    mParticles.clear();
}
