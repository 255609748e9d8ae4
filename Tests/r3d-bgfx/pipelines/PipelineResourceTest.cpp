/*
 * Checks how pipeline text is turned into views, commands, textures and frame buffers, and how the
 * render targets live through resizes, device rebuilds and unloading. Text goes in through
 * loadText on a PipelineResource, the parser fills views in text order, and the tests read back
 * the results, the graphics handles and the logged messages. Several results hang on state shared
 * across pipelines: the static preamble, the static command registry, the sample limit in the
 * config and the uniform table of the graphics layer. Reading the messages also clears them, so a
 * test that provokes one must fetch it before the next expectation on the log.
 */
#include "../materials/ResourceFixture.h"

#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/shaders/ShaderContext.h"
#include "r3d-bgfx/text/Tokenizer.h"

using r3dBgfx::PipelineCommands;
using r3dBgfx::PipelineResource;
using r3dBgfx::PipelineView;
using r3dBgfx::ResourceTypes;

namespace
{

// Fixture that adds pipeline resources and loads text into them. Tests that expect a clean load
// use loaded(); those that expect messages or a failure use pipeline() with loadText(), because
// loaded() fails the test on either.
class PipelineTest : public restest::ResourceTest
{
protected:
    void TearDown() override
    {
        // The preamble is static and so outlives a single pipeline. Without this reset, a #define
        // set by one test would still stand before the text loaded by the next one.
        PipelineResource::setPreamble("");
        restest::ResourceTest::TearDown();
    }

    PipelineResource* pipeline(const std::string& name = "forward.pipeline")
    {
        // Only registers the resource under its name; no text is parsed until loadText() is called
        // on it.
        return add<PipelineResource>(ResourceTypes::Pipeline, name);
    }

    PipelineResource* loaded(const std::string& text, const std::string& name = "forward.pipeline")
    {
        PipelineResource* res = pipeline(name);
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a pointer. After a failed load the caller still gets the resource and goes
        // on with it.
        EXPECT_TRUE(loadText(*res, text));
        EXPECT_TRUE(messages().empty());
        return res;
    }

    static std::vector<int> commandIds(const PipelineView& view)
    {
        // Reduces a view to its command ids, so that a whole sequence, including its order and
        // length, is compared in one expectation.
        std::vector<int> ids;
        for (const r3dBgfx::PipelineCommand& command : view.commands)
            ids.push_back(command.id);
        return ids;
    }

    // Tests compare context parameters with the id looked up by name, which keeps them independent
    // of the order in which contexts receive their numbers.
    static int contextId(const char* name) { return r3dBgfx::ShaderContext::getID(name); }
};

// What one parsed view must look like. The target is -1 when the view names none, 0x10000 for the
// shadow map, and otherwise the index of the frame buffer in declaration order.
struct ViewCase
{
    std::string name;
    int target;
    // A sum of bits for both Clear and Discard. Clearing colour is 1 and depth is 2, giving 3
    // together; discarding colour 0 to 3 is 8, 16, 32 and 64, and discarding depth is 2048.
    uint16_t clearFlags;
    bool generator;
    // Holds only what ends up in the command list. Target, Clear and Discard change fields of the
    // view and add no command.
    std::vector<int> commands;
};

// A text that must load without messages, the views it must give, and the feature bits of the
// whole pipeline, which are combined over its views.
struct GoodPipeline
{
    const char* text;
    std::vector<ViewCase> views;
    uint32_t features;
};

TEST_F(PipelineTest, ViewsHoldTheirTargetsClearWordsAndCommandsInTextOrder)
{
    using C = PipelineCommands;
    // A false attribute sets no bit and takes none away: colour and depth set by a first Clear
    // stay at 3 after a second Clear with color = false. Targets resolve by name, so with a
    // declared before b, Target = b gives 1 and Target = a gives 0. DrawRenderable alone gives
    // feature bit 2, the light data and forward loop pair gives 1 | 4, and the two shadow map
    // entries give 1 | 8. SetUniform becomes SetMaterialUniform once it names a material.
    const GoodPipeline cases[] = {
        {"/* nothing but comments */\n// here", {}, 0},
        {"View v { Clear { color = false } }", {{"v", -1, 0, false, {}}}, 0},
        {"View v { Clear { color = true depth = true } Clear { color = false } }",
         {{"v", -1, 3, false, {}}},
         0},
        {"View v { Discard { color1 = true depth = true color0 = false } }",
         {{"v", -1, 16 + 2048, false, {}}},
         0},
        {"View v { Discard { color0 = true color2 = true color3 = true } }",
         {{"v", -1, 8 + 32 + 64, false, {}}},
         0},
        {"View v { Target = FRAMEBUFFER_SHADOWMAP }", {{"v", 0x10000, 0, false, {}}}, 0},
        {"FrameBuffer a {} FrameBuffer b [] View v { Target = b } View w { Target = a }",
         {{"v", 1, 0, false, {}}, {"w", 0, 0, false, {}}},
         0},
        {"View v { DrawRenderable { context = AMBIENT } }", {{"v", -1, 0, false, {C::DrawRenderable}}}, 2},
        {"View v { GenerateLightData { } DoForwardLightLoop { context = LIGHTING } }",
         {{"v", -1, 0, false, {C::GenerateLightData, C::DoForwardLightLoop}}},
         1 | 4},
        {"ViewGen ShadowMap { context = SHADOWMAP } View v { DrawShadowMap { context = SHADOWMAP } }",
         {{"ShadowMap", -1, 0, true, {C::ViewGenShadowMap}}, {"v", -1, 0, false, {C::DrawShadowMap}}},
         1 | 8},
        {R"(FrameBuffer scene { depthBuf = true }
            View post {
                Target = scene
                BindBuffer { sourceRT = scene sampler = sceneMap bufIndex = 0 }
                SetUniform { uniform = exposure value = { 1.5 } }
                SetUniform { material = "post.material" uniform = strength value = { 2, 3 } }
                SetUniformsAndSamplers { material = "post.material" }
                DrawQuad { context = BLOOM material = "post.material" }
            })",
         {{"post",
           0,
           0,
           false,
           {C::BindBuffer, C::SetUniform, C::SetMaterialUniform, C::SetUniformsAndSamplers, C::DrawQuad}}},
         0},
    };
    int index = 0;
    for (const GoodPipeline& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The running index gives each case a resource name of its own, so no case loads into a
        // pipeline that an earlier one filled.
        PipelineResource* res = loaded(c.text, "good" + std::to_string(index++));
        // Must stop the test on a mismatch, since the loop below indexes the parsed views by the
        // expected count.
        ASSERT_EQ(res->getViews().size(), c.views.size());
        for (size_t i = 0; i < c.views.size(); ++i)
        {
            const PipelineView& view = res->getViews()[i];
            EXPECT_EQ(view.name, c.views[i].name);
            EXPECT_EQ(view.target, c.views[i].target);
            EXPECT_EQ(view.clearFlags, c.views[i].clearFlags);
            EXPECT_EQ(view.isGenerator, c.views[i].generator);
            EXPECT_EQ(commandIds(view), c.views[i].commands);
        }
        EXPECT_EQ(res->getFeatureFlags(), c.features);
    }
}

