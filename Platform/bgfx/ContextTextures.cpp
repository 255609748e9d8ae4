/*
 * Creates, updates, reads back and destroys textures and frame buffers on ES 2.0. detectFormats
 * notes in mCaps what the device can sample, draw to or have decoded, so it has to run before a
 * texture is made. The creation calls meet in makeTexture, which uploads levels as they are or
 * decoded, or falls back to a render buffer or a single texel. Read-backs and screen shots are
 * queued and carried out later by their finish methods. mStateCache tracks the texture and frame
 * buffer bindings and is invalidated where code binds a frame buffer directly or deletes textures.
 */
#include "Platform/bgfx/Context.h"

#include "Platform/android/log.h"
#include "Platform/bgfx/decode/DecodeImage.h"
#include "Platform/bgfx/decode/PlanarEtc2Eac.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace bgfx
{

namespace
{
constexpr GLenum kTextureMaxAnisotropy = 0x84FE; // GL_TEXTURE_MAX_ANISOTROPY_EXT

constexpr const char* kLogTag = "bgfx";
/// The texel shown where a texture's format is missing on this device.
constexpr uint8_t kStandInTexel[4] = {255, 160, 128, 255};

/// How GL takes the texels of an uncompressed format.
struct PlainFormat
{
    TextureFormat::Enum format;
    GLenum glFormat;
    GLenum glType;
    bool swizzleBgra; ///< ES 2.0 takes no BGRA without an extension; the bytes are swapped on upload.
};

// ES 2.0 wants the internal format equal to the format, so one column serves for both. R8 goes up
// as luminance, which a shader reads as (r, r, r, 1). GL_DEPTH_COMPONENT is also what later code
// tests to tell depth from colour.
constexpr PlainFormat kPlainFormats[] = {
    {TextureFormat::RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, false},
    {TextureFormat::BGRA8, GL_RGBA, GL_UNSIGNED_BYTE, true},
    {TextureFormat::R8, GL_LUMINANCE, GL_UNSIGNED_BYTE, false},
    {TextureFormat::R5G6B5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false},
    {TextureFormat::RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false},
    {TextureFormat::RGB5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false},
    {TextureFormat::RGBA16F, GL_RGBA, GL_HALF_FLOAT_OES, false},
    {TextureFormat::D16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false},
    {TextureFormat::D24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false},
};

/// RGBA and BGRA texels into each other, in place.
void swapRedAndBlue(std::vector<uint8_t>& texels)
{
    // Stops before an incomplete last texel and does nothing for an empty vector. Running it twice
    // restores the input, so it serves both directions.
    for (size_t i = 0; i + 3 < texels.size(); i += 4)
        std::swap(texels[i], texels[i + 2]);
}

GLenum wrapMode(uint32_t flags, uint32_t mirror, uint32_t clamp)
{
    // Clamp wins when both bits are set.
    if (flags & clamp)
        return GL_CLAMP_TO_EDGE;
    if (flags & mirror)
        return GL_MIRRORED_REPEAT;
    return GL_REPEAT;
}
} // namespace

// Fills mCaps.formats in an order that matters: clear, compressed formats, plain colour formats,
// then the pass that adds cube and 3D flags to what is there, then depth. mCaps.supported and
// mHasDepthTexture are read here, so they must be set before.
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
    // Relies on the order of the enum: the loop and the family tests below are ranges, so a format
    // moved within it could be checked against the wrong extension.
    for (int f = TextureFormat::BC1; f < TextureFormat::Unknown; ++f)
    {
        TextureFormat::Enum format = TextureFormat::Enum(f);
        GLint internal = GLint(getTextureFormatInfo(format).glInternalFormat);
        bool supported = std::find(listed, listed + count, internal) != listed + count;
        if (format == TextureFormat::ETC1)
            supported = supported || has("GL_OES_compressed_ETC1_RGB8_texture");
        if (format >= TextureFormat::ASTC4x4 && format <= TextureFormat::ASTC6x6)
            supported = supported || has("GL_KHR_texture_compression_astc_ldr");
        if (format >= TextureFormat::BC1 && format <= TextureFormat::BC3)
            supported = supported || has("GL_EXT_texture_compression_s3tc");
        if (format >= TextureFormat::PTC12 && format <= TextureFormat::PTC14A)
            supported = supported || has("GL_IMG_texture_compression_pvrtc");
        if (format >= TextureFormat::PTC22 && format <= TextureFormat::PTC24)
            supported = supported || has("GL_IMG_texture_compression_pvrtc2");
        // A format the GPU takes gets the real flags; one that can merely be decoded gets the
        // emulated flag, which the cube and 3D pass below does not look for. A format with neither
        // stays at zero.
        if (supported)
            mCaps.formats[format] = BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_CUBE;
        else if (decode::canDecode(format))
            mCaps.formats[format] = BGFX_CAPS_FORMAT_TEXTURE_2D_EMULATED;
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
    // Every colour format that is a texture is a cube map too; a 3D texture with the extension.
    for (int f = TextureFormat::R1; f < TextureFormat::UnknownDepth; ++f)
        if (mCaps.formats[f] & BGFX_CAPS_FORMAT_TEXTURE_2D)
            mCaps.formats[f] |= BGFX_CAPS_FORMAT_TEXTURE_CUBE |
                                ((mCaps.supported & BGFX_CAPS_TEXTURE_3D) ? BGFX_CAPS_FORMAT_TEXTURE_3D : 0);
    // Depth targets: a texture with depth textures, else a render buffer (no sampling).
    mCaps.formats[TextureFormat::D16] =
        mHasDepthTexture ? kTextureAndTarget : BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
    if (mHasDepthTexture || has("GL_OES_depth24"))
        mCaps.formats[TextureFormat::D24] =
            mHasDepthTexture ? kTextureAndTarget : BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER;
}

bool Context::describeFormat(TextureFormat::Enum format, Texture& texture) const
{
    texture.compressed = false;
    texture.swizzleBgra = false;
    texture.decodeOnUpload = false;
    for (const PlainFormat& plain : kPlainFormats)
        if (plain.format == format)
        {
            texture.glFormat = plain.glFormat;
            texture.glType = plain.glType;
            texture.swizzleBgra = plain.swizzleBgra;
            texture.internal = texture.glFormat;
            return (mCaps.formats[format] &
                    (BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_FRAMEBUFFER)) != 0;
        }
    if (!isCompressed(format))
        return false;
    texture.compressed = true;
    texture.internal = getTextureFormatInfo(format).glInternalFormat;
    // A format the GPU lacks is decoded to 8-bit colour on upload.
    texture.decodeOnUpload = !(mCaps.formats[format] & BGFX_CAPS_FORMAT_TEXTURE_2D);
    return !texture.decodeOnUpload || decode::canDecode(format);
}

void Context::texImage(GLenum target, uint8_t mip, GLenum internal, uint16_t width, uint16_t height,
                       uint16_t depth, GLenum format, GLenum type, const void* data)
{
    // The rows are packed without padding. A row of three R5G6B5 texels has 6 bytes, where the
    // default alignment of 4 would make GL step 8 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (target == GL_TEXTURE_3D_OES)
        mTexImage3D(target, mip, internal, width, height, depth, 0, format, type, data);
    else
        glTexImage2D(target, mip, GLint(internal), width, height, 0, format, type, data);
}

// Works on whichever texture is bound, so makeTexture binds before calling. A level goes up as
// plain texels, as compressed blocks or as decoded RGBA; false makes makeTexture throw the whole
// texture away.
bool Context::uploadImage(Texture& texture, GLenum target, uint8_t mip, const ContainerImage& image)
{
    const uint8_t* data = image.data;
    if (!texture.compressed)
    {
        std::vector<uint8_t> swapped;
        if (data && texture.swizzleBgra)
        {
            swapped.assign(data, data + image.size);
            swapRedAndBlue(swapped);
            data = swapped.data();
        }
        texImage(target, mip, texture.internal, image.width, image.height, image.depth, texture.glFormat,
                 texture.glType, data);
        return true;
    }
    // Plain levels may start empty and be filled later by updateTexture; compressed ones cannot,
    // as updateTexture refuses them.
    if (!data)
    {
        reportError("createTexture: a compressed level needs its data");
        return false;
    }
    std::vector<uint8_t> interleaved;
    if ((texture.flags & BGFX_TEXTURE_ETC2_PLANAR) && texture.format == TextureFormat::ETC2A)
    {
        interleaved.resize(image.size);
        if (!decode::restorePlanarEtc2Eac(data, image.size, interleaved.data()))
        {
            reportError("createTexture: planar ETC2-EAC level is not whole blocks");
            return false;
        }
        data = interleaved.data();
    }
    if (!texture.decodeOnUpload)
    {
        // Clears errors left by earlier calls, so that the check after the upload speaks of this
        // level alone.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        if (target == GL_TEXTURE_3D_OES)
            mCompressedTexImage3D(target, mip, texture.internal, image.width, image.height, image.depth, 0,
                                  GLsizei(image.size), data);
        else
            glCompressedTexImage2D(target, mip, texture.internal, image.width, image.height, 0,
                                   GLsizei(image.size), data);
        // Some drivers list a format they then refuse; decoding takes over from then on.
        if (glGetError() == GL_NO_ERROR)
            return true;
        if (!decode::canDecode(texture.format))
        {
            reportError("createTexture: the driver refused the compressed level");
            return false;
        }
        // Kept in the record, so the remaining levels and faces of this texture go straight to the
        // decoder. mCaps is not changed, and the next texture of the format tries the driver
        // again.
        texture.decodeOnUpload = true;
    }
    // Each depth slice is a plane of blocks of its own.
    size_t sliceTexels = size_t(image.width) * image.height;
    size_t sliceBytes = getImageSize(texture.format, image.width, image.height);
    // Four bytes a texel for the whole level: 8x8 with 4 slices makes 1024 bytes, and slice 2
    // starts at 512. The source moves by sliceBytes instead, the compressed size of one slice.
    std::vector<uint8_t> pixels(sliceTexels * 4 * image.depth);
    for (uint16_t z = 0; z < image.depth; ++z)
        if (!decode::decodeImage(texture.format, image.width, image.height, data + z * sliceBytes, sliceBytes,
                                 pixels.data() + z * sliceTexels * 4))
        {
            reportError("createTexture: the compressed level cannot be decoded");
            return false;
        }
    swapRedAndBlue(pixels); // decoded as BGRA; ES 2.0 takes RGBA
    texImage(target, mip, GL_RGBA, image.width, image.height, image.depth, GL_RGBA, GL_UNSIGNED_BYTE,
             pixels.data());
    return true;
}

// Turns the record into a plain RGBA texture of one texel but leaves the requested width and
// height in it. The caller gets a working handle; the standIn mark makes updateTexture drop its
// data, and readTexture and createFrameBuffer refuse the texture.
void Context::uploadStandIn(Texture& texture)
{
    texture.standIn = true;
    texture.compressed = false;
    texture.swizzleBgra = false;
    texture.numMips = 1;
    texture.glFormat = GL_RGBA;
    texture.glType = GL_UNSIGNED_BYTE;
    texture.internal = GL_RGBA;
    if (texture.target == GL_TEXTURE_CUBE_MAP)
        for (GLenum face = 0; face < 6; ++face)
            texImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     kStandInTexel);
    else
        texImage(texture.target, 0, GL_RGBA, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, kStandInTexel);
}

