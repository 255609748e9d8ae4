#pragma once

#include "Core/gui/resources/cImage.h"

#include <cstdint>

namespace Tovk
{

/// A GUI image on the graphics layer: a texture of its own, or a share of its parent's.
class cImageBgfx : public cImage
{
public:
    /// The sampler flags that mean "as the texture was created".
    static constexpr uint32_t kCreationSampler = 0xFFFFFFFF;

    explicit cImageBgfx(const char* name);
    ~cImageBgfx() override;

    /// Decodes an image file (PNG, JPEG, ...) into RGBA8.
    bool load(void* data, unsigned size) override;
    bool load(void* pixels, unsigned size, unsigned width, unsigned height,
              eImageFormat::Enum format) override;
    bool load(cImage* source, const sGuiRectanglei& rect) override;
    bool unload() override;
    bool reuploadDeviceResources() override;

    void setFilter(eImageFilter::Enum min, eImageFilter::Enum mag) override;
    void setBuffered(bool buffered) override;
    void* getBuffer() override { return mPixels; }
    void upload() override;

    uint16_t getTextureHandle() const { return mTexture; }
    uint32_t getSamplerFlags() const { return mSamplerFlags; }
    /// Bytes of the system-memory copy (0 without one).
    unsigned getBufferSize() const { return mPixelBytes; }

private:
    uint32_t computeFlags() const;
    bool createTexture(const void* pixels);
    void freePixels();

    uint16_t mTexture = 0xFFFF;                ///< Graphics-layer texture; 0xFFFF none.
    uint32_t mSamplerFlags = kCreationSampler; ///< Flags used when the texture is bound.
    unsigned char* mPixels = nullptr;          ///< Owned copy of the pixels; null unless buffered.
    unsigned mPixelBytes = 0;
};

} // namespace Tovk
