/*
 * Follows bgfx materials from the text of their file to the pixels they draw. Short shader sources
 * are pasted into a JSON text, which the material parses into a blend state and one or two
 * programs. The first tests read these back from the material; the drawing tests set it on the
 * renderer and draw between beginFrame and endFrame. endFrame returns the number of draw calls,
 * and pixels are read after it.
 */
#include "GuiRig.h"

#include "Core/engine/cLogger.h"

#include <cstring>

namespace
{

using guitest::GuiRig;
using Tovk::cGuiMaterialBgfx;
using GuiMaterial = GuiRig;

// The doubled backslashes leave an escaped \n in the JSON text, as a JSON string cannot hold a raw
// line break; parsing turns it into a real one. The #ifdef lines of the 3D shader need those
// breaks.
const char* kVertex =
    "attribute vec2 a_position;\\nattribute vec4 a_color0;\\nuniform mat4 u_modelViewProj;\\n"
    "varying vec4 v_color;\\nvoid main() { v_color = a_color0; "
    "gl_Position = u_modelViewProj * vec4(a_position, 0.0, 1.0); }\\n";
const char* kFragment = "precision mediump float;\\nvarying vec4 v_color;\\n"
                        "void main() { gl_FragColor = v_color; }\\n";
// White with MODE3D defined, the vertex colour without it, so a pixel shows which of the two
// programs drew it.
const char* kFragment3D = "precision mediump float;\\nvarying vec4 v_color;\\n"
                          "void main() {\\n#ifdef MODE3D\\n gl_FragColor = vec4(1.0);\\n#else\\n"
                          " gl_FragColor = v_color;\\n#endif\\n}\\n";

// blend is either empty or a complete "AlphaBlend" member without a trailing comma; the comma is
// added only when there is something to separate.
std::string materialText(const std::string& blend, const char* fragment = kFragment)
{
    std::string text = "{" + blend + (blend.empty() ? "" : ",");
    return text + "\"VertexShader\": \"" + kVertex + "\", \"FragmentShader\": \"" + fragment + "\"}";
}

// Takes the text by value because load gets a pointer to writable characters; each call works on
// its own copy.
bool loadMaterial(cGuiMaterialBgfx& material, std::string text)
{
    return material.load(text.data(), unsigned(text.size()));
}

TEST_F(GuiMaterial, BlendStateFromTheFile)
{
    constexpr uint64_t kAlpha = BGFX_STATE_BLEND_ALPHA;
    // "AlphaBlend" -> blend bits; absent and disabled mean no blending, factor names ignore case.
    struct Case
    {
        const char* blend;
        uint64_t expected;
    };
    // With blending enabled, factors left out fall back to the usual alpha blend. An alpha factor
    // left out follows its colour factor: src "one" also gives the ONE for source alpha, while
    // dstAlpha is set apart to zero. An unknown factor name counts as zero and does not fail the
    // load.
    const Case cases[] = {
        {"", 0},
        {"\"AlphaBlend\": {\"enabled\": false}", 0},
        {"\"AlphaBlend\": {\"enabled\": true}", kAlpha},
        {"\"AlphaBlend\": {\"enabled\": true, \"src\": \"ONE\", \"dst\": \"One\"}", BGFX_STATE_BLEND_ADD},
        {"\"AlphaBlend\": {\"enabled\": true, \"src\": \"one\", \"dst\": \"one_minus_src_alpha\", "
         "\"dstAlpha\": "
         "\"zero\"}",
         BGFX_STATE_BLEND_FUNC_SEPARATE(BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_INV_SRC_ALPHA,
                                        BGFX_STATE_BLEND_ONE, BGFX_STATE_BLEND_ZERO)},
        {"\"AlphaBlend\": {\"enabled\": true, \"src\": \"dst_color\", \"dst\": \"no_such_factor\"}",
         BGFX_STATE_BLEND_FUNC(BGFX_STATE_BLEND_DST_COLOR, BGFX_STATE_BLEND_ZERO)},
    };
    for (const Case& c : cases)
    {
        cGuiMaterialBgfx material("test.gmt");
        ASSERT_TRUE(loadMaterial(material, materialText(c.blend))) << c.blend;
        EXPECT_EQ(material.getBlendState(), c.expected) << c.blend;
        EXPECT_TRUE(material.isValid());
        // Starts with additive bits already set, to prove that apply replaces the old blend state
        // and does not merely add to it.
        uint64_t state = BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE | BGFX_STATE_BLEND_ADD;
        material.apply(state, false);
        EXPECT_EQ(state & cGuiMaterialBgfx::kBlendMask, c.expected);
        EXPECT_EQ(state & ~cGuiMaterialBgfx::kBlendMask, uint64_t(3)) << "writes are kept";
    }
}

TEST_F(GuiMaterial, Mode3DProgramOnlyWhenTheFragmentShaderAsksForIt)
{
    cGuiMaterialBgfx flat("flat.gmt");
    ASSERT_TRUE(loadMaterial(flat, materialText("")));
    // Without MODE3D in the source both getters give the same program, so callers need no special
    // case for flat materials.
    EXPECT_EQ(flat.getProgram3D(), flat.getProgram());
    cGuiMaterialBgfx both("both.gmt");
    ASSERT_TRUE(loadMaterial(both, materialText("", kFragment3D)));
    EXPECT_NE(both.getProgram3D(), both.getProgram());
    // Being different is not enough, since an invalid handle would differ from the normal program
    // as well.
    EXPECT_NE(both.getProgram3D(), cGuiMaterialBgfx::kInvalidProgram);
}

TEST_F(GuiMaterial, ThreeDModeDrawsWithTheThreeDProgramThroughTheThreeDMatrix)
{
    // The renderer keeps its primitive material: it lives on the heap with a count of its own.
    Tovk::shared_ptr<cGuiMaterialBgfx> material = new cGuiMaterialBgfx("both.gmt");
    ASSERT_TRUE(loadMaterial(*material, materialText("", kFragment3D)));
    // Must match the format passed to draw: two floats of position, then four bytes of colour,
    // with no gap between them.
    struct Vertex
    {
        float x, y;
        uint8_t rgba[4];
    };
    // The corners run row by row, (0,0), (16,0), (0,16), (16,16), and not around the outline.
    const Vertex vertices[] = {{0, 0, {0, 0, 255, 255}},
                               {16, 0, {0, 0, 255, 255}},
                               {0, 16, {0, 0, 255, 255}},
                               {16, 16, {0, 0, 255, 255}}};
    const unsigned format = Tovk::eGuiVertexFormat::Position | Tovk::eGuiVertexFormat::Color;
    beginFrame();
    renderer->setMaterial(material.get(), false);
    renderer->draw(Tovk::eGuiPrimitive::Quads, const_cast<Vertex*>(vertices), 4, format);
    // After the GUI transform, the 3D matrix moves clip space right by half the view (32 pixels).
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1};
    renderer->set3DTransform(shift, 0);
    renderer->draw(Tovk::eGuiPrimitive::Quads, const_cast<Vertex*>(vertices), 4, format);
    // Null ends the 3D mode; the matrix would otherwise stay set on the renderer.
    renderer->set3DTransform(nullptr, 0);
    EXPECT_EQ(endFrame(), 2);
    // Blue at x 8 comes from the normal program. White at 8 + 32 = 40 proves both the 3D program
    // and its matrix, and black at 24 shows that nothing was smeared between them.
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 0, 255);
    EXPECT_PIXEL_NEAR(pixel(40, 8), 255, 255, 255);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 0, 0, 0);
}

