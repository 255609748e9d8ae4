// The CONTEXTS section and what is compiled from it: one context list per distinct mask of the
// flags the CONTEXTS text names, one program per pair of code sections, one combination per
// distinct mask of the flags a program's code names.

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/renderer/Renderer.h"
#include "r3d-bgfx/shaders/ShaderCompiler.h"
#include "r3d-bgfx/shaders/ShaderFlags.h"
#include "r3d-bgfx/shaders/ShaderResource.h"
#include "r3d-bgfx/text/Tokenizer.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace r3dBgfx
{

namespace
{
// These are bits 30 and 31, the flags named _F31_ and _F32_.
constexpr uint64_t kSkinningFlags = (uint64_t(1) << 30) | (uint64_t(1) << 31);
constexpr int kSkinnedBones = 15;

struct NamedValue
{
    const char* name;
    uint64_t value;
};

// "Disabled" is 0: the old test bits are cleared before the value is ORed in, so nothing remains
// set.
constexpr NamedValue kDepthTests[] = {
    {"Disabled", 0},
    {"Less", BGFX_STATE_DEPTH_TEST_LESS},
    {"LEqual", BGFX_STATE_DEPTH_TEST_LEQUAL},
    {"Equal", BGFX_STATE_DEPTH_TEST_EQUAL},
    {"GEqual", BGFX_STATE_DEPTH_TEST_GEQUAL},
    {"Greater", BGFX_STATE_DEPTH_TEST_GREATER},
    {"NotEqual", BGFX_STATE_DEPTH_TEST_NOTEQUAL},
    {"Never", BGFX_STATE_DEPTH_TEST_NEVER},
    {"Always", BGFX_STATE_DEPTH_TEST_ALWAYS},
};

// Culling the back removes clockwise triangles, so counterclockwise ones count as front faces.
constexpr NamedValue kCullModes[] = {
    {"Back", BGFX_STATE_CULL_CW}, {"Front", BGFX_STATE_CULL_CCW}, {"None", 0}};

// These values already sit at their final place in the state word and are ORed in unshifted,
// unlike the small codes in the next two tables.
constexpr NamedValue kBlendModes[] = {
    {"Disabled", 0},          {"Add", 0x2222000},      {"Alpha", 0x6565000},  {"Darken", 0x1B2222000},
    {"Lighten", 0x242222000}, {"Multiply", 0x1919000}, {"Screen", 0x4242000}, {"LinearBurn", 0x9A9A9000},
};

// The codes go up to 13 and so fit the four bits that parseBlendMode gives each factor.
constexpr NamedValue kBlendFactors[] = {
    {"Zero", 1},         {"One", 2},      {"SrcColor", 3},    {"InvSrcColor", 4}, {"SrcAlpha", 5},
    {"InvSrcAlpha", 6},  {"DstAlpha", 7}, {"InvDstAlpha", 8}, {"DstColor", 9},    {"InvDstColor", 10},
    {"SrcAlphaSat", 11}, {"Factor", 12},  {"InvFactor", 13},
};

// The codes go up to 4 and so fit in three bits.
constexpr NamedValue kBlendEquations[] = {{"Add", 0}, {"Sub", 1}, {"RevSub", 2}, {"Min", 3}, {"Max", 4}};

/// The forms of a blend function: how many factors and equations it takes and where they go.
struct BlendFunc
{
    const char* name;
    int factors;   ///< 0, 2 or 4
    int equations; ///< 0, 1 or 2
    int shift;     ///< of the render-target forms; -1 for the others
};
constexpr BlendFunc kBlendFuncs[] = {
    {"Func", 2, 0, -1},     {"FuncSeparate", 4, 0, -1},
    {"Equation", 0, 1, -1}, {"EquationSeparate", 0, 2, -1},
    {"FuncRT1", 2, 0, 0},   {"FuncRT2", 2, 0, 11},
    {"FuncRT3", 2, 0, 22},  {"FuncRT1E", 2, 1, 0},
    {"FuncRT2E", 2, 1, 11}, {"FuncRT3e", 2, 1, 22},
};

/// The value of the current token in the table (consuming it), or false.
template <size_t N> bool lookUp(Tokenizer& tok, const NamedValue (&table)[N], uint64_t& value)
{
    // A match ends the scan with the token consumed. On a miss value is left alone and the token
    // can still be tried against something else, which parseBlendMode relies on when it goes from
    // named modes to functions.
    for (const NamedValue& entry : table)
        if (tok.checkToken(entry.name))
        {
            value = entry.value;
            return true;
        }
    return false;
}

void setBit(uint64_t& state, uint64_t bit, bool on)
{
    state = on ? (state | bit) : (state & ~bit);
}
} // namespace

// Stores the section with shortened flag names and collects the flags it uses. Comments are
// removed first, so a flag named only in a comment does not add to the mask and cause extra
// context lists.
bool ShaderResource::parseContextsSection(char* text, unsigned length)
{
    if (!removeComments(text))
        return raiseError("CONTEXTS: Expected */");
    _contextsFlagMask = 0;
    _contextsText.clear();
    // Shortening never makes the text longer, so the original length is enough room.
    _contextsText.reserve(length);
    const char* end = text + std::strlen(text);
    for (const char* p = text; p < end;)
    {
        // Each position is tested for a flag name. "_F02_Skinning" is stored as "_F02_" and sets
        // bit 1, and other characters are copied one at a time.
        if (size_t used = rewriteFlagAt(p, _contextsText, _contextsFlagMask))
            p += used;
        else
            _contextsText += *p++;
    }
    return true;
}

ShaderContextList* ShaderResource::getContextList(uint64_t mask, MaterialResource*)
{
    if (!isLoaded())
        return nullptr;
    // Flags the text does not name cannot change the result, so they are dropped before the
    // search. If it names only _F01_, the masks 0x1 and 0x5 both reduce to 0x1 and share one list.
    uint64_t masked = mask & _contextsFlagMask;
    for (ShaderContextList& list : _contextLists)
        if (list.flagMask == masked)
            return &list;
    _contextLists.emplace_back();
    ShaderContextList& list = _contextLists.back();
    list.flagMask = masked;
    // A failure releases the shader, and the new list with it.
    return compileContexts(list) ? &list : nullptr;
}

// Asking for a context may compile the whole list for the mask. Null means that there is no list
// or that the list has no context with this id.
ShaderContext* ShaderResource::getContext(unsigned contextId, uint64_t mask, MaterialResource* material)
{
    if (!isLoaded())
        return nullptr;
    ShaderContextList* list = getContextList(mask, material);
    if (!list)
        return nullptr;
    for (ShaderContext& context : list->contexts)
        if (context.id == contextId)
            return &context;
    return nullptr;
}

ShaderCombination* ShaderResource::getCombination(const ShaderContext& context, uint64_t mask)
{
    if (context.program < 0 || size_t(context.program) >= _programs.size())
        return nullptr;
    ShaderProgram& program = _programs[size_t(context.program)];
    // Until the program's code is complete its flagMask may lack flags, so reducing a mask by it
    // could pick the wrong variant.
    if (!program.compiled)
        return nullptr;
    // The mask is reduced by the program's own flags, not by those of the CONTEXTS text. With
    // flagMask 0x4, the requests 0x5 and 0x6 both get the combination for 0x4.
    uint64_t masked = mask & program.flagMask;
    for (ShaderCombination& combination : program.combinations)
        if (combination.combMask == masked)
            return &combination;
    program.combinations.emplace_back();
    ShaderCombination& combination = program.combinations.back();
    combination.combMask = masked;
    // The entry stays in the program whatever the compilation yields, so a later request for the
    // mask finds it instead of compiling again.
    compileCombination(program, combination);
    return &combination;
}

// Before the load a mask is only recorded, and load compiles for it later. Once the shader is
// loaded, every context under the mask gets its combination now, with the full mask passed on
// because each program reduces it by its own flags.
void ShaderResource::preLoadCombination(uint64_t mask, MaterialResource* material)
{
    if (!isLoaded())
    {
        if (_preLoadList.count(mask))
            Modules::log().pushMessage(this, mask, material);
        _preLoadList.insert(mask);
        return;
    }
    ShaderContextList* list = getContextList(mask, material);
    if (!list)
        return;
    for (const ShaderContext& context : list->contexts)
        if (!getCombination(context, mask))
            _preLoadList.insert(mask); // compilePrograms makes it once the program's code is complete
}

// Puts the preamble and the defines for the list's flags before the stored text, preprocesses it
// and parses what is left. The defines decide which conditional blocks survive, so two lists may
// hold different contexts or states. A failure has released the shader, and the list with it.
bool ShaderResource::compileContexts(ShaderContextList& list)
{
    std::string text = _ctxPreamble;
    appendFlagDefines(text, list.flagMask);
    text += _contextsText;

    const char* error = "";
    if (!preprocess(text.data(), &error))
        return raiseError(std::string("CONTEXTS preprocess error: ") + error);

    Tokenizer tok(text.c_str(), kFormatDelimiters);
    while (!tok.atEnd())
    {
        if (!tok.checkToken("context"))
            return raiseError("CONTEXTS: unexpected token");
        if (!parseContext(tok, list))
            return false;
    }
    // New programs are compiled here, and earlier ones still waiting for code get another try. One
    // that still has to wait does not make the context list fail.
    compilePrograms();
    return true;
}

// Parses one context and appends it to the list. After any raiseError the list is gone, so each
// failure has to return at once without using it.
bool ShaderResource::parseContext(Tokenizer& tok, ShaderContextList& list)
{
    std::string name = tok.getIdentifier("");
    if (name.empty())
        return raiseError("CONTEXTS: Invalid identifier", tok.line());
    if (!tok.checkToken("{"))
        return raiseError("CONTEXTS: expected '{'", tok.line());

    ShaderContext context;
    context.id = unsigned(ShaderContext::getID(name));
    // Items the text leaves out keep the values of this default state.
    context.state = kDefaultContextState;
    std::string vertexName;
    std::string pixelName;

    // The order must match kItems below, since the index returned by checkTokens is used as the
    // enum value.
    enum Item
    {
        DepthWrite,
        RgbWrite,
        AlphaWrite,
        AlphaRef,
        DepthTest,
        BlendMode,
        CullMode,
        VertexShader,
        PixelShader
    };
    static const char* kItems[] = {"DepthWrite", "RgbWrite", "AlphaWrite",   "AlphaRef",    "DepthTest",
                                   "BlendMode",  "CullMode", "VertexShader", "PixelShader", nullptr};

    while (!tok.checkToken("}"))
    {
        // Text that ends inside the braces gets its own message here.
        if (tok.atEnd())
            return raiseError("CONTEXTS: expected '}'", tok.line());
        int item = tok.checkTokens(kItems);
        if (item < 0 || !tok.checkToken("="))
            return raiseError("CONTEXTS: unexpected token");
        uint64_t value = 0;
        switch (item)
        {
        case DepthWrite:
            setBit(context.state, BGFX_STATE_DEPTH_WRITE,
                   tok.getBool((context.state & BGFX_STATE_DEPTH_WRITE) != 0));
            break;
        case RgbWrite:
            setBit(context.state, BGFX_STATE_RGB_WRITE,
                   tok.getBool((context.state & BGFX_STATE_RGB_WRITE) != 0));
            break;
        case AlphaWrite:
            setBit(context.state, BGFX_STATE_ALPHA_WRITE,
                   tok.getBool((context.state & BGFX_STATE_ALPHA_WRITE) != 0));
            break;
        case AlphaRef:
            // The value is cut to one byte, so 300 becomes 44 and cannot spill into neighbouring
            // state bits.
            context.state = (context.state & ~BGFX_STATE_ALPHA_REF_MASK) |
                            (uint64_t(uint8_t(tok.getInt(0))) << BGFX_STATE_ALPHA_REF_SHIFT);
            break;
        case DepthTest:
            if (!lookUp(tok, kDepthTests, value))
                return raiseError("CONTEXTS: DepthTest invalid enum value");
            // The old field is cleared before the new value goes in. Otherwise its bits would mix
            // with those of the default and select a different test.
            context.state = (context.state & ~BGFX_STATE_DEPTH_TEST_MASK) | value;
            break;
        case BlendMode:
            if (!parseBlendMode(tok, context.state))
                return false;
            break;
        case CullMode:
            if (!lookUp(tok, kCullModes, value))
                return raiseError("CONTEXTS: CullMode invalid enum value");
            context.state = (context.state & ~BGFX_STATE_CULL_MASK) | value;
            break;
        case VertexShader:
            vertexName = tok.getIdentifier("");
            break;
        case PixelShader:
            pixelName = tok.getIdentifier("");
            break;
        }
    }

    // The sections are looked up only after the closing brace, so the two shader items may stand
    // anywhere among the others.
    int vertex = findCodeSection(vertexName);
    if (vertex < 0)
        return raiseError("CONTEXTS: Vertex shader referenced by context '" + name + "' not found");
    int pixel = findCodeSection(pixelName);
    if (pixel < 0)
        return raiseError("CONTEXTS: Pixel shader referenced by context '" + name + "' not found");

    // Contexts with the same pair of sections share one program, within a list and across lists,
    // so their combinations are compiled only once.
    context.program = -1;
    for (size_t i = 0; i < _programs.size(); ++i)
        if (_programs[i].vertexSection == vertex && _programs[i].pixelSection == pixel)
            context.program = int(i);
    if (context.program < 0)
    {
        // The new program starts uncompiled, and compilePrograms picks it up at the end of
        // compileContexts.
        _programs.emplace_back();
        _programs.back().vertexSection = vertex;
        _programs.back().pixelSection = pixel;
        context.program = int(_programs.size() - 1);
    }
    list.contexts.push_back(context);
    return true;
}

// Accepts either one named mode or a chain of functions joined by '|', such as "Func(One, Zero) |
// Equation(Sub)".
bool ShaderResource::parseBlendMode(Tokenizer& tok, uint64_t& state)
{
    uint64_t named = 0;
    if (lookUp(tok, kBlendModes, named))
    {
        state |= named;
        return true;
    }
    do
    {
        const BlendFunc* func = nullptr;
        for (const BlendFunc& f : kBlendFuncs)
            if (tok.checkToken(f.name))
            {
                func = &f;
                break;
            }
        if (!func)
            return raiseError("CONTEXTS: unexpected token in BlendMode", tok.line());
        if (!tok.checkToken("("))
            return raiseError("CONTEXTS: expected '('", tok.line());

        const char* badFactor = func->equations && func->shift >= 0 ? "CONTEXTS: invalid BlendMode func/eq "
                                                                    : "CONTEXTS: invalid BlendMode func ";
        const char* badEquation =
            func->shift >= 0 ? "CONTEXTS: invalid BlendMode func/eq " : "CONTEXTS: invalid Equation ";
        uint64_t args[4] = {};
        // Factors come first in the argument list, then equations. The index alone therefore tells
        // which table a word is looked up in and which message a bad one gets.
        int count = func->factors + func->equations;
        for (int i = 0; i < count; ++i)
        {
            if (i > 0 && !tok.checkToken(","))
                return raiseError("CONTEXTS: expected ','", tok.line());
            bool isFactor = i < func->factors;
            std::string word = tok.currentToken();
            bool known =
                isFactor ? lookUp(tok, kBlendFactors, args[i]) : lookUp(tok, kBlendEquations, args[i]);
            if (!known)
                return raiseError((isFactor ? badFactor : badEquation) + word, tok.line());
        }
        if (!tok.checkToken(")"))
            return raiseError("CONTEXTS: expected ')'", tok.line());

        // A short form applies its arguments to color and alpha alike: Func(SrcAlpha, InvSrcAlpha)
        // packs 5 and 6 twice into 0x6565, and Equation(Sub) packs 1 twice into 1 + 8 = 9, before
        // the shift. The separate forms fill the alpha half from their own arguments.
        if (func->shift >= 0)
            state |= (args[0] | args[1] << 4 | (func->equations ? args[2] << 8 : 0)) << func->shift;
        else if (func->factors == 2)
            state |= (args[0] | args[1] << 4 | args[0] << 8 | args[1] << 12) << BGFX_STATE_BLEND_SHIFT;
        else if (func->factors == 4)
            state |= (args[0] | args[1] << 4 | args[2] << 8 | args[3] << 12) << BGFX_STATE_BLEND_SHIFT;
        else if (func->equations == 1)
            state |= (args[0] | args[0] << 3) << BGFX_STATE_BLEND_EQUATION_SHIFT;
        else
            state |= (args[0] | args[1] << 3) << BGFX_STATE_BLEND_EQUATION_SHIFT;
    } while (tok.checkToken("|"));
    return true;
}

// The result is an index into _codeSections, or -1 when no section has the name.
int ShaderResource::findCodeSection(const std::string& name) const
{
    // The last section of a name wins.
    for (size_t i = _codeSections.size(); i-- > 0;)
        if (_codeSections[i]->getName() == name)
            return int(i);
    return -1;
}

// Compiles each program whose code is complete and leaves the others for a later call. It can be
// called repeatedly, as programs already compiled are skipped.
void ShaderResource::compilePrograms()
{
    for (ShaderProgram& program : _programs)
    {
        if (program.compiled)
            continue;
        // tryLinking only adds bits, so the mask starts from 0 each time. Otherwise flags from an
        // earlier try or from replaced code would remain.
        program.flagMask = 0;
        if (!_codeSections[size_t(program.vertexSection)]->tryLinking(&program.flagMask) ||
            !_codeSections[size_t(program.pixelSection)]->tryLinking(&program.flagMask))
            continue;
        // Recorded masks may become equal once reduced: with flagMask 0x1, both 0x3 and 0x5 give
        // 0x1. The search keeps the second from adding a duplicate.
        for (uint64_t mask : _preLoadList)
        {
            uint64_t masked = mask & program.flagMask;
            bool exists = false;
            for (const ShaderCombination& combination : program.combinations)
                exists = exists || combination.combMask == masked;
            if (!exists)
            {
                program.combinations.emplace_back();
                program.combinations.back().combMask = masked;
            }
        }
        // Combinations from an earlier compilation are rebuilt in place, so pointers to them held
        // elsewhere stay valid.
        for (ShaderCombination& combination : program.combinations)
            compileCombination(program, combination);
        program.compiled = true;
    }
}

// Dependencies are followed through includes, so a change deep in shared code also reaches the
// programs built on it.
void ShaderResource::recompileProgramsUsing(const CodeResource& code)
{
    for (ShaderProgram& program : _programs)
        if (_codeSections[size_t(program.vertexSection)]->hasDependency(&code) ||
            _codeSections[size_t(program.pixelSection)]->hasDependency(&code))
            program.compiled = false;
    compilePrograms();
}

// Joins the name line, the preamble, the flag defines, the bone count for vertex code and the
// expanded section. The defines must come before the code whose conditional blocks test them. They
// follow the preamble, so conditions in the preamble do not see them.
std::string ShaderResource::sourceOf(const ShaderProgram& program, const ShaderCombination& combination,
                                     bool vertex)
{
    const CodeResource& section =
        *_codeSections[size_t(vertex ? program.vertexSection : program.pixelSection)];
    char line[64];
    // The first line names what was compiled; the graphics layer also tells programs apart by it.
    std::string text = "//" + getName() + "  " + section.getName() + "  ";
    // The mask is written in hexadecimal without a prefix, so flags _F01_ and _F03_ together
    // appear as 5.
    std::snprintf(line, sizeof(line), "%" PRIx64 "\n", combination.combMask);
    text += line;
    text += vertex ? _vertPreamble : _fragPreamble;
    appendFlagDefines(text, combination.combMask);
    if (vertex)
    {
        // The bone array gets 15 entries only when one of the skinning flags is set, and otherwise
        // a single one.
        std::snprintf(line, sizeof(line), "#define BGFX_CONFIG_MAX_BONES (%d)\n",
                      (combination.combMask & kSkinningFlags) ? kSkinnedBones : 1);
        text += line;
    }
    text += section.assembleCode();
    return text;
}

// Builds both sources, replaces the program and records which of the shader's samplers and
// uniforms it uses. The sources lie in static strings shared by all shaders, so two compilations
// must not run at the same time.
void ShaderResource::compileCombination(ShaderProgram& program, ShaderCombination& combination)
{
    _tmpCode0 = sourceOf(program, combination, true);
    _tmpCode1 = sourceOf(program, combination, false);
    // On a recompile the old program is destroyed before its handle is overwritten, as the handle
    // would be lost otherwise.
    if (bgfx::isValid(combination.program))
        bgfx::destroyProgram(combination.program);

    bgfx::UniformHandle others[kMaxOtherUniforms];
    // The count goes in as the capacity of the array and is read afterwards as the number of
    // handles in it.
    unsigned otherCount = kMaxOtherUniforms;
    Modules::renderer().createShaderComb(_tmpCode0.c_str(), _tmpCode1.c_str(), combination, others,
                                         &otherCount);

    // bgfx gives uniforms created with the same name the same handle, so comparing indices is
    // enough to match them.
    auto uses = [&others, otherCount](bgfx::UniformHandle handle)
    {
        for (unsigned i = 0; i < otherCount; ++i)
            if (others[i].idx == handle.idx)
                return true;
        return false;
    };
    // Both lists are emptied first because a recompile reuses the combination. When the program is
    // invalid they stay empty.
    combination.samplers.clear();
    for (size_t i = 0; i < _samplers.size(); ++i)
        if (bgfx::isValid(combination.program) && uses(_samplers[i].sampler))
            combination.samplers.push_back({_samplers[i].sampler, int(i)});
    combination.uniforms.clear();
    for (size_t i = 0; i < _uniforms.size(); ++i)
        if (bgfx::isValid(combination.program) && uses(_uniforms[i].uniform))
            combination.uniforms.push_back({_uniforms[i].uniform, int(i)});
}

} // namespace r3dBgfx
