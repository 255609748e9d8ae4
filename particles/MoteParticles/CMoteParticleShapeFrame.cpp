/*
 * Holds one image of a shape as file bytes, a texture and a normalized size. The bytes are read
 * and written together with the size, and they stay in memory when the texture is destroyed, so it
 * can be made again. The frame owns one reference to its texture and releases it on destruction.
 */
#include "particles/MoteParticles/CMoteParticleShapeFrame.h"

#include "particles/Engine/CArchive.h"
#include "particles/MoteParticles/MoteGraphics.h"

#include <utility>

namespace MoteParticles
{

namespace
{

constexpr float kNormalizedSide = 64.0f;

} // namespace

// Taking the pointers and leaving null behind keeps the moved-from frame's destructor from
// releasing the texture. The shape's vector depends on this when it grows and relocates its
// frames.
CMoteParticleShapeFrame::CMoteParticleShapeFrame(CMoteParticleShapeFrame&& other) noexcept
    : mWidth(other.mWidth), mHeight(other.mHeight), mLeftU(other.mLeftU), mTopV(other.mTopV),
      mRightU(other.mRightU), mBottomV(other.mBottomV), mBitmap(std::exchange(other.mBitmap, nullptr)),
      mTexture(std::exchange(other.mTexture, nullptr)), mShape(other.mShape), mImage(std::move(other.mImage))
{
}

CMoteParticleShapeFrame::~CMoteParticleShapeFrame()
{
    DestroyTexture();
}

void CMoteParticleShapeFrame::DestroyTexture()
{
    if (mTexture)
        mTexture->Release();
    // Null marks the frame as having no texture, which is what lets CreateTexture build a new one.
    mTexture = nullptr;
}

void CMoteParticleShapeFrame::InvalidateTexture()
{
    // The pointer stays set, so a later CreateTexture call returns early and keeps this texture
    // object.
    if (mTexture)
        mTexture->Invalidate();
}

void CMoteParticleShapeFrame::GetMemoryUsage(unsigned& first, unsigned& second) const
{
    if (!mTexture)
        return;
    unsigned a = 0;
    unsigned b = 0;
    mTexture->GetMemoryUsage(a, b);
    first += a;
    second += b;
}

bool CMoteParticleShapeFrame::Deserialize(Engine::CArchive& archive, int /*version*/)
{
    int size = 0;
    archive >> size;
    // The size is checked before it sizes the buffer; failing the archive also stops the shape's
    // frame loop.
    if (size < 0 || !archive.CheckCount(size, 1))
    {
        archive.SetFailed();
        return false;
    }
    mImage.assign(static_cast<size_t>(size), 0);
    if (size > 0)
        archive.SafeRead(mImage.data(), size);
    archive >> mWidth >> mHeight;
    return !archive.IsFailed();
}

void CMoteParticleShapeFrame::Serialize(Engine::CArchive& archive) const
{
    archive << static_cast<int>(mImage.size());
    if (!mImage.empty())
        archive.SafeWrite(mImage.data(), static_cast<long>(mImage.size()));
    archive << mWidth << mHeight;
}

void CMoteParticleShapeFrame::ComputeNormalizedSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // An image of 128 x 32 becomes 64 x 16, and one of 32 x 128 becomes 16 x 64. Squares take the
    // second branch and give 64 x 64.
    if (h < w)
    {
        mWidth = kNormalizedSide;
        mHeight = kNormalizedSide * h / w;
    }
    else
    {
        mWidth = kNormalizedSide * w / h;
        mHeight = kNormalizedSide;
    }
}

} // namespace MoteParticles
