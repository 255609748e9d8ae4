// The terrain component through a level's life in a real engine: create() loads the sun file named
// after the level, builds the chunks and the static body; LOD-mode, water and visibility changes act
// on what was built; destroy() takes down what each of its two forms should; editing a terrain's size
// keeps its samples centred and never leaves the body over freed samples.

#include "TerrainFixture.h"

#include "Core/engine/cGameEngine.h"
#include "Core/files/cChunkReader.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using terraintest::heightmapPayload;
using terraintest::tBytes;

namespace
{

constexpr int kSize = 33;           ///< Samples a side: 32 × 32 cells, 2 × 2 chunks.
constexpr int kSunSamples = 4 * 32; ///< Sun samples a side.

class TerrainLevel : public testing::Test
{
protected:
    void SetUp() override
    {
        mGl = testsupport::GlContext::get();
        ASSERT_NE(mGl, nullptr);
        mFolders = std::make_unique<testsupport::GameFolders>("terrain-level");
        mEngine = std::make_unique<Tovk::cGameEngine>(Tovk::cGameEngine::kRunTasks);
        // The renderer's content and the game's levels as the build makes them, where the game's data
        // folder has them.
        const fs::path content = fs::path(DT_BINARY_DIR) / "content";
        for (const char* tree : {"engine", "levels"})
            fs::copy(content / tree, mFolders->data() / tree,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        mProject = std::make_unique<cResourceProject>("levels/");
        mWorld = std::make_unique<Tovk::cGameWorld>(false, false, true);
        mLevel = std::make_unique<cLevel>(mWorld.get(), false);
    }

    void TearDown() override
    {
        mLevel.reset();
        mWorld.reset();
        mProject.reset();
        mEngine.reset();
        mFolders.reset();
    }

    /// A terrain read from its level-file chunks into the level, as the level reader does.
    cLevelComponent_Heightmap* read(const tBytes& payload, const char* levelFile)
    {
        auto* component = new cLevelComponent_Heightmap();
        EXPECT_TRUE(mLevel->addComponent(component));
        Tovk::cChunkReader reader(payload.data.data(), static_cast<unsigned>(payload.data.size()), true);
        component->readFromFile(reader, (mFolders->data() / levelFile).string().c_str(), 10);
        return component;
    }

    /// A slope along x from −3 (under the water at −0.5) to 5.
    static tBytes slope()
    {
        std::vector<unsigned> samples(kSize * kSize);
        for (int row = 0; row < kSize; ++row)
            for (int col = 0; col < kSize; ++col)
                samples[row * kSize + col] = static_cast<unsigned>(65534 * col / (kSize - 1));
        return tBytes().chunk("HMAP",
                              heightmapPayload(kSize, kSize, 1.0f, -3.0f, 5.0f, samples,
                                               std::vector<uint8_t>((kSize - 1) * (kSize - 1), 0), true));
    }

    void writeData(const std::string& name, const tBytes& bytes)
    {
        std::ofstream(mFolders->data() / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data.data()),
                   static_cast<std::streamsize>(bytes.data.size()));
    }

    /// Whether every mesh of that name in the chunk models has the renderer's visible flag as given.
    static bool meshesVisible(const cLevelComponent_Heightmap& terrain, const char* name, bool visible,
                              int& found)
    {
        found = 0;
        for (const sGroundModel& chunk : terrain.getGroundModels())
            for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(chunk.node->getHandle(), true))
            {
                const char* meshName =
                    static_cast<Tovk::cRenderNodeModel*>(chunk.node.get())->getMeshName(mesh);
                if (!meshName || std::strcmp(meshName, name) != 0)
                    continue;
                ++found;
                if (((r3dGetNodeFlags(mesh) & cLevelComponent_Heightmap::kMeshVisibleFlag) != 0) != visible)
                    return false;
            }
        return true;
    }

    testsupport::GlContext* mGl = nullptr;
    std::unique_ptr<testsupport::GameFolders> mFolders;
    std::unique_ptr<Tovk::cGameEngine> mEngine;
    std::unique_ptr<cResourceProject> mProject;
    std::unique_ptr<Tovk::cGameWorld> mWorld;
    std::unique_ptr<cLevel> mLevel;
};

} // namespace

