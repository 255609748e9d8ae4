/*
 * Draws a body's box shapes as wire boxes. The first updateDebugBoxes call creates a primitive for
 * each box shape found, and that call and later ones place them from the body's current matrix.
 * Nothing links a primitive to its shape except order, so the walk that creates the boxes and the
 * walk that moves them must visit the children alike.
 */
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cActorMesh.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "Core/world/cGameWorld.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace Tovk
{

namespace
{
const btCollisionShape* shapeOf(const BulletRigidBody* body)
{
    return body && body->getBody() ? body->getBody()->getCollisionShape() : nullptr;
}

// Valid for box shapes only, because of the unchecked cast; callers test the shape type first.
// Half extents of 0.5, 1 and 2 give a size of 1, 2 and 4.
vec3 fullSize(const btCollisionShape* shape)
{
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    return vec3(2.0f * half.x(), 2.0f * half.y(), 2.0f * half.z());
}

/// The transform with its rotation's columns stretched to the box's size, as a node matrix.
void placeBox(cDebugBoxPrimitive& box, const btTransform& transform)
{
    float matrix[16];
    transform.getOpenGLMatrix(matrix);
    const vec3& size = box.getSize();
    const float scale[3] = {size.x, size.y, size.z};
    // The matrix is stored column by column, so column * 4 + row reaches the rotation part and
    // leaves the translation in elements 12 to 14 alone. A size.x of 2 doubles elements 0, 1 and
    // 2.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix[column * 4 + row] *= scale[column];
    if (box.getNode())
        box.getNode()->setTransformMatrix(matrix);
}
} // namespace

void cActorMesh::addDebugBox(const vec3& size)
{
    cRenderPrimitives::cube();
    mDebugBoxes.push_back(new cDebugBoxPrimitive(size, mWorld ? mWorld->getRenderWorld() : nullptr));
}

void cActorMesh::addDebugBoxes(BulletRigidBody* body)
{
    const btCollisionShape* shape = shapeOf(body);
    if (!shape)
        return;
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        addDebugBox(fullSize(shape));
        return;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return;
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
            addDebugBox(fullSize(compound->getChildShape(i)));
}

void cActorMesh::updateDebugBoxes(BulletRigidBody* body)
{
    if (!body)
        return;
    if (!mDebugBoxesAdded)
    {
        addDebugBoxes(mBody);
        mDebugBoxesAdded = true;
    }
    const btCollisionShape* shape = shapeOf(body);
    if (!shape)
        return;
    const btTransform transform = body->getMatrix();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    {
        if (!mDebugBoxes.empty())
            placeBox(*mDebugBoxes[0], transform);
        return;
    }
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE)
        return;
    const btCompoundShape* compound = static_cast<const btCompoundShape*>(shape);
    // Advances only on box children: for box, sphere, box, the children 0 and 2 get boxes 0 and 1.
    // A child's transform is relative to the compound, hence the product with the body's.
    std::size_t next = 0;
    for (int i = 0; i < compound->getNumChildShapes() && next < mDebugBoxes.size(); ++i)
        if (compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE)
            placeBox(*mDebugBoxes[next++], transform * compound->getChildTransform(i));
}

} // namespace Tovk
