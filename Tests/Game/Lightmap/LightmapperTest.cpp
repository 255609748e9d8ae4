#define STB_IMAGE_WRITE_IMPLEMENTATION
// The terrain lightmapper: slots and templates from their files, records made, moved, freed and
// reused, the sheet corners of turned and mirrored templates, the lightmap transform, and what the
// two pipeline commands draw: casters near the area, at most 1024 per frame, groups of any size in
// batches the quad index buffer holds, decals; and a picture of a lightmap of the game's own sheet.

#include "GameContentFixture.h"

#include "Game/Lightmap/cLightmapper.h"

#include "Core/render/cRenderNodeCamera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A sheet of 200 x 100 texels: A in the bottom-left quarter, B in the top-right one.
constexpr const char* kSlots = R"({
    "Image": { "width": 200, "height": 100 },
    "Layers": {
        "A": { "posLeftBottom": [0, 0], "size": [100, 50] },
        "B": { "posLeftBottom": [100, 50], "size": [100, 50] },
        "A": { "posLeftBottom": [20, 20], "size": [10, 10] }
    }
})";

constexpr const char* kTemplates = R"({
    "T_A": { "Slot": "A", "Size": [4, 2], "Offset": [1, 0.5], "Rotation": 0, "FlipU": false },
    "T_B": { "Slot": "B", "Size": [2, 2] },
    "T_B_turned": { "Slot": "B", "Size": [2, 2], "Rotation": 1 },
    "T_B_flipped": { "Slot": "B", "Size": [2, 2], "FlipU": true },
    "T_fixed": { "Slot": "A", "Size": [2, 2], "UseOrientation": false },
    "R3": { "Slot": "A", "Size": [0, 6] },
    "T_nowhere": { "Slot": "nope", "Size": [2, 2] }
})";

class Lightmapper : public gametest::GameContentTest
{
protected:
    /// A lightmapper over the small sheet description above, or over the game's own files.
    void make(bool gameContent = false)
    {
        if (!gameContent)
        {
            write("models/Objects/Soft_Shadows.json", kSlots);
            write("models/Objects/Soft_Shadows_Templates.json", kTemplates);
        }
        testing::internal::CaptureStderr();
        lightmapper = std::make_unique<cLightmapper>();
        loadQueuedResources();
        log = testing::internal::GetCapturedStderr();
    }

    void TearDown() override
    {
        // The lightmapper's buffers go while the graphics layer still runs.
        camera.reset();
        pipeline = Tovk::cRenderResPipeline();
        lightmapper.reset();
        GameContentTest::TearDown();
    }

    void write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    /// A square of half size `half` around (x, z), in the order the camera uses.
    void area(float x, float z, float half)
    {
        Tovk::vec2 corners[4] = {
            {x - half, z - half}, {x - half, z + half}, {x + half, z - half}, {x + half, z + half}};
        lightmapper->update(corners);
    }

    /// Runs both pipeline commands through a camera over the origin, looking down.
    gametest::Picture drawCommands(int width = 96, int height = 64)
    {
        if (!pipeline.getHandle())
            pipeline = pipelineFromText("lightmap-test.pipeline",
                                        "View lightmap { Clear { color = true colorValue = { 1, 1, 1, 1 } }"
                                        " DrawTerrainLightmap }\n"
                                        "View decals { Clear { depth = true } DrawTerrainDecal }\n");
        if (!camera)
        {
            camera = std::make_unique<Tovk::cRenderNodeCamera>(nullptr, pipeline, 0);
            camera->setProjection(60.0f, float(width) / float(height), 1.0f, 500.0f, 0.0f, 0.0f);
            Tovk::matrix4 view;
            Tovk::matrix4SetLookAtTransform(view, 0.0f, 60.0f, 0.01f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
            camera->setViewTransform(view);
        }
        return draw(*camera, width, height);
    }

    static const float* identityWithTranslation(float x, float z)
    {
        static float m[16];
        const float values[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, 0, z, 1};
        std::copy(values, values + 16, m);
        return m;
    }

    std::unique_ptr<cLightmapper> lightmapper;
    std::string log;
    Tovk::cRenderResPipeline pipeline;
    std::unique_ptr<Tovk::cRenderNodeCamera> camera;
};

void expectCorners(const cLightmapper::sProjectedRect& rect, const float (&want)[4][2])
{
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(rect.mUV[k][0], want[k][0], 1e-6f) << "corner " << k;
        EXPECT_NEAR(rect.mUV[k][1], want[k][1], 1e-6f) << "corner " << k;
    }
}

} // namespace

