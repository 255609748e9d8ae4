/*
 * Draws small scenes through the bgfx layer and compares single pixels of the result with
 * worked-out colours. A typical test sets a view's clear and rectangle with clearView, records
 * draws, calls bgfx::frame() and only then reads back, because submitted work is executed by the
 * frame. The fixture starts the layer before each BgfxTest case and shuts it down afterwards,
 * where left-over GL errors fail the test. readPixel counts rows from the bottom, while the
 * layer's scissor counts them from the top.
 */
#include "BgfxFixture.h"

#include "Platform/bgfx/Context.h"

#include <algorithm>
#include <cmath>

using namespace bgfxtest;

namespace
{
constexpr float kRed[4] = {1, 0, 0, 1};
constexpr float kGreen[4] = {0, 1, 0, 1};
constexpr float kBlue[4] = {0, 0, 1, 1};

// Checks red, green and blue; alpha is left out. The default tolerance of 2 steps in 255 leaves
// room for rounding in blending and in the back buffer.
void expectPixel(const std::array<unsigned char, 4>& pixel, int r, int g, int b, int tolerance = 2)
{
    EXPECT_NEAR(pixel[0], r, tolerance);
    EXPECT_NEAR(pixel[1], g, tolerance);
    EXPECT_NEAR(pixel[2], b, tolerance);
}
} // namespace

// Holds the state words as literals, with no GL context needed. Each blend mode packs four 4-bit
// factors from bit 12 up: source colour, destination colour, source alpha, destination alpha.
// Alpha blending reads 0x6565 there: source alpha (5) for the source and its inverse (6) for the
// destination, twice over.
TEST(BgfxStateWord, DefaultAndNamedBlendModesHaveTheirStoredValues)
{
    EXPECT_EQ(BGFX_STATE_DEFAULT, UINT64_C(0x1000001000000027));
    EXPECT_EQ(BGFX_STATE_BLEND_ADD, UINT64_C(0x2222000));
    EXPECT_EQ(BGFX_STATE_BLEND_ALPHA, UINT64_C(0x6565000));
    EXPECT_EQ(BGFX_STATE_BLEND_DARKEN, UINT64_C(0x1B2222000));
    EXPECT_EQ(BGFX_STATE_BLEND_LIGHTEN, UINT64_C(0x242222000));
    EXPECT_EQ(BGFX_STATE_BLEND_MULTIPLY, UINT64_C(0x1919000));
    EXPECT_EQ(BGFX_STATE_BLEND_SCREEN, UINT64_C(0x4242000));
    EXPECT_EQ(BGFX_STATE_BLEND_LINEAR_BURN, UINT64_C(0x9A9A9000));
    EXPECT_EQ(kWrite | BGFX_STATE_BLEND_ALPHA, UINT64_C(0x6565003));
    EXPECT_EQ(BGFX_STATE_PT_LINES, UINT64_C(0x0002000000000000));
}

TEST_F(BgfxTest, ClearFillsTheViewWithItsColour)
{
    // The colour is packed as RGBA with red in the top byte. No draw follows: the touch inside
    // clearView is what makes the view run its clear.
    clearView(0, 0x336699FF);
    bgfx::frame();
    expectPixel(gl->readPixel(10, 10), 0x33, 0x66, 0x99, 1);
}

