#pragma once

#include <LinearMath/btTransform.h>

#include <memory>
#include <vector>

namespace Tovk
{

class BulletRigidBody;
class BulletShape;
class PhysicsWorld;

/// What every vehicle model reads of its chassis body and shapes. A chassis that is missing or has
/// no body yet stands still at the origin.
class VehicleChassis
{
public:
    /// Interpolated between the last two physics steps.
    static btTransform matrix(const BulletRigidBody* chassis);
    /// As of the last physics step.
    static btTransform matrixNow(const BulletRigidBody* chassis);
    static btVector3 linearVelocity(const BulletRigidBody* chassis);
    /// Along the chassis's forward (+Z) axis (m/s).
    static float signedSpeed(const BulletRigidBody* chassis);
    /// Without the world's vertical component (m/s).
    static float speedXZ(const BulletRigidBody* chassis);
    /// Extent of the first shape's bounding box along each chassis axis; zero without a shape.
    static btVector3 size(const std::vector<std::unique_ptr<BulletShape>>& shapes);

    /// A chassis body of the shape at the transform, with the friction given; the shape joins the
    /// vehicle's shapes either way. Null when the world cannot make a body of it.
    static std::unique_ptr<BulletRigidBody> makeBody(PhysicsWorld& world, std::unique_ptr<BulletShape> shape,
                                                     const btTransform& transform, short group, short mask,
                                                     float friction,
                                                     std::vector<std::unique_ptr<BulletShape>>& shapes);
};

} // namespace Tovk