TEST_F(Lightmapper, SlotsAndTemplatesComeFromTheirFiles)
{
    make();
    const std::vector<cLightmapper::sSlot>& slots = lightmapper->getSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_FLOAT_EQ(slots[1].mLeft, 0.5f);
    EXPECT_FLOAT_EQ(slots[1].mBottom, 0.5f);
    EXPECT_FLOAT_EQ(slots[1].mRight, 1.0f);
    EXPECT_FLOAT_EQ(slots[1].mTop, 1.0f);
    // A name used twice is logged and kept; lookups find the first.
    EXPECT_NE(log.find("Soft_Shadows.json Name already used 'A'"), std::string::npos);
    EXPECT_FLOAT_EQ(slots[2].mLeft, 0.1f);
    EXPECT_EQ(lightmapper->getSlotID("A"), 0);
    EXPECT_EQ(lightmapper->getSlotID("B"), 1);
    EXPECT_EQ(lightmapper->getSlotID("C"), -1);

    const std::vector<cLightmapper::sCasterTemplate>& templates = lightmapper->getTemplates();
    ASSERT_EQ(templates.size(), 7u);
    EXPECT_EQ(templates[0].mName, "T_A");
    EXPECT_FLOAT_EQ(templates[0].mSizeX, 4.0f);
    EXPECT_FLOAT_EQ(templates[0].mOffsetY, 0.5f);
    EXPECT_TRUE(templates[1].mUseOrientation);
    EXPECT_EQ(templates[2].mRotation, 1);
    EXPECT_TRUE(templates[3].mFlipU);
    EXPECT_FALSE(templates[4].mUseOrientation);
    EXPECT_EQ(templates[6].mSlot, -1);
    EXPECT_NE(log.find("Soft_Shadows_Templates.json: invalid slot 'nope'"), std::string::npos);
}

TEST_F(Lightmapper, MissingOrBrokenFilesLeaveTheListsEmpty)
{
    write("models/Objects/Soft_Shadows.json", "{ \"Layers\": ");
    std::filesystem::remove(folders->data() / "models/Objects/Soft_Shadows_Templates.json");
    testing::internal::CaptureStderr();
    cLightmapper broken;
    const std::string brokenLog = testing::internal::GetCapturedStderr();
    EXPECT_NE(brokenLog.find("Cannot parse Soft_Shadows.json"), std::string::npos);
    EXPECT_TRUE(broken.getSlots().empty());
    EXPECT_TRUE(broken.getTemplates().empty());
    EXPECT_EQ(broken.createShadowCaster("Blob"), -1);

    // Without an "Image" block the positions are taken as sheet coordinates already.
    write("models/Objects/Soft_Shadows.json",
          R"({"Layers": {"S": {"posLeftBottom": [0.25, 0], "size": [0.5, 1]}}})");
    cLightmapper unscaled;
    ASSERT_EQ(unscaled.getSlots().size(), 1u);
    EXPECT_FLOAT_EQ(unscaled.getSlots()[0].mLeft, 0.25f);
    EXPECT_FLOAT_EQ(unscaled.getSlots()[0].mRight, 0.75f);
}

