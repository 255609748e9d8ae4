#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/resources/Resource.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace r3dBgfx
{

class ShaderResource;
class TextureResource;
class Tokenizer;

/// Element and parameter ids of a material.
struct MaterialResData
{
    enum Enum
    {
        MaterialElem = 400, ///< the material itself; count 1
        SamplerElem = 401,  ///< count = number of samplers
        UniformElem = 402,  ///< count = number of uniforms
        MatLinkI = 403,     ///< reads 0; cannot be written
        MatShaderI = 404,   ///< shader handle, 0 for none
        SampNameStr = 405,
        SampTexResI = 406, ///< texture handle of a sampler, 0 for none
        UnifNameStr = 407,
        UnifValueF = 408 ///< components 0 to 3
    };
};

/// A named texture sampler of a material.
struct MatSampler
{
    bgfx::UniformHandle handle = {bgfx::kInvalidHandle}; ///< sampler uniform
    SmartResPtr<TextureResource> texture;                ///< none when no "map" was given
    int minLOD = -1;                                     ///< first mip level bound; -1 when none was given
    std::string name;
};

/// A named four-float uniform of a material. Copies share the bgfx uniform.
struct MatUniform
{
    bgfx::UniformHandle handle = {bgfx::kInvalidHandle};
    float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::string name;
};

/// Binds a shader to the values it draws with: shader flags that pick the combination, named
/// samplers and named four-float uniforms. Read from material text, from blocks embedded in model
/// text (load(Tokenizer&)) and changed at run time through the flat interface.
///
/// When this material overrides another one at a draw, the combination's flags are
/// shaderFlags | ((caller's flags | drawn material's flags) & shaderFlagMask).
class MaterialResource : public Resource
{
public:
    static Resource* factoryFunc(const std::string& name, int flags);

    MaterialResource(const std::string& name, int flags);
    ~MaterialResource() override;

    Resource* clone() override;
    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;
    /// Reads entries from a tokenizer that stands inside a model text, up to the "}" that closes them.
    bool load(Tokenizer& tok);
    /// Rebuilding after a device loss creates every bgfx uniform again by name.
    void reset(bool release) override;

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;
    void setParamI(int param, int elemIdx, int value) override;
    float getParamF(int param, int elemIdx, int compIdx) override;
    void setParamF(int param, int elemIdx, int compIdx, float value) override;
    const char* getParamStr(int param, int elemIdx) override;

    /// Sets the first uniform of that name; appends one when there is none and create is set.
    bool setUniform(const std::string& name, float x, float y, float z, float w, bool create);
    bool removeUniform(const std::string& name);
    /// Sets texture and minLOD of the first sampler of that name; appends one when create is set.
    bool setSampler(const std::string& name, TextureResource* texture, int minLOD, bool create);
    bool removeSampler(const std::string& name);
    /// Sets or clears a flag by its name and takes it out of shaderFlagMask; false for a name that
    /// is no flag name.
    bool setShaderFlag(const std::string& name, bool on);
    /// Asks the shader to prepare the combination (shaderFlags | addFlags) & ~removeFlags.
    void preloadShaderCombination(uint64_t addFlags, uint64_t removeFlags);

    ShaderResource* getShader() const;
    uint64_t getShaderFlags() const { return _shaderFlags; }
    uint64_t getShaderFlagMask() const { return _shaderFlagMask; }
    const std::vector<MatSampler>& getSamplers() const { return _samplers; }
    const std::vector<MatUniform>& getUniforms() const { return _uniforms; }

private:
    MaterialResource(const MaterialResource& other);

    /// Reads entries up to the end of the text or a closing "}"; an error text or null.
    const char* parseEntries(Tokenizer& tok);
    const char* parseSampler(Tokenizer& tok, float& reflectionLodFactor);
    const char* parseFloat4(Tokenizer& tok);
    bool raiseError(const std::string& message, int line = -1);

    SmartResPtr<ShaderResource> _shader;
    uint64_t _shaderFlags = 0;         ///< flags the material switches on
    uint64_t _shaderFlagMask = ~0ull;  ///< flags an override lets through; setShaderFlag clears its bits
    std::vector<MatSampler> _samplers; ///< in text order
    std::vector<MatUniform> _uniforms; ///< in text order
};

} // namespace r3dBgfx
