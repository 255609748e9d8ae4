// Layer drawing through a device that records the uploads and draw calls: runs of quads through
// the shared 512-quad buffer, vertex positions, colours and texture corners, and which particles
// are drawn.
#include "EmitterTestFixture.h"

#include <gtest/gtest.h>

using namespace MoteTest;

namespace
{

// A quad is four vertices of 28 bytes, 112 bytes in all.
constexpr int kQuadBytes = 4 * 28;

// Holds everything one render needs. The emitter keeps plain pointers to the prototype and the
// batch, and the batch to the device, so the emitter is declared last and destroyed first, and a
// Scene must stay where it was built.
struct Scene
{
    RecordingDevice device;
    CMoteQuadBatch batch;
    std::unique_ptr<CMoteParticleEmitterPrototype> prototype = MakePrototype();
    std::unique_ptr<CMoteParticleEmitter> emitter;

    Scene() { batch.Init(&device, 0); }

    /// A burst of `count` particles at (x, y, z).
    CMoteParticleEmitter& Burst(int count, float x = 0, float y = 0, float z = 0)
    {
        // Changes the shared prototype first, then builds the emitter and lets Prepare emit the
        // burst. Tests therefore set prototype fields before calling this; a second call replaces
        // the emitter.
        CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
        layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
        layer.m_nBurstCount = count;
        emitter = std::make_unique<CMoteParticleEmitter>(prototype.get(), &batch);
        emitter->Prepare(0.0f, 0.02f, x, y, z, 1);
        return *emitter;
    }
};

} // namespace

TEST(LayerRender, SixHundredQuadsWrapTheBufferOnce)
{
    Scene scene;
    // Checked before anything is drawn: the batch asks the device for its buffer format during
    // Init.
    EXPECT_EQ(scene.device.askedStride, 28u);
    EXPECT_EQ(scene.device.askedFormat, 0x1000Du);
    CMoteParticleEmitter& emitter = scene.Burst(600);
    // 600 quads are drawn as 512, which fill the buffer, and the remaining 88, which start again
    // at vertex 0. Both uploads begin at offset 0, so both discard the old contents.
    EXPECT_EQ(emitter.Render(), 600);
    ASSERT_EQ(scene.device.draws.size(), 2u);
    EXPECT_EQ(scene.device.draws[0].firstQuad, 0u);
    EXPECT_EQ(scene.device.draws[0].quads, 512u);
    EXPECT_EQ(scene.device.draws[1].firstVertex, 0u);
    EXPECT_EQ(scene.device.draws[1].quads, 88u);
    ASSERT_EQ(scene.device.uploads.size(), 2u);
    EXPECT_EQ(scene.device.uploads[0].size, 512u * kQuadBytes);
    EXPECT_EQ(scene.device.uploads[0].discard, 1);
    EXPECT_EQ(scene.device.uploads[1].offset, 0u);
    EXPECT_EQ(scene.device.uploads[1].size, 88u * kQuadBytes);
    EXPECT_EQ(scene.device.uploads[1].discard, 1);
    // The cursor counts vertices, not quads: 88 x 4 = 352.
    EXPECT_EQ(scene.batch.mVertexCursor, 352);
}

TEST(LayerRender, OneFrameIsOneRunContinuingAtTheCursor)
{
    struct Case
    {
        // Cursor 352 is quad 88, and ten quads fit behind it. From 2000 only 48 of the 2048
        // vertices are left, room for 12 quads, so the other 8 go to the start.
        int cursor;
        int particles;
        std::vector<RecordingDevice::Draw> draws;
    } cases[] = {
        {352, 10, {{352, 88, 10}}},
        {2000, 20, {{2000, 500, 12}, {0, 0, 8}}},
    };
    for (const Case& c : cases)
    {
        Scene scene;
        CMoteParticleEmitter& emitter = scene.Burst(c.particles);
        // Set after the burst and before Render, as if earlier frames had already filled the
        // buffer up to here.
        scene.batch.mVertexCursor = c.cursor;
        EXPECT_EQ(emitter.Render(), c.particles);
        ASSERT_EQ(scene.device.draws.size(), c.draws.size()) << c.cursor;
        for (size_t i = 0; i < c.draws.size(); ++i)
        {
            EXPECT_EQ(scene.device.draws[i].firstVertex, c.draws[i].firstVertex);
            EXPECT_EQ(scene.device.draws[i].firstQuad, c.draws[i].firstQuad);
            EXPECT_EQ(scene.device.draws[i].quads, c.draws[i].quads);
            EXPECT_EQ(scene.device.uploads[i].offset, c.draws[i].firstVertex * 28);
            // Only an upload at the start of the buffer may discard it; one further on has to keep
            // the quads written before it.
            EXPECT_EQ(scene.device.uploads[i].discard, c.draws[i].firstVertex == 0 ? 1 : 0);
        }
        EXPECT_EQ(scene.device.textures.size(), 1u); // one frame: the texture is set once
    }
}

