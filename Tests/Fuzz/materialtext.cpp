// Material texts come from the game data and from models: any text must load into a material or
// leave it empty, and the material must then take run-time changes, be cloned and be freed with
// the shader and textures it named.
#include "RendererHarness.h"

#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzzsupport::RendererHarness harness;
    auto* material =
        harness.add<r3dBgfx::MaterialResource>(r3dBgfx::ResourceTypes::Material, "fuzz.material");
    if (!material)
        __builtin_trap();
    const bool loaded = material->load(reinterpret_cast<const char*>(data), static_cast<int>(size));
    if (!loaded &&
        (material->getShader() || !material->getSamplers().empty() || !material->getUniforms().empty()))
        __builtin_trap();

    const int samplers = material->getElemCount(r3dBgfx::MaterialResData::SamplerElem);
    const int uniforms = material->getElemCount(r3dBgfx::MaterialResData::UniformElem);
    for (int i = 0; i < samplers; ++i)
    {
        const char* name = material->getParamStr(r3dBgfx::MaterialResData::SampNameStr, i);
        material->getParamI(r3dBgfx::MaterialResData::SampTexResI, i);
        if (!material->setSampler(name, nullptr, 1, false))
            __builtin_trap();
    }
    for (int i = 0; i < uniforms; ++i)
        material->setParamF(r3dBgfx::MaterialResData::UnifValueF, i, 3,
                            material->getParamF(r3dBgfx::MaterialResData::UnifValueF, i, 0));
    material->setShaderFlag("_F07_Fuzz", true);
    material->preloadShaderCombination(1, 2);

    if (loaded)
        if (r3dBgfx::Resource* copy =
                harness.manager().resolveResHandle(harness.manager().cloneResource(*material, "")))
            harness.drop(*copy);
    harness.drop(*material);
    r3dBgfx::Modules::getError();
    return 0;
}
