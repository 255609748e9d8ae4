#pragma once

#include "Core/physics/BulletShape.h"

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

namespace Tovk
{

/// A convex hull over a point cloud; init takes no params, setData gives the points.
class BulletShapeConvex : public BulletShape
{
public:
    BulletShapeConvex() : BulletShape(eShapeKind::Convex) {}

    void init(const btTransform& local, void* params, float mass) override;

    /// Copies the points and builds the hull over the copy.
    void setData(btVector3* points, int count);
    /// The copied points; count is set to their number.
    btVector3* getVertexData(int& count);

private:
    btAlignedObjectArray<btVector3> mPoints;
};

} // namespace Tovk
