/*
 * Checks how code texts with includes are stored, joined and rebuilt, and how shaders follow the
 * code they include. Texts go in through the fixture's loaders; stored text, flag masks, assembled
 * text, log messages and drawn pixels come back out. Resources meet by name, so loading a text
 * under a name that an earlier one included fills that include, and several tests depend on that
 * order. A shader's combination is compiled once the includes of its sections are loaded.
 */
#include "ShaderFixture.h"

#include "r3d-bgfx/renderer/Renderer.h"

using namespace r3dBgfx;
using shadertest::ShaderTest;

TEST_F(ShaderTest, IncludesExpandWhereTheyStood)
{
    loadCode("head.glsl", "HEAD\n");
    loadCode("tail.glsl", "TAIL");
    loadCode("middle.glsl", "M1 #include \"head.glsl\"\nM2\n");
    CodeResource* code = loadCode(
        "main.glsl", "#include \"head.glsl\"\nbody\n#include \"middle.glsl\"\nend\n#include \"tail.glsl\"");
    // Just the directive is cut and the line break after it stays, so the stored text opens with
    // an empty line where head.glsl was named.
    EXPECT_EQ(code->getCode(), "\nbody\n\nend\n");
    // Included text goes back in at the place of its directive, nested includes too. middle.glsl
    // with head.glsl put in reads M1 HEAD, an empty line, M2, and that whole text then lands
    // between body and end.
    EXPECT_EQ(code->assembleCode(), "HEAD\n\nbody\nM1 HEAD\n\nM2\n\nend\nTAIL");
    EXPECT_TRUE(code->hasDependency(
        static_cast<CodeResource*>(resources().findResource(ResourceTypes::Code, "HEAD.GLSL"))));
    uint64_t mask = 0;
    EXPECT_TRUE(code->tryLinking(&mask));
    EXPECT_TRUE(messages().empty());

    // A copy holds the same text, flags and includes.
    CodeResource* flagged = loadCode("flagged.glsl", "#include \"head.glsl\"\n_F05_Wet x\n");
    int copyHandle = resources().cloneResource(*flagged, "copy.glsl");
    auto* copy = static_cast<CodeResource*>(resources().resolveResHandle(copyHandle));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getCode(), "\n_F05_ x\n");
    EXPECT_EQ(copy->getFlagMask(), uint64_t(1) << 4);
    EXPECT_EQ(copy->assembleCode(), "HEAD\n\n_F05_ x\n");
}

TEST_F(ShaderTest, FlagNamesOutsideCommentsAreCutAndCounted)
{
    // Flags 3, 64 and 10 stand in live code and set bits 2, 63 and 9. Flags 1 and 2 stand in
    // comments, so their names stay whole and set nothing. 00 and 65 lie outside 1 to 64: their
    // names are still cut, but no bit is set.
    CodeResource* code =
        loadCode("flags.glsl", "// _F01_Commented\n/* _F02_Block */\n#if defined(_F03_Fog) && _F64_Last\n"
                               "_F00_None _F65_Over x_F10_Inside;\n");
    EXPECT_EQ(code->getFlagMask(), (uint64_t(1) << 2) | (uint64_t(1) << 63) | (uint64_t(1) << 9));
    EXPECT_EQ(code->getCode(), "// _F01_Commented\n/* _F02_Block */\n#if defined(_F03_) && _F64_\n"
                               "_F00_ _F65_ x_F10_\n");
}

TEST_F(ShaderTest, IncludeErrorsLeaveTheCodeEmpty)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // In turn: the quote is never closed, the name has no quote at all, and the text includes
    // itself.
    const Case cases[] = {
        {"a\n#include \"open\nb", "Invalid #include syntax"},
        {"#include bare\n", "Invalid #include syntax"},
        {"#include \"self\"\n", "#include cycle through 'self'"},
    };
    for (const Case& c : cases)
    {
        CodeResource* code = loadCode("self", c.text);
        EXPECT_EQ(messages(), std::vector<std::string>{std::string("Code resource 'self': ") + c.message});
        EXPECT_EQ(code->getCode(), "");
        EXPECT_TRUE(code->isLoaded());
        // The cases share one resource name, so the resource is unloaded before the next text is
        // loaded into it.
        code->unload();
    }
    CodeResource* system = loadCode("system", "#include <stdlib>\nx");
    EXPECT_EQ(system->getCode(), "#include <stdlib>\nx");
}

