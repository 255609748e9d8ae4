#pragma once

class btCollisionObjectWrapper;
class btManifoldPoint;
class btTriangleShape;
class btVector3;

namespace Tovk
{
class btHeightfieldTerrainShape;
}

/// The contact-added callback of the world's physics: on the terrain a contact on an edge shared with
/// a coplanar triangle takes the face normal, so bodies sliding over flat ground do not bump on
/// triangle edges; triangle meshes go through the physics library's own internal-edge adjustment.
/// Runs on the physics worker during the step. Always returns true.
bool terrainContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* colObj0Wrap, int partId0,
                         int index0, const btCollisionObjectWrapper* colObj1Wrap, int partId1, int index1);

/// The terrain half of the callback: localPoint is the contact in the terrain's frame, triangle the
/// terrain triangle (partId, index) that the contact was found on.
void ProcessHeightfieldCollision(btManifoldPoint& cp, const btVector3& localPoint,
                                 const Tovk::btHeightfieldTerrainShape* terrain,
                                 const btTriangleShape* triangle, int partId, int index);

/// Squared distance from a point to the segment from a to b.
float SegmentSqrDistance(const btVector3& a, const btVector3& b, const btVector3& point);
