/*
 * Drives frames through the bgfx layer on a live GL context and checks how GL errors are reported,
 * consumed or avoided. Where the log matters, a test calls stopWatchingLog(), captures stderr
 * around bgfx::frame() and searches the captured text; a capture has to be read back before the
 * next one starts. Elsewhere glGetError shows whether a call left an error flag behind. A test
 * that restarts the layer and goes on drawing has to make its buffers, uniforms and programs
 * again.
 */
#include "BgfxFixture.h"

#include <array>
#include <string>

using namespace bgfxtest;

namespace
{

// Moves on by one character after a hit, so overlapping matches count too: "aa" is found twice in
// "aaa".
size_t countOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(BgfxTest, FrameReportsTheGlErrorsOfItsFrameOnceAndStartsTheNextClean)
{
    struct Case
    {
        const char* name;
        void (*provoke)();
        const char* line;
    };
    // GL holds a recorded error until glGetError reads it, so the two bad calls of the first case
    // leave one flag and one log line, not two.
    const Case cases[] = {
        {"invalid enum, twice",
         []
         {
             glEnable(0x7FFF);
             glBindBuffer(0x7FFF, 0);
         },
         "E/bgfx: GL error 0x0500 in frame "},
        {"invalid value", [] { glLineWidth(-1.0f); }, "E/bgfx: GL error 0x0501 in frame "},
    };
    stopWatchingLog();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        clearView(0, 0x000000FF);
        // Raised after the previous frame() and before the next, so the error belongs to the frame
        // that is about to end.
        c.provoke();
        testing::internal::CaptureStderr();
        bgfx::frame();
        const std::string faulty = testing::internal::GetCapturedStderr();
        // The expected text stops before the frame number, which differs from case to case.
        // Together with the next check it shows that the one reported error is the one provoked.
        EXPECT_EQ(countOf(faulty, c.line), 1u) << faulty;
        EXPECT_EQ(countOf(faulty, "GL error"), 1u) << faulty;
        // Reporting has to consume the flag; if it stayed set, the following frame would report it
        // a second time.
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

        clearView(0, 0x000000FF);
        testing::internal::CaptureStderr();
        bgfx::frame();
        const std::string clean = testing::internal::GetCapturedStderr();
        EXPECT_EQ(clean.find("GL error"), std::string::npos) << clean;
    }
}

TEST_F(BgfxTest, TextureWithoutSamplerUniformTakesItsStageAndTouchesNoOtherUniform)
{
    // u_tint is never created, so no uniform handle stands for it: a texture set without a sampler
    // uniform must not be taken for it.
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, R"(precision mediump float;
uniform sampler2D s_tex;
uniform vec4 u_tint;
void main() { gl_FragColor = texture2D(s_tex, vec2(0.5)) + u_tint; }
)");
    ASSERT_TRUE(bgfx::isValid(sampling));
    const uint8_t blue[4] = {0, 0, 255, 255};
    bgfx::TextureHandle texture =
        bgfx::createTexture2D(1, 1, 1, bgfx::TextureFormat::RGBA8,
                              BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT, bgfx::copy(blue, 4));
    ASSERT_TRUE(bgfx::isValid(texture));

    stopWatchingLog();
    testing::internal::CaptureStderr();
    clearView(0, 0x000000FF);
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    // With no sampler handle the layer has no uniform to set, and s_tex keeps the 0 that linking
    // gives it, which is stage 0. Writing a stage number to the vec4 u_tint instead would raise a
    // GL error and show up in the log.
    bgfx::setTexture(0, {bgfx::kInvalidHandle}, texture);
    bgfx::setProgram(sampling);
    bgfx::submit(0);
    bgfx::frame();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("GL error"), std::string::npos) << log;
    const std::array<unsigned char, 4> pixel = gl->readPixel(20, 20);
    // u_tint is zero after linking, so the sum in the shader is the blue texel unchanged.
    EXPECT_EQ(pixel[0], 0);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 255);
    bgfx::destroyTexture(texture);
    bgfx::destroyProgram(sampling);
}

TEST_F(BgfxTest, ShutdownAfterALostContextDeletesNothingOfTheOldOne)
{
    // The engine shuts the layer down on the new context once the old one is lost; the programs
    // and shaders it held went with the old context.
    bgfx::ProgramHandle kept = makeProgram(kQuadVertex, kColourFragment);
    // Belongs to no program, so a shader of its own is also alive when the context goes.
    [[maybe_unused]] bgfx::ShaderHandle vertex = bgfx::createShader(shaderBinary(kQuadVertex, true));
    ASSERT_TRUE(bgfx::isValid(kept));
    clearView(0, 0x000000FF);
    drawQuad(0, kWrite, std::array<float, 4>{1, 0, 0, 1}.data());
    bgfx::frame();
    ASSERT_TRUE(gl->recreate());
    // Starts from a clear flag, so an error found after shutdown() can come from nothing else.
    // Deleting a program name that the new context does not know would raise one.
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    bgfx::shutdown();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // The fixture's own shutdown finds nothing left to do.
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
}

TEST_F(BgfxTest, CheckOfEachStepNamesTheDrawThatRaisedTheError)
{
    // A 2D and a cube sampler both left on unit 0: GL refuses the draw that uses them.
    stopWatchingLog();
    // Set before the restart, so the layer comes up with the variable in place.
    setenv("DUSKTRAIL_GL_CHECK", "1", 1);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    // The shutdown above ended the run that the fixture's handles came from, so its members are
    // filled again before drawQuad is used.
    vertices = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
    quadIndices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
    colour = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
    program = makeProgram(kQuadVertex, kColourFragment);
    bgfx::ProgramHandle clashing = makeProgram(kQuadVertex, R"(precision mediump float;
uniform sampler2D s_flat;
uniform samplerCube s_cube;
void main() { gl_FragColor = texture2D(s_flat, vec2(0.5)) + textureCube(s_cube, vec3(1.0)); }
)");
    // The environment outlives the test within the process, so the variable goes before the
    // asserts below can return early.
    unsetenv("DUSKTRAIL_GL_CHECK");
    ASSERT_TRUE(bgfx::isValid(program));
    ASSERT_TRUE(bgfx::isValid(clashing));

    bgfx::setViewName(2, "clash");
    clearView(2, 0x000000FF);
    // A valid draw in the same view comes first: the report has to single out the second draw, not
    // just the view.
    drawQuad(2, kWrite, std::array<float, 4>{1, 0, 0, 1}.data());
    bgfx::setVertexBuffer(vertices);
    bgfx::setIndexBuffer(quadIndices);
    bgfx::setState(kWrite);
    bgfx::setProgram(clashing);
    bgfx::submit(2);
    testing::internal::CaptureStderr();
    bgfx::frame();
    const std::string log = testing::internal::GetCapturedStderr();
    // Frame 0 is the first frame since the restart. The trailing space closes the program number,
    // so 1 cannot match the start of 12.
    const std::string expected = "GL error 0x0502 in frame 0 at a draw of view 2 'clash': program " +
                                 std::to_string(clashing.idx) + " ";
    EXPECT_EQ(countOf(log, expected), 1u) << log;
    EXPECT_EQ(countOf(log, "GL error"), 1u) << log;
    EXPECT_EQ(countOf(log, "  uniform s_cube: type 0x8b60"), 1u) << log;
    bgfx::destroyProgram(clashing);
}
