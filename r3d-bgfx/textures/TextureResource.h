#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/resources/Resource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

/// Element and parameter ids of a texture.
struct TextureResData
{
    enum Enum
    {
        TextureElem = 700,    ///< the texture itself; count 1
        ImageElem = 701,      ///< one per level and face: (levels + 1), times 6 for a cube map
        TexFormatI = 702,     ///< graphics-layer texture format
        TexSliceCountI = 703, ///< faces: 6 for a cube map, else 1
        TexMemSizeI = 704,    ///< estimated GPU bytes
        ImgWidthI = 705,      ///< of image element e: base width >> (e mod (levels + 1)), at least 1
        ImgHeightI = 706,
        ImgPixelStream = 707 ///< mapped pixels of one image element
    };
};

/// What a texture's graphics-layer object is.
struct TextureTypes
{
    enum Enum
    {
        Tex2D = 0, ///< also texture arrays
        Tex3D = 1,
        TexCube = 2
    };
};

/// One texture of the graphics layer and its lower-detail variants. It comes from a container
/// file (DDS, KTX, PVR), an image file (PNG, JPEG and the other 8-bit formats of the image
/// library), a list of images forming an array, or is made in code (render targets, textures
/// filled through the pixel stream). Until it holds a texture of its own it shows the default
/// texture of its type.
class TextureResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);
    /// Creates the default textures: 4 x 4 (x 4), every texel (255, 160, 128, 255).
    static void initializationFunc();
    static void releaseFunc();
    /// Bytes of all texture resources on the GPU, by their estimate.
    static uint32_t getMemoryUsage();

    TextureResource(const std::string& name, int flags);
    /// A texture made in code: load(width, height, depth, format, flags, data) at once.
    TextureResource(const std::string& name, int width, int height, int depth,
                    bgfx::TextureFormat::Enum format, int flags, const void* data);
    ~TextureResource() override;

    void initDefault() override;
    void release() override;
    /// A container when checkUTEX recognises one, else an image file.
    bool load(const char* data, int size) override;
    /// A texture array of count images (containers or image files), layer i from image i.
    bool load(int count, const char* const* datas, const int* sizes);
    /// Fills the texture in code: a render target with flag TexRenderable, else a 2D, 3D or
    /// cube texture of the given pixels (every level and face, packed) or of zeros.
    bool load(int width, int height, int depth, bgfx::TextureFormat::Enum format, int flags,
              const void* data);

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;
    /// Pixel stream 707 of an image element: a renderer scratch buffer the size of the base level.
    void* mapStream(int stream, int elemIdx, bool read, bool write) override;
    /// Uploads a stream mapped for writing; a written level 0 regenerates the levels below it.
    void unmapStream() override;

    /// Base level's size and 4 bytes per pixel, and the level asked of the graphics layer into
    /// buffer (there after the next frame); only RGBA8 and BGRA8 textures, else zeros and false.
    bool read(int level, int& width, int& height, int& bytesPerPixel, void* buffer);

    /// 1 without mipmaps, else floor(log2(largest side)) + 1.
    int getMipCount() const;
    /// The texture to sample from mip level `level` on: a lower-detail variant when there are any.
    bgfx::TextureHandle getTexObjectLOD(int level) const;
    bgfx::TextureHandle getTexObject() const { return getTexObjectLOD(0); }

    int getTexType() const { return _texType; }
    bgfx::TextureFormat::Enum getFormat() const { return _format; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getDepth() const { return _depth; }
    int getLayers() const { return _layers; }
    bool isSRGB() const { return _sRGB; }
    bool hasMipMaps() const { return _hasMipMaps; }
    uint32_t getMemorySize() const { return _memorySize; }
    size_t getLodTextureCount() const { return _lodTextures.size(); }

    /// True for a DDS (over 128 bytes), PVR version 3 (53 bytes or more) or KTX 1.1 (over 64 bytes) file.
    static bool checkUTEX(const char* data, int size);

private:
    /// A container the layer cannot read fails and shows the default texture.
    bool loadUTEX(const char* data, int size);
    bool loadSTBI(const char* data, int size);
    /// Empties the texture (it shows its default) and logs the message under its name.
    void raiseError(const char* message);
    /// Same for the messages the array loader words with the resource's name and type.
    void raiseArrayError(const char* format);
    void adoptHandle(bgfx::TextureHandle handle);
    bgfx::TextureHandle defaultTexture() const;
    /// Bytes of one level of one face (all depth slices).
    uint32_t levelSize(int level) const;
    void regenerateMips(const uint8_t* base, int face);

    static bgfx::TextureHandle defTex2DObject;
    static bgfx::TextureHandle defTex3DObject;
    static bgfx::TextureHandle defTexCubeObject;

    int _texType = TextureTypes::Tex2D;
    bgfx::TextureFormat::Enum _format = bgfx::TextureFormat::RGBA8;
    bgfx::TextureHandle _handle = {bgfx::kInvalidHandle};
    std::vector<bgfx::TextureHandle> _lodTextures; ///< entry i lacks i + 1 levels more than the main texture
    int _width = 0;
    int _height = 0;
    int _depth = 0;
    int _layers = 0; ///< 1 unless an array
    bool _sRGB = false;
    bool _hasMipMaps = true;
    uint8_t* _mappedData = nullptr; ///< the renderer's scratch buffer while a stream is mapped
    int _mappedElement = -1;        ///< image element mapped for writing; -1 when none
    uint32_t _memorySize = 0;       ///< estimated GPU bytes
    /// Whether _handle was made for this texture. A default texture is shared and never destroyed
    /// here; it is recreated with the device, so a texture that shows it looks it up when asked.
    bool _ownsHandle = false;
};

} // namespace r3dBgfx
