#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"
#include "Platform/bgfx/decode/DecodeImage.h"
#include "Platform/bgfx/decode/PlanarEtc2Eac.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace bgfx
{

namespace
{
constexpr GLenum kTextureMaxAnisotropy = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY_EXT
constexpr GLenum kEtc2Rgb = 0x9274;
constexpr GLenum kEtc2Rgba = 0x9278;
constexpr GLenum kEtc2Rgb1 = 0x9276;

/// Compressed formats: GL internal format, block size, bytes per block.
struct CompressedFormat
{
    TextureFormat::Enum format;
    GLenum internal;
    uint8_t blockWidth;
    uint8_t blockHeight;
    uint8_t blockBytes;
};

constexpr CompressedFormat kCompressed[] = {
    {TextureFormat::BC1, 0x83F1, 4, 4, 8},       {TextureFormat::BC2, 0x83F2, 4, 4, 16},
    {TextureFormat::BC3, 0x83F3, 4, 4, 16},      {TextureFormat::ETC1, 0x8D64, 4, 4, 8},
    {TextureFormat::ETC2, kEtc2Rgb, 4, 4, 8},    {TextureFormat::ETC2A, kEtc2Rgba, 4, 4, 16},
    {TextureFormat::ETC2A1, kEtc2Rgb1, 4, 4, 8}, {TextureFormat::PTC12, 0x8C01, 8, 4, 8},
    {TextureFormat::PTC14, 0x8C00, 4, 4, 8},     {TextureFormat::PTC12A, 0x8C03, 8, 4, 8},
    {TextureFormat::PTC14A, 0x8C02, 4, 4, 8},    {TextureFormat::ASTC4x4, 0x93B0, 4, 4, 16},
    {TextureFormat::ASTC5x5, 0x93B2, 5, 5, 16},  {TextureFormat::ASTC6x5, 0x93B3, 6, 5, 16},
    {TextureFormat::ASTC6x6, 0x93B4, 6, 6, 16},
};

const CompressedFormat* findCompressed(TextureFormat::Enum format)
{
    for (const CompressedFormat& entry : kCompressed)
        if (entry.format == format)
            return &entry;
    return nullptr;
}

GLenum wrapMode(uint32_t flags, uint32_t mirror, uint32_t clamp)
{
    if (flags & clamp)
        return GL_CLAMP_TO_EDGE;
    if (flags & mirror)
        return GL_MIRRORED_REPEAT;
    return GL_REPEAT;
}
} // namespace

void Context::detectFormats()
{
    std::memset(mCaps.formats, 0, sizeof(mCaps.formats));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    auto has = [extensions](const char* name)
    { return extensions && std::strstr(extensions, name) != nullptr; };
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    count = std::clamp<GLint>(count, 0, 256);
    GLint listed[256] = {};
    if (count > 0)
        glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, listed);
    for (const CompressedFormat& entry : kCompressed)
    {
        bool supported = std::find(listed, listed + count, GLint(entry.internal)) != listed + count;
        if (entry.format == TextureFormat::ETC1 && has("GL_OES_compressed_ETC1_RGB8_texture"))
            supported = true;
        if (entry.format >= TextureFormat::ASTC4x4 && entry.format <= TextureFormat::ASTC6x6 &&
            has("GL_KHR_texture_compression_astc_ldr"))
            supported = true;
        if (supported)
            mCaps.formats[entry.format] = BGFX_CAPS_FORMAT_TEXTURE_2D;
    }
    constexpr uint8_t kTextureAndTarget = BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
    mCaps.formats[TextureFormat::RGBA8] = kTextureAndTarget;
    mCaps.formats[TextureFormat::BGRA8] = kTextureAndTarget;
    mCaps.formats[TextureFormat::R8] = BGFX_CAPS_FORMAT_TEXTURE_2D;
    mCaps.formats[TextureFormat::R5G6B5] = kTextureAndTarget;
    mCaps.formats[TextureFormat::RGBA4] = kTextureAndTarget;
    mCaps.formats[TextureFormat::RGB5A1] = kTextureAndTarget;
    if (has("GL_OES_texture_half_float"))
        mCaps.formats[TextureFormat::RGBA16F] = BGFX_CAPS_FORMAT_TEXTURE_2D;
    // Depth targets: a texture with depth textures, else a render buffer (no sampling).
    mCaps.formats[TextureFormat::D16] =
        mHasDepthTexture ? kTextureAndTarget : BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
    if (mHasDepthTexture || has("GL_OES_depth24"))
        mCaps.formats[TextureFormat::D24] =
            mHasDepthTexture ? kTextureAndTarget : BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
}

