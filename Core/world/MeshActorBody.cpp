/*
 * Creates the rigid bodies of mesh actors and carries their motion over to render nodes. A body
 * starts asleep at its actor's transform; follow then supplies the current transform, toNodeMatrix
 * adds the scale and moveNode passes the matrix on if it changed. No state is kept here: it all
 * lives in the body and the node.
 */
#include "Core/world/MeshActorBody.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cActor.h"
#include "Core/world/cGameWorld.h"

#include <cstring>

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
    // Bullet's usual filter pairs two bodies only when each one's group is in the other's mask.
    // 0x201F contains both 1 and 16, and -1 has every bit set, so props and walkable ground meet.
    const short group = entry.mWalkable ? kWalkableGroup : kPropGroup;
    const short mask = entry.mWalkable ? kWalkableMask : kPropMask;
    BulletRigidBody* body = world.createRigidBody(
        entry.getShape(), toTransform(actor.getPosition(), actor.getOrientation()), group, mask);
    if (!body)
        return nullptr;
    body->setFriction(entry.mFriction);
    // Without the flag, rolling friction and restitution stay as createRigidBody left them.
    if (allSurfaceValues)
    {
        body->setRollingFriction(entry.mRollingFriction);
        body->setRestitution(entry.mRestitution);
    }
    // A plain pointer, so the actor must outlive the body or at least its use.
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

void moveNode(cRenderNode& node, const float (&matrix)[16])
{
    const float* relative = nullptr;
    node.getTransformMatrices(&relative, nullptr);
    // The comparison is bitwise, so 0.0 and -0.0 count as different and cause an update. The
    // parameter is a reference to an array, which makes sizeof cover all 16 floats.
    if (relative && std::memcmp(relative, matrix, sizeof(matrix)) == 0)
        return;
    node.setTransformMatrix(matrix);
}

btTransform follow(BulletRigidBody& body, const cGameWorld* world)
{
    const btTransform transform = body.getMatrix();
    // The floor is the box's lower face: a centre at 20 with a half size of 50 gives -30, so the
    // body is put to sleep below -180.
    const bbox box = world ? world->getWorldBox() : bbox();
    if (hasFallenOut(transform.getOrigin().y(), box.centre.y - box.halfSize.y))
        body.sleep();
    return transform;
}

void place(BulletRigidBody* body, const vec3& position, const quat& orientation)
{
    if (body)
        body->setMatrix(toTransform(position, orientation));
}

void settle(BulletRigidBody* body)
{
    if (!body)
        return;
    // Sleep follows reset so that the body ends up asleep whatever reset does to its activation.
    body->reset();
    body->sleep();
}

void sleep(BulletRigidBody* body)
{
    if (body)
        body->sleep();
}

void wake(BulletRigidBody* body)
{
    if (body)
        body->wake();
}

bool isSleeping(const BulletRigidBody* body)
{
    return body ? body->isSleeping() : true;
}

} // namespace MeshActorBody

} // namespace Tovk
