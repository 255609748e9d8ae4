/*
 * Loads whole shader files built from strings and checks what becomes of their sections.
 * Parameters are parsed during the load, while contexts are compiled for a flag mask on first
 * request, so their errors show up at different times. A context and a mask lead to a combination:
 * the mask is cut down to the flags the code names, and a program is built from header, preamble,
 * defines and code. After an error the shader gives up its parts but still counts as loaded, and
 * one message names the cause.
 */
#include "ShaderFixture.h"

#include "Platform/bgfx/Context.h"

#include <climits>
#include <cmath>
#include <set>

using namespace r3dBgfx;
using shadertest::ShaderTest;

namespace
{
const char* kVertex = "attribute vec3 a_position;\n"
                      "void main() { gl_Position = vec4(a_position, 1.0); }\n";
const char* kPixel = "precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";

// Wraps the two parts under test in an otherwise valid file. The breaks added behind them count as
// lines, which matters for errors found at the end of a section.
std::string shaderFile(const std::string& parameters, const std::string& contexts)
{
    return std::string("ignored before the first header\n[[PARAMETERS]]\n") + parameters +
           "\n[[CONTEXTS]]\n" + contexts + "\n[[VS]]\n" + kVertex + "[[FS]]\n" + kPixel;
}

const std::string kOneContext = "context AMBIENT { VertexShader = VS PixelShader = FS }";
} // namespace

TEST_F(ShaderTest, FileLayoutErrorsNameTheirCause)
{
    struct Case
    {
        std::string text;
        const char* message;
    };
    // Both sections must be there exactly once, and a header must be closed by ]] on its own line.
    // An open comment in CONTEXTS is reported here already, at load, unlike errors inside a
    // context.
    const Case cases[] = {
        {"[[PARAMETERS]]\n[[VS]]\nx\n", "Missing CONTEXTS section"},
        {"[[CONTEXTS]]\n", "Missing PARAMETERS section"},
        {"[[PARAMETERS]]\n[[PARAMETERS]]\n[[CONTEXTS]]\n", "More than one PARAMETERS section"},
        {"[[PARAMETERS]]\n[[CONTEXTS]]\n[[CONTEXTS]]\n", "More than one CONTEXTS section"},
        {"[[PARAMETERS]\n[[CONTEXTS]]\n", "Error in section name"},
        {"[[PARAMETERS\n]]\n", "Error in section name"},
        {"[[PARAMETERS]]\n/* open\n[[CONTEXTS]]\n", "PARAMETERS: expected */"},
        {"[[PARAMETERS]]\n[[CONTEXTS]]\n/* open\n", "CONTEXTS: Expected */"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // Resources are found by name, so a case needs a name of its own to get a fresh shader.
        std::string name = "bad" + std::to_string(n++);
        ShaderResource* shader = loadShader(name, c.text);
        EXPECT_EQ(messages(), std::vector<std::string>{"Shader resource '" + name + "': " + c.message})
            << c.text;
        EXPECT_TRUE(shader->isLoaded()); // not offered for loading again
        EXPECT_EQ(shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0), nullptr);
    }

    ShaderResource* good = loadShader("good", shaderFile("", kOneContext));
    EXPECT_TRUE(messages().empty());
    ShaderContext* ambient = good->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(ambient, nullptr);
    // The state of a context that sets no items. The cases for single items further down show its
    // parts: 0x7 is the three write switches, 0x20 lies in the depth test field 0xF0, and
    // 0x1000000000 lies in the cull field 0x3000000000.
    EXPECT_EQ(ambient->state, UINT64_C(0x1000001000000027));
}

