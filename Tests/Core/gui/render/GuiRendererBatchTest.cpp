#include "GuiRig.h"

#include <cmath>
#include <vector>

namespace
{

using guitest::GuiRig;
using Tovk::sGuiRenderQuad;

constexpr std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
constexpr std::array<uint8_t, 4> kGreen = {0, 255, 0, 255};
// A texel of 255 under the half-scale group colour (127) and the batch colour 2: 255 x 127/255 x 2.
constexpr int kFull = 254;

using GuiRendererBatch = GuiRig;

TEST_F(GuiRendererBatch, TwoSpritesOfOneImageAreOneDrawCallEvenWhenOneIsRotated)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    drawQuad(red, quad(0, 0, 16, 16));
    drawQuad(red, quad(32, 8, 48, 24), 0.3f);
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(8, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 16), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(24, 16), 0, 0, 0);
}

TEST_F(GuiRendererBatch, AnotherTextureBetweenThemMakesThreeDrawCalls)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    Tovk::cImage* green = solidImage("green", 2, 2, kGreen);
    beginFrame();
    drawQuad(red, quad(0, 0, 16, 16));
    drawQuad(green, quad(16, 0, 32, 16));
    drawQuad(red, quad(32, 0, 48, 16));
    EXPECT_EQ(endFrame(), 3);
    EXPECT_PIXEL_NEAR(pixel(8, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 0, kFull, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 8), kFull, 0, 0);
}

TEST_F(GuiRendererBatch, BatchLimitsSplitTheDraws)
{
    // {quads per call, calls} -> draws: 4096 quads or 64 groups fill a batch.
    struct Case
    {
        unsigned quadsPerCall;
        unsigned calls;
        int draws;
    };
    const Case cases[] = {{4097, 1, 2}, {1, 65, 2}, {1, 64, 1}, {4096, 1, 1}, {10000, 1, 3}, {2048, 3, 2}};
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    for (const Case& c : cases)
    {
        std::vector<sGuiRenderQuad> quads(c.quadsPerCall, quad(0, 0, 4, 4));
        beginFrame();
        for (unsigned i = 0; i < c.calls; ++i)
            renderer->draw(quads.data(), c.quadsPerCall, red, {1, 1, 1}, 1.0f, material, 0.0f);
        EXPECT_LE(renderer->getPendingQuads(), Tovk::cGuiRendererBgfx::kMaxQuads);
        EXPECT_EQ(endFrame(), c.draws) << c.quadsPerCall << " quads x " << c.calls;
    }
}

TEST_F(GuiRendererBatch, QuadsBeyondTheFramesVertexSpaceNeverOverrunTheBatch)
{
    // The frame's transient vertices hold about 78,000 quads; every flush after that fails and keeps
    // its quads, and the following draws still fit the batch.
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    std::vector<sGuiRenderQuad> quads(Tovk::cGuiRendererBgfx::kMaxQuads, quad(0, 0, 4, 4));
    beginFrame();
    for (int i = 0; i < 24; ++i)
    {
        renderer->draw(quads.data(), unsigned(quads.size()), red, {1, 1, 1}, 1.0f, material, 0.0f);
        for (int g = 0; g < 70; ++g)
            renderer->draw(quads.data(), 1, red, {1, 1, 1}, 1.0f, material, 0.0f);
        ASSERT_LE(renderer->getPendingQuads(), Tovk::cGuiRendererBgfx::kMaxQuads);
        ASSERT_LE(renderer->getPendingGroups(), Tovk::cGuiRendererBgfx::kMaxGroups);
    }
    // Each round makes three batches (4096 quads, 64 groups, 6 groups); the late ones find no room.
    int draws = endFrame();
    EXPECT_GT(draws, 0);
    EXPECT_LT(draws, 24 * 3);
}

