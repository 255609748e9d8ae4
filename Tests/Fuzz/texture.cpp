// Texture containers reach the texture resource whole, from the game's archives and from
// downloads: whatever a file claims to be, loading it must either fail and show the default
// texture or give a texture whose every level the graphics layer uploads, decoding a format the
// device lacks, without reading outside the file.
//
// The first byte of the input chooses how many of the largest levels are skipped (bits 0 and 1),
// whether lower-detail variants are made (bit 2) and which variant is asked for (bits 4 to 7);
// the rest is the file, copied into a buffer of exactly its size. Image files that are no
// container go to the image library, whose reader has a target of its own, and are left out.
#include "RendererHarness.h"
#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;
    if (size < 1 || size - 1 > size_t(INT_MAX))
        return 0;
    const uint8_t options = data[0];
    const int fileSize = int(size - 1);
    auto file = std::make_unique<char[]>(size_t(fileSize > 0 ? fileSize : 1));
    if (fileSize > 0)
        std::memcpy(file.get(), data + 1, size_t(fileSize));
    if (!r3dBgfx::TextureResource::checkUTEX(file.get(), fileSize))
        return 0;

    r3dBgfx::Modules::config().MipSkip = options & 3;
    const int flags = (options & 4) ? r3dBgfx::ResourceFlags::TexSupportMinLod : 0;
    {
        r3dBgfx::TextureResource texture("fuzz", flags);
        const bool loaded = texture.load(file.get(), fileSize);
        if (!loaded && (texture.getMemorySize() != 0 || texture.getLodTextureCount() != 0 ||
                        !bgfx::isValid(texture.getTexObject())))
            __builtin_trap(); // a refused file leaves the default texture alone
        if (loaded)
        {
            const int elements = texture.getElemCount(r3dBgfx::TextureResData::ImageElem);
            for (int e = 0; e < elements; ++e)
                if (texture.getParamI(r3dBgfx::TextureResData::ImgWidthI, e) < 1 ||
                    texture.getParamI(r3dBgfx::TextureResData::ImgHeightI, e) < 1)
                    __builtin_trap();
            if (!bgfx::isValid(texture.getTexObjectLOD(options >> 4)))
                __builtin_trap();
        }
        bgfx::frame();
    }
    r3dBgfx::Modules::config().MipSkip = 0;
    r3dBgfx::Modules::getError();
    return 0;
}