// Checks the limits first, then takes a handle, then makes GL objects, so an early refusal has
// nothing to undo. The record is built in a local and stored once it is complete; a failed upload
// deletes the GL texture and frees the handle.
uint16_t Context::makeTexture(const char* call, GLenum target, const TextureContainer& images, uint8_t skip,
                              uint32_t flags)
{
    // At least one level is left: with 3 levels a skip of 5 becomes 2. The sizes below are those
    // of the first level kept, so 256x64 with a skip of 2 is created as 64x16.
    skip = std::min<uint8_t>(skip, images.numMips() - 1);
    uint16_t width = std::max<uint16_t>(images.width() >> skip, 1);
    uint16_t height = std::max<uint16_t>(images.height() >> skip, 1);
    uint16_t depth = std::max<uint16_t>(images.depth() >> skip, 1);
    // Tested after the skip, so an image of 8192 with a skip of 1 fits a device that takes 4096.
    if (width > mCaps.maxTextureSize || height > mCaps.maxTextureSize || depth > mCaps.maxTextureSize)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: %ux%u is larger than this device takes", call,
                            unsigned(width), unsigned(height));
        return kInvalidHandle;
    }
    if (images.numLayers() > 1)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: this device has no texture arrays", call);
        return kInvalidHandle;
    }
    if (target == GL_TEXTURE_3D_OES && !(mCaps.supported & BGFX_CAPS_TEXTURE_3D))
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: this device has no 3D textures", call);
        return kInvalidHandle;
    }
    Texture texture;
    texture.target = target;
    texture.format = images.format();
    texture.width = width;
    texture.height = height;
    texture.depth = depth;
    texture.numMips = uint8_t(images.numMips() - skip);
    texture.flags = flags;
    bool known = describeFormat(texture.format, texture);
    uint16_t idx = mTextureHandles.alloc();
    if (idx == kInvalidHandle)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: too many textures", call);
        return kInvalidHandle;
    }
    bool writeOnly = (flags & BGFX_TEXTURE_RT_WRITE_ONLY) != 0;
    if (known && texture.glFormat == GL_DEPTH_COMPONENT && (!mHasDepthTexture || writeOnly) &&
        target == GL_TEXTURE_2D)
    {
        // Only usable as an attachment: a render buffer stands in for the texture.
        glGenRenderbuffers(1, &texture.renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, texture.renderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER,
                              texture.format == TextureFormat::D16 ? GL_DEPTH_COMPONENT16 : mDepthInternal,
                              width, height);
        // The id stays 0, which is how updateTexture, readTexture and applySampler recognise that
        // there is no texture to work on.
        mTextures[idx] = texture;
        return idx;
    }
    glGenTextures(1, &texture.id);
    // The uploads and sampler settings that follow go to this binding. It is made through the
    // cache so that the cache knows what is bound.
    mStateCache.bindTexture(0, target, texture.id);
    bool ok = true;
    if (!known)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag,
                            "%s: format %d is not supported on this device; the default texture stands in",
                            call, int(texture.format));
        uploadStandIn(texture);
    }
    else
    {
        for (uint32_t side = 0; side < images.numSides() && ok; ++side)
        {
            GLenum imageTarget =
                target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + side : target;
            for (uint8_t mip = 0; mip < texture.numMips && ok; ++mip)
            {
                // GL level 0 is container level skip, so the two counts run side by side. For a
                // level the container lacks, an image with just its size set is passed on.
                const ContainerImage* found = images.image(side, uint8_t(mip + skip));
                ContainerImage empty;
                empty.width = std::max<uint16_t>(width >> mip, 1);
                empty.height = std::max<uint16_t>(height >> mip, 1);
                empty.depth = std::max<uint16_t>(depth >> mip, 1);
                ok = uploadImage(texture, imageTarget, mip, found ? *found : empty);
            }
        }
    }
    if (!ok)
    {
        glDeleteTextures(1, &texture.id);
        // GL drops the binding of a deleted texture and may hand out its name again, so the cache
        // must forget what it knew.
        mStateCache.invalidate();
        mTextureHandles.free(idx);
        return kInvalidHandle;
    }
    mTextures[idx] = texture;
    applySampler(mTextures[idx], flags);
    return idx;
}

