/*
 * Turns material text into a shader reference, shader flag bits, samplers and float4 uniforms, and
 * lets code read and change them afterwards. Both load overloads feed a tokenizer to one entry
 * parser, which hands sampler and float4 entries to their own parsers and resolves shaders and
 * textures through the resource manager. A parse error travels back as a message pointer, and the
 * load then empties the material and reports failure. The named setters and the handle- and
 * index-based parameter methods work on the same sampler and uniform lists that parsing fills.
 * Each entry carries its bgfx uniform handle, which reset creates again from the stored name.
 */
#include "r3d-bgfx/materials/MaterialResource.h"

#include "r3d-bgfx/modules/EngineConfig.h"
#include "r3d-bgfx/modules/EngineLog.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/text/Tokenizer.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <algorithm>
#include <cstring>

namespace r3dBgfx
{

namespace
{

// The parse functions return one of these literals on failure and null on success, so the pointer
// doubles as the result flag and needs no freeing.
constexpr const char* kErrorMaterial = "Error while parsing material";
constexpr const char* kErrorSampler = "Error while parsing sampler";
constexpr const char* kErrorFloat4 = "Error while parsing float4. expected ']'";

// The reflection rule ties these two names together: the sampler's minLOD sets the third component
// of the uniform.
constexpr const char* kReflectionSampler = "reflectionMap";
constexpr const char* kReflectionUniform = "reflectionParams";
/// The reflection map's minLOD that maps to a level factor of 0.
constexpr float kReflectionLodRange = 6.0f;

/// A boolean token ("true" or "false" in any case), consumed; false when the token is neither.
bool readBool(Tokenizer& tok, bool& value)
{
    if (tok.checkToken("true"))
        value = true;
    else if (tok.checkToken("false"))
        value = false;
    else
        return false;
    return true;
}

// In bgfx a sampler is an Int1 uniform that holds the texture stage, so the type here must differ
// from that of the float4 uniforms.
bgfx::UniformHandle createSamplerUniform(const std::string& name)
{
    return bgfx::createUniform(name.c_str(), bgfx::UniformType::Int1, 1);
}

bgfx::UniformHandle createVec4Uniform(const std::string& name)
{
    return bgfx::createUniform(name.c_str(), bgfx::UniformType::Vec4, 1);
}

// Linear search that returns the first match. Parsing appends entries without looking for
// duplicates, so with a name declared twice the setters reach the earlier entry. The pointer goes
// stale as soon as the vector grows or an item is erased.
template <class T> T* findByName(std::vector<T>& items, const std::string& name)
{
    for (T& item : items)
        if (item.name == name)
            return &item;
    return nullptr;
}

// Removes the first match and returns at once, because erase invalidates the iterator. A second
// entry of the same name stays in the list.
template <class T> bool removeByName(std::vector<T>& items, const std::string& name)
{
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->name == name)
        {
            items.erase(it);
            return true;
        }
    return false;
}

/// The resource behind handle when it has the given type, else null.
Resource* resolveTyped(int handle, int type)
{
    // The type check is what makes the static_cast at the call sites valid; a handle of another
    // resource type yields null instead of a wrongly typed pointer.
    Resource* res = Modules::resMan().resolveResHandle(handle);
    return res && res->getType() == type ? res : nullptr;
}

} // namespace

Resource* MaterialResource::factoryFunc(const std::string& name, int flags)
{
    return new MaterialResource(name, flags);
}

MaterialResource::MaterialResource(const std::string& name, int flags)
    : Resource(ResourceTypes::Material, name, flags)
{
    initDefault();
}

// Copies the entries with their uniform handles, so a clone starts with the same bgfx handles as
// its source and creates none. The values live in the copied vectors, so changing them on one
// material leaves the other alone.
MaterialResource::MaterialResource(const MaterialResource& other)
    : Resource(other), _shader(other._shader), _shaderFlags(other._shaderFlags),
      _shaderFlagMask(other._shaderFlagMask), _samplers(other._samplers), _uniforms(other._uniforms)
{
}

