/*
 * Manages which graphics-layer handle a texture resource shows, whether it must destroy that
 * handle, and the sizes it reports. Three default textures, created by initializationFunc, are
 * shared by the instances; a resource shows the one for its type until adoptHandle gives it a
 * handle of its own. _ownsHandle records which case holds, and release, read and getTexObjectLOD
 * depend on it. Going back to the default means release first, then initDefault.
 */
#include "r3d-bgfx/textures/TextureResource.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace r3dBgfx
{

bgfx::TextureHandle TextureResource::defTex2DObject = {bgfx::kInvalidHandle};
bgfx::TextureHandle TextureResource::defTex3DObject = {bgfx::kInvalidHandle};
bgfx::TextureHandle TextureResource::defTexCubeObject = {bgfx::kInvalidHandle};

namespace
{
constexpr int kDefaultSize = 4;
constexpr uint8_t kDefaultTexel[4] = {255, 160, 128, 255};
constexpr int kCubeFaces = 6;

const bgfx::Memory* defaultTexels(int texels)
{
    const bgfx::Memory* mem = bgfx::alloc(uint32_t(texels) * 4);
    for (int i = 0; i < texels; ++i)
        std::memcpy(mem->data + size_t(i) * 4, kDefaultTexel, 4);
    return mem;
}

void destroyIfValid(bgfx::TextureHandle& handle)
{
    if (bgfx::isValid(handle))
        bgfx::destroyTexture(handle);
    handle.idx = bgfx::kInvalidHandle;
}
} // namespace

Resource* TextureResource::factoryFunc(const std::string& name, int flags)
{
    return new TextureResource(name, flags);
}

void TextureResource::initializationFunc()
{
    constexpr int kFace = kDefaultSize * kDefaultSize;
    defTex2DObject = bgfx::createTexture2D(kDefaultSize, kDefaultSize, 1, bgfx::TextureFormat::RGBA8,
                                           BGFX_TEXTURE_NONE, defaultTexels(kFace));
    defTexCubeObject = bgfx::createTextureCube(kDefaultSize, 1, bgfx::TextureFormat::RGBA8, BGFX_TEXTURE_NONE,
                                               defaultTexels(kFace * kCubeFaces));
    const bgfx::Caps* caps = bgfx::getCaps();
    // Without 3D support defTex3DObject stays invalid, which releaseFunc tolerates through
    // destroyIfValid.
    if (caps && (caps->supported & BGFX_CAPS_TEXTURE_3D))
        defTex3DObject =
            bgfx::createTexture3D(kDefaultSize, kDefaultSize, kDefaultSize, 1, bgfx::TextureFormat::RGBA8,
                                  BGFX_TEXTURE_NONE, defaultTexels(kFace * kDefaultSize));
}

void TextureResource::releaseFunc()
{
    destroyIfValid(defTex2DObject);
    destroyIfValid(defTex3DObject);
    destroyIfValid(defTexCubeObject);
}

uint32_t TextureResource::getMemoryUsage()
{
    if (!Modules::isInitialized())
        return 0;
    uint32_t total = 0;
    ResourceManager& manager = Modules::resMan();
    // The walk starts from 0, and each resource's own handle then leads to the one after it.
    // Textures reset to a default add 0, since initDefault clears _memorySize.
    for (Resource* res = manager.getNextResource(ResourceTypes::Texture, 0); res;
         res = manager.getNextResource(ResourceTypes::Texture, res->getHandle()))
        total += static_cast<TextureResource*>(res)->_memorySize;
    return total;
}

TextureResource::TextureResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Texture, name, flags)
{
    // The cube flag wins when both are set. The type has to be settled before initDefault, which
    // picks the default texture by it.
    if (flags & ResourceFlags::TexCubemap)
        _texType = TextureTypes::TexCube;
    else if (flags & ResourceFlags::Tex3D)
        _texType = TextureTypes::Tex3D;
    else
        _texType = TextureTypes::Tex2D;
    initDefault();
}

TextureResource::TextureResource(const std::string& name, int width, int height, int depth,
                                 bgfx::TextureFormat::Enum format, int flags, const void* data)
    : TextureResource(name, flags)
{
    load(width, height, depth, format, flags, data);
}

TextureResource::~TextureResource()
{
    release();
}

void TextureResource::initDefault()
{
    _format = bgfx::TextureFormat::RGBA8;
    _sRGB = false;
    _hasMipMaps = true;
    _mappedData = nullptr;
    _mappedElement = -1;
    _memorySize = 0;
    _width = _height = _depth = 0;
    _layers = 0;
    _ownsHandle = false;
    // Overwrites the handle without destroying it, so an owned texture must have gone through
    // release first.
    _handle = defaultTexture();
}

void TextureResource::release()
{
    if (_ownsHandle)
        destroyIfValid(_handle);
    _ownsHandle = false;
    _handle.idx = bgfx::kInvalidHandle;
    for (bgfx::TextureHandle& variant : _lodTextures)
        destroyIfValid(variant);
    _lodTextures.clear();
    _memorySize = 0;
}