// Parameters are stored by position, not by name, so the indices used here are the layout that
// code running the commands has to agree with. Changing the order in which a parser pushes them
// breaks these expectations.
TEST_F(PipelineTest, CommandsCarryTheirParameters)
{
    PipelineResource* res = loaded(R"(
        FrameBuffer scene { }
        ViewGen ShadowMap { context = SHADOWMAP mapWidth = 512 mapHeight = 256 }
        View main {
            Clear { colorValue = { 0.25, 0.5 0.75 , 0 } }
            BindBuffer { sourceRT = FRAMEBUFFER_SHADOWMAP sampler = shadowMap bufIndex = 2 }
            DrawRenderable { context = AMBIENT useDirectionalLight = true }
            DrawRenderable { context = AMBIENT useDirectionalLight = true useFirstLight = false }
            GenerateLightData { debugdraw = true }
            SetUniform { uniform = exposure value = { 1.5 } }
            SetUniform { material = post.material uniform = strength value = { 2 3 4 5 } }
            DrawQuad { material = post.material context = BLOOM }
        })");
    // The generator is listed among the views, in text order, so it is view 0 and main is view 1.
    // Its single command holds context, width and height in that order, whatever order the text
    // uses.
    const PipelineView& gen = res->getViews()[0];
    EXPECT_EQ(gen.commands[0].params[0].getInt(), contextId("SHADOWMAP"));
    EXPECT_EQ(gen.commands[0].params[1].getInt(), 512);
    EXPECT_EQ(gen.commands[0].params[2].getInt(), 256);

    const PipelineView& view = res->getViews()[1];
    // The numbers in braces may be parted by commas, blanks or both, as the mixed list in the text
    // shows.
    EXPECT_EQ(view.clearColor[0], 0.25f);
    EXPECT_EQ(view.clearColor[2], 0.75f);
    EXPECT_EQ(view.clearColor[3], 0.0f);
    // Giving a colour does not ask for a clear. The flags stay 0 until color = true is written as
    // well.
    EXPECT_EQ(view.clearFlags, 0);

    // BindBuffer is command 0 although Clear comes before it in the text, because Clear adds no
    // command.
    const auto& bind = view.commands[0].params;
    EXPECT_EQ(bind[0].getInt(), 0x10000);
    // Creating a uniform under a name that already exists returns the existing handle, so this
    // call looks up the one the parser made.
    EXPECT_EQ(bind[1].getHandle(), bgfx::createUniform("shadowMap", bgfx::UniformType::Int1, 1).idx);
    EXPECT_EQ(bind[2].getInt(), 2);
    EXPECT_STREQ(bind[3].getString(), "shadowMap");

    EXPECT_EQ(view.commands[1].params[0].getInt(), contextId("AMBIENT"));
    EXPECT_TRUE(view.commands[1].params[1].getBool());
    EXPECT_FALSE(view.commands[2].params[1].getBool()); // the later of the two names wins
    EXPECT_TRUE(view.commands[3].params[0].getBool());  // generateMask by default
    EXPECT_TRUE(view.commands[3].params[1].getBool());

    const auto& uniform = view.commands[4].params;
    // One handle and four floats: a uniform is stored as a full vector whatever the text gives.
    // Here { 1.5 } becomes 1.5, 0, 0, 0.
    ASSERT_EQ(uniform.size(), 5u);
    EXPECT_EQ(uniform[0].getHandle(), bgfx::createUniform("exposure", bgfx::UniformType::Vec4, 1).idx);
    EXPECT_EQ(uniform[1].getFloat(), 1.5f);
    EXPECT_EQ(uniform[2].getFloat(), 0.0f);
    EXPECT_EQ(uniform[4].getFloat(), 0.0f);

    // The test never adds this material. Naming it in the pipeline text is enough to register it,
    // which is why it can be found here.
    r3dBgfx::Resource* material = find(ResourceTypes::Material, "post.material");
    ASSERT_NE(material, nullptr);
    const auto& materialUniform = view.commands[5].params;
    // Material, uniform name and four floats. Unlike the plain SetUniform, this form keeps the
    // name as a string in the place of a uniform handle.
    ASSERT_EQ(materialUniform.size(), 6u);
    EXPECT_EQ(materialUniform[0].getResource(), material);
    EXPECT_STREQ(materialUniform[1].getString(), "strength");
    EXPECT_EQ(materialUniform[5].getFloat(), 5.0f);
    EXPECT_EQ(view.commands[6].params[0].getResource(), material);
    EXPECT_EQ(view.commands[6].params[1].getInt(), contextId("BLOOM"));
    // One reference each from SetUniform and DrawQuad. They count as plain references and not as
    // user references, and they do not load the material.
    EXPECT_EQ(material->getRefCount(), 2);
    EXPECT_EQ(material->getUserRefCount(), 0);
    EXPECT_FALSE(material->isLoaded());

    // Copies of a parameter own their string and hold the resource once more.
    r3dBgfx::PipeCmdParam copy = materialUniform[1];
    EXPECT_NE(copy.getString(), materialUniform[1].getString());
    EXPECT_STREQ(copy.getString(), "strength");
    r3dBgfx::PipeCmdParam held = materialUniform[0];
    EXPECT_EQ(material->getRefCount(), 3);
    EXPECT_EQ(r3dBgfx::PipeCmdParam().getString(), nullptr);
}