MaterialResource::~MaterialResource()
{
    release();
}

ShaderResource* MaterialResource::getShader() const
{
    return _shader.get();
}

Resource* MaterialResource::clone()
{
    return new MaterialResource(*this);
}

// Resets the shader and the flag state but leaves samplers and uniforms alone; release clears
// those before it calls this. A mask of all ones means that setShaderFlag has not touched any flag
// yet.
void MaterialResource::initDefault()
{
    _shader = nullptr;
    _shaderFlags = 0;
    _shaderFlagMask = ~0ull;
}

void MaterialResource::release()
{
    _shader = nullptr;
    _samplers.clear();
    _uniforms.clear();
    initDefault();
}

bool MaterialResource::load(const char* data, int size)
{
    if (!Resource::load(data, size))
        return false;
    // Works on a private copy, since removing comments writes into the text and data is const. The
    // input is taken by size, so it needs no terminator of its own; one is appended here.
    std::string text(data, static_cast<size_t>(size));
    text.push_back('\0');
    // An unclosed block comment simply ends the text.
    removeComments(text.data());
    Tokenizer tok(text.c_str(), kFormatDelimiters);
    if (const char* error = parseEntries(tok))
        return raiseError(error);
    return true;
}

// Reads a material embedded in a larger text. The tokenizer belongs to the caller, and parsing
// stops at the closing brace, so the caller can go on with what follows it.
bool MaterialResource::load(Tokenizer& tok)
{
    // The entries come from the model's text, so the base step only marks the material loaded.
    static const char kEmbedded[] = "";
    if (!Resource::load(kEmbedded, sizeof(kEmbedded)))
        return false;
    if (const char* error = parseEntries(tok))
        return raiseError(error);
    return true;
}

// Reads entries until the text ends or a closing brace appears, and returns null on success.
// Entries may come in any order, and a later Shader entry replaces an earlier one. Results are
// written straight into the members, so after an error the material is half filled until
// raiseError clears it.
const char* MaterialResource::parseEntries(Tokenizer& tok)
{
    // 1 unless a reflection sampler gives a minLOD; only used with the reflection rule on.
    float reflectionLodFactor = 1.0f;
    while (!tok.atEnd())
    {
        if (tok.checkToken("}"))
            break;
        if (tok.checkToken("Shader"))
        {
            if (!tok.checkToken("="))
                return kErrorMaterial;
            std::string name = tok.getToken(nullptr);
            if (name.empty())
                return kErrorMaterial;
            int handle = Modules::resMan().addResource(ResourceTypes::Shader, name, 0, false);
            // A handle that does not resolve to a shader leaves _shader null; that is not a parse
            // error, and the material still loads.
            _shader = static_cast<ShaderResource*>(resolveTyped(handle, ResourceTypes::Shader));
        }
        else if (tok.checkToken("ShaderFlag"))
        {
            const char* name = tok.getIdentifier(nullptr);
            if (!name)
                return kErrorMaterial;
            // A name without a known flag gives mask 0, which makes the entry a no-op here,
            // whereas setShaderFlag reports it by returning false.
            uint64_t mask = ShaderResource::getFlagMask(name);
            tok.checkToken("=");
            bool on = false;
            if (!readBool(tok, on))
                return kErrorMaterial;
            // Parsing only switches bits on: a "false" entry is checked for syntax but does not
            // clear a bit set by an earlier entry. _shaderFlagMask is not changed either; that is
            // left to setShaderFlag.
            if (on)
                _shaderFlags |= mask;
        }
        else if (tok.checkToken("Sampler"))
        {
            if (const char* error = parseSampler(tok, reflectionLodFactor))
                return error;
        }
        else if (tok.checkToken("float4"))
        {
            if (const char* error = parseFloat4(tok))
                return error;
        }
        else
        {
            return kErrorMaterial;
        }
    }

    // Applied after the loop because the uniform may be declared before or after the sampler. With
    // the rule on, the third component from the text is overwritten even when no sampler gave a
    // minLOD; it then becomes 1.
    if (Modules::config().ReflectionLodRule)
        if (MatUniform* params = findByName(_uniforms, kReflectionUniform))
            params->values[2] = reflectionLodFactor;
    return nullptr;
}