// Shared by the creation calls that take a size. It describes the data as a container, so that
// sized and parsed textures take the same way through makeTexture. mem may be null; if not, it is
// released whether or not a texture came of it.
uint16_t Context::makeTextureOfSize(const char* call, GLenum target, TextureFormat::Enum format,
                                    uint16_t width, uint16_t height, uint16_t depth, uint16_t numLayers,
                                    uint8_t numMips, uint32_t flags, const Memory* mem)
{
    TextureContainer images;
    bool laidOut =
        images.layOut(format, width, height, depth, numLayers, numMips, target == GL_TEXTURE_CUBE_MAP,
                      mem ? mem->data : nullptr, mem ? mem->size : 0);
    uint16_t idx = kInvalidHandle;
    if (!laidOut)
        reportError((std::string(call) + ": size out of range or data shorter than its levels").c_str());
    else
        idx = makeTexture(call, target, images, 0, flags);
    // The container was given the address of this data, so the release waits until the upload is
    // done.
    if (mem)
        release(mem);
    return idx;
}

uint16_t Context::createTexture2D(uint16_t width, uint16_t height, uint8_t numMips, uint16_t numLayers,
                                  TextureFormat::Enum format, uint32_t flags, const Memory* mem)
{
    return makeTextureOfSize("createTexture2D", GL_TEXTURE_2D, format, width, height, 1, numLayers, numMips,
                             flags, mem);
}

