/*
 * Backs a GUI picture with a bgfx texture. File bytes are decoded to RGBA8 and passed to the
 * raw-pixel load, which creates a texture this image owns; the sub-image load borrows the handle
 * of another image and keeps a reference to it in mParent. That reference decides in unload who
 * destroys the texture. All three loads refuse an image that is already loaded, so unload comes
 * first when one is reused.
 */
#include "Core/gui/resources/cImageBgfx.h"

#include "Core/engine/cLogger.h"
#include "Platform/bgfx/bgfx.h"
#include "Platform/image/ImageGuard.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";

uint64_t pixelBytes(unsigned width, unsigned height, eImageFormat::Enum format)
{
    // Widened before multiplying: 65536 x 65536 pixels would already wrap to 0 in 32 bits.
    return uint64_t(width) * height * gTextureFormatInfos[int(format)].bytesPerPixel;
}
} // namespace

cImageBgfx::cImageBgfx(const char* name) : cImage(name) {}

cImageBgfx::~cImageBgfx()
{
    unload();
}

bool cImageBgfx::load(void* data, unsigned size)
{
    if (isLoaded())
        return false;
    mRect.x = 0;
    mRect.y = 0;
    // The guard refuses files whose fields would make the decoder write past its buffers.
    const stbi_uc* bytes = static_cast<const stbi_uc*>(data);
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded =
        data && size != 0 && size <= unsigned(INT_MAX) && platform::ImageGuard::admits(bytes, size)
            ? stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4)
            : nullptr;
    if (!decoded)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Invalid or missing image file: %s",
                             getName());
        return false;
    }
    bool result = load(decoded, unsigned(width) * unsigned(height) * 4, unsigned(width), unsigned(height),
                       eImageFormat::RGBA8);
    // The texture and the buffered copy have their own bytes, so the decoded ones can go whatever
    // the result.
    stbi_image_free(decoded);
    mTextureWidth = mRect.width;
    mTextureHeight = mRect.height;
    return result;
}

bool cImageBgfx::load(void* pixels, unsigned size, unsigned width, unsigned height, eImageFormat::Enum format)
{
    if (isLoaded())
        return false;
    mRect = {0, 0, int(width), int(height)};
    mFormat = format;
    mTextureWidth = int(width);
    mTextureHeight = int(height);
    const bgfx::Caps* caps = bgfx::getCaps();
    // Without device capabilities the limit is 0, which refuses every picture that has a size.
    unsigned maxSize = caps ? caps->maxTextureSize : 0;
    if (width > maxSize || height > maxSize)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Unsupported texture size: %s",
                             getName());
        return false;
    }
    // The caller's buffer must hold the whole picture: a short one would be read past its end.
    uint64_t bytes = pixelBytes(width, height, format);
    // With format None there is no pixel data to check; the image counts as loaded with a size but
    // no texture.
    if (format != eImageFormat::None && (!pixels || size < bytes))
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Invalid or missing image file: %s",
                             getName());
        return false;
    }
    if (format != eImageFormat::None && !createTexture(pixels))
        return false;
    if (mBuffered && format != eImageFormat::None)
    {
        freePixels();
        // If memory runs out the image still loads, just without a copy, and upload then does
        // nothing.
        mPixels = static_cast<unsigned char*>(std::malloc(size_t(bytes)));
        if (mPixels)
        {
            std::memcpy(mPixels, pixels, size_t(bytes));
            mPixelBytes = unsigned(bytes);
        }
    }
    setLoaded(true);
    return true;
}

bool cImageBgfx::createTexture(const void* pixels)
{
    uint32_t bytes = uint32_t(pixelBytes(unsigned(mRect.width), unsigned(mRect.height), mFormat));
    // bgfx::copy takes the bytes at once, so the caller may free or change its pixels after this
    // call.
    bgfx::TextureHandle handle = bgfx::createTexture2D(uint16_t(mRect.width), uint16_t(mRect.height), 1,
                                                       gTextureFormatInfos[int(mFormat)].format,
                                                       computeFlags(), bgfx::copy(pixels, bytes));
    mTexture = handle.idx;
    mSamplerFlags = kCreationSampler;
    return bgfx::isValid(handle);
}

