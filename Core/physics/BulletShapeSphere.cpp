#include "Core/physics/BulletShapeSphere.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace Tovk
{

void BulletShapeSphere::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btSphereShape(values[0]);
}

} // namespace Tovk
