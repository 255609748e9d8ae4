#pragma once

#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/resources/SmartResPtr.h"
#include "r3d-bgfx/shaders/CodeResource.h"
#include "r3d-bgfx/shaders/ShaderContext.h"
#include "r3d-bgfx/shaders/ShaderProgram.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace r3dBgfx
{

class MaterialResource;
class TextureResource;
class Tokenizer;

/// A texture input the material system may set.
struct ShaderSampler
{
    bgfx::UniformHandle sampler = {bgfx::kInvalidHandle};
    int type = 0; ///< 0 2D, 1 3D, 2 cube
    SmartResPtr<TextureResource> defTex;
    int texUnit = -1;   ///< -1 until assigned
    uint32_t flags = 0; ///< bgfx texture sampling flags
    std::string id;
};

/// A vec4 input the material system may set.
struct ShaderUniform
{
    bgfx::UniformHandle uniform = {bgfx::kInvalidHandle};
    uint16_t size = 4; ///< 1 or 4
    float defValues[4] = {0, 0, 0, 0};
    std::string id;
};

/// Element and parameter ids of a shader for the flat interface.
struct ShaderResData
{
    enum Enum
    {
        SamplerElement = 600,        ///< element count: samplers
        UniformElement = 601,        ///< element count: uniforms
        SamplerName = 602,           ///< string, per sampler
        SamplerDefaultTexture = 603, ///< int, per sampler: texture handle, 0 when none
        UniformName = 604,           ///< string, per uniform
        UniformSize = 605,           ///< int, per uniform: 1 or 4
        UniformDefault = 606         ///< float, per uniform and component; settable
    };
};

/// A shader file (type 6): named code sections, a PARAMETERS section of samplers and uniforms, and
/// a CONTEXTS section that pairs render passes with code sections and render states. Contexts and
/// programs are compiled lazily, once per distinct mask of the flags that the text names.
class ShaderResource : public Resource
{
public:
    static constexpr int kMaxTexUnits = 11;      ///< units 0 to 10
    static constexpr int kShadowMapTexUnit = 7;  ///< the renderer's shadow map
    static constexpr int kLightMaskTexUnit = 10; ///< the renderer's light mask
    static constexpr int kMaxOtherUniforms = 128;
    static constexpr uint64_t kDefaultContextState = BGFX_STATE_DEFAULT;

    static Resource* factoryFunc(const std::string& name, int flags);
    /// Replaces the texts put before every vertex source, pixel source and CONTEXTS text; null
    /// counts as empty.
    static void setPreambles(const char* vert, const char* frag, const char* ctx);
    /// The bit of a flag name "_Fnn_...", 0 when it names none.
    static uint64_t getFlagMask(const std::string& flagName);

    ShaderResource(const std::string& name, int flags);
    ~ShaderResource() override;

    void initDefault() override;
    void release() override;
    bool load(const char* data, int size) override;
    /// Device loss: release true keeps everything (the handles die with the device); false
    /// recreates the uniforms and recompiles every combination.
    void reset(bool release) override;

    int getElemCount(int elem) override;
    int getParamI(int param, int elemIdx) override;
    float getParamF(int param, int elemIdx, int compIdx) override;
    void setParamF(int param, int elemIdx, int compIdx, float value) override;
    const char* getParamStr(int param, int elemIdx) override;

    /// The contexts for a flag mask, compiled on first request; null when not loaded or when the
    /// CONTEXTS text does not compile under it.
    ShaderContextList* getContextList(uint64_t mask, MaterialResource* material = nullptr);
    ShaderContext* getContext(unsigned contextId, uint64_t mask, MaterialResource* material = nullptr);
    /// The context's program under a mask, compiled on first request; null while the program's
    /// code is incomplete.
    ShaderCombination* getCombination(const ShaderContext& context, uint64_t mask);
    /// Moves the compilation of a mask's combinations from the first draw to now, or to the load.
    void preLoadCombination(uint64_t mask, MaterialResource* material = nullptr);

    void compilePrograms();
    bool compileContexts(ShaderContextList& list);
    void compileCombination(ShaderProgram& program, ShaderCombination& combination);
    /// After code arrived: programs built on it compile again, and any still waiting get a try.
    void recompileProgramsUsing(const CodeResource& code);

    const std::vector<ShaderSampler>& getSamplers() const { return _samplers; }
    const std::vector<ShaderUniform>& getUniforms() const { return _uniforms; }
    const std::deque<ShaderProgram>& getPrograms() const { return _programs; }
    const std::set<uint64_t>& getPreloadSet() const { return _preLoadList; }
    uint64_t getContextsFlagMask() const { return _contextsFlagMask; }

private:
    bool parseParametersSection(char* text);
    bool parseSamplerItems(Tokenizer& tok, ShaderSampler& sampler);
    bool assignTexUnits();
    bool parseContextsSection(char* text, unsigned length);
    bool parseContext(Tokenizer& tok, ShaderContextList& list);
    bool parseBlendMode(Tokenizer& tok, uint64_t& state);
    int findCodeSection(const std::string& name) const;
    std::string sourceOf(const ShaderProgram& program, const ShaderCombination& combination, bool vertex);
    /// Releases, restores the defaults and logs; line -1 for none. Always false.
    bool raiseError(const std::string& message, int line = -1);

    static std::string _vertPreamble;
    static std::string _fragPreamble;
    static std::string _ctxPreamble;
    static std::string _tmpCode0;
    static std::string _tmpCode1;

    /// Callers keep pointers to lists and contexts, so new lists must not move the old ones.
    std::deque<ShaderContextList> _contextLists;
    std::string _contextsText;
    uint64_t _contextsFlagMask = 0;
    std::deque<ShaderProgram> _programs; ///< combinations inside must stay where they are
    std::vector<ShaderSampler> _samplers;
    std::vector<ShaderUniform> _uniforms;
    std::vector<std::unique_ptr<CodeResource>> _codeSections;
    std::set<uint64_t> _preLoadList; ///< masks to compile once loaded; kept across release
};

} // namespace r3dBgfx
