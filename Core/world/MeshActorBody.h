#pragma once

#include "Core/math/quat.h"
#include "Core/math/vec3.h"

#include <LinearMath/btTransform.h>

namespace Tovk
{

class BulletRigidBody;
class cActor;
class cGameWorld;
class cPhysicsMeshEntry;
class cRenderNode;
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

/// Gives the node that relative matrix unless it holds exactly that one already: a body at rest
/// leaves its node untouched, so the scene has no transform to bring up to date for it.
void moveNode(cRenderNode& node, const float (&matrix)[16]);

/// Whether a body at that height has fallen out of a world whose box starts at floorY.
inline bool hasFallenOut(float height, float floorY)
{
    return height < floorY - kFallLimit;
}

/// The body's interpolated transform, for the node to follow; a body that has fallen out of the world
/// (or, without a world, far below the origin) is put to sleep.
btTransform follow(BulletRigidBody& body, const cGameWorld* world);

// Each of these does nothing without a body.
void place(BulletRigidBody* body, const vec3& position, const quat& orientation);
/// Back to rest at its start, asleep.
void settle(BulletRigidBody* body);
void sleep(BulletRigidBody* body);
void wake(BulletRigidBody* body);
/// True without a body.
bool isSleeping(const BulletRigidBody* body);

} // namespace MeshActorBody

} // namespace Tovk
