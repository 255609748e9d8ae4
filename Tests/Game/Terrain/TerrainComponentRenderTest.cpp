// The terrain component's render models in a world: chunk records, the LOD modes and the switch for
// the camera, refreshing a rectangle, and the water sheet kept out of ray queries.

#include "../Lightmap/GameContentFixture.h"

#include "TerrainFixture.h"

#include "Core/files/cChunkReader.h"
#include "Core/math/matrix4.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/Terrain/cTerrainChunk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr float kCell = 2.0f;

class TerrainComponent : public gametest::GameContentTest
{
protected:
    void SetUp() override
    {
        GameContentTest::SetUp();
        if (HasFatalFailure())
            return;
        project = std::make_unique<cResourceProject>("levels/");
        world = std::make_unique<Tovk::cGameWorld>(false, false, false);
        level = std::make_unique<cLevel>(world.get(), false);
        level->setEnvironmentName("dusk.env");
        ASSERT_NE(project->getEnvironmentParams("dusk.env"), nullptr);
    }

    void TearDown() override
    {
        level.reset();
        world.reset();
        project.reset();
        GameContentTest::TearDown();
    }

    /// A terrain of size x size samples 2 apart: a slope along x from -3 to 3, under the water level
    /// (-0.5) at its low end.
    cLevelComponent_Heightmap* terrain(unsigned size, int mode)
    {
        auto* component = new cLevelComponent_Heightmap();
        component->init(size, size, kCell);
        for (unsigned r = 0; r < size; ++r)
            for (unsigned c = 0; c < size; ++c)
                component->getHeightmap()->setHeightSample(int(c), int(r),
                                                           -3.0f + 6.0f * float(c) / float(size - 1));
        EXPECT_TRUE(level->addComponent(component));
        component->setTerrainLODMode(mode);
        return component;
    }

    /// Names of the node's meshes, sorted.
    static std::vector<std::string> meshNames(Tovk::cRenderNode* node)
    {
        auto* model = static_cast<Tovk::cRenderNodeModel*>(node);
        std::vector<std::string> names;
        for (int id : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), false))
            names.emplace_back(model->getMeshName(id) ? model->getMeshName(id) : "");
        // The node's mesh list need not keep the model's order.
        std::sort(names.begin(), names.end());
        return names;
    }

    static float nodeY(Tovk::cRenderNode* node)
    {
        float tx, ty, tz, rx, ry, rz, sx, sy, sz;
        node->getTransform(&tx, &ty, &tz, &rx, &ry, &rz, &sx, &sy, &sz);
        return ty;
    }

    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<Tovk::cGameWorld> world;
    std::unique_ptr<cLevel> level;
};

TEST_F(TerrainComponent, DetailChunksAreRecordedInGridOrder)
{
    cLevelComponent_Heightmap* ground = terrain(33, eTerrainLODMode::DetailOnly);
    ground->createGround();
    const std::vector<sGroundModel>& chunks = ground->getGroundModels();
    ASSERT_EQ(chunks.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        const sGroundModel& chunk = chunks[size_t(i)];
        EXPECT_EQ(chunk.index, i);
        // Origins: 16 col cell - 32 cell / 2.
        EXPECT_FLOAT_EQ(chunk.originX, float(16 * (i % 2)) * kCell - 32.0f);
        EXPECT_FLOAT_EQ(chunk.originZ, float(16 * (i / 2)) * kCell - 32.0f);
        EXPECT_NEAR(chunk.minX, chunk.originX, 1e-3f);
        EXPECT_NEAR(chunk.maxX, chunk.originX + 32.0f, 1e-3f);
        EXPECT_NEAR(chunk.minZ, chunk.originZ, 1e-3f);
        EXPECT_NEAR(chunk.maxZ, chunk.originZ + 32.0f, 1e-3f);
        EXPECT_TRUE(chunk.inRange);
        ASSERT_TRUE(chunk.node);
        EXPECT_EQ(ground->getGroundNodeIndex(chunk.node.get()), i);
    }
    // The low half of the slope lies in water; a level's own terrain is not pre-baked here.
    EXPECT_EQ(meshNames(chunks[0].node.get()), (std::vector<std::string>{"terrain", "water"}));
    EXPECT_EQ(meshNames(chunks[1].node.get()), (std::vector<std::string>{"terrain"}));

    // Mode 1 has no coarse model and ignores the camera.
    ground->updateForCamera(Tovk::vec3(1000.0f, 0.0f, 1000.0f), 10.0f);
    EXPECT_TRUE(chunks[0].inRange);
    EXPECT_FLOAT_EQ(nodeY(chunks[0].node.get()), 0.0f);
}

