/*
 * Reads a JSON material into blend bits and up to two shader programs, and applies them to a draw.
 * Loading parses the text, works out the blend factors and then builds the programs; apply later
 * merges the blend bits into the caller's render state and picks the flat or the 3D program. Both
 * program handles may name the same program, which creation sets up and unloading has to respect.
 * After a device reset the handles are dropped and the material must be loaded again.
 */
#include "Core/gui/render/cGuiMaterialBgfx.h"

#include "Core/engine/cLogger.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/shaders/ShaderCompiler.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr const char* kMode3DMarker = "MODE3D";
constexpr const char* kMode3DDefine = "#define MODE3D\n";

struct sBlendFactorName
{
    const char* name;
    uint64_t factor;
};

constexpr sBlendFactorName kBlendFactors[] = {
    {"zero", BGFX_STATE_BLEND_ZERO},           {"one", BGFX_STATE_BLEND_ONE},
    {"src_color", BGFX_STATE_BLEND_SRC_COLOR}, {"one_minus_src_color", BGFX_STATE_BLEND_INV_SRC_COLOR},
    {"src_alpha", BGFX_STATE_BLEND_SRC_ALPHA}, {"one_minus_src_alpha", BGFX_STATE_BLEND_INV_SRC_ALPHA},
    {"dst_color", BGFX_STATE_BLEND_DST_COLOR}, {"one_minus_dst_color", BGFX_STATE_BLEND_INV_DST_COLOR},
};

bgfx::ShaderHandle makeShader(const char* text, bool fragment)
{
    // The length includes the terminator, as the shader compiler is handed the whole C string.
    unsigned length = unsigned(std::strlen(text)) + 1;
    return bgfx::createShader(r3dBgfx::compileShader(
        text, length, fragment ? r3dBgfx::ShaderType::Fragment : r3dBgfx::ShaderType::Vertex));
}

/// The node's text when it is a string, else empty.
const char* shaderText(json_node node)
{
    return node.type() == JSON_STRING ? node.text() : "";
}

/// A blend factor named by `node`, or `fallback` (a factor name) when the node is absent.
uint64_t blendFactor(json_node node, const char* fallback)
{
    // The fallback covers only an absent node; a present but unknown name becomes the zero factor.
    return cGuiMaterialBgfx::parseBlendFunc(node ? node.text() : fallback);
}
} // namespace

cGuiMaterialBgfx::cGuiMaterialBgfx(const char* name)
    : cGuiMaterial(name),
      mBlendState(BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_SRC_ALPHA, BGFX_STATE_BLEND_INV_SRC_ALPHA))
{
}

cGuiMaterialBgfx::~cGuiMaterialBgfx()
{
    if (isLoaded() && bgfx::getCaps())
        unload();
}

bool cGuiMaterialBgfx::load(void* data, unsigned size)
{
    // Loading over live programs would lose their handles, so the caller has to unload first.
    if (isLoaded())
        return false;
    // The reader parses in place and needs its terminator, so it works on a copy of the file.
    std::vector<char> text(static_cast<const char*>(data),
                           static_cast<const char*>(data) + (data ? size : 0));
    text.push_back('\0');
    json_doc doc;
    json_node root = doc.parse_buffer_inplace(text.data(), unsigned(text.size() - 1));
    if (!root)
    {
        // The line names the file, so that a broken material can be found among the data.
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory,
                             "error parsing gui material sjson file %s: %s (line %d)", getName(),
                             doc.error_desc() ? doc.error_desc() : "", doc.error_line());
        return false;
    }
    // A file without an enabled AlphaBlend block draws without blending. The constructor's alpha
    // blending remains only while no file has been parsed successfully.
    mBlendState = 0;
    json_node blend = root.child("AlphaBlend");
    if (blend && blend.child("enabled").value_bool())
    {
        json_node src = blend.child("src");
        json_node dst = blend.child("dst");
        uint64_t srcFactor = blendFactor(src, "src_alpha");
        uint64_t dstFactor = blendFactor(dst, "one_minus_src_alpha");
        json_node srcAlpha = blend.child("srcAlpha");
        json_node dstAlpha = blend.child("dstAlpha");
        // The alpha channel follows the colour factors unless given its own. With only "src":
        // "one" set, both channels use one and one_minus_src_alpha.
        uint64_t srcAlphaFactor = srcAlpha ? parseBlendFunc(srcAlpha.text()) : srcFactor;
        uint64_t dstAlphaFactor = dstAlpha ? parseBlendFunc(dstAlpha.text()) : dstFactor;
        mBlendState = BGFX_STATE_BLEND_FUNC_SEPARATE(srcFactor, dstFactor, srcAlphaFactor, dstAlphaFactor);
    }
    json_node vertex = root.child("VertexShader");
    json_node fragment = root.child("FragmentShader");
    // With either shader absent no program is made, yet the material still counts as loaded;
    // isValid tells the difference.
    if (vertex && fragment)
        createShader(shaderText(vertex), shaderText(fragment));
    setLoaded(true);
    return true;
}

