/*
 * Runs one Bullet simulation: it builds the library world from its parts, steps it, casts rays
 * through it and cuts bodies loose from it. init picks a soft-body or a rigid world by one flag,
 * and mSoftBodyMode then decides which casts and clean-ups apply. Everything else works through
 * the shared mDynamicsWorld, mBroadphase and mDispatcher, so init comes first and destroy last.
 * detachBody cuts a body's constraints and rope anchors, removeManifoldsForBody drops its
 * contacts, and retireBody puts off its deletion until destroy.
 */
#include "Core/physics/PhysicsWorld.h"

#include "Core/engine/cLogger.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletSoftBody.h"
#include "Core/physics/TovkMotionState.h"
#include "Core/physics/cDiscreteDynamicsWorld.h"
#include "Core/physics/cSoftRigidDynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletSoftBody/btSoftBodyRigidBodyCollisionConfiguration.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace Tovk
{

namespace
{

constexpr int kManifoldPoolSize = 4096;
constexpr int kAlgorithmPoolSize = 4096;
constexpr int kSolverMode = SOLVER_USE_WARMSTARTING | SOLVER_SIMD; // 260
constexpr float kDefaultErp = 0.2f;
constexpr float kSoftErp = 0.8f;
constexpr float kSoftCfm = 0.8f;
constexpr float kWarmStartingFactor = 0.05f;
constexpr int kSdfHashSize = 2383;
constexpr int kSdfLifetime = 256;
const btVector3 kRopeGravity(0.0f, -10.0f, 0.0f); // ropes are tuned to it, whatever the map's gravity
constexpr float kPlaneFriction = 0.85f;

/// The contacts the dynamics world predicts for bodies under continuous collision detection. They
/// belong to no pair: the world keeps them in a list of its own and releases them at its next step.
struct cPredictiveManifolds : btDiscreteDynamicsWorld
{
    // The list is protected in the library. Naming it through a derived struct is allowed and
    // yields a pointer to a member of the base, which then works on any discrete world; no
    // cPredictiveManifolds object is ever made.
    static btAlignedObjectArray<btPersistentManifold*>& of(btDiscreteDynamicsWorld& world)
    {
        return world.*(&cPredictiveManifolds::m_predictiveManifolds);
    }
};

/// A closest-hit ray whose groups and masks are compared as 16-bit values.
class cClosestRay : public btCollisionWorld::ClosestRayResultCallback
{
public:
    cClosestRay(const btVector3& from, const btVector3& to, short group, short mask)
        : ClosestRayResultCallback(from, to)
    {
        m_collisionFilterGroup = BulletFilterCallback::toFilterBits(group);
        m_collisionFilterMask = BulletFilterCallback::toFilterBits(mask);
        m_flags = 0;
    }

    // Replaces the library's default filter test, so the 16-bit values set in the constructor are
    // judged by groupsMeet.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return BulletFilterCallback::groupsMeet(m_collisionFilterGroup, m_collisionFilterMask,
                                                proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
    }
};

// A body waiting to be put to sleep still counts as active; a sleeping one, or one with its
// simulation disabled, does not.
bool isActiveState(int state)
{
    return state == ACTIVE_TAG || state == WANTS_DEACTIVATION || state == DISABLE_DEACTIVATION;
}

} // namespace

PhysicsWorld::PhysicsWorld() = default;

PhysicsWorld::~PhysicsWorld()
{
    destroy();
}

