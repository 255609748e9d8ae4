/*
 * Exposes textures, geometries, shaders, materials and pipelines as free functions that take
 * integer handles and plain pointers. A function that works on an existing resource turns the
 * handle into a typed object with resolveRes, passing its own name along, and returns false when
 * nothing comes back; otherwise it forwards the call to the object. r3dCreateTexture goes the
 * other way: it builds an object and gives it to the resource manager in exchange for a handle,
 * with 0 meaning failure. Bad pointers and buffer sizes found here are recorded through
 * Modules::setError.
 */
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/r3dHandles.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

using namespace r3dBgfx;
using namespace r3dBgfx::flat;

namespace
{

/// The graphics layer's format of a texture format id; the two functions differ only in id 14.
bgfx::TextureFormat::Enum textureFormat(int id, bool created)
{
    using F = bgfx::TextureFormat;
    switch (id)
    {
    case 1:
        return F::RGBA8;
    case 2:
        return F::BC1;
    case 3:
        return F::BC2;
    case 4:
        return F::BC3;
    case 5:
        return F::RGBA16F;
    case 6:
        return F::RGBA32F;
    case 8:
        return F::PTC12;
    case 9:
        return F::PTC12A;
    case 10:
        return F::PTC14;
    case 11:
        return F::PTC14A;
    case 12:
        return F::ETC1;
    case 13:
        return F::R8;
    case 14:
        return created ? F::R16 : F::R16F;
    // Id 7 has no case and lands here together with 0, negative ids and ids above 14. Nothing is
    // refused at this point: Unknown goes on to the texture like any other format.
    default:
        return F::Unknown;
    }
}

} // namespace

bool r3dLoadTexture(int texture, int width, int height, int depth, int format, int flags, const void* pixels)
{
    auto* tex = resolveRes<TextureResource>(texture, ResourceTypes::Texture, "r3dLoadTexture");
    return tex && tex->load(width, height, depth, textureFormat(format, false), flags, pixels);
}

bool r3dLoadTextureLayers(int texture, int layerCount, const char* const* layerData, const int* layerSizes)
{
    auto* tex = resolveRes<TextureResource>(texture, ResourceTypes::Texture, "r3dLoadTextureLayers");
    if (!tex)
        return false;
    // A count of zero or less skips this test, so load may then receive null arrays.
    if (layerCount > 0 && (!layerData || !layerSizes))
    {
        Modules::setError("Invalid pointer in r3dLoadTextureLayers");
        return false;
    }
    return tex->load(layerCount, layerData, layerSizes);
}

int r3dCreateTexture(const char* name, int width, int height, int depth, int format, int flags,
                     const void* pixels)
{
    // Tested first because the resource manager is needed below to register the texture.
    if (!Modules::isInitialized())
        return 0;
    auto* tex =
        new TextureResource(str(name), width, height, depth, textureFormat(format, true), flags, pixels);
    const int handle = Modules::resMan().addNonExistingResource(*tex, true);
    // Handle 0 means the manager did not take the object, so it still belongs to this function and
    // would leak. With any other handle it must not be deleted here.
    if (handle == 0)
        delete tex;
    return handle;
}

bool r3dReadTexture(int texture, int slice, int* width, int* height, int* format, void* destination, int size)
{
    auto* tex = resolveRes<TextureResource>(texture, ResourceTypes::Texture, "r3dReadTexture");
    if (!tex)
        return false;
    // The level arrives in the destination later, so a buffer too small for it is refused now
    // rather than written past its end.
    const int levelWidth = std::max(1, tex->getWidth() >> std::max(0, slice));
    const int levelHeight = std::max(1, tex->getHeight() >> std::max(0, slice));
    // The product is taken in 64 bits because 32768 * 32768 * 4 is 2^32, which 32 bits cannot
    // hold.
    if (!destination || size < 0 || int64_t(size) < int64_t(levelWidth) * levelHeight * 4)
    {
        Modules::setError("Invalid buffer in r3dReadTexture");
        return false;
    }
    // Start at 0 so that the outputs below have defined values even when read fails without
    // setting them.
    int w = 0, h = 0, bytesPerPixel = 0;
    const bool ok = tex->read(slice, w, h, bytesPerPixel, destination);
    if (width)
        *width = w;
    if (height)
        *height = h;
    // Receives the bytes per pixel, not one of the format ids that textureFormat takes.
    if (format)
        *format = bytesPerPixel;
    return ok;
}