TEST(LayerRender, FaintAndDeadParticlesAreSkipped)
{
    // The two values lie on either side of the limit: 0.01 is still too faint to draw and 0.011 is
    // drawn. The 0.0105 below only tells the two cases apart.
    for (float visibility : {0.01f, 0.011f})
    {
        Scene scene;
        scene.prototype->GetLayer(0).m_Visibility.CreateOneKey(visibility);
        CMoteParticleEmitter& emitter = scene.Burst(3);
        EXPECT_EQ(emitter.Render(), visibility > 0.0105f ? 3 : 0) << visibility;
    }
    Scene scene;
    CMoteParticleEmitter& emitter = scene.Burst(2);
    // Marks the particle dead without unlinking it, so Render itself has to skip it and leave it
    // out of the count.
    emitter.GetLayer(0).GetFirst()->particle.alive = false;
    EXPECT_EQ(emitter.Render(), 1);
}

TEST(LayerRender, QuadCornersColourAndTextureCoordinates)
{
    Scene scene;
    CMoteParticleLayerPrototype& layer = scene.prototype->GetLayer(0);
    // One key at time 0: red 0.2, green 0.4, blue 0.6, alpha 1, so the colour does not depend on
    // age.
    layer.m_Color.SetKeys({{0.0f, 0.2f, 0.4f, 0.6f, 1.0f}});
    CMoteParticleEmitter& emitter = scene.Burst(1, 2, 3, 4);
    emitter.SetScale(0.5f);
    emitter.SetOffset(10, 0, 0);
    ASSERT_EQ(emitter.Render(), 1);
    // Half width 1 on the 64-unit frame, angle 0: corners 64 either way, then scaled and offset.
    const float expected[4][2] = {{2 - 64, 3 - 64}, {2 + 64, 3 - 64}, {2 + 64, 3 + 64}, {2 - 64, 3 + 64}};
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int v = 0; v < 4; ++v)
    {
        // Scale applies to the whole position and the offset is added unscaled: the first corner
        // is 10 + 0.5 x (2 - 64) = -21 in x and 0.5 x (3 - 64) = -30.5 in y.
        EXPECT_FLOAT_EQ(scene.device.VertexFloat(v, 0), 10 + 0.5f * expected[v][0]) << v;
        EXPECT_FLOAT_EQ(scene.device.VertexFloat(v, 4), 0.5f * expected[v][1]) << v;
        EXPECT_FLOAT_EQ(scene.device.VertexFloat(v, 8), 0.5f * 4) << v;
        EXPECT_EQ(scene.device.VertexFloat(v, 12), 1.0f);
        EXPECT_EQ(scene.device.VertexFloat(v, 20), uv[v][0]);
        EXPECT_EQ(scene.device.VertexFloat(v, 24), uv[v][1]);
        // 0.5 + 255 x (0.2, 0.4, 0.6, 1) truncated: 51, 102, 153, 255.
        EXPECT_EQ(scene.device.VertexColour(v), 51u | 102u << 8 | 153u << 16 | 255u << 24);
    }
    // A device that wants BGRA gets red and blue exchanged; full tint strength takes the tint.
    scene.device.rgba = false;
    emitter.GetLayer(0).GetFirst()->particle.tintStrength = 1.0f;
    // The first render moved the cursor on; without the reset the new quad would land behind the
    // one that vertex 0 belongs to.
    scene.batch.mVertexCursor = 0;
    emitter.Render();
    // The tint has equal colour channels, so this shows the tint replacing the layer colour but
    // not the exchange. The render at strength 0 below shows that, with 153 and 51 swapped.
    EXPECT_EQ(scene.device.VertexColour(0), 128u | 128u << 8 | 128u << 16 | 255u << 24);
    emitter.GetLayer(0).GetFirst()->particle.tintStrength = 0.0f;
    scene.batch.mVertexCursor = 0;
    emitter.Render();
    EXPECT_EQ(scene.device.VertexColour(0), 153u | 102u << 8 | 51u << 16 | 255u << 24);
}

