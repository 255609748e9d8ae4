#include "Core/physics/BulletShapeCylinder.h"

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace Tovk
{

void BulletShapeCylinder::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btCylinderShape(btVector3(values[0], values[1] * 0.5f, values[0]));
}

} // namespace Tovk
