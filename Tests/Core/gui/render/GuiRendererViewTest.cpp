/*
 * Draws quads through the bgfx GUI renderer and reads pixels back to show how its scissor stack
 * limits drawing and how a clear fills the view. Pixels are read only after endFrame, which runs
 * the frame and gives the number of draws submitted. Both suite names are aliases of the one rig,
 * so each test starts with a renderer of its own.
 */
#include "GuiRig.h"

namespace
{

using guitest::GuiRig;
using GuiRendererScissor = GuiRig;

constexpr std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
constexpr int kFull = 254;

TEST_F(GuiRendererScissor, DrawsOnlyInsideTheIntersectionOfNestedRectangles)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    const Tovk::sGuiRectanglei outer{0, 0, 32, 32};
    const Tovk::sGuiRectanglei inner{16, 8, 32, 8};
    renderer->pushScissor(&outer);
    // Covers x 16..48 and y 8..16; cut by the outer one, x 16..32 is left.
    renderer->pushScissor(&inner);
    drawQuad(red, quad(0, 0, 64, 32));
    renderer->popScissor();
    renderer->popScissor();
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(20, 12), kFull, 0, 0); // inside both
    EXPECT_PIXEL_NEAR(pixel(40, 12), 0, 0, 0);     // inside the inner one only
    EXPECT_PIXEL_NEAR(pixel(20, 20), 0, 0, 0);     // inside the outer one only
}

TEST_F(GuiRendererScissor, RectangleOutsideTheViewportDropsDrawsUntilPopped)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    const Tovk::sGuiRectanglei outside{100, 100, 10, 10};
    renderer->pushScissor(&outside);
    EXPECT_TRUE(renderer->isScissorEmpty());
    drawQuad(red, quad(0, 0, 16, 16));
    renderer->popScissor();
    EXPECT_FALSE(renderer->isScissorEmpty());
    drawQuad(red, quad(32, 0, 48, 16));
    // Two quads were drawn but one counts: the one under the empty scissor was not submitted.
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 8), kFull, 0, 0);
}

TEST_F(GuiRendererScissor, FifthPushKeepsTheFourthRectangleAndSoDoesItsPop)
{
    Tovk::cImage* red = solidImage("red", 2, 2, kRed);
    beginFrame();
    const Tovk::sGuiRectanglei whole{0, 0, 64, 32};
    const Tovk::sGuiRectanglei left{0, 0, 16, 32};
    for (int i = 0; i < 4; ++i)
        renderer->pushScissor(i < 3 ? &whole : &left);
    const Tovk::sGuiRectanglei none{48, 0, 16, 32};
    // The stack holds four. If this rectangle took effect, column 56 would light up and column 8
    // stay dark.
    renderer->pushScissor(&none);
    drawQuad(red, quad(0, 0, 64, 16));
    renderer->popScissor();
    // The pop before this only undoes the fifth push, so the quad is still cut to the left 16
    // columns.
    drawQuad(red, quad(0, 16, 64, 32));
    for (int i = 0; i < 4; ++i)
        renderer->popScissor();
    endFrame();
    EXPECT_PIXEL_NEAR(pixel(8, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(56, 8), 0, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(8, 24), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(56, 24), 0, 0, 0);
}

} // namespace

namespace
{

using GuiRendererClear = guitest::GuiRig;

TEST_F(GuiRendererClear, ClearScreenFillsTheViewWithTheColourGiven)
{
    beginFrame();
    renderer->clearScreen(0.0f, 0.5f, 1.0f, 1.0f);
    // A clear is not counted as a draw.
    EXPECT_EQ(endFrame(), 0);
    // 0.5 x 255 = 127.5, kept as 127.
    EXPECT_PIXEL_NEAR(pixel(10, 10), 0, 127, 255);
    EXPECT_PIXEL_NEAR(pixel(60, 30), 0, 127, 255);
}

} // namespace