TEST_F(ShaderTest, IncludeCycleThroughOtherCodeIsRefusedAndWalksEnd)
{
    // The ring a, b, c, a stays open until b.glsl arrives, since a names b before b has any text.
    // The load that would close it is the one refused, and the message names the include that
    // leads back, c.glsl.
    CodeResource* a = loadCode("a.glsl", "A\n#include \"b.glsl\"\n");
    CodeResource* c = loadCode("c.glsl", "C\n#include \"a.glsl\"\n");
    CodeResource* b = loadCode("b.glsl", "B\n#include \"c.glsl\"\n");
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Code resource 'b.glsl': #include cycle through 'c.glsl'"});
    EXPECT_EQ(b->getCode(), "");
    // b.glsl stays as an empty text, so a is its first line plus the break behind the directive. c
    // puts that between its own first line and its last break.
    EXPECT_EQ(a->assembleCode(), "A\n\n");
    EXPECT_EQ(c->assembleCode(), "C\nA\n\n\n");
    // The refused text leaves no include behind in b, so the walk from c through a ends there and
    // c still links.
    EXPECT_FALSE(b->hasDependency(a));
    uint64_t mask = 0;
    EXPECT_TRUE(c->tryLinking(&mask));
}

TEST_F(ShaderTest, ShaderWaitsForItsIncludedCode)
{
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\n#include \"common/position.glsl\"\n"
        "[[FS]]\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    ShaderResource* shader = loadShader("waiting", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(shader->getCombination(*context, 0), nullptr);

    // The mask is remembered, and the arrival of position.glsl sets off the compile with no
    // further call on the shader.
    shader->preLoadCombination(0);
    loadCode("common/position.glsl", "attribute vec3 a_position;\n"
                                     "void main() { gl_Position = vec4(a_position, 1.0); }\n");
    ASSERT_EQ(shader->getPrograms()[0].combinations.size(), 1u) << "the preloaded mask, compiled on arrival";
    ShaderCombination* combination = shader->getCombination(*context, 0);
    ASSERT_NE(combination, nullptr);
    EXPECT_TRUE(bgfx::isValid(combination->program));
    EXPECT_EQ(drawQuad(combination->program)[0], 255);
}

TEST_F(ShaderTest, ShaderWhoseIncludedCodeIsMissingNeverCompiles)
{
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\nattribute vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\n#include \"common/missing.glsl\"\n";
    ShaderResource* shader = loadShader("broken", file);
    auto* missing =
        static_cast<CodeResource*>(resources().findResource(ResourceTypes::Code, "common/missing.glsl"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->load(nullptr, 0)); // its file cannot be read
    // A failed load does not count as the arrival of the code: neither this preload nor the direct
    // request below compiles.
    shader->preLoadCombination(0);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(shader->getCombination(*context, 0), nullptr);
    EXPECT_FALSE(shader->getPrograms()[0].compiled);
}

TEST_F(ShaderTest, PreloadingBeforeTheLoadCompilesOnceAndReportsTheRepeat)
{
    Modules::config().setOption(EngineOptions::ShaderCompilationMessages, 1.0f);
    auto* shader = add<ShaderResource>(ResourceTypes::Shader, "early");
    // The shader has no text yet, so the mask waits. Giving it twice must still lead to a single
    // combination.
    shader->preLoadCombination(0x8000);
    shader->preLoadCombination(0x8000);
    // The empty #ifdef is there to name flag 16. Without that name, bit 15 (0x8000) would be
    // masked away and the combination would get mask 0.
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\n#ifdef _F16_\n#endif\nattribute vec3 a_position;\n"
        "void main() { gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    shader->load(file.c_str(), int(file.size()));
    ASSERT_EQ(shader->getPrograms().size(), 1u);
    ASSERT_EQ(shader->getPrograms()[0].combinations.size(), 1u);
    EXPECT_EQ(shader->getPrograms()[0].combinations[0].combMask, 0x8000u);
    EXPECT_TRUE(bgfx::isValid(shader->getPrograms()[0].combinations[0].program));

    ShaderCompilationMessage message;
    ASSERT_TRUE(Modules::log().getMessage(message));
    EXPECT_EQ(message.shader.get(), shader);
    EXPECT_EQ(message.flags, 0x8000u);
    EXPECT_FALSE(Modules::log().getMessage(message));
}

TEST_F(ShaderTest, DeviceRebuildRecompilesEveryCombination)
{
    std::string file =
        "[[PARAMETERS]]\nfloat4 u_tint = { 0 0 1 1 }\n"
        "[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\nattribute vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\nuniform vec4 u_tint;\nvoid main() { gl_FragColor = u_tint; }\n";
    ShaderResource* shader = loadShader("rebuilt", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    ASSERT_NE(shader->getCombination(*context, 0), nullptr);

    // Device objects are let go while the old device still exists, shader first and renderer
    // second. They come back in the opposite order once the new device has its size, so the shader
    // is rebuilt on a renderer that is already back.
    shader->reset(true);
    Modules::renderer().reset(true);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &callback));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    Modules::renderer().reset(false);
    shader->reset(false);

    ShaderCombination* combination = shader->getCombination(*context, 0);
    ASSERT_NE(combination, nullptr);
    ASSERT_TRUE(bgfx::isValid(combination->program));
    ASSERT_EQ(combination->uniforms.size(), 1u);
    // u_tint defaults to 0 0 1 1, so the rebuilt program must give blue 255 and red 0.
    bgfx::setUniform(combination->uniforms[0].handle, shader->getUniforms()[0].defValues);
    std::array<unsigned char, 4> pixel = drawQuad(combination->program);
    EXPECT_EQ(pixel[2], 255);
    EXPECT_EQ(pixel[0], 0);
}