bool cGuiMaterialBgfx::unload()
{
    // When both handles are equal the program is destroyed once, by the second test. The
    // comparison needs both values, so they are reset only afterwards.
    if (mProgram3D != mProgram && mProgram3D != kInvalidProgram)
        bgfx::destroyProgram({mProgram3D});
    if (mProgram != kInvalidProgram)
        bgfx::destroyProgram({mProgram});
    mProgram = kInvalidProgram;
    mProgram3D = kInvalidProgram;
    setLoaded(false);
    return true;
}

bool cGuiMaterialBgfx::reuploadDeviceResources()
{
    // The device is new: the old handles mean nothing there, so they are forgotten, not destroyed.
    mProgram = kInvalidProgram;
    mProgram3D = kInvalidProgram;
    // Returning false makes the manager unload and load the material from its file. With the
    // handles already forgotten, that unload destroys nothing and just clears the loaded mark,
    // without which load would refuse.
    return false;
}

uint64_t cGuiMaterialBgfx::parseBlendFunc(const char* name)
{
    for (const sBlendFactorName& entry : kBlendFactors)
        if (name && strcasecmp(name, entry.name) == 0)
            return entry.factor;
    return BGFX_STATE_BLEND_ZERO;
}

void cGuiMaterialBgfx::createShader(const char* vertexSource, const char* fragmentSource)
{
    bgfx::ShaderHandle vsh = makeShader(vertexSource, false);
    bgfx::ShaderHandle fsh = makeShader(fragmentSource, true);
    bgfx::ShaderHandle fsh3D = {bgfx::kInvalidHandle};
    // A plain text search: the marker anywhere in the source, even in a comment, brings about the
    // second compilation.
    if (std::strstr(fragmentSource, kMode3DMarker))
    {
        std::string source3D = std::string(kMode3DDefine) + fragmentSource;
        fsh3D = makeShader(source3D.c_str(), true);
    }
    mProgram = kInvalidProgram;
    mProgram3D = kInvalidProgram;
    // Passing false keeps the shaders alive after linking, which the vertex shader needs because
    // it goes into both programs.
    if (bgfx::isValid(vsh) && bgfx::isValid(fsh))
        mProgram = bgfx::createProgram(vsh, fsh, false).idx;
    if (bgfx::isValid(vsh) && bgfx::isValid(fsh3D))
        mProgram3D = bgfx::createProgram(vsh, fsh3D, false).idx;
    else if (!bgfx::isValid(fsh3D))
        mProgram3D = mProgram;
    // The programs hold their shaders; these references are no longer needed.
    for (bgfx::ShaderHandle shader : {vsh, fsh, fsh3D})
        if (bgfx::isValid(shader))
            bgfx::destroyShader(shader);
}

void cGuiMaterialBgfx::apply(uint64_t& state, bool mode3D) const
{
    // Old blend bits are cleared before the new ones go in, since mixing two sets with a bare OR
    // would form other factors. Bits outside the mask stay as the caller set them, and a blend
    // state of 0 switches blending off.
    state = (state & ~kBlendMask) | (mBlendState & kBlendMask);
    bgfx::setProgram({mode3D ? mProgram3D : mProgram});
}

} // namespace Tovk