uint16_t Context::createTextureCube(uint16_t size, uint8_t numMips, TextureFormat::Enum format,
                                    uint32_t flags, const Memory* mem)
{
    return makeTextureOfSize("createTextureCube", GL_TEXTURE_CUBE_MAP, format, size, size, 1, 1, numMips,
                             flags, mem);
}

uint16_t Context::createTexture3D(uint16_t width, uint16_t height, uint16_t depth, uint8_t numMips,
                                  TextureFormat::Enum format, uint32_t flags, const Memory* mem)
{
    return makeTextureOfSize("createTexture3D", GL_TEXTURE_3D_OES, format, width, height, depth, 1, numMips,
                             flags, mem);
}

// Reads size, format and levels from the container itself and picks the target from them. The
// memory is consumed on success and on failure.
uint16_t Context::createTexture(const Memory* mem, uint32_t flags, uint8_t skip, TextureInfo* info)
{
    if (!mem)
        return kInvalidHandle;
    TextureContainer images;
    bool parsed = images.parse(mem->data, mem->size);
    // Filled in even when parsing failed, with the format Unknown. The sizes are the container's
    // own, without the skip: an image 1024 wide with a skip of 2 reports 1024 while the texture is
    // 256 wide.
    if (info)
    {
        *info = TextureInfo{};
        info->format = parsed ? images.format() : TextureFormat::Unknown;
        info->storageSize = images.storageSize();
        info->width = images.width();
        info->height = images.height();
        info->depth = images.depth();
        info->numMips = images.numMips();
        info->bitsPerPixel = getTextureFormatInfo(info->format).bitsPerPixel;
        info->cubeMap = images.cubeMap();
    }
    uint16_t idx = kInvalidHandle;
    if (!parsed)
        reportError("createTexture: the texture container cannot be read");
    else
    {
        GLenum target = images.cubeMap()     ? GL_TEXTURE_CUBE_MAP
                        : images.depth() > 1 ? GL_TEXTURE_3D_OES
                                             : GL_TEXTURE_2D;
        idx = makeTexture("createTexture", target, images, skip, flags);
    }
    release(mem);
    return idx;
}
// Sets parameters on the bound texture, so the caller must have bound it. samplerFlags remembers
// the last setting, and the GL calls are left out when nothing changed.
void Context::applySampler(Texture& texture, uint32_t flags)
{
    constexpr uint32_t kSamplerBits = 0x7FF | BGFX_TEXTURE_COMPARE_MASK;
    uint32_t wanted = flags & kSamplerBits;
    if (texture.samplerFlags == wanted || texture.id == 0)
        return;
    texture.samplerFlags = wanted;
    GLenum target = texture.target;
    glTexParameteri(target, GL_TEXTURE_WRAP_S,
                    GLint(wrapMode(flags, BGFX_TEXTURE_U_MIRROR, BGFX_TEXTURE_U_CLAMP)));
    glTexParameteri(target, GL_TEXTURE_WRAP_T,
                    GLint(wrapMode(flags, BGFX_TEXTURE_V_MIRROR, BGFX_TEXTURE_V_CLAMP)));
    if (target == GL_TEXTURE_3D_OES)
        glTexParameteri(target, GL_TEXTURE_WRAP_R_OES,
                        GLint(wrapMode(flags, BGFX_TEXTURE_W_MIRROR, BGFX_TEXTURE_W_CLAMP)));
    bool minPoint = flags & BGFX_TEXTURE_MIN_POINT;
    bool magPoint = flags & BGFX_TEXTURE_MAG_POINT;
    bool mipPoint = flags & BGFX_TEXTURE_MIP_POINT;
    // Mipmap filters are used when there are levels to choose from; under them, a texture larger
    // than one texel with a single level would be incomplete. Point sampling within a level and
    // blending between levels gives GL_NEAREST_MIPMAP_LINEAR.
    GLenum minFilter = minPoint ? GL_NEAREST : GL_LINEAR;
    if (texture.numMips > 1)
        minFilter = minPoint ? (mipPoint ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_LINEAR)
                             : (mipPoint ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GLint(minFilter));
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magPoint ? GL_NEAREST : GL_LINEAR);
    if (mHasShadowSamplers && target == GL_TEXTURE_2D)
    {
        uint32_t compare = flags & BGFX_TEXTURE_COMPARE_MASK;
        glTexParameteri(target, GL_TEXTURE_COMPARE_MODE_EXT,
                        compare ? GL_COMPARE_REF_TO_TEXTURE_EXT : GL_NONE);
        if (compare)
            glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC_EXT,
                            compare == BGFX_TEXTURE_COMPARE_LESS ? GL_LESS : GL_LEQUAL);
    }
    if (mHasAnisotropy)
    {
        bool anisotropic = flags & (BGFX_TEXTURE_MIN_ANISOTROPIC | BGFX_TEXTURE_MAG_ANISOTROPIC);
        glTexParameterf(target, kTextureMaxAnisotropy, anisotropic ? mCaps.maxAnisotropy : 1.0f);
    }
}