bool Context::describeFormat(TextureFormat::Enum format, Texture& texture, bool& compressed,
                             GLenum& internal) const
{
    compressed = false;
    texture.swizzleBgra = false;
    switch (format)
    {
    case TextureFormat::RGBA8:
        texture.glFormat = GL_RGBA;
        texture.glType = GL_UNSIGNED_BYTE;
        break;
    case TextureFormat::BGRA8:
        // ES 2.0 takes no BGRA without an extension; the bytes are swapped on upload.
        texture.glFormat = GL_RGBA;
        texture.glType = GL_UNSIGNED_BYTE;
        texture.swizzleBgra = true;
        break;
    case TextureFormat::R8:
        texture.glFormat = GL_LUMINANCE;
        texture.glType = GL_UNSIGNED_BYTE;
        break;
    case TextureFormat::R5G6B5:
        texture.glFormat = GL_RGB;
        texture.glType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case TextureFormat::RGBA4:
        texture.glFormat = GL_RGBA;
        texture.glType = GL_UNSIGNED_SHORT_4_4_4_4;
        break;
    case TextureFormat::RGB5A1:
        texture.glFormat = GL_RGBA;
        texture.glType = GL_UNSIGNED_SHORT_5_5_5_1;
        break;
    case TextureFormat::RGBA16F:
        texture.glFormat = GL_RGBA;
        texture.glType = GL_HALF_FLOAT_OES;
        break;
    case TextureFormat::D16:
    case TextureFormat::D24:
        texture.glFormat = GL_DEPTH_COMPONENT;
        texture.glType = format == TextureFormat::D16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        break;
    default:
    {
        const CompressedFormat* entry = findCompressed(format);
        if (!entry)
            return false;
        compressed = true;
        internal = entry->internal;
        // A format the GPU lacks is decoded to 8-bit colour on upload.
        texture.decodeOnUpload = !(mCaps.formats[format] & BGFX_CAPS_FORMAT_TEXTURE_2D);
        return !texture.decodeOnUpload || decode::canDecode(format);
    }
    }
    internal = texture.glFormat;
    return (mCaps.formats[format] & (BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER)) !=
           0;
}

bool Context::uploadLevel(Texture& texture, uint8_t mip, uint16_t width, uint16_t height, const uint8_t* data,
                          uint32_t size, bool compressed, GLenum internal)
{
    if (compressed)
    {
        const CompressedFormat* entry = findCompressed(texture.format);
        uint32_t blocks = ((width + entry->blockWidth - 1) / entry->blockWidth) *
                          ((height + entry->blockHeight - 1) / entry->blockHeight);
        uint32_t levelSize = blocks * entry->blockBytes;
        if (!data || size < levelSize)
        {
            reportError("createTexture: level data shorter than its size");
            return false;
        }
        std::vector<uint8_t> interleaved;
        if ((texture.flags & BGFX_TEXTURE_ETC2_PLANAR) && texture.format == TextureFormat::ETC2A)
        {
            interleaved.resize(levelSize);
            if (!decode::restorePlanarEtc2Eac(data, levelSize, interleaved.data()))
            {
                reportError("createTexture: planar ETC2-EAC level is not whole blocks");
                return false;
            }
            data = interleaved.data();
        }
        if (!texture.decodeOnUpload)
        {
            while (glGetError() != GL_NO_ERROR)
            {
            }
            glCompressedTexImage2D(GL_TEXTURE_2D, mip, internal, width, height, 0, GLsizei(levelSize), data);
            // Some drivers list a format they then refuse; decoding takes over from then on.
            if (glGetError() == GL_NO_ERROR)
                return true;
            if (!decode::canDecode(texture.format))
            {
                reportError("createTexture: the driver refused the compressed level");
                return false;
            }
            texture.decodeOnUpload = true;
        }
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        if (!decode::decodeImage(texture.format, width, height, data, levelSize, pixels.data()))
        {
            reportError("createTexture: the compressed level cannot be decoded");
            return false;
        }
        for (size_t i = 0; i + 3 < pixels.size(); i += 4)
            std::swap(pixels[i], pixels[i + 2]); // decoded as BGRA; ES 2.0 takes RGBA
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return true;
    }
    uint32_t bytesPerPixel = texture.glType == GL_UNSIGNED_BYTE
                                 ? (texture.glFormat == GL_LUMINANCE ? 1 : 4)
                                 : (texture.glType == GL_HALF_FLOAT_OES ? 8 : 2);
    if (texture.glFormat == GL_DEPTH_COMPONENT)
        bytesPerPixel = texture.glType == GL_UNSIGNED_SHORT ? 2 : 4;
    uint32_t levelSize = uint32_t(width) * height * bytesPerPixel;
    if (data && size < levelSize)
    {
        reportError("createTexture: level data shorter than its size");
        return false;
    }
    std::vector<uint8_t> swapped;
    if (data && texture.swizzleBgra)
    {
        swapped.assign(data, data + levelSize);
        for (uint32_t i = 0; i + 3 < levelSize; i += 4)
            std::swap(swapped[i], swapped[i + 2]);
        data = swapped.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, mip, GLint(internal), width, height, 0, texture.glFormat, texture.glType,
                 data);
    return true;
}