TEST_F(BgfxTest, DepthTestKeepsTheNearerQuadWhicheverIsDrawnFirst)
{
    clearView(0, 0x000000FF);
    constexpr uint64_t kDepthLess = kWrite | BGFX_STATE_DEPTH_WRITE | BGFX_STATE_DEPTH_TEST_LESS;
    // Sequential, so the near quad really is drawn before the far one.
    bgfx::setViewSeq(0, true);
    // Clip z of -0.5 and 0.5 become depths 0.25 and 0.75. Green fails 0.75 < 0.25 here; in the
    // second round it passes against the cleared 1.0 and red then replaces it.
    drawQuad(0, kDepthLess, kRed, -0.5f);
    drawQuad(0, kDepthLess, kGreen, 0.5f);
    bgfx::frame();
    expectPixel(gl->readPixel(5, 5), 255, 0, 0);

    clearView(0, 0x000000FF);
    drawQuad(0, kDepthLess | 0, kGreen, 0.5f);
    drawQuad(0, kDepthLess, kRed, -0.5f);
    bgfx::frame();
    expectPixel(gl->readPixel(5, 5), 255, 0, 0);

    // GREATER keeps the farther one.
    clearView(0, 0x000000FF);
    // Overrides the depth of 1.0 that clearView set, since nothing could be greater than that.
    // From 0.0, green passes with 0.75 and red then fails, as 0.25 is not greater.
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 0.0f, 0);
    drawQuad(0, kWrite | BGFX_STATE_DEPTH_WRITE | BGFX_STATE_DEPTH_TEST_GREATER, kGreen, 0.5f);
    drawQuad(0, kWrite | BGFX_STATE_DEPTH_WRITE | BGFX_STATE_DEPTH_TEST_GREATER, kRed, -0.5f);
    bgfx::frame();
    expectPixel(gl->readPixel(5, 5), 0, 255, 0);
}