TEST_F(TerrainLevel, CreateLoadsTheSunFileAndBuildsChunksAndBody)
{
    tBytes sun;
    sun.text("SUNB").u32(kSunSamples).u32(kSunSamples);
    for (int i = 0; i < kSunSamples * kSunSamples; ++i)
        sun.u8(51); // 0.2
    sun.text("SHDB").u32(kSunSamples).u32(kSunSamples);
    for (int i = 0; i < kSunSamples * kSunSamples; ++i)
        sun.u8(204); // 0.8
    writeData("levels/slope_sun.bin", sun);

    cLevelComponent_Heightmap* terrain = read(slope(), "levels/slope.lvl");
    terrain->create();
    EXPECT_NEAR(terrain->getSunIntensity(3.0f, -7.0f), 0.2f, 1e-6f);
    EXPECT_NEAR(terrain->getSunShadowFactor(3.0f, -7.0f), 0.8f, 1e-6f);
    ASSERT_NE(terrain->getPhysicsBody(), nullptr);
    const sPhysicsRayResult ray =
        mWorld->getPhysicsWorld()->castRay(btVector3(8.0f, 20.0f, 3.0f), btVector3(8.0f, -20.0f, 3.0f), 16);
    ASSERT_TRUE(ray.hit);
    EXPECT_NEAR(ray.hitPoint.y(), terrain->getHeightmap()->getHeight(8.0f, 3.0f), 1e-3f);

    ASSERT_EQ(terrain->getGroundModels().size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(terrain->getGroundNodeIndex(terrain->getGroundModels()[i].node.get()), static_cast<int>(i));
    EXPECT_EQ(terrain->getGroundNodeIndex(nullptr), -1);
}

TEST_F(TerrainLevel, ASunFileCutShortIsNamedInTheLogAndItsWholeBlockKept)
{
    // The sun block alone: the file ends where the shadow block should begin.
    tBytes sun;
    sun.text("SUNB").u32(kSunSamples).u32(kSunSamples);
    for (int i = 0; i < kSunSamples * kSunSamples; ++i)
        sun.u8(51); // 0.2
    writeData("levels/slope_sun.bin", sun);

    cLevelComponent_Heightmap* terrain = read(slope(), "levels/slope.lvl");
    testing::internal::CaptureStderr();
    terrain->create();
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_NE(terrain->getSunFile().find("levels/slope_sun.bin"), std::string::npos);
    EXPECT_NE(logged.find("sun map " + terrain->getSunFile() + " is cut short: its " +
                          std::to_string(12 + kSunSamples * kSunSamples) + " bytes"),
              std::string::npos)
        << logged;
    EXPECT_NEAR(terrain->getSunIntensity(3.0f, -7.0f), 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(terrain->getSunShadowFactor(3.0f, -7.0f), 1.0f);
}

TEST_F(TerrainLevel, VisibilityFlagsReachTheMeshesOfTheirName)
{
    cLevelComponent_Heightmap* terrain = read(slope(), "levels/slope.lvl");
    terrain->create();
    ASSERT_FALSE(terrain->getGroundModels().empty());
    int water = 0;
    int ground = 0;
    terrain->setWaterVisible(false);
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshWater, false, water));
    EXPECT_GT(water, 0) << "the slope runs under the water level";
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshTerrain, true, ground));
    EXPECT_GT(ground, 0);
    terrain->setTerrainVisible(false);
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshTerrain, false, ground));
    terrain->setWaterVisible(true);
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshWater, true, water));

    // Switching the baked mode rebuilds the ground and keeps the terrain and water flags.
    terrain->setPreBakedMode(false);
    EXPECT_FALSE(terrain->isPreBakedMode());
    ASSERT_FALSE(terrain->getGroundModels().empty());
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshTerrain, false, ground));
    EXPECT_GT(ground, 0);
    EXPECT_TRUE(meshesVisible(*terrain, cLevelComponent_Heightmap::kMeshWater, true, water));
}

