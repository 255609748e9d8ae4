/*
 * Recognises DDS, PVR and KTX containers and builds a texture whose size, format and type come
 * from the file itself. checkUTEX looks only at the signature and a minimum length; the real
 * parsing is left to bgfx::createTexture, and loadUTEX fills the fields from the TextureInfo it
 * returns. With TexSupportMinLod the same bytes are loaded repeatedly, each time skipping one more
 * top level, to fill _lodTextures.
 */
#include "r3d-bgfx/textures/TextureResource.h"

#include "r3d-bgfx/modules/Modules.h"

#include <algorithm>
#include <cstring>

namespace r3dBgfx
{

namespace
{
// Each minimum is the format's fixed header plus one byte: a KTX header is a 12-byte identifier
// and thirteen 4-byte fields, so 64 + 1 = 65.
constexpr int kMinDdsSize = 129;
constexpr int kMinPvrSize = 53;
constexpr int kMinKtxSize = 65;
constexpr uint32_t kPvr3Magic = 0x03525650;
constexpr uint8_t kKtxIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr size_t kKtxInternalFormatOffset = 28;
/// The content builder's tag for ETC2-EAC whose blocks are stored as three planes.
constexpr uint32_t kKtxPlanarEtc2Eac = 0x10009278;
constexpr uint32_t kGlCompressedRgba8Etc2Eac = 0x9278;

uint32_t readU32(const void* data)
{
    // Built byte by byte, so alignment and host byte order do not matter: 50 56 52 03 gives
    // 0x03525650.
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}

bool isKtx(const char* data, int size)
{
    return size >= kMinKtxSize && std::memcmp(data, kKtxIdentifier, sizeof(kKtxIdentifier)) == 0;
}

/// A copy of the file for the layer, with the planar tag turned into the standard format; flags
/// receives the texture flag the layer needs to restore the block order.
const bgfx::Memory* containerCopy(const char* data, int size, uint32_t& flags)
{
    const bgfx::Memory* mem = bgfx::copy(data, uint32_t(size));
    flags = BGFX_TEXTURE_NONE;
    // isKtx comes first because it proves the file is long enough to hold bytes 28 to 31.
    if (isKtx(data, size) && readU32(data + kKtxInternalFormatOffset) == kKtxPlanarEtc2Eac)
    {
        // Patches only the copy, low byte first (78 92 00 00); the caller's bytes stay as they
        // were.
        const uint32_t standard = kGlCompressedRgba8Etc2Eac;
        for (int i = 0; i < 4; ++i)
            mem->data[kKtxInternalFormatOffset + i] = uint8_t(standard >> (8 * i));
        flags = BGFX_TEXTURE_ETC2_PLANAR;
    }
    return mem;
}
} // namespace

bool TextureResource::checkUTEX(const char* data, int size)
{
    if (!data)
        return false;
    if (size >= kMinDdsSize && std::memcmp(data, "DDS ", 4) == 0)
        return true;
    if (size >= kMinPvrSize && readU32(data) == kPvr3Magic)
        return true;
    return isKtx(data, size);
}

bool TextureResource::loadUTEX(const char* data, int size)
{
    // The skip is passed on as a uint8_t, where 256 would wrap to 0.
    const int skip = std::clamp(Modules::config().MipSkip, 0, 255);
    uint32_t flags = BGFX_TEXTURE_NONE;
    bgfx::TextureInfo info = {};
    const bgfx::Memory* mem = containerCopy(data, size, flags);
    adoptHandle(bgfx::createTexture(mem, flags, uint8_t(skip), &info));
    if (!_ownsHandle)
    {
        raiseError("texture container cannot be read");
        return false;
    }
    _format = info.format;
    _width = info.width;
    _height = info.height;
    _depth = info.depth;
    _layers = 1;
    _sRGB = (getFlags() & ResourceFlags::TexSRGB) != 0;
    _hasMipMaps = info.numMips > 1;
    _memorySize = info.storageSize >> skip;
    _texType = info.cubeMap     ? TextureTypes::TexCube
               : info.depth > 1 ? TextureTypes::Tex3D
                                : TextureTypes::Tex2D;

    if (getFlags() & ResourceFlags::TexSupportMinLod)
        for (int i = 1; i <= int(info.numMips) - skip; ++i)
        {
            uint32_t variantFlags = BGFX_TEXTURE_NONE;
            // createTexture takes over the memory it is given, so every variant needs a fresh
            // copy.
            const bgfx::Memory* copy = containerCopy(data, size, variantFlags);
            bgfx::TextureHandle variant = bgfx::createTexture(copy, variantFlags, uint8_t(skip + i), nullptr);
            if (!bgfx::isValid(variant))
                break;
            _lodTextures.push_back(variant);
            _memorySize += info.storageSize >> i;
        }

    // Done last so that the factor covers the variants too: at 4 bits per pixel the total grows 32
    // / 4 = 8 times.
    const bgfx::Caps* caps = bgfx::getCaps();
    // The layer decodes a format the GPU lacks to 32-bit texels.
    if (caps && !(caps->formats[_format] & BGFX_CAPS_FORMAT_TEXTURE_2D) && info.bitsPerPixel > 0)
        _memorySize *= 32 / info.bitsPerPixel;
    return true;
}

} // namespace r3dBgfx