TEST_F(BgfxTest, EachBlendModeCombinesSourceAndDestinationAsItsFactorsSay)
{
    // Destination (64, 128, 192), source (128, 64, 32) with alpha 128, in units of 1/255.
    const float d[3] = {64 / 255.0f, 128 / 255.0f, 192 / 255.0f};
    const float s[4] = {128 / 255.0f, 64 / 255.0f, 32 / 255.0f, 128 / 255.0f};
    struct Case
    {
        const char* name;
        uint64_t blend;
        float (*combine)(float s, float d, float sa);
    };
    // In the red channel 128 is drawn over 64: add gives 192, multiply 128 * 64 / 255 = 32, alpha
    // 128 * 0.502 + 64 * 0.498 = 96. Linear burn's s * d - d * (1 - d) equals d * (s + d - 1); s +
    // d stays below 1 in each channel (192, 192 and 224 of 255), so the clamp makes the expected
    // value 0.
    const Case cases[] = {
        {"add", BGFX_STATE_BLEND_ADD, [](float s, float d, float) { return std::min(1.0f, s + d); }},
        {"alpha", BGFX_STATE_BLEND_ALPHA, [](float s, float d, float sa) { return s * sa + d * (1 - sa); }},
        {"multiply", BGFX_STATE_BLEND_MULTIPLY, [](float s, float d, float) { return s * d; }},
        {"screen", BGFX_STATE_BLEND_SCREEN, [](float s, float d, float) { return s + d * (1 - s); }},
        {"darken", BGFX_STATE_BLEND_DARKEN, [](float s, float d, float) { return std::min(s, d); }},
        {"lighten", BGFX_STATE_BLEND_LIGHTEN, [](float s, float d, float) { return std::max(s, d); }},
        {"linear burn", BGFX_STATE_BLEND_LINEAR_BURN,
         [](float s, float d, float) { return std::max(0.0f, s * d - d * (1 - d)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clearView(0, 0x4080C0FF);
        drawQuad(0, kWrite | c.blend, s);
        bgfx::frame();
        auto pixel = gl->readPixel(20, 20);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pixel[i], std::lround(c.combine(s[i], d[i], s[3]) * 255.0f), 2) << "channel " << i;
    }
}

TEST_F(BgfxTest, ScissorLimitsTheDrawToItsRectangleCountedFromTheTop)
{
    clearView(0, 0x000000FF);
    float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bgfx::setTransform(model);
    bgfx::setUniform(colour, kRed);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setProgram(program);
    bgfx::setScissor(0, 0, 16, 8); // top-left 16 x 8
    bgfx::submit(0);
    bgfx::frame();
    // Turns rows counted from the top into readPixel's rows from the bottom. Row 2 from the top is
    // inside the 8-row rectangle, and column 20 is past its 16 columns. A scissor counted from the
    // bottom would leave the last of the three pixels red.
    int top = gl->height() - 1;
    expectPixel(gl->readPixel(2, top - 2), 255, 0, 0);
    expectPixel(gl->readPixel(20, top - 2), 0, 0, 0);
    expectPixel(gl->readPixel(2, 2), 0, 0, 0);
}

TEST_F(BgfxTest, ViewsRunInIdOrderAndSortedViewsByDepth)
{
    clearView(0, 0x000000FF);
    // View 1 gets a rectangle but no clear, so it draws over what view 0 left. Run in order of
    // submission, view 0's clear and red quad would cover the green.
    bgfx::setViewRect(1, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
    drawQuad(1, kWrite, kGreen); // submitted first, but view 1 runs after view 0
    drawQuad(0, kWrite, kRed);
    bgfx::frame();
    expectPixel(gl->readPixel(3, 3), 0, 255, 0);

    // Within a sorted view the larger depth comes last; in a sequential one, submission wins.
    clearView(2, 0x000000FF);
    // kWrite has no depth test, so the quad drawn last wins. The trailing 5 and 1 are sort depths
    // for submit, not z: blue is submitted first but drawn last.
    drawQuad(2, kWrite, kBlue, 0.0f, 5);
    drawQuad(2, kWrite, kRed, 0.0f, 1);
    bgfx::frame();
    expectPixel(gl->readPixel(3, 3), 0, 0, 255);

    clearView(2, 0x000000FF);
    bgfx::setViewSeq(2, true);
    drawQuad(2, kWrite, kBlue, 0.0f, 5);
    drawQuad(2, kWrite, kRed, 0.0f, 1);
    bgfx::frame();
    expectPixel(gl->readPixel(3, 3), 255, 0, 0);
}

TEST_F(BgfxTest, RenderToTextureThenSampleItAndReadItBack)
{
    bgfx::FrameBufferHandle target = bgfx::createFrameBuffer(8, 8, bgfx::TextureFormat::RGBA8);
    ASSERT_TRUE(bgfx::isValid(target));
    bgfx::setViewFrameBuffer(3, target);
    // Cleared to blue, so a green texel can only come from the draw and a missing draw shows up.
    bgfx::setViewClear(3, BGFX_CLEAR_COLOR, 0x0000FFFF);
    bgfx::setViewRect(3, 0, 0, 8, 8);
    drawQuad(3, kWrite, kGreen);
    std::vector<uint8_t> pixels(8 * 8 * 4, 0);
    // Only queues the copy and returns the number of the frame that completes it; pixels has to
    // stay alive and unresized until then. The next check expects that to be the very next frame.
    uint32_t readyAt = bgfx::readTexture(bgfx::getTexture(target), pixels.data());
    EXPECT_EQ(bgfx::frame(), readyAt);
    for (int i = 0; i < 8 * 8; ++i)
    {
        ASSERT_EQ(pixels[i * 4 + 0], 0);
        ASSERT_EQ(pixels[i * 4 + 1], 255);
        ASSERT_EQ(pixels[i * 4 + 2], 0);
    }

    // The target's texture drawn onto the back buffer.
    const char* textured = R"(precision mediump float;
uniform sampler2D s_tex;
void main() { gl_FragColor = texture2D(s_tex, vec2(0.5, 0.5)); }
)";
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, textured);
    bgfx::UniformHandle sampler = bgfx::createUniform("s_tex", bgfx::UniformType::Int1);
    clearView(0, 0x000000FF);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setTexture(0, sampler, target);
    bgfx::setProgram(sampling);
    bgfx::submit(0);
    bgfx::frame();
    expectPixel(gl->readPixel(30, 10), 0, 255, 0);
    bgfx::destroyFrameBuffer(target);
}

TEST_F(BgfxTest, InstancesEachPlaceTheQuadAtTheirOffset)
{
    const char* instanced = R"(attribute vec3 a_position;
attribute vec4 i_data0;
void main() { gl_Position = vec4(a_position.xy * 0.25 + i_data0.xy, 0.0, 1.0); }
)";
    bgfx::ProgramHandle instancing = makeProgram(instanced, kColourFragment);
    ASSERT_TRUE(bgfx::isValid(instancing));
    clearView(0, 0x000000FF);
    // Two instances of 16 bytes, one vec4 each for i_data0. The memory belongs to the frame being
    // recorded, so it is filled and used before bgfx::frame().
    const bgfx::InstanceDataBuffer* idb = bgfx::allocInstanceDataBuffer(2, 16);
    ASSERT_NE(idb, nullptr);
    const float offsets[8] = {-0.5f, 0.0f, 0, 0, 0.5f, 0.0f, 0, 0};
    std::memcpy(idb->data, offsets, sizeof(offsets));
    bgfx::setUniform(colour, kRed);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setInstanceDataBuffer(idb);
    bgfx::setState(kWrite);
    bgfx::setProgram(instancing);
    bgfx::submit(0);
    bgfx::frame();
    // Instance centres at x = 16 and 48 of 64; the middle stays clear.
    expectPixel(gl->readPixel(16, 16), 255, 0, 0);
    // The quad shrinks to 0.25 either side of its centre, so the instances cover x from 8 to 24
    // and from 40 to 56.
    expectPixel(gl->readPixel(48, 16), 255, 0, 0);
    expectPixel(gl->readPixel(32, 16), 0, 0, 0);
}