bool r3dLoadGeometry(int geometry, int vertexCount, int indexCount)
{
    auto* geo = resolveRes<GeometryResource>(geometry, ResourceTypes::Geometry, "r3dLoadGeometry");
    return geo && geo->load(vertexCount, indexCount);
}

void r3dSetShaderPreambles(const char* vertex, const char* pixel, const char* context)
{
    ShaderResource::setPreambles(vertex ? vertex : "", pixel ? pixel : "", context ? context : "");
}

bool r3dShaderPreLoadCombination(int shader, unsigned long long flags)
{
    auto* res = resolveRes<ShaderResource>(shader, ResourceTypes::Shader, "r3dShaderPreLoadCombination");
    if (!res)
        return false;
    // True tells the caller that the handle resolved and the request was passed on; it says
    // nothing about how the compilation went.
    res->preLoadCombination(flags, nullptr);
    return true;
}

bool r3dMaterialCompileShaderCombination(int material, unsigned long long addFlags,
                                         unsigned long long removeFlags)
{
    auto* res = resolveRes<MaterialResource>(material, ResourceTypes::Material,
                                             "r3dMaterialCompileShaderCombination");
    if (!res)
        return false;
    res->preloadShaderCombination(addFlags, removeFlags);
    return true;
}

bool r3dSetMaterialUniform(int material, const char* name, float a, float b, float c, float d, bool create)
{
    auto* res = resolveRes<MaterialResource>(material, ResourceTypes::Material, "r3dSetMaterialUniform");
    return res && res->setUniform(str(name), a, b, c, d, create);
}

bool r3dSetMaterialSampler(int material, const char* name, int texture, int value, bool create)
{
    auto* res = resolveRes<MaterialResource>(material, ResourceTypes::Material, "r3dSetMaterialSampler");
    if (!res)
        return false;
    TextureResource* tex = nullptr;
    // Texture 0 is a valid request and passes a null texture to setSampler. A nonzero handle that
    // does not resolve is an error instead, and leaves the material untouched.
    if (texture != 0)
    {
        tex = resolveRes<TextureResource>(texture, ResourceTypes::Texture, "r3dSetMaterialSampler");
        if (!tex)
            return false;
    }
    return res->setSampler(str(name), tex, value, create);
}

bool r3dRemoveMaterialSampler(int material, const char* name)
{
    auto* res = resolveRes<MaterialResource>(material, ResourceTypes::Material, "r3dRemoveMaterialSampler");
    return res && res->removeSampler(str(name));
}

bool r3dSetMaterialShaderFlag(int material, const char* flagName, bool on)
{
    auto* res = resolveRes<MaterialResource>(material, ResourceTypes::Material, "r3dSetMaterialShaderFlag");
    return res && res->setShaderFlag(str(flagName), on);
}

void r3dSetPipelinePreamble(const char* text)
{
    PipelineResource::setPreamble(str(text));
}

bool r3dResizePipelineBuffers(int pipeline, int width, int height)
{
    auto* res = resolveRes<PipelineResource>(pipeline, ResourceTypes::Pipeline, "r3dResizePipelineBuffers");
    if (!res)
        return false;
    // Negative sizes become 0 before the cast; -1 would otherwise turn into 4294967295.
    res->resize(uint32_t(std::max(0, width)), uint32_t(std::max(0, height)));
    return true;
}

bool r3dGetRenderTargetData(int pipeline, const char* targetName, const char* fileName)
{
    if (pipeline == 0)
    {
        // Reading the back buffer without a pipeline has no implementation.
        static bool reported = false;
        // The message is printed once per process; later calls with pipeline 0 just return false.
        if (!reported)
        {
            reported = true;
            std::fprintf(stderr, "STUBBED: %s at %s (%s:%d)\n", "Implement this", "r3dGetRenderTargetData",
                         __FILE__, __LINE__);
        }
        return false;
    }
    auto* res = resolveRes<PipelineResource>(pipeline, ResourceTypes::Pipeline, "r3dGetRenderTargetData");
    return res && res->getRenderTargetData(str(targetName), str(fileName));
}
