#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

namespace Tovk
{

/// The library's ray test, except that the engine's heightfield is tested through its own triangles:
/// the library would take any shape of the terrain type for its own heightfield class. Only the engine
/// heightfield carries that type here, and it is never a compound's child.
void rayTestWithEngineTerrain(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback, bool softBodies);

} // namespace Tovk