TEST_F(TerrainComponent, DetailChunksHoldOnlyTheQuadsTheyDraw)
{
    cLevelComponent_Heightmap* ground = terrain(33, eTerrainLODMode::DetailOnly);
    ground->createGround();
    ASSERT_EQ(ground->getGroundModels().size(), 4u);
    // Every chunk has its 16 x 16 ground cells. The slope's samples lie at -3 + 6 c / 32, so a cell of
    // the first column of chunks is wet (a corner below -0.5 + 0.1) for c = 0..13: 14 x 16 water
    // quads. Four vertices and six indices a quad, and none for the water or sprites a chunk lacks.
    struct Case
    {
        int chunk;
        int quads;
    };
    const Case cases[] = {{0, 256 + 224}, {1, 256}, {2, 256 + 224}, {3, 256}};
    for (const Case& c : cases)
    {
        const std::string name = "heightmap_geom_" + std::to_string(c.chunk);
        const Tovk::cRenderResGeometry geometry(name.c_str(), 0);
        EXPECT_EQ(geometry.getVertexCount(), 4 * c.quads) << name;
        EXPECT_EQ(geometry.getIndexCount(), 6 * c.quads) << name;
    }
}

TEST_F(TerrainComponent, FullSizeTerrainsBuildTheirWholeChunkGrid)
{
    struct Case
    {
        unsigned size;
        size_t chunks;
        float lastMin, lastMax; ///< x (and z) extent of the last chunk
        float edge;             ///< the terrain's own edge, (size - 1) cell / 2
    };
    // Last origin 16 x (columns - 1) x cell - (size - 1) cell / 2: 480 - 256 and 448 - 249; the
    // 250-sample terrain keeps its last 9 cells (18 units) out of the chunks.
    const Case cases[] = {
        {257, 256, 224.0f, 256.0f, 256.0f},
        {250, 225, 199.0f, 231.0f, 249.0f},
    };
    for (const Case& c : cases)
    {
        level = std::make_unique<cLevel>(world.get(), false);
        level->setEnvironmentName("dusk.env");
        cLevelComponent_Heightmap* ground = terrain(c.size, eTerrainLODMode::DetailOnly);
        ground->createGround();
        const std::vector<sGroundModel>& chunks = ground->getGroundModels();
        ASSERT_EQ(chunks.size(), c.chunks) << c.size;
        for (size_t i = 0; i < chunks.size(); ++i)
            ASSERT_EQ(chunks[i].index, int(i)) << c.size;
        const sGroundModel& last = chunks.back();
        EXPECT_FLOAT_EQ(last.originX, c.lastMin) << c.size;
        EXPECT_FLOAT_EQ(last.originZ, c.lastMin) << c.size;
        EXPECT_NEAR(last.maxX, c.lastMax, 1e-3f) << c.size;
        EXPECT_NEAR(last.maxZ, c.lastMax, 1e-3f) << c.size;
        EXPECT_NEAR(chunks.front().minX, -c.edge, 1e-3f) << c.size;
    }
}

TEST_F(TerrainComponent, CoarseOnlyModeBuildsNoChunks)
{
    cLevelComponent_Heightmap* ground = terrain(33, eTerrainLODMode::CoarseOnly);
    ground->createGround();
    EXPECT_TRUE(ground->getGroundModels().empty());
    ground->updateForCamera(Tovk::vec3(0.0f, 0.0f, 0.0f), 250.0f); // nothing to switch
    ground->createGroundRender(-1, -1);
    EXPECT_TRUE(ground->getGroundModels().empty());
}