void PhysicsWorld::init(const vec3& gravity, int numIterations, bool continuous, bool softBody)
{
    // A second init changes nothing, not even the gravity; destroy has to run before the world can
    // be built anew.
    if (mDynamicsWorld)
        return;
    mSoftBodyMode = softBody;

    btDefaultCollisionConstructionInfo construction;
    construction.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    construction.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    construction.m_useEpaPenetrationAlgorithm = true;
    // The soft-body configuration adds the collision algorithms for soft against rigid and soft
    // against soft, which the default one lacks.
    if (softBody)
        mCollisionConfiguration = new btSoftBodyRigidBodyCollisionConfiguration(construction);
    else
        mCollisionConfiguration = new btDefaultCollisionConfiguration(construction);
    mDispatcher = new btCollisionDispatcher(mCollisionConfiguration);
    mBroadphase = new btDbvtBroadphase();
    mSolver = new btSequentialImpulseConstraintSolver();

    // Made in both modes, but only soft-body mode fills in its dispatcher, broadphase and gravity.
    mSoftBodyWorldInfo = new btSoftBodyWorldInfo();
    if (softBody)
    {
        mSoftBodyWorldInfo->m_dispatcher = mDispatcher;
        mSoftBodyWorldInfo->m_broadphase = mBroadphase;
        mDynamicsWorld =
            new cSoftRigidDynamicsWorld(mDispatcher, mBroadphase, mSolver, mCollisionConfiguration);
        mSoftBodyWorldInfo->m_sparsesdf.Reset();
        mSoftBodyWorldInfo->m_gravity = kRopeGravity;
        mSoftBodyWorldInfo->m_sparsesdf.Initialize(kSdfHashSize);
    }
    else
    {
        mDynamicsWorld =
            new cDiscreteDynamicsWorld(mDispatcher, mBroadphase, mSolver, mCollisionConfiguration);
    }

    // The pair cache only borrows this callback, as it does the ghost one below, so destroy
    // deletes both after the broadphase.
    mFilterCallback = new BulletFilterCallback();
    mBroadphase->getOverlappingPairCache()->setOverlapFilterCallback(mFilterCallback);

    btContactSolverInfo& solverInfo = mDynamicsWorld->getSolverInfo();
    solverInfo.m_solverMode = kSolverMode;
    solverInfo.m_numIterations = numIterations;
    solverInfo.m_erp = kDefaultErp;
    // Only this share of the last step's contact impulse is carried over: an impulse of 100 starts
    // the next solve at 5.
    solverInfo.m_warmstartingFactor = kWarmStartingFactor;
    mDynamicsWorld->getDispatchInfo().m_useContinuous = continuous;

    mDynamicsWorld->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
    // The library now refreshes the bounds of active objects only, so moving a sleeping or static
    // body needs its bounds updated separately.
    mDynamicsWorld->setForceUpdateAllAabbs(false);

    // Without this callback, ghost objects would not be told which objects overlap them.
    mGhostPairCallback = new btGhostPairCallback();
    mBroadphase->getOverlappingPairCache()->setInternalGhostPairCallback(mGhostPairCallback);
}

// Takes the parts down from users to used: objects leave while the world still works, and the
// world goes before the solver, dispatcher, broadphase and configuration it points to. Each
// pointer is cleared, so a second call, such as the destructor's after an explicit destroy, finds
// nothing to free.
void PhysicsWorld::destroy()
{
    if (mDynamicsWorld)
        deleteWorldObjects();
    for (btRigidBody* body : mRetiredBodies)
        delete body;
    mRetiredBodies.clear();
    delete mDynamicsWorld;
    mDynamicsWorld = nullptr;
    delete mSolver;
    mSolver = nullptr;
    delete mDispatcher;
    mDispatcher = nullptr;
    delete mBroadphase;
    mBroadphase = nullptr;
    delete mCollisionConfiguration;
    mCollisionConfiguration = nullptr;
    delete mFilterCallback;
    mFilterCallback = nullptr;
    delete mGhostPairCallback;
    mGhostPairCallback = nullptr;
    // Library bodies do not own their shapes, so the planes' shapes are freed here, after the
    // bodies that used them.
    for (btCollisionShape* shape : mPlaneShapes)
        delete shape;
    mPlaneShapes.clear();
    if (mSoftBodyWorldInfo)
    {
        mSoftBodyWorldInfo->m_sparsesdf.Reset();
        mSoftBodyWorldInfo->m_sparsesdf.cells.clear();
        delete mSoftBodyWorldInfo;
        mSoftBodyWorldInfo = nullptr;
    }
}

