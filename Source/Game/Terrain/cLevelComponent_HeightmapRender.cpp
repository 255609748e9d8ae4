// The terrain component's render models: detail chunks of 16 x 16 cells, the coarse model of the
// whole terrain, and the switch between them as the camera moves.

#include "Core/math/vec2.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/Terrain/cLevelResources.h"
#include "Game/Terrain/cTerrainBlock.h"
#include "Game/Terrain/cTerrainChunk.h"
#include "r3d-bgfx/resources/Resource.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace Tovk;
using namespace kTerrainChunk;

namespace
{

constexpr const char* kGrassCasterTemplate = "Grass_A_Sprite";
constexpr int kNodeVisible = 1;  ///< node and mesh flag: drawn
constexpr int kMeshPickable = 2; ///< mesh flag: answers ray queries
constexpr int kTileTypes = 128;
constexpr const char* kCoarseGeometryName = "heightmap_geom_lod";
/// The terrain builds its render geometry again from the heights after a device reset, so the
/// geometry keeps only what ray queries read once it is uploaded: most of a level's geometry in
/// memory is the terrain's. Its shaders (ground, water, grass, coarse) read positions, normals, the
/// first texture coordinates and colours only, so its vertex buffers hold no more.
constexpr int kGroundGeometryFlags = static_cast<int>(r3dBgfx::ResourceFlags::KeepOnlyShapeCopies) |
                                     static_cast<int>(r3dBgfx::ResourceFlags::CompactVertices);

/// Kept for the life of the program, as every chunk build reuses its tables.
cTerrainChunkBuilder& chunkBuilder()
{
    static cTerrainChunkBuilder builder;
    return builder;
}

sTerrainGrid gridOf(const cHeightmap& map)
{
    sTerrainGrid grid;
    grid.heights = map.getHeights();
    grid.tiles = map.getTiles();
    grid.width = int(map.getWidth());
    grid.height = int(map.getLength());
    grid.cell = map.getCellSize();
    return grid;
}

/// Ground type of every tile texture index; all 0 while the level resources are missing.
void groundTypeTable(unsigned char out[kTileTypes])
{
    for (int i = 0; i < kTileTypes; ++i)
        out[i] = cLevelResources::mSingleton
                     ? static_cast<unsigned char>(cLevelResources::mSingleton->getGroundType(i))
                     : 0;
}

sEnvironmentParams* environmentOf(const cLevel* level)
{
    if (!level || !cResourceProject::mSingleton)
        return nullptr;
    return cResourceProject::mSingleton->getEnvironmentParams(level->getEnvironmentName().c_str());
}

cRenderWorld* renderWorldOf(const cLevel* level)
{
    return level && level->getWorld() ? level->getWorld()->getRenderWorld() : nullptr;
}

sTerrainLook lookOf(const sEnvironmentParams& environment, const cLevelComponent_Heightmap& terrain)
{
    sTerrainLook look;
    look.midAmbient = vec3(0.5f * (environment.mAmbientBottomColor.r + environment.mAmbientTopColor.r),
                           0.5f * (environment.mAmbientBottomColor.g + environment.mAmbientTopColor.g),
                           0.5f * (environment.mAmbientBottomColor.b + environment.mAmbientTopColor.b));
    const float intensity = environment.mSunColorIntensity;
    look.sun = vec3(environment.mSunColor.r * intensity, environment.mSunColor.g * intensity,
                    environment.mSunColor.b * intensity);
    look.sunIntensity = [&terrain](float x, float z) { return terrain.getSunIntensity(x, z); };
    look.sunShadow = [&terrain](float x, float z) { return terrain.getSunShadowFactor(x, z); };
    return look;
}

/// What every chunk build reads and writes: the terrain's grid and settings, the ground types, the
/// environment's look, and one chunk's streams in the build's fixed layout, which point into a
/// geometry blob of that layout. The terrain must have a heightmap.
struct sChunkWorkspace
{
    sChunkWorkspace(const sEnvironmentParams& environment, const cLevelComponent_Heightmap& terrain)
        : grid(gridOf(*terrain.getHeightmap())), waterLevel(terrain.getWaterLevel()),
          preBaked(terrain.isPreBakedMode()), look(lookOf(environment, terrain)),
          data(kVertices, kIndices, &streams.positions, &streams.indices, &streams.normals, nullptr, nullptr,
               &streams.texCoords, nullptr, &streams.colours)
    {
        groundTypeTable(groundTypes);
    }

