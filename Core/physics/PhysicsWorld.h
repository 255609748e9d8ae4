#pragma once

#include "Core/math/vec3.h"
#include "Core/object/cSmartPtrBase.h"
#include "Core/physics/BulletFilterCallback.h"
#include "Core/physics/cPhysicsMaterial.h"
#include "Core/physics/eGlobalERPCFMType.h"
#include "Core/physics/sPhysicsRayResult.h"

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionShape;
class btDynamicsWorld;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btSoftRigidDynamicsWorld;
class btThreadSupportInterface;
class btTypedConstraint;
struct btSoftBodyWorldInfo;

namespace Tovk
{

class BulletRigidBody;
class BulletShape;
class BulletSoftBody;

/// One dynamics world: built with the engine's solver settings and broadphase filter, stepped in fixed
/// internal steps of 1/60 s, answering closest-hit ray tests. Game worlds own it through shared_ptr.
///
/// Not thread-safe: used by one thread at a time (the main thread in updates, the physics worker in
/// the world's physics task; the frame never lets the two overlap). Bodies, ropes and constraints made
/// in it are destroyed before it; objects still left in it at destroy() are deleted by it.
class PhysicsWorld : public cSmartPtrBase
{
public:
    static constexpr float kFixedStep = 1.0f / 60.0f; ///< s; the vehicles are tuned against it.
    static constexpr short kRayGroup = 4;             ///< Group of rays cast with a mask alone.
    static constexpr short kPlaneGroup = 16;          ///< The ground plane's group.
    static constexpr short kAllGroups = -1;           ///< 0xFFFF as a 16-bit mask.
    static constexpr int kMaterialCount = 6;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Tears everything down; the pointers are null afterwards.
    virtual void destroy();
    /// Builds the world once; softBody selects the soft-rigid world that ropes need.
    virtual void init(const vec3& gravity, int numIterations, bool continuous, bool softBody);

    /// Advances by dt in internal steps of 1/60 s, at most maxSubSteps of them; time short of a step
    /// is carried to the next call, so a call may simulate nothing.
    void step(float dt, int maxSubSteps);

    /// A body made from the shape, owned by the caller, who deletes it before the world.
    BulletRigidBody* createRigidBody(BulletShape* shape, const btTransform& transform, short group,
                                     short mask);
    /// A rope owned by the caller; fixeds: 1 pins the start, 2 the end.
    BulletSoftBody* createSoftBodyRope(const btVector3& from, const btVector3& to, int resolution, int fixeds,
                                       float mass);
    /// A static ground plane y = 0 in group 16 meeting every group; the world owns it.
    btRigidBody* createPlane();

    /// Closest hit of a ray in group 4 against the groups in mask.
    sPhysicsRayResult castRay(const btVector3& from, const btVector3& to, short mask) const;
    sPhysicsRayResult castRay(const btVector3& from, const btVector3& to, short group, short mask) const;

    void setCCD(bool on);
    void setNumIterations(int iterations);
    btVector3 getGravity() const;
    void setGravity(const btVector3& gravity);
    /// Collisions between the linked bodies stay on.
    void addConstraint(btTypedConstraint* constraint);
    void removeConstraint(btTypedConstraint* constraint);
    /// The dynamics world in soft-body mode, null otherwise.
    btSoftRigidDynamicsWorld* getBulletSoftBodyWorld() const;
    /// Releases every contact manifold that names the body, each once.
    void removeManifoldsForBody(btRigidBody* body);
    int getNumActiveBodies() const;
    /// Clears z linear and x, z angular velocity of every body once.
    void limitBodiesX();
    void setGlobalErpCfmType(eGlobalERPCFMType::Enum type);
    /// The library's thread support for a parallel solver; the caller owns it.
    static btThreadSupportInterface* createSolverThreadSupport(int numThreads);

    /// Called by a dying body: disables and takes out every constraint and rope anchor that links
    /// it, so that nothing reaches the body after it is gone. Returns whether a constraint still
    /// names it, in which case the world keeps the body's memory (see retireBody).
    bool detachBody(btRigidBody* body);
    /// Takes a body out of the world that a constraint still names; its memory stays until the
    /// world is destroyed, so that the constraint's body reference never dangles.
    void retireBody(btRigidBody* body);

    btDynamicsWorld* mDynamicsWorld = nullptr;
    btBroadphaseInterface* mBroadphase = nullptr;
    btCollisionDispatcher* mDispatcher = nullptr;
    btSequentialImpulseConstraintSolver* mSolver = nullptr;
    btCollisionConfiguration* mCollisionConfiguration = nullptr;
    BulletFilterCallback* mFilterCallback = nullptr;
    cPhysicsMaterial mMaterials[kMaterialCount];
    btSoftBodyWorldInfo* mSoftBodyWorldInfo = nullptr;
    bool mSoftBodyMode = false;

private:
    void deleteWorldObjects();
    void detachSoftAnchors(btRigidBody* body);

    std::vector<btCollisionShape*> mPlaneShapes; ///< Shapes of the planes createPlane made.
    std::vector<btRigidBody*> mRetiredBodies;    ///< Dead bodies still named by a constraint.
    class btOverlappingPairCallback* mGhostPairCallback = nullptr;
};

} // namespace Tovk
