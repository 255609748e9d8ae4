// Geometry files come from the archive and the asset folder: the reader must take only what lies
// inside the bytes, refuse counts and indices the bytes do not back, and leave every later
// operation of the geometry inside the arrays it made.
//
// The graphics layer runs on an offscreen GL ES 2.0 context, so the buffers are made for real.
#include "RendererHarness.h"
#include "r3d-bgfx/geometry/GeometryResource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

constexpr int kNoVertexBuffer = 0x400;
constexpr int kFreeCpuCopies = 0x800;

/// The renderer, and the vertex layouts that geometry buffers are made with.
struct GeometryHarness
{
    GeometryHarness() { r3dBgfx::GeometryResource::initializationFunc(); }
    fuzzsupport::RendererHarness renderer;
};

void exercise(r3dBgfx::GeometryResource& geometry)
{
    const int vertices = geometry.getVertexCount();
    const int indices = geometry.getIndexCount();
    const r3dBgfx::MeshInfo meshes[] = {
        {0, indices, 0}, {indices / 3, indices - indices / 3, uint16_t(vertices / 2)}, {indices, 3, 0}};
    geometry.enablePerMeshRender(meshes, 3);
    geometry.enableDynamicBatching(15, meshes, 3);
    geometry.getDynamicBatchStart(0, uint32_t(indices));
    geometry.hasSkinningInfo(0, uint32_t(vertices));
    geometry.hasSkinningInfo(uint32_t(vertices / 2), uint32_t(vertices) + 5);
    geometry.getBoundingBox(0, uint32_t(vertices > 0 ? vertices - 1 : 0));
    geometry.getBoundingBox(uint32_t(vertices / 2), uint32_t(vertices));
    std::unique_ptr<r3dBgfx::Resource> copy(geometry.clone());
    // A lost device takes the buffers with it; the rebuild that follows must not find them again.
    geometry.reset(true);
    for (bgfx::IndexBufferHandle buffer :
         {geometry.getIndexBuffer(), geometry.getBatchIndexBuffer(), geometry.getMeshIndexBuffer()})
        if (bgfx::isValid(buffer))
            bgfx::destroyIndexBuffer(buffer);
    if (bgfx::isValid(geometry.getVertexBuffer()))
        bgfx::destroyVertexBuffer(geometry.getVertexBuffer());
    geometry.reset(false);
    if (geometry.mapStream(207, 0, false, true))
        geometry.unmapStream();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static GeometryHarness harness;
    // A copy of exactly the input's length, so that any read past it is caught.
    std::vector<char> bytes(data, data + size);
    for (int flags : {0, kNoVertexBuffer | kFreeCpuCopies})
    {
        r3dBgfx::GeometryResource geometry("fuzz", flags);
        if (geometry.load(bytes.data(), int(bytes.size())))
            exercise(geometry);
    }
    return 0;
}
