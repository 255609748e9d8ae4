/*
 * Loads a shader file, answers the flat parameter interface and rebuilds the shader after a device
 * loss. Loading splits the text at its bracketed headers, hands PARAMETERS and CONTEXTS to their
 * parsers and keeps the other sections as code. Contexts and programs are compiled afterwards, on
 * request or for the masks recorded before the load. A failed parse goes through raiseError, which
 * empties the shader, so a caller must return at once and not touch its contents.
 */
#include "r3d-bgfx/shaders/ShaderResource.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/shaders/ShaderFlags.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <cstring>

namespace r3dBgfx
{

// The preambles are shared by all shaders. The two code strings hold the sources of the
// combination being compiled and are overwritten by the next one.
std::string ShaderResource::_vertPreamble;
std::string ShaderResource::_fragPreamble;
std::string ShaderResource::_ctxPreamble;
std::string ShaderResource::_tmpCode0;
std::string ShaderResource::_tmpCode1;

namespace
{
constexpr const char* kParametersSection = "PARAMETERS";
constexpr const char* kContextsSection = "CONTEXTS";

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

/// One "[[name]]" section of a shader file.
struct Section
{
    std::string name;
    const char* begin = nullptr;
    const char* end = nullptr;
};
} // namespace

Resource* ShaderResource::factoryFunc(const std::string& name, int flags)
{
    return new ShaderResource(name, flags);
}

// The texts are read when something is compiled, so contexts and programs that exist already keep
// the old ones until they are compiled again.
void ShaderResource::setPreambles(const char* vert, const char* frag, const char* ctx)
{
    _vertPreamble = vert ? vert : "";
    _fragPreamble = frag ? frag : "";
    _ctxPreamble = ctx ? ctx : "";
}

uint64_t ShaderResource::getFlagMask(const std::string& flagName)
{
    return flagMaskOf(flagName.c_str());
}

ShaderResource::ShaderResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Shader, name, flags)
{
    initDefault();
}

ShaderResource::~ShaderResource()
{
    release();
}

// Only the mask is reset here. The containers are emptied by release, which is why raiseError
// calls both.
void ShaderResource::initDefault()
{
    _contextsFlagMask = 0;
}

// The program handles are stored only in the combinations, so they must be destroyed before the
// programs are cleared. Pointers to context lists, contexts or combinations handed out earlier are
// invalid afterwards.
void ShaderResource::release()
{
    for (ShaderProgram& program : _programs)
        for (ShaderCombination& combination : program.combinations)
            if (bgfx::isValid(combination.program))
                bgfx::destroyProgram(combination.program);
    _contextLists.clear();
    _contextsText.clear();
    _programs.clear();
    _samplers.clear();
    _uniforms.clear();
    _codeSections.clear();
}

bool ShaderResource::raiseError(const std::string& message, int line)
{
    release();
    initDefault();
    if (line >= 0)
        Modules::log().write(LogLevel::Error, "Shader resource '%s': %s (line %i)", getName().c_str(),
                             message.c_str(), line);
    else
        Modules::log().write(LogLevel::Error, "Shader resource '%s': %s", getName().c_str(), message.c_str());
    return false;
}

bool ShaderResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;

    // The copy ends in a zero, which the string searches below need. Text behind an embedded zero
    // is ignored.
    std::string text(data, size_t(size));
    const char* p = text.c_str();
    const char* end = p + std::strlen(p);
    bool metal = bgfx::getRendererType() == bgfx::RendererType::Metal;
    // Metal shader code uses "[[...]]" for its own attributes, so section headers take a third
    // bracket there.
    const char* open = metal ? "[[[" : "[[";
    const char* close = metal ? "]]]" : "]]";
    size_t bracketCount = metal ? 3 : 2;

    // Headers first: a section runs to the next opening brackets or the end of the file.
    std::vector<Section> sections;
    // For "[[VS_MAIN]]" the name is VS_MAIN and the body starts right after the closing brackets.
    // Text before the first header belongs to no section, and a file without headers fails below
    // for its missing PARAMETERS.
    for (const char* header = std::strstr(p, open); header;)
    {
        const char* nameBegin = header + bracketCount;
        const char* nameEnd = nameBegin;
        while (nameEnd < end && *nameEnd != ']' && !isLineBreak(*nameEnd))
            ++nameEnd;
        // The remaining length is compared first, so a name cut off by the end of the file is an
        // error like one broken by a line break.
        if (size_t(end - nameEnd) < bracketCount || std::strncmp(nameEnd, close, bracketCount) != 0)
            return raiseError("Error in section name");
        Section section;
        section.name.assign(nameBegin, nameEnd);
        section.begin = nameEnd + bracketCount;
        header = std::strstr(section.begin, open);
        section.end = header ? header : end;
        sections.push_back(std::move(section));
    }

    bool haveParameters = false;
    bool haveContexts = false;
    for (const Section& section : sections)
    {
        // Each section gets its own writable copy, because the parsers edit their text in place.
        std::string body(section.begin, section.end);
        if (section.name == kParametersSection)
        {
            if (haveParameters)
                return raiseError("More than one PARAMETERS section");
            haveParameters = true;
            if (!parseParametersSection(body.data()))
                return false;
        }
        else if (section.name == kContextsSection)
        {
            if (haveContexts)
                return raiseError("More than one CONTEXTS section");
            haveContexts = true;
            if (!parseContextsSection(body.data(), unsigned(body.size())))
                return false;
        }
        else
        {
            auto code = std::make_unique<CodeResource>(section.name, 0);
            CodeResource& loaded = *code;
            // Sections with equal names are all kept. findCodeSection decides which of them a
            // context gets.
            _codeSections.push_back(std::move(code));
            loaded.load(body.data(), int(body.size()));
        }
    }
    if (!haveParameters)
        return raiseError("Missing PARAMETERS section");
    if (!haveContexts)
        return raiseError("Missing CONTEXTS section");

    // Masks asked for before the data arrived are compiled now.
    std::set<uint64_t> requested = _preLoadList;
    for (uint64_t mask : requested)
        getContextList(mask);
    return true;
}