// Frees the objects still in the world, whoever made them, with their motion states. A
// BulletRigidBody or BulletSoftBody wrapper must therefore be gone by now, or it would be left
// pointing at a deleted object.
void PhysicsWorld::deleteWorldObjects()
{
    btCollisionObjectArray& objects = mDynamicsWorld->getCollisionObjectArray();
    // Each removal shrinks the array, so walking down from the end keeps the remaining indices
    // valid.
    for (int i = objects.size() - 1; i >= 0; --i)
    {
        btCollisionObject* object = objects[i];
        btRigidBody* body = btRigidBody::upcast(object);
        if (body && body->getMotionState())
            delete body->getMotionState();
        // A soft body is also in the soft world's own list, and removeSoftBody takes it out of
        // both.
        if (btSoftBody* soft = btSoftBody::upcast(object); soft && mSoftBodyMode)
            static_cast<btSoftRigidDynamicsWorld*>(mDynamicsWorld)->removeSoftBody(soft);
        else
            mDynamicsWorld->removeCollisionObject(object);
        delete object;
    }
}

void PhysicsWorld::step(float dt, int maxSubSteps)
{
    // The library advances in whole steps of kFixedStep and carries the remainder over. Time
    // beyond maxSubSteps of them is dropped, so a long frame slows the simulation instead of
    // piling up work. init must have run.
    mDynamicsWorld->stepSimulation(dt, maxSubSteps, kFixedStep);
    // Cached distance-field cells that no soft body has used for 256 calls are freed, which keeps
    // the cache from growing without end.
    if (mSoftBodyMode)
        mSoftBodyWorldInfo->m_sparsesdf.GarbageCollect(kSdfLifetime);
}

BulletRigidBody* PhysicsWorld::createRigidBody(BulletShape* shape, const btTransform& transform, short group,
                                               short mask)
{
    // The caller owns the wrapper, although the library body inside it also sits in the world's
    // object list.
    auto* body = new BulletRigidBody(this);
    body->init(shape, transform, group, mask);
    return body;
}

BulletSoftBody* PhysicsWorld::createSoftBodyRope(const btVector3& from, const btVector3& to, int resolution,
                                                 int fixeds, float mass)
{
    auto* rope = new BulletSoftBody(this);
    rope->initRope(from, to, resolution, fixeds, mass);
    return rope;
}

// Makes a static ground plane through the origin, facing up y. The caller only borrows the body:
// it stays in the world, and destroy frees it with its motion state and shape.
btRigidBody* PhysicsWorld::createPlane()
{
    auto* shape = new btStaticPlaneShape(btVector3(0.0f, 1.0f, 0.0f), 0.0f);
    mPlaneShapes.push_back(shape);
    auto* motionState = new TovkMotionState(btTransform::getIdentity());
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, motionState, shape);
    auto* body = new btRigidBody(info);
    body->setFriction(kPlaneFriction);
    body->setRestitution(0.0f);
    mDynamicsWorld->addRigidBody(body);
    // The proxy exists only once the body is in the world, and addRigidBody gives it the library's
    // default static filter, so the engine's group and mask are written afterwards.
    body->getBroadphaseHandle()->m_collisionFilterGroup = kPlaneGroup;
    body->getBroadphaseHandle()->m_collisionFilterMask = BulletFilterCallback::toFilterBits(kAllGroups);
    return body;
}

sPhysicsRayResult PhysicsWorld::castRay(const btVector3& from, const btVector3& to, short mask) const
{
    return castRay(from, to, kRayGroup, mask);
}

