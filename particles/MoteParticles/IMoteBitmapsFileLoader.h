#pragma once

namespace MoteParticles
{

namespace MoteGraphics
{
class ITexture;
}

/// The frames of a shape kept outside the effect file, as the host's loader hands them out.
class IMoteExternalBitmaps
{
public:
    virtual ~IMoteExternalBitmaps() = default;
    virtual int GetFrameCount(const char* shapeName) = 0;
    /// The texture of one frame with its size in pixels and its rectangle in the texture.
    virtual MoteGraphics::ITexture* GetFrameTexture(const char* shapeName, int frame, int& width, int& height,
                                                    float& leftU, float& topV, float& rightU,
                                                    float& bottomV) = 0;
};

/// Optional host loader of external shape frames; the game passes none.
class IMoteBitmapsFileLoader
{
public:
    virtual IMoteExternalBitmaps* Open(const char* path, const char* shapeName) = 0;
    virtual void Close(IMoteExternalBitmaps* bitmaps) = 0;

protected:
    ~IMoteBitmapsFileLoader() = default;
};

} // namespace MoteParticles