    /// False when the blob could not be had; nothing can be built then.
    bool ready() const { return data.getData() != nullptr; }

    /// Builds chunk (col, row) into the streams.
    sTerrainChunkCounts build(int col, int row)
    {
        return chunkBuilder().build(grid, groundTypes, look, waterLevel, preBaked, col, row, streams);
    }

    sTerrainGrid grid;
    float waterLevel = 0.0f;
    bool preBaked = false;
    unsigned char groundTypes[kTileTypes] = {};
    sTerrainLook look;
    sTerrainStreams streams; ///< Before the blob, which fills it in.
    cRenderResGeometryData data;
};

/// Water is a flat sheet over the ground: picking it would hide the ground beneath.
void keepWaterOutOfRayQueries(cRenderNodeModel& node)
{
    for (int id : cRenderNodeModel::getSubMeshIDs(node.getHandle(), false))
        if (std::string(node.getMeshName(id) ? node.getMeshName(id) : "") == kTerrainMesh::kWater)
            node.setMeshFlags(id, kMeshPickable, false, false);
}

/// A resource of that name emptied of what a previous build loaded into it.
template <class T> T freshResource(const char* name, int flags = 0)
{
    T resource(name, flags);
    if (resource.isLoaded())
        resource.unload();
    return resource;
}

std::string numberedName(const char* prefix, int index)
{
    return prefix + std::to_string(index);
}

/// Loads the quads as the named geometry, in place of what it held.
bool loadGroundGeometry(const std::string& name, const cTerrainBlockBuilder& quads)
{
    sTerrainStreams out;
    cRenderResGeometryData data(quads.vertexCount(), quads.indexCount(), &out.positions, &out.indices,
                                &out.normals, nullptr, nullptr, &out.texCoords, nullptr, &out.colours);
    if (!data.getData())
        return false;
    quads.write(out);
    cRenderResGeometry geometry = freshResource<cRenderResGeometry>(name.c_str(), kGroundGeometryFlags);
    return geometry.load(data);
}

/// Builds chunk (col, row) and loads it as its geometry; `packed` receives its quads.
bool loadChunkGeometry(sChunkWorkspace& workspace, int col, int row, cTerrainBlockBuilder& packed)
{
    const sTerrainChunkCounts counts = workspace.build(col, row);
    // The build's layout keeps room for the most water and sprites a chunk can hold; the geometry
    // keeps only the quads the chunk has, packed as a block packs them, since the room left over
    // would cost its CPU copy and the driver's copy for as long as the level.
    packed.clear();
    packed.add(workspace.streams, counts, 0.0f, 0.0f);
    const int index = row * cTerrainChunkBuilder::chunkColumns(workspace.grid) + col;
    return loadGroundGeometry(numberedName("heightmap_geom_", index), packed);
}

/// Builds into `block` the chunks of the block whose first chunk is (col0, row0), leaving out those
/// without a place in `slots`: a chunk that could not be loaded is drawn by nothing, so its block
/// leaves it out too. Returns the indices of the chunks built.
std::vector<int> buildBlock(sChunkWorkspace& workspace, const std::vector<int>& slots, int col0, int row0,
                            cTerrainBlockBuilder& block)
{
    const sTerrainGrid& grid = workspace.grid;
    const int columns = cTerrainChunkBuilder::chunkColumns(grid);
    const int rows = cTerrainChunkBuilder::chunkRows(grid);
    const float originX = cTerrainChunkBuilder::chunkOriginX(grid, col0);
    const float originZ = cTerrainChunkBuilder::chunkOriginZ(grid, row0);
    block.clear();
    std::vector<int> chunks;
    for (int r = row0; r < std::min(row0 + kTerrainBlock::kChunks, rows); ++r)
        for (int c = col0; c < std::min(col0 + kTerrainBlock::kChunks, columns); ++c)
        {
            const int index = r * columns + c;
            if (slots[size_t(index)] < 0)
                continue;
            const sTerrainChunkCounts counts = workspace.build(c, r);
            block.add(workspace.streams, counts, cTerrainChunkBuilder::chunkOriginX(grid, c) - originX,
                      cTerrainChunkBuilder::chunkOriginZ(grid, r) - originZ);
            chunks.push_back(index);
        }
    return chunks;
}

/// Blocks along x: a remainder of chunks makes a block of its own.
int blockColumns(const sTerrainGrid& grid)
{
    return (cTerrainChunkBuilder::chunkColumns(grid) + kTerrainBlock::kChunks - 1) / kTerrainBlock::kChunks;
}

} // namespace