uint16_t Context::createTexture2D(uint16_t width, uint16_t height, uint8_t numMips,
                                  TextureFormat::Enum format, uint32_t flags, const Memory* mem)
{
    if (width == 0 || height == 0 || width > mCaps.maxTextureSize || height > mCaps.maxTextureSize)
    {
        reportError("createTexture2D: size out of range");
        if (mem)
            release(mem);
        return kInvalidHandle;
    }
    Texture texture;
    texture.format = format;
    texture.width = width;
    texture.height = height;
    texture.numMips = std::max<uint8_t>(numMips, 1);
    texture.flags = flags;
    bool compressed = false;
    GLenum internal = 0;
    if (!describeFormat(format, texture, compressed, internal))
    {
        __android_log_print(ANDROID_LOG_ERROR, "bgfx", "createTexture2D: format %d not supported",
                            int(format));
        if (mem)
            release(mem);
        return kInvalidHandle;
    }
    uint16_t idx = mTextureHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createTexture2D: too many textures");
        if (mem)
            release(mem);
        return kInvalidHandle;
    }
    bool depth = texture.glFormat == GL_DEPTH_COMPONENT;
    if (depth && !mHasDepthTexture)
    {
        // Only usable as an attachment: a render buffer stands in for the texture.
        glGenRenderbuffers(1, &texture.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, texture.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              format == TextureFormat::D16 ? GL_DEPTH_COMPONENT16 : mDepthInternal, width,
                              height);
        mTextures[idx] = texture;
        if (mem)
            release(mem);
        return idx;
    }
    glGenTextures(1, &texture.id);
    mStateCache.bindTexture(0, GL_TEXTURE_2D, texture.id);
    const uint8_t* data = mem ? mem->data : nullptr;
    uint32_t remaining = mem ? mem->size : 0;
    bool ok = true;
    for (uint8_t mip = 0; mip < texture.numMips && ok; ++mip)
    {
        uint16_t w = std::max<uint16_t>(width >> mip, 1);
        uint16_t h = std::max<uint16_t>(height >> mip, 1);
        ok = uploadLevel(texture, mip, w, h, data, remaining, compressed, internal);
        if (data)
        {
            GLint size = 0;
            const CompressedFormat* entry = findCompressed(format);
            if (entry)
                size = GLint(((w + entry->blockWidth - 1) / entry->blockWidth) *
                             ((h + entry->blockHeight - 1) / entry->blockHeight) * entry->blockBytes);
            else
                size = GLint(uint32_t(w) * h *
                             (texture.glFormat == GL_LUMINANCE      ? 1u
                              : texture.glType == GL_UNSIGNED_BYTE  ? 4u
                              : texture.glType == GL_HALF_FLOAT_OES ? 8u
                                                                    : 2u));
            data += std::min<uint32_t>(uint32_t(size), remaining);
            remaining -= std::min<uint32_t>(uint32_t(size), remaining);
            if (remaining == 0 && mip + 1 < texture.numMips)
                data = nullptr; // levels without data are allocated empty
        }
    }
    if (mem)
        release(mem);
    if (!ok)
    {
        glDeleteTextures(1, &texture.id);
        mStateCache.invalidate();
        mTextureHandles.free(idx);
        return kInvalidHandle;
    }
    mTextures[idx] = texture;
    applySampler(mTextures[idx], flags);
    return idx;
}