TEST_F(TerrainLevel, LodModeAndDestroyActOnWhatWasBuilt)
{
    cLevelComponent_Heightmap* terrain = read(slope(), "levels/slope.lvl");
    terrain->create();
    ASSERT_EQ(terrain->getGroundModels().size(), 4u);

    // Coarse only: the level has no coarse mesh, so nothing is drawn, but the body stays.
    terrain->setTerrainLODMode(eTerrainLODMode::CoarseOnly);
    EXPECT_TRUE(terrain->getGroundModels().empty());
    EXPECT_NE(terrain->getPhysicsBody(), nullptr);
    // With nothing built the mode is only stored; the next build uses it.
    terrain->setTerrainLODMode(eTerrainLODMode::DetailOnly);
    EXPECT_TRUE(terrain->getGroundModels().empty());
    terrain->createGround();
    EXPECT_EQ(terrain->getGroundModels().size(), 4u);

    terrain->setWaterLevel(2.0f);
    EXPECT_FLOAT_EQ(terrain->getWaterLevel(), 2.0f);
    EXPECT_EQ(terrain->getGroundModels().size(), 4u);

    terrain->destroy(false);
    EXPECT_TRUE(terrain->getGroundModels().empty());
    EXPECT_EQ(terrain->getPhysicsBody(), nullptr);
    EXPECT_FALSE(mWorld->getPhysicsWorld()->castRay(btVector3(0, 20, 0), btVector3(0, -20, 0), 16).hit);
    ASSERT_NE(terrain->getHeightmap(), nullptr);
    terrain->create();
    EXPECT_EQ(terrain->getGroundModels().size(), 4u);
    EXPECT_TRUE(mWorld->getPhysicsWorld()->castRay(btVector3(0, 20, 0), btVector3(0, -20, 0), 16).hit);

    terrain->destroy(true);
    EXPECT_EQ(terrain->getHeightmap(), nullptr);
    EXPECT_EQ(terrain->getGroundType(0.0f, 0.0f), 0);
    // Without a heightmap create() makes neither chunks nor a body.
    terrain->create();
    EXPECT_TRUE(terrain->getGroundModels().empty());
    EXPECT_EQ(terrain->getPhysicsBody(), nullptr);
}

TEST_F(TerrainLevel, ResizingKeepsTheSamplesCentredAndDropsTheBody)
{
    auto* terrain = new cLevelComponent_Heightmap();
    mLevel->addComponent(terrain);
    terrain->init(5, 5, 1.0f);
    terrain->getHeightmap()->setHeightSample(0, 0, 7.0f);
    terrain->getHeightmap()->setHeightSample(4, 4, -2.0f);
    terrain->getHeightmap()->setTileTexture(1, 1, 3);
    terrain->getHeightmap()->setVegetation(1, 1, true);
    terrain->createGroundPhysics();
    ASSERT_NE(terrain->getPhysicsBody(), nullptr);

    terrain->resize(9, 9, 1.0f);
    // The body was made over the old samples, which are gone.
    EXPECT_EQ(terrain->getPhysicsBody(), nullptr);
    const cHeightmap& map = *terrain->getHeightmap();
    ASSERT_EQ(map.getWidth(), 9u);
    EXPECT_FLOAT_EQ(map.getHeightSample(2, 2), 7.0f);
    EXPECT_FLOAT_EQ(map.getHeightSample(6, 6), -2.0f);
    EXPECT_FLOAT_EQ(map.getHeightSample(0, 0), 0.0f);
    EXPECT_EQ(map.getTile(3, 3), 0x83);
    // The old corner sample keeps its place in the world: (0 − 2, 0 − 2) then, (2 − 4, 2 − 4) now.
    EXPECT_FLOAT_EQ(map.getHeight(-2.0f, -2.0f), 7.0f);

    terrain->createGroundPhysics();
    const sPhysicsRayResult ray = mWorld->getPhysicsWorld()->castRay(btVector3(-2.0f, 20.0f, -2.0f),
                                                                     btVector3(-2.0f, -20.0f, -2.0f), 16);
    ASSERT_TRUE(ray.hit);
    EXPECT_NEAR(ray.hitPoint.y(), 7.0f, 1e-4f);

    // Shrinking keeps the middle: old sample and cell (3, 3) become (0, 0).
    terrain->getHeightmap()->setHeightSample(3, 3, 1.5f);
    terrain->resize(3, 3, 1.0f);
    EXPECT_FLOAT_EQ(terrain->getHeightmap()->getHeightSample(0, 0), 1.5f);
    EXPECT_EQ(terrain->getHeightmap()->getTile(0, 0), 0x83);
    EXPECT_EQ(terrain->getHeightmap()->getTile(1, 1), 0x00);
}

