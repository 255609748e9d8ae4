/*
 * Wraps one Bullet rigid body: init() builds it from a shape and adds it to the world given to the
 * constructor, later calls forward to it, and destroyBody() takes it out again. The pose is held
 * twice, by the motion state and by the body, and the matrix calls differ in which of them they
 * touch. Calls that test mBody do nothing or return a fallback without a body; the rest, such as
 * the velocity and force calls, need a successful init() first.
 */
#include "Core/physics/BulletRigidBody.h"

#include "Core/physics/BulletFilterCallback.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/TovkMotionState.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>

namespace Tovk
{

namespace
{
constexpr float kFriction = 0.5f;
constexpr float kLinearSleepingThreshold = 0.8f;  // m/s
constexpr float kAngularSleepingThreshold = 1.0f; // rad/s

// The basis is all zeros rather than the identity, so this transform maps every point to the
// origin.
btTransform zeroTransform()
{
    btTransform transform;
    transform.setBasis(btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0));
    transform.setOrigin(btVector3(0, 0, 0));
    return transform;
}
} // namespace

// Works once per body: a second call, or a shape without a Bullet shape, changes nothing. Mass 0
// gives a static body in Bullet, for which the inertia stays zero.
void BulletRigidBody::init(BulletShape* shape, const btTransform& transform, short group, short mask)
{
    if (mBody || !shape || !shape->getBulletShape())
        return;
    btCollisionShape* collisionShape = shape->getBulletShape();
    const float mass = shape->getMass();
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass != 0.0f)
        collisionShape->calculateLocalInertia(mass, inertia);

    mMotionState = new TovkMotionState(transform);
    // Bullet reads the starting pose from the motion state, so that must exist before the body
    // does.
    btRigidBody::btRigidBodyConstructionInfo info(mass, mMotionState, collisionShape, inertia);
    info.m_linearDamping = 0.0f;
    info.m_angularDamping = 0.0f;
    info.m_friction = kFriction;
    info.m_rollingFriction = 0.0f;
    info.m_restitution = 0.0f;
    info.m_linearSleepingThreshold = kLinearSleepingThreshold;
    info.m_angularSleepingThreshold = kAngularSleepingThreshold;
    info.m_additionalDamping = false;
    mBody = new btRigidBody(info);
    mShape = shape;
    // Paired with removeUser() in destroyBody(); the body uses the shape without owning it.
    mShape->addUser();

    if (mWorld && mWorld->mDynamicsWorld)
        mWorld->mDynamicsWorld->addRigidBody(mBody, BulletFilterCallback::toFilterBits(group),
                                             BulletFilterCallback::toFilterBits(mask));
    // Added with OR, so the static flag Bullet sets for mass 0 survives.
    mBody->setCollisionFlags(mBody->getCollisionFlags() | eCollisionFlag::CustomMaterialCallback);
    mMaterialId = shape->getMaterial();
}

// Counts wrappers, including those whose init() has not run; atomic, so concurrent changes are not
// lost.
std::atomic<int> BulletRigidBody::sLiveCount{0};

BulletRigidBody::BulletRigidBody(PhysicsWorld* world) : mWorld(world)
{
    ++sLiveCount;
}

BulletRigidBody::~BulletRigidBody()
{
    --sLiveCount;
    destroyBody();
}

// Runs at most once per body, since mBody is null afterwards. mWorld is cleared too, so a later
// init() would build a body that belongs to no world.
void BulletRigidBody::destroyBody()
{
    if (!mBody)
        return;
    delete mMotionState;
    mMotionState = nullptr;
    mBody->setMotionState(nullptr);
    bool keepMemory = false;
    if (mWorld && mWorld->mDynamicsWorld)
    {
        // Manifolds hold plain pointers to the body, so they go while it still exists.
        mWorld->removeManifoldsForBody(mBody);
        keepMemory = mWorld->detachBody(mBody);
    }
    mBody->setUserPointer(nullptr);
    if (mWorld && mWorld->mDynamicsWorld)
        mWorld->mDynamicsWorld->removeRigidBody(mBody);
    // A body that constraints still point to is handed to the world instead of being deleted, so
    // its memory outlives this wrapper.
    if (keepMemory)
        mWorld->retireBody(mBody);
    else
        delete mBody;
    if (mShape)
        mShape->removeUser();
    mBody = nullptr;
    mWorld = nullptr;
}

