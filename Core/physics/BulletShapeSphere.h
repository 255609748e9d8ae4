#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// A sphere around its local origin.
class BulletShapeSphere : public BulletShape
{
public:
    BulletShapeSphere() : BulletShape(eShapeKind::Sphere) {}

    /// params: 1 float, the radius.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
