/*
 * Keeps a library compound shape in step with a list of child wrappers and a running mass. Adding
 * puts the child's library shape into the compound and, when owned, records the wrapper beside it;
 * removing undoes both and returns the library shape to the wrapper. The index queries read the
 * compound, so they also cover children added without a kept wrapper. init must come first, since
 * adding to or removing from a wrapper without a compound does nothing.
 */
#include "Core/physics/BulletShapeCompound.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

namespace Tovk
{

BulletShapeCompound::~BulletShapeCompound()
{
    if (btCompoundShape* shape = compound())
    {
        // The library's compound does not delete its children, so they are deleted here while it
        // can still list them.
        for (int i = shape->getNumChildShapes() - 1; i >= 0; --i)
            delete shape->getChildShape(i);
    }
    delete mShape;
    // Cleared so that the base destructor does not delete the compound a second time.
    mShape = nullptr;
    for (const sChild& child : mChildren)
    {
        // Its library shape went with the compound's children; deleting it again would be a double free.
        if (child.wrapper->mShape == child.shape)
            child.wrapper->mShape = nullptr;
        delete child.wrapper;
    }
}

void BulletShapeCompound::init(const btTransform& local, void*, float mass)
{
    // The mass given here is the starting sum: init with 5 and one child of 2 gives 7.
    setPlacement(local, mass);
    delete mShape;
    mShape = new btCompoundShape(true);
}

btCompoundShape* BulletShapeCompound::compound() const
{
    return static_cast<btCompoundShape*>(mShape);
}

void BulletShapeCompound::AddShapeToCompound(BulletShape* child)
{
    AddShapeToCompound(child, child->getLocalTransform(), true);
}

void BulletShapeCompound::AddShapeToCompound(BulletShape* child, const btTransform& transform, bool own)
{
    if (!child || !compound() || !child->getBulletShape())
        return;
    compound()->addChildShape(transform, child->getBulletShape());
    mMass += child->getMass();
    if (own)
        mChildren.push_back({child, child->getBulletShape()});
}

void BulletShapeCompound::removeShapeFromCompound(BulletShape* child)
{
    if (!child || !compound())
        return;
    mMass -= child->getMass();
    btCollisionShape* shape = child->getBulletShape();
    for (auto it = mChildren.begin(); it != mChildren.end(); ++it)
    {
        if (it->wrapper == child)
        {
            // A builder may have cleared the wrapper's reference already; the compound still knows it.
            shape = it->shape;
            mChildren.erase(it);
            break;
        }
    }
    if (shape)
    {
        // The library fills the gap with its last child, so indices callers kept may now name
        // another child.
        compound()->removeChildShape(shape);
        // The caller owns the removed wrapper again, so it gets its library shape back to delete.
        if (!child->mShape)
            child->mShape = shape;
    }
}

void BulletShapeCompound::updateChildTransform(int index, const btTransform& transform)
{
    if (compound() && index >= 0 && index < compound()->getNumChildShapes())
        compound()->updateChildTransform(index, transform);
}

btTransform BulletShapeCompound::getChildTransform(int index) const
{
    if (compound() && index >= 0 && index < compound()->getNumChildShapes())
        return compound()->getChildTransform(index);
    return btTransform::getIdentity();
}

BulletShape* BulletShapeCompound::getChildShape(int index) const
{
    btCollisionShape* shape = getChildBulletShape(index);
    // A child added with own unset has no entry here, so its index gives null although
    // getChildBulletShape finds it.
    for (const sChild& child : mChildren)
        if (shape && child.shape == shape)
            return child.wrapper;
    return nullptr;
}

btCollisionShape* BulletShapeCompound::getChildBulletShape(int index) const
{
    if (compound() && index >= 0 && index < compound()->getNumChildShapes())
        return compound()->getChildShape(index);
    return nullptr;
}

int BulletShapeCompound::getNumChildren() const
{
    return compound() ? compound()->getNumChildShapes() : 0;
}

} // namespace Tovk
