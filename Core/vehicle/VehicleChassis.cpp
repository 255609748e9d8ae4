/*
 * Gives vehicle code one way to read a chassis's pose, speed and size, and to create its body. The
 * readers hold no state and share one check for a usable body, falling back to an identity
 * transform and zero velocity, so callers can ask before the chassis exists.
 */
#include "Core/vehicle/VehicleChassis.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShape.h"
#include "Core/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

namespace Tovk
{

namespace
{

bool hasBody(const BulletRigidBody* chassis)
{
    return chassis && chassis->getBody();
}

} // namespace

btTransform VehicleChassis::matrix(const BulletRigidBody* chassis)
{
    return hasBody(chassis) ? chassis->getMatrix() : btTransform::getIdentity();
}

btTransform VehicleChassis::matrixNow(const BulletRigidBody* chassis)
{
    return hasBody(chassis) ? chassis->getMatrixNow() : btTransform::getIdentity();
}

btVector3 VehicleChassis::linearVelocity(const BulletRigidBody* chassis)
{
    return hasBody(chassis) ? chassis->getLinearVelocity() : btVector3(0.0f, 0.0f, 0.0f);
}

float VehicleChassis::signedSpeed(const BulletRigidBody* chassis)
{
    // Column 2 of the basis is the chassis's z axis in world space, so the result is negative when
    // the car moves backwards.
    const btVector3 forward = matrixNow(chassis).getBasis().getColumn(2);
    return linearVelocity(chassis).dot(forward);
}

float VehicleChassis::speedXZ(const BulletRigidBody* chassis)
{
    btVector3 velocity = linearVelocity(chassis);
    // A velocity of (3, -10, 4) gives 5 m/s, so falling does not count as speed.
    velocity.setY(0.0f);
    return velocity.length();
}

btVector3 VehicleChassis::size(const std::vector<std::unique_ptr<BulletShape>>& shapes)
{
    if (shapes.empty() || !shapes.front()->getBulletShape())
        return btVector3(0.0f, 0.0f, 0.0f);
    btVector3 low;
    btVector3 high;
    // Measuring with the identity transform keeps the extents in the shape's own axes, however the
    // car is turned.
    shapes.front()->getBulletShape()->getAabb(btTransform::getIdentity(), low, high);
    return high - low;
}

std::unique_ptr<BulletRigidBody> VehicleChassis::makeBody(PhysicsWorld& world,
                                                          std::unique_ptr<BulletShape> shape,
                                                          const btTransform& transform, short group,
                                                          short mask, float friction,
                                                          std::vector<std::unique_ptr<BulletShape>>& shapes)
{
    std::unique_ptr<BulletRigidBody> body(world.createRigidBody(shape.get(), transform, group, mask));
    // Bullet bodies refer to their shape without owning it, so the shape must outlive the body.
    // Moving the pointer into the list does not move the shape itself, so the address given to the
    // body stays valid.
    shapes.push_back(std::move(shape));
    if (!body->getBody())
        return nullptr;
    body->setFriction(friction);
    return body;
}

} // namespace Tovk