TEST_F(BgfxTest, TransientBuffersDrawAndAnExhaustedOneIsRefused)
{
    clearView(0, 0x000000FF);
    bgfx::TransientVertexBuffer tvb;
    bgfx::TransientIndexBuffer tib;
    ASSERT_TRUE(bgfx::allocTransientBuffers(&tvb, decl, 4, &tib, 6));
    const float quad[] = {-1, -1, 0, 0, -1, 0, -1, 1, 0, 0, 1, 0}; // left half
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    std::memcpy(tvb.data, quad, sizeof(quad));
    std::memcpy(tib.data, indices, sizeof(indices));
    float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bgfx::setTransform(model);
    bgfx::setUniform(colour, kBlue);
    bgfx::setVertexBuffer(&tvb);
    bgfx::setIndexBuffer(&tib);
    bgfx::setState(kWrite);
    bgfx::setProgram(program);
    bgfx::submit(0);

    bgfx::TransientVertexBuffer tooMany;
    // One vertex more than the whole buffer could hold even when empty: the division rounds down
    // and 1 is added. With three floats, a vertex takes 12 bytes.
    uint32_t huge = bgfx::Context::kTransientVertexBytes / decl.getStride() + 1;
    EXPECT_LT(bgfx::getAvailTransientVertexBuffer(huge, decl), huge);
    bgfx::allocTransientVertexBuffer(&tooMany, huge, decl);
    EXPECT_EQ(tooMany.data, nullptr);
    EXPECT_FALSE(bgfx::isValid(tooMany.handle));
    bgfx::setVertexBuffer(&tooMany); // refused: the draw keeps nothing from it
    bgfx::frame();
    expectPixel(gl->readPixel(10, 16), 0, 0, 255);
    expectPixel(gl->readPixel(50, 16), 0, 0, 0);
}