TEST_F(ShaderTest, SamplersTakeTheLowestFreeUnitsButNeverTheShadowMapsOne)
{
    auto unitsOf = [](const std::string& parameters)
    {
        // Hashing the parameters gives different texts different shader names, so one call does
        // not meet the shader of another.
        ShaderResource* shader = loadShader("units" + std::to_string(std::hash<std::string>()(parameters)),
                                            shaderFile(parameters, kOneContext));
        std::vector<int> units;
        for (const ShaderSampler& sampler : shader->getSamplers())
            units.push_back(sampler.texUnit);
        return units;
    };
    EXPECT_EQ(unitsOf("sampler2D a {} sampler2D b {} samplerCube c {}"), (std::vector<int>{0, 1, 2}));
    // b asks for unit 0 and gets it although a stands before it. Free units are therefore handed
    // out once the fixed ones are known: a gets 1 and c gets 2.
    EXPECT_EQ(unitsOf("sampler2D a {} sampler2D b { TexUnit = 0 } sampler2D c {}"),
              (std::vector<int>{1, 0, 2}));
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "sampler2D s" + std::to_string(i) + " {}\n";
    // Units run from 0 to 10 and 7 is kept back, which leaves ten. The tenth sampler gets unit 10,
    // and one more has nowhere to go.
    EXPECT_EQ(unitsOf(ten), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 8, 9, 10}));
    EXPECT_TRUE(messages().empty());

    EXPECT_TRUE(unitsOf(ten + "sampler2D eleventh {}").empty());
    std::vector<std::string> tooMany = messages();
    ASSERT_EQ(tooMany.size(), 1u);
    const std::string kTooMany = "': PARAMETERS: Too many samplers (not enough texture units available)";
    // The message starts with the shader's hashed name, so just its end is compared. std::min
    // keeps the start position from wrapping below zero when the message is shorter than the
    // expected end.
    EXPECT_EQ(tooMany[0].substr(tooMany[0].size() - std::min(tooMany[0].size(), kTooMany.size())), kTooMany);

    struct Case
    {
        const char* item;
        const char* message;
    };
    const Case cases[] = {
        {"TexUnit = 7", "PARAMETERS: texUnit 7 is reserved for SHADOWMAP_SAMPLER"},
        {"TexUnit = 10", "PARAMETERS: texUnit 11 is reserved for LIGHTMASKMAP_SAMPLER"},
        {"TexUnit = 11", "PARAMETERS: texUnit exceeds limit"},
        {"Address = Border", "PARAMETERS: Address invalid enum value"},
        {"Filter = MinPoint | Blurry", "PARAMETERS: Filter invalid enum value"},
        {"Colour = 1", "PARAMETERS: unexpected/invalid token"},
    };
    for (const Case& c : cases)
    {
        ShaderResource* shader =
            loadShader(c.item, shaderFile(std::string("sampler2D s {") + c.item + "}", kOneContext));
        EXPECT_TRUE(shader->getSamplers().empty());
        EXPECT_EQ(messages(),
                  std::vector<std::string>{std::string("Shader resource '") + c.item + "': " + c.message});
    }
}

