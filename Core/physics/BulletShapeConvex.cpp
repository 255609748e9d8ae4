#include "Core/physics/BulletShapeConvex.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

namespace Tovk
{

void BulletShapeConvex::init(const btTransform& local, void*, float mass)
{
    setPlacement(local, mass);
}

void BulletShapeConvex::setData(btVector3* points, int count)
{
    mPoints.resize(count > 0 ? count : 0);
    for (int i = 0; i < mPoints.size(); ++i)
        mPoints[i] = points[i];
    delete mShape;
    // The hull reads its points with a stride of one library vector (16 bytes).
    mShape = new btConvexHullShape(mPoints.size() ? &mPoints[0].getX() : nullptr, mPoints.size(),
                                   sizeof(btVector3));
}

btVector3* BulletShapeConvex::getVertexData(int& count)
{
    count = mPoints.size();
    return count ? &mPoints[0] : nullptr;
}

} // namespace Tovk
