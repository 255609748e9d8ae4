/*
 * Creates textures from encoded images and from raw texels supplied by the caller. loadSTBI passes
 * the bytes through the image guard, checks the size from the header, decodes, flips the rows,
 * builds the mip chain in one block and uploads it. load takes a size, format and flags instead,
 * and makes either a render target or a 2D, 3D or cube texture. Both describe the texture in the
 * member fields first, because getMipCount and levelSize work from those, and both test
 * _ownsHandle after adoptHandle to learn whether creation succeeded.
 */
#include "r3d-bgfx/textures/BoxFilter.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include "Platform/image/ImageGuard.h"
#include "r3d-bgfx/modules/Modules.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace r3dBgfx
{

namespace
{
constexpr int kCubeFaces = 6;
constexpr int kMaxSide = UINT16_MAX; ///< the graphics layer's sizes are 16-bit

bool isPowerOfTwo(int value)
{
    // A power of two has a single bit set, so clearing the lowest one leaves nothing: 8 & 7 is 0,
    // while 6 & 5 is 4. Zero would pass that test too, hence the first condition.
    return value > 0 && (value & (value - 1)) == 0;
}

int maxTextureSize()
{
    // Capping at 65535 keeps the later uint16_t casts from wrapping, even when there are no caps
    // to ask.
    const bgfx::Caps* caps = bgfx::getCaps();
    return caps ? std::min<int>(caps->maxTextureSize, kMaxSide) : kMaxSide;
}

/// Why the image guard refused the bytes.
const char* guardRefusal(const stbi_uc* bytes, size_t size)
{
    // Works by elimination, and only makes sense after admits has returned false: whatever is
    // neither PNG nor TGA is reported as JPEG. Another format refused by the guard would need its
    // own branch here.
    if (platform::ImageGuard::isPng(bytes, size))
        return "Invalid image format (PNG chunk outside the file)";
    if (platform::ImageGuard::isTga(bytes, size))
        return "Invalid image format (TGA file cut short)";
    return "Invalid image format (damaged JPEG Huffman table)";
}

std::string decodeFailure()
{
    // stb keeps only the latest reason, so this has to run before another stb call. The null test
    // matters because adding a null pointer to a std::string is undefined.
    const char* reason = stbi_failure_reason();
    return std::string("Invalid image format (") + (reason ? reason : "") + ")";
}
} // namespace

bool TextureResource::loadSTBI(const char* data, int size)
{
    const stbi_uc* bytes = reinterpret_cast<const stbi_uc*>(data);
    int width = 0;
    int height = 0;
    int channels = 0;
    // Runs before stb is given the bytes; no stb function below sees data the guard refused.
    if (!platform::ImageGuard::admits(bytes, size_t(size)))
    {
        raiseError(guardRefusal(bytes, size_t(size)));
        return false;
    }
    if (stbi_is_hdr_from_memory(bytes, size))
    {
        float* texels = stbi_loadf_from_memory(bytes, size, &width, &height, &channels, 4);
        if (!texels)
        {
            raiseError(decodeFailure().c_str());
            return false;
        }
        stbi_image_free(texels);
        raiseError("Unimplemented: mipmap generation for RGBA16F");
        return false;
    }
    // Reads the header without decoding the pixels, which gives the size check its numbers and the
    // next step its channel count.
    if (!stbi_info_from_memory(bytes, size, &width, &height, &channels))
    {
        raiseError(decodeFailure().c_str());
        return false;
    }
    // Refused before decoding: the layer could not hold it, and its sizes would not fit its fields.
    if (width > maxTextureSize() || height > maxTextureSize())
    {
        raiseError("image larger than the device's textures");
        return false;
    }
    // Grey images stay at one byte per texel; two, three or four channels all become RGBA. The
    // decoder sets channels to the file's own count, not the requested one, so a three-channel
    // file leaves 3 there while its pixels take 4 bytes. Use texelBytes for every size below.
    const int texelBytes = channels == 1 ? 1 : 4;
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &width, &height, &channels, texelBytes);
    if (!pixels)
    {
        raiseError(decodeFailure().c_str());
        return false;
    }

    const int flags = getFlags();
    _format = texelBytes == 1 ? bgfx::TextureFormat::R8 : bgfx::TextureFormat::RGBA8;
    _width = width;
    _height = height;
    _depth = 1;
    _layers = 1;
    _texType = TextureTypes::Tex2D;
    _sRGB = (flags & ResourceFlags::TexSRGB) != 0;
    _hasMipMaps = !(flags & ResourceFlags::NoTexMipmaps);
    // Needs the size, format and _hasMipMaps set above, as do the levelSize calls.
    const int levels = getMipCount();
    if (_hasMipMaps && (!isPowerOfTwo(width) || !isPowerOfTwo(height)))
        Modules::log().write(LogLevel::Error,
                             "Texture resource '%s': mipmapped texture must have pow-2 dimensions!",
                             getName().c_str());

    // One block holds all levels, largest first: a 4x4 RGBA8 image with three levels takes 64 + 16
    // + 4 = 84 bytes.
    uint32_t total = 0;
    for (int level = 0; level < levels; ++level)
        total += levelSize(level);
    _memorySize = total;
    const bgfx::Memory* mem = bgfx::alloc(total);
    // Images are stored top row first; textures are sampled from the bottom row up.
    const size_t pitch = size_t(width) * texelBytes;
    // With height 4, row 0 lands in slot 3 and row 3 in slot 0. This fills level 0 only, and it
    // must come before buildChain, which derives the smaller levels from it.
    for (int row = 0; row < height; ++row)
        std::memcpy(mem->data + size_t(height - 1 - row) * pitch, pixels + size_t(row) * pitch, pitch);
    stbi_image_free(pixels);
    if (BoxFilter::buildChain(mem->data, total, uint32_t(width), uint32_t(height), uint32_t(texelBytes),
                              uint32_t(levels)) != total)
        Modules::log().write(LogLevel::Error, "error in creating mipmap");

    adoptHandle(bgfx::createTexture2D(uint16_t(width), uint16_t(height), uint8_t(levels), _format,
                                      BGFX_TEXTURE_NONE, mem));
    if (!_ownsHandle)
    {
        raiseError("texture cannot be created");
        return false;
    }
    return true;
}