TEST_F(TerrainComponent, MixedModeShowsAndLowersChunksNearTheCamera)
{
    cLevelComponent_Heightmap* ground = terrain(65, eTerrainLODMode::Both);
    ground->createGround();
    const std::vector<sGroundModel>& chunks = ground->getGroundModels();
    ASSERT_EQ(chunks.size(), 16u);

    // Camera over chunk 0's corner (-64, -64), radius 40: chunk 0 (d 0), chunks 1 and 4 (d 32) inside.
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 40.0f);
    for (const sGroundModel& chunk : chunks)
    {
        const bool near = chunk.index == 0 || chunk.index == 1 || chunk.index == 4;
        EXPECT_EQ(chunk.inRange, near) << chunk.index;
    }
    EXPECT_FLOAT_EQ(nodeY(chunks[0].node.get()), 0.0f);
    // d = 32: min(0, -2 - 0.5 (32 - 40)) = 0; with radius 34: -2 - 0.5 (32 - 34) = -1.
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 34.0f);
    EXPECT_FLOAT_EQ(nodeY(chunks[1].node.get()), -1.0f);
    EXPECT_FLOAT_EQ(chunks[1].originX, -32.0f);
    EXPECT_FALSE(chunks[5].inRange); // d = hypot(32, 32) = 45.3
}

TEST_F(TerrainComponent, SettledChunksAreDrawnByTheirBlock)
{
    cLevelComponent_Heightmap* ground = terrain(65, eTerrainLODMode::Both);
    ground->createGround();
    const std::vector<sGroundModel>& chunks = ground->getGroundModels();
    const std::vector<sGroundBlock>& blocks = ground->getGroundBlocks();
    ASSERT_EQ(chunks.size(), 16u);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].chunks, (std::vector<int>{0, 1, 4, 5}));
    EXPECT_EQ(blocks[3].chunks, (std::vector<int>{10, 11, 14, 15}));
    // Chunk 0's side of the slope lies in the water.
    EXPECT_EQ(meshNames(blocks[0].node.get()), (std::vector<std::string>{"terrain", "water"}));
    const auto drawn = [](const std::unique_ptr<Tovk::cRenderNode>& node)
    { return (r3dGetNodeFlags(node->getHandle()) & 1) != 0; };
    const auto expectDrawn = [&](std::vector<int> drawnChunks, std::vector<int> drawnBlocks, const char* when)
    {
        for (const sGroundModel& chunk : chunks)
            EXPECT_EQ(drawn(chunk.node), std::count(drawnChunks.begin(), drawnChunks.end(), chunk.index) == 1)
                << when << " chunk " << chunk.index;
        for (size_t b = 0; b < blocks.size(); ++b)
            EXPECT_EQ(drawn(blocks[b].node), std::count(drawnBlocks.begin(), drawnBlocks.end(), int(b)) == 1)
                << when << " block " << b;
    };
    expectDrawn({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {}, "as built");

    // Camera over chunk 0's corner (-64, -64): with radius 40 chunks 0, 1 and 4 are in range and 5
    // (d 45.25) is not, so block 0 stays hidden.
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 40.0f);
    expectDrawn({0, 1, 4}, {}, "radius 40");
    // Radius 47: chunk 5 is in range but still rising (y -1.125), so the chunks stand alone.
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 47.0f);
    expectDrawn({0, 1, 4, 5}, {}, "radius 47");
    // Radius 50: all four settled at 0, and the block draws them.
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 50.0f);
    expectDrawn({}, {0}, "radius 50");
    // Everything settled, then the camera moves away again.
    ground->updateForCamera(Tovk::vec3(0.0f, 5.0f, 0.0f), 1000.0f);
    expectDrawn({}, {0, 1, 2, 3}, "radius 1000");
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 40.0f);
    expectDrawn({0, 1, 4}, {}, "back to radius 40");

    // The mesh switches reach the blocks as they reach the chunks, and hold when either is shown again.
    ground->setWaterVisible(false);
    const auto expectWaterHidden = [](const std::unique_ptr<Tovk::cRenderNode>& node, const char* when)
    {
        auto* model = static_cast<Tovk::cRenderNodeModel*>(node.get());
        for (int id : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), false))
            EXPECT_EQ((r3dGetNodeFlags(id) & 1) != 0, std::string(model->getMeshName(id)) != "water")
                << when << " " << model->getMeshName(id);
    };
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 50.0f);
    expectDrawn({}, {0}, "radius 50 again");
    expectWaterHidden(blocks[0].node, "block 0 shown");
    ground->updateForCamera(Tovk::vec3(-64.0f, 5.0f, -64.0f), 40.0f);
    expectWaterHidden(chunks[0].node, "chunk 0 shown");

    // Detail-only terrains have no blocks.
    ground->setTerrainLODMode(eTerrainLODMode::DetailOnly);
    EXPECT_TRUE(ground->getGroundBlocks().empty());
    EXPECT_EQ(ground->getGroundModels().size(), 16u);
}

