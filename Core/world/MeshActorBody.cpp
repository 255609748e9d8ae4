#include "Core/world/MeshActorBody.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/world/cActor.h"

namespace Tovk
{

namespace MeshActorBody
{

btTransform toTransform(const vec3& position, const quat& orientation)
{
    return btTransform(btQuaternion(orientation.x, orientation.y, orientation.z, orientation.w),
                       btVector3(position.x, position.y, position.z));
}

BulletRigidBody* create(PhysicsWorld& world, const cPhysicsMeshEntry& entry, cActor& actor, bool kinematic,
                        bool allSurfaceValues)
{
    const short group = entry.mWalkable ? kWalkableGroup : kPropGroup;
    const short mask = entry.mWalkable ? kWalkableMask : kPropMask;
    BulletRigidBody* body = world.createRigidBody(
        entry.getShape(), toTransform(actor.getPosition(), actor.getOrientation()), group, mask);
    if (!body)
        return nullptr;
    body->setFriction(entry.mFriction);
    if (allSurfaceValues)
    {
        body->setRollingFriction(entry.mRollingFriction);
        body->setRestitution(entry.mRestitution);
    }
    body->setUserData(&actor);
    if (kinematic)
        body->setKinematic();
    body->sleep();
    return body;
}

void toNodeMatrix(const btTransform& transform, float scale, float (&matrix)[16])
{
    transform.getOpenGLMatrix(matrix);
    if (scale == 1.0f)
        return;
    // Columns 0 to 2 hold the rotation; the translation in 12 to 14 keeps its place.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            matrix[column * 4 + row] *= scale;
}

} // namespace MeshActorBody

} // namespace Tovk
