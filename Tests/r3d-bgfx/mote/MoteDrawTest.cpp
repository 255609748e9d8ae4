#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "MoteFixture.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace motetest;
using r3dMote::MoteNodeParams;

namespace
{
constexpr float kStep = 0.02f;
/// The forward pipeline's clear colour in bytes.
constexpr int kClear[3] = {115, 140, 166};

/// Pixels of the rectangle (inclusive, clipped) that differ from the clear colour by more than
/// threshold in the sum of their channels.
int changedPixels(const rendertest::Picture& picture, std::array<int, 2> lo, std::array<int, 2> hi,
                  int threshold = 24)
{
    int changed = 0;
    for (int y = std::max(0, lo[1]); y <= std::min(picture.height - 1, hi[1]); ++y)
        for (int x = std::max(0, lo[0]); x <= std::min(picture.width - 1, hi[0]); ++x)
        {
            const std::array<int, 4> p = picture.at(x, y);
            const int d =
                std::abs(p[0] - kClear[0]) + std::abs(p[1] - kClear[1]) + std::abs(p[2] - kClear[2]);
            changed += d > threshold;
        }
    return changed;
}

/// Pixels brighter than the clear colour by more than threshold.
int brighterPixels(const rendertest::Picture& picture, std::array<int, 2> lo, std::array<int, 2> hi,
                   int threshold = 60)
{
    int brighter = 0;
    for (int y = std::max(0, lo[1]); y <= std::min(picture.height - 1, hi[1]); ++y)
        for (int x = std::max(0, lo[0]); x <= std::min(picture.width - 1, hi[0]); ++x)
            brighter += picture.brightness(x, y) > kClear[0] + kClear[1] + kClear[2] + threshold;
    return brighter;
}
} // namespace

class MoteDrawTest : public MoteTest
{
protected:
    /// The three game effects side by side: smoke left, sparks in the middle, the explosion right.
    void buildScene()
    {
        cam = camera(0.0f, 1.5f, 11.0f, 0.0f);
        smoke = place(effect("particles/smoke.mote", effectBytes("smoke.mote")), -4.0f, 0.0f, 0.0f, 60);
        sparks = place(effect("particles/Sparkler.mote", effectBytes("Sparkler.mote")), 0.0f, 0.0f, 0.0f, 20);
        explosion =
            place(effect("particles/carexplode.mote", effectBytes("carexplode.mote")), 4.0f, 0.0f, 0.0f, 0);
    }

    /// The screen rectangle over the world box from lo to hi.
    std::array<std::array<int, 2>, 2> screen(const r3dBgfx::Vec3f& lo, const r3dBgfx::Vec3f& hi)
    {
        const std::array<int, 2> a = project(cam, lo);
        const std::array<int, 2> b = project(cam, hi);
        return {{{std::min(a[0], b[0]), std::min(a[1], b[1])}, {std::max(a[0], b[0]), std::max(a[1], b[1])}}};
    }

    void expectAllThree(const rendertest::Picture& picture)
    {
        const auto smokeArea = screen({-5.5f, 0.0f, 0.0f}, {-2.5f, 3.5f, 0.0f});
        const auto sparkArea = screen({-1.5f, -1.0f, 0.0f}, {1.5f, 3.0f, 0.0f});
        const auto blastArea = screen({2.0f, -1.0f, 0.0f}, {6.0f, 4.0f, 0.0f});
        EXPECT_GT(changedPixels(picture, smokeArea[0], smokeArea[1]), 150);
        EXPECT_GT(brighterPixels(picture, sparkArea[0], sparkArea[1]), 60);
        EXPECT_GT(changedPixels(picture, blastArea[0], blastArea[1]), 60);
        // Above the effects the sky stays clear.
        EXPECT_EQ(changedPixels(picture, {0, kHeight - 12}, {kWidth - 1, kHeight - 1}), 0);
    }

    int cam = 0;
    int smoke = 0;
    int sparks = 0;
    int explosion = 0;
};

TEST_F(MoteDrawTest, SmokeSparksAndAnExplosionWithSubEmittersDrawInAScene)
{
    buildScene();
    // The debris lives 40 frames; each piece that dies leaves a puff of smoke from its sub-emitter,
    // which is all that is left to draw.
    for (int i = 0; i < 45; ++i)
        r3dextUpdateMote(explosion, kStep);
    EXPECT_EQ(r3dGetNodeParamI(explosion, MoteNodeParams::HasParticlesI), 1);

    const rendertest::Picture picture = draw(cam);
    picture.writePng(picturePath("mote-effects"));
    expectAllThree(picture);
    // Blended smoke darkens and greys the sky; it never brightens it like the sparks.
    const auto smokeArea = screen({-5.0f, 0.5f, 0.0f}, {-3.0f, 2.5f, 0.0f});
    EXPECT_EQ(brighterPixels(picture, smokeArea[0], smokeArea[1], 30), 0);
}