TEST_F(ShaderTest, ReloadedCodeRecompilesTheProgramsBuiltOnIt)
{
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\nattribute vec3 a_position;\nvoid main() { gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\n#include \"common/colour.glsl\"\n"
        "void main() { gl_FragColor = colour(); }\n";
    CodeResource* colour =
        loadCode("common/colour.glsl", "vec4 colour() { return vec4(1.0, 0.0, 0.0, 1.0); }\n");
    ShaderResource* shader = loadShader("recoloured", file);
    ShaderContext* context = shader->getContext(unsigned(ShaderContext::getID("AMBIENT")), 0);
    ASSERT_NE(context, nullptr);
    ShaderCombination* combination = shader->getCombination(*context, 0);
    ASSERT_NE(combination, nullptr);
    EXPECT_EQ(drawQuad(combination->program)[0], 255);

    // Unloading first lets the same name take a new text. The shader is not called between that
    // load and the check of compiled: reloading the code alone rebuilds the program.
    colour->unload();
    loadCode("common/colour.glsl", "vec4 colour() { return vec4(0.0, 1.0, 0.0, 1.0); }\n");
    EXPECT_TRUE(shader->getPrograms()[0].compiled);
    // A pointer to the combination taken before the reload stays good; its program is replaced in
    // place.
    ASSERT_EQ(shader->getCombination(*context, 0), combination) << "the same combination, rebuilt";
    std::array<unsigned char, 4> pixel = drawQuad(combination->program);
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 255);
    EXPECT_TRUE(callback.fatals.empty());
}

TEST_F(ShaderTest, PreloadingALoadedShaderCompilesTheCombinationAtOnce)
{
    std::string file =
        "[[PARAMETERS]]\n[[CONTEXTS]]\ncontext AMBIENT { VertexShader = VS PixelShader = FS }\n"
        "[[VS]]\n#ifdef _F02_Lit\n#endif\nattribute vec3 a_position;\n"
        "void main() { gl_Position = vec4(a_position, 1.0); }\n"
        "[[FS]]\nprecision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    ShaderResource* shader = loadShader("ahead", file);
    // Bit 1 is flag 02, which the vertex section names. Bit 8 is flag 09, which nothing names, so
    // the mask 0x102 is stored as 0x2.
    shader->preLoadCombination(0x2 | 0x100);
    ASSERT_EQ(shader->getPrograms().size(), 1u);
    ASSERT_EQ(shader->getPrograms()[0].combinations.size(), 1u);
    EXPECT_EQ(shader->getPrograms()[0].combinations[0].combMask, 0x2u);
    EXPECT_TRUE(bgfx::isValid(shader->getPrograms()[0].combinations[0].program));
    EXPECT_TRUE(shader->getPreloadSet().empty()) << "nothing left for later";
}
