/*
 * Builds a texture array from a list of images in two passes. describe first finds the size,
 * format and level count of each image, and the first usable one sets what the others must match.
 * Then the levels are packed, layer after layer, into one memory block: container levels are
 * copied as stored, while image files are decoded and their smaller levels made with BoxFilter.
 * The block goes to the graphics layer; a failed check or creation leads through raiseArrayError
 * back to the default texture.
 */
#include "r3d-bgfx/textures/BoxFilter.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include "Platform/bgfx/TextureContainer.h"
#include "Platform/image/ImageGuard.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace r3dBgfx
{

namespace
{
// Even a single image gives two layers; the second stays zero.
constexpr int kMinLayers = 2;

/// What one given image of an array is: a parsed container, or an image file of one RGBA8 level.
struct ArrayImage
{
    std::unique_ptr<bgfx::TextureContainer> container; ///< null for an image file
    int width = 0;                                     ///< 0: no usable image
    int height = 0;
    int depth = 1;
    int mips = 1;
    bool cubeMap = false;
    bgfx::TextureFormat::Enum format = bgfx::TextureFormat::RGBA8;
};

ArrayImage describe(const char* data, int size)
{
    ArrayImage image;
    if (!data || size <= 0)
        return image;
    auto container = std::make_unique<bgfx::TextureContainer>();
    if (container->parse(data, uint32_t(size)))
    {
        image.width = container->width();
        image.height = container->height();
        image.depth = container->depth();
        image.mips = container->numMips();
        image.cubeMap = container->cubeMap();
        image.format = container->format();
        // The container moves into the result last, because the fields above are read through it.
        // load later copies the levels from there, so the parse is not repeated.
        image.container = std::move(container);
        return image;
    }
    int channels = 0;
    // A damaged image is no image: its bytes never reach the decoder, here or when the layer is filled.
    const stbi_uc* bytes = reinterpret_cast<const stbi_uc*>(data);
    if (!platform::ImageGuard::admits(bytes, size_t(size)) ||
        !stbi_info_from_memory(bytes, size, &image.width, &image.height, &channels))
        image.width = image.height = 0;
    return image;
}

bool isPowerOfTwo(int value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

uint32_t imageBytes(bgfx::TextureFormat::Enum format, int width, int height, int level)
{
    return uint32_t(bgfx::getImageSize(format, uint32_t(std::max(width >> level, 1)),
                                       uint32_t(std::max(height >> level, 1))));
}
} // namespace

bool TextureResource::load(int count, const char* const* datas, const int* sizes)
{
    if (isLoaded())
        return false;
    // Set before the checks and not cleared here on failure, so a failed call also counts as
    // loaded and another call is refused.
    setFlag(ResourceFlags::Loaded, true);

    std::vector<ArrayImage> images;
    // A negative count would turn into a huge size_t.
    images.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        images.push_back(describe(datas ? datas[i] : nullptr, sizes ? sizes[i] : 0));
    const ArrayImage* reference = nullptr;
    for (const ArrayImage& image : images)
        if (image.width != 0)
        {
            reference = &image;
            break;
        }
    if (!reference)
    {
        raiseArrayError("Resource '%s' of type %i: no valid texture found in array.");
        return false;
    }

    if (reference->width > UINT16_MAX || reference->height > UINT16_MAX)
    {
        raiseArrayError("Resource '%s' of type %i: texture array cannot be created.");
        return false;
    }
    _width = reference->width;
    _height = reference->height;
    _depth = 1;
    _format = reference->format;
    // getMipCount works from the three sizes, so they have to be set first.
    const int levels = getMipCount();
    // At least the smallest level is kept: with 9 levels, a MipSkip of 20 becomes 8.
    const int skip = std::clamp(Modules::config().MipSkip, 0, levels - 1);
    if (levels >= 2 && (!isPowerOfTwo(_width) || !isPowerOfTwo(_height)))
    {
        Modules::log().write(LogLevel::Error,
                             "Texture resource '%s': mipmapped texture must have pow-2 dimensions!",
                             getName().c_str());
        raiseArrayError(nullptr);
        return false;
    }
    for (const ArrayImage& image : images)
    {
        if (image.width == 0)
            continue;
        if (image.depth != 1 || image.cubeMap)
        {
            raiseArrayError(
                "Resource '%s' of type %i: unsupported texture array type. Only 2D is supported.");
            return false;
        }
        // Levels are generated here for RGBA8 image files alone, so a container of another format
        // has to bring the full chain.
        if (image.format != bgfx::TextureFormat::RGBA8 && image.mips != levels)
        {
            raiseArrayError("Resource '%s' of type %i: missing required mipmap data.");
            return false;
        }
        if (image.width != _width || image.height != _height || image.format != _format)
        {
            raiseArrayError("Resource '%s' of type %i: array parameter mismatch.");
            return false;
        }
    }

    const int layers = std::max(count, kMinLayers);
    // One layer holds just the kept levels: RGBA8 at 4 x 4 with skip 1 takes 16 + 4 = 20 bytes.
    uint32_t layerBytes = 0;
    for (int level = skip; level < levels; ++level)
        layerBytes += imageBytes(_format, _width, _height, level);
    const uint32_t total = layerBytes * uint32_t(layers);
    const bgfx::Memory* mem = bgfx::alloc(total);
    // Layers without a usable image, and levels that are not filled below, come out as zeros
    // through this.
    std::memset(mem->data, 0, total);
    for (int layer = 0; layer < count; ++layer)
    {
        const ArrayImage& image = images[size_t(layer)];
        uint8_t* out = mem->data + size_t(layer) * layerBytes;
        if (image.width == 0)
            continue;
        if (image.container)
        {
            // A level the container lacks (an RGBA8 one may have fewer) stays zero.
            for (int level = skip; level < levels; ++level)
            {
                const uint32_t bytes = imageBytes(_format, _width, _height, level);
                const bgfx::ContainerImage* stored = image.container->image(0, uint8_t(level));
                if (stored && stored->data && stored->size >= bytes)
                    std::memcpy(out, stored->data, bytes);
                // Advances past a missing level too, so the later ones land at their own offsets.
                out += bytes;
            }
            continue;
        }
        int width = 0;
        int height = 0;
        int channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(datas[layer]), sizes[layer],
                                                &width, &height, &channels, 4);
        if (!pixels || width != _width || height != _height)
        {
            // stbi_image_free accepts null. The layer stays zero and the rest of the array is
            // still built.
            stbi_image_free(pixels);
            Modules::log().write(LogLevel::Error,
                                 "Resource '%s' of type %i: array stbi imagedata parse failed.",
                                 getName().c_str(), getType());
            continue;
        }
        // The whole chain is built in the renderer's scratch buffer; the levels kept are copied out.
        uint32_t chainBytes = 0;
        // Skipped levels count as well, because each level is averaged from the one before.
        for (int level = 0; level < levels; ++level)
            chainBytes += imageBytes(_format, _width, _height, level);
        uint8_t* chain = Modules::renderer().useScratchBuf(chainBytes);
        const size_t pitch = size_t(width) * 4;
        // Rows are stored bottom up: with height 4, decoded row 0 goes to row 3.
        for (int row = 0; row < height; ++row)
            std::memcpy(chain + size_t(height - 1 - row) * pitch, pixels + size_t(row) * pitch, pitch);
        stbi_image_free(pixels);
        BoxFilter::buildChain(chain, chainBytes, uint32_t(width), uint32_t(height), 4, uint32_t(levels));
        // The skipped levels lie at the front: at 4 x 4 with skip 1 the chain is 84 bytes, and the
        // last 20 are copied from offset 64.
        std::memcpy(out, chain + (chainBytes - layerBytes), layerBytes);
    }

    // The first kept level becomes level 0: a width of 256 with skip 2 gives 64 and 9 - 2 = 7
    // levels.
    adoptHandle(bgfx::createTexture2D(uint16_t(std::max(_width >> skip, 1)),
                                      uint16_t(std::max(_height >> skip, 1)), uint8_t(levels - skip),
                                      uint16_t(layers), _format, BGFX_TEXTURE_NONE, mem));
    if (!_ownsHandle)
    {
        raiseArrayError("Resource '%s' of type %i: texture array cannot be created.");
        return false;
    }
    _texType = TextureTypes::Tex2D;
    _layers = layers;
    // Counts the kept levels of all layers, while _width and _height keep the size before
    // skipping.
    _memorySize = total;
    return true;
}

void TextureResource::raiseArrayError(const char* format)
{
    // format must take the name as %s and the type as %i, in that order. Null means the caller has
    // already logged its message.
    if (format)
        Modules::log().write(LogLevel::Error, format, getName().c_str(), getType());
    release();
    initDefault();
    setFlag(ResourceFlags::NoQuery, true);
}

} // namespace r3dBgfx
