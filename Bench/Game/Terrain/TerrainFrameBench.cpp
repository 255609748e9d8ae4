// A frame's terrain work while the camera drives across the map: the distance rule over every
// chunk (shown or hidden, lowered near the radius), then culling and submitting through one camera.
// The same for a 257 x 257 and a 1025 x 1025 map (256 and 4096 chunks): a larger map must not make
// the frame much dearer, since only the chunks near the camera are drawn.

#include "../../Support/OffscreenContext.h"
#include "Core/render/cRenderResource.h"
#include "Game/Terrain/cTerrainChunk.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/modules/StatManager.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/CameraNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr int kTargetSize = 128;
constexpr float kCell = 2.0f;
constexpr float kRadius = 250.0f; ///< the gameplay world's detail radius
constexpr float kSpeed = 0.6f;    ///< world units per frame along the drive

std::string content(const std::string& relative)
{
    const std::filesystem::path root = std::filesystem::path(__FILE__).parent_path() / "../../../Content";
    std::ifstream in(root / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int load(int type, const char* name, const std::string& bytes)
{
    const int handle = r3dAddResource(type, name, 0);
    r3dLoadResource(handle, bytes.data(), int(bytes.size()));
    return handle;
}

struct Chunk
{
    int node;
    float minX, minZ, maxX, maxZ;
    bool inRange;
};

void TerrainFrame(benchmark::State& state)
{
    if (!benchsupport::makeOffscreenContext() || !bgfx::init())
    {
        state.SkipWithError("no GL ES 2.0 context");
        return;
    }
    bgfx::reset(kTargetSize, kTargetSize);
    r3dInit(nullptr);
    load(6, "terrain.shader", content("r3d/engine/r3d-bgfx/shaders/terrain.shader"));
    load(4, kTerrainMaterial::kBaked, content("r3d/levels/materials/terrain_4layer.material"));
    const int pipeline =
        load(8, "bench.pipeline",
             "View v { Clear { depth = true color = true } DrawRenderable { context = AMBIENT } }");
    const int camera = r3dAddCameraNode(1, "camera", pipeline);
    const int target = r3dCreateTexture("target", kTargetSize, kTargetSize, 1, 1, 0x20 | 0x200, nullptr);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::OutTexResI, target);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportWidthI, kTargetSize);
    r3dSetNodeParamI(camera, r3dBgfx::CameraNodeParams::ViewportHeightI, kTargetSize);
    r3dSetupCameraView(camera, 60.0f, 1.0f, 0.5f, 900.0f);

    // Gentle waves; every chunk of a map of this shape holds the same geometry, so one model serves
    // them all and the map's size changes only how many chunks there are.
    const int size = int(state.range(0));
    std::vector<float> heights(size_t(size) * size_t(size));
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            heights[size_t(r * size + c)] = std::sin(float(c % 16) * 0.39f) + std::cos(float(r % 16) * 0.39f);
    std::vector<unsigned char> tiles(size_t(size - 1) * size_t(size - 1), 3);
    unsigned char types[128] = {};
    types[3] = eGroundType::Grass;
    const sTerrainGrid grid{heights.data(), tiles.data(), size, size, kCell};
    sTerrainStreams streams;
    Tovk::cRenderResGeometryData data(kTerrainChunk::kVertices, kTerrainChunk::kIndices, &streams.positions,
                                      &streams.indices, &streams.normals, nullptr, nullptr,
                                      &streams.texCoords, nullptr, &streams.colours);
    cTerrainChunkBuilder builder;
    const sTerrainChunkCounts counts = builder.build(grid, types, {}, -100.0f, true, 0, 0, streams);
    load(2, "heightmap_geom_0", std::string(data.getData(), data.getSize()));
    std::vector<Tovk::sRenderResModelMeshDesc> meshes = terrainChunkMeshes(counts, true, "");
    char text[2048];
    const int length = Tovk::sRenderResModelMeshDesc::print(text, sizeof(text), "heightmap_geom_0",
                                                            meshes.data(), int(meshes.size()));
    const int model = load(1, "heightmap_model_0", std::string(text, size_t(length)));

    std::vector<Chunk> chunks;
    const float chunkSize = 16.0f * kCell;
    for (int r = 0; r < cTerrainChunkBuilder::chunkRows(grid); ++r)
        for (int c = 0; c < cTerrainChunkBuilder::chunkColumns(grid); ++c)
        {
            const float x = cTerrainChunkBuilder::chunkOriginX(grid, c),
                        z = cTerrainChunkBuilder::chunkOriginZ(grid, r);
            const int node = r3dAddModel(1, model);
            r3dSetNodeTransform(node, x, 0, z, 0, 0, 0, 1, 1, 1);
            chunks.push_back({node, x, z, x + chunkSize, z + chunkSize, true});
        }

    // The drive: a loop of radius 150 around the centre, inside either map, the camera 12 above looking
    // ahead.
    float along = 0.0f;
    const auto frame = [&]
    {
        along += kSpeed;
        const float angle = along / 150.0f;
        const float cx = 150.0f * std::cos(angle), cz = 150.0f * std::sin(angle);
        for (Chunk& chunk : chunks)
        {
            const sTerrainChunkLod lod =
                terrainChunkLod(cx, cz, chunk.minX, chunk.minZ, chunk.maxX, chunk.maxZ, kRadius);
            if (lod.inside != chunk.inRange)
            {
                r3dSetNodeFlags(chunk.node, 1, lod.inside, true);
                chunk.inRange = lod.inside;
            }
            if (lod.inside)
                r3dSetNodeTransform(chunk.node, chunk.minX, lod.y, chunk.minZ, 0, 0, 0, 1, 1, 1);
        }
        r3dSetNodeTransform(camera, cx, 12.0f, cz, -10.0f, -angle * 57.29578f, 0, 1, 1, 1);
        r3dRender(camera);
        r3dFinalizeFrame();
        bgfx::frame();
    };
    for (int warm = 0; warm < 20; ++warm)
        frame();
    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    for (auto _ : state)
        frame();
    state.counters["chunks"] = double(chunks.size());
    state.counters["draws/frame"] =
        double(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true)) / double(state.iterations());
    r3dRelease();
    bgfx::shutdown();
}
BENCHMARK(TerrainFrame)->Arg(257)->Arg(1025)->Unit(benchmark::kMicrosecond);

} // namespace