// Replaces a region of one level. The checks come before GL is touched, and mem is released on
// each path once it is known not to be null.
void Context::updateTexture(const char* call, GLenum target, uint16_t idx, const Region& region,
                            const Memory* mem, uint16_t pitch)
{
    if (!mem)
        return;
    if (!mTextureHandles.isAlive(idx) || mTextures[idx].id == 0)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: stale handle", call);
        release(mem);
        return;
    }
    Texture& texture = mTextures[idx];
    uint32_t levelWidth = std::max(uint32_t(texture.width) >> region.mip, 1u);
    uint32_t levelHeight = std::max(uint32_t(texture.height) >> region.mip, 1u);
    uint32_t levelDepth = std::max(uint32_t(texture.depth) >> region.mip, 1u);
    uint32_t bytesPerPixel = getTextureFormatInfo(texture.format).bitsPerPixel / 8;
    uint32_t rowBytes = uint32_t(region.width) * bytesPerPixel;
    uint32_t stride = pitch == UINT16_MAX ? rowBytes : pitch;
    uint32_t rows = uint32_t(region.height) * region.depth;
    // The sums are made in 32 bits: x 65535 with width 2 gives 65537 and fails, where 16 bits
    // would wrap to 1. The last row needs no padding, so 4 rows of 40 bytes at a stride of 64 need
    // 3 * 64 + 40 = 232 bytes. An empty region skips that test, as rows - 1 would wrap.
    bool inside = texture.target == target && region.mip < texture.numMips &&
                  uint32_t(region.x) + region.width <= levelWidth &&
                  uint32_t(region.y) + region.height <= levelHeight &&
                  uint32_t(region.z) + region.depth <= levelDepth && region.side < 6 && stride >= rowBytes &&
                  (rows == 0 || uint64_t(stride) * (rows - 1) + rowBytes <= mem->size);
    if (texture.standIn)
    {
        // The default texel stays; the caller was told at creation.
        release(mem);
        return;
    }
    if (!inside || texture.compressed || bytesPerPixel == 0)
    {
        __android_log_print(ANDROID_LOG_ERROR, kLogTag, "%s: region outside the texture or data too short",
                            call);
        release(mem);
        return;
    }
    // ES 2.0 itself has no row length setting for uploads, so rows with padding are packed first.
    // The copy can also be swapped in place without touching the caller's memory.
    std::vector<uint8_t> packed(size_t(rowBytes) * rows);
    for (uint32_t row = 0; row < rows; ++row)
        std::memcpy(packed.data() + size_t(row) * rowBytes, mem->data + size_t(row) * stride, rowBytes);
    if (texture.swizzleBgra)
        swapRedAndBlue(packed);
    mStateCache.bindTexture(0, texture.target, texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (target == GL_TEXTURE_3D_OES)
        mTexSubImage3D(target, region.mip, region.x, region.y, region.z, region.width, region.height,
                       region.depth, texture.glFormat, texture.glType, packed.data());
    else
    {
        GLenum imageTarget =
            target == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + region.side : target;
        glTexSubImage2D(imageTarget, region.mip, region.x, region.y, region.width, region.height,
                        texture.glFormat, texture.glType, packed.data());
    }
    release(mem);
}

