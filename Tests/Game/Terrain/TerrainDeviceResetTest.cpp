// A real loss of the GL context under the engine with a level's terrain in the mixed LOD mode: its
// geometry keeps only positions and indices in memory, and its vertex buffers only what its shaders
// read, so the terrain builds its chunks, blocks and coarse model again from the heights, and draws
// the same picture as before the loss.

#include "Core/engine/EngineRig.h"

#include "TerrainFixture.h"

#include "Core/engine/cGameEngine.h"
#include "Core/files/cChunkReader.h"
#include "Core/math/matrix4.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Platform/bgfx/Context.h"
#include "Support/CameraPicture.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr int kSide = 65; ///< Samples along each side: 4 x 4 chunks, 2 x 2 blocks.
constexpr float kCell = 2.0f;
constexpr int kWidth = 240;
constexpr int kHeight = 150;
constexpr int kPixelTolerance = 8; ///< Per channel, for "the same pixel".

class TerrainDeviceReset : public enginetest::EngineRig
{
protected:
    void TearDown() override
    {
        level.reset();
        world.reset();
        project.reset();
        EngineRig::TearDown();
    }

    /// The game's renderer content and the levels' materials and environments, where the engine's
    /// resource folders find them.
    void copyContent() const
    {
        const std::filesystem::path content = std::filesystem::path(DT_BINARY_DIR) / "content";
        for (const char* tree : {"engine/r3d-bgfx", "levels"})
        {
            std::filesystem::create_directories(folders->data() / tree);
            std::filesystem::copy(content / tree, folders->data() / tree,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }

    /// Rolling hills above the water, with a coarse mesh of the corners and the centre.
    static cLevelComponent_Heightmap* readTerrain(cLevel& level)
    {
        const float span = kCell * float(kSide - 1);
        const terraintest::tBytes coarse = terraintest::coarseMeshOfCorners(span, 4.0f);
        std::vector<unsigned> samples;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                samples.push_back(
                    unsigned(127.0f + 120.0f * std::sin(float(c) / 5.0f) * std::cos(float(r) / 7.0f)));
        std::vector<uint8_t> tiles;
        for (int r = 0; r + 1 < kSide; ++r)
            for (int c = 0; c + 1 < kSide; ++c)
                tiles.push_back(uint8_t((c / 6 + r / 9) % 2));
        const terraintest::tBytes payload =
            terraintest::tBytes()
                .chunk("GLOD", coarse)
                .chunk("HMAP",
                       terraintest::heightmapPayload(kSide, kSide, kCell, 1.0f, 9.0f, samples, tiles, false));
        auto* terrain = new cLevelComponent_Heightmap();
        Tovk::cChunkReader reader(payload.data.data(), unsigned(payload.data.size()), true);
        terrain->readFromFile(reader, "levels/maps/hills.lvl", 7);
        EXPECT_TRUE(level.addComponent(terrain));
        return terrain;
    }

    /// The terrain's geometries: its chunks', its blocks' and its coarse model's.
    static std::vector<r3dBgfx::GeometryResource*> terrainGeometries()
    {
        std::vector<r3dBgfx::GeometryResource*> found;
        r3dBgfx::ResourceManager& resources = r3dBgfx::Modules::resMan();
        constexpr int kGeometry = r3dBgfx::ResourceTypes::Geometry;
        for (r3dBgfx::Resource* res = resources.getNextResource(kGeometry, 0); res;
             res = resources.getNextResource(kGeometry, res->getHandle()))
            if (res->getName().rfind("heightmap_", 0) == 0)
                found.push_back(static_cast<r3dBgfx::GeometryResource*>(res));
        return found;
    }

    /// Both buffers are there, the vertices in the compact layout that the terrain's shaders read.
    static bool drawable(const r3dBgfx::GeometryResource& geometry)
    {
        return bgfx::isValid(geometry.getVertexBuffer()) && bgfx::isValid(geometry.getIndexBuffer()) &&
               bgfx::Context::get()->bufferStride(geometry.getVertexBuffer().idx) ==
                   r3dBgfx::GeometryResource::kCompactVertexSize;
    }

    static void loadQueuedResources()
    {
        for (int i = 0; i < 8 && Tovk::cRenderRoot::mSingleton->hasUnloadedResource(); ++i)
            Tovk::cRenderRoot::mSingleton->loadResources(10.0f);
    }

    /// Pixels of the two pictures that differ in some channel by more than the tolerance.
    static int differentPixels(const testsupport::CameraPicture& a, const testsupport::CameraPicture& b)
    {
        int count = 0;
        for (size_t p = 0; p + 3 < a.rgba.size() && p + 3 < b.rgba.size(); p += 4)
            for (size_t k = 0; k < 3; ++k)
                if (std::abs(int(a.rgba[p + k]) - int(b.rgba[p + k])) > kPixelTolerance)
                {
                    ++count;
                    break;
                }
        return count;
    }

    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<Tovk::cGameWorld> world;
    std::unique_ptr<cLevel> level;
};

} // namespace

TEST_F(TerrainDeviceReset, TheTerrainIsDrawnAsBeforeAfterALostContext)
{
    copyContent();
    start(0);
    project = std::make_unique<cResourceProject>("levels/");
    world = std::make_unique<Tovk::cGameWorld>(false, false, false);
    level = std::make_unique<cLevel>(world.get(), false);
    level->setEnvironmentName("dusk.env");
    ASSERT_NE(project->getEnvironmentParams("dusk.env"), nullptr);
    cLevelComponent_Heightmap* terrain = readTerrain(*level);
    terrain->setTerrainLODMode(eTerrainLODMode::Both);
    terrain->create();
    // Around (-40, -40) with radius 50, chunks 0, 1, 4 and 5 are settled and drawn by their block,
    // chunks 2, 6, 8 and 9 stand alone, as the rest of their blocks is out of range, and the coarse
    // model draws the rest.
    terrain->updateForCamera(Tovk::vec3(-40.0f, 5.0f, -40.0f), 50.0f);
    ASSERT_EQ(terrain->getGroundBlocks().size(), 4u);
    ASSERT_TRUE(terrain->getGroundBlocks()[0].shown);
    ASSERT_NE(terrain->getCoarseNode(), nullptr);
    // 16 chunks, 4 blocks and the coarse model. Each keeps in memory what ray queries read, and no
    // more.
    const std::vector<r3dBgfx::GeometryResource*> geometries = terrainGeometries();
    ASSERT_EQ(geometries.size(), 21u);
    std::vector<int> vertexCounts;
    for (const r3dBgfx::GeometryResource* geometry : geometries)
    {
        EXPECT_TRUE(drawable(*geometry)) << geometry->getName();
        EXPECT_NE(geometry->getPositions(), nullptr) << geometry->getName();
        EXPECT_NE(geometry->getIndices(), nullptr) << geometry->getName();
        EXPECT_EQ(geometry->getTangentData(), nullptr) << geometry->getName();
        EXPECT_EQ(geometry->getStaticData(), nullptr) << geometry->getName();
        vertexCounts.push_back(geometry->getVertexCount());
    }

    const std::string text =
        "View clear { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } }\n"
        "View forward { SetUniformsAndSamplers { material = renderWorldGlobal.material }"
        " GenerateLightData { generateMask = false }"
        " DrawRenderable { context = AMBIENT useFirstLight = true } }\n";
    Tovk::cRenderResPipeline pipeline("terrain-reset.pipeline", 0);
    ASSERT_TRUE(pipeline.load(text.c_str(), unsigned(text.size())));
    loadQueuedResources();
    Tovk::cRenderNodeCamera camera(world->getRenderWorld(), pipeline, 0);
    camera.setProjection(55.0f, float(kWidth) / float(kHeight), 0.5f, 600.0f, 0.0f, 0.0f);
    Tovk::matrix4 view;
    Tovk::matrix4SetLookAtTransform(view, 0.0f, 80.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    camera.setViewTransform(view);
    const testsupport::CameraPicture before =
        testsupport::drawCamera(camera, "terrain-before", kWidth, kHeight);
    const testsupport::CameraPicture black = [&]
    {
        testsupport::CameraPicture picture = before;
        for (size_t p = 0; p < picture.rgba.size(); ++p)
            picture.rgba[p] = p % 4 == 3 ? 255 : 0;
        return picture;
    }();
    // The terrain fills most of the view.
    ASSERT_GT(differentPixels(before, black), kWidth * kHeight / 2);

    ASSERT_TRUE(gl->recreate());
    int phase = Tovk::cGameEngine::kResetRestartDevice;
    for (int frames = 0; frames < 10 && !engine->resetGraphicsDevice(phase); ++frames)
        bgfx::frame();
    loadQueuedResources();

    ASSERT_EQ(terrainGeometries(), geometries);
    for (size_t i = 0; i < geometries.size(); ++i)
    {
        EXPECT_TRUE(drawable(*geometries[i])) << geometries[i]->getName();
        EXPECT_EQ(geometries[i]->getVertexCount(), vertexCounts[i]) << geometries[i]->getName();
    }
    const testsupport::CameraPicture after =
        testsupport::drawCamera(camera, "terrain-after", kWidth, kHeight);
    EXPECT_LT(differentPixels(after, before), kWidth * kHeight / 200);
}