bool TextureResource::load(int width, int height, int depth, bgfx::TextureFormat::Enum format, int flags,
                           const void* data)
{
    if (isLoaded())
        return false;
    // Tested before release, so a refused call leaves the resource as it was.
    if (flags & ResourceFlags::TexSupportMinLod)
    {
        Modules::log().write(LogLevel::Error, "Texture resource '%s': unsupported flag: TexSupportMinLOD",
                             getName().c_str());
        return false;
    }
    // Clears what an earlier failed load may have left, so the fields below start from their
    // defaults.
    release();
    initDefault();
    const int limit = maxTextureSize();
    // Depth has no lower bound here because anything below 2 is treated as a flat texture with
    // depth 1.
    if (width < 1 || height < 1 || width > limit || height > limit || depth > limit)
    {
        raiseError("texture size out of range");
        return false;
    }

    _width = width;
    _height = height;
    _layers = 1;
    // A render target is always a single-level 2D RGBA8 texture; format, depth and data are not
    // used in this branch. The cube and sRGB flags are removed before setFlags, so the stored
    // flags agree with what is created.
    if (flags & ResourceFlags::TexRenderable)
    {
        flags = (flags & ~(ResourceFlags::TexCubemap | ResourceFlags::TexSRGB)) | ResourceFlags::NoTexMipmaps;
        setFlags(flags);
        _texType = TextureTypes::Tex2D;
        _format = bgfx::TextureFormat::RGBA8;
        _depth = 1;
        _hasMipMaps = false;
        static bool noticed = false;
        if (!noticed)
        {
            std::fputs("convert format if applicable\n", stderr);
            noticed = true;
        }
        adoptHandle(bgfx::createTexture2D(uint16_t(width), uint16_t(height), 1, _format, BGFX_TEXTURE_RT));
        if (!_ownsHandle)
        {
            raiseError("texture cannot be created");
            return false;
        }
        _memorySize = uint32_t(width) * uint32_t(height) * 4;
        setFlag(ResourceFlags::Loaded, true);
        return true;
    }

    setFlags(flags);
    // Depth wins over the cubemap flag: a depth of 2 or more gives a 3D texture even with
    // TexCubemap set.
    if (depth >= 2)
        _texType = TextureTypes::Tex3D;
    else if (flags & ResourceFlags::TexCubemap)
        _texType = TextureTypes::TexCube;
    else
        _texType = TextureTypes::Tex2D;
    _format = format;
    _depth = _texType == TextureTypes::Tex3D ? depth : 1;
    _sRGB = (flags & ResourceFlags::TexSRGB) != 0;
    _hasMipMaps = !(flags & ResourceFlags::NoTexMipmaps);
    const int levels = getMipCount();
    uint32_t size = 0;
    for (int level = 0; level < levels; ++level)
        size += levelSize(level);
    if (_texType == TextureTypes::TexCube)
        size *= kCubeFaces;
    // Caught before any memory is requested or copied.
    if (size == 0)
    {
        raiseError("texture format has no size");
        return false;
    }
    // The caller's data must hold at least size bytes, covering all levels and faces, since the
    // length cannot be checked here. A 4x4 RGBA8 cube with three levels needs 84 * 6 = 504.
    const bgfx::Memory* mem = nullptr;
    if (data)
        mem = bgfx::copy(data, size);
    else
    {
        mem = bgfx::alloc(size);
        std::memset(mem->data, 0, size);
    }

    bgfx::TextureHandle handle = {bgfx::kInvalidHandle};
    switch (_texType)
    {
    case TextureTypes::Tex3D:
        handle = bgfx::createTexture3D(uint16_t(width), uint16_t(height), uint16_t(depth), uint8_t(levels),
                                       format, BGFX_TEXTURE_NONE, mem);
        break;
    case TextureTypes::TexCube:
        handle = bgfx::createTextureCube(uint16_t(width), uint8_t(levels), format, BGFX_TEXTURE_NONE, mem);
        break;
    default:
        handle = bgfx::createTexture2D(uint16_t(width), uint16_t(height), uint8_t(levels), format,
                                       BGFX_TEXTURE_NONE, mem);
        break;
    }
    adoptHandle(handle);
    if (!_ownsHandle)
    {
        raiseError("texture cannot be created");
        return false;
    }
    _memorySize = size;
    // Set only on success, and it makes a second load return false at the top. loadUTEX and
    // loadSTBI do not set it themselves.
    setFlag(ResourceFlags::Loaded, true);
    return true;
}

} // namespace r3dBgfx
