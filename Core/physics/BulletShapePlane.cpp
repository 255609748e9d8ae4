#include "Core/physics/BulletShapePlane.h"

#include <BulletCollision/CollisionShapes/btStaticPlaneShape.h>

namespace Tovk
{

void BulletShapePlane::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btStaticPlaneShape(btVector3(values[0], values[1], values[2]), values[3]);
}

} // namespace Tovk