// Parses one sampler block whose options may come in any order. The "=" and "{" are optional, but
// the block ends only at "}", and an unknown option is an error.
const char* MaterialResource::parseSampler(Tokenizer& tok, float& reflectionLodFactor)
{
    const char* identifier = tok.getIdentifier(nullptr);
    if (!identifier)
        return kErrorSampler;
    MatSampler sampler;
    sampler.name = identifier;
    sampler.handle = createSamplerUniform(sampler.name);
    tok.checkToken("=");
    tok.checkToken("{");

    // Textures of a renderer that loads none are never offered for loading.
    int textureFlags = Modules::config().LoadTextures ? 0 : static_cast<int>(ResourceFlags::NoQuery);
    std::string map;
    bool hasMap = false;
    for (;;)
    {
        if (tok.checkToken("}"))
            break;
        bool value = false;
        // checkInt handles the key and its number in one call, so the loop goes straight on to the
        // next option.
        if (tok.checkInt("minLOD", sampler.minLOD))
            continue;
        if (tok.checkTokens("mipmaps", "="))
        {
            if (!readBool(tok, value))
                return kErrorSampler;
            if (!value)
                textureFlags |= ResourceFlags::NoTexMipmaps;
        }
        else if (tok.checkTokens("sRGB", "="))
        {
            if (!readBool(tok, value))
                return kErrorSampler;
            if (value)
                textureFlags |= ResourceFlags::TexSRGB;
        }
        else if (tok.checkTokens("map", "="))
        {
            map = tok.getToken(nullptr);
            if (map.empty())
                return kErrorSampler;
            hasMap = true;
        }
        else
        {
            return kErrorSampler;
        }
    }

    // The texture is requested only after the whole block is read, because mipmaps or sRGB may
    // follow map and their flags have to be part of the request. Without a map option the sampler
    // is kept with no texture.
    if (hasMap)
    {
        int handle = Modules::resMan().addResource(ResourceTypes::Texture, map, textureFlags, false);
        sampler.texture = static_cast<TextureResource*>(resolveTyped(handle, ResourceTypes::Texture));
    }
    // A minLOD of -1 counts as not given and leaves the factor alone. Otherwise minLOD 0 gives (6
    // - 0) / 6 = 1, 3 gives 0.5 and 6 gives 0; the clamp keeps 9, which would give -0.5, at 0.
    if (Modules::config().ReflectionLodRule && sampler.name == kReflectionSampler && sampler.minLOD != -1)
        reflectionLodFactor = std::clamp(
            (kReflectionLodRange - static_cast<float>(sampler.minLOD)) / kReflectionLodRange, 0.0f, 1.0f);
    _samplers.push_back(std::move(sampler));
    return nullptr;
}

// Parses a name followed by "= [" and up to four numbers.
const char* MaterialResource::parseFloat4(Tokenizer& tok)
{
    const char* identifier = tok.getIdentifier(nullptr);
    if (!identifier)
        return kErrorFloat4;
    MatUniform uniform;
    uniform.name = identifier;
    if (!tok.checkTokens("=", "["))
        return kErrorFloat4;
    uniform.handle = createVec4Uniform(uniform.name);
    // Stops early at the first thing that is not a number, so "[1, 2]" sets two components and
    // leaves the other two at their defaults. Commas are optional. A fifth number is not consumed
    // and fails the check for "]" below.
    for (int i = 0; i < 4; ++i)
    {
        const char* number = tok.getToken("+-0123456789.eE");
        if (!*number)
            break;
        uniform.values[i] = static_cast<float>(std::strtod(number, nullptr));
        tok.checkToken(",");
    }
    if (!tok.checkToken("]"))
        return kErrorFloat4;
    _uniforms.push_back(std::move(uniform));
    return nullptr;
}