void Context::applySampler(Texture& texture, uint32_t flags)
{
    constexpr uint32_t kSamplerBits = 0x7FF;
    uint32_t wanted = flags & kSamplerBits;
    if (texture.samplerFlags == wanted || texture.id == 0)
        return;
    texture.samplerFlags = wanted;
    GLenum target = texture.target;
    glTexParameteri(target, GL_TEXTURE_WRAP_S,
                    GLint(wrapMode(flags, BGFX_TEXTURE_U_MIRROR, BGFX_TEXTURE_U_CLAMP)));
    glTexParameteri(target, GL_TEXTURE_WRAP_T,
                    GLint(wrapMode(flags, BGFX_TEXTURE_V_MIRROR, BGFX_TEXTURE_V_CLAMP)));
    bool minPoint = flags & BGFX_TEXTURE_MIN_POINT;
    bool magPoint = flags & BGFX_TEXTURE_MAG_POINT;
    bool mipPoint = flags & BGFX_TEXTURE_MIP_POINT;
    GLenum minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
    if (texture.numMips > 1)
        minFilter = minPoint ? (mipPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR)
                             : (mipPoint ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magPoint ? GL_NEAREST : GL_LINEAR);
    if (mHasAnisotropy)
    {
        bool anisotropic = flags & (BGFX_TEXTURE_MIN_ANISOTROPIC | BGFX_TEXTURE_MAG_ANISOTROPIC);
        glTexParameterf(target, kTextureMaxAnisotropy, anisotropic ? mCaps.maxAnisotropy : 1.0f);
    }
}

void Context::updateTexture2D(uint16_t idx, uint8_t mip, uint16_t x, uint16_t y, uint16_t width,
                              uint16_t height, const Memory* mem, uint16_t pitch)
{
    if (!mem)
        return;
    if (!mTextureHandles.isAlive(idx) || mTextures[idx].id == 0)
    {
        reportError("updateTexture2D: stale handle");
        release(mem);
        return;
    }
    Texture& texture = mTextures[idx];
    uint16_t levelWidth = std::max<uint16_t>(texture.width >> mip, 1);
    uint16_t levelHeight = std::max<uint16_t>(texture.height >> mip, 1);
    uint32_t bytesPerPixel = texture.glFormat == GL_LUMINANCE     ? 1
                             : texture.glType == GL_UNSIGNED_BYTE ? 4
                                                                  : 2;
    uint32_t rowBytes = uint32_t(width) * bytesPerPixel;
    uint32_t stride = pitch == UINT16_MAX ? rowBytes : pitch;
    bool inside = mip < texture.numMips && uint32_t(x) + width <= levelWidth &&
                  uint32_t(y) + height <= levelHeight && stride >= rowBytes &&
                  (height == 0 || uint64_t(stride) * (height - 1) + rowBytes <= mem->size);
    if (!inside || findCompressed(texture.format))
    {
        reportError("updateTexture2D: region outside the texture or data too short");
        release(mem);
        return;
    }
    std::vector<uint8_t> rows(size_t(rowBytes) * height);
    for (uint16_t row = 0; row < height; ++row)
        std::memcpy(rows.data() + size_t(row) * rowBytes, mem->data + size_t(row) * stride, rowBytes);
    if (texture.swizzleBgra)
        for (size_t i = 0; i + 3 < rows.size(); i += 4)
            std::swap(rows[i], rows[i + 2]);
    mStateCache.bindTexture(0, GL_TEXTURE_2D, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, mip, x, y, width, height, texture.glFormat, texture.glType, rows.data());
    release(mem);
}

uint32_t Context::readTexture(uint16_t idx, void* data)
{
    if (!mTextureHandles.isAlive(idx) || mTextures[idx].id == 0 || !data)
    {
        reportError("readTexture: stale handle");
        return 0;
    }
    if (mReadBacks.size() == mReadBacks.capacity())
    {
        reportError("readTexture: too many read-backs this frame");
        return 0;
    }
    mReadBacks.push_back({idx, data});
    return mFrameNumber + 1;
}

void Context::finishReadBacks()
{
    for (const ReadBack& readBack : mReadBacks)
    {
        if (!mTextureHandles.isAlive(readBack.texture))
            continue;
        const Texture& texture = mTextures[readBack.texture];
        // ES 2.0 reads pixels only from a frame buffer, so the texture is attached to one.
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data);
        }
        else
            reportError("readTexture: the texture cannot be read back");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        mStateCache.invalidate();
    }
    mReadBacks.clear();
}

void Context::requestScreenShot(const char* filePath)
{
    if (!filePath || mScreenShots.size() == mScreenShots.capacity())
    {
        reportError("requestScreenShot: refused");
        return;
    }
    mScreenShots.emplace_back(filePath);
}

