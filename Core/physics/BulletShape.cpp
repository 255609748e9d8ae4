/*
 * Frees the library shape that the wrapper still holds, if any.
 */
#include "Core/physics/BulletShape.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace Tovk
{

BulletShape::~BulletShape()
{
    delete mShape;
}

} // namespace Tovk