TEST_F(ShaderTest, ParametersGiveSamplerFlagsAndUniformDefaults)
{
    ShaderResource* shader =
        loadShader("params", shaderFile("/* defaults */ float gloss = 2.5 float plain\n"
                                        "float4 tint = { 1 2, 3 4 } // no commas needed\n"
                                        "sampler2D point { Filter = MinPoint | MagPoint | MipPoint }\n"
                                        "sampler3D clamped { Address = Clamp AddressV = Mirror }\n"
                                        "samplerCube env { AddressW = Mirror Filter = MinAnisotropic }",
                                        kOneContext));
    ASSERT_TRUE(messages().empty());
    ASSERT_EQ(shader->getElemCount(ShaderResData::UniformElement), 3);
    ASSERT_EQ(shader->getElemCount(ShaderResData::SamplerElement), 3);

    struct Uniform
    {
        const char* name;
        int size;
        float values[4];
    };
    // gloss and plain have size 1, but four values are kept whatever the size, with 0 where the
    // file gives none. That is also why value 3 of plain can be written and read back further
    // down.
    const Uniform uniforms[] = {
        {"gloss", 1, {2.5f, 0, 0, 0}}, {"plain", 1, {0, 0, 0, 0}}, {"tint", 4, {1, 2, 3, 4}}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_STREQ(shader->getParamStr(ShaderResData::UniformName, i), uniforms[i].name);
        EXPECT_EQ(shader->getParamI(ShaderResData::UniformSize, i), uniforms[i].size);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(shader->getParamF(ShaderResData::UniformDefault, i, c), uniforms[i].values[c]);
    }
    shader->setParamF(ShaderResData::UniformDefault, 1, 3, 7.0f);
    EXPECT_EQ(shader->getParamF(ShaderResData::UniformDefault, 1, 3), 7.0f);

    // Wrap (no address bits) and anisotropic filtering (0x280) to start with.
    const std::vector<ShaderSampler>& samplers = shader->getSamplers();
    // Naming filters replaces the whole 0x280 default: the point bits 0x40, 0x100 and 0x400 make
    // 0x540.
    EXPECT_EQ(samplers[0].flags, 0x540u);
    EXPECT_EQ(samplers[0].type, 0);
    // Address sets u, v and w together, and AddressV then changes v alone: clamp 0x2 for u, mirror
    // 0x4 for v, clamp 0x20 for w. No filter is named, so 0x280 stays.
    EXPECT_EQ(samplers[1].flags, 0x280u | 0x2u | 0x4u | 0x20u);
    EXPECT_EQ(samplers[1].type, 1);
    // MinAnisotropic alone leaves 0x80. The 0x200 of the default is gone, because one Filter item
    // replaces both bits.
    EXPECT_EQ(samplers[2].flags, 0x80u | 0x10u);
    EXPECT_EQ(samplers[2].type, 2);
    EXPECT_STREQ(shader->getParamStr(ShaderResData::SamplerName, 2), "env");

    // Past the end: the base's failure values.
    EXPECT_TRUE(std::isnan(shader->getParamF(ShaderResData::UniformDefault, 0, 4)));
    // Index 3 is one past the three entries, as value 4 above is one past the four values of a
    // uniform.
    EXPECT_EQ(shader->getParamI(ShaderResData::UniformSize, 3), INT_MIN);
    EXPECT_STREQ(shader->getParamStr(ShaderResData::SamplerName, 3), "");
}