TEST_F(BgfxTest, StaleHandlesAreRefusedWithoutCrashOrGlError)
{
    bgfx::VertexBufferHandle gone = bgfx::createVertexBuffer(bgfx::alloc(48), decl);
    bgfx::destroyVertexBuffer(gone);
    bgfx::destroyVertexBuffer(gone);
    bgfx::ProgramHandle deadProgram = makeProgram(kQuadVertex, kColourFragment);
    bgfx::destroyProgram(deadProgram);
    bgfx::setUniform(bgfx::UniformHandle{400}, kRed);
    bgfx::updateTexture2D(bgfx::TextureHandle{77}, 0, 0, 0, 1, 1, bgfx::alloc(4));

    clearView(0, 0x000000FF);
    drawQuad(0, kWrite, kRed);
    // The valid red quad comes first; the next two submits each carry one dead handle, first the
    // buffer and then the program. Red must survive, and the fixture's teardown fails the test on
    // a logged GL error.
    bgfx::setVertexBuffer(gone);
    bgfx::setState(kWrite);
    bgfx::setProgram(program);
    bgfx::submit(0);
    bgfx::setVertexBuffer(vertices);
    bgfx::setProgram(deadProgram);
    bgfx::submit(0);
    bgfx::frame();
    expectPixel(gl->readPixel(3, 3), 255, 0, 0);
}

TEST_F(BgfxTest, ScreenShotHandsTheBackBufferToTheCallbackAsBgra)
{
    clearView(0, 0x102030FF);
    // Only asks for the picture; the callback receives it during the frame. The fixture's cache
    // object is that callback and keeps a copy.
    bgfx::requestScreenShot("share_screenshot");
    bgfx::frame();
    EXPECT_EQ(cache.shotPath, "share_screenshot");
    // Four bytes per pixel with no row padding. ASSERT guards the indexing below. Blue, 0x30,
    // comes first although the clear colour puts it third.
    ASSERT_EQ(cache.shot.size(), size_t(gl->width() * gl->height() * 4));
    EXPECT_EQ(cache.shot[0], 0x30);
    EXPECT_EQ(cache.shot[1], 0x20);
    EXPECT_EQ(cache.shot[2], 0x10);
}

TEST_F(BgfxTest, RestartAfterShutdownDrawsAgain)
{
    // Shutdown ends the life of the fixture's handles, so each one that drawQuad uses is made
    // again before drawing. TearDown later shuts this second run down.
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    decl.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    vertices = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
    quadIndices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
    colour = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
    program = makeProgram(kQuadVertex, kColourFragment);
    clearView(0, 0x000000FF);
    drawQuad(0, kWrite, kGreen);
    bgfx::frame();
    expectPixel(gl->readPixel(3, 3), 0, 255, 0);
}

TEST_F(BgfxTest, CompressedTextureSamplesItsColourWithOrWithoutGpuSupport)
{
    // One BC1 block: both end colours pure red in 5:6:5, every index 0.
    const uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // Equal end colours select BC1's three-colour mode, in which index 0 is still the first end
    // colour, so each texel is red. A 4 x 4 image is exactly one 8-byte block.
    bgfx::TextureHandle texture = bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::BC1,
                                                        BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT,
                                                        bgfx::copy(block, sizeof(block)));
    ASSERT_TRUE(bgfx::isValid(texture));
    const char* textured = R"(precision mediump float;
uniform sampler2D s_tex;
void main() { gl_FragColor = texture2D(s_tex, vec2(0.5, 0.5)); }
)";
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, textured);
    bgfx::UniformHandle sampler = bgfx::createUniform("s_tex", bgfx::UniformType::Int1);
    clearView(0, 0x000000FF);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setTexture(0, sampler, texture);
    bgfx::setProgram(sampling);
    bgfx::submit(0);
    bgfx::frame();
    expectPixel(gl->readPixel(30, 10), 255, 0, 0);

    // Too short for one block: refused, nothing created.
    EXPECT_FALSE(
        bgfx::isValid(bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::BC1, 0, bgfx::copy(block, 4))));
}