TEST_F(Lightmapper, RecordsAreMadeFromTemplatesAndFreedRecordsAreReused)
{
    make();
    EXPECT_EQ(lightmapper->createShadowCaster("no such template"), -1);
    EXPECT_EQ(lightmapper->createDecal("no such template", 0xFF0000), -1);
    lightmapper->updateShadowCaster(-1, identityWithTranslation(1, 2), 0.5f);
    lightmapper->destroyShadowCaster(-1);
    lightmapper->updateDecal(-1, {1, 2, 3}, {1, 0, 0}, 1.0f);
    lightmapper->updateDecalSprite(-1, {1, 2, 3}, 1.0f);
    lightmapper->destroyDecal(-1);
    lightmapper->destroyShadowCasterGroup(-1);
    EXPECT_TRUE(lightmapper->getShadowCasters().empty());

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lightmapper->createShadowCaster("T_A"), i);
    lightmapper->destroyShadowCaster(2);
    EXPECT_EQ(lightmapper->getShadowCasters()[2].mTemplate, -1);
    lightmapper->destroyShadowCaster(2);
    EXPECT_EQ(lightmapper->createShadowCaster("T_B"), 2);
    EXPECT_EQ(lightmapper->createShadowCaster("T_B"), 4);

    const cLightmapper::sProjectedRect& a = lightmapper->getShadowCasters()[0];
    EXPECT_FLOAT_EQ(a.mHalfSizeX, 2.0f);
    EXPECT_FLOAT_EQ(a.mHalfSizeY, 1.0f);
    EXPECT_FLOAT_EQ(a.mOffsetX, 1.0f);
    EXPECT_FLOAT_EQ(a.mRadius, std::sqrt(3.0f * 3.0f + 1.5f * 1.5f));
    EXPECT_FLOAT_EQ(a.mOpacity, 1.0f);
    EXPECT_EQ(a.mColor, 0xFFFFFFFFu);

    const int decal = lightmapper->createDecal("T_B", 0x80FF00);
    EXPECT_EQ(decal, 0);
    EXPECT_EQ(lightmapper->getDecals()[0].mColor, 0x80FF00u);
    lightmapper->destroyDecal(0);
    EXPECT_EQ(lightmapper->createDecal("T_A", 0x123456), 0);
    EXPECT_EQ(lightmapper->getDecals()[0].mColor, 0x123456u);
}

TEST_F(Lightmapper, CastersFollowTheirMatrixUnlessTheTemplateKeepsThemAxisAligned)
{
    make();
    const int turning = lightmapper->createShadowCaster("T_B");
    const int fixed = lightmapper->createShadowCaster("T_fixed");
    // Turned 90 degrees about y: x axis (0, 0, -1), z axis (1, 0, 0); at (5, 7, -3).
    const float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 5, 7, -3, 1};
    lightmapper->updateShadowCaster(turning, m, 0.25f);
    lightmapper->updateShadowCaster(fixed, m, 0.75f);

    const cLightmapper::sProjectedRect& t = lightmapper->getShadowCasters()[size_t(turning)];
    EXPECT_FLOAT_EQ(t.mPosX, 5.0f);
    EXPECT_FLOAT_EQ(t.mPosZ, -3.0f);
    EXPECT_FLOAT_EQ(t.mM00, 0.0f);
    EXPECT_FLOAT_EQ(t.mM01, -1.0f);
    EXPECT_FLOAT_EQ(t.mM10, 1.0f);
    EXPECT_FLOAT_EQ(t.mM11, 0.0f);
    EXPECT_FLOAT_EQ(t.mOpacity, 0.25f);

    const cLightmapper::sProjectedRect& f = lightmapper->getShadowCasters()[size_t(fixed)];
    EXPECT_FLOAT_EQ(f.mPosX, 5.0f);
    EXPECT_FLOAT_EQ(f.mM00, 1.0f);
    EXPECT_FLOAT_EQ(f.mM01, 0.0f);
    EXPECT_FLOAT_EQ(f.mM10, 0.0f);
    EXPECT_FLOAT_EQ(f.mM11, 1.0f);
    EXPECT_FLOAT_EQ(f.mOpacity, 0.75f);
}

