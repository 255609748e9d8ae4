#include "Core/physics/BulletShapeCone.h"

#include <BulletCollision/CollisionShapes/btConeShape.h>

namespace Tovk
{

void BulletShapeCone::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btConeShape(values[0], values[1]);
}

} // namespace Tovk
