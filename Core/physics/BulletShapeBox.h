#pragma once

#include "Core/physics/BulletShape.h"

namespace Tovk
{

/// A box centred on its local origin.
class BulletShapeBox : public BulletShape
{
public:
    BulletShapeBox() : BulletShape(eShapeKind::Box) {}

    /// params: 3 floats, the full size along x, y and z.
    void init(const btTransform& local, void* params, float mass) override;
};

} // namespace Tovk