// Covers faults outside views, which are reported as they are, and faults inside views, which are
// prefixed with the name of the view being read.
TEST_F(PipelineTest, ParseErrorsEmptyThePipelineAndNameTheView)
{
    struct Bad
    {
        const char* text;
        const char* error;
    };
    // The expected words are compared exactly, so a reworded parser message fails here. Some point
    // at the enclosing block: a text cut off inside DrawRenderable or GenerateLightData reports
    // the missing brace of the view, and SetUniformsAndSamplers reports under the name SetUniform.
    // A context must be an identifier, so context = 7 counts as missing. For ViewGen, only
    // ShadowMap takes attributes; in Reflection the word context is read as a command.
    const Bad cases[] = {
        {"Bogus", "Invalid pipeline object:Bogus"},
        {"/* never closed", "Pipeline: expected */"},
        {"#ifdef HIGH\nView v {}", "Pipeline preprocess failed: unexpected end of block"},
        {"FrameBuffer f ( )", "Framebuffer expected: '{' or '['"},
        {"FrameBuffer f { size = 2 }", "Framebuffer: invalid attribute"},
        {"FrameBuffer f { format = RGB8 }", "Unknown RenderTarget format"},
        {"FrameBuffer f [ a { ]", "Framebuffer: invalid attribute"},
        {"Texture t [ ]", "Texture expected: '{'"},
        {"Texture t { depthBuf = true }", "Texture: invalid attribute"},
        {"Texture t { format = D8 }", "Unknown RenderTarget format"},
        // Blocks the text cuts off.
        {"FrameBuffer f { width = 64", "Framebuffer: expected '}'"},
        {"FrameBuffer f [ a, b", "Framebuffer: expected ']'"},
        {"Texture t { width = 64", "Texture: expected '}'"},
        {"View v Clear", "Error in view 'v': View: expected '{'"},
        {"View v {", "Error in view 'v': View: expected '}'"},
        {"View a { } View b { Bogus }", "Error in view 'b': Invalid Command: Bogus"},
        {"View v { Target = nowhere }", "Error in view 'v': Reference to undefined render target in Target"},
        {"View v { BindBuffer { sampler = s bufIndex = 0 } }",
         "Error in view 'v': Missing/Invalid BindBuffer attribute"},
        {"FrameBuffer f {} View v { BindBuffer { sourceRT = f sampler = s bufIndex = -1 } }",
         "Error in view 'v': Missing/Invalid BindBuffer attribute"},
        {"FrameBuffer f {} View v { BindBuffer { sourceRT = f bufIndex = 0 } }",
         "Error in view 'v': Missing/Invalid BindBuffer attribute"},
        {"View v { BindBuffer { sourceRT = f foo = 1 } }", "Error in view 'v': Invalid BindBuffer attribute"},
        {"View v { BindBuffer { sampler = s", "Error in view 'v': BindBuffer: expected '}'"},
        {"View v { Clear { stencil = true } }", "Error in view 'v': Invalid Clear attribute"},
        {"View v { Clear { colorValue = 1 } }", "Error in view 'v': View Clear: expected '{'"},
        {"View v { Clear { colorValue = { 1 2 3 4 5 } } }", "Error in view 'v': View Clear: expected '}'"},
        {"View v { Clear { color = true", "Error in view 'v': Clear: expected '}'"},
        {"View v { Discard { color4 = true } }", "Error in view 'v': Invalid Discard attribute"},
        {"View v { Discard { depth true } }", "Error in view 'v': Discard: expected '='"},
        {"View v { Discard { depth = true", "Error in view 'v': Discard: expected '}'"},
        {"View v { DrawRenderable { light = 1 } }", "Error in view 'v': DrawRenderable: Invalid attribute"},
        {"View v { DrawRenderable { } }", "Error in view 'v': Missing DrawRenderable attribute 'context'"},
        {"View v { DrawRenderable { context = 7 } }",
         "Error in view 'v': Missing DrawRenderable attribute 'context'"},
        {"View v { DrawRenderable { context = A", "Error in view 'v': View: expected '}'"},
        {"View v { DrawQuad { } }", "Error in view 'v': Missing DrawQuad attribute 'material'"},
        {"View v { DrawQuad { context = A } }", "Error in view 'v': Missing DrawQuad attribute 'material'"},
        {"View v { DrawQuad { material = m } }", "Error in view 'v': Missing DrawQuad attribute 'context'"},
        {"View v { DrawQuad { shader = s } }", "Error in view 'v': DrawQuad invalid attribute"},
        {"View v { DrawQuad { material = m", "Error in view 'v': DrawQuad: expected '}'"},
        {"View v { GenerateLightData { mask = true } }",
         "Error in view 'v': GenerateLightData: Invalid attribute"},
        {"View v { GenerateLightData {", "Error in view 'v': View: expected '}'"},
        {"View v { DoForwardLightLoop { } }",
         "Error in view 'v': Missing DoForwardLightLoop attribute 'context'"},
        {"View v { DoForwardLightLoop { light = 1 } }",
         "Error in view 'v': DoForwardLightLoop invalid attribute"},
        {"View v { DoForwardLightLoop { context = L", "Error in view 'v': DoForwardLightLoop: expected '}'"},
        {"View v { DrawShadowMap { } }", "Error in view 'v': Missing DrawShadowMap attribute 'context'"},
        {"View v { DrawShadowMap { size = 1 } }", "Error in view 'v': DrawShadowMap invalid attribute"},
        {"View v { DrawShadowMap {", "Error in view 'v': DrawShadowMap: expected '}'"},
        {"View v { SetUniform { value = { 1 } } }",
         "Error in view 'v': Missing SetUniform attribute 'uniform'"},
        {"View v { SetUniform { uniform = u value = { 1 2 3 4 5 } } }",
         "Error in view 'v': View SetUniform: expected '}'"},
        {"View v { SetUniform { uniform = u value = 1 } }",
         "Error in view 'v': View SetUniform: expected '{'"},
        {"View v { SetUniform { name = u } }", "Error in view 'v': SetUniform invalid attribute"},
        {"View v { SetUniform { uniform = u", "Error in view 'v': SetUniform: expected '}'"},
        {"View v { SetUniformsAndSamplers { } }",
         "Error in view 'v': Missing SetUniform attribute 'material'"},
        {"View v { SetUniformsAndSamplers { uniform = u } }",
         "Error in view 'v': SetUniform invalid attribute"},
        {"View v { SetUniformsAndSamplers {", "Error in view 'v': SetUniform: expected '}'"},
        {"ViewGen ShadowMap context = S", "Error in view 'ShadowMap': ViewGen: expected '{'"},
        {"ViewGen Reflection { context = R }", "Error in view 'Reflection': Invalid Command: context"},
        {"ViewGen ShadowMap { size = 1 }", "Error in view 'ShadowMap': ShadowMap invalid attribute"},
        {"ViewGen ShadowMap { }", "Error in view 'ShadowMap': Missing ViewGen ShadowMap attribute 'context'"},
        {"ViewGen ShadowMap { context = S", "Error in view 'ShadowMap': ViewGen ShadowMap: expected '}'"},
    };
    int index = 0;
    for (const Bad& c : cases)
    {
        SCOPED_TRACE(c.text);
        const std::string name = "bad" + std::to_string(index++);
        // The early texture and view below are valid and come first, so there is something to
        // throw away when the fault is met. They end in a line break, which keeps the #ifdef of
        // one case at the start of its line.
        PipelineResource* res = pipeline(name);
        // What was read before the fault goes as well.
        EXPECT_FALSE(loadText(
            *res, std::string("Texture early { } View early { DrawRenderable { context = A } }\n") + c.text));
        // Exactly one message is expected for each fault. This works inside a loop because
        // fetching the messages empties the log for the next case.
        EXPECT_EQ(messages(), std::vector<std::string>{"Pipeline resource '" + name + "': " + c.error});
        // A failed parse still leaves the resource marked as loaded, only empty, so being loaded
        // does not tell whether the text was good.
        EXPECT_TRUE(res->isLoaded());
        EXPECT_TRUE(res->getViews().empty());
        EXPECT_TRUE(res->getTextures().empty());
        EXPECT_TRUE(res->getFrameBuffers().empty());
        // The early DrawRenderable would have set bit 2, so a zero here shows that the flags are
        // cleared along with the views.
        EXPECT_EQ(res->getFeatureFlags(), 0u);
    }
}