sPhysicsRayResult PhysicsWorld::castRay(const btVector3& from, const btVector3& to, short group,
                                        short mask) const
{
    // A miss returns this result untouched, so callers look at hit before the other fields.
    sPhysicsRayResult result;
    cClosestRay ray(from, to, group, mask);
    mDynamicsWorld->rayTest(from, to, ray);
    if (ray.hasHit())
    {
        // The fraction runs along the ray: from y = 10 to y = 0, a hit at y = 4 gives 0.6.
        result.hitFraction = ray.m_closestHitFraction;
        result.hitPoint = ray.m_hitPointWorld;
        result.hitNormal = ray.m_hitNormalWorld;
        result.hit = true;
        // The game pushes what its rays hit, so the object comes back writable.
        result.object = const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
    return result;
}

void PhysicsWorld::setCCD(bool on)
{
    if (mDynamicsWorld)
        mDynamicsWorld->getDispatchInfo().m_useContinuous = on;
}

void PhysicsWorld::setNumIterations(int iterations)
{
    mDynamicsWorld->getSolverInfo().m_numIterations = iterations;
}

btVector3 PhysicsWorld::getGravity() const
{
    return mDynamicsWorld ? mDynamicsWorld->getGravity() : btVector3(0.0f, 0.0f, 0.0f);
}

// Ropes do not follow this: their gravity is in mSoftBodyWorldInfo, which is left alone.
void PhysicsWorld::setGravity(const btVector3& gravity)
{
    if (mDynamicsWorld)
        mDynamicsWorld->setGravity(gravity);
}

void PhysicsWorld::addConstraint(btTypedConstraint* constraint)
{
    // With false, the linked bodies go on colliding with each other. The world only borrows the
    // constraint and never deletes it.
    mDynamicsWorld->addConstraint(constraint, false);
}

void PhysicsWorld::removeConstraint(btTypedConstraint* constraint)
{
    mDynamicsWorld->removeConstraint(constraint);
}

btSoftRigidDynamicsWorld* PhysicsWorld::getBulletSoftBodyWorld() const
{
    // The cast is valid only for the world type that init builds in soft-body mode, hence the
    // check. The result is also null after destroy.
    return mSoftBodyMode ? static_cast<btSoftRigidDynamicsWorld*>(mDynamicsWorld) : nullptr;
}

// Drops the contacts that name the body, so none keeps a pointer to it. The overlapping pairs
// themselves stay in the cache, and a body that remains in the world gets new contacts at a later
// step.
void PhysicsWorld::removeManifoldsForBody(btRigidBody* body)
{
    // A pair's collision algorithm owns its manifold and releases it when it goes, so releasing that
    // manifold here as well would free it twice: the body's pairs drop their algorithms first.
    if (btBroadphaseProxy* proxy = body->getBroadphaseHandle())
        mBroadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, mDispatcher);
    // A predicted contact of a fast body is released by the world at its next step: it leaves the
    // world's list before it is released here, or the world would release it a second time.
    if (auto* discrete = dynamic_cast<btDiscreteDynamicsWorld*>(mDynamicsWorld))
    {
        btAlignedObjectArray<btPersistentManifold*>& predicted = cPredictiveManifolds::of(*discrete);
        for (int k = predicted.size() - 1; k >= 0; --k)
            if (predicted[k]->getBody0() == body || predicted[k]->getBody1() == body)
            {
                // The entry swapped into k comes from the end, which this downward walk has
                // already checked. The manifold is only unlisted here; the loop below releases it
                // through the dispatcher.
                predicted.swap(k, predicted.size() - 1);
                predicted.pop_back();
            }
    }
    // Releasing a manifold moves the last one into its slot, so the same index is looked at again.
    int i = 0;
    while (i < mDispatcher->getNumManifolds())
    {
        btPersistentManifold* manifold = mDispatcher->getManifoldByIndexInternal(i);
        if (manifold->getBody0() == body || manifold->getBody1() == body)
            mDispatcher->releaseManifold(manifold);
        else
            ++i;
    }
}

int PhysicsWorld::getNumActiveBodies() const
{
    int count = 0;
    const btCollisionObjectArray& objects = mDynamicsWorld->getCollisionObjectArray();
    // Soft bodies and ghost objects share this array and are left out by the upcast.
    for (int i = 0; i < objects.size(); ++i)
        if (btRigidBody::upcast(objects[i]) && isActiveState(objects[i]->getActivationState()))
            ++count;
    return count;
}

// Takes the z part from every rigid body's velocity and leaves only its spin about y: a velocity
// of (3, -1, 2) becomes (3, -1, 0), and a spin of (1, 2, 3) becomes (0, 2, 0). Positions are not
// corrected and later forces can bring the motion back, so the effect lasts only while it is
// called again.
void PhysicsWorld::limitBodiesX()
{
    btCollisionObjectArray& objects = mDynamicsWorld->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
    {
        btRigidBody* body = btRigidBody::upcast(objects[i]);
        if (!body)
            continue;
        btVector3 linear = body->getLinearVelocity();
        linear.setZ(0.0f);
        body->setLinearVelocity(linear);
        btVector3 angular = body->getAngularVelocity();
        angular.setX(0.0f);
        angular.setZ(0.0f);
        body->setAngularVelocity(angular);
    }
}

