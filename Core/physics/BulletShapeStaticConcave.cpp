/*
 * Turns an indexed triangle list into a static library mesh that reads from copies held by the
 * wrapper. init stores only the placement; setData checks the indices, copies the mesh, and builds
 * the interface, the hierarchy and the edge map in that order. The later parts point into the
 * earlier ones, so they are taken down in reverse.
 */
#include "Core/physics/BulletShapeStaticConcave.h"

#include "Core/engine/cLogger.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

namespace Tovk
{

namespace
{
constexpr int kIndicesPerTriangle = 3;
} // namespace

BulletShapeStaticConcave::BulletShapeStaticConcave() : BulletShape(eShapeKind::StaticConcave) {}

BulletShapeStaticConcave::~BulletShapeStaticConcave()
{
    // The mesh shape reads the interface and the edge map, so it goes first.
    delete mShape;
    // The base destructor runs next and would delete the mesh again if this stayed set.
    mShape = nullptr;
}

void BulletShapeStaticConcave::init(const btTransform& local, void*, float)
{
    setPlacement(local, 0.0f);
}

bool BulletShapeStaticConcave::acceptMesh(int vertexCount, const int* indices, int indexCount) const
{
    if (vertexCount <= 0 || indexCount < kIndicesPerTriangle || !indices)
        return false;
    // With 4 vertices the accepted indices are 0 to 3; one index of 4 refuses the whole mesh.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] < 0 || indices[i] >= vertexCount)
            return false;
    return true;
}

void BulletShapeStaticConcave::setData(btVector3* vertices, int vertexCount, int* indices, int indexCount)
{
    // The old mesh goes before the map and interface it points to. A refused mesh therefore leaves
    // the wrapper with no library shape.
    delete mShape;
    mShape = nullptr;
    mTriangleInfo.reset();
    mMeshInterface.reset();
    if (!vertices || !acceptMesh(vertexCount, indices, indexCount))
    {
        // The library would read vertices through every index, so a stray one is refused here.
        cLogger::logInternal(eLogSeverity::AssetError, "physics",
                             "Triangle mesh refused: %d vertices, %d indices", vertexCount, indexCount);
        return;
    }
    // The library keeps pointers to the arrays instead of copying them, so these copies must not
    // be resized while the shape lives.
    mVertices.resize(vertexCount);
    for (int i = 0; i < vertexCount; ++i)
        mVertices[i] = vertices[i];
    mIndices.resize(indexCount);
    for (int i = 0; i < indexCount; ++i)
        mIndices[i] = indices[i];

    btIndexedMesh mesh;
    // Leftover indices are ignored: 7 indices make 2 triangles.
    mesh.m_numTriangles = indexCount / kIndicesPerTriangle;
    mesh.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(&mIndices[0]);
    mesh.m_triangleIndexStride = kIndicesPerTriangle * sizeof(int);
    mesh.m_numVertices = vertexCount;
    mesh.m_vertexBase = reinterpret_cast<const unsigned char*>(&mVertices[0]);
    mesh.m_vertexStride = sizeof(btVector3);
    mMeshInterface = std::make_unique<btTriangleIndexVertexArray>();
    mMeshInterface->addIndexedMesh(mesh, PHY_INTEGER);

    auto* shape = new btBvhTriangleMeshShape(mMeshInterface.get(), true, true);
    mTriangleInfo = std::make_unique<btTriangleInfoMap>();
    // This also attaches the map to the shape, which is why mTriangleInfo has to outlive it.
    btGenerateInternalEdgeInfo(shape, mTriangleInfo.get());
    mShape = shape;
}

int* BulletShapeStaticConcave::getIndices(int& count)
{
    count = mIndices.size();
    return count ? &mIndices[0] : nullptr;
}

btVector3* BulletShapeStaticConcave::getVertexData(int& count)
{
    count = mVertices.size();
    return count ? &mVertices[0] : nullptr;
}

} // namespace Tovk
