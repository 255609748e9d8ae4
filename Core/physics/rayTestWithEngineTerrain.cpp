/*
 * Sends a ray through the world's broadphase and tests each candidate object with the routine that
 * suits its shape. The broadphase calls cRayWalk::process for a candidate; terrain has its
 * triangles tested in the object's own space, and other shapes go to the library's single-object
 * test. The caller's callback is shared by all these steps, and its m_closestHitFraction carries
 * the limit set by earlier hits over to later objects.
 */
#include "Core/physics/rayTestWithEngineTerrain.h"

#include "Core/physics/btHeightfieldTerrainShape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

namespace Tovk
{

namespace
{

/// Hands the terrain's triangle hits to the caller's callback as the library's concave path does.
class cTerrainTriangleHits : public btTriangleRaycastCallback
{
public:
    cTerrainTriangleHits(const btVector3& from, const btVector3& to,
                         btCollisionWorld::RayResultCallback& result, const btCollisionObject* object,
                         const btTransform& objectTransform)
        : btTriangleRaycastCallback(from, to, result.m_flags), mResult(result), mObject(object),
          mObjectTransform(objectTransform)
    {
        // Starts from the limit earlier objects left: after a hit at 0.4, a triangle at 0.6 is not
        // reported.
        m_hitFraction = result.m_closestHitFraction;
    }

    // The base class takes the returned value as its new limit, so the caller's callback decides
    // whether farther triangles are still reported.
    btScalar reportHit(const btVector3& hitNormalLocal, btScalar hitFraction, int partId,
                       int triangleIndex) override
    {
        btCollisionWorld::LocalShapeInfo shapeInfo;
        shapeInfo.m_shapePart = partId;
        shapeInfo.m_triangleIndex = triangleIndex;
        // A normal is a direction, so it is turned by the basis but not moved by the origin.
        const btVector3 hitNormalWorld = mObjectTransform.getBasis() * hitNormalLocal;
        btCollisionWorld::LocalRayResult rayResult(mObject, &shapeInfo, hitNormalWorld, hitFraction);
        // true says that the normal is already in world space. shapeInfo lives on the stack, so
        // its pointer is good only during this call.
        return mResult.addSingleResult(rayResult, true);
    }

private:
    btCollisionWorld::RayResultCallback& mResult;
    const btCollisionObject* mObject;
    btTransform mObjectTransform;
};

// The ray is taken into the object's space rather than the triangles into the world. Fractions
// along the ray are the same in both, so they need no conversion back.
void rayTestTerrain(const btTransform& rayFrom, const btTransform& rayTo, const btCollisionObject* object,
                    const btHeightfieldTerrainShape& terrain, btCollisionWorld::RayResultCallback& callback)
{
    const btTransform& objectTransform = object->getWorldTransform();
    const btTransform worldToObject = objectTransform.inverse();
    const btVector3 fromLocal = worldToObject * rayFrom.getOrigin();
    const btVector3 toLocal = worldToObject * rayTo.getOrigin();
    cTerrainTriangleHits hits(fromLocal, toLocal, callback, object, objectTransform);
    // The box around the segment limits which triangles are visited: from (0, 5, 0) to (10, -5, 0)
    // it spans (0, -5, 0) to (10, 5, 0).
    btVector3 boxMin = fromLocal;
    btVector3 boxMax = fromLocal;
    boxMin.setMin(toLocal);
    boxMax.setMax(toLocal);
    terrain.processAllTriangles(&hits, boxMin, boxMax);
}

/// Walks the broadphase along the ray, as the library's own ray test does.
class cRayWalk : public btBroadphaseRayCallback
{
public:
    cRayWalk(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback,
             bool softBodies)
        : mCallback(callback), mSoftBodies(softBodies)
    {
        // The library's test takes transforms, but a ray has no turn, so only the origins carry
        // data.
        mFrom.setIdentity();
        mFrom.setOrigin(from);
        mTo.setIdentity();
        mTo.setOrigin(to);
        btVector3 direction = to - from;
        direction.normalize();
        for (int axis = 0; axis < 3; ++axis)
        {
            // An axis the ray does not move along gets a huge inverse in place of a division by
            // zero.
            m_rayDirectionInverse[axis] = direction[axis] == 0.0f ? BT_LARGE_FLOAT : 1.0f / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0.0f;
        }
        // With a unit direction this is the ray's length: 10 for a ray from the origin to (0, -10,
        // 0).
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Nothing can be closer than the start of the ray.
        if (mCallback.m_closestHitFraction == 0.0f)
            return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // The callback's filter comes before the costly shape test; a refused object is skipped
        // and the walk goes on.
        if (!mCallback.needsCollision(object->getBroadphaseHandle()))
            return true;
        const btCollisionShape* shape = object->getCollisionShape();
        // The cast rests on the type number alone, so a shape of this type in the world must be
        // the engine's class.
        if (shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE)
            rayTestTerrain(mFrom, mTo, object, *static_cast<const btHeightfieldTerrainShape*>(shape),
                           mCallback);
        else if (mSoftBodies)
            btSoftRigidDynamicsWorld::rayTestSingle(mFrom, mTo, object, shape, object->getWorldTransform(),
                                                    mCallback);
        else
            btCollisionWorld::rayTestSingle(mFrom, mTo, object, shape, object->getWorldTransform(),
                                            mCallback);
        return true;
    }

private:
    btCollisionWorld::RayResultCallback& mCallback;
    bool mSoftBodies;
    btTransform mFrom;
    btTransform mTo;
};

} // namespace

void rayTestWithEngineTerrain(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              btCollisionWorld::RayResultCallback& callback, bool softBodies)
{
    cRayWalk walk(from, to, callback, softBodies);
    // The broadphase's rayTest is not const, while the world arrives as const.
    const_cast<btCollisionWorld&>(world).getBroadphase()->rayTest(from, to, walk);
}

} // namespace Tovk
