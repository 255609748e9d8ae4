/*
 * Turns the frames of a shape into device textures. A frame gets its texture either ready-made
 * from the external bitmaps or by way of a temporary device bitmap built from its embedded bytes.
 * The library flags decide whether those bytes are decoded here or passed on as they are.
 */
#include "particles/MoteParticles/CBitmapFile.h"
#include "particles/MoteParticles/CBitmapIO.h"
#include "particles/MoteParticles/CMoteParticleShape.h"
#include "particles/MoteParticles/IMoteBitmapsFileLoader.h"
#include "particles/MoteParticles/MoteGraphics.h"

namespace MoteParticles
{

namespace
{

constexpr unsigned kFlagUndecodedBitmaps = 1u;
constexpr unsigned kBitmapFormatUndecoded = 1u;
constexpr unsigned char kDefaultAlpha = 255;

} // namespace

int CMoteParticleShapeFrame::CreateDeviceBitmap(MoteGraphics::IDevice& device, unsigned libraryFlags,
                                                MoteGraphics::CBitmap** out, unsigned char* data, int size)
{
    *out = nullptr;
    if (libraryFlags & kFlagUndecodedBitmaps)
    {
        // For undecoded data the byte count travels in the width argument and the height is 0. The
        // bitmap gets the caller's own buffer, which must stay in place while the bitmap is in
        // use.
        const int result =
            device.CreateBitmap(out, data, static_cast<unsigned>(size), 0, kBitmapFormatUndecoded);
        return result < 0 ? result : 0;
    }
    if (!data || size <= 0)
        return -1;
    CBitmapFile file(data, size);
    CBitmapIO image;
    if (!image.Load(file, kDefaultAlpha))
        return -1;
    const unsigned width = static_cast<unsigned>(image.GetWidth());
    const unsigned height = static_cast<unsigned>(image.GetHeight());
    // From here the pixel array belongs to this function: it is freed below if the device refuses
    // it, and otherwise CreateTexture frees it through the bitmap.
    unsigned char* pixels = image.DetachPixels();
    const int result = device.CreateBitmap(out, pixels, width, height, 0);
    if (result < 0)
    {
        delete[] pixels;
        *out = nullptr;
        return result;
    }
    return 0;
}

int CMoteParticleShapeFrame::CreateTexture(int index, MoteGraphics::IDevice& device, unsigned libraryFlags)
{
    // An existing texture is kept, so changed image bytes take effect only after DestroyTexture.
    if (mTexture)
        return 1;
    IMoteExternalBitmaps* external = mShape ? mShape->GetExternalBitmaps() : nullptr;
    if (external)
    {
        int width = 0;
        int height = 0;
        const char* name = mShape->mName.IsEmpty() ? nullptr : mShape->mName.c_str();
        mTexture = external->GetFrameTexture(name, index, width, height, mLeftU, mTopV, mRightU, mBottomV);
        // If the loader leaves the size at zero, the frame keeps its previous width and height.
        ComputeNormalizedSize(width, height);
        return 1;
    }
    if (CreateDeviceBitmap(device, libraryFlags, &mBitmap, mImage.data(), static_cast<int>(mImage.size())) <
            0 ||
        !mBitmap)
    {
        mBitmap = nullptr;
        return 0;
    }
    device.CreateTexture(&mTexture, mBitmap, 0);
    // The texture holds its own copy; decoded pixels go with the bitmap, the kept image bytes stay.
    if (mBitmap->pixels != mImage.data())
        delete[] mBitmap->pixels;
    delete mBitmap;
    mBitmap = nullptr;
    return 1;
}

void CMoteParticleShape::CreateTextures(MoteGraphics::IDevice& device, unsigned libraryFlags)
{
    // The index passed on is also the frame number asked of the external bitmaps. Frames that
    // already have a texture count as done, so a repeated call gets past them.
    for (int i = 0; i < GetFrameCount(); ++i)
        if (!mFrames[static_cast<size_t>(i)].CreateTexture(i, device, libraryFlags))
            return;
}

} // namespace MoteParticles