TEST_F(PipelineTest, RenderTargetsFollowTheBaseSizeAndItsScale)
{
    // The base size at this point is 320 x 240, so scale 0.5 gives 160 x 120. An explicit width
    // and height without a scale are taken as they stand.
    PipelineResource* res = loaded("Texture half { scale = 0.5 } Texture fixed { width = 64 height = 16 } "
                                   "Texture tie { scale = 0.25 width = 10 }");
    const auto& textures = res->getTextures();
    // 0.25 x 10 = 2.5 rounds to the even 2; a zero height takes 0.25 x 240.
    const uint32_t sizes[][2] = {{160, 120}, {64, 16}, {2, 60}};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(bgfx::isValid(textures[i].handle));
        EXPECT_EQ(textures[i].createdWidth, sizes[i][0]);
        EXPECT_EQ(textures[i].createdHeight, sizes[i][1]);
    }
    const uint32_t generation = res->getFrameBufferGeneration();
    // The generation can also be read through the general parameter query, which must stay in step
    // with the getter.
    EXPECT_EQ(res->getParamI(903, 0), int(generation));

    // Half of 1024 x 768 is 512 x 384, while the fixed texture keeps its 64. The texture list
    // itself stays in place, so the reference taken before the resize remains usable; only the
    // handles and sizes in it change.
    res->resize(1024, 768);
    EXPECT_EQ(textures[0].createdWidth, 512u);
    EXPECT_EQ(textures[0].createdHeight, 384u);
    EXPECT_EQ(textures[1].createdWidth, 64u);
    EXPECT_TRUE(bgfx::isValid(textures[0].handle));
    // One resize raises the generation by one however many targets are rebuilt. Handles fetched
    // under an older generation are out of date.
    EXPECT_EQ(res->getFrameBufferGeneration(), generation + 1);
    // Asking for the size already in use rebuilds nothing, so the generation stands still.
    res->resize(1024, 768);
    EXPECT_EQ(res->getFrameBufferGeneration(), generation + 1);
    EXPECT_EQ(res->getBaseWidth(), 1024u);
}

