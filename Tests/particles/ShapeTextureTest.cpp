// Frame textures: made from the embedded image bytes through the device, stopping at the first
// frame that cannot be decoded, and bound by the layers that draw the shape.
#include "EmitterTestFixture.h"
#include "particles/MoteParticles/CMoteParticleShape.h"

#include <gtest/gtest.h>

using namespace MoteTest;

namespace
{

/// A 2x1 true-colour TGA.
std::vector<unsigned char> SmallTga()
{
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0, 1, 2, 3, 4, 5, 6};
}

} // namespace

TEST(ShapeTexture, FramesUpToTheFirstUndecodableOne)
{
    RecordingDevice device;
    {
        CMoteParticleShape shape;
        shape.SetFrameCount(3);
        shape.GetFrame(0).SetImageBytes(SmallTga());
        shape.GetFrame(1).SetImageBytes({'n', 'o', 'p', 'e'});
        shape.GetFrame(2).SetImageBytes(SmallTga());
        shape.CreateTextures(device, 0);
        ASSERT_NE(shape.GetFrame(0).GetTexture(), nullptr);
        const auto* texture = static_cast<const FakeTexture*>(shape.GetFrame(0).GetTexture());
        EXPECT_EQ(texture->width, 2u);
        EXPECT_EQ(texture->height, 1u);
        EXPECT_EQ(shape.GetFrame(1).GetTexture(), nullptr);
        EXPECT_EQ(shape.GetFrame(2).GetTexture(), nullptr); // the loop stopped at frame 1
        EXPECT_EQ(device.liveTextures, 1);
        unsigned bytes = 0, count = 0;
        shape.GetMemoryUsage(bytes, count);
        EXPECT_EQ(bytes, 8u);
        shape.InvalidateTextures();
        EXPECT_TRUE(texture->invalidated);
        // A second pass keeps what exists and rebuilds nothing past the failing frame.
        shape.CreateTextures(device, 0);
        EXPECT_EQ(device.liveTextures, 1);
        shape.DestroyTextures();
        EXPECT_EQ(device.liveTextures, 0);
        shape.CreateTextures(device, 0);
        EXPECT_EQ(device.liveTextures, 1);
    }
    EXPECT_EQ(device.liveTextures, 0); // released with the shape
}

TEST(ShapeTexture, UndecodedBytesGoToTheDeviceAsTheyAre)
{
    RecordingDevice device;
    CMoteParticleShape shape;
    shape.SetFrameCount(1);
    shape.GetFrame(0).SetImageBytes({9, 8, 7});
    shape.CreateTextures(device, 1);
    ASSERT_EQ(device.bitmapPixels.size(), 1u);
    EXPECT_EQ(device.bitmapPixels[0], shape.GetFrame(0).GetImageBytes().data());
    const auto* texture = static_cast<const FakeTexture*>(shape.GetFrame(0).GetTexture());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 3u); // the byte count
    EXPECT_EQ(texture->format, 1u);
    EXPECT_EQ(shape.GetFrame(0).GetImageBytes().size(), 3u); // kept for rebuilding
}

TEST(ShapeTexture, LayerBindsTheFrameTextureAndTakesItsSizeAndRectangle)
{
    RecordingDevice device;
    CMoteQuadBatch batch;
    batch.Init(&device, 0);
    CMoteParticleShape shape;
    shape.SetFrameCount(1);
    shape.GetFrame(0).SetImageBytes(SmallTga());
    shape.GetFrame(0).mWidth = 2.0f;
    shape.GetFrame(0).mHeight = 1.0f;
    shape.GetFrame(0).mLeftU = 0.25f;
    shape.GetFrame(0).mRightU = 0.75f;
    shape.CreateTextures(device, 0);
    auto prototype = MakePrototype();
    CMoteParticleLayerPrototype& layer = prototype->GetLayer(0);
    layer.GetShapeSlot() = &shape;
    layer.m_nFlags |= CMoteParticleLayerPrototype::FLAG_BURST;
    CMoteParticleEmitter emitter(prototype.get(), &batch);
    emitter.Prepare(0.0f, 0.02f, 0, 0, 0, 1);
    ASSERT_EQ(emitter.Render(), 1);
    ASSERT_EQ(device.textures.size(), 1u);
    EXPECT_EQ(device.textures[0], shape.GetFrame(0).GetTexture());
    // Half width 1 times the frame's 2 units, half height 1 times 1.
    EXPECT_FLOAT_EQ(device.VertexFloat(0, 0), -2.0f);
    EXPECT_FLOAT_EQ(device.VertexFloat(0, 4), -1.0f);
    EXPECT_FLOAT_EQ(device.VertexFloat(0, 20), 0.25f);
    EXPECT_FLOAT_EQ(device.VertexFloat(1, 20), 0.75f);
}