TEST_F(GuiMaterial, LoadFailuresAndReloads)
{
    cGuiMaterialBgfx material("bad.gmt");
    std::string broken = "{\"AlphaBlend\": ";
    Tovk::cLogger logger;
    // Stays on until GetCapturedStderr, which ends the capture and returns the text, so the load
    // has to run in between.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(material.load(broken.data(), unsigned(broken.size())));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("error parsing gui material sjson file"),
              std::string::npos);
    EXPECT_FALSE(material.isLoaded());

    // A file without shaders loads, but has nothing to draw with.
    std::string noShaders = "{\"AlphaBlend\": {\"enabled\": true}}";
    ASSERT_TRUE(material.load(noShaders.data(), unsigned(noShaders.size())));
    EXPECT_FALSE(material.isValid());
    // A loaded material refuses a second load, even of the same text; unload has to come first, as
    // it does before the next load here.
    EXPECT_FALSE(material.load(noShaders.data(), unsigned(noShaders.size()))) << "already loaded";
    EXPECT_TRUE(material.unload());
    EXPECT_FALSE(material.isLoaded());

    ASSERT_TRUE(loadMaterial(material, materialText("")));
    EXPECT_TRUE(material.isValid());
    // Returns false because the material does not restore its programs by itself; it is invalid
    // from here on.
    EXPECT_FALSE(material.reuploadDeviceResources());
    EXPECT_FALSE(material.isValid()) << "the handles of the lost device are forgotten";
}

