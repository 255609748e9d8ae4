/*
 * Builds small scenes of lamps and suns, draws them through short pipeline texts and then reads
 * back what the renderer worked out on the CPU. The checks cover the table of punctual lights, the
 * 64 by 64 light mask and the shadow data: split distances, cascade transforms and shadow
 * matrices. Each test adds its lights, gets a camera from cameraOver, which loads the pipeline
 * first, and calls draw before it looks at any result. The mask has to be read straight after the
 * draw, because it lives in a shared scratch buffer.
 */
#include "RendererFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace
{

using r3dBgfx::Renderer;
using r3dBgfx::Vec3f;

class RendererLightsTest : public rendertest::RendererTest
{
protected:
    static Renderer& renderer() { return r3dBgfx::Modules::renderer(); }

    int cameraOver(const std::string& pipelineText, float x, float y, float z, float pitch)
    {
        pipeline = loadText(r3dBgfx::ResourceTypes::Pipeline, "lights.pipeline", pipelineText);
        return camera(x, y, z, pitch);
    }

    /// A directional light with count cascades, split at the given distances.
    static int shadowSun(int count, std::vector<float> splits)
    {
        const int node = sun(-60.0f, 0.0f);
        r3dSetNodeParamI(node, r3dBgfx::LightNodeParams::ShadowMapCountI, count);
        // Only the given splits are written, so callers pass one for each cascade they ask for.
        for (size_t i = 0; i < splits.size(); ++i)
            r3dSetNodeParamF(node, r3dBgfx::LightNodeParams::ShadowSplitsF, int(i), splits[i]);
        return node;
    }

    /// The light-mask words the last generation wrote; they stay in the scratch buffer until the
    /// next user of it.
    static const uint32_t* maskWords()
    {
        // One 32-bit word stands for each cell, 64 to a row, with rows running along z. Bit 0
        // belongs to table slot 0, the only bit a scene with one lamp may set.
        return reinterpret_cast<const uint32_t*>(renderer().useScratchBuf(Renderer::kLightMaskBytes));
    }

    /// The mask cell a ground point falls into, through the header the shaders use.
    static std::array<int, 2> cellOf(const Vec3f& camera, const Vec3f& p)
    {
        // The header's x and y scale an offset from the camera into grid coordinates from 0 to 1,
        // and z and w shift it. A point at u = 0.5 falls into column 32.
        const r3dBgfx::Vec4f& h = renderer().getLightData().header;
        const float u = (p.x - camera.x) * h.x + h.z;
        const float v = (p.z - camera.z) * h.y + h.w;
        // Rounding down keeps points just off the grid outside it: u = -0.01 gives -0.64 and so
        // cell -1, where a plain cast would give cell 0.
        return {int(std::floor(u * 64.0f)), int(std::floor(v * 64.0f))};
    }
};

TEST_F(RendererLightsTest, TheLightTableHoldsTheNearest32AndCountsThemAll)
{
    // 33 lamps straight ahead at distances 2 to 34, added in a scrambled order.
    std::vector<int> order(33);
    // The three steps give 13 to 17, then 12 down to 0, then 32 down to 18. Neither the order of
    // adding nor its reverse is sorted by distance, so only real sorting passes.
    std::iota(order.begin(), order.end(), 0);
    std::rotate(order.begin(), order.begin() + 13, order.end());
    std::reverse(order.begin() + 5, order.end());
    for (int i : order)
    {
        const int lamp = pointLight(0.0f, 0.0f, -2.0f - float(i), 0.5f, 0.5f, 0.25f, 1.0f);
        // Doubles the colour, so the table must hold 0.5, 0.25, 1 as 1, 0.5, 2. The radius of 0.5
        // is stored as its inverse, 2.
        r3dSetNodeParamF(lamp, r3dBgfx::LightNodeParams::ColorMultiplierF, 0, 2.0f);
    }
    sun(-45.0f, 0.0f); // directional lights stay out of the table
    const int cam =
        cameraOver("View v { GenerateLightData { generateMask = false } }", 0.0f, 0.0f, 0.0f, 0.0f);
    draw(cam);

    const r3dBgfx::PunctualLightData& data = renderer().getLightData();
    // Without a mask, header.x is the number of lamps found, not of slots filled: 33, though the
    // lamp at -34 has no slot. A zero in header.y tells this use from the grid scale.
    EXPECT_EQ(data.header.x, 33.0f);
    EXPECT_EQ(data.header.y, 0.0f);
    for (int slot = 0; slot < 32; ++slot)
    {
        const r3dBgfx::PunctualLightParams& light = data.lights[slot];
        EXPECT_NEAR(light.positionInvRadius.z, -2.0f - float(slot), 1e-4f) << slot;
        EXPECT_NEAR(light.positionInvRadius.x, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(light.positionInvRadius.w, 2.0f);
        EXPECT_FLOAT_EQ(light.color.x, 1.0f);
        EXPECT_FLOAT_EQ(light.color.y, 0.5f);
        EXPECT_FLOAT_EQ(light.color.z, 2.0f);
        // The marker lies outside the range of a cosine, which is what spot lights keep in this
        // field, so the two kinds cannot be confused.
        EXPECT_EQ(light.spot.w, -10.0f) << "point lights carry the point marker";
    }
}

// The mesh shader stops at the first slot without a positive inverse radius, so the lamps that light
// must fill the first slots and every slot after them must be empty, also once lamps have gone.
TEST_F(RendererLightsTest, TheLightTableIsPackedAndEndsAtItsFirstEmptySlot)
{
    // Sorted by distance alone this lamp would take slot 0 and end the shader's loop at once.
    const int unlit = pointLight(0.0f, 0.0f, -2.0f, -1.0f, 1.0f, 1.0f, 1.0f); // nearest, without reach
    pointLight(0.0f, 0.0f, -4.0f, 2.0f, 1.0f, 1.0f, 1.0f);
    const int far = pointLight(0.0f, 0.0f, -6.0f, 4.0f, 1.0f, 1.0f, 1.0f);
    const int cam = cameraOver("View v { GenerateLightData { } }", 0.0f, 0.0f, 0.0f, 0.0f);
    // Counts the filled slots from the front, then expects zero in all the rest, so a gap followed
    // by a lamp fails.
    const auto slotsInUse = [&]
    {
        const r3dBgfx::PunctualLightData& data = renderer().getLightData();
        int used = 0;
        while (used < 32 && data.lights[used].positionInvRadius.w > 0.0f)
            ++used;
        for (int slot = used; slot < 32; ++slot)
            EXPECT_EQ(data.lights[slot].positionInvRadius.w, 0.0f) << "a lamp behind an empty slot " << slot;
        return used;
    };

    draw(cam);
    ASSERT_EQ(slotsInUse(), 2);
    const r3dBgfx::PunctualLightData& data = renderer().getLightData();
    EXPECT_NEAR(data.lights[0].positionInvRadius.z, -4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(data.lights[0].positionInvRadius.w, 0.5f);
    EXPECT_NEAR(data.lights[1].positionInvRadius.z, -6.0f, 1e-4f);
    EXPECT_FLOAT_EQ(data.lights[1].positionInvRadius.w, 0.25f);

    // With one reaching lamp left, slot 1 must be emptied again rather than keep the lamp of the
    // draw before.
    r3dRemoveNode(far);
    r3dRemoveNode(unlit);
    draw(cam);
    EXPECT_EQ(slotsInUse(), 1);
    EXPECT_NEAR(data.lights[0].positionInvRadius.z, -4.0f, 1e-4f);
}

TEST_F(RendererLightsTest, TheMaskMarksTheCellsALampReaches)
{
    pointLight(3.0f, 0.5f, -20.0f, 2.0f, 1.0f, 1.0f, 1.0f);
    const Vec3f eye{0.0f, 2.0f, 0.0f};
    const int cam = cameraOver("View v { GenerateLightData { } }", eye.x, eye.y, eye.z, 0.0f);
    draw(cam);

    const r3dBgfx::Vec4f& header = renderer().getLightData().header;
    ASSERT_GT(header.y, 0.0f) << "with the mask the header holds the grid";
    EXPECT_EQ(header.x, header.y);
    const uint32_t* words = maskWords();
    auto bit = [&](const Vec3f& p)
    {
        const std::array<int, 2> cell = cellOf(eye, p);
        // Points off the grid count as unmarked, which also keeps the index inside the mask's 4096
        // words.
        if (cell[0] < 0 || cell[0] > 63 || cell[1] < 0 || cell[1] > 63)
            return false;
        return (words[cell[1] * 64 + cell[0]] & 1u) != 0;
    };
    // Cells are some 3.5 units wide: the grid spans the sphere around the first 200 units of view.
    const float cell = 1.0f / (64.0f * header.x);
    // One unit moves u by header.x and u = 1 is 64 cells, hence the width: a header.x of 1/224
    // gives cells of 3.5 units.
    ASSERT_GT(cell, 2.0f);
    EXPECT_TRUE(bit({3.0f, 0.0f, -20.0f}));
    EXPECT_TRUE(bit({3.0f + 1.5f, 0.0f, -20.0f}));
    // The margin of two whole cells allows for a cell being marked when the lamp reaches only part
    // of it.
    EXPECT_FALSE(bit({3.0f, 0.0f, -20.0f - 2.0f - 2.0f * cell})) << "two cells beyond the radius";
    EXPECT_FALSE(bit({3.0f - 2.0f - 2.0f * cell, 0.0f, -20.0f}));
    int cells = 0;
    // A bit of any other slot adds 1000, so a single stray one breaks the upper bound below.
    for (int i = 0; i < 64 * 64; ++i)
        cells += (words[i] & ~1u) != 0 ? 1000 : int(words[i] & 1u);
    // A lamp of radius 2 covers a few cells of a grid some 200 units across, and no other slot is set.
    EXPECT_GT(cells, 0);
    // With cells of 3.5 units, a lamp 4 units across touches at most 3 cells each way, so 9 in
    // all.
    EXPECT_LT(cells, 20);
}

TEST_F(RendererLightsTest, OneShadowedLightPerRender)
{
    shadowSun(2, {10.0f, 20.0f});
    shadowSun(2, {10.0f, 20.0f});
    const int cam = cameraOver("ViewGen ShadowMap { context = SHADOWMAP mapWidth = 512 mapHeight = 256 } "
                               "View v { GenerateLightData { } DrawRenderable { context = AMBIENT } }",
                               0.0f, 5.0f, 10.0f, -20.0f);
    draw(cam);
    // The whole list is compared, so the message must come exactly once, and the map still gets
    // the size the command asks for.
    EXPECT_EQ(messages(), std::vector<std::string>{"Only one shadow mapped dynamic light is supported now"});
    EXPECT_EQ(renderer().getShadowMapWidth(), 512u);
    EXPECT_EQ(renderer().getShadowMapHeight(), 256u);
}

TEST_F(RendererLightsTest, TheShadowMapCommandDrawsOneCascadeWithItsSplit)
{
    const int light = shadowSun(1, {30.0f});
    const int cam =
        cameraOver("View shadow { Target = FRAMEBUFFER_SHADOWMAP DrawShadowMap { context = SHADOWMAP } } "
                   "View v { DrawRenderable { context = AMBIENT } }",
                   0.0f, 5.0f, 10.0f, -20.0f);
    draw(cam);
    EXPECT_TRUE(messages().empty());
    // Entry 0 is where the first cascade begins and entry i where cascade i ends, so this single
    // cascade runs from 0.5 to 30.
    EXPECT_FLOAT_EQ(renderer().getSplitDistances()[0], 0.5f) << "the camera's near distance";
    EXPECT_FLOAT_EQ(renderer().getSplitDistances()[1], 30.0f);

    r3dSetNodeParamI(light, r3dBgfx::LightNodeParams::ShadowMapCountI, 2);
    draw(cam);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Only one cascade is supported. Use ViewGenShadowMap instead."});
}

TEST_F(RendererLightsTest, EachCascadeTransformCarriesThePreviousCascadesCoordinatesToItsOwn)
{
    // Four cascades side by side: a point's coordinates in cascade j of the map are its light-space
    // position through that cascade's projection, x squeezed into the j-th quarter. The shaders
    // reach them from cascade 0's through the chain of transforms, each from the one before.
    const int light = shadowSun(4, {4.0f, 11.0f, 23.0f, 60.0f});
    const int cam = cameraOver("ViewGen ShadowMap { context = SHADOWMAP mapWidth = 2048 mapHeight = 512 } "
                               "View v { GenerateLightData { } DrawRenderable { context = AMBIENT } }",
                               0.0f, 5.0f, 10.0f, -20.0f);
    draw(cam);
    EXPECT_TRUE(messages().empty());
    auto* sunNode = static_cast<r3dBgfx::LightNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(light));
    const r3dBgfx::Matrix4f& view = sunNode->getShadowViewMatrix();
    // The expected value, worked out directly: clip coordinates from -1 to 1 become 0 to 1, then x
    // is squeezed and shifted. A clip.x of 0 in cascade 2 gives 0.125 + 0.5 = 0.625, the middle of
    // the third quarter.
    auto inCascade = [&](int j, const Vec3f& p)
    {
        const Vec3f clip = renderer().getShadowProjection(j) * (view * p);
        return Vec3f(0.25f * (0.5f * clip.x + 0.5f) + 0.25f * float(j), 0.5f * clip.y + 0.5f, clip.z);
    };
    const r3dBgfx::Vec4f* t = renderer().getCascadeTransforms();
    for (const Vec3f& p : {Vec3f(1.0f, 2.0f, 3.0f), Vec3f(-6.0f, 0.0f, -18.0f), Vec3f(14.0f, -3.0f, -45.0f)})
    {
        const Vec3f clip0 = renderer().getShadowProjection(0) * (view * p);
        // The chain starts from cascade 0's own 0 to 1 range, not yet squeezed into a quarter, so
        // the first transform has to bring in that factor too.
        Vec3f chained(0.5f * clip0.x + 0.5f, 0.5f * clip0.y + 0.5f, clip0.z);
        for (int j = 1; j < 4; ++j)
        {
            // Transforms lie in pairs of scale and offset, with none for cascade 0: cascade 1 uses
            // entries 0 and 1, cascade 3 entries 4 and 5.
            const r3dBgfx::Vec4f& scale = t[2 * (j - 1)];
            const r3dBgfx::Vec4f& offset = t[2 * (j - 1) + 1];
            chained = Vec3f(scale.x * chained.x + offset.x, scale.y * chained.y + offset.y,
                            scale.z * chained.z + offset.z);
            const Vec3f expected = inCascade(j, p);
            EXPECT_NEAR(chained.x, expected.x, 1e-4f) << "cascade " << j;
            EXPECT_NEAR(chained.y, expected.y, 1e-4f) << "cascade " << j;
            EXPECT_NEAR(chained.z, expected.z, 1e-4f) << "cascade " << j;
        }
    }
}

TEST_F(RendererLightsTest, StableCascadesIgnoreMovesSmallerThanATexel)
{
    const int light = shadowSun(2, {10.0f, 40.0f});
    r3dSetNodeParamI(light, r3dBgfx::LightNodeParams::StableShadowsI, 1);
    // Lights are collected for a render only when a view generates their data.
    const int cam = cameraOver("ViewGen ShadowMap { context = SHADOWMAP mapWidth = 1024 mapHeight = 512 } "
                               "View v { GenerateLightData { } DrawRenderable { context = AMBIENT } }",
                               0.0f, 5.0f, 10.0f, -20.0f);
    auto firstCascade = [&](float x)
    {
        r3dSetNodeTransform(cam, x, 5.0f, 10.0f, -20.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        draw(cam);
        // Returned as a copy, so later draws cannot change the matrices being compared.
        return renderer().getShadowMatrix(0);
    };
    const r3dBgfx::Matrix4f still = firstCascade(0.0f);
    // Each cascade gets 512 texels across. Even one covering a single unit would have texels of
    // about 0.002, four times this step.
    const r3dBgfx::Matrix4f nudged = firstCascade(0.0005f);
    const r3dBgfx::Matrix4f moved = firstCascade(3.0f);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(still.x[i], nudged.x[i]) << i;
    // A move of 3 units has to show, or a cascade that never follows the camera would pass as
    // stable.
    EXPECT_NE(still.x[12], moved.x[12]);
}

TEST_F(RendererLightsTest, ASpotLightMarksOnlyTheCellsInItsCone)
{
    // Turned so that its cone points along +x, lying on the ground plane.
    const int spot = pointLight(0.0f, 0.0f, -30.0f, 12.0f, 1.0f, 1.0f, 1.0f);
    r3dSetNodeParamI(spot, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Spot);
    r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::FovF, 0, 60.0f);
    // The yaw of -90 degrees turns the light's forward direction from -z to +x.
    r3dSetNodeTransform(spot, 0.0f, 0.0f, -30.0f, 0.0f, -90.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    const Vec3f eye{0.0f, 40.0f, -30.0f};
    const int cam = cameraOver("View v { GenerateLightData { } }", eye.x, eye.y, eye.z, -90.0f);
    draw(cam);

    const r3dBgfx::PunctualLightParams& slot = renderer().getLightData().lights[0];
    EXPECT_NEAR(slot.spot.x, 1.0f, 1e-4f) << "the table carries the cone's direction";
    // The table keeps the cosine of half the opening angle: 60 degrees gives 30, or 0.5236
    // radians, and about 0.866.
    EXPECT_NEAR(slot.spot.w, std::cos(0.5236f), 1e-3f);
    const uint32_t* words = maskWords();
    // Takes only points inside the grid, as the cell is not checked; those used here lie within 11
    // units of the eye.
    auto bit = [&](const Vec3f& p)
    {
        const std::array<int, 2> cell = cellOf(eye, p);
        return (words[cell[1] * 64 + cell[0]] & 1u) != 0;
    };
    EXPECT_TRUE(bit({6.0f, 0.0f, -30.0f}));
    // This point and the next are 8 and about 10.2 units from the light, inside its radius of 12,
    // so only the cone can rule them out. The next lies some 79 degrees off the axis, against a
    // half angle of 30.
    EXPECT_FALSE(bit({-8.0f, 0.0f, -30.0f})) << "behind the light";
    EXPECT_FALSE(bit({2.0f, 0.0f, -40.0f})) << "beside the cone";
}

} // namespace