TEST_F(MoteDrawTest, SixHundredParticlesDrawAsOneFullBatchAndTheRest)
{
    // One burst of a 30 x 20 grid of still white dots, 6 m by 4 m, facing the camera.
    const std::string grid =
        writtenEffect("grid", "shape 1 dot\nframe " DT_BINARY_DIR "/content/particles/spark.tga 1 1\n"
                              R"(emitter Grid
life-scale 0:1
number-scale 0:1
size-scale 0:1
visibility-scale 0:1
particle-scale 0:1
shape-kind 4
ordered 1
count-along 30
count-across 20
shape-width 0:600
shape-height 0:400
layer Dot
shape-id 1
source-alpha 1
additive 1
burst 1
burst-count 1
rotation-mode 2
life 0:500
number 0:1
size 0:9
visibility 0:1
visibility-over-life 0:1
size-over-life 0:1
height-over-life 0:1
colour 0 1 1 1 1
)");
    ASSERT_FALSE(grid.empty());
    cam = camera(0.0f, 0.0f, 11.0f, 0.0f);
    const int dots = place(effect("grid.mote", grid), 0.0f, 0.0f, 0.0f, 1);
    ASSERT_EQ(emitter(dots)->GetNumParticles(), 600);

    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true);
    const rendertest::Picture picture = draw(cam);
    picture.writePng(picturePath("mote-grid"));
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 2.0f);
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true), 1200.0f);

    // Every dot reaches the picture, those of the second draw too.
    int lit = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 30; ++column)
        {
            const r3dBgfx::Vec3f at((float(column) / 29.0f - 0.5f) * 6.0f, (float(row) / 19.0f - 0.5f) * 4.0f,
                                    0.0f);
            const std::array<int, 2> pixel = project(cam, at);
            lit +=
                brighterPixels(picture, {pixel[0] - 1, pixel[1] - 1}, {pixel[0] + 1, pixel[1] + 1}, 150) > 0;
        }
    EXPECT_EQ(lit, 600);
}

TEST_F(MoteDrawTest, EffectsDrawAgainAfterTheGraphicsDeviceWasRebuilt)
{
    buildScene();
    for (int i = 0; i < 45; ++i)
        r3dextUpdateMote(explosion, kStep);
    // Drawn to the back buffer, so the picture is read from the window.
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, 0);
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportWidthI, gl->width());
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportHeightI, gl->height());
    r3dSetupCameraView(cam, 50.0f, float(gl->width()) / float(gl->height()), 0.5f, 200.0f);
    const auto backBuffer = [&]
    {
        r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
        r3dRender(cam);
        r3dFinalizeFrame();
        bgfx::frame();
        rendertest::Picture picture;
        picture.width = gl->width();
        picture.height = gl->height();
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                for (unsigned char c : gl->readPixel(x, y))
                    picture.rgba.push_back(c);
        return picture;
    };
    const rendertest::Picture before = backBuffer();
    const float batchesBefore = r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    const int fog = device().GetFogUniform().idx;
    EXPECT_NE(fog, bgfx::kInvalidHandle);

    r3dHandleBgfxReset(true);
    EXPECT_EQ(device().GetFogUniform().idx, bgfx::kInvalidHandle);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    r3dHandleBgfxReset(false);
    EXPECT_NE(device().GetFogUniform().idx, bgfx::kInvalidHandle);

    // Effect files stay loaded through the reset, their textures made again.
    for (const char* name : {"particles/smoke.mote", "particles/Sparkler.mote", "particles/carexplode.mote"})
        EXPECT_TRUE(r3dIsResLoaded(r3dFindResource(kEffectType, name))) << name;

    const rendertest::Picture after = backBuffer();
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), batchesBefore);
    const int changedBefore = changedPixels(before, {0, 0}, {before.width - 1, before.height - 1});
    const int changedAfter = changedPixels(after, {0, 0}, {after.width - 1, after.height - 1});
    EXPECT_GT(changedBefore, 40);
    EXPECT_EQ(changedAfter, changedBefore);
    after.writePng(picturePath("mote-after-reset"));
}

TEST_F(MoteDrawTest, WithTransientMemoryUsedUpTheDrawIsSkipped)
{
    buildScene();
    const bgfx::VertexDecl& decl = MoteParticles::CVertexBuffer_R3D::GetDecl();
    bgfx::TransientVertexBuffer hog = {};
    bgfx::allocTransientVertexBuffer(&hog, bgfx::getAvailTransientVertexBuffer(UINT32_MAX, decl), decl);
    ASSERT_EQ(bgfx::getAvailTransientVertexBuffer(4, decl), 0u);

    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    const rendertest::Picture starved = draw(cam);
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 0.0f);
    EXPECT_EQ(changedPixels(starved, {0, 0}, {kWidth - 1, kHeight - 1}), 0);

    // The next frame has its memory back and draws again.
    const rendertest::Picture fed = draw(cam);
    EXPECT_GT(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 0.0f);
    EXPECT_GT(changedPixels(fed, {0, 0}, {kWidth - 1, kHeight - 1}), 200);
}