void cLevelComponent_Heightmap::createGroundRender(int col, int row)
{
    if (!mHeightmap || mTerrainLODMode == eTerrainLODMode::CoarseOnly)
        return;
    const sEnvironmentParams* environment = environmentOf(mLevel);
    cRenderWorld* world = renderWorldOf(mLevel);
    if (!environment || !world)
        return;

    // One blob of the build's layout for the whole call: every chunk is built into it.
    sChunkWorkspace workspace(*environment, *this);
    if (!workspace.ready())
        return;
    const sTerrainGrid& grid = workspace.grid;

    const int columns = cTerrainChunkBuilder::chunkColumns(grid);
    const int rows = cTerrainChunkBuilder::chunkRows(grid);
    const bool all = col < 0 || row < 0;
    const int c0 = all ? 0 : col, c1 = all ? columns - 1 : col;
    const int r0 = all ? 0 : row, r1 = all ? rows - 1 : row;
    cTerrainBlockBuilder packed;
    for (int r = r0; r <= r1 && r < rows; ++r)
        for (int c = c0; c <= c1 && c < columns; ++c)
        {
            if (!loadChunkGeometry(workspace, c, r, packed))
                continue;
            const int index = r * columns + c;
            std::vector<sRenderResModelMeshDesc> meshes = terrainBlockMeshes(
                packed.counts(), mPreBakedMode, environment->mWaterMaterialFilename.c_str());
            cRenderResModel model =
                freshResource<cRenderResModel>(numberedName("heightmap_model_", index).c_str());
            model.load(numberedName("heightmap_geom_", index).c_str(), meshes.data(), int(meshes.size()));

            sGroundModel record;
            record.index = index;
            record.originX = cTerrainChunkBuilder::chunkOriginX(grid, c);
            record.originZ = cTerrainChunkBuilder::chunkOriginZ(grid, r);
            auto* node = new cRenderNodeModel(world, model);
            record.node.reset(node);
            node->setTransform(record.originX, 0.0f, record.originZ, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
            keepWaterOutOfRayQueries(*node);

            float minY, maxY;
            node->getWorldAABB(&record.minX, &minY, &record.minZ, &record.maxX, &maxY, &record.maxZ);

            const std::vector<float>& vegetation = chunkBuilder().vegetationPositions();
            if (!vegetation.empty() && cLightmapper::mSingleton)
            {
                std::vector<vec2> points;
                for (size_t i = 0; i + 1 < vegetation.size(); i += 2)
                    points.emplace_back(vegetation[i], vegetation[i + 1]);
                record.shadowGroup = cLightmapper::mSingleton->createShadowCasterGroup(
                    kGrassCasterTemplate, points.data(), unsigned(points.size()));
            }
            mGroundModels.push_back(std::move(record));
        }

    if (all)
        createGroundBlocks();
    applyMeshVisibility(kTerrainMesh::kVegetation, mVegetationVisible);
    applyMeshVisibility(kTerrainMesh::kWater, mWaterVisible);
}

void cLevelComponent_Heightmap::createGroundBlocks()
{
    mGroundBlocks.clear();
    mChunkSlots.clear();
    if (!mHeightmap || mTerrainLODMode != eTerrainLODMode::Both || mGroundModels.empty())
        return;
    const sEnvironmentParams* environment = environmentOf(mLevel);
    cRenderWorld* world = renderWorldOf(mLevel);
    if (!environment || !world)
        return;

    sChunkWorkspace workspace(*environment, *this);
    if (!workspace.ready())
        return;
    const sTerrainGrid& grid = workspace.grid;
    const int columns = cTerrainChunkBuilder::chunkColumns(grid);
    const int rows = cTerrainChunkBuilder::chunkRows(grid);
    mChunkSlots.assign(size_t(columns) * size_t(rows), -1);
    for (size_t i = 0; i < mGroundModels.size(); ++i)
        if (mGroundModels[i].index >= 0 && size_t(mGroundModels[i].index) < mChunkSlots.size())
            mChunkSlots[size_t(mGroundModels[i].index)] = int(i);

    // The chunks are built again rather than kept from their own build: one chunk's streams at a
    // time is all the memory this needs beside the blocks.
    constexpr int kSide = kTerrainBlock::kChunks;
    cTerrainBlockBuilder block;
    for (int br = 0; br < rows; br += kSide)
        for (int bc = 0; bc < columns; bc += kSide)
        {
            sGroundBlock record;
            record.chunks = buildBlock(workspace, mChunkSlots, bc, br, block);
            // A block of one chunk would save nothing.
            if (record.chunks.size() < 2)
                continue;
            record.index = (br / kSide) * blockColumns(grid) + bc / kSide;
            const std::string geometryName = numberedName("heightmap_block_geom_", record.index);
            if (!loadGroundGeometry(geometryName, block))
                continue;
            std::vector<sRenderResModelMeshDesc> meshes = terrainBlockMeshes(
                block.counts(), mPreBakedMode, environment->mWaterMaterialFilename.c_str());
            cRenderResModel model =
                freshResource<cRenderResModel>(numberedName("heightmap_block_model_", record.index).c_str());
            model.load(geometryName.c_str(), meshes.data(), int(meshes.size()));

            auto* node = new cRenderNodeModel(world, model);
            record.node.reset(node);
            node->setTransform(cTerrainChunkBuilder::chunkOriginX(grid, bc), 0.0f,
                               cTerrainChunkBuilder::chunkOriginZ(grid, br), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                               1.0f);
            node->setFlags(kNodeVisible, false);
            keepWaterOutOfRayQueries(*node);
            mGroundBlocks.push_back(std::move(record));
        }
}

bool cLevelComponent_Heightmap::loadCoarseGeometry()
{
    const sTerrainGrid grid = gridOf(*mHeightmap);
    unsigned char groundTypes[kTileTypes];
    groundTypeTable(groundTypes);
    float* positions = nullptr;
    float* texCoords = nullptr;
    unsigned* colours = nullptr;
    unsigned* indices = nullptr;
    cRenderResGeometryData data(int(mCoarseVertices.size()), int(mCoarseIndices.size()), &positions, &indices,
                                nullptr, nullptr, nullptr, &texCoords, nullptr, &colours);
    if (!data.getData())
        return false;
    buildTerrainCoarseStreams(grid, groundTypes, mCoarseVertices, mCoarseIndices, positions, texCoords,
                              colours, indices);
    cRenderResGeometry geometry =
        freshResource<cRenderResGeometry>(kCoarseGeometryName, kGroundGeometryFlags);
    return geometry.load(data);
}

void cLevelComponent_Heightmap::createGroundRenderLOD()
{
    if (!mHeightmap || mTerrainLODMode == eTerrainLODMode::DetailOnly || mCoarseVertices.empty() ||
        mCoarseIndices.empty())
        return;
    cRenderWorld* world = renderWorldOf(mLevel);
    if (!environmentOf(mLevel) || !world || !loadCoarseGeometry())
        return;
    const sTerrainGrid grid = gridOf(*mHeightmap);
    const int vertexCount = int(mCoarseVertices.size());
    const int indexCount = int(mCoarseIndices.size());
    sRenderResModelMeshDesc mesh(kTerrainMesh::kTerrain,
                                 mTerrainLODMode != eTerrainLODMode::CoarseOnly ? kTerrainMaterial::kCoarse
                                                                                : kTerrainMaterial::kBaked,
                                 0, indexCount, 0, vertexCount - 1, eRenderPrimitiveType::Triangles);
    cRenderResModel model = freshResource<cRenderResModel>("heightmap_model_lod");
    model.load(kCoarseGeometryName, &mesh, 1);

    auto* node = new cRenderNodeModel(world, model);
    mCoarseNode.reset(node);
    node->setTransform(-float(grid.width - 1) * grid.cell / 2.0f, 0.0f,
                       -float(grid.height - 1) * grid.cell / 2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    if (mTerrainLODMode == eTerrainLODMode::Both)
        node->setFlags(kNodeVisible, false);
}

void cLevelComponent_Heightmap::onDeviceReset(bool lost)
{
    if (!lost)
        reloadGroundGeometry();
}

void cLevelComponent_Heightmap::reloadGroundGeometry()
{
    if (!mHeightmap)
        return;
    if (mCoarseNode)
        loadCoarseGeometry();
    const sEnvironmentParams* environment = environmentOf(mLevel);
    if (!environment || mGroundModels.empty())
        return;
    sChunkWorkspace workspace(*environment, *this);
    if (!workspace.ready())
        return;
    // The nodes, their models and the grass's shadow casters stay: only the geometry under them is
    // built again, as it was built, into the same resources.
    const int columns = cTerrainChunkBuilder::chunkColumns(workspace.grid);
    cTerrainBlockBuilder packed;
    for (const sGroundModel& chunk : mGroundModels)
        loadChunkGeometry(workspace, chunk.index % columns, chunk.index / columns, packed);
    const int perRow = blockColumns(workspace.grid);
    for (const sGroundBlock& block : mGroundBlocks)
    {
        buildBlock(workspace, mChunkSlots, (block.index % perRow) * kTerrainBlock::kChunks,
                   (block.index / perRow) * kTerrainBlock::kChunks, packed);
        loadGroundGeometry(numberedName("heightmap_block_geom_", block.index), packed);
    }
}

void cLevelComponent_Heightmap::updateForCamera(const vec3& camera, float radius)
{
    if (mTerrainLODMode != eTerrainLODMode::Both)
        return;
    if (mCoarseNode)
        mCoarseNode->setFlags(kNodeVisible, true);
    for (sGroundModel& chunk : mGroundModels)
    {
        const sTerrainChunkLod lod =
            terrainChunkLod(camera.x, camera.z, chunk.minX, chunk.minZ, chunk.maxX, chunk.maxZ, radius);
        if (!chunk.node)
            continue;
        chunk.inRange = lod.inside;
        // Most chunks in range sit still from frame to frame; setting a transform dirties the node's
        // subtree, so only a chunk whose height changed is moved.
        if (lod.inside && lod.y != chunk.lodY)
        {
            chunk.node->setTransform(chunk.originX, lod.y, chunk.originZ, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
            chunk.lodY = lod.y;
        }
    }
    showSettledBlocks();
}

void cLevelComponent_Heightmap::showSettledBlocks()
{
    mCoveredChunks.assign(mChunkSlots.size(), 0);
    for (sGroundBlock& block : mGroundBlocks)
    {
        // A chunk still rising into place stands lower than the block would draw it.
        bool settled = block.node != nullptr;
        for (int index : block.chunks)
        {
            const int slot = mChunkSlots[size_t(index)];
            settled = settled && slot >= 0 && mGroundModels[size_t(slot)].inRange &&
                      mGroundModels[size_t(slot)].lodY == 0.0f;
        }
        if (settled != block.shown)
        {
            showGroundNode(*block.node, settled);
            block.shown = settled;
        }
        if (settled)
            for (int index : block.chunks)
                mCoveredChunks[size_t(index)] = 1;
    }
    for (sGroundModel& chunk : mGroundModels)
    {
        const bool covered =
            size_t(chunk.index) < mCoveredChunks.size() && mCoveredChunks[size_t(chunk.index)];
        const bool drawn = chunk.inRange && !covered;
        if (chunk.node && drawn != chunk.drawn)
        {
            showGroundNode(*chunk.node, drawn);
            chunk.drawn = drawn;
        }
    }
}

void cLevelComponent_Heightmap::showGroundNode(cRenderNode& node, bool shown)
{
    // The flag reaches every mesh of the node, so a node shown again hides anew what is switched off.
    node.setFlags(kNodeVisible, shown);
    if (!shown)
        return;
    if (!mTerrainVisible)
        applyMeshVisibility(node, kTerrainMesh::kTerrain, false);
    if (!mWaterVisible)
        applyMeshVisibility(node, kTerrainMesh::kWater, false);
    if (!mVegetationVisible)
        applyMeshVisibility(node, kTerrainMesh::kVegetation, false);
}

void cLevelComponent_Heightmap::refresh(float x0, float z0, float x1, float z1)
{
    if (!mHeightmap)
        return;
    const sTerrainGrid grid = gridOf(*mHeightmap);
    const int columns = cTerrainChunkBuilder::chunkColumns(grid);
    const int rows = cTerrainChunkBuilder::chunkRows(grid);
    if (columns <= 0 || rows <= 0)
        return;
    const float chunkSize = float(kCells) * grid.cell;
    // A chunk index of the rectangle's edge, held within one step of the grid so that it fits an int;
    // what lies beyond the grid (the undrawn remainder included) then selects no chunk.
    auto chunkOf = [&](float v, float span, int count)
    {
        const float index = std::floor((span / 2.0f + v) / chunkSize);
        return int(std::clamp(index, -1.0f, float(count)));
    };
    const float spanX = float(grid.width - 1) * grid.cell;
    const float spanZ = float(grid.height - 1) * grid.cell;
    const int c0 = std::max(chunkOf(std::min(x0, x1), spanX, columns), 0);
    const int c1 = std::min(chunkOf(std::max(x0, x1), spanX, columns), columns - 1);
    const int r0 = std::max(chunkOf(std::min(z0, z1), spanZ, rows), 0);
    const int r1 = std::min(chunkOf(std::max(z0, z1), spanZ, rows), rows - 1);
    if (c0 > c1 || r0 > r1)
        return;

    for (size_t i = 0; i < mGroundModels.size();)
    {
        const int c = mGroundModels[i].index % columns;
        const int r = mGroundModels[i].index / columns;
        if (c < c0 || c > c1 || r < r0 || r > r1)
        {
            ++i;
            continue;
        }
        if (mGroundModels[i].shadowGroup >= 0 && cLightmapper::mSingleton)
            cLightmapper::mSingleton->destroyShadowCasterGroup(mGroundModels[i].shadowGroup);
        mGroundModels[i].node.reset();
        if (i + 1 != mGroundModels.size())
            mGroundModels[i] = std::move(mGroundModels.back());
        mGroundModels.pop_back();
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            createGroundRender(c, r);
    // The blocks hold copies of the chunks' quads, so they follow the rebuilt chunks.
    createGroundBlocks();
}
