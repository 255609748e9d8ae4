#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// A cone standing along y.
class BulletShapeCone : public BulletShape
{
public:
    BulletShapeCone() : BulletShape(eShapeKind::Cone) {}

    /// params: 2 floats, the radius and the height.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