void Context::finishScreenShots()
{
    if (mScreenShots.empty())
        return;
    uint32_t pitch = mWidth * 4;
    mScreenShotPixels.resize(size_t(pitch) * mHeight);
    mStateCache.bindFramebuffer(0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GLsizei(mWidth), GLsizei(mHeight), GL_RGBA, GL_UNSIGNED_BYTE,
                 mScreenShotPixels.data());
    // Handed over as BGRA rows from the bottom up, as the callback's yflip says.
    for (size_t i = 0; i + 3 < mScreenShotPixels.size(); i += 4)
        std::swap(mScreenShotPixels[i], mScreenShotPixels[i + 2]);
    for (const std::string& path : mScreenShots)
        if (mCallback)
            mCallback->screenShot(path.c_str(), mWidth, mHeight, pitch, mScreenShotPixels.data(),
                                  uint32_t(mScreenShotPixels.size()), true);
    mScreenShots.clear();
}

void Context::destroyTexture(uint16_t idx)
{
    if (!mTextureHandles.isAlive(idx))
    {
        reportError("destroyTexture: stale handle");
        return;
    }
    Texture& texture = mTextures[idx];
    if (texture.id)
        glDeleteTextures(1, &texture.id);
    if (texture.renderbuffer)
        glDeleteRenderbuffers(1, &texture.renderbuffer);
    mStateCache.invalidate();
    texture = Texture();
    mTextureHandles.free(idx);
}

uint16_t Context::createFrameBuffer(uint8_t num, const TextureHandle* handles, bool destroyTextures)
{
    if (num == 0 || num > 4 || !handles)
    {
        reportError("createFrameBuffer: bad attachments");
        return kInvalidHandle;
    }
    for (uint8_t i = 0; i < num; ++i)
        if (!mTextureHandles.isAlive(handles[i].idx))
        {
            reportError("createFrameBuffer: stale texture handle");
            return kInvalidHandle;
        }
    uint16_t idx = mFrameBufferHandles.alloc();
    if (idx == kInvalidHandle)
    {
        reportError("createFrameBuffer: too many frame buffers");
        return kInvalidHandle;
    }
    FrameBuffer fb;
    fb.num = num;
    fb.destroyTextures = destroyTextures;
    glGenFramebuffers(1, &fb.id);
    mStateCache.bindFramebuffer(fb.id);
    bool colour = false;
    for (uint8_t i = 0; i < num; ++i)
    {
        const Texture& texture = mTextures[handles[i].idx];
        fb.textures[i] = handles[i];
        fb.width = texture.width;
        fb.height = texture.height;
        bool depth = texture.glFormat == GL_DEPTH_COMPONENT;
        GLenum attachment = depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
        if (!depth && colour)
        {
            reportError("createFrameBuffer: this device draws to one colour attachment only");
            continue;
        }
        colour = colour || !depth;
        if (texture.renderbuffer)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, texture.renderbuffer);
        else
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture.id, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    mStateCache.bindFramebuffer(0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        __android_log_print(ANDROID_LOG_ERROR, "bgfx", "createFrameBuffer: incomplete (0x%x)",
                            unsigned(status));
        glDeleteFramebuffers(1, &fb.id);
        mFrameBufferHandles.free(idx);
        return kInvalidHandle;
    }
    mFrameBuffers[idx] = fb;
    return idx;
}

TextureHandle Context::frameBufferTexture(uint16_t idx, uint8_t attachment) const
{
    if (!mFrameBufferHandles.isAlive(idx) || attachment >= mFrameBuffers[idx].num)
        return {kInvalidHandle};
    return mFrameBuffers[idx].textures[attachment];
}

void Context::destroyFrameBuffer(uint16_t idx)
{
    if (!mFrameBufferHandles.isAlive(idx))
    {
        reportError("destroyFrameBuffer: stale handle");
        return;
    }
    FrameBuffer& fb = mFrameBuffers[idx];
    glDeleteFramebuffers(1, &fb.id);
    if (fb.destroyTextures)
        for (uint8_t i = 0; i < fb.num; ++i)
            if (mTextureHandles.isAlive(fb.textures[i].idx))
                destroyTexture(fb.textures[i].idx);
    for (View& view : mViews)
        if (view.frameBuffer == idx)
            view.frameBuffer = kInvalidHandle;
    mStateCache.invalidate();
    fb = FrameBuffer();
    mFrameBufferHandles.free(idx);
}

} // namespace bgfx