void PhysicsWorld::setGlobalErpCfmType(eGlobalERPCFMType::Enum type)
{
    if (!mDynamicsWorld)
        return;
    btContactSolverInfo& info = mDynamicsWorld->getSolverInfo();
    if (type == eGlobalERPCFMType::Default)
        info.m_erp = kDefaultErp;
    else if (type == eGlobalERPCFMType::SoftContacts)
    {
        // An ERP of 0.8 asks the solver to correct 80% of the remaining error in a step, where 0.2
        // asks for 20%. A global CFM above zero lets constraints yield under load.
        info.m_erp = kSoftErp;
        info.m_globalCfm = kSoftCfm;
    }
}

// Cuts the body out of its constraints and, in soft-body mode, its rope anchors. The result is
// true when a constraint named the body; anchors alone leave it false.
bool PhysicsWorld::detachBody(btRigidBody* body)
{
    bool named = false;
    // The world keeps no per-body list of the constraints it solves (bodies list only those added with
    // their collisions off), so every constraint is looked at; taking one out shifts the later ones.
    for (int i = mDynamicsWorld->getNumConstraints() - 1; i >= 0; --i)
    {
        btTypedConstraint* constraint = mDynamicsWorld->getConstraint(i);
        if (&constraint->getRigidBodyA() != body && &constraint->getRigidBodyB() != body)
            continue;
        // The constraint is switched off and unlinked but not deleted, since its owner may still
        // hold it.
        constraint->setEnabled(false);
        mDynamicsWorld->removeConstraint(constraint);
        named = true;
    }
    // Constraints the world does not hold may still be listed on the body.
    while (body->getNumConstraintRefs() > 0)
    {
        // Removing a constraint from the world above also drops its reference here, so only the
        // others are left. Each pass takes one away, which ends the loop.
        btTypedConstraint* constraint = body->getConstraintRef(body->getNumConstraintRefs() - 1);
        constraint->setEnabled(false);
        body->removeConstraintRef(constraint);
        named = true;
    }
    if (mSoftBodyMode)
        detachSoftAnchors(body);
    return named;
}

// Needs soft-body mode, as the world pointer is used without a check; detachBody tests the mode
// first.
void PhysicsWorld::detachSoftAnchors(btRigidBody* body)
{
    btSoftBodyArray& softBodies = getBulletSoftBodyWorld()->getSoftBodyArray();
    for (int s = 0; s < softBodies.size(); ++s)
    {
        btSoftBody* soft = softBodies[s];
        for (int a = soft->m_anchors.size() - 1; a >= 0; --a)
        {
            if (soft->m_anchors[a].m_body != body)
                continue;
            // Clearing the attachment mark frees the node to move as an ordinary one once its
            // anchor is gone.
            soft->m_anchors[a].m_node->m_battach = 0;
            soft->m_anchors.removeAtIndex(a);
        }
        // Anchoring can list the body as one the rope must not collide with, and that pointer must
        // not outlast the body.
        soft->m_collisionDisabledObjects.remove(body);
    }
}

// Takes ownership of the body until destroy. It must already be out of the world, or
// deleteWorldObjects would delete it first and destroy would then free it again.
void PhysicsWorld::retireBody(btRigidBody* body)
{
    mRetiredBodies.push_back(body);
}

btThreadSupportInterface* PhysicsWorld::createSolverThreadSupport(int numThreads)
{
    // The library build on this platform exports no thread support of its own to build on; the
    // sequential solver is used, as it is everywhere in the game.
    cLogger::logInternal(eLogSeverity::CodeWarning, "physics",
                         "No solver thread support for %d threads in this physics library", numThreads);
    // Callers get null for every thread count and have to go on without thread support.
    return nullptr;
}

} // namespace Tovk
