#include "Game/Terrain/TerrainContact.h"

#include "Core/physics/btHeightfieldTerrainShape.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

namespace
{

/// A contact whose normal is this close to the face normal needs no fix.
constexpr float kAlignedNormal = 0.9999999f;
/// Squared distance within which a contact lies on a triangle edge (the float epsilon).
constexpr float kOnEdgeSqr = 1.1920929e-7f;

/// The terrain behind a wrapper whose object is the engine's heightfield, else null.
const Tovk::btHeightfieldTerrainShape* terrainOf(const btCollisionObjectWrapper* wrap)
{
    const btCollisionShape* shape = wrap->getCollisionObject()->getCollisionShape();
    if (shape->getShapeType() != TERRAIN_SHAPE_PROXYTYPE)
        return nullptr;
    // Only the engine's heightfield carries the terrain type in this system.
    return static_cast<const Tovk::btHeightfieldTerrainShape*>(shape);
}

/// The terrain triangle the contact was found on: the wrapper's own shape while the pair is processed.
const btTriangleShape* triangleOf(const btCollisionObjectWrapper* wrap)
{
    const btCollisionShape* shape = wrap->getCollisionShape();
    return shape->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE ? static_cast<const btTriangleShape*>(shape)
                                                             : nullptr;
}

} // namespace

float SegmentSqrDistance(const btVector3& a, const btVector3& b, const btVector3& point)
{
    const btVector3 edge = b - a;
    const btVector3 offset = point - a;
    const btScalar lengthSqr = edge.length2();
    btScalar t = lengthSqr > 0.0f ? offset.dot(edge) / lengthSqr : 0.0f;
    t = btClamped(t, btScalar(0.0f), btScalar(1.0f));
    return (offset - edge * t).length2();
}

void ProcessHeightfieldCollision(btManifoldPoint& cp, const btVector3& localPoint,
                                 const Tovk::btHeightfieldTerrainShape* terrain,
                                 const btTriangleShape* triangle, int partId, int index)
{
    btVector3 faceNormal;
    triangle->calcNormal(faceNormal);
    if (cp.m_normalWorldOnB.dot(faceNormal) >= kAlignedNormal)
        return;

    // Edges are numbered by their first vertex; the last one the point lies on wins.
    static constexpr int kEdgeOrder[3][3] = {{2, 2, 0}, {0, 0, 1}, {1, 1, 2}}; // {number, from, to}
    int contactEdge = -1;
    for (const auto& edge : kEdgeOrder)
    {
        if (SegmentSqrDistance(triangle->m_vertices1[edge[1]], triangle->m_vertices1[edge[2]], localPoint) <
            kOnEdgeSqr)
            contactEdge = edge[0];
    }
    if (contactEdge < 0)
        return;

    btVector3 neighbour[3];
    if (!terrain->getNeighbourTriangle(partId, index, contactEdge, neighbour))
        return;
    const btVector3 neighbourNormal =
        (neighbour[1] - neighbour[0]).cross(neighbour[2] - neighbour[0]).normalized();
    if (faceNormal.dot(neighbourNormal) > kAlignedNormal)
        cp.m_normalWorldOnB = faceNormal;
}

bool terrainContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int partId0,
                         int index0, const btCollisionObjectWrapper* colObj1Wrap, int partId1, int index1)
{
    if (const Tovk::btHeightfieldTerrainShape* terrain = terrainOf(colObj0Wrap))
    {
        if (const btTriangleShape* triangle = triangleOf(colObj0Wrap))
            ProcessHeightfieldCollision(cp, cp.m_localPointA, terrain, triangle, partId0, index0);
    }
    else if (const Tovk::btHeightfieldTerrainShape* terrain = terrainOf(colObj1Wrap))
    {
        if (const btTriangleShape* triangle = triangleOf(colObj1Wrap))
            ProcessHeightfieldCollision(cp, cp.m_localPointB, terrain, triangle, partId1, index1);
    }
    else
    {
        btAdjustInternalEdgeContacts(cp, colObj1Wrap, colObj0Wrap, partId1, index1, 0);
    }
    return true;
}