namespace
{

/// The name of the texture bound to a material's sampler; "" when the material or the sampler is missing.
std::string boundTexture(const char* material, const char* sampler)
{
    constexpr int kMaterialType = 4;
    const int handle = r3dFindResource(kMaterialType, material);
    auto* resource =
        static_cast<r3dBgfx::MaterialResource*>(r3dBgfx::Modules::resMan().resolveResHandle(handle));
    if (!resource)
        return "";
    for (const r3dBgfx::MatSampler& s : resource->getSamplers())
        if (s.name == sampler)
            return s.texture.getBase() ? s.texture.getBase()->getName() : "<no texture>";
    return "";
}

} // namespace

TEST_F(TerrainLevel, CreateBindsTheBakedTexturesAndTheEnvironmentsOnes)
{
    const fs::path white = fs::path(DT_BINARY_DIR) / "content/levels/textures/white.tga";
    for (const char* name : {"levels/slope_tex0.tga", "levels/slope_tex1.tga", "levels/textures/blades.tga",
                             "levels/textures/detail.tga"})
        fs::copy_file(white, mFolders->data() / name, fs::copy_options::overwrite_existing);
    sEnvironmentParams* dusk = mProject->getEnvironmentParams("dusk.env");
    ASSERT_NE(dusk, nullptr);
    dusk->mVegetationTextureFilename = "levels/textures/blades.tga";
    dusk->mTerrainDetailTextureFilename = "levels/textures/detail.tga";

    const char* const layered = "levels/materials/terrain_4layer.material";
    const char* const coarse = "levels/materials/terrain_lod.material";
    const char* const grass = "levels/materials/terrain_grass.material";
    struct sCase
    {
        const char* environment;
        const char* vegetation; ///< Expected on the grass material's albedoMap; "" for none.
        const char* detail;     ///< Expected on albedo2Map of both terrain materials.
    };
    // Without its environment a level still gets its own two textures, but no vegetation or detail.
    const sCase cases[] = {
        {"missing.env", "", ""},
        {"dusk.env", "levels/textures/blades.tga", "levels/textures/detail.tga"},
    };
    // Read under the level's name in the data folder, as the level reader names it.
    auto* terrain = new cLevelComponent_Heightmap();
    ASSERT_TRUE(mLevel->addComponent(terrain));
    const tBytes payload = slope();
    Tovk::cChunkReader reader(payload.data.data(), static_cast<unsigned>(payload.data.size()), true);
    terrain->readFromFile(reader, "levels/slope.lvl", 10);
    for (const sCase& c : cases)
    {
        mLevel->setEnvironmentName(c.environment);
        terrain->destroy(false);
        terrain->create();
        for (const char* material : {layered, coarse})
        {
            EXPECT_EQ(boundTexture(material, "albedoAmbientMap"), "levels/slope_tex0.tga") << material;
            EXPECT_EQ(boundTexture(material, "albedoFullMap"), "levels/slope_tex1.tga") << material;
            EXPECT_EQ(boundTexture(material, "albedo2Map"), c.detail) << material << " " << c.environment;
        }
        EXPECT_EQ(boundTexture(grass, "albedoMap"), c.vegetation) << c.environment;
    }
}

TEST_F(TerrainLevel, TexturesThatDoNotLoadLeaveTheSamplersAlone)
{
    // No side files beside the level: nothing is bound and the materials keep the renderer's defaults.
    cLevelComponent_Heightmap* terrain = read(slope(), "levels/bare.lvl");
    terrain->create();
    for (const char* material :
         {"levels/materials/terrain_4layer.material", "levels/materials/terrain_lod.material"})
    {
        EXPECT_EQ(boundTexture(material, "albedoAmbientMap"), "") << material;
        EXPECT_EQ(boundTexture(material, "albedoFullMap"), "") << material;
    }
}
