/*
 * Lets a caller write one level of a texture through a scratch buffer. mapStream hands out the
 * buffer and remembers the element; unmapStream turns that element into a face and level, uploads
 * the bytes and, after a write to level 0, has regenerateMips rebuild the smaller levels.
 * _mappedData and _mappedElement carry the state between the two calls, so one mapping can be open
 * at a time.
 */
#include "r3d-bgfx/textures/BoxFilter.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace r3dBgfx
{

namespace
{
constexpr int kCubeFaces = 6;

/// Bytes per texel of the formats whose levels the box filter can build; 0 for the others.
uint32_t filterableTexelBytes(bgfx::TextureFormat::Enum format)
{
    // A new case needs 8-bit channels, since regenerateMips filters byte by byte.
    switch (format)
    {
    case bgfx::TextureFormat::RGBA8:
    case bgfx::TextureFormat::BGRA8:
        return 4;
    case bgfx::TextureFormat::R8:
        return 1;
    default:
        return 0;
    }
}
} // namespace

void* TextureResource::mapStream(int stream, int elemIdx, bool read, bool write)
{
    if (stream != TextureResData::ImgPixelStream)
        return Resource::mapStream(stream, elemIdx, read, write);
    // A null result means nothing was mapped; a mapping that is already open stays valid.
    if (_mappedData || elemIdx < 0 || elemIdx >= getElemCount(TextureResData::ImageElem))
        return nullptr;
    const uint32_t faces = _texType == TextureTypes::TexCube ? kCubeFaces : 1;
    // Sized for level 0, the largest, so a smaller level fits as well.
    _mappedData = Modules::renderer().useScratchBuf(levelSize(0) * faces);
    // -1 marks a mapping without write access, which unmapStream closes without uploading.
    _mappedElement = write ? elemIdx : -1;
    if (read)
    {
        static bool noticed = false;
        if (!noticed)
        {
            std::fputs("support read mapping, must store data in system memory\n", stderr);
            noticed = true;
        }
    }
    return _mappedData;
}

void TextureResource::unmapStream()
{
    // The state is taken and cleared first, so every early return below still leaves the stream
    // unmapped.
    const uint8_t* data = _mappedData;
    const int element = _mappedElement;
    _mappedData = nullptr;
    _mappedElement = -1;
    // A texture showing a default one has nothing of its own to write to.
    if (!data || element < 0 || !_ownsHandle)
        return;
    const int levels = getMipCount();
    // Elements run through all levels of one face before the next: with 10 levels, element 23 is
    // face 2, level 3.
    const int face = element / levels;
    const int level = element % levels;
    if (_texType == TextureTypes::TexCube && face >= kCubeFaces)
        return;
    // Shifting can reach 0 on the shorter side: 16x4 at level 3 gives 2 and 0, and the 0 is raised
    // to 1.
    const uint16_t width = uint16_t(std::max(_width >> level, 1));
    const uint16_t height = uint16_t(std::max(_height >> level, 1));
    // Copied because bgfx may read the memory after this call, when the scratch buffer can hold
    // something else.
    const bgfx::Memory* mem = bgfx::copy(data, levelSize(level));
    switch (_texType)
    {
    case TextureTypes::TexCube:
        bgfx::updateTextureCube(_handle, uint8_t(face), uint8_t(level), 0, 0, width, height, mem);
        break;
    case TextureTypes::Tex3D:
        bgfx::updateTexture3D(_handle, uint8_t(level), 0, 0, 0, width, height,
                              uint16_t(std::max(_depth >> level, 1)), mem);
        break;
    default:
        bgfx::updateTexture2D(_handle, uint8_t(level), 0, 0, width, height, mem);
        break;
    }
    // Replaces the smaller levels of this face, including any written by hand before, so write
    // level 0 first.
    if (_hasMipMaps && level == 0 && _texType != TextureTypes::Tex3D)
        regenerateMips(data, face);
}

void TextureResource::regenerateMips(const uint8_t* base, int face)
{
    // The filter reads whole 8-bit texels; a block-compressed or wider level is not made of them.
    const uint32_t texelBytes = filterableTexelBytes(_format);
    if (texelBytes == 0)
        return;
    const int levels = getMipCount();
    uint32_t width = uint32_t(_width);
    uint32_t height = uint32_t(_height);
    std::vector<uint8_t> previous(base, base + levelSize(0));
    std::vector<uint8_t> next;
    for (int level = 1; level < levels; ++level)
    {
        // Both nextSize calls and halve need the source size; width and height move on only
        // afterwards.
        next.resize(size_t(BoxFilter::nextSize(width)) * BoxFilter::nextSize(height) * texelBytes);
        BoxFilter::halve(previous.data(), width, height, texelBytes, next.data());
        width = BoxFilter::nextSize(width);
        height = BoxFilter::nextSize(height);
        const bgfx::Memory* mem = bgfx::copy(next.data(), uint32_t(next.size()));
        if (_texType == TextureTypes::TexCube)
            bgfx::updateTextureCube(_handle, uint8_t(face), uint8_t(level), 0, 0, uint16_t(width),
                                    uint16_t(height), mem);
        else
            bgfx::updateTexture2D(_handle, uint8_t(level), 0, 0, uint16_t(width), uint16_t(height), mem);
        // The level just built becomes the source of the next one, and the old buffer is reused.
        previous.swap(next);
    }
}

} // namespace r3dBgfx
