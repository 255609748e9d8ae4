// The PARAMETERS section: the samplers and vec4 uniforms that materials may set.

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/text/Tokenizer.h"
#include "r3d-bgfx/textures/TextureResource.h"

namespace r3dBgfx
{

namespace
{
// bgfx texture sampling flags.
constexpr uint32_t kSamplerDefaultFlags = 0x280; // anisotropic minification and magnification, wrap
// Union of the bits in kFilters: 0x40, 0x80, 0x100, 0x200 and 0x400 add up to 0x7C0. A new filter
// bit has to be added here too, or a Filter item would not clear it.
constexpr uint32_t kFilterMask = 0x7C0;

// Ties a sampler keyword to the type number stored in the sampler and to the texture used until a
// Texture item names another.
struct SamplerKind
{
    const char* keyword;
    int type;
    const char* defaultTexture;
};
// The type is not the row index: samplerCube is the second row but has type 2.
constexpr SamplerKind kSamplerKinds[] = {
    {"sampler2D", 0, "$Tex2D"}, {"samplerCube", 2, "$TexCube"}, {"sampler3D", 1, "$Tex3D"}};

// Flag bits of one texture axis. Wrap has no bit of its own; it is the state with neither clamp
// nor mirror set.
struct AddressAxis
{
    const char* keyword;
    uint32_t clamp;
    uint32_t mirror;
};
/// "Address" sets all three axes, the others one each.
const char* kAddressItems[] = {"Address", "AddressU", "AddressV", "AddressW", nullptr};
// Row i must belong to entry i + 1 of kAddressItems, because parseSamplerItems matches the two
// tables by position.
constexpr AddressAxis kAddressAxes[] = {
    {"AddressU", 0x2, 0x1}, {"AddressV", 0x8, 0x4}, {"AddressW", 0x20, 0x10}};

struct FilterName
{
    const char* name;
    uint32_t bits;
};
// The linear names carry no bits, since linear is what remains when neither point nor anisotropic
// is set. They are listed so that the parser accepts them.
constexpr FilterName kFilters[] = {{"MinPoint", 0x40},  {"MinLinear", 0}, {"MinAnisotropic", 0x80},
                                   {"MagPoint", 0x100}, {"MagLinear", 0}, {"MagAnisotropic", 0x200},
                                   {"MipPoint", 0x400}, {"MipLinear", 0}};

/// Index into Wrap, Clamp, Mirror, or -1.
int addressMode(Tokenizer& tok)
{
    // The order matters: setAddress takes 1 as clamp and 2 as mirror.
    static const char* kModes[] = {"Wrap", "Clamp", "Mirror", nullptr};
    return tok.checkTokens(kModes);
}

// Clears both bits of the axis first, so a later item replaces an earlier one. Mode 0, wrap, then
// needs no bit.
void setAddress(uint32_t& flags, const AddressAxis& axis, int mode)
{
    flags &= ~(axis.clamp | axis.mirror);
    if (mode == 1)
        flags |= axis.clamp;
    else if (mode == 2)
        flags |= axis.mirror;
}
} // namespace

// Parses declarations until the text ends, appending to _uniforms and _samplers. The text is
// changed in place, as comments are blanked before the tokenizer sees them. On an error, entries
// appended earlier stay in the lists.
bool ShaderResource::parseParametersSection(char* text)
{
    if (!removeComments(text))
        return raiseError("PARAMETERS: expected */");

    Tokenizer tok(text, kFormatDelimiters);
    while (!tok.atEnd())
    {
        if (tok.checkToken("float"))
        {
            ShaderUniform uniform;
            uniform.id = tok.getIdentifier("");
            if (uniform.id.empty())
                return raiseError("PARAMETERS: Invalid identifier", tok.line());
            // bgfx has no scalar float uniform, so a float is created as a Vec4 too; size records
            // that one component is meant.
            uniform.size = 1;
            if (tok.checkToken("="))
                uniform.defValues[0] = tok.getFloat(0.0f);
            uniform.uniform = bgfx::createUniform(uniform.id.c_str(), bgfx::UniformType::Vec4);
            _uniforms.push_back(std::move(uniform));
        }
        else if (tok.checkToken("float4"))
        {
            ShaderUniform uniform;
            uniform.id = tok.getIdentifier("");
            if (uniform.id.empty())
                return raiseError("PARAMETERS: Invalid identifier", tok.line());
            uniform.size = 4;
            if (tok.checkToken("="))
            {
                if (!tok.checkToken("{"))
                    return raiseError("PARAMETERS: expected '{'", tok.line());
                for (int i = 0; i < 4; ++i)
                {
                    // Commas are optional, but the closing brace must follow the fourth value.
                    uniform.defValues[i] = tok.getFloat(0.0f);
                    if (i < 3)
                        tok.checkToken(",");
                }
                if (!tok.checkToken("}"))
                    return raiseError("PARAMETERS: expected '}'", tok.line());
            }
            uniform.uniform = bgfx::createUniform(uniform.id.c_str(), bgfx::UniformType::Vec4);
            _uniforms.push_back(std::move(uniform));
        }
        else
        {
            const SamplerKind* kind = nullptr;
            // A matching checkToken also steps past the keyword, so the identifier is the next
            // token.
            for (const SamplerKind& k : kSamplerKinds)
                if (tok.checkToken(k.keyword))
                {
                    kind = &k;
                    break;
                }
            if (!kind)
                return raiseError("PARAMETERS: unexpected token");

            ShaderSampler sampler;
            sampler.id = tok.getIdentifier("");
            if (sampler.id.empty())
                return raiseError("PARAMETERS: Invalid identifier", tok.line());
            sampler.type = kind->type;
            sampler.flags = kSamplerDefaultFlags;
            // The fallback is looked up by name, so it has to be registered before a shader is
            // parsed; if it is not found, defTex is null.
            sampler.defTex = static_cast<TextureResource*>(
                Modules::resMan().findResource(ResourceTypes::Texture, kind->defaultTexture));
            // The braces are required even when the sampler has no items.
            if (!tok.checkToken("{"))
                return raiseError("PARAMETERS: expected '{'", tok.line());
            // parseSamplerItems has already raised the error, so it is just passed on.
            if (!parseSamplerItems(tok, sampler))
                return false;
            // Created after the block has parsed, so a faulty block leaves no bgfx handle behind.
            sampler.sampler = bgfx::createUniform(sampler.id.c_str(), bgfx::UniformType::Int1);
            _samplers.push_back(std::move(sampler));
        }
    }
    // Has to wait until every sampler is read, because a later one may claim a unit explicitly.
    return assignTexUnits();
}

// Reads items up to and including the closing brace. Items may come in any order, and a repeated
// one overrides the earlier value.
bool ShaderResource::parseSamplerItems(Tokenizer& tok, ShaderSampler& sampler)
{
    while (!tok.checkToken("}"))
    {
        // Tells a missing brace at the end of the text apart from an unknown item.
        if (tok.atEnd())
            return raiseError("PARAMETERS: expected '}'", tok.line());

        if (tok.checkTokens("Texture", "="))
        {
            ResourceManager& resources = Modules::resMan();
            int handle = resources.addResource(ResourceTypes::Texture, tok.getToken(nullptr), 0, false);
            Resource* texture = resources.resolveResHandle(handle);
            // A handle that resolves to nothing or to another resource type sets defTex to null,
            // dropping the default of the sampler kind.
            sampler.defTex = texture && texture->getType() == ResourceTypes::Texture
                                 ? static_cast<TextureResource*>(texture)
                                 : nullptr;
        }
        else if (tok.checkTokens("TexUnit", "="))
        {
            int unit = tok.getInt(-1);
            // The range is tested before the reserved units: 12 exceeds the limit, while 11 and 7
            // get their own messages.
            if (unit > kLightMaskTexUnit)
                return raiseError("PARAMETERS: texUnit exceeds limit");
            if (unit == kLightMaskTexUnit)
                return raiseError("PARAMETERS: texUnit 11 is reserved for LIGHTMASKMAP_SAMPLER");
            if (unit == kShadowMapTexUnit)
                return raiseError("PARAMETERS: texUnit 7 is reserved for SHADOWMAP_SAMPLER");
            // Every negative number becomes -1, which leaves the choice to assignTexUnits.
            sampler.texUnit = unit < 0 ? -1 : unit;
        }
        else if (int axis = tok.checkTokens(kAddressItems); axis >= 0)
        {
            if (!tok.checkToken("="))
                return raiseError("PARAMETERS: unexpected/invalid token");
            int mode = addressMode(tok);
            if (mode < 0)
                return raiseError("PARAMETERS: Address invalid enum value");
            // Entry 0 is plain "Address" and touches all three rows. "AddressV = Clamp" gives axis
            // 2, so row 1 applies and the default 0x280 becomes 0x288.
            for (int i = 0; i < 3; ++i)
                if (axis == 0 || axis == i + 1)
                    setAddress(sampler.flags, kAddressAxes[i], mode);
        }
        else if (tok.checkTokens("Filter", "="))
        {
            // Drops the anisotropic defaults as well, so a filter not named becomes linear:
            // "MinPoint" alone turns 0x280 into 0x40. Address bits are kept.
            sampler.flags &= ~kFilterMask;
            do
            {
                const FilterName* found = nullptr;
                for (const FilterName& f : kFilters)
                    if (tok.checkToken(f.name))
                    {
                        found = &f;
                        break;
                    }
                if (!found)
                    return raiseError("PARAMETERS: Filter invalid enum value");
                // Names joined by '|' add up: "MinPoint | MagPoint" gives 0x140.
                sampler.flags |= found->bits;
            } while (tok.checkToken("|"));
        }
        else
        {
            return raiseError("PARAMETERS: unexpected/invalid token");
        }
    }
    return true;
}

// Gives each sampler without a unit the lowest free one, in order of declaration. With units 0 and
// 2 set explicitly, the next two open samplers get 1 and 3.
bool ShaderResource::assignTexUnits()
{
    bool taken[kMaxTexUnits] = {};
    for (const ShaderSampler& sampler : _samplers)
        if (sampler.texUnit >= 0 && sampler.texUnit < kMaxTexUnits)
            taken[sampler.texUnit] = true;
    // The shadow map's unit is the renderer's; the light mask's may be handed out here.
    taken[kShadowMapTexUnit] = true;
    for (ShaderSampler& sampler : _samplers)
    {
        if (sampler.texUnit >= 0)
            continue;
        int unit = 0;
        // The bound is tested first, so taken is not read past its end.
        while (unit < kMaxTexUnits && taken[unit])
            ++unit;
        if (unit == kMaxTexUnits)
            return raiseError("PARAMETERS: Too many samplers (not enough texture units available)");
        sampler.texUnit = unit;
        // Marked at once, so that the next open sampler moves on to another unit.
        taken[unit] = true;
    }
    return true;
}

} // namespace r3dBgfx