TEST_F(PipelineTest, FormatsAndSampleCountsAsStored)
{
    // The sample limit is applied while a text loads. The first pipeline loads under a limit of 0
    // and the second under 4, and raising the limit in between does not change the counts stored
    // in the first.
    r3dBgfx::Modules::config().MaxSamples = 0;
    PipelineResource* res =
        loaded("Texture a { format = BGRA8 maxSamples = 4 } Texture b { format = RGBA8 } "
               "Texture c { format = D32F } FrameBuffer f { format = RGBA4 maxSamples = 8 }");
    r3dBgfx::Modules::config().MaxSamples = 4;
    PipelineResource* more = loaded(
        "Texture a { maxSamples = 8 } Texture b { maxSamples = 2 } Texture c { maxSamples = -3 }", "more");
    const auto& textures = res->getTextures();
    // BGRA8 is stored as RGBA8, so the two names give the same texture format.
    EXPECT_EQ(textures[0].format, bgfx::TextureFormat::RGBA8);
    EXPECT_EQ(textures[1].format, bgfx::TextureFormat::RGBA8);
    // The text asks for 4 samples, but the limit of 0 in force at load time brings it down to
    // none.
    EXPECT_EQ(textures[0].maxSamples, 0u);
    EXPECT_EQ(res->getFrameBuffers()[0].maxSamples, 0u);
    EXPECT_EQ(res->getFrameBuffers()[0].format, bgfx::TextureFormat::RGBA4);
    // The device has no D32F at all, so the first depth format it has stands in.
    EXPECT_EQ(bgfx::getCaps()->formats[bgfx::TextureFormat::D32F], 0);
    // Makes sure the device supports D16 before the next lines expect it as the replacement.
    ASSERT_NE(bgfx::getCaps()->formats[bgfx::TextureFormat::D16], 0);
    EXPECT_EQ(textures[2].format, bgfx::TextureFormat::D16);
    EXPECT_TRUE(bgfx::isValid(textures[2].handle));
    // The smaller of the request and the limit is kept: 8 under a limit of 4 becomes 4, and 2
    // stays 2.
    EXPECT_EQ(more->getTextures()[0].maxSamples, 4u);
    EXPECT_EQ(more->getTextures()[1].maxSamples, 2u);
    // A negative count is no count: a plain render target, not the largest sample count.
    EXPECT_EQ(more->getTextures()[2].maxSamples, 0u);
}

TEST_F(PipelineTest, BlockFrameBuffersMakeTheirOwnColourAndDepthTextures)
{
    PipelineResource* res = loaded("FrameBuffer scene { depthBuf = true scale = 0.5 } "
                                   "FrameBuffer colour { width = 32 height = 8 }");
    const auto& fbs = res->getFrameBuffers();
    // Attachments are numbered with colour first, so with one colour buffer the colour texture is
    // 0 and the depth texture is 1. The second frame buffer has no depthBuf and therefore nothing
    // at 1.
    ASSERT_TRUE(bgfx::isValid(fbs[0].handle));
    EXPECT_EQ(fbs[0].createdWidth, 160u);
    EXPECT_EQ(fbs[0].createdHeight, 120u);
    EXPECT_TRUE(bgfx::isValid(bgfx::getTexture(fbs[0].handle, 0)));
    EXPECT_TRUE(bgfx::isValid(bgfx::getTexture(fbs[0].handle, 1)));
    ASSERT_TRUE(bgfx::isValid(fbs[1].handle));
    EXPECT_FALSE(bgfx::isValid(bgfx::getTexture(fbs[1].handle, 1)));
    EXPECT_EQ(fbs[1].createdWidth, 32u);
}

TEST_F(PipelineTest, AFrameBufferHoldsNoMoreColourTexturesThanTheDeviceAttaches)
{
    // The count asked for is cut to what the device can attach, and the depth texture follows
    // directly after the colours. With a limit of 8, colours would sit at 0 to 7, depth at 8, and
    // 9 would be empty.
    PipelineResource* res = loaded("FrameBuffer many { numColBufs = 100000 depthBuf = true }");
    const bgfx::FrameBufferHandle fb = res->getFrameBuffers()[0].handle;
    ASSERT_TRUE(bgfx::isValid(fb));
    const uint8_t colours = bgfx::getCaps()->maxFBAttachments;
    for (uint8_t i = 0; i < colours; ++i)
        EXPECT_TRUE(bgfx::isValid(bgfx::getTexture(fb, i)));
    EXPECT_TRUE(bgfx::isValid(bgfx::getTexture(fb, colours))); // the depth texture
    // The sum is an int in C++, hence the cast back to the attachment index type.
    EXPECT_FALSE(bgfx::isValid(bgfx::getTexture(fb, uint8_t(colours + 1))));
}

