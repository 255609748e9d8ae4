#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// A capsule standing along y.
class BulletShapeCapsule : public BulletShape
{
public:
    BulletShapeCapsule() : BulletShape(eShapeKind::Capsule) {}

    /// params: 2 floats, the radius and the height of the cylindrical part.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
