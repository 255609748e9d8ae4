#pragma once

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <atomic>

class btRigidBody;
class TovkMotionState;

namespace Tovk
{

class BulletShape;
class PhysicsWorld;

/// Bullet collision flags as the engine uses them.
namespace eCollisionFlag
{
enum Enum
{
    StaticObject = 1,
    KinematicObject = 2,
    NoContactResponse = 4,
    CustomMaterialCallback = 8,
};
} // namespace eCollisionFlag

/// One rigid body in a physics world, made from a collision shape (not owned) with its motion state,
/// group and mask. Made through PhysicsWorld::createRigidBody; its owner deletes it before the
/// world. Deleting it releases its contacts and cuts every constraint and rope anchor that links it.
class BulletRigidBody
{
public:
    explicit BulletRigidBody(PhysicsWorld* world);
    virtual ~BulletRigidBody();
    BulletRigidBody(const BulletRigidBody&) = delete;
    BulletRigidBody& operator=(const BulletRigidBody&) = delete;

    virtual void init(BulletShape* shape, const btTransform& transform, short group, short mask);

    /// The interpolated transform to draw with.
    btTransform getMatrix() const;
    /// The body's current world transform; all zeros without a body.
    btTransform getMatrixNow() const;
    /// Moves the body at once, velocities untouched.
    void setMatrix(const btTransform& transform);
    /// Sets the centre-of-mass transform (and with it the interpolation transform).
    void setMatrixNow(const btTransform& transform);

    /// kg; 0 for a static body.
    float getMass() const;
    const btVector3& getLinearVelocity() const;
    const btVector3& getAngularVelocity() const;
    void setLinearVelocity(const btVector3& velocity);
    void setAngularVelocity(const btVector3& velocity);
    /// Velocity of the body point at relPos from the centre of mass.
    btVector3 getPointVel(const btVector3& relPos) const;
    void setGravity(const btVector3& acceleration);
    btVector3 getGravity() const;

    void addForceAtPos(const btVector3& force, const btVector3& relPos);
    void applyImpulseAtPos(const btVector3& impulse, const btVector3& relPos);
    void addTorque(const btVector3& torque);

    /// All collision flags become just the kinematic one.
    void setStaticObject();
    void setKinematic();
    /// Makes the body dynamic again with mass (or its current mass when mass ≤ 0).
    void clearKinematic(float mass);
    void setTrigger();
    void clearTrigger();
    bool isTrigger() const;
    void setUserData(void* data);

    void wake();
    void sleep();
    bool isSleeping() const;
    void disableDeactivation();
    void setActivationState(int state);
    void setSleepTresholds(float linear, float angular);

    /// Zeroes velocities and accumulated force and torque.
    void reset();
    void setCollisionFiltering(short group, short mask);
    void setCCDParams(float motionThreshold, float sweptSphereRadius);

    void setFriction(float friction);
    float getFriction() const;
    void setRollingFriction(float friction);
    void setRestitution(float restitution);
    float getRestitution() const;
    /// Both clamped to 0..1 by the library.
    void setDamping(float linear, float angular);

    btRigidBody* getBody() const { return mBody; }
    BulletShape* getShape() const { return mShape; }
    int getMaterialId() const { return mMaterialId; }
    PhysicsWorld* getWorld() const { return mWorld; }

    /// Bodies made and not yet deleted, in all worlds.
    static int getLiveCount() { return sLiveCount; }

protected:
    btRigidBody* mBody = nullptr;   ///< Owned; null until init.
    BulletShape* mShape = nullptr;  ///< Not owned.
    int mMaterialId = 0;            ///< Copied from the shape at init.
    PhysicsWorld* mWorld = nullptr; ///< Not owned.

private:
    /// The body's motion state, owned with it: read here, a body's transform costs no trip through
    /// the body, which the game asks of hundreds each frame.
    TovkMotionState* mMotionState = nullptr;

    void destroyBody();

    static std::atomic<int> sLiveCount; ///< Atomic: bodies may go on a world's physics thread.
};

} // namespace Tovk