TEST_F(PipelineTest, AFrameBufferThatCannotBeMadeGivesItsTexturesBack)
{
    // The graphics layer hands out the handle freed last first, so the frame buffer's first
    // texture takes the probe's handle.
    bgfx::TextureHandle probe = bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::RGBA8);
    ASSERT_TRUE(bgfx::isValid(probe));
    // Frees the handle again so that the pipeline is the next to receive it. The number kept in
    // probe is then only compared, not used as a texture.
    bgfx::destroyTexture(probe);
    // The device holds no R16 textures, so no frame buffer can be made of one.
    PipelineResource* res = loaded("FrameBuffer broken { format = R16 depthBuf = true }");
    EXPECT_FALSE(bgfx::isValid(res->getFrameBuffers()[0].handle));
    // Two textures are made because the colour and the depth texture may come back in either
    // order. Had the failed frame buffer kept its textures, neither new handle could equal the
    // probe's.
    const uint16_t next[] = {bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::RGBA8).idx,
                             bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::RGBA8).idx};
    EXPECT_TRUE(next[0] == probe.idx || next[1] == probe.idx);
}

TEST_F(PipelineTest, ListFrameBuffersUseTheTexturesFoundAndLogTheRest)
{
    PipelineResource* res = pipeline();
    // A texture list that is only partly usable is no parse error: the load succeeds, and the
    // trouble shows up in the messages alone. That rules out loaded(), which expects an empty log.
    ASSERT_TRUE(loadText(*res,
                         "Texture colour { width = 64 height = 32 } Texture small { width = 8 height = 8 } "
                         "FrameBuffer target [ colour, missing ] FrameBuffer mixed [ colour small ]"));
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Error in 'forward.pipeline': Texture 'missing' not found for framebuffer 'target'",
                  "Error in 'forward.pipeline': Texture 'small' size mismatch for framebuffer "
                  "'mixed'"}));
    const auto& target = res->getFrameBuffers()[0];
    ASSERT_TRUE(bgfx::isValid(target.handle));
    // The frame buffer attaches the pipeline's own texture and makes no copy; the same handle
    // comes back.
    EXPECT_EQ(bgfx::getTexture(target.handle, 0).idx, res->getTextures()[0].handle.idx);
    EXPECT_EQ(target.createdWidth, 64u);
    EXPECT_EQ(target.createdHeight, 32u);
    // The first texture found sets the size. In mixed that is colour with 64 x 32, so the 8 x 8
    // texture is the one reported as a mismatch.
    EXPECT_EQ(res->getFrameBuffers()[1].createdWidth, 64u);
}

TEST_F(PipelineTest, ListFrameBuffersLeaveTheirTexturesToThePipeline)
{
    PipelineResource* res =
        loaded("Texture colour { } Texture depth { format = D16 } FrameBuffer fb [ colour depth ] "
               "FrameBuffer second [ colour ]");
    const bgfx::TextureHandle colour = res->getTextures()[0].handle;
    const bgfx::TextureHandle depth = res->getTextures()[1].handle;

    // Gone with its frame buffer, a texture would be destroyed a second time by the pipeline.
    bgfx::destroyFrameBuffer(res->getFrameBuffers()[0].handle);
    // Serves as a test of life: a frame buffer can only be made from a texture that still exists.
    // Passing false keeps the probe from taking the texture with it when it is destroyed.
    bgfx::FrameBufferHandle probe = bgfx::createFrameBuffer(1, &colour, false);
    EXPECT_TRUE(bgfx::isValid(probe));
    bgfx::destroyFrameBuffer(probe);
    probe = bgfx::createFrameBuffer(1, &depth, false);
    EXPECT_TRUE(bgfx::isValid(probe));
    bgfx::destroyFrameBuffer(probe);
    // The second frame buffer shares the colour texture and must not notice that the first one is
    // gone.
    EXPECT_TRUE(bgfx::isValid(bgfx::getTexture(res->getFrameBuffers()[1].handle, 0)));

    // Releasing destroys each texture and frame buffer once.
    ::testing::internal::CaptureStderr();
    res->releaseFrameBuffers();
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("destroyTexture: stale handle"),
              std::string::npos);
    EXPECT_FALSE(bgfx::isValid(res->getTextures()[0].handle));
    EXPECT_FALSE(bgfx::isValid(res->getFrameBuffers()[1].handle));
    // The handle was copied before the release, so it still holds the old number. That no frame
    // buffer can be made from it shows the texture was really destroyed, not just forgotten by the
    // pipeline.
    EXPECT_FALSE(bgfx::isValid(bgfx::createFrameBuffer(1, &colour, false)));
}

