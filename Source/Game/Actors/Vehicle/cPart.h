#pragma once

#include "Core/math/vec3.h"
#include "Core/object/weak_ptr.h"

#include <LinearMath/btTransform.h>

#include <string>
#include <vector>

class cFlap;
class cVehicleData;
namespace Tovk
{
class BulletRigidBody;
class BulletShapeBox;
class PhysicsWorld;
class cRenderNodeModel;
class cDebugBoxPrimitive;
class cRenderWorld;
} // namespace Tovk

/// A group of impulses at one world point (of a hit on the vehicle).
struct sImpulseGroup
{
    btVector3 mPoint{0.0f, 0.0f, 0.0f}; ///< World space.
    float mImpulse = 0.0f;
};

/// A body piece of a vehicle, a box in the vehicle's frame. A detachable part can leave the car as a
/// rigid body of its own and is put back by repair. Main thread only.
class cPart
{
public:
    static constexpr float kMass = 5.0f;
    static constexpr short kGroup = 8;
    static constexpr short kMask = 17;

    /// The states; the vehicle also treats Loose as detached.
    enum eState
    {
        Attached = 0,
        Detached = 1,
        Loose = 2,
    };

    cPart(int id, bool detachable, bool deformable, const std::string& name);
    ~cPart();
    cPart(const cPart&) = delete;
    cPart& operator=(const cPart&) = delete;

    /// Back on the car: flap, body, shape and debug box deleted.
    void repair();
    /// Leaves the car as a box body at its place on the vehicle; nothing for a part that cannot or
    /// already did.
    void detach(Tovk::PhysicsWorld* physics, const btTransform& vehicleTransform, Tovk::cRenderWorld* render,
                cVehicleData* data, Tovk::BulletRigidBody* chassis);

    int getState() const { return mState; }
    bool detachable() const { return mDetachable; }
    bool deformable() const { return mDeformable; }
    int getID() const { return mId; }
    const std::string& getName() const { return mName; }
    Tovk::vec3 getSize() const { return mSize; }
    Tovk::BulletRigidBody* getBody() const { return mBody; }

    void setAABB(Tovk::vec3 min, Tovk::vec3 max);
    void getLocalAABB(Tovk::vec3& min, Tovk::vec3& max) const;
    void getTransformedAABB(Tovk::vec3& min, Tovk::vec3& max) const;
    /// From a column-major 4x4 matrix; the box in the vehicle's frame follows.
    void setLocalMatrix(const float* matrix);
    btTransform& getLocalMatrix() { return mLocalMatrix; }
    /// The body's world transform while detached, else the identity.
    btTransform getBoneMatrix() const;
    void update(float) {}
    /// True when one group's point lies in the part's box (lower faces outside, upper inside).
    bool handleHit(const btTransform& vehicleTransform, std::vector<sImpulseGroup*>& groups,
                   Tovk::cRenderNodeModel* model);
    void setVel(Tovk::vec3 linear, Tovk::vec3 angular);

private:
    int mId;
    bool mDetachable;
    bool mDeformable;
    btTransform mLocalMatrix = btTransform::getIdentity();
    Tovk::BulletRigidBody* mBody = nullptr; ///< Owned while detached.
    Tovk::BulletShapeBox* mShape = nullptr; ///< Owned while detached.
    Tovk::vec3 mLocalMin{-0.5f, -0.5f, -0.5f};
    Tovk::vec3 mLocalMax{0.5f, 0.5f, 0.5f};
    Tovk::vec3 mBoxMin{-0.5f, -0.5f, -0.5f};
    Tovk::vec3 mBoxMax{0.5f, 0.5f, 0.5f};
    int mState = Attached;
    Tovk::cDebugBoxPrimitive* mDebugBox = nullptr; ///< Owned; nothing makes one in the game.
    std::string mName;
    cFlap* mFlap = nullptr; ///< Owned.
    Tovk::vec3 mSize{1.0f, 1.0f, 1.0f};
    Tovk::weak_ptr<Tovk::cRenderWorld> mRenderWorld;
};
