/*
 * Shader programs are built here, and materials are turned into the program, state, uniforms and
 * textures of the next draw. createShaderComb compiles a vertex and fragment pair and sorts the
 * uniforms they use into engine-supplied ones, recorded as flags, and others, returned as handles.
 * setMaterial later picks a combination, stores it in _combination, lets commitGeneralUniforms
 * serve the flagged ones, and looks up the rest in the materials. bindSampler does the same for
 * textures, falling back to the view's samplers and then to the shader's default.
 */
#include "r3d-bgfx/materials/MaterialResource.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/scene/LightNode.h"
#include "r3d-bgfx/shaders/ShaderCompiler.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cstring>
#include <string>

namespace r3dBgfx
{

namespace
{

struct GeneralUniformName
{
    const char* name;
    uint32_t flag;
};

// A name found here sets its flag in the combination and is kept out of the handles returned to
// the caller. Without an entry, commitGeneralUniforms would never learn that a shader uses the
// uniform.
constexpr GeneralUniformName kGeneralUniformNames[] = {
    {"lightPos", GeneralUniformFlags::LightPos},
    {"lightDir", GeneralUniformFlags::LightDir},
    {"lightColor", GeneralUniformFlags::LightColor},
    {"shadowSplitDists", GeneralUniformFlags::ShadowSplitDists},
    {"shadowMats", GeneralUniformFlags::ShadowMats},
    {"shadowMapSize", GeneralUniformFlags::ShadowMapSize},
    {"shadowBias", GeneralUniformFlags::ShadowBias},
    {"shadowMap", GeneralUniformFlags::ShadowMap},
    {"s_lightMaskMap", GeneralUniformFlags::LightMaskMap},
    {"u_shadowCascadeTransforms", GeneralUniformFlags::ShadowCascadeTransforms},
};

/// The graphics layer's own uniforms are filled from the view and the draw, never by a caller.
bool isPredefined(const std::string& name)
{
    static const char* const kPredefined[] = {"u_viewRect", "u_viewTexel", "u_view",          "u_invView",
                                              "u_proj",     "u_invProj",   "u_viewProj",      "u_invViewProj",
                                              "u_model",    "u_modelView", "u_modelViewProj", "u_alphaRef4"};
    for (const char* predefined : kPredefined)
        if (name == predefined)
            return true;
    return false;
}

// An unknown type number becomes Vec4, so createUniform is given a valid type.
bgfx::UniformType::Enum uniformTypeOf(uint8_t type)
{
    return type < bgfx::UniformType::Count ? static_cast<bgfx::UniformType::Enum>(type)
                                           : bgfx::UniformType::Vec4;
}

} // namespace

// otherCount goes in as the capacity of others and comes out as the number written; if it is null,
// no handles are returned. Null texts count as empty. The shaders are created before the uniforms
// are listed, because their references keep the listed handles alive. Returns whether a program
// was made.
bool Renderer::createShaderComb(const char* vertexText, const char* fragmentText,
                                ShaderCombination& combination, bgfx::UniformHandle* others,
                                unsigned* otherCount)
{
    std::vector<Uniform> uniforms[2];
    const char* texts[2] = {vertexText ? vertexText : "", fragmentText ? fragmentText : ""};
    const ShaderType::Enum types[2] = {ShaderType::Vertex, ShaderType::Fragment};
    bgfx::ShaderHandle shaders[2] = {{bgfx::kInvalidHandle}, {bgfx::kInvalidHandle}};
    for (int i = 0; i < 2; ++i)
    {
        // The length includes the terminating zero. A null result leaves this stage's shader
        // handle invalid, and the other stage is still compiled.
        const bgfx::Memory* binary =
            compileShader(texts[i], static_cast<unsigned>(std::strlen(texts[i]) + 1), types[i], &uniforms[i]);
        if (binary)
            shaders[i] = bgfx::createShader(binary);
    }

    combination.uniformFlags = 0;
    const unsigned capacity = otherCount ? *otherCount : 0;
    unsigned written = 0;
    for (const std::vector<Uniform>& list : uniforms)
        for (const Uniform& uniform : list)
        {
            bool general = false;
            for (const GeneralUniformName& entry : kGeneralUniformNames)
                if (uniform.name == entry.name)
                {
                    combination.uniformFlags |= entry.flag;
                    general = true;
                }
            if (general || isPredefined(uniform.name) || !others || written >= capacity)
                continue;
            // Creating a uniform of a known name hands back the handle it already has.
            const bgfx::UniformHandle handle =
                bgfx::createUniform(uniform.name.c_str(), uniformTypeOf(uniform.type), uniform.num);
            // A uniform used by both stages turns up in both lists with the same handle; comparing
            // indices keeps it from being returned twice.
            bool listed = false;
            for (unsigned k = 0; k < written; ++k)
                listed = listed || others[k].idx == handle.idx;
            // The program holds the name now; the handle stays alive through the shader's own reference.
            if (bgfx::isValid(handle))
                bgfx::destroyUniform(handle);
            if (!listed && bgfx::isValid(handle))
                others[written++] = handle;
        }
    if (otherCount)
        *otherCount = written;

    // The final argument hands the shaders to the program, which destroys them along with itself.
    // If just one stage succeeded there is no program to own it, so it is destroyed here.
    combination.program = {bgfx::kInvalidHandle};
    if (bgfx::isValid(shaders[0]) && bgfx::isValid(shaders[1]))
        combination.program = bgfx::createProgram(shaders[0], shaders[1], true);
    else
        for (bgfx::ShaderHandle shader : shaders)
            if (bgfx::isValid(shader))
                bgfx::destroyShader(shader);
    return bgfx::isValid(combination.program);
}

// Returns true once everything for the draw is set; stateOut is not written when there is no
// usable program. Where no shader, context or combination is found, _combination ends up null,
// which makes later debug shapes and uniform commits do nothing.
bool Renderer::setMaterial(uint8_t view, MaterialResource* material, MaterialResource* override,
                           unsigned context, LightNode* light, uint64_t state, uint64_t flags,
                           uint64_t* stateOut)
{
    ShaderResource* shader = material ? material->getShader() : nullptr;
    if (!shader)
    {
        _combination = nullptr;
        return false;
    }

    // The override's own flags always count, while the caller's and the material's pass just
    // through its mask. With override flags 1, mask 6, caller 4 and material 8, the result is 1 |
    // (12 & 6) = 5. Without an override the two sets are merged.
    if (override)
        flags = override->getShaderFlags() |
                ((flags | material->getShaderFlags()) & override->getShaderFlagMask());
    else
        flags |= material->getShaderFlags();

    ShaderContext* shaderContext = shader->getContext(context, flags, material);
    if (!shaderContext)
    {
        _combination = nullptr;
        return false;
    }
    ShaderCombination* combination = shader->getCombination(*shaderContext, flags);
    // Stored before the checks and before commitGeneralUniforms, which reads the flags from it.
    _combination = combination;
    if (!combination)
        return false;

    bgfx::setProgram(combination->program);
    if (!bgfx::isValid(combination->program))
        return false;

    commitGeneralUniforms(light);

    // Bits are merged by OR: the shader context can add to the caller's state but not remove from
    // it.
    const uint64_t combinedState = state | shaderContext->state;
    bgfx::setState(combinedState);
    if (stateOut)
        *stateOut = combinedState;

    // In order of precedence: override, drawn material, light's material. At most three, and the
    // light's is left out when it is the drawn one.
    MaterialResource* materials[3];
    int materialCount = 0;
    if (override)
        materials[materialCount++] = override;
    materials[materialCount++] = material;
    if (light && light->getMaterial() && light->getMaterial() != material)
        materials[materialCount++] = light->getMaterial();

    const std::vector<ShaderUniform>& defaults = shader->getUniforms();
    // The first material that has the uniform wins, then the shader's default. If neither supplies
    // a value, nothing is sent and the uniform keeps what it had.
    for (const UniformIndexPair& pair : combination->uniforms)
    {
        const float* value = nullptr;
        for (int m = 0; m < materialCount && !value; ++m)
            for (const MatUniform& uniform : materials[m]->getUniforms())
                if (uniform.handle.idx == pair.handle.idx)
                {
                    value = uniform.values;
                    break;
                }
        if (!value && pair.index >= 0 && static_cast<size_t>(pair.index) < defaults.size())
            value = defaults[static_cast<size_t>(pair.index)].defValues;
        if (value)
            bgfx::setUniform(pair.handle, value, 1);
    }

    for (const UniformIndexPair& pair : combination->samplers)
        bindSampler(view, *shader, pair, materials, materialCount);
    return true;
}

// Looks for a texture in the materials in their given order, then in the view's samplers, then in
// the shader's default. If none has one, the stage is left as it is.
void Renderer::bindSampler(uint8_t view, const ShaderResource& shader, const UniformIndexPair& pair,
                           MaterialResource* const* materials, int materialCount)
{
    // The combination belongs to the drawn material's shader, whose table gives stage and flags.
    const std::vector<ShaderSampler>& samplers = shader.getSamplers();
    if (pair.index < 0 || static_cast<size_t>(pair.index) >= samplers.size())
        return;
    const ShaderSampler* shaderSampler = &samplers[static_cast<size_t>(pair.index)];
    // A negative unit is bound to stage 0.
    const uint8_t stage = static_cast<uint8_t>(shaderSampler->texUnit < 0 ? 0 : shaderSampler->texUnit);
    const uint32_t samplerFlags = shaderSampler->flags;

    // The level of detail and the texture are searched for separately: the first material with an
    // explicit minLOD sets it, even if its own texture is not loaded and a later material supplies
    // the image.
    int lod = -1;
    TextureResource* texture = nullptr;
    for (int m = 0; m < materialCount && !texture; ++m)
        for (const MatSampler& entry : materials[m]->getSamplers())
        {
            if (entry.handle.idx != pair.handle.idx)
                continue;
            if (lod == -1 && entry.minLOD != -1)
                lod = entry.minLOD;
            if (entry.texture && entry.texture->isLoaded())
                texture = entry.texture.get();
            break;
        }

    // Levels -1 (none given) and 0 both mean the full texture; other values ask for the object of
    // that level.
    auto bindTexture = [&](TextureResource* bound)
    {
        const bgfx::TextureHandle handle =
            lod == -1 || lod == 0 ? bound->getTexObject() : bound->getTexObjectLOD(lod);
        bgfx::setTexture(stage, pair.handle, handle, samplerFlags);
    };
    if (texture)
    {
        bindTexture(texture);
        return;
    }
    // The first entry for this sampler ends the search. It holds either a texture, bound at the
    // level found above, or a frame buffer attachment, which has no levels to choose from here.
    for (const ViewSampler& entry : _viewSamplers[view])
    {
        if (entry.sampler.idx != pair.handle.idx)
            continue;
        if (entry.texture)
            bindTexture(entry.texture);
        else
            bgfx::setTexture(stage, pair.handle, entry.frameBuffer, static_cast<uint8_t>(entry.attachment),
                             samplerFlags);
        return;
    }
    if (shaderSampler->defTex)
        bindTexture(shaderSampler->defTex.get());
}

} // namespace r3dBgfx
