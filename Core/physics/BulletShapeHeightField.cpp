/*
 * Wraps the engine's terrain shape as a massless collision shape. init stores only the placement,
 * and setData then builds the shape, replacing any earlier one.
 */
#include "Core/physics/BulletShapeHeightField.h"

#include "Core/physics/btHeightfieldTerrainShape.h"

namespace Tovk
{

void BulletShapeHeightField::init(const btTransform& local, void*, float)
{
    setPlacement(local, 0.0f);
}

void BulletShapeHeightField::setData(float* heights, int width, int length, float minHeight, float maxHeight,
                                     float cellSize)
{
    delete mShape;
    mWidth = width;
    mLength = length;
    // cellSize must not be zero. A cellSize of 2 passes 0.5 here and then scales x and z by 2,
    // leaving heights unscaled.
    auto* shape =
        new btHeightfieldTerrainShape(width, length, heights, 1.0f / cellSize, minHeight, maxHeight);
    shape->setLocalScaling(btVector3(cellSize, 1.0f, cellSize));
    mShape = shape;
}

void BulletShapeHeightField::setUseInternalEdgeInfo(bool use)
{
    if (btHeightfieldTerrainShape* shape = getTerrainShape())
        shape->setUseInternalEdgeInfo(use);
}

btHeightfieldTerrainShape* BulletShapeHeightField::getTerrainShape() const
{
    return static_cast<btHeightfieldTerrainShape*>(mShape);
}

} // namespace Tovk