// The order matters: uniforms are recreated first, since compileCombination compares their handles
// with those the new program uses. The program handles are made invalid before compiling, so that
// compileCombination does not destroy a handle of the lost device.
void ShaderResource::reset(bool release)
{
    if (release)
        return;
    for (ShaderProgram& program : _programs)
        program.compiled = false;
    for (ShaderSampler& sampler : _samplers)
        sampler.sampler = bgfx::createUniform(sampler.id.c_str(), bgfx::UniformType::Int1);
    // A uniform of size 1 is also created as a vec4, since each one is held as four floats.
    for (ShaderUniform& uniform : _uniforms)
        uniform.uniform = bgfx::createUniform(uniform.id.c_str(), bgfx::UniformType::Vec4);
    // The old programs died with the device.
    for (ShaderProgram& program : _programs)
        for (ShaderCombination& combination : program.combinations)
            combination.program = {bgfx::kInvalidHandle};
    compilePrograms();
}

// Ids this class does not know go on to the base class, as do parameters with an index out of
// range in the accessors below.
int ShaderResource::getElemCount(int elem)
{
    switch (elem)
    {
    case ShaderResData::SamplerElement:
        return int(_samplers.size());
    case ShaderResData::UniformElement:
        return int(_uniforms.size());
    default:
        return Resource::getElemCount(elem);
    }
}

int ShaderResource::getParamI(int param, int elemIdx)
{
    if (param == ShaderResData::SamplerDefaultTexture && elemIdx >= 0 && size_t(elemIdx) < _samplers.size())
    {
        const ShaderSampler& sampler = _samplers[size_t(elemIdx)];
        // The result is the texture's handle, with 0 for a sampler that has no default.
        return sampler.defTex ? sampler.defTex.getBase()->getHandle() : 0;
    }
    if (param == ShaderResData::UniformSize && elemIdx >= 0 && size_t(elemIdx) < _uniforms.size())
        return _uniforms[size_t(elemIdx)].size;
    return Resource::getParamI(param, elemIdx);
}

float ShaderResource::getParamF(int param, int elemIdx, int compIdx)
{
    // All four components can be read whatever the uniform's size is. An index outside 0 to 3
    // falls through to the base class.
    if (param == ShaderResData::UniformDefault && elemIdx >= 0 && size_t(elemIdx) < _uniforms.size() &&
        compIdx >= 0 && compIdx < 4)
        return _uniforms[size_t(elemIdx)].defValues[compIdx];
    return Resource::getParamF(param, elemIdx, compIdx);
}

void ShaderResource::setParamF(int param, int elemIdx, int compIdx, float value)
{
    if (param == ShaderResData::UniformDefault && elemIdx >= 0 && size_t(elemIdx) < _uniforms.size() &&
        compIdx >= 0 && compIdx < 4)
    {
        // This changes the shader's stored default and compiles nothing.
        _uniforms[size_t(elemIdx)].defValues[compIdx] = value;
        return;
    }
    Resource::setParamF(param, elemIdx, compIdx, value);
}

const char* ShaderResource::getParamStr(int param, int elemIdx)
{
    // The pointer leads into the stored string, so it is valid only until the samplers or uniforms
    // are cleared or changed.
    if (param == ShaderResData::SamplerName && elemIdx >= 0 && size_t(elemIdx) < _samplers.size())
        return _samplers[size_t(elemIdx)].id.c_str();
    if (param == ShaderResData::UniformName && elemIdx >= 0 && size_t(elemIdx) < _uniforms.size())
        return _uniforms[size_t(elemIdx)].id.c_str();
    return Resource::getParamStr(param, elemIdx);
}

} // namespace r3dBgfx
