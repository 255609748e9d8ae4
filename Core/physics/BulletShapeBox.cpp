#include "Core/physics/BulletShapeBox.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace Tovk
{

void BulletShapeBox::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btBoxShape(btVector3(values[0] * 0.5f, values[1] * 0.5f, values[2] * 0.5f));
}

} // namespace Tovk
