#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// A cylinder standing along y.
class BulletShapeCylinder : public BulletShape
{
public:
    BulletShapeCylinder() : BulletShape(eShapeKind::Cylinder) {}

    /// params: 2 floats, the radius and the full height.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