// Reads the pose the motion state reports, not the body's own, and needs a body, as mMotionState
// is null after destroyBody().
btTransform BulletRigidBody::getMatrix() const
{
    btTransform transform;
    mMotionState->getWorldTransform(transform);
    return transform;
}

btTransform BulletRigidBody::getMatrixNow() const
{
    return mBody ? mBody->getWorldTransform() : zeroTransform();
}

// The pose is read back from the motion state before it goes to the body, so both hold what the
// motion state reports. The bounding box is refreshed at once, so the broadphase need not wait for
// the next step.
void BulletRigidBody::setMatrix(const btTransform& transform)
{
    if (!mBody)
        return;
    mMotionState->setWorldTransform(transform);
    btTransform stored;
    mMotionState->getWorldTransform(stored);
    mBody->setWorldTransform(stored);
    if (mWorld && mWorld->mDynamicsWorld)
        mWorld->mDynamicsWorld->updateSingleAabb(mBody);
}

// Moves only the body: the motion state keeps its old pose, and the bounding box is not refreshed
// here.
void BulletRigidBody::setMatrixNow(const btTransform& transform)
{
    if (mBody)
        mBody->setCenterOfMassTransform(transform);
}

// Bullet stores the inverse mass: 0.25 gives 4, and 0, an immovable body, gives 0 instead of a
// division by zero.
float BulletRigidBody::getMass() const
{
    const float inverse = mBody->getInvMass();
    return inverse == 0.0f ? 0.0f : 1.0f / inverse;
}

const btVector3& BulletRigidBody::getLinearVelocity() const
{
    return mBody->getLinearVelocity();
}

const btVector3& BulletRigidBody::getAngularVelocity() const
{
    return mBody->getAngularVelocity();
}

void BulletRigidBody::setLinearVelocity(const btVector3& velocity)
{
    mBody->setLinearVelocity(velocity);
}

void BulletRigidBody::setAngularVelocity(const btVector3& velocity)
{
    mBody->setAngularVelocity(velocity);
}

// relPos is the offset from the centre of mass in world axes. A spin of (0, 0, 2) at offset (1, 0,
// 0) adds (0, 2, 0) to the linear velocity.
btVector3 BulletRigidBody::getPointVel(const btVector3& relPos) const
{
    return mBody->getVelocityInLocalPoint(relPos);
}

void BulletRigidBody::setGravity(const btVector3& acceleration)
{
    mBody->setGravity(acceleration);
}

btVector3 BulletRigidBody::getGravity() const
{
    return mBody->getGravity();
}

// Forces gather until the step uses them, while applyImpulseAtPos() changes the velocity at once.
void BulletRigidBody::addForceAtPos(const btVector3& force, const btVector3& relPos)
{
    mBody->applyForce(force, relPos);
}

void BulletRigidBody::applyImpulseAtPos(const btVector3& impulse, const btVector3& relPos)
{
    mBody->applyImpulse(impulse, relPos);
}

void BulletRigidBody::addTorque(const btVector3& torque)
{
    mBody->applyTorque(torque);
}

// Replaces the whole flag set, dropping the material callback and trigger flags; setKinematic()
// keeps them.
void BulletRigidBody::setStaticObject()
{
    if (mBody)
        mBody->setCollisionFlags(eCollisionFlag::KinematicObject);
}

void BulletRigidBody::setKinematic()
{
    if (mBody)
        mBody->setCollisionFlags(mBody->getCollisionFlags() | eCollisionFlag::KinematicObject);
}