TEST_F(MoteDrawTest, ALocalSpaceEffectLivesInItsNodesFrame)
{
    cam = camera(0.0f, 1.5f, 11.0f, 0.0f);
    const int fx = place(effect("particles/smoke.mote", effectBytes("smoke.mote")), 0.0f, 0.0f, 0.0f, 0);
    r3dSetNodeParamI(fx, MoteNodeParams::LocalSpaceI, 1);
    // Turned a quarter about y, the node's offset of 4 m along its z lies 4 m to one side of it.
    r3dSetNodeTransform(fx, 0.0f, 0.0f, 0.0f, 0.0f, 90.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    r3dSetNodeParamF(fx, MoteNodeParams::LocalOffsetF, 2, -4.0f);
    for (int i = 0; i < 60; ++i)
        r3dextUpdateMote(fx, kStep);
    const r3dBgfx::Matrix4f& turn = node(fx)->getTransform();
    const r3dBgfx::Vec3f centre = turn * r3dBgfx::Vec3f(0.0f, 0.0f, -4.0f);
    ASSERT_NEAR(std::fabs(centre.x), 4.0f, 1e-4f);
    ASSERT_NEAR(centre.z, 0.0f, 1e-4f);

    const rendertest::Picture picture = draw(cam);
    picture.writePng(picturePath("mote-local-space"));
    const auto there = screen({centre.x - 1.5f, 0.0f, 0.0f}, {centre.x + 1.5f, 3.5f, 0.0f});
    EXPECT_GT(changedPixels(picture, there[0], there[1]), 40);
    // Neither at the node itself nor straight behind it, where an offset taken in world space would be.
    const auto middle = screen({-1.0f, 0.0f, 0.0f}, {1.0f, 3.5f, 0.0f});
    EXPECT_EQ(changedPixels(picture, middle[0], middle[1]), 0);

    // The camera, which looks straight down -z, reaches the emitter in the node's frame: its axes
    // are the rows of the node's inverse rotation, that is the node's rotation read by columns.
    const r3dBgfx::Matrix4f& eye = r3dBgfx::Modules::sceneMan().resolveNodeHandle(cam)->getTransform();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            ASSERT_NEAR(eye.x[c * 4 + r], r == c ? 1.0f : 0.0f, 1e-6f);
    const float(*seen)[3] = emitter(fx)->GetCameraMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(seen[r][c], turn.x[c * 4 + r], 1e-5f) << r << " " << c;
}

TEST_F(MoteDrawTest, ALightLoopClipsTheParticlesToItsLightsRectangle)
{
    const std::string clear =
        "View clear { Clear { depth = true color = true colorValue = { 0.451, 0.549, 0.651, 1 } } } ";
    const int plain = loadText(r3dBgfx::ResourceTypes::Pipeline, "plain.pipeline",
                               clear + "View fx { DrawRenderable { context = AMBIENT } }");
    const int loop = loadText(r3dBgfx::ResourceTypes::Pipeline, "loop.pipeline",
                              clear + "View fx { DoForwardLightLoop { context = AMBIENT } }");
    ASSERT_NE(plain, 0);
    ASSERT_NE(loop, 0);
    pipeline = plain;
    cam = camera(0.0f, 1.5f, 8.0f, 0.0f);
    place(effect("particles/smoke.mote", effectBytes("smoke.mote")), 0.0f, 0.0f, 0.0f, 60);
    // A small lamp in the middle of the column: its rectangle on screen leaves out the column's
    // foot, where the smoke is born, and its top.
    pointLight(0.0f, 1.5f, 0.0f, 0.8f, 1.0f, 1.0f, 1.0f);
    const auto inside = screen({-0.4f, 1.1f, 0.0f}, {0.4f, 1.9f, 0.0f});
    const auto foot = screen({-1.5f, -0.5f, 0.0f}, {1.5f, 0.4f, 0.0f});
    const auto top = screen({-2.0f, 2.6f, 0.0f}, {2.0f, 4.0f, 0.0f});
    const auto outside = [&](const rendertest::Picture& picture)
    { return changedPixels(picture, foot[0], foot[1]) + changedPixels(picture, top[0], top[1]); };

    const rendertest::Picture whole = draw(cam);
    const int insideChanged = changedPixels(whole, inside[0], inside[1]);
    ASSERT_GT(insideChanged, 20);
    ASSERT_GT(outside(whole), 20) << "the smoke reaches beyond the lamp";

    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::PipeResI, loop);
    const rendertest::Picture lit = draw(cam);
    lit.writePng(picturePath("mote-light-loop"));
    // Inside the lamp's rectangle the particles draw as they did without the loop.
    EXPECT_EQ(changedPixels(lit, inside[0], inside[1]), insideChanged);
    EXPECT_EQ(outside(lit), 0);
}