bool cImageBgfx::load(cImage* source, const sGuiRectanglei& rect)
{
    if (isLoaded() || !source)
        return false;
    mParent = source;
    // The handle is a plain copy: the reference in mParent keeps the source object alive, but
    // unloading the source would still destroy the texture. The source has to be a loaded
    // cImageBgfx, as its texture size is the divisor below.
    mTexture = static_cast<cImageBgfx*>(source)->getTextureHandle();
    mSamplerFlags = static_cast<cImageBgfx*>(source)->getSamplerFlags();
    mTextureWidth = source->getTextureWidth();
    mTextureHeight = source->getTextureHeight();
    mFormat = source->getFormat();
    mRect = rect;
    float width = float(mTextureWidth);
    float height = float(mTextureHeight);
    // In a texture 1024 wide, a rectangle at x 256 with width 128 gets scale 0.125 and offset
    // 0.25, so s from 0 to 1 covers 0.25 to 0.375.
    mUScale = float(rect.width) / width;
    mUOffset = float(rect.x) / width;
    mVScale = float(rect.height) / height;
    mVOffset = float(rect.y) / height;
    setLoaded(true);
    return true;
}

bool cImageBgfx::unload()
{
    // A sub-image only borrows its handle; destroying it would take the texture from its parent
    // and all its siblings.
    if (!mParent && mTexture != 0xFFFF)
        bgfx::destroyTexture({mTexture});
    mTexture = 0xFFFF;
    mParent = nullptr;
    mTextureWidth = 0;
    mTextureHeight = 0;
    mRect = {};
    freePixels();
    mSamplerFlags = kCreationSampler;
    mUScale = 1.0f;
    mUOffset = 0.0f;
    mVScale = 1.0f;
    mVOffset = 0.0f;
    // Buffering has to be requested again before the next load, whereas the filter and wrap
    // settings survive.
    mBuffered = false;
    mFormat = eImageFormat::None;
    setLoaded(false);
    return true;
}

bool cImageBgfx::reuploadDeviceResources()
{
    if (mParent)
        return true;
    if (mPixels && mFormat != eImageFormat::None)
        return createTexture(mPixels);
    // The handle died with the device; forgetting it keeps unload from destroying it.
    mTexture = 0xFFFF;
    return false;
}

uint32_t cImageBgfx::computeFlags() const
{
    uint32_t flags = BGFX_TEXTURE_MIP_POINT;
    if (mFilterMin == eImageFilter::Point)
        flags |= BGFX_TEXTURE_MIN_POINT;
    if (mFilterMag == eImageFilter::Point)
        flags |= BGFX_TEXTURE_MAG_POINT;
    if (!mWrapU)
        flags |= BGFX_TEXTURE_U_CLAMP;
    if (!mWrapV)
        flags |= BGFX_TEXTURE_V_CLAMP;
    return flags;
}

void cImageBgfx::setFilter(eImageFilter::Enum min, eImageFilter::Enum mag)
{
    if (min == mFilterMin && mag == mFilterMag)
        return;
    cImage::setFilter(min, mag);
    // Without a texture the new filter waits in the fields until createTexture reads them.
    // Sub-images copied the flags when they loaded and do not follow a later change.
    if (mTexture != 0xFFFF)
        mSamplerFlags = computeFlags();
}

void cImageBgfx::setBuffered(bool buffered)
{
    cImage::setBuffered(buffered);
    // Switching buffering on copies nothing by itself; the next raw-pixel load makes the copy.
    if (!buffered)
        freePixels();
}

void cImageBgfx::upload()
{
    if (!mPixels || mTexture == 0xFFFF)
        return;
    // bgfx gets its own copy, so mPixels can be edited again right away.
    bgfx::updateTexture2D({mTexture}, 0, 0, 0, uint16_t(mRect.width), uint16_t(mRect.height),
                          bgfx::copy(mPixels, mPixelBytes));
}

void cImageBgfx::freePixels()
{
    std::free(mPixels);
    mPixels = nullptr;
    mPixelBytes = 0;
}

} // namespace Tovk
