#pragma once

#include "Core/physics/BulletShape.h"

#include <vector>

class btCompoundShape;

namespace Tovk
{

/// A shape made of child shapes, each at its own transform; its mass is the sum of its children's.
/// Destroying it deletes every child's library shape, its own, and then the wrappers it keeps, so a
/// builder clears a child's library-shape reference once the compound has taken it.
class BulletShapeCompound : public BulletShape
{
public:
    BulletShapeCompound() : BulletShape(eShapeKind::Compound) {}
    ~BulletShapeCompound() override;

    /// Builds an empty compound with a bounding-volume tree of its children; params are unused.
    void init(const btTransform& local, void* params, float mass) override;

    /// Adds the child's library shape at the child's local transform and keeps the wrapper.
    void AddShapeToCompound(BulletShape* child);
    /// Adds it at the given transform; the wrapper is kept (and later deleted) only when own is set.
    void AddShapeToCompound(BulletShape* child, const btTransform& transform, bool own);
    /// Takes the child's mass and library shape out and drops the first matching wrapper.
    void removeShapeFromCompound(BulletShape* child);

    void updateChildTransform(int index, const btTransform& transform);
    btTransform getChildTransform(int index) const;
    /// The kept wrapper whose library shape is child index, or null.
    BulletShape* getChildShape(int index) const;
    btCollisionShape* getChildBulletShape(int index) const;
    int getNumChildren() const;

private:
    btCompoundShape* compound() const;

    /// A wrapper with the library shape it gave, which stays known after the wrapper lets go of it.
    struct sChild
    {
        BulletShape* wrapper;
        btCollisionShape* shape;
    };
    std::vector<sChild> mChildren; ///< Owned wrappers, in the order they were added.
};

} // namespace Tovk