// Drops whatever was parsed so far, so a failed material holds no partial entries, then logs the
// message. A negative line means that no line is known. The result is always false, which lets a
// load return this call directly.
bool MaterialResource::raiseError(const std::string& message, int line)
{
    release();
    initDefault();
    if (line < 0)
        Modules::log().write(LogLevel::Error, "Material resource '%s': %s", getName().c_str(),
                             message.c_str());
    else
        Modules::log().write(LogLevel::Error, "Material resource '%s' in line %i: %s", getName().c_str(),
                             line, message.c_str());
    return false;
}

// Passing true does nothing here. Passing false creates the uniform handles again from the stored
// names, while values, textures and flags stay as they are; this is why each entry keeps its name.
void MaterialResource::reset(bool release)
{
    if (release)
        return;
    for (MatUniform& uniform : _uniforms)
        uniform.handle = createVec4Uniform(uniform.name);
    for (MatSampler& sampler : _samplers)
        sampler.handle = createSamplerUniform(sampler.name);
}

// Sets all four components at once. A missing uniform is added when create is set; otherwise the
// call returns false and changes nothing.
bool MaterialResource::setUniform(const std::string& name, float x, float y, float z, float w, bool create)
{
    MatUniform* uniform = findByName(_uniforms, name);
    if (!uniform)
    {
        if (!create)
            return false;
        MatUniform added;
        added.name = name;
        added.handle = createVec4Uniform(name);
        _uniforms.push_back(std::move(added));
        // Taken from the vector after the push, because added has been moved from and the stored
        // element is the one to fill.
        uniform = &_uniforms.back();
    }
    uniform->values[0] = x;
    uniform->values[1] = y;
    uniform->values[2] = z;
    uniform->values[3] = w;
    return true;
}

bool MaterialResource::removeUniform(const std::string& name)
{
    return removeByName(_uniforms, name);
}

// Follows the pattern of setUniform. Texture and minLOD are both overwritten on each successful
// call, so a caller that wants to change one must pass the current value of the other. The
// reflection factor is not worked out again here; that happens during parsing.
bool MaterialResource::setSampler(const std::string& name, TextureResource* texture, int minLOD, bool create)
{
    MatSampler* sampler = findByName(_samplers, name);
    if (!sampler)
    {
        if (!create)
            return false;
        MatSampler added;
        added.name = name;
        added.handle = createSamplerUniform(name);
        _samplers.push_back(std::move(added));
        sampler = &_samplers.back();
    }
    sampler->texture = texture;
    sampler->minLOD = minLOD;
    return true;
}

bool MaterialResource::removeSampler(const std::string& name)
{
    return removeByName(_samplers, name);
}

bool MaterialResource::setShaderFlag(const std::string& name, bool on)
{
    uint64_t mask = ShaderResource::getFlagMask(name);
    // Mask 0 means the name is not a known flag, and nothing has been changed at this point.
    if (mask == 0)
        return false;
    if (on)
        _shaderFlags |= mask;
    else
        _shaderFlags &= ~mask;
    // Clears the bit whether the flag was turned on or off, so the mask records which flags were
    // set by code, not their values.
    _shaderFlagMask &= ~mask;
    return true;
}

void MaterialResource::preloadShaderCombination(uint64_t addFlags, uint64_t removeFlags)
{
    // Removal is applied last and wins when a bit is in both arguments: flags 0101 with add 0010
    // and remove 0100 give 0011. The material's own flags are not modified, and without a shader
    // nothing happens.
    if (_shader)
        _shader->preLoadCombination((_shaderFlags | addFlags) & ~removeFlags, this);
}

int MaterialResource::getElemCount(int elem)
{
    switch (elem)
    {
    case MaterialResData::MaterialElem:
        return 1;
    case MaterialResData::SamplerElem:
        return static_cast<int>(_samplers.size());
    case MaterialResData::UniformElem:
        return static_cast<int>(_uniforms.size());
    default:
        return Resource::getElemCount(elem);
    }
}