TEST_F(ShaderTest, ContextItemsBuildTheRenderState)
{
    // Expected states are written as changes to this value, so a case also shows that the fields
    // it does not name keep their defaults.
    constexpr uint64_t kDefault = UINT64_C(0x1000001000000027);
    struct Case
    {
        const char* items;
        uint64_t state;
    };
    // Blend factors are nibbles, among them One 2, Zero 1, SrcAlpha 5 and InvSrcAlpha 6, with the
    // destination above the source. Func uses its pair for colour and alpha: 0x65 twice is 0x6565,
    // moved up 12 bits to 0x6565000. FuncSeparate gives 0x12 and 0x65, so 0x6512. Equations take
    // three bits each from bit 28 on. AlphaRef keeps the low 8 bits, so 511 becomes 0xFF at bit
    // 40. FALSE reads the same as false.
    const Case cases[] = {
        {"DepthTest = Always", (kDefault & ~UINT64_C(0xF0)) | 0x80},
        {"DepthTest = Disabled", kDefault & ~UINT64_C(0xF0)},
        {"CullMode = None", kDefault & ~UINT64_C(0x3000000000)},
        {"CullMode = Front", (kDefault & ~UINT64_C(0x3000000000)) | UINT64_C(0x2000000000)},
        {"BlendMode = Func(SrcAlpha, InvSrcAlpha)", kDefault | 0x6565000},
        {"BlendMode = Alpha", kDefault | 0x6565000},
        {"BlendMode = FuncSeparate(One, Zero, SrcAlpha, InvSrcAlpha) | Equation(Max)",
         kDefault | (UINT64_C(0x6512) << 12) | (uint64_t(4 | 4 << 3) << 28)},
        {"BlendMode = EquationSeparate(Sub, RevSub)", kDefault | (uint64_t(1 | 2 << 3) << 28)},
        {"DepthWrite = false RgbWrite = FALSE AlphaWrite = false", kDefault & ~UINT64_C(7)},
        {"AlphaRef = 511", kDefault | (UINT64_C(0xFF) << 40)},
        {"BlendMode = FuncRT1(InvFactor, Factor)", kDefault | (13 | 12 << 4)},
        {"BlendMode = FuncRT2(One, Zero) | FuncRT3E(SrcAlpha, One, Max)",
         kDefault | (uint64_t(2 | 1 << 4) << 11) | (uint64_t(5 | 2 << 4 | 4 << 8) << 22)},
        {"BlendMode = FuncRT2E(DstColor, InvDstColor, RevSub)",
         kDefault | (uint64_t(9 | 10 << 4 | 2 << 8) << 11)},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        // The item stands between the two shader names, so the parser must also find its way on to
        // PixelShader; if it did not, the context would lack its pixel shader and be refused.
        std::string contexts =
            std::string("context AMBIENT { VertexShader = VS ") + c.items + " PixelShader = FS }";
        ShaderResource* shader = loadShader("state" + std::to_string(n++), shaderFile("", contexts));
        ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
        ASSERT_NE(context, nullptr) << c.items;
        EXPECT_EQ(context->state, c.state) << c.items;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(ShaderTest, ContextErrorsReleaseTheShaderWithTheirMessage)
{
    struct Case
    {
        const char* contexts;
        const char* message;
    };
    const Case cases[] = {
        {"context A { VertexShader = VS PixelShader = MISSING }",
         "CONTEXTS: Pixel shader referenced by context 'A' not found"},
        {"context A { PixelShader = FS }", "CONTEXTS: Vertex shader referenced by context 'A' not found"},
        {"context A { DepthTest = Sometimes }", "CONTEXTS: DepthTest invalid enum value"},
        {"context A { CullMode = Sideways }", "CONTEXTS: CullMode invalid enum value"},
        {"context A { Colour = 1 }", "CONTEXTS: unexpected token"},
        {"pass A { }", "CONTEXTS: unexpected token"},
        {"context 9A { }", "CONTEXTS: Invalid identifier (line 2)"},
        {"context A\n\n VertexShader", "CONTEXTS: expected '{' (line 4)"},
        {"context A {\n", "CONTEXTS: expected '}' (line 4)"},
        {"context A { BlendMode = Func(One One) }", "CONTEXTS: expected ',' (line 2)"},
        {"context A { BlendMode = Func One }", "CONTEXTS: expected '(' (line 2)"},
        {"context A { BlendMode = Func(One, One }", "CONTEXTS: expected ')' (line 2)"},
        {"context A { BlendMode = Func(One, Never) }", "CONTEXTS: invalid BlendMode func Never (line 2)"},
        {"context A { BlendMode = Equation(Fast) }", "CONTEXTS: invalid Equation Fast (line 2)"},
        {"context A { BlendMode = FuncRT1E(One, One, Fast) }",
         "CONTEXTS: invalid BlendMode func/eq Fast (line 2)"},
        {"context A { BlendMode = Wild }", "CONTEXTS: unexpected token in BlendMode (line 2)"},
        {"#ifdef X\ncontext A { }", "CONTEXTS preprocess error: unexpected end of block"},
    };
    // The section's first line is the rest of its header line, so the contexts start on line 2.
    int n = 0;
    for (const Case& c : cases)
    {
        std::string name = "ctx" + std::to_string(n++);
        // gloss is declared so that the release can be seen: its uniform is gone after the error.
        ShaderResource* shader = loadShader(name, shaderFile("float gloss", c.contexts));
        EXPECT_TRUE(messages().empty()) << "contexts compile on first use";
        // Asking for the list sets off the compile, so the message can be read after this call and
        // not before.
        EXPECT_EQ(shader->getContextList(0), nullptr) << c.contexts;
        EXPECT_EQ(messages(), std::vector<std::string>{"Shader resource '" + name + "': " + c.message});
        EXPECT_TRUE(shader->getUniforms().empty()) << "released";
        EXPECT_TRUE(shader->isLoaded());
    }
}

TEST_F(ShaderTest, ContextListsFollowOnlyTheFlagsTheContextsTextNames)
{
    // The contexts text is preprocessed with the flags of the requested mask, so SHADOW exists
    // just in a list made with flag 01.
    ShaderResource* shader = loadShader(
        "lists", shaderFile("", "context AMBIENT { VertexShader = VS PixelShader = FS }\n"
                                "#ifdef _F01_Shadowed\n"
                                "context SHADOW { VertexShader = VS PixelShader = FS DepthTest = Always }\n"
                                "#endif"));
    unsigned shadow = unsigned(ShaderContext::getID("SHADOW"));
    EXPECT_EQ(shader->getContextsFlagMask(), 1u);
    EXPECT_EQ(shader->getContext(shadow, 0), nullptr);
    ShaderContext* withFlag = shader->getContext(shadow, 0x1);
    ASSERT_NE(withFlag, nullptr);
    // 0x80 is the Always test, which tells SHADOW's own state from the default 0x20.
    EXPECT_EQ(withFlag->state & 0xF0, 0x80u);
    // Flag 02 is not named, so 0x3 reads as 0x1.
    EXPECT_EQ(shader->getContextList(0x3), shader->getContextList(0x1));
    // Lists are kept per cut-down mask and compared by address: 0x3 & 0x1 finds the list of 0x1,
    // while 0x0 has its own.
    EXPECT_NE(shader->getContextList(0x0), shader->getContextList(0x1));
    // Both contexts pair the same sections: one program.
    EXPECT_EQ(shader->getPrograms().size(), 1u);
    EXPECT_TRUE(messages().empty());
}

TEST_F(ShaderTest, ShaderCompilesOneProgramPerDistinctMaskOfItsCodesFlags)
{
    // The green channel carries the bone count out to the pixel: 1 / 15 of 255 is 17, and 15 / 15
    // is 255.
    const std::string vs = "[[VS]]\nattribute vec3 a_position;\nvarying float v_bones;\n"
                           "void main() {\n"
                           "  v_bones = float(BGFX_CONFIG_MAX_BONES) / 15.0;\n"
                           "  gl_Position = vec4(a_position, 1.0);\n}\n";
    const std::string fs = "[[FS]]\nprecision mediump float;\nvarying float v_bones;\nuniform vec4 u_base;\n"
                           "void main() {\n"
                           "#if defined(_F16_Red) && !defined(_F03_Blue)\n"
                           "  gl_FragColor = vec4(1.0, v_bones, 0.0, 1.0);\n"
                           "#elif defined(_F03_Blue)\n"
                           "  gl_FragColor = vec4(0.0, v_bones, 1.0, 1.0);\n"
                           "#else\n"
                           "  gl_FragColor = vec4(u_base.r, v_bones, 0.0, 1.0);\n"
                           "#endif\n}\n";
    // The red default of 0.5 comes out near 127.5, which the cases expect as 128 with a tolerance
    // of 2. s_unused is a parameter that neither section declares as a uniform.
    std::string file = "[[PARAMETERS]]\nfloat4 u_base = { 0.5, 0, 0, 0 }\nsampler2D s_unused {}\n"
                       "[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n" +
                       vs + fs;
    ShaderResource* shader = loadShader("flags", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    // The code names flags 16 and 3 (bits 15 and 2); the skinning bits count for the vertex code.
    EXPECT_EQ(shader->getPrograms()[0].flagMask, (1u << 15) | (1u << 2));

    constexpr uint64_t kRed = uint64_t(1) << 15;
    constexpr uint64_t kBlue = uint64_t(1) << 2;
    constexpr uint64_t kSkinned = uint64_t(1) << 30;
    constexpr uint64_t kUnnamed = uint64_t(1) << 40;
    struct Case
    {
        uint64_t mask;
        int red, green, blue;
    };
    // Skinning is not named by the code, so it is masked away and the bone count stays 1.
    const Case cases[] = {{0, 128, 17, 0},     {kUnnamed, 128, 17, 0},
                          {kRed, 255, 17, 0},  {kRed | kUnnamed | kSkinned, 255, 17, 0},
                          {kBlue, 0, 17, 255}, {kRed | kBlue, 0, 17, 255}};
    // Six masks give four programs: kUnnamed is cut to 0, and kRed with the two unnamed bits is
    // cut to kRed. kRed | kBlue is built on its own although it draws the same colour as kBlue.
    std::set<uint16_t> programs;
    for (const Case& c : cases)
    {
        ShaderCombination* combination = shader->getCombination(*context, c.mask);
        ASSERT_NE(combination, nullptr);
        ASSERT_TRUE(bgfx::isValid(combination->program));
        programs.insert(combination->program.idx);
        // A combination lists the parameters its code declares as uniforms, and index points back
        // into the shader's own list, where the default values are kept.
        ASSERT_EQ(combination->uniforms.size(), 1u);
        EXPECT_EQ(combination->uniforms[0].index, 0);
        EXPECT_TRUE(combination->samplers.empty()) << "s_unused is not declared by the code";
        bgfx::setUniform(combination->uniforms[0].handle, shader->getUniforms()[0].defValues);
        std::array<unsigned char, 4> pixel = drawQuad(combination->program);
        EXPECT_NEAR(pixel[0], c.red, 2) << std::hex << c.mask;
        EXPECT_NEAR(pixel[1], c.green, 2) << std::hex << c.mask;
        EXPECT_NEAR(pixel[2], c.blue, 2) << std::hex << c.mask;
    }
    EXPECT_EQ(programs.size(), 4u);
    EXPECT_EQ(shader->getPrograms()[0].combinations.size(), 4u);
    EXPECT_TRUE(callback.fatals.empty());
}

TEST_F(ShaderTest, SkinningFlagsRaiseTheBoneCountWhenTheCodeNamesThem)
{
    // The empty #ifdef names flag 31, so bit 30 survives the cut and the vertex code is given 15
    // bones. Without that name the bit would fall away and the count would stay 1.
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\nattribute vec3 a_position;\nvarying float v_bones;\n"
        "#ifdef _F31_Skinned\n#endif\n"
        "void main() { v_bones = float(BGFX_CONFIG_MAX_BONES) / 15.0;"
        " gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\nvarying float v_bones;\n"
        "void main() { gl_FragColor = vec4(0.0, v_bones, 0.0, 1.0); }\n";
    ShaderResource* shader = loadShader("skinned", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    ShaderCombination* skinned = shader->getCombination(*context, uint64_t(1) << 30);
    // The first pointer is used after this second combination is made, so adding one must not move
    // those already handed out.
    ShaderCombination* rigid = shader->getCombination(*context, 0);
    ASSERT_TRUE(skinned && rigid);
    EXPECT_NEAR(drawQuad(skinned->program)[1], 255, 2);
    EXPECT_NEAR(drawQuad(rigid->program)[1], 17, 2);
}

TEST_F(ShaderTest, CombinationSourcesAreHeaderPreambleDefinesBonesAndCode)
{
    // The arguments go to vertex code, pixel code and contexts, in that order. The two LOD values
    // and HIGH let the checks tell them apart.
    ShaderResource::setPreambles("#define LOD 2\n", "#define LOD 3\n", "#define HIGH\n");
    // This is the section as stored, with flag names cut, opening with the break behind its
    // header. _F16_ doubles as a variable: if the empty define reached the GLSL compiler, the
    // declaration would lose its name and the program would fail to build.
    const std::string vertexCode = "\nattribute vec3 a_position;\n"
                                   "void main() { float _F16_ = 1.0; float _F31_ = 1.0;"
                                   " gl_Position = vec4(a_position, _F16_); }\n";
    const std::string pixelCode = "\nprecision mediump float;\nuniform vec4 u_tint;\nuniform vec4 lightPos;\n"
                                  "uniform mat4 shadowMats;\nuniform sampler2D shadowMap;\n"
                                  "uniform sampler2D s_tex;\n"
                                  "void main() { gl_FragColor = u_tint + lightPos + shadowMats[0]"
                                  " + texture2D(shadowMap, vec2(0.5)) + texture2D(s_tex, vec2(0.5)); }\n";
    std::string file = "[[PARAMETERS]]\nsampler2D s_unused {} float4 u_tint sampler2D s_tex {}\n"
                       "[[CONTEXTS]]\n#ifdef HIGH\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
                       "#endif\n"
                       "[[VS]]\nattribute vec3 a_position;\n"
                       "void main() { float _F16_Tint = 1.0; float _F31_Skin = 1.0;"
                       " gl_Position = vec4(a_position, _F16_Tint); }\n"
                       "[[FS]]" +
                       pixelCode;
    ShaderResource* shader = loadShader("src", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr) << "the CONTEXTS preamble defines HIGH";

    // The graphics layer names a program by the hashes of its two texts as the compiler left
    // them: flag defines without a value are blanked by its preprocessor, the bone line stays.
    const std::string define(13, ' '); // "#define _Fnn_"
    // The vertex hash goes into the upper 32 bits and the pixel hash into the lower, both taken
    // without a terminator. Comparing ids checks the full source texts, down to their breaks.
    auto idOf = [](const std::string& vertex, const std::string& pixel)
    {
        return (uint64_t(bx::hashMurmur2A(vertex.data(), uint32_t(vertex.size()))) << 32) |
               bx::hashMurmur2A(pixel.data(), uint32_t(pixel.size()));
    };
    struct Case
    {
        uint64_t mask;
        std::string vertex, pixel;
    };
    // Flags 16 and 31 are named in the vertex section alone, yet both headers show 40008000 and
    // both texts get the two defines; bit 40 is dropped. The bone line goes into the vertex text
    // only, 15 with bit 30 set and 1 without. With no flags left, the defines and their breaks are
    // missing altogether.
    const Case cases[] = {
        {(uint64_t(1) << 15) | (uint64_t(1) << 30) | (uint64_t(1) << 40),
         "//src  VS  40008000\n#define LOD 2\n\r\n" + define + "\r\n" + define + "\r\n" +
             "#define BGFX_CONFIG_MAX_BONES (15)\n" + vertexCode,
         "//src  FS  40008000\n#define LOD 3\n\r\n" + define + "\r\n" + define + "\r\n" + pixelCode},
        {uint64_t(1) << 40, "//src  VS  0\n#define LOD 2\n#define BGFX_CONFIG_MAX_BONES (1)\n" + vertexCode,
         "//src  FS  0\n#define LOD 3\n" + pixelCode},
    };
    for (const Case& c : cases)
    {
        ShaderCombination* combination = shader->getCombination(*context, c.mask);
        ASSERT_NE(combination, nullptr);
        ASSERT_TRUE(bgfx::isValid(combination->program)) << std::hex << c.mask;
        EXPECT_EQ(bgfx::Context::get()->programId(combination->program.idx), idOf(c.vertex, c.pixel))
            << std::hex << c.mask;

        // The renderer's own uniforms are flagged and left out of the shader's lists.
        EXPECT_EQ(combination->uniformFlags,
                  uint32_t(GeneralUniformFlags::LightPos | GeneralUniformFlags::ShadowMats |
                           GeneralUniformFlags::ShadowMap));
        ASSERT_EQ(combination->uniforms.size(), 1u);
        EXPECT_EQ(combination->uniforms[0].index, 0);
        EXPECT_EQ(combination->uniforms[0].handle.idx, shader->getUniforms()[0].uniform.idx);
        // s_tex is the second sampler of the file, so it keeps index 1 even though s_unused is
        // left out of this list.
        ASSERT_EQ(combination->samplers.size(), 1u);
        EXPECT_EQ(combination->samplers[0].index, 1);
        EXPECT_EQ(combination->samplers[0].handle.idx, shader->getSamplers()[1].sampler.idx);
    }
    EXPECT_TRUE(callback.fatals.empty());

    // The same file now meets no HIGH when its contexts are compiled, so the section turns out
    // empty and AMBIENT does not exist.
    ShaderResource::setPreambles(nullptr, nullptr, nullptr);
    ShaderResource* plain = loadShader("plain", file);
    EXPECT_EQ(plain->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0), nullptr);
}

TEST_F(ShaderTest, ParameterSyntaxErrorsReleaseTheShader)
{
    struct Case
    {
        const char* parameters;
        const char* message;
    };
    // The section's first line is the rest of its header line, so the parameters start on line 2.
    const Case cases[] = {
        {"float 9x = 1", "PARAMETERS: Invalid identifier (line 2)"},
        {"float4 t = { 1 2 3 4 } float\n\n = 7", "PARAMETERS: Invalid identifier (line 4)"},
        {"float4 = { 1 2 3 4 }", "PARAMETERS: Invalid identifier (line 2)"},
        {"float4 t = 1", "PARAMETERS: expected '{' (line 2)"},
        {"float4 t = { 1 2 3 4 5 }", "PARAMETERS: expected '}' (line 2)"},
        {"sampler2D s Filter = MinPoint }", "PARAMETERS: expected '{' (line 2)"},
        {"sampler2D s { Filter = MinPoint", "PARAMETERS: expected '}' (line 3)"},
        {"vec4 v", "PARAMETERS: unexpected token"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        std::string name = "par" + std::to_string(n++);
        // The valid float in front shows that a uniform parsed before the error is dropped too.
        ShaderResource* shader =
            loadShader(name, shaderFile(std::string("float kept ") + c.parameters, kOneContext));
        // Parameters are parsed by the load itself, so the message is there before a context is
        // asked for.
        EXPECT_EQ(messages(), std::vector<std::string>{"Shader resource '" + name + "': " + c.message})
            << c.parameters;
        EXPECT_TRUE(shader->getUniforms().empty()) << "released";
        EXPECT_TRUE(shader->isLoaded());
        EXPECT_EQ(shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0), nullptr);
    }
}

TEST_F(ShaderTest, SamplersDefaultToTheTextureOfTheirKindOrTheOneTheyName)
{
    // The first sampler names a texture, with a space in the path that the quotes must hold
    // together. The other three name none and fall back to the texture of their kind.
    ShaderResource* shader =
        loadShader("textures", shaderFile("sampler2D named { Texture = \"textures/stone wall.png\" }\n"
                                          "sampler2D flat {} samplerCube sky {} sampler3D fog {}",
                                          kOneContext));
    ASSERT_TRUE(messages().empty());
    // Parsing the parameters adds the texture as a resource, so it can be found here without
    // having been added by the test.
    Resource* named = resources().findResource(ResourceTypes::Texture, "textures/stone wall.png");
    ASSERT_NE(named, nullptr);
    EXPECT_FALSE(named->isLoaded()) << "loaded later, like any other texture";
    EXPECT_EQ(named->getUserRefCount(), 0);
    auto handleOf = [](const char* name)
    {
        Resource* texture = resources().findResource(ResourceTypes::Texture, name);
        return texture ? texture->getHandle() : 0;
    };
    // The order is that of the samplers in the file, with the cube map before the 3D texture.
    const int expected[] = {named->getHandle(), handleOf("$Tex2D"), handleOf("$TexCube"), handleOf("$Tex3D")};
    // handleOf gives 0 for an unknown name, so without these checks a missing default could match
    // a sampler that has no texture.
    EXPECT_NE(expected[1], 0);
    EXPECT_NE(expected[2], 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(shader->getParamI(ShaderResData::SamplerDefaultTexture, i), expected[i]) << i;
}
