#pragma once

#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btTransform.h>

#include <atomic>

class btCollisionShape;

namespace Tovk
{

/// What a collision-shape wrapper holds; the values are stored with shapes and compared by callers.
namespace eShapeKind
{
enum Enum
{
    Box = 0,
    Sphere = 1,
    Cylinder = 2,
    Capsule = 3,
    Cone = 4,
    Convex = 5,
    Compound = 6,
    StaticConcave = 8,
    Plane = 9,
    HeightField = 10,
};
} // namespace eShapeKind

/// Surface codes that bodies copy from their shape; the game's contact handling reads them.
namespace ePhysicsMaterial
{
enum Enum
{
    None = 0,
    Wood = 1,
    Metal = 2,
    Rubber = 3,
    Stone = 4,
    CarMetal = 5,
};
} // namespace ePhysicsMaterial

/// A collision shape described apart from the physics library: its kind, its place inside a compound,
/// its mass, its material and the library shape it built. A wrapper is made empty; init (and, for the
/// data-driven kinds, setData) builds the library shape once, and the wrapper deletes it.
class BulletShape
{
public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    explicit BulletShape(eShapeKind::Enum kind) : mKind(kind) {}
    virtual ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    /// Builds the library shape; params point at the kind's floats (see each kind).
    virtual void init(const btTransform& local, void* params, float mass) = 0;
    virtual float getMass() const { return mMass; }

    int getKind() const { return mKind; }
    int getMaterial() const { return mMaterial; }
    void setMaterial(int material) { mMaterial = material; }
    const btTransform& getLocalTransform() const { return mLocalTransform; }
    btCollisionShape* getBulletShape() const { return mShape; }
    /// Hands the library shape over to a new owner (a compound); this wrapper then deletes nothing.
    void clearBulletShape() { mShape = nullptr; }

    /// Rigid bodies count themselves here while they are made from the shape, so that a cache flush
    /// keeps a shape alive for as long as a body of any world still collides with it.
    void addUser() { mUsers.fetch_add(1, std::memory_order_relaxed); }
    void removeUser() { mUsers.fetch_sub(1, std::memory_order_relaxed); }
    int getUserCount() const { return mUsers.load(std::memory_order_relaxed); }

protected:
    /// Stores what every kind's init takes; the kind then builds mShape.
    void setPlacement(const btTransform& local, float mass)
    {
        mLocalTransform = local;
        mMass = mass;
    }

    int mKind;
    float mMass = 0.0f;                     ///< kg; 0 for the static kinds; a compound sums its children.
    int mMaterial = ePhysicsMaterial::None; ///< ePhysicsMaterial code.
    btTransform mLocalTransform = btTransform::getIdentity(); ///< Place inside a compound.
    btCollisionShape* mShape = nullptr;                       ///< Owned; null until built.

private:
    friend class BulletShapeCompound; // takes and gives back its children's library shapes

    std::atomic<int> mUsers{0}; ///< Live rigid bodies made from this shape.
};

} // namespace Tovk
