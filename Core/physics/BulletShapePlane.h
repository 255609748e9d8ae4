#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// An infinite static plane.
class BulletShapePlane : public BulletShape
{
public:
    BulletShapePlane() : BulletShape(eShapeKind::Plane) {}

    /// params: 4 floats, the normal x, y, z and the plane constant.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
