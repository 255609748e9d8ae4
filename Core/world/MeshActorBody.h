#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"

#include <LinearMath/btTransform.h>

namespace Tovk
{

class BulletRigidBody;
class cActor;
class cPhysicsMeshEntry;
class PhysicsWorld;

/// What both mesh actors do alike with their bodies.
namespace MeshActorBody
{

/// Collision filtering: walkable ground meets everything but the chassis ghosts, props meet all.
constexpr short kWalkableGroup = 16;
constexpr short kWalkableMask = 0x201F;
constexpr short kPropGroup = 1;
constexpr short kPropMask = -1;
/// m below the world box's floor at which a falling body is put to sleep.
constexpr float kFallLimit = 150.0f;

btTransform toTransform(const vec3& position, const quat& orientation);

/// A sleeping body of the entry's shape at the actor's transform, with the entry's friction; also
/// its rolling friction and restitution when `allSurfaceValues`.
BulletRigidBody* create(PhysicsWorld& world, const cPhysicsMeshEntry& entry, cActor& actor, bool kinematic,
                        bool allSurfaceValues);

/// The body's interpolated transform as the column-major matrix of a node drawn at that scale.
void toNodeMatrix(const btTransform& transform, float scale, float (&matrix)[16]);

/// Whether a body at that height has fallen out of a world whose box starts at floorY.
inline bool hasFallenOut(float height, float floorY)
{
    return height < floorY - kFallLimit;
}

} // namespace MeshActorBody

} // namespace Tovk