TEST(LayerRender, FlipsAndTheVolumeEmittersUpsideDownV)
{
    struct Case
    {
        bool volume, flipH, flipV;
        float u0, v0;
    } cases[] = {
        {false, false, false, 0, 0}, {false, true, false, 1, 0}, {false, false, true, 0, 1},
        {true, false, false, 0, 1},  {true, false, true, 0, 0},  {true, true, false, 1, 1},
    };
    // Vertex 0 is enough to tell the cases apart. Its u is 1 when flipped horizontally; its v is 1
    // when exactly one of volume and vertical flip is set, so the two together cancel out.
    for (const Case& c : cases)
    {
        Scene scene;
        if (c.volume)
            scene.prototype->m_nFlags |= CMoteParticleEmitterPrototype::FLAG_VOLUME;
        scene.prototype->GetLayer(0).m_bFlipHorizontally = c.flipH;
        scene.prototype->GetLayer(0).m_bFlipVertically = c.flipV;
        ASSERT_EQ(scene.Burst(1).Render(), 1);
        EXPECT_EQ(scene.device.VertexFloat(0, 20), c.u0) << c.volume << c.flipH << c.flipV;
        EXPECT_EQ(scene.device.VertexFloat(0, 24), c.v0) << c.volume << c.flipH << c.flipV;
    }
}

TEST(LayerRender, BlendFactorsByAdditiveAndSourceAlpha)
{
    struct Case
    {
        bool additive, sourceAlpha;
        // The source factor depends only on sourceAlpha, 4 or 1, and the destination only on
        // additive, 1 or 5.
        int source, destination;
    } cases[] = {{false, false, 1, 5}, {false, true, 4, 5}, {true, false, 1, 1}, {true, true, 4, 1}};
    for (const Case& c : cases)
    {
        Scene scene;
        scene.prototype->GetLayer(0).m_bAdditive = c.additive;
        scene.prototype->GetLayer(0).m_bSourceAlpha = c.sourceAlpha;
        scene.Burst(1).Render();
        // One layer sets its blend mode once, however its flags are set.
        ASSERT_EQ(scene.device.blends.size(), 1u);
        EXPECT_EQ(scene.device.blends[0].first, c.source);
        EXPECT_EQ(scene.device.blends[0].second, c.destination);
    }
}

TEST(LayerRender, TransparentEmitterAndPartialCounts)
{
    Scene scene;
    CMoteParticleEmitter& emitter = scene.Burst(5);
    // Zero alpha makes the plain Render() return before any draw call, yet the calls with an
    // explicit count below still report particles.
    emitter.SetColor(1, 1, 1, 0);
    EXPECT_EQ(emitter.Render(), 0);
    EXPECT_TRUE(scene.device.draws.empty());
    // A negative count means all particles, 0 means none, and a count above the five present is
    // cut to five.
    EXPECT_EQ(emitter.Render(-1, 0), 5);
    EXPECT_EQ(emitter.Render(0, 0), 0);
    EXPECT_EQ(emitter.Render(2, 0), 2);
    EXPECT_EQ(emitter.Render(9, 0), 5);
    // At random, a count of at least the particles draws all of them.
    EXPECT_EQ(emitter.Render(5, 1), 5);
    // A random choice need not give exactly two, so only the limits are checked.
    const int some = emitter.Render(2, 1);
    EXPECT_GE(some, 0);
    EXPECT_LE(some, 5);
}