// Handle 0 stands for no shader or no texture. An index outside the sampler list is passed on to
// the base class, as is any unknown parameter.
int MaterialResource::getParamI(int param, int elemIdx)
{
    switch (param)
    {
    case MaterialResData::MatLinkI:
        // Material links are not supported, so the answer is constant; setParamI rejects the same
        // parameter with an error.
        return 0;
    case MaterialResData::MatShaderI:
        return _shader ? _shader.getBase()->getHandle() : 0;
    case MaterialResData::SampTexResI:
        if (elemIdx >= 0 && elemIdx < static_cast<int>(_samplers.size()))
        {
            const MatSampler& sampler = _samplers[static_cast<size_t>(elemIdx)];
            return sampler.texture ? sampler.texture.getBase()->getHandle() : 0;
        }
        break;
    default:
        break;
    }
    return Resource::getParamI(param, elemIdx);
}

// Both handle parameters are checked for type before they are stored, and a handle that fails the
// check sets an error and keeps the previous resource.
void MaterialResource::setParamI(int param, int elemIdx, int value)
{
    switch (param)
    {
    case MaterialResData::MatLinkI:
        Modules::setError("R3DMatRes::MatLinkI is not supported");
        return;
    case MaterialResData::MatShaderI:
        // 0 is a valid value that detaches the shader. The texture case below has no such
        // shortcut: its value must resolve to a texture.
        if (value == 0)
        {
            _shader = nullptr;
            return;
        }
        if (Resource* shader = resolveTyped(value, ResourceTypes::Shader))
        {
            _shader = static_cast<ShaderResource*>(shader);
            return;
        }
        Modules::setError("Invalid handle in r3dSetResParamI for R3DMatRes::MatShaderI");
        return;
    case MaterialResData::SampTexResI:
        if (elemIdx >= 0 && elemIdx < static_cast<int>(_samplers.size()))
        {
            if (Resource* texture = resolveTyped(value, ResourceTypes::Texture))
                _samplers[static_cast<size_t>(elemIdx)].texture = static_cast<TextureResource*>(texture);
            else
                Modules::setError("Invalid handle in r3dSetResParamI for R3DMatRes::SampTexResI");
            return;
        }
        break;
    default:
        break;
    }
    Resource::setParamI(param, elemIdx, value);
}

// compIdx selects one of the four components, 0 to 3. A bad index of either kind goes to the base
// class instead of reading outside the array.
float MaterialResource::getParamF(int param, int elemIdx, int compIdx)
{
    if (param == MaterialResData::UnifValueF && elemIdx >= 0 &&
        elemIdx < static_cast<int>(_uniforms.size()) && compIdx >= 0 && compIdx < 4)
        return _uniforms[static_cast<size_t>(elemIdx)].values[compIdx];
    return Resource::getParamF(param, elemIdx, compIdx);
}

// Writes one component of an existing uniform by its index; adding a uniform goes through
// setUniform.
void MaterialResource::setParamF(int param, int elemIdx, int compIdx, float value)
{
    if (param == MaterialResData::UnifValueF && elemIdx >= 0 &&
        elemIdx < static_cast<int>(_uniforms.size()) && compIdx >= 0 && compIdx < 4)
    {
        _uniforms[static_cast<size_t>(elemIdx)].values[compIdx] = value;
        return;
    }
    Resource::setParamF(param, elemIdx, compIdx, value);
}

// The returned pointer refers to the entry's own string. Adding or removing samplers or uniforms
// can move or destroy that string, so copy the name if it has to outlive such a change.
const char* MaterialResource::getParamStr(int param, int elemIdx)
{
    if (param == MaterialResData::SampNameStr && elemIdx >= 0 && elemIdx < static_cast<int>(_samplers.size()))
        return _samplers[static_cast<size_t>(elemIdx)].name.c_str();
    if (param == MaterialResData::UnifNameStr && elemIdx >= 0 && elemIdx < static_cast<int>(_uniforms.size()))
        return _uniforms[static_cast<size_t>(elemIdx)].name.c_str();
    return Resource::getParamStr(param, elemIdx);
}

} // namespace r3dBgfx