TEST_F(TerrainComponent, RefreshRebuildsTheChunksOfTheRectangle)
{
    cLevelComponent_Heightmap* ground = terrain(65, eTerrainLODMode::DetailOnly);
    ground->createGround();
    ASSERT_EQ(ground->getGroundModels().size(), 16u);
    // (-1, -1)..(1, 1) touches the four chunks around the centre: 5, 6, 9 and 10.
    ground->refresh(-1.0f, -1.0f, 1.0f, 1.0f);
    const std::vector<sGroundModel>& chunks = ground->getGroundModels();
    ASSERT_EQ(chunks.size(), 16u);
    std::vector<int> tail;
    for (size_t i = 12; i < 16; ++i)
        tail.push_back(chunks[i].index);
    EXPECT_EQ(tail, (std::vector<int>{5, 6, 9, 10}));
    std::vector<int> all;
    for (const sGroundModel& chunk : chunks)
        all.push_back(chunk.index);
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(all[size_t(i)], i);

    // A water level above the whole slope puts water into every chunk.
    ground->setWaterLevel(10.0f);
    ASSERT_EQ(chunks.size(), 16u);
    for (const sGroundModel& chunk : chunks)
        EXPECT_EQ(meshNames(chunk.node.get()), (std::vector<std::string>{"terrain", "water"})) << chunk.index;
}

TEST_F(TerrainComponent, RefreshRebuildsOnlyChunksOfTheGridInTheRectangle)
{
    struct Case
    {
        unsigned size;
        float x0, z0, x1, z1;
        std::vector<int> rebuilt;
    };
    // 65 samples 2 apart: 4 x 4 chunks of 32 units from -64 to 64. 40 samples: 39 cells, so 2 x 2
    // chunks from -39 to 25 and 7 cells that no chunk draws.
    const Case cases[] = {
        {65, 100.0f, 100.0f, 120.0f, 120.0f, {}},      {65, -200.0f, -10.0f, -70.0f, 10.0f, {}},
        {65, 60.0f, -1.0f, 200.0f, 1.0f, {7, 11}},     // cut at the grid's last column
        {65, 1.0f, 1.0f, -1.0f, -1.0f, {5, 6, 9, 10}}, // corners either way round
        {40, 30.0f, 30.0f, 35.0f, 35.0f, {}},          {40, -39.0f, -39.0f, -38.0f, -38.0f, {0}},
    };
    for (const Case& c : cases)
    {
        level = std::make_unique<cLevel>(world.get(), false);
        level->setEnvironmentName("dusk.env");
        cLevelComponent_Heightmap* ground = terrain(c.size, eTerrainLODMode::Both);
        ground->createGround();
        // Far from the camera every chunk is out of range; a rebuilt one starts in range again.
        ground->updateForCamera(Tovk::vec3(1e5f, 0.0f, 1e5f), 1.0f);
        const size_t count = ground->getGroundModels().size();
        ground->refresh(c.x0, c.z0, c.x1, c.z1);
        EXPECT_EQ(ground->getGroundModels().size(), count) << c.size << " " << c.x0;
        std::vector<int> rebuilt;
        for (const sGroundModel& chunk : ground->getGroundModels())
            if (chunk.inRange)
                rebuilt.push_back(chunk.index);
        std::sort(rebuilt.begin(), rebuilt.end());
        EXPECT_EQ(rebuilt, c.rebuilt) << c.size << " " << c.x0 << "," << c.z0;
    }
}

