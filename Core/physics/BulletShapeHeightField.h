#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

class btHeightfieldTerrainShape;

/// The terrain's collision shape: the engine's heightfield over samples the caller keeps alive.
/// Its mass is always 0.
class BulletShapeHeightField : public BulletShape
{
public:
    BulletShapeHeightField() : BulletShape(eShapeKind::HeightField) {}

    /// params are unused; the mass is forced to 0.
    void init(const btTransform& local, void* params, float mass) override;

    /// Builds the heightfield over heights (used in place, width × length samples) with samples
    /// cellSize apart; heights stay in world units.
    void setData(float* heights, int width, int length, float minHeight, float maxHeight, float cellSize);
    void setUseInternalEdgeInfo(bool use);

    int getWidth() const { return mWidth; }
    int getLength() const { return mLength; }
    btHeightfieldTerrainShape* getTerrainShape() const;

private:
    int mWidth = 0;
    int mLength = 0;
};

} // namespace Tovk