// A mass of 0 or less keeps the current one: with an inverse mass of 0.5, m becomes 2.
void BulletRigidBody::clearKinematic(float mass)
{
    if (!mBody)
        return;
    mBody->setCollisionFlags(mBody->getCollisionFlags() & ~eCollisionFlag::KinematicObject);
    const float inverse = mBody->getInvMass();
    const float m = mass > 0.0f ? mass : (inverse == 0.0f ? 0.0f : 1.0f / inverse);
    // The filter values are read now because removal from the world destroys the proxy.
    btBroadphaseProxy* proxy = mBody->getBroadphaseHandle();
    const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
    const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    mBody->getCollisionShape()->calculateLocalInertia(m, inertia);
    btDynamicsWorld* world = mWorld ? mWorld->mDynamicsWorld : nullptr;
    // Bullet sorts bodies into static and moving when they are added, so the mass changes while
    // the body is outside the world.
    if (world)
        world->removeRigidBody(mBody);
    mBody->setMassProps(m, inertia);
    mBody->updateInertiaTensor();
    if (world)
    {
        world->addRigidBody(mBody, group, mask);
        mBody->getBroadphaseHandle()->m_collisionFilterGroup = group;
        mBody->getBroadphaseHandle()->m_collisionFilterMask = mask;
    }
}

void BulletRigidBody::setTrigger()
{
    mBody->setCollisionFlags(mBody->getCollisionFlags() | eCollisionFlag::NoContactResponse);
}

void BulletRigidBody::clearTrigger()
{
    mBody->setCollisionFlags(mBody->getCollisionFlags() & ~eCollisionFlag::NoContactResponse);
}

bool BulletRigidBody::isTrigger() const
{
    return (mBody->getCollisionFlags() & eCollisionFlag::NoContactResponse) != 0;
}

void BulletRigidBody::setUserData(void* data)
{
    if (mBody)
        mBody->setUserPointer(data);
}

// Bullet ignores this plain activate() for static and kinematic bodies.
void BulletRigidBody::wake()
{
    if (mBody)
        mBody->activate();
}

// Forced, because Bullet's ordinary state change is ignored once deactivation is disabled.
void BulletRigidBody::sleep()
{
    if (mBody)
        mBody->forceActivationState(ISLAND_SLEEPING);
}

bool BulletRigidBody::isSleeping() const
{
    return !mBody || mBody->getActivationState() == ISLAND_SLEEPING;
}

void BulletRigidBody::disableDeactivation()
{
    mBody->setActivationState(DISABLE_DEACTIVATION);
}

// Has no effect after disableDeactivation(), since Bullet keeps that state until one is forced.
void BulletRigidBody::setActivationState(int state)
{
    mBody->setActivationState(state);
}

void BulletRigidBody::setSleepTresholds(float linear, float angular)
{
    if (mBody)
        mBody->setSleepingThresholds(linear, angular);
}

// Stops the motion and drops gathered forces; the pose stays.
void BulletRigidBody::reset()
{
    if (!mBody)
        return;
    mBody->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    mBody->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    mBody->clearForces();
}

// Writes straight into the broadphase proxy, so the body must already be in a world. A mask of -1
// is stored as 65535.
void BulletRigidBody::setCollisionFiltering(short group, short mask)
{
    if (!mBody || !mBody->getBroadphaseHandle())
        return;
    mBody->getBroadphaseHandle()->m_collisionFilterGroup = BulletFilterCallback::toFilterBits(group);
    mBody->getBroadphaseHandle()->m_collisionFilterMask = BulletFilterCallback::toFilterBits(mask);
}

// In Bullet a motion threshold of 0 turns continuous collision off for the body.
void BulletRigidBody::setCCDParams(float motionThreshold, float sweptSphereRadius)
{
    if (!mBody)
        return;
    mBody->setCcdMotionThreshold(motionThreshold);
    mBody->setCcdSweptSphereRadius(sweptSphereRadius);
}

void BulletRigidBody::setFriction(float friction)
{
    if (mBody)
        mBody->setFriction(friction);
}

float BulletRigidBody::getFriction() const
{
    return mBody ? mBody->getFriction() : 0.0f;
}

void BulletRigidBody::setRollingFriction(float friction)
{
    if (mBody)
        mBody->setRollingFriction(friction);
}

void BulletRigidBody::setRestitution(float restitution)
{
    if (mBody)
        mBody->setRestitution(restitution);
}

float BulletRigidBody::getRestitution() const
{
    return mBody ? mBody->getRestitution() : 0.0f;
}

void BulletRigidBody::setDamping(float linear, float angular)
{
    if (mBody)
        mBody->setDamping(linear, angular);
}

} // namespace Tovk
