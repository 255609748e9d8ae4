/*
 * Checks how the library sets up its shared vertex buffer and how it turns image bytes into
 * bitmaps, with a RecordingDevice in place of real graphics. The device notes what it is asked
 * for, counts buffer releases and, when refuse is set, fails the buffer and bitmap requests. A
 * library can reach its device as late as its own destructor, so the tests declare the device
 * first and let it outlive the library.
 */
#include "particles/MoteParticles/CMoteParticleLibrary.h"
#include "particles/MoteParticles/MoteGraphics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace MoteParticles;
using namespace MoteParticles::MoteGraphics;

namespace
{
/// A host device that keeps what the library asks of it.
class RecordingDevice : public IDevice
{
public:
    struct Buffer : IVertexBuffer2
    {
        explicit Buffer(RecordingDevice& owner) : device(owner) {}
        int CopyBufferSubData(const void*, unsigned, unsigned, int) override { return 0; }
        void Restore() override {}
        void Invalidate() override {}
        void Release() override
        {
            // Counted before the delete, because the device reference is a member and is gone
            // afterwards.
            ++device.released;
            delete this;
        }
        RecordingDevice& device;
    };

    int SetBlendFunc(EBlend, EBlend) override { return 0; }
    int CreateVertexBuffer(IVertexBuffer**, unsigned, unsigned, unsigned) override { return -1; }
    int CreateVertexBuffer2(IVertexBuffer2** out, unsigned count, unsigned stride, unsigned format,
                            unsigned) override
    {
        // The request is noted even when it is then refused; a refusal leaves *out untouched.
        vertices = count, vertexStride = stride, vertexFormat = format;
        if (refuse)
            return -1;
        *out = new Buffer(*this);
        return 0;
    }
    int CreateIndexBuffer(IIndexBuffer**, unsigned, unsigned) override { return -1; }
    int CreateTexture(ITexture**, CBitmap*, unsigned) override { return -1; }
    int CreateBitmap(CBitmap** out, unsigned char* pixels, unsigned width, unsigned height,
                     unsigned format) override
    {
        // -7 differs from the -1 the library returns for bytes it cannot decode, so a test can
        // tell whose failure came back. Nothing is stored on this path, so the device does not
        // take over the pixels.
        if (refuse)
            return -7;
        // Bitmaps are held by pointer so that addresses given out stay good when the vector grows.
        bitmaps.push_back(std::make_unique<CBitmap>());
        CBitmap& bitmap = *bitmaps.back();
        bitmap.width = width, bitmap.height = height, bitmap.format = format;
        // Decoded pixels become the bitmap's; file bytes stay the caller's.
        bitmap.pixels = pixels;
        // Format 0 marks decoded pixels, which the device later frees with delete[], so they must
        // come from new[]. Adopting the other format too would free the caller's buffer.
        if (format == 0)
            owned.emplace_back(pixels);
        *out = &bitmap;
        return 0;
    }
    int SetWorldMatrix(const float[3][4]) override { return 0; }
    int SetTexture(unsigned, ITexture*) override { return 0; }
    int RenderQuads(IVertexBuffer*, unsigned, unsigned) override { return 0; }
    int RenderQuads2(IVertexBuffer2*, unsigned, unsigned, unsigned) override { return 0; }
    bool IsRGBA() override { return true; }

    bool refuse = false;
    unsigned vertices = 0, vertexStride = 0, vertexFormat = 0;
    int released = 0;
    std::vector<std::unique_ptr<CBitmap>> bitmaps;
    std::vector<std::unique_ptr<unsigned char[]>> owned;
};

/// A 1 x 1 true-colour TGA, top row first, its one pixel stored blue, green, red, alpha.
std::vector<unsigned char> OnePixelTga()
{
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0x28, 0x10, 0x20, 0x30, 0x40};
}
} // namespace

TEST(FileLibrary, InitAsksForTheSharedVertexBuffer)
{
    struct Case
    {
        unsigned flags;
        unsigned stride;
        unsigned format;
    };
    // The flag makes a vertex 4 bytes smaller, 24 against 28, the room of one float.
    for (const Case& c :
         {Case{0, 28, 0x1000D}, Case{CMoteParticleLibrary::FLAG_VERTICES_WITHOUT_W, 24, 0x10009}})
    {
        RecordingDevice device;
        {
            CMoteParticleLibrary library(c.flags);
            ASSERT_TRUE(library.Init(&device, nullptr));
            EXPECT_EQ(device.vertices, 4u * 512u);
            EXPECT_EQ(device.vertexStride, c.stride);
            EXPECT_EQ(device.vertexFormat, c.format);
            EXPECT_EQ(library.GetVertexBufferMaxQuads(), 512);
            EXPECT_EQ(library.GetGraphicsDevice(), &device);
            ASSERT_NE(library.GetStagingVertices(), nullptr);
            // Done gives back the first buffer. The second Init makes another, which the
            // destructor releases at the end of the block: hence 1 here and 2 after it.
            library.Done();
            EXPECT_EQ(device.released, 1);
            EXPECT_EQ(library.GetVertexBuffer(), nullptr);
            EXPECT_EQ(library.GetStagingVertices(), nullptr);
            ASSERT_TRUE(library.Init(&device, nullptr));
        }
        EXPECT_EQ(device.released, 2) << "destroying the library releases the buffer";
    }
    RecordingDevice refusing;
    refusing.refuse = true;
    CMoteParticleLibrary library(0);
    EXPECT_FALSE(library.Init(&refusing, nullptr));
    EXPECT_EQ(library.GetVertexBuffer(), nullptr);
}

TEST(FileLibrary, BitmapsAreDecodedUnlessTheFlagSaysOtherwise)
{
    std::vector<unsigned char> tga = OnePixelTga();
    RecordingDevice device;
    CMoteParticleLibrary decoding(0);
    decoding.Init(&device, nullptr);
    CBitmap* bitmap = nullptr;
    ASSERT_EQ(decoding.CreateBitmap(&bitmap, tga.data(), static_cast<int>(tga.size())), 0);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->format, 0u);
    EXPECT_EQ(bitmap->width, 1u);
    EXPECT_EQ(bitmap->height, 1u);
    EXPECT_EQ(bitmap->pixels[0], 0x30) << "red first";
    EXPECT_EQ(bitmap->pixels[3], 0x40);

    std::vector<unsigned char> junk = {1, 2, 3, 4, 5};
    // The device is not refusing at this point, so the -1 comes from decoding and not from the
    // device.
    EXPECT_EQ(decoding.CreateBitmap(&bitmap, junk.data(), static_cast<int>(junk.size())), -1);

    CMoteParticleLibrary passing(CMoteParticleLibrary::FLAG_UNDECODED_BITMAPS);
    passing.Init(&device, nullptr);
    ASSERT_EQ(passing.CreateBitmap(&bitmap, junk.data(), static_cast<int>(junk.size())), 0);
    // Undecoded bytes reach the device as format 1, by pointer and without a copy, with the byte
    // count, 5, in place of a width.
    EXPECT_EQ(bitmap->format, 1u);
    EXPECT_EQ(bitmap->pixels, junk.data());
    EXPECT_EQ(bitmap->width, 5u);

    device.refuse = true;
    EXPECT_EQ(passing.CreateBitmap(&bitmap, junk.data(), 5), -7)
        << "the device's failure comes back unchanged";
    EXPECT_EQ(decoding.CreateBitmap(&bitmap, tga.data(), static_cast<int>(tga.size())), -7);
}