/// A level's terrain as read from its file: 33 x 33 samples 2 apart over 0..4 rising along x, and a
/// coarse mesh of its four corners and centre.
cLevelComponent_Heightmap* readTerrain(cLevel& level)
{
    const terraintest::tBytes coarse = terraintest::coarseMeshOfCorners(64.0f, 4.0f);
    std::vector<unsigned> samples;
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c)
            samples.push_back(unsigned(c * 254 / 32));
    const terraintest::tBytes payload =
        terraintest::tBytes()
            .chunk("GLOD", coarse)
            .chunk("HMAP", terraintest::heightmapPayload(33, 33, kCell, 0.0f, 4.0f, samples,
                                                         std::vector<uint8_t>(32 * 32, 0), false));
    auto* component = new cLevelComponent_Heightmap();
    Tovk::cChunkReader reader(payload.data.data(), unsigned(payload.data.size()), true);
    component->readFromFile(reader, "levels/maps/slope.lvl", 7);
    EXPECT_EQ(component->getCoarseIndices().size(), 12u);
    EXPECT_TRUE(level.addComponent(component));
    return component;
}

TEST_F(TerrainComponent, CoarseModelByLodMode)
{
    cLevelComponent_Heightmap* ground = readTerrain(*level);
    const int baked = Tovk::cRenderResMaterial(kTerrainMaterial::kBaked, 0).getHandle();
    const int coarse = Tovk::cRenderResMaterial(kTerrainMaterial::kCoarse, 0).getHandle();
    struct Case
    {
        int mode;
        size_t chunks;
        bool coarseModel;
        int material;
        bool visibleAtFirst;
    };
    const Case cases[] = {
        {eTerrainLODMode::CoarseOnly, 0, true, baked, true},
        {eTerrainLODMode::DetailOnly, 4, false, 0, false},
        {eTerrainLODMode::Both, 4, true, coarse, false},
    };
    for (const Case& c : cases)
    {
        ground->setTerrainLODMode(c.mode);
        ground->destroy(false);
        ground->createGround();
        EXPECT_EQ(ground->getGroundModels().size(), c.chunks) << c.mode;
        if (!c.coarseModel)
            ground->createGroundRenderLOD(); // asked for directly, mode 1 still has none
        auto* node = static_cast<Tovk::cRenderNodeModel*>(ground->getCoarseNode());
        ASSERT_EQ(node != nullptr, c.coarseModel) << c.mode;
        if (!node)
            continue;
        const std::vector<int> meshes = Tovk::cRenderNodeModel::getSubMeshIDs(node->getHandle(), false);
        ASSERT_EQ(meshes.size(), 1u);
        EXPECT_STREQ(node->getMeshName(meshes[0]), "terrain");
        EXPECT_EQ(node->getMeshMaterialID(meshes[0]), c.material) << c.mode;
        EXPECT_EQ(node->getMeshBatchCount(meshes[0]), 12);
        // Placed so that grid-local (0, 0) lands on the terrain's corner.
        float tx, ty, tz, rx, ry, rz, sx, sy, sz;
        node->getTransform(&tx, &ty, &tz, &rx, &ry, &rz, &sx, &sy, &sz);
        EXPECT_FLOAT_EQ(tx, -32.0f);
        EXPECT_FLOAT_EQ(tz, -32.0f);
        EXPECT_EQ((r3dGetNodeFlags(node->getHandle()) & 1) != 0, c.visibleAtFirst) << c.mode;
        ground->updateForCamera(Tovk::vec3(0.0f, 0.0f, 0.0f), 10.0f);
        EXPECT_NE(r3dGetNodeFlags(node->getHandle()) & 1, 0) << c.mode;
    }
}

TEST_F(TerrainComponent, WaterSheetAnswersNoRayQueries)
{
    cLevelComponent_Heightmap* ground = terrain(33, eTerrainLODMode::DetailOnly);
    ground->createGround();
    auto* chunk = static_cast<Tovk::cRenderNodeModel*>(ground->getGroundModels()[0].node.get());
    ASSERT_EQ(meshNames(chunk), (std::vector<std::string>{"terrain", "water"}));
    // At x = -30 the ground is at -3 + 6 x 1 / 32 = -2.8125, the water at -0.5: a ray from 5 above
    // down to -1.5 crosses only the water, one down to -4 reaches the ground.
    EXPECT_FALSE(chunk->checkIntersection(-30.0f, 5.0f, -20.0f, 0.0f, -6.5f, 0.0f));
    EXPECT_TRUE(chunk->checkIntersection(-30.0f, 5.0f, -20.0f, 0.0f, -9.0f, 0.0f));
}