TEST_F(GuiMaterial, EveryShippedMaterialBuildsItsPrograms)
{
    for (const char* name : {"default", "additive", "greyscale", "premul", "particle", "color"})
    {
        std::string text =
            guitest::readSourceFile(std::string("Content/gui/engine/gui-bgfx/") + name + ".gmt");
        // Stops at a file that could not be read, so a wrong path is not mistaken for a material
        // that fails to load.
        ASSERT_FALSE(text.empty()) << name;
        cGuiMaterialBgfx material(name);
        ASSERT_TRUE(material.load(text.data(), unsigned(text.size()))) << name;
        EXPECT_TRUE(material.isValid()) << name;
        EXPECT_NE(material.getProgram3D(), cGuiMaterialBgfx::kInvalidProgram) << name;
    }
    // The fatal errors collected by the rig are checked once, after all six materials were built.
    EXPECT_TRUE(cache.fatals.empty());
}

TEST_F(GuiMaterial, PrimitivesDrawWithTheirVertexColours)
{
    Tovk::shared_ptr<cGuiMaterialBgfx> colour = new cGuiMaterialBgfx("colour.gmt");
    ASSERT_TRUE(loadMaterial(*colour, materialText("")));
    struct Vertex
    {
        float x, y;
        uint8_t rgba[4];
    };
    // Two quads, four vertices each: blue at the left, green at the right.
    const Vertex vertices[] = {
        {0, 0, {0, 0, 255, 255}},   {16, 0, {0, 0, 255, 255}},  {0, 16, {0, 0, 255, 255}},
        {16, 16, {0, 0, 255, 255}}, {32, 0, {0, 255, 0, 255}},  {48, 0, {0, 255, 0, 255}},
        {32, 16, {0, 255, 0, 255}}, {48, 16, {0, 255, 0, 255}},
    };
    beginFrame();
    renderer->setMaterial(colour.get(), false);
    // Eight vertices make two quads in one call, and they count as one draw call; the triangle
    // below adds the second.
    renderer->draw(Tovk::eGuiPrimitive::Quads, const_cast<Vertex*>(vertices), 8,
                   Tovk::eGuiVertexFormat::Position | Tovk::eGuiVertexFormat::Color);
    // Without colour in the source, the vertices are white.
    const float triangle[] = {48, 16, 64, 16, 64, 32};
    renderer->draw(Tovk::eGuiPrimitive::Triangles, const_cast<float*>(triangle), 3,
                   Tovk::eGuiVertexFormat::Position);
    EXPECT_EQ(endFrame(), 2);
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 0, 255);
    EXPECT_PIXEL_NEAR(pixel(40, 8), 0, 255, 0);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 0, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(62, 30), 255, 255, 255);
}

// Scissors nest: the inner rectangle starts at 100 and the window ends at 64, so their overlap is
// empty and the first triangle costs no draw call at all. Popping the inner one brings the
// window's scissor back for the second triangle, which is the one call counted.
TEST_F(GuiMaterial, PrimitivesUnderAnEmptyScissorAreDropped)
{
    Tovk::shared_ptr<cGuiMaterialBgfx> colour = new cGuiMaterialBgfx("colour.gmt");
    ASSERT_TRUE(loadMaterial(*colour, materialText("")));
    const float left[] = {0, 0, 16, 0, 0, 16};
    const float right[] = {32, 0, 48, 0, 32, 16};
    beginFrame();
    renderer->setMaterial(colour.get(), false);
    const Tovk::sGuiRectanglei window{0, 0, 64, 64};
    const Tovk::sGuiRectanglei outside{100, 100, 10, 10};
    renderer->pushScissor(&window);
    renderer->pushScissor(&outside);
    renderer->draw(Tovk::eGuiPrimitive::Triangles, const_cast<float*>(left), 3,
                   Tovk::eGuiVertexFormat::Position);
    renderer->popScissor();
    renderer->draw(Tovk::eGuiPrimitive::Triangles, const_cast<float*>(right), 3,
                   Tovk::eGuiVertexFormat::Position);
    renderer->popScissor();
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(2, 2), 0, 0, 0);
    // White because the triangle brings positions only; with the black pixel above, it shows which
    // of the two draws was dropped.
    EXPECT_PIXEL_NEAR(pixel(34, 2), 255, 255, 255);
}

} // namespace