// Queues the request; finishReadBacks does the reading, so data must stay valid until then. The
// result is the current frame number plus one, or 0 for a refusal.
uint32_t Context::readTexture(uint16_t idx, void* data)
{
    if (!mTextureHandles.isAlive(idx) || mTextures[idx].id == 0 || !data)
    {
        reportError("readTexture: stale handle");
        return 0;
    }
    if (mTextures[idx].target != GL_TEXTURE_2D || mTextures[idx].standIn)
    {
        reportError("readTexture: only 2D textures of a format this device holds are read back");
        return 0;
    }
    // The capacity is the limit: the list is not allowed to grow, so push_back does not allocate.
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
            // Writes four bytes a texel whatever the texture's format, so a 256x128 texture needs
            // room for 131072 bytes at data.
            glReadPixels(0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE, readBack.data);
        }
        else
            reportError("readTexture: the texture cannot be read back");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        // The frame buffer was bound without the cache, which would otherwise go on believing in
        // its old binding.
        mStateCache.invalidate();
    }
    mReadBacks.clear();
}

// kInvalidHandle asks for the default frame buffer. The picture is taken in finishScreenShots,
// which checks the handle again.
void Context::requestScreenShot(uint16_t frameBuffer, const char* filePath)
{
    if (frameBuffer != kInvalidHandle && !mFrameBufferHandles.isAlive(frameBuffer))
    {
        reportError("requestScreenShot: stale frame buffer");
        return;
    }
    if (!filePath || mScreenShots.size() == mScreenShots.capacity())
    {
        reportError("requestScreenShot: refused");
        return;
    }
    mScreenShots.push_back({frameBuffer, filePath});
}