TEST_F(PipelineTest, DeviceRebuildMakesTargetsAndUniformsAgainByName)
{
    PipelineResource* res = loaded("FrameBuffer scene { depthBuf = true } Texture glow { scale = 0.5 } "
                                   "View v { BindBuffer { sourceRT = scene sampler = sceneMap bufIndex = 0 } "
                                   "SetUniform { uniform = exposure value = { 2 } } }");
    const uint32_t generation = res->getFrameBufferGeneration();
    // Must come before the shutdown, while the handles still belong to a running graphics layer.
    // The call with true drops the graphics objects but keeps the parsed text, so the pipeline
    // still counts as loaded; the call with false makes them again.
    r3dHandleBgfxReset(true);
    EXPECT_TRUE(res->isLoaded());
    EXPECT_FALSE(bgfx::isValid(res->getFrameBuffers()[0].handle));
    EXPECT_FALSE(bgfx::isValid(res->getTextures()[0].handle));
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    // Uniforms made first take the low handles, so the old numbers would name these.
    bgfx::createUniform("first", bgfx::UniformType::Vec4, 1);
    bgfx::createUniform("second", bgfx::UniformType::Vec4, 1);
    r3dHandleBgfxReset(false);

    EXPECT_TRUE(bgfx::isValid(res->getFrameBuffers()[0].handle));
    EXPECT_TRUE(bgfx::isValid(res->getTextures()[0].handle));
    // Dropping and remaking the targets counts as one step, the same as a resize.
    EXPECT_EQ(res->getFrameBufferGeneration(), generation + 1);
    const auto& commands = res->getViews()[0].commands;
    // The stored handle is renewed from the name kept with the command, and the lookup by the same
    // name has to agree with it.
    EXPECT_EQ(commands[0].params[1].getHandle(),
              bgfx::createUniform("sceneMap", bgfx::UniformType::Int1, 1).idx);
    EXPECT_EQ(commands[1].params[0].getHandle(),
              bgfx::createUniform("exposure", bgfx::UniformType::Vec4, 1).idx);
    EXPECT_EQ(commands[1].params[1].getFloat(), 2.0f);
}

/// A command of the game's own: "{" "amount" "=" float "}".
const char* parseBlend(r3dBgfx::PipelineCommand& command, r3dBgfx::Tokenizer& tok, PipelineResource&)
{
    // An empty string means success; other text is the error, which the pipeline puts behind the
    // view's name. The checks run left to right and stop at the first that fails, so "Blend { }"
    // fails at amount.
    float amount = -1.0f;
    if (!tok.checkToken("{") || !tok.checkFloat("amount", amount) || !tok.checkToken("}"))
        return "Blend needs an amount";
    r3dBgfx::PipeCmdParam param;
    param.setFloat(amount);
    command.params.push_back(param);
    return "";
}

// Does no work. It gives the registry a function whose address the test can recognise.
void processNothing(const r3dBgfx::PipelineCommand&, uint8_t) {}

/// Index of a registered command, registering the game's three on first use.
int registered(const char* name)
{
    // The registry is static and keeps its entries from one test to the next, so the registration
    // sits in a local static that runs once per process, however many tests ask.
    static const bool once = []()
    {
        PipelineResource::registerCommand("DrawTerrainLightmap", nullptr, processNothing);
        PipelineResource::registerCommand("DrawTerrainDecal", nullptr, nullptr);
        PipelineResource::registerCommand("Blend", parseBlend, processNothing);
        return true;
    }();
    (void)once;
    const auto& commands = PipelineResource::getCommands();
    for (size_t i = 0; i < commands.size(); ++i)
        if (commands[i].name == name)
            return int(i);
    return -1;
}

TEST_F(PipelineTest, RegisteredCommandsAreReadByTheirOwnParseFunctions)
{
    // The index is looked up and not assumed, as it depends on how many commands were registered
    // earlier.
    const int lightmap = registered("DrawTerrainLightmap");
    const int decal = registered("DrawTerrainDecal");
    const int blend = registered("Blend");
    PipelineResource* res = loaded(
        "View v { DrawTerrainLightmap DrawTerrainDecal { } drawterrainlightmap { } Blend { amount = 0.25 } "
        "Clear { color = true } }");
    const PipelineView& view = res->getViews()[0];
    // Ids of registered commands start at 10, after the built-in ones, so the command at index 2
    // has id 12. Names match without regard to case, and a command without a parse function may be
    // written with an empty block or with none.
    EXPECT_EQ(commandIds(view), (std::vector<int>{10 + lightmap, 10 + decal, 10 + lightmap, 10 + blend}));
    EXPECT_TRUE(view.commands[0].params.empty());
    ASSERT_EQ(view.commands[3].params.size(), 1u);
    EXPECT_EQ(view.commands[3].params[0].getFloat(), 0.25f);
    EXPECT_EQ(view.clearFlags, 1);
    EXPECT_EQ(PipelineResource::getCommands()[size_t(lightmap)].processFunc, processNothing);
    EXPECT_EQ(PipelineResource::getCommands()[size_t(decal)].processFunc, nullptr);

    PipelineResource* bad = pipeline("bad");
    EXPECT_FALSE(loadText(*bad, "View v { Blend { } }"));
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Pipeline resource 'bad': Error in view 'v': Blend needs an amount"});
}

TEST_F(PipelineTest, ThePreambleStandsBeforeEveryText)
{
    const char* text = "#ifdef HIGH_DETAIL\nView high { }\n#else\nView low { }\n#endif\n";
    // The preamble is joined to the front of the text at load time, so it ends in a line break to
    // keep its directive apart from the text's first line. The same text then gives another view
    // depending on the preamble.
    PipelineResource::setPreamble("#define HIGH_DETAIL\n");
    EXPECT_EQ(loaded(text, "high")->getViews()[0].name, "high");
    PipelineResource::setPreamble("");
    EXPECT_EQ(loaded(text, "low")->getViews()[0].name, "low");
}

