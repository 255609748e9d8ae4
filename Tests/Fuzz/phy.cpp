// Triangle files come from the archive and the asset folder: the reader must take only counts that fit
// the bytes, and a mesh must refuse indices outside its vertices before the physics library reads them.
#include "Core/physics/BulletShapeStaticConcave.h"
#include "Core/physics/cPhysicsMeshManager.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    btVector3* vertices = nullptr;
    int* indices = nullptr;
    int vertexCount = 0;
    int indexCount = 0;
    if (!Tovk::cPhysicsMeshManager::readPhyMesh(bytes.data(), bytes.size(), vertices, indices, vertexCount,
                                                indexCount))
        return 0;
    const size_t needed = 16 + static_cast<size_t>(indexCount) * 4 + static_cast<size_t>(vertexCount) * 12;
    if (vertexCount < 0 || indexCount < 0 || needed > size)
        __builtin_trap();
    // Small meshes also go through the shape builder; the count keeps each run short.
    if (vertexCount > 0 && indexCount <= 3000)
    {
        Tovk::BulletShapeStaticConcave mesh;
        mesh.init(btTransform::getIdentity(), nullptr, 0.0f);
        mesh.setData(vertices, vertexCount, indices, indexCount);
    }
    delete[] vertices;
    delete[] indices;
    return 0;
}