void Context::finishScreenShots()
{
    for (const ScreenShot& shot : mScreenShots)
    {
        GLuint framebuffer = 0;
        uint32_t width = mWidth;
        uint32_t height = mHeight;
        if (shot.frameBuffer != kInvalidHandle)
        {
            // Destroyed since the request: nothing to read.
            if (!mFrameBufferHandles.isAlive(shot.frameBuffer))
                continue;
            const FrameBuffer& fb = mFrameBuffers[shot.frameBuffer];
            // One live texture that is not depth is enough; a frame buffer of depth alone has no
            // colour for glReadPixels to take.
            bool colour = false;
            for (uint8_t i = 0; i < fb.num; ++i)
                colour = colour || (mTextureHandles.isAlive(fb.textures[i].idx) &&
                                    mTextures[fb.textures[i].idx].glFormat != GL_DEPTH_COMPONENT);
            if (!colour)
            {
                reportError("requestScreenShot: the frame buffer has no colour to read");
                continue;
            }
            framebuffer = fb.id;
            width = fb.width;
            height = fb.height;
        }
        uint32_t pitch = width * 4;
        // The buffer is a member and is used again by the next shot. 1280x720 has a pitch of 5120
        // and takes 3686400 bytes.
        mScreenShotPixels.resize(size_t(pitch) * height);
        mStateCache.bindFramebuffer(framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GLsizei(width), GLsizei(height), GL_RGBA, GL_UNSIGNED_BYTE,
                     mScreenShotPixels.data());
        // Handed over as BGRA rows from the bottom up, as the callback's yflip says.
        swapRedAndBlue(mScreenShotPixels);
        if (mCallback)
            mCallback->screenShot(shot.path.c_str(), width, height, pitch, mScreenShotPixels.data(),
                                  uint32_t(mScreenShotPixels.size()), true);
    }
    mScreenShots.clear();
}