TEST_F(Lightmapper, TemplatesTurnAndMirrorTheirSlotInTheSheet)
{
    make();
    // Slot B spans u and v from 0.5 to 1.
    const float plain[4][2] = {{1.0f, 0.5f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}};
    const float turned[4][2] = {{1.0f, 1.0f}, {0.5f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.5f}};
    const float mirrored[4][2] = {{0.5f, 0.5f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}};
    expectCorners(lightmapper->getShadowCasters()[size_t(lightmapper->createShadowCaster("T_B"))], plain);
    expectCorners(lightmapper->getShadowCasters()[size_t(lightmapper->createShadowCaster("T_B_turned"))],
                  turned);
    expectCorners(lightmapper->getShadowCasters()[size_t(lightmapper->createShadowCaster("T_B_flipped"))],
                  mirrored);

    // A template whose slot does not exist reads no slot: its corners all lie on the sheet's
    // empty bottom-left texel.
    const int lost = lightmapper->createShadowCaster("T_nowhere");
    ASSERT_GE(lost, 0);
    const float none[4][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    expectCorners(lightmapper->getShadowCasters()[size_t(lost)], none);
    const int lostDecal = lightmapper->createDecal("T_nowhere", 0xFFFFFF);
    expectCorners(lightmapper->getDecals()[size_t(lostDecal)], none);
}

TEST_F(Lightmapper, DecalsLieAlongTheirDirectionOrFaceTheCamera)
{
    make();
    const int id = lightmapper->createDecal("T_B", 0xFFFFFF);
    struct Case
    {
        Tovk::vec3 direction;
        float m00, m01, m10, m11;
    };
    const Case cases[] = {
        {{0, 0, 1}, 0, 1, 1, 0},
        {{3, 5, 4}, 0.6f, 0.8f, 0.8f, -0.6f},
        {{-2, 0, 0}, -1, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        lightmapper->updateDecal(id, {1, 2, 3}, c.direction, 0.5f);
        const cLightmapper::sProjectedRect& d = lightmapper->getDecals()[size_t(id)];
        EXPECT_FLOAT_EQ(d.mPosX, 1.0f);
        EXPECT_FLOAT_EQ(d.mPosZ, 3.0f);
        EXPECT_FLOAT_EQ(d.mHeight, 2.3f);
        EXPECT_NEAR(d.mM00, c.m00, 1e-6f);
        EXPECT_NEAR(d.mM01, c.m01, 1e-6f);
        EXPECT_NEAR(d.mM10, c.m10, 1e-6f);
        EXPECT_NEAR(d.mM11, c.m11, 1e-6f);
        EXPECT_FLOAT_EQ(d.mOpacity, 0.5f);
        EXPECT_FALSE(d.mSprite);
    }
    // Straight up has no heading on the ground: the decal keeps the one it had, never NaN.
    lightmapper->updateDecal(id, {1, 2, 3}, {0, 1, 0}, 0.5f);
    const cLightmapper::sProjectedRect& up = lightmapper->getDecals()[size_t(id)];
    EXPECT_FLOAT_EQ(up.mM00, -1.0f);
    EXPECT_FLOAT_EQ(up.mM01, 0.0f);
    EXPECT_FLOAT_EQ(up.mM11, 1.0f);

    lightmapper->updateDecalSprite(id, {4, -1, 6}, 0.25f);
    const cLightmapper::sProjectedRect& d = lightmapper->getDecals()[size_t(id)];
    EXPECT_TRUE(d.mSprite);
    EXPECT_FLOAT_EQ(d.mHeight, -0.7f);
    EXPECT_FLOAT_EQ(d.mPosX, 4.0f);
    EXPECT_FLOAT_EQ(d.mOpacity, 0.25f);
}

TEST_F(Lightmapper, GroupsSpanTheirPointsAndAreFreedByEmptyingThem)
{
    make();
    Tovk::vec2 points[3] = {{1, 2}, {5, -4}, {3, 0}};
    EXPECT_EQ(lightmapper->createShadowCasterGroup("T_B", points, 0), -1);
    EXPECT_EQ(lightmapper->createShadowCasterGroup("nothing", points, 3), -1);
    const int first = lightmapper->createShadowCasterGroup("T_A", points, 3);
    const int second = lightmapper->createShadowCasterGroup("T_B", points, 2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    const cLightmapper::sShadowCasterGroup& g = lightmapper->getShadowCasterGroups()[0];
    EXPECT_FLOAT_EQ(g.mCenterX, 3.0f);
    EXPECT_FLOAT_EQ(g.mCenterZ, -1.0f);
    EXPECT_FLOAT_EQ(g.mBoxHalfX, 2.0f);
    EXPECT_FLOAT_EQ(g.mBoxHalfZ, 3.0f);
    EXPECT_FLOAT_EQ(g.mHalfSizeX, 2.0f);
    ASSERT_EQ(g.mPoints.size(), 3u);
    EXPECT_FLOAT_EQ(g.mPoints[1].y, -4.0f);

    lightmapper->destroyShadowCasterGroup(first);
    EXPECT_TRUE(lightmapper->getShadowCasterGroups()[0].mPoints.empty());
    EXPECT_EQ(lightmapper->createShadowCasterGroup("T_B", points + 1, 1), 0);
}

TEST_F(Lightmapper, TheTransformMapsTheAreaOntoTheLightmapInWholeTexels)
{
    make();
    area(100.0f, 50.0f, 40.0f);
    const float* bounds = lightmapper->getArea();
    EXPECT_FLOAT_EQ(bounds[0], 60.0f);
    EXPECT_FLOAT_EQ(bounds[1], 10.0f);
    EXPECT_FLOAT_EQ(bounds[2], 140.0f);
    EXPECT_FLOAT_EQ(bounds[3], 90.0f);

    // The camera's square runs its lightmap u along z and v against x: 80 units and 7 of margin on
    // each side make 94. u's offset: floor((50 - 47) / (94 / 384)) = 12 texels; v's: floor((-100 -
    // 47) / (94 / 256)) = -401 texels.
    const float* t = lightmapper->getTransform();
    const float expected[8] = {0.0f,          1.0f / 94.0f, -12.0f / 384.0f, 0.0f,
                               -1.0f / 94.0f, 0.0f,         401.0f / 256.0f, 0.0f};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(t[i], expected[i], 1e-6f) << i;

    // Moving by a part of a texel keeps the offset on the texel grid.
    area(100.1f, 50.1f, 40.0f);
    EXPECT_NEAR(t[2] * 384.0f, std::round(t[2] * 384.0f), 1e-3f);
    EXPECT_NEAR(t[6] * 256.0f, std::round(t[6] * 256.0f), 1e-3f);
}

TEST_F(Lightmapper, TheCameraSquareLies40UnitsAlongTheView)
{
    make();
    auto pipelineRes = pipelineFromText("empty.pipeline", "View v { }");
    Tovk::cRenderNodeCamera eye(nullptr, pipelineRes, 0);
    eye.setProjection(60.0f, 1.5f, 1.0f, 500.0f, 0.0f, 0.0f);
    Tovk::matrix4 view;
    // From (10, 30, 0) down 45 degrees towards -z: 40 units along the view is (10, _, -28.28).
    Tovk::matrix4SetLookAtTransform(view, 10.0f, 30.0f, 0.0f, 10.0f, 0.0f, -30.0f, 0.0f, 1.0f, 0.0f);
    eye.setViewTransform(view);
    lightmapper->update(&eye);
    const float d = 40.0f / std::sqrt(2.0f);
    const float* a = lightmapper->getArea();
    EXPECT_NEAR(a[0], 10.0f - 40.0f, 1e-3f);
    EXPECT_NEAR(a[1], -d - 40.0f, 1e-3f);
    EXPECT_NEAR(a[2], 10.0f + 40.0f, 1e-3f);
    EXPECT_NEAR(a[3], -d + 40.0f, 1e-3f);
    EXPECT_NEAR(lightmapper->getEyePos().x, 10.0f, 1e-3f);
    EXPECT_NEAR(lightmapper->getEyePos().y, 30.0f, 1e-3f);
}

TEST_F(Lightmapper, OnlyCastersWithinTheAreaGrownByTheirRadiusAreDrawn)
{
    make();
    const int caster = lightmapper->createShadowCaster("R3"); // radius 3
    struct Case
    {
        float x, z, half;
        unsigned drawn;
    };
    const Case cases[] = {
        {45.0f, 0.0f, 47.0f, 1},  {45.0f, 0.0f, 40.0f, 0},  {0.0f, 45.0f, 47.0f, 1},
        {0.0f, -45.0f, 40.0f, 0}, {50.0f, 50.0f, 47.0f, 1}, {50.1f, 0.0f, 47.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " in " << c.half);
        lightmapper->updateShadowCaster(caster, identityWithTranslation(c.x, c.z), 1.0f);
        area(0.0f, 0.0f, c.half);
        drawCommands();
        EXPECT_EQ(lightmapper->getLastCasterQuads(), c.drawn);
        EXPECT_EQ(lightmapper->getLastSubmits(), c.drawn);
    }
    lightmapper->destroyShadowCaster(caster);
    drawCommands();
    EXPECT_EQ(lightmapper->getLastCasterQuads(), 0u);
}

TEST_F(Lightmapper, AtMost1024CastersAndDecalsAreDrawnAFrame)
{
    make();
    for (int i = 0; i < 1500; ++i)
    {
        const int id = lightmapper->createShadowCaster("T_B");
        lightmapper->updateShadowCaster(
            id, identityWithTranslation(float(i % 50) - 25.0f, float(i / 50) - 15.0f), 1.0f);
        const int decal = lightmapper->createDecal("T_B", 0xFF0000);
        lightmapper->updateDecal(decal, {float(i % 50) - 25.0f, 0.0f, float(i / 50) - 15.0f}, {1, 0, 0},
                                 1.0f);
    }
    area(0.0f, 0.0f, 40.0f);
    drawCommands();
    EXPECT_EQ(lightmapper->getLastCasterQuads(), cLightmapper::kMaxQuads);
    EXPECT_EQ(lightmapper->getLastSubmits(), 1u);
    EXPECT_EQ(lightmapper->getLastDecalQuads(), cLightmapper::kMaxQuads);
}

// A group may hold more points than the quad index buffer has quads: it is drawn in batches the
// buffer holds, every point included, instead of indexing past the buffer's end.
TEST_F(Lightmapper, GroupsLargerThanTheIndexBufferAreDrawnInBatches)
{
    make();
    std::vector<Tovk::vec2> points;
    for (int i = 0; i < 2500; ++i)
        points.push_back({float(i % 50) * 0.5f - 12.0f, float(i / 50) * 0.5f - 12.0f});
    ASSERT_EQ(lightmapper->createShadowCasterGroup("T_B", points.data(), unsigned(points.size())), 0);
    area(0.0f, 0.0f, 40.0f);
    const gametest::Picture picture = drawCommands();
    EXPECT_EQ(lightmapper->getLastGroupQuads(), 2500u);
    EXPECT_EQ(lightmapper->getLastSubmits(), 3u);

    // A group whose middle lies outside the area but whose points reach into it is drawn; one
    // wholly outside is not.
    lightmapper->destroyShadowCasterGroup(0);
    Tovk::vec2 straddling[2] = {{30.0f, 0.0f}, {60.0f, 0.0f}};
    Tovk::vec2 outside[2] = {{60.0f, 0.0f}, {70.0f, 0.0f}};
    lightmapper->createShadowCasterGroup("T_B", straddling, 2);
    lightmapper->createShadowCasterGroup("T_B", outside, 2);
    drawCommands();
    EXPECT_EQ(lightmapper->getLastGroupQuads(), 2u);
    EXPECT_EQ(lightmapper->getLastSubmits(), 1u);
}

// The groups' quads share one layout and material, so the groups in the area fill the quad index
// buffer together: ceil(quads / 1024) submits, whatever their number; a group outside the area,
// here always the second, adds nothing.
TEST_F(Lightmapper, GroupsInTheAreaShareTheirSubmits)
{
    make();
    area(0.0f, 0.0f, 40.0f);
    struct Case
    {
        std::vector<unsigned> sizes; ///< Points of each group inside the area.
        unsigned quads, submits;
    };
    const Case cases[] = {
        {{1, 1, 1}, 3, 1},       {{600, 600}, 1200, 2},           {{1024, 1}, 1025, 2},
        {{1024, 1024}, 2048, 2}, {{300, 300, 300, 300}, 1200, 2}, {{2000, 100, 1}, 2101, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.quads << " quads");
        std::vector<int> groups;
        for (size_t g = 0; g < c.sizes.size(); ++g)
        {
            std::vector<Tovk::vec2> points;
            for (unsigned i = 0; i < c.sizes[g]; ++i)
                points.push_back({float(i % 40) * 0.5f - 10.0f + float(g), float(i / 40) * 0.2f - 10.0f});
            groups.push_back(
                lightmapper->createShadowCasterGroup("T_B", points.data(), unsigned(points.size())));
            if (g == 0)
            {
                Tovk::vec2 outside[2] = {{60.0f, 0.0f}, {70.0f, 0.0f}};
                groups.push_back(lightmapper->createShadowCasterGroup("T_B", outside, 2));
            }
        }
        drawCommands();
        EXPECT_EQ(lightmapper->getLastGroupQuads(), c.quads);
        EXPECT_EQ(lightmapper->getLastSubmits(), c.submits);
        for (int group : groups)
            lightmapper->destroyShadowCasterGroup(group);
    }
}

TEST_F(Lightmapper, AfterADeviceRebuildTheCommandsDrawAgain)
{
    make();
    const int id = lightmapper->createShadowCaster("T_B");
    lightmapper->updateShadowCaster(id, identityWithTranslation(0, 0), 1.0f);
    area(0.0f, 0.0f, 40.0f);
    drawCommands();
    ASSERT_EQ(lightmapper->getLastCasterQuads(), 1u);

    lightmapper->onDeviceReset(true);
    lightmapper->onDeviceReset(false);
    drawCommands();
    EXPECT_EQ(lightmapper->getLastCasterQuads(), 1u);
}

// Decals of the game's car sprite (2.6 wide, 5 long, white and 80 % opaque in the sheet) drawn from
// above in their colours: one heading along x, one along z; each covers its template rectangle
// turned by its heading, and nothing beyond it.
TEST_F(Lightmapper, DecalsAreDrawnOnTheGroundAlongTheirHeading)
{
    make(true);
    area(0.0f, 0.0f, 40.0f);
    const int red = lightmapper->createDecal("Vehicle", 0xFF0000);
    lightmapper->updateDecal(red, {10.0f, 0.0f, -5.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
    const int blue = lightmapper->createDecal("Vehicle", 0x0000FF);
    lightmapper->updateDecal(blue, {-12.0f, -0.3f, 8.0f}, {0.0f, 0.0f, 3.0f}, 1.0f);
    const gametest::Picture picture = drawCommands(384, 256);
    picture.writePng("decals_from_above", true);
    EXPECT_EQ(lightmapper->getLastDecalQuads(), 2u);

    const auto at = [&](float x, float z)
    {
        float u = 0.0f, v = 0.0f;
        EXPECT_TRUE(camera->project(x, 0.0f, z, &u, &v));
        return picture.at(int(u * 384.0f), int(v * 256.0f));
    };
    // Heading x: the template's x axis (half 1.3) along world x, its y axis (half 2.5) along -z.
    // Heading z: the x axis along z, the y axis along x.
    struct Case
    {
        float x, z;
        std::array<int, 3> colour;
    };
    const std::array<int, 3> white = {255, 255, 255}, redOnWhite = {255, 51, 51}, blueOnWhite = {51, 51, 255};
    const Case cases[] = {
        {10.0f, -5.0f, redOnWhite},  {10.0f, -6.8f, redOnWhite},  {10.0f, -3.2f, redOnWhite},
        {10.6f, -5.0f, redOnWhite},  {12.0f, -5.0f, white},       {8.0f, -5.0f, white},
        {10.0f, -8.3f, white},       {-12.0f, 8.0f, blueOnWhite}, {-13.8f, 8.0f, blueOnWhite},
        {-10.2f, 8.0f, blueOnWhite}, {-12.0f, 8.6f, blueOnWhite}, {-12.0f, 10.0f, white},
        {-12.0f, 6.0f, white},       {-15.3f, 8.0f, white},       {0.0f, 0.0f, white},
    };
    for (const Case& c : cases)
    {
        const std::array<int, 4> p = at(c.x, c.z);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[size_t(k)], c.colour[size_t(k)], 12) << c.x << ", " << c.z << " [" << k << "]";
    }
}

// A sprite decal stands up facing the camera: seen level from 30 units away, the car sprite is an
// upright rectangle 2.6 wide and 5 tall around the decal's height; a ground decal beside it lies
// edge-on to the view and shows nothing.
TEST_F(Lightmapper, SpriteDecalsFaceTheCamera)
{
    make(true);
    drawCommands(384, 256);
    Tovk::matrix4 level;
    Tovk::matrix4SetLookAtTransform(level, 0.0f, 0.3f, 30.0f, 0.0f, 0.3f, 0.0f, 0.0f, 1.0f, 0.0f);
    camera->setViewTransform(level);
    lightmapper->update(camera.get());
    const int sprite = lightmapper->createDecal("Vehicle", 0xFF0000);
    lightmapper->updateDecalSprite(sprite, {0.0f, 0.0f, 0.0f}, 1.0f);
    const int flat = lightmapper->createDecal("Vehicle", 0xFF0000);
    lightmapper->updateDecal(flat, {6.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 1.0f);
    const gametest::Picture picture = drawCommands(384, 256);
    picture.writePng("decal_sprite_level", true);

    const auto at = [&](float x, float y)
    {
        float u = 0.0f, v = 0.0f;
        EXPECT_TRUE(camera->project(x, y, 0.0f, &u, &v));
        return picture.at(int(u * 384.0f), int(v * 256.0f));
    };
    struct Case
    {
        float x, y;
        bool covered;
    };
    const Case cases[] = {
        {0.0f, 0.3f, true},   {0.0f, 2.1f, true},  {0.0f, -1.5f, true},  {0.6f, 0.3f, true},
        {-0.6f, 0.3f, true},  {2.0f, 0.3f, false}, {-2.0f, 0.3f, false}, {0.0f, 3.5f, false},
        {0.0f, -2.9f, false}, {6.0f, 0.3f, false}, {7.0f, 0.3f, false},
    };
    for (const Case& c : cases)
    {
        const std::array<int, 4> p = at(c.x, c.y);
        EXPECT_NEAR(p[1], c.covered ? 51 : 255, 12) << c.x << ", " << c.y;
        EXPECT_NEAR(p[0], 255, 12) << c.x << ", " << c.y;
    }
}

// The game's sheet and templates: every template names a slot of the sheet, and a lightmap of a
// few vehicles, a scorch mark and a patch of grass shows their shadows where they stand.
TEST_F(Lightmapper, PictureOfALightmapFromTheGameSheet)
{
    make(true);
    EXPECT_EQ(log, "");
    ASSERT_FALSE(lightmapper->getTemplates().empty());
    for (const cLightmapper::sCasterTemplate& t : lightmapper->getTemplates())
        EXPECT_GE(t.mSlot, 0) << t.mName;
    for (const char* name : {"Grass_A_Sprite", "decal_explosion", "Vehicle", "Blob"})
        EXPECT_GE(lightmapper->getTemplateID(name), 0) << name;

    // The lightmap covers x and z from -47 to 47 (40 and the margin): u along z, v against x.
    area(0.0f, 0.0f, 40.0f);
    const int car = lightmapper->createShadowCaster("Vehicle");
    const float turned[16] = {0.8f, 0, 0.6f, 0, 0, 1, 0, 0, -0.6f, 0, 0.8f, 0, -15.0f, 0, 10.0f, 1};
    lightmapper->updateShadowCaster(car, turned, 1.0f);
    const int second = lightmapper->createShadowCaster("Vehicle");
    lightmapper->updateShadowCaster(second, identityWithTranslation(-25.0f, -20.0f), 0.6f);
    const int blob = lightmapper->createShadowCaster("Blob");
    lightmapper->updateShadowCaster(blob, identityWithTranslation(5.0f, -5.0f), 1.0f);
    const int scorch = lightmapper->createShadowCaster("decal_explosion");
    lightmapper->updateShadowCaster(scorch, identityWithTranslation(20.0f, 15.0f), 1.0f);
    std::vector<Tovk::vec2> grass;
    for (int i = 0; i < 40; ++i)
        grass.push_back({25.0f + float(i % 8) * 1.3f + float(i % 3) * 0.3f, -25.0f + float(i / 8) * 1.4f});
    lightmapper->createShadowCasterGroup("Grass_A_Sprite", grass.data(), unsigned(grass.size()));

    const gametest::Picture picture = drawCommands(384, 256);
    picture.writePng("lightmap_game_sheet", true);

    // A world point's texel through the transform the terrain reads.
    const float* t = lightmapper->getTransform();
    const auto texel = [&](float x, float z)
    {
        const float u = t[0] * x + t[1] * z + t[2] + t[3];
        const float v = t[4] * x + t[5] * z + t[6] + t[7];
        return picture.at(std::min(383, std::max(0, int(u * 384.0f))),
                          std::min(255, std::max(0, int(v * 256.0f))));
    };
    EXPECT_LT(texel(-15.0f, 10.0f)[0], 140) << "under the turned car";
    EXPECT_LT(texel(-25.0f, -20.0f)[0], 200) << "under the lighter car";
    EXPECT_LT(texel(5.0f, -5.0f)[0], 160) << "under the blob";
    EXPECT_LT(texel(20.0f, 15.0f)[0], 140) << "in the scorch mark";
    EXPECT_GT(texel(-35.0f, 35.0f)[0], 250) << "open ground";
    EXPECT_GT(texel(0.0f, 30.0f)[0], 250) << "open ground";
    // The one-texel border stays clear.
    for (int x = 0; x < 384; x += 7)
    {
        EXPECT_EQ(picture.at(x, 0)[0], 255);
        EXPECT_EQ(picture.at(x, 255)[0], 255);
    }
}