TEST_F(TerrainComponent, NoEnvironmentNoChunks)
{
    level->setEnvironmentName("missing.env");
    cLevelComponent_Heightmap* ground = terrain(33, eTerrainLODMode::DetailOnly);
    ground->createGround();
    EXPECT_TRUE(ground->getGroundModels().empty());
}

/// Live grass groups of the lightmapper.
size_t liveGroups(const cLightmapper& lightmapper)
{
    size_t live = 0;
    for (const cLightmapper::sShadowCasterGroup& group : lightmapper.getShadowCasterGroups())
        live += group.mPoints.empty() ? 0 : 1;
    return live;
}

TEST_F(TerrainComponent, GrassCastsSoftShadowsAndIsDrawnThroughTheGamePipeline)
{
    cLightmapper lightmapper;
    level->createEnvironment();
    cLevelComponent_Heightmap* ground = terrain(65, eTerrainLODMode::DetailOnly);
    // Grass on every cell of the dry half, tiles of the atlas's first row.
    cHeightmap* map = ground->getHeightmap();
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
        {
            map->setTileTexture(c, r, (c / 6 + r / 9) % 2);
            map->setVegetation(c, r, c > 40 && (c * 7 + r * 3) % 5 != 0);
        }
    ground->create();
    const std::vector<sGroundModel>& chunks = ground->getGroundModels();
    ASSERT_EQ(chunks.size(), 16u);
    for (const sGroundModel& chunk : chunks)
    {
        const bool grassy = chunk.index % 4 >= 2; // columns 2 and 3 hold the cells beyond 40
        EXPECT_EQ(chunk.shadowGroup >= 0, grassy) << chunk.index;
    }
    EXPECT_EQ(liveGroups(lightmapper), 8u);

    // The game's lit pass without the post-processing: the lightmap of the casters, the scene with
    // the environment's uniforms and the lightmap bound, the decals.
    const Tovk::cRenderResPipeline pipeline = pipelineFromText(
        "terrain-test.pipeline",
        "FrameBuffer terrainLightmap { width = 384 height = 256 }\n"
        "#ifdef _FLAG_SHADOWMAP\n"
        "ViewGen ShadowMap { context = SHADOWMAP mapWidth = 2048 mapHeight = 512 }\n"
        "#endif\n"
        "View lightmap { Target = terrainLightmap Clear { color = true colorValue = { 1, 1, 1, 1 } }"
        " DrawTerrainLightmap }\n"
        "View clear { Clear { depth = true color = true colorValue = { 0.78, 0.52, 0.45, 1.0 } } }\n"
        "View forward { SetUniformsAndSamplers { material = renderWorldGlobal.material }"
        " BindBuffer { sourceRT = terrainLightmap sampler = terrainLightmap bufIndex = 0 }"
        " GenerateLightData { generateMask = false } DrawRenderable { context = AMBIENT useFirstLight = true "
        "} }\n"
        "View decals { SetUniformsAndSamplers { material = renderWorldGlobal.material } DrawTerrainDecal "
        "}\n");
    loadQueuedResources();
    Tovk::cRenderNodeCamera camera(world->getRenderWorld(), pipeline, 0);
    camera.setProjection(55.0f, 1.6f, 0.5f, 600.0f, 0.0f, 0.0f);
    const struct
    {
        const char* name;
        float eye[3], target[3];
    } views[] = {{"terrain_component_above", {-40.0f, 70.0f, 60.0f}, {0.0f, 0.0f, 0.0f}},
                 {"terrain_component_ground", {-50.0f, 1.5f, 5.0f}, {30.0f, 0.0f, -5.0f}}};
    for (const auto& view : views)
    {
        Tovk::matrix4 transform;
        Tovk::matrix4SetLookAtTransform(transform, view.eye[0], view.eye[1], view.eye[2], view.target[0],
                                        view.target[1], view.target[2], 0.0f, 1.0f, 0.0f);
        camera.setViewTransform(transform);
        lightmapper.update(&camera);
        loadQueuedResources();
        draw(camera, 480, 300).writePng(view.name);
    }

    ground->destroy(false);
    EXPECT_TRUE(ground->getGroundModels().empty());
    EXPECT_EQ(liveGroups(lightmapper), 0u);
}

} // namespace
