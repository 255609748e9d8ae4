#pragma once

#include <utility>
#include <vector>

namespace Engine
{
class CArchive;
}

namespace MoteParticles
{

class CMoteParticleShape;

namespace MoteGraphics
{
struct CBitmap;
class IDevice;
class ITexture;
} // namespace MoteGraphics

/// One image of a shape: its embedded file bytes (kept to rebuild the texture after a device loss),
/// the device texture made from them, and the quad size unit it gives.
class CMoteParticleShapeFrame
{
public:
    explicit CMoteParticleShapeFrame(CMoteParticleShape* shape = nullptr) : mShape(shape) {}
    ~CMoteParticleShapeFrame();
    CMoteParticleShapeFrame(CMoteParticleShapeFrame&& other) noexcept;
    CMoteParticleShapeFrame& operator=(CMoteParticleShapeFrame&&) = delete;
    CMoteParticleShapeFrame(const CMoteParticleShapeFrame&) = delete;

    bool Deserialize(Engine::CArchive& archive, int version);
    void Serialize(Engine::CArchive& archive) const;

    /// 1 unless the device bitmap could not be made (then 0, and the frame has no texture).
    /// `libraryFlags` bit 0 hands the image bytes to the device undecoded.
    int CreateTexture(int index, MoteGraphics::IDevice& device, unsigned libraryFlags);
    /// A device bitmap from image file bytes: 0 on success, negative on failure.
    static int CreateDeviceBitmap(MoteGraphics::IDevice& device, unsigned libraryFlags,
                                  MoteGraphics::CBitmap** out, unsigned char* data, int size);
    void DestroyTexture();
    void InvalidateTexture();
    /// The quad size unit from a pixel size: the longer side becomes 64.
    void ComputeNormalizedSize(int width, int height);
    void GetMemoryUsage(unsigned& first, unsigned& second) const;

    MoteGraphics::ITexture* GetTexture() const { return mTexture; }
    const std::vector<unsigned char>& GetImageBytes() const { return mImage; }
    void SetImageBytes(std::vector<unsigned char> bytes) { mImage = std::move(bytes); }
    void SetShape(CMoteParticleShape* shape) { mShape = shape; }

    float mWidth = 1.0f;
    float mHeight = 1.0f;
    float mLeftU = 0.0f;
    float mTopV = 0.0f;
    float mRightU = 1.0f;
    float mBottomV = 1.0f;

private:
    MoteGraphics::CBitmap* mBitmap = nullptr; ///< Only while the texture is made.
    MoteGraphics::ITexture* mTexture = nullptr;
    CMoteParticleShape* mShape;
    std::vector<unsigned char> mImage;
};

} // namespace MoteParticles