// Deletes whichever GL object the slot has, the texture or the render buffer. Frame buffers that
// list the handle are not told, so finishScreenShots and destroyFrameBuffer test their attachments
// with isAlive.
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

// Tests the whole list before taking a handle or making a GL object. On failure the textures stay
// with the caller, even with destroyTextures set.
uint16_t Context::createFrameBuffer(uint8_t num, const TextureHandle* handles, bool destroyTextures)
{
    if (num == 0 || num > 4 || !handles)
    {
        reportError("createFrameBuffer: bad attachments");
        return kInvalidHandle;
    }
    for (uint8_t i = 0; i < num; ++i)
    {
        if (!mTextureHandles.isAlive(handles[i].idx))
        {
            reportError("createFrameBuffer: stale texture handle");
            return kInvalidHandle;
        }
        const Texture& texture = mTextures[handles[i].idx];
        if (texture.target != GL_TEXTURE_2D || texture.standIn)
        {
            reportError("createFrameBuffer: attachments are 2D textures of a format this device holds");
            return kInvalidHandle;
        }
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
        // The size ends up as that of the last handle in the list; ES 2.0 reports attachments of
        // unequal size as incomplete below.
        fb.width = texture.width;
        fb.height = texture.height;
        bool depth = texture.glFormat == GL_DEPTH_COMPONENT;
        GLenum attachment = depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
        if (!depth && colour)
        {
            // The frame buffer is still made. The extra texture is not attached but stays in
            // fb.textures, so frameBufferTexture returns it and destroyTextures covers it too.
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
    // A texture may have been destroyed on its own or be listed twice, so the handle is tested
    // before destroyTexture, which would report it as stale.
    if (fb.destroyTextures)
        for (uint8_t i = 0; i < fb.num; ++i)
            if (mTextureHandles.isAlive(fb.textures[i].idx))
                destroyTexture(fb.textures[i].idx);
    // Views go back to kInvalidHandle before the slot is freed, or they would point at whichever
    // frame buffer takes the index next.
    for (View& view : mViews)
        if (view.frameBuffer == idx)
            view.frameBuffer = kInvalidHandle;
    mStateCache.invalidate();
    fb = FrameBuffer();
    mFrameBufferHandles.free(idx);
}

} // namespace bgfx