TEST_F(PipelineTest, FrameBufferAndTextureLookups)
{
    PipelineResource* res = loaded("FrameBuffer a {} FrameBuffer b {} FrameBuffer a {} Texture t {}");
    // An empty name gives 0, which is also the index of the first entry, so a caller that must
    // tell the two apart has to check the name itself. Unknown names give -1, the case of letters
    // counts, and of two equal names the first wins.
    EXPECT_EQ(res->findFrameBuffer(""), 0);
    EXPECT_EQ(res->findFrameBuffer("FRAMEBUFFER_SHADOWMAP"), 0x10000);
    EXPECT_EQ(res->findFrameBuffer("b"), 1);
    EXPECT_EQ(res->findFrameBuffer("a"), 0);
    EXPECT_EQ(res->findFrameBuffer("B"), -1);
    EXPECT_EQ(res->findTexture(""), 0);
    EXPECT_EQ(res->findTexture("t"), 0);
    EXPECT_EQ(res->findTexture("u"), -1);
}

/// Keeps what the graphics layer hands over for each screenshot.
class ShotCatcher : public bgfx::CallbackI
{
public:
    struct Shot
    {
        // Owns a copy of the path, so it can be read after the callback has returned.
        std::string path;
        uint32_t width;
        uint32_t height;
    };

    void fatal(bgfx::Fatal::Enum, const char*) override {}
    // A size of 0 tells the graphics layer that nothing is cached.
    uint32_t cacheReadSize(uint64_t) override { return 0; }
    bool cacheRead(uint64_t, void*, uint32_t) override { return false; }
    void cacheWrite(uint64_t, const void*, uint32_t) override {}
    void screenShot(const char* path, uint32_t width, uint32_t height, uint32_t, const void*, uint32_t,
                    bool) override
    {
        // Only path and size are kept; the pixels are dropped, since the tests check which target
        // was read and not what it shows.
        shots.push_back({path, width, height});
    }
    void captureBegin(uint32_t, uint32_t, uint32_t, bgfx::TextureFormat::Enum, bool) override {}
    void captureEnd() override {}
    void captureFrame(const void*, uint32_t) override {}

    std::vector<Shot> shots;
};

// Runs the graphics layer with a callback attached. The callback can only be given at init, so the
// layer started by the base fixture is shut down and started again.
class PipelineShotTest : public PipelineTest
{
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        // The renderer's own handles go and come back as on a device loss, now with a callback.
        r3dHandleBgfxReset(true);
        bgfx::shutdown();
        // RendererType::Count leaves the choice of renderer to the library.
        ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &catcher));
        // Sets the back buffer to the size of the window, which the test later expects for the
        // back buffer's screenshot.
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        r3dHandleBgfxReset(false);
    }

    ShotCatcher catcher; ///< outlives the graphics layer, which TearDown shuts down
};

TEST_F(PipelineShotTest, RenderTargetDataOfAFrameBufferOrTheBackBuffer)
{
    PipelineResource* res = pipeline();
    ASSERT_TRUE(loadText(*res, "FrameBuffer shot { width = 8 height = 4 } FrameBuffer shot { width = 16 } "
                               "FrameBuffer unmade [ missing ]"));
    // Throws away the message about the texture that unmade could not find; it is expected and not
    // part of this test.
    messages();

    EXPECT_TRUE(res->getRenderTargetData("shot", "/tmp/shot.png"));
    // Here the empty name means the back buffer, not the frame buffer at index 0 that
    // findFrameBuffer("") would point to.
    EXPECT_TRUE(res->getRenderTargetData("", "/tmp/back.png"));
    // The shadow map is no frame buffer of the pipeline; one that was never made has nothing to read.
    EXPECT_FALSE(res->getRenderTargetData("FRAMEBUFFER_SHADOWMAP", "/tmp/shadow.png"));
    EXPECT_FALSE(res->getRenderTargetData("missing", "/tmp/missing.png"));
    EXPECT_FALSE(res->getRenderTargetData("unmade", "/tmp/unmade.png"));
    EXPECT_FALSE(res->getRenderTargetData("SHOT", "/tmp/upper.png"));
    // The calls above only queue their requests. The screenshots reach the catcher once a frame is
    // submitted, so checking before this line would find none.
    bgfx::frame();

    // Two of the six requests were accepted, and the refused ones must not produce a shot. The
    // test stops here on a mismatch because the next lines index the list.
    ASSERT_EQ(catcher.shots.size(), 2u);
    EXPECT_EQ(catcher.shots[0].path, "/tmp/shot.png");
    EXPECT_EQ(catcher.shots[0].width, 8u); // the first frame buffer of that name
    EXPECT_EQ(catcher.shots[0].height, 4u);
    EXPECT_EQ(catcher.shots[1].path, "/tmp/back.png");
    EXPECT_EQ(catcher.shots[1].width, uint32_t(gl->width()));
    EXPECT_EQ(catcher.shots[1].height, uint32_t(gl->height()));
}

TEST_F(PipelineTest, UnloadingEmptiesThePipelineAndItLoadsAgain)
{
    PipelineResource* res =
        loaded("Texture t {} FrameBuffer f [ t ] View v { DrawRenderable { context = A } }");
    res->unload();
    EXPECT_FALSE(res->isLoaded());
    EXPECT_TRUE(res->getViews().empty());
    EXPECT_TRUE(res->getTextures().empty());
    EXPECT_EQ(res->getFeatureFlags(), 0u);
    // The same object is filled again. Finding w as view 0 shows that nothing of the first text
    // was left in front of it.
    EXPECT_TRUE(loadText(*res, "View w { }"));
    EXPECT_EQ(res->getViews()[0].name, "w");
}

} // namespace