bool TextureResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    if (checkUTEX(data, size))
        return loadUTEX(data, size);
    return loadSTBI(data, size);
}

int TextureResource::getElemCount(int elem)
{
    switch (elem)
    {
    case TextureResData::TextureElem:
        return 1;
    case TextureResData::ImageElem:
        return (getMipCount() + 1) * (_texType == TextureTypes::TexCube ? kCubeFaces : 1);
    default:
        return Resource::getElemCount(elem);
    }
}

int TextureResource::getParamI(int param, int elemIdx)
{
    switch (param)
    {
    case TextureResData::TexFormatI:
        return _format;
    case TextureResData::TexSliceCountI:
        return _texType == TextureTypes::TexCube ? kCubeFaces : 1;
    case TextureResData::TexMemSizeI:
        return int(_memorySize);
    case TextureResData::ImgWidthI:
    case TextureResData::ImgHeightI:
        if (elemIdx >= 0 && elemIdx < getElemCount(TextureResData::ImageElem))
        {
            // Uses the same getMipCount() + 1 stride as getElemCount; the two must change
            // together. For a 256 x 256 cube map the stride is 10, so element 21 is level 21 % 10
            // = 1 and reports 256 >> 1 = 128.
            const int level = elemIdx % (getMipCount() + 1);
            const int base = param == TextureResData::ImgWidthI ? _width : _height;
            return std::max(base >> level, 1);
        }
        break;
    default:
        break;
    }
    return Resource::getParamI(param, elemIdx);
}

// buffer needs room for _width * _height * 4 bytes. The ownership, level and format tests come
// first, so readTexture is not called for a request they refuse.
bool TextureResource::read(int level, int& width, int& height, int& bytesPerPixel, void* buffer)
{
    // The layer copies out level 0 at the size it has; a texture showing a default one would fill
    // the caller's buffer with the default's size instead of the size reported here.
    const bool readable = (_format == bgfx::TextureFormat::BGRA8 || _format == bgfx::TextureFormat::RGBA8) &&
                          _ownsHandle && level == 0 && buffer;
    // The layer refuses (with 0) a texture it holds only as a stand-in for a missing format.
    if (!readable || bgfx::readTexture(_handle, buffer) == 0)
    {
        // The sizes are cleared on refusal, so a caller cannot take an earlier value for a result.
        width = height = bytesPerPixel = 0;
        return false;
    }
    width = _width;
    height = _height;
    bytesPerPixel = 4;
    return true;
}

int TextureResource::getMipCount() const
{
    if (!_hasMipMaps)
        return 1;
    // The 1 keeps the logarithm at 0 or above for a texture that has no size yet.
    const int largest = std::max({_width, _height, _depth, 1});
    // 0.6931472 is ln 2, which turns the natural logarithm into log2: a largest side of 300 gives
    // about 8.23, so 8 + 1 = 9 levels.
    return int(std::floor(std::log(float(largest)) / 0.6931472f)) + 1;
}

bgfx::TextureHandle TextureResource::getTexObjectLOD(int level) const
{
    if (!_ownsHandle)
        return defaultTexture();
    if (level <= 0 || _lodTextures.empty())
        return _handle;
    // Entry i serves level i + 1, and the last entry also serves the levels beyond it: with two
    // variants, level 1 gives entry 0, while levels 2 and 5 both give entry 1.
    return _lodTextures[std::min<size_t>(size_t(level), _lodTextures.size()) - 1];
}

void TextureResource::raiseError(const char* message)
{
    release();
    initDefault();
    Modules::log().write(LogLevel::Error, "Texture resource '%s': %s", getName().c_str(), message);
}

void TextureResource::adoptHandle(bgfx::TextureHandle handle)
{
    _handle = handle;
    // An invalid handle is not owned, so a caller can tell from _ownsHandle that creation failed.
    // A handle held before is not destroyed here.
    _ownsHandle = bgfx::isValid(handle);
}

bgfx::TextureHandle TextureResource::defaultTexture() const
{
    switch (_texType)
    {
    case TextureTypes::Tex3D:
        return defTex3DObject;
    case TextureTypes::TexCube:
        return defTexCubeObject;
    default:
        return defTex2DObject;
    }
}

uint32_t TextureResource::levelSize(int level) const
{
    const uint32_t width = uint32_t(std::max(_width >> level, 1));
    const uint32_t height = uint32_t(std::max(_height >> level, 1));
    // Depth shrinks along with the sides only for a 3D texture: 8 x 4 x 2 at level 2 is 2 x 1 x 1,
    // each side held at 1 or more.
    const uint32_t slices = _texType == TextureTypes::Tex3D ? uint32_t(std::max(_depth >> level, 1)) : 1u;
    return uint32_t(bgfx::getImageSize(_format, width, height)) * slices;
}

} // namespace r3dBgfx