TEST_F(BgfxTest, DynamicVertexBufferUpdatesFromAVertexNumber)
{
    // Two quads' room; the second is written by vertex number, then drawn alone.
    bgfx::DynamicVertexBufferHandle dynamic = bgfx::createDynamicVertexBuffer(8, decl);
    const float rightHalf[] = {0, -1, 0, 1, -1, 0, 0, 1, 0, 1, 1, 0};
    // The start counts vertices, not bytes: 4 means byte 48 at 12 bytes each. The update after it
    // starts at 6 and would need vertices up to 9 in a buffer that ends at 7.
    bgfx::updateDynamicVertexBuffer(dynamic, 4, bgfx::copy(rightHalf, sizeof(rightHalf)));
    // Past the end: refused, the buffer keeps its contents.
    bgfx::updateDynamicVertexBuffer(dynamic, 6, bgfx::copy(rightHalf, sizeof(rightHalf)));
    clearView(0, 0x000000FF);
    float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bgfx::setTransform(model);
    bgfx::setUniform(colour, kGreen);
    // Indices 0 to 3 count from start vertex 4, so they reach the second quad.
    bgfx::setVertexBuffer(dynamic, 4, 4);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setProgram(program);
    bgfx::submit(0);
    bgfx::frame();
    expectPixel(gl->readPixel(50, 16), 0, 255, 0);
    expectPixel(gl->readPixel(10, 16), 0, 0, 0);
    bgfx::destroyDynamicVertexBuffer(dynamic);
}

TEST_F(BgfxTest, UniformArraysAndSmallVectorsReachTheShaderWhole)
{
    // Vec4 values feed a vec3 array, a float array, a mat2 and an ivec2: each element must arrive,
    // not only the first, and each through the GL call of its own type.
    const char* mixed = R"(precision mediump float;
uniform vec3 u_tints[2];
uniform float u_weights[3];
uniform mat2 u_turn;
uniform ivec2 u_pick;
void main()
{
    vec2 turned = u_turn * vec2(1.0, 0.0);
    gl_FragColor = vec4(u_tints[1].g, u_weights[2], turned.y * float(u_pick.y), 1.0);
}
)";
    bgfx::ProgramHandle program = makeProgram(kQuadVertex, mixed);
    ASSERT_TRUE(bgfx::isValid(program));
    bgfx::UniformHandle tints = bgfx::createUniform("u_tints", bgfx::UniformType::Vec4, 2);
    bgfx::UniformHandle weights = bgfx::createUniform("u_weights", bgfx::UniformType::Vec4, 3);
    bgfx::UniformHandle turn = bgfx::createUniform("u_turn", bgfx::UniformType::Vec4);
    bgfx::UniformHandle pick = bgfx::createUniform("u_pick", bgfx::UniformType::Vec4);
    // Each element takes four floats whatever the shader's type, so element 1 starts at the fifth
    // float, and its g of 1.0 gives red 255. In the same way the third weight, 0.6, gives green
    // 153.
    const float tintValues[8] = {0, 0, 0, 0, 0.2f, 1.0f, 0.3f, 0};
    const float weightValues[12] = {0.1f, 0, 0, 0, 0.2f, 0, 0, 0, 0.6f, 0, 0, 0};
    // A mat2 takes the four floats column by column. Times (1, 0) it yields its first column,
    // whose y of 0.5, times the 1 in u_pick, gives blue 128.
    const float turnValues[4] = {0.9f, 0.5f, 0.0f, 0.0f}; // first column (0.9, 0.5)
    const float pickValues[4] = {0, 1, 0, 0};
    clearView(0, 0x000000FF);
    bgfx::setUniform(tints, tintValues, 2);
    bgfx::setUniform(weights, weightValues, 3);
    bgfx::setUniform(turn, turnValues);
    bgfx::setUniform(pick, pickValues);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setProgram(program);
    bgfx::submit(0);
    bgfx::frame();
    expectPixel(gl->readPixel(20, 20), 255, 153, 128);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