TEST_F(GuiRendererBatch, OpacityUnderAnAlphaMultiplierScalesTheAlpha)
{
    // (1, 1, 1) at opacity 0.5 under a multiplier of 0.5: 127, 127, 127 and 0.25 x 255 = 63.
    EXPECT_EQ(Tovk::cGuiRendererBgfx::packGroupColor({1, 1, 1}, 0.25f), 0x3F7F7F7Fu);
    EXPECT_EQ(Tovk::cGuiRendererBgfx::packGroupColor({2, 0, 0.5f}, 1.0f), 0xFF3F00FEu);
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    renderer->pushColorAlphaMultiplier(0.5f);
    EXPECT_FLOAT_EQ(renderer->getColorAlphaMultiplier(), 0.5f);
    drawQuad(red, quad(0, 0, 16, 16), 0.0f, 0.5f);
    renderer->popColorAlphaMultiplier();
    EXPECT_FLOAT_EQ(renderer->getColorAlphaMultiplier(), 1.0f);
    EXPECT_EQ(endFrame(), 1);
    // Blended over black: 254/255 x 63/255 of full red.
    EXPECT_PIXEL_NEAR(pixel(8, 8), 63, 0, 0);
}

TEST_F(GuiRendererBatch, ModelTransformMovesAndRotatesOnTheCpu)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    renderer->pushTransform(Tovk::eGuiTransform::Model);
    Tovk::sGuiTransform move;
    move.translation(40, 0);
    renderer->mulTransform(Tovk::eGuiTransform::Model, move);
    drawQuad(red, quad(0, 0, 8, 8));
    renderer->popTransform(Tovk::eGuiTransform::Model);
    // A 20 x 4 bar turned a quarter turn about its centre (10, 20) stands from y 10 to 30.
    drawQuad(red, quad(0, 18, 20, 22), float(M_PI / 2));
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(44, 4), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(4, 4), 0, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(10, 12), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(2, 20), 0, 0, 0);
}

TEST_F(GuiRendererBatch, TextureCoordinatesFollowThePictureTopRowFirst)
{
    // A 1 x 2 picture: red on top, green below; the quad shows the top half above the bottom half.
    Tovk::cImage* image = manager->addResource<Tovk::cImage>("stripes");
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 255};
    image->setFilter(Tovk::eImageFilter::Point, Tovk::eImageFilter::Point);
    ASSERT_TRUE(image->load(const_cast<uint8_t*>(pixels), sizeof(pixels), 1, 2, Tovk::eImageFormat::RGBA8));
    beginFrame();
    drawQuad(image, quad(0, 0, 16, 32));
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(8, 28), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(8, 4), 0, kFull, 0);
}

TEST_F(GuiRendererBatch, DrawsWithoutAValidMaterialOrUnderDropFlagAreDropped)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    Tovk::cGuiMaterialBgfx empty("empty.gmt");
    beginFrame();
    sGuiRenderQuad q = quad(0, 0, 16, 16);
    renderer->draw(&q, 1, red, {1, 1, 1}, 1.0f, nullptr, 0.0f);
    renderer->draw(&q, 1, red, {1, 1, 1}, 1.0f, &empty, 0.0f);
    EXPECT_EQ(endFrame(), 0);
    beginFrame();
    renderer->setFlags(Tovk::eGuiRendererFlags::DropDraws);
    drawQuad(red, q);
    EXPECT_EQ(endFrame(), 0);
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 0, 0);
}

TEST_F(GuiRendererBatch, TransformIsProjectionTimesModel)
{
    beginFrame();
    Tovk::sGuiTransform move;
    move.translation(16, 8);
    renderer->setTransform(Tovk::eGuiTransform::Model, move);
    const float* m = renderer->getTransform();
    // On a 64 x 32 view: x' = x / 32 + 16 / 32 - 1, y' = y / 16 + 8 / 16 - 1.
    const float expected[16] = {1.0f / 32, 0, 0, 0, 0, 1.0f / 16, 0, 0, 0, 0, 1, 0, -0.5f, -0.5f, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;
    endFrame();
}

} // namespace
