/*
 * Keeps a body piece's box in its own frame and in the vehicle's, tests hits against the latter
 * and can turn the piece into a rigid body. setAABB changes only the local box, and setLocalMatrix
 * derives the vehicle-frame box from it, so bounds have to be set before the matrix for handleHit
 * to use them. detach builds shape and body together; repair deletes both and resets the state,
 * after which the part can detach again.
 */
#include "Game/Actors/Vehicle/cPart.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeBox.h"
#include "Core/render/cRenderWorld.h"
#include "Core/world/cDebugBoxPrimitive.h"
#include "Game/Actors/Vehicle/cBoundingBox.h"
#include "Game/Actors/Vehicle/cFlap.h"

#include <cmath>

cPart::cPart(int id, bool detachable, bool deformable, const std::string& name)
    : mId(id), mDetachable(detachable), mDeformable(deformable), mName(name)
{
}

cPart::~cPart()
{
    repair();
    mName.clear();
    mRenderWorld.reset();
}

void cPart::repair()
{
    delete mFlap;
    mFlap = nullptr;
    // The body was initialised with the shape's pointer, so it is deleted before the shape.
    delete mBody;
    mBody = nullptr;
    delete mShape;
    mShape = nullptr;
    delete mDebugBox;
    mDebugBox = nullptr;
    mState = Attached;
}

void cPart::detach(Tovk::PhysicsWorld* physics, const btTransform& vehicleTransform,
                   Tovk::cRenderWorld* render, cVehicleData*, Tovk::BulletRigidBody*)
{
    if (mBody || mState == Detached || !mDetachable)
        return;
    mRenderWorld = render;
    // Full edge lengths along the part's own axes; bounds from -0.5 to 0.5 give 1, and swapped
    // bounds still give a positive size.
    const Tovk::vec3 edges(std::fabs(mLocalMax.x - mLocalMin.x), std::fabs(mLocalMax.y - mLocalMin.y),
                           std::fabs(mLocalMax.z - mLocalMin.z));
    const btTransform world = vehicleTransform * mLocalMatrix;
    mShape = new Tovk::BulletShapeBox;
    float size[3] = {edges.x, edges.y, edges.z};
    mShape->init(btTransform::getIdentity(), size, kMass);
    mBody = new Tovk::BulletRigidBody(physics);
    mBody->init(mShape, world, kGroup, kMask);
    mState = Detached;
    mSize = edges;
}

void cPart::setAABB(Tovk::vec3 min, Tovk::vec3 max)
{
    mLocalMin = min;
    mLocalMax = max;
}

void cPart::getLocalAABB(Tovk::vec3& min, Tovk::vec3& max) const
{
    min = mLocalMin;
    max = mLocalMax;
}

void cPart::getTransformedAABB(Tovk::vec3& min, Tovk::vec3& max) const
{
    min = mBoxMin;
    max = mBoxMax;
}

void cPart::setLocalMatrix(const float* matrix)
{
    mLocalMatrix.setFromOpenGLMatrix(matrix);
    cBoundingBox(mLocalMin, mLocalMax).getTransformed(mLocalMatrix, mBoxMin, mBoxMax);
}

btTransform cPart::getBoneMatrix() const
{
    return mBody ? mBody->getMatrix() : btTransform::getIdentity();
}

bool cPart::handleHit(const btTransform& vehicleTransform, std::vector<sImpulseGroup*>& groups,
                      Tovk::cRenderNodeModel*)
{
    if (!mDetachable)
        return false;
    for (const sImpulseGroup* group : groups)
    {
        // Takes the world point into the vehicle's frame. The transpose stands in for the inverse,
        // which holds only while the basis is a pure rotation. For an unrotated vehicle at x 10, a
        // point at x 10.4 becomes 0.4.
        const btVector3 q =
            vehicleTransform.getBasis().transpose() * (group->mPoint - vehicleTransform.getOrigin());
        if (mBoxMin.x < q.x() && q.x() <= mBoxMax.x && mBoxMin.y < q.y() && q.y() <= mBoxMax.y &&
            mBoxMin.z < q.z() && q.z() <= mBoxMax.z)
            return true;
    }
    return false;
}

void cPart::setVel(Tovk::vec3 linear, Tovk::vec3 angular)
{
    // Velocities given before detach has made a body are dropped, not stored for later.
    if (!mBody)
        return;
    mBody->setLinearVelocity(btVector3(linear.x, linear.y, linear.z));
    mBody->setAngularVelocity(btVector3(angular.x, angular.y, angular.z));
}
