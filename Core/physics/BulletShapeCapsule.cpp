#include "Core/physics/BulletShapeCapsule.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace Tovk
{

void BulletShapeCapsule::init(const btTransform& local, void* params, float mass)
{
    const float* values = static_cast<const float*>(params);
    setPlacement(local, mass);
    delete mShape; // a second init replaces the first shape
    mShape = new btCapsuleShape(values[0], values[1]);
}

} // namespace Tovk
