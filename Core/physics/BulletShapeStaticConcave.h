#pragma once

#include "Core/physics/BulletShape.h"

#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

#include <memory>

class btTriangleIndexVertexArray;
struct btTriangleInfoMap;

namespace Tovk
{

/// A static triangle mesh with a bounding-volume hierarchy and internal-edge information, so that
/// contacts on edges between coplanar triangles can be smoothed. Its mass is always 0.
class BulletShapeStaticConcave : public BulletShape
{
public:
    BulletShapeStaticConcave();
    ~BulletShapeStaticConcave() override;

    /// params are unused; the mass is forced to 0.
    void init(const btTransform& local, void* params, float mass) override;

    /// Copies the mesh (three indices per triangle) and builds the hierarchy and edge information.
    /// A mesh without a whole triangle, or with an index outside the vertices, builds nothing.
    void setData(btVector3* vertices, int vertexCount, int* indices, int indexCount);
    int* getIndices(int& count);
    btVector3* getVertexData(int& count);
    const btTriangleInfoMap* getTriangleInfoMap() const { return mTriangleInfo.get(); }

private:
    bool acceptMesh(int vertexCount, const int* indices, int indexCount) const;

    btAlignedObjectArray<btVector3> mVertices;
    btAlignedObjectArray<int> mIndices;
    std::unique_ptr<btTriangleIndexVertexArray> mMeshInterface;
    std::unique_ptr<btTriangleInfoMap> mTriangleInfo;
};

} // namespace Tovk
