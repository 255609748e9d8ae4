/*
 * Exercises the renderer through short pipelines written as text, small generated meshes and a
 * camera whose target can be read back. A test sets up its scene, renders, and then compares
 * either the renderer's own data (commands, view samplers, counters, bgfx buffer space) or the
 * pixels found where a world point projects. Tests that need the commands themselves register a
 * recorder as an additional render function, and it copies what it is handed into a global. That
 * global and the engine's counters and log outlive a single render, so they are cleared or read
 * out before the step being measured.
 */
#include "RendererFixture.h"

#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/scene/ModelNode.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <gtest/gtest.h>

namespace
{

using r3dBgfx::RenderableCommand;
using r3dBgfx::Renderer;
using r3dBgfx::Vec3f;
using rendertest::Mesh;
using rendertest::Picture;

/// What a render function was handed, for the tests to look at after the render.
std::vector<RenderableCommand> gSeen;
// The commands are copied because the renderer's own list is expected to be empty once r3dRender
// returns. Assigning replaces the earlier content, so gSeen holds the commands of the latest call
// and not a sum over renders; a size of 3 therefore means that one call was handed all three.
void recordCommands(const Vec3f&, const RenderableCommand* commands, unsigned count)
{
    gSeen.assign(commands, commands + count);
}

class RendererCommandsTest : public rendertest::RendererTest
{
protected:
    void SetUp() override
    {
        // An ASSERT in the base SetUp returns from that function alone, so the fatal failure has
        // to be asked for here before anything is built on the shader and pipeline.
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        // The vector is global and would otherwise still hold commands recorded by the previous
        // test.
        gSeen.clear();
        // The shader is named as the base SetUp registered it. The model texts in the tests refer
        // to this material by its name.
        ASSERT_NE(loadText(r3dBgfx::ResourceTypes::Material, "plain.material",
                           "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                           "float4 matDiffuseCol = [ 0.8, 0.8, 0.8, 1 ]"),
                  0);
        Mesh ground;
        ground.quad({-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, {-30, 0, -30}, {0, 1, 0});
        ASSERT_NE(geometry("ground.geo", ground), 0);
        // The mesh is passed again because model() writes its counts into the text: six indices
        // give batchCount = 6, and four vertices give vertREnd = 3, the last vertex and not one
        // past it.
        groundModel = model("ground.r3d", "ground.geo", ground, "plain.material");
        ASSERT_NE(groundModel, 0);
    }

    static Renderer& renderer() { return r3dBgfx::Modules::renderer(); }

    /// A camera over a pipeline given as text instead of the game's.
    int cameraOver(const std::string& pipelineText, float x, float y, float z, float pitch)
    {
        // camera() reads the pipeline member, so the handle is stored there and replaces the
        // forward pipeline for the rest of the test. The counter gives each pipeline a resource
        // name of its own, starting with test1.pipeline. camera() also replaces target, so draw()
        // reads back the target of the camera made last.
        pipeline = loadText(r3dBgfx::ResourceTypes::Pipeline,
                            "test" + std::to_string(++pipelines) + ".pipeline", pipelineText);
        return camera(x, y, z, pitch);
    }

    // A resource handle, not a node: a test that wants ground in its scene adds a node for it.
    int groundModel = 0;
    int pipelines = 0;
};

TEST_F(RendererCommandsTest, FrustumIndicesBecomeMasksOfOneBitBelow32)
{
    struct Case
    {
        int index;
        uint32_t mask;
    };
    // An index outside 0 to 31 has no bit and must give 0, as shifting a 32-bit value by 32 or
    // more is undefined in C++. The last case expects just the low eight bits to count: 259
    // becomes 3, so the mask is 8.
    const Case cases[] = {{0, 1u}, {5, 1u << 5}, {31, 1u << 31}, {32, 0u}, {-1, 0u}, {256 + 3, 1u << 3}};
    for (const Case& c : cases)
    {
        renderer().addRenderableCommand(4, 7, c.index, nullptr);
        // Nothing is rendered in this loop, so commands pile up and the newest one is at the back.
        // The check comes first because back() on an empty list is undefined.
        ASSERT_FALSE(renderer().getCommands().empty());
        EXPECT_EQ(renderer().getCommands().back().frustumMask, c.mask) << c.index;
        EXPECT_EQ(renderer().getCommands().back().view, 4);
        EXPECT_EQ(renderer().getCommands().back().context, 7u);
    }
}

TEST_F(RendererCommandsTest, ViewSamplersAreKeptPerSamplerUntilCleared)
{
    const int a = r3dCreateTexture("a", 4, 4, 1, 1, kNoMipmaps, nullptr);
    const int b = r3dCreateTexture("b", 4, 4, 1, 1, kNoMipmaps, nullptr);
    auto* texA = static_cast<r3dBgfx::TextureResource*>(manager().resolveResHandle(a));
    auto* texB = static_cast<r3dBgfx::TextureResource*>(manager().resolveResHandle(b));
    const bgfx::UniformHandle s0 = bgfx::createUniform("s0", bgfx::UniformType::Int1, 1);
    const bgfx::UniformHandle s1 = bgfx::createUniform("s1", bgfx::UniformType::Int1, 1);
    // This handle may be invalid, which is why the frame buffer bind further down is conditional.
    const bgfx::FrameBufferHandle frameBuffer = renderer().getShadowFrameBuffer();

    renderer().bindViewSampler(3, s0, texA);
    renderer().bindViewSampler(3, s1, texA);
    renderer().bindViewSampler(3, s0, texB); // replaces, keeps its place
    // A null texture must leave the binding alone: s1 is still expected to hold texA below.
    renderer().bindViewSampler(3, s1, nullptr);
    // An invalid uniform handle must add no entry, so the list stays at two.
    renderer().bindViewSampler(3, {bgfx::kInvalidHandle}, texA);
    // A camera drawn inside the GUI starts past the GUI's view; its views keep lists of their own.
    renderer().bindViewSampler(40, s0, texA);
    ASSERT_EQ(renderer().getViewSamplers(3).size(), 2u);
    EXPECT_EQ(renderer().getViewSamplers(3)[0].texture, texB);
    EXPECT_EQ(renderer().getViewSamplers(3)[1].texture, texA);
    ASSERT_EQ(renderer().getViewSamplers(40).size(), 1u);
    EXPECT_EQ(renderer().getViewSamplers(40)[0].texture, texA);
    // View 8 was never bound. It is also 40 - 32, so lists shared between views 32 apart would
    // show the entry of view 40 here.
    EXPECT_TRUE(renderer().getViewSamplers(8).empty());

    if (bgfx::isValid(frameBuffer))
    {
        renderer().bindViewSampler(3, s1, frameBuffer, 0);
        // An entry holds either a texture or a frame buffer, so binding the frame buffer to s1 has
        // to drop texA from the same slot.
        EXPECT_EQ(renderer().getViewSamplers(3)[1].texture, nullptr);
        EXPECT_EQ(renderer().getViewSamplers(3)[1].frameBuffer.idx, frameBuffer.idx);
    }
    // Binding an invalid frame buffer must neither add an entry nor remove the one s1 has.
    renderer().bindViewSampler(3, s1, {bgfx::kInvalidHandle}, 0);
    EXPECT_EQ(renderer().getViewSamplers(3).size(), 2u);

    renderer().clearViewSamplers();
    EXPECT_TRUE(renderer().getViewSamplers(3).empty());
    EXPECT_TRUE(renderer().getViewSamplers(40).empty());

    // Each frame's binds are cleared again, the last view's too, whatever the earlier frames bound.
    const uint8_t kLastView = uint8_t(r3dBgfx::Renderer::kViewSamplerLists - 1);
    // The second round shows that binding and clearing still work after an earlier clear,
    // including for the highest list index.
    for (int frame = 0; frame < 2; ++frame)
    {
        renderer().bindViewSampler(3, s0, texA);
        renderer().bindViewSampler(kLastView, s1, texB);
        renderer().bindViewSampler(kLastView, s0, texA);
        ASSERT_EQ(renderer().getViewSamplers(kLastView).size(), 2u);
        renderer().clearViewSamplers();
        EXPECT_TRUE(renderer().getViewSamplers(3).empty()) << "frame " << frame;
        EXPECT_TRUE(renderer().getViewSamplers(kLastView).empty()) << "frame " << frame;
    }
    // bgfx counts references to uniforms, so each createUniform above is paired with a destroy.
    bgfx::destroyUniform(s0);
    bgfx::destroyUniform(s1);
}

TEST_F(RendererCommandsTest, ScratchBufferIsAlignedAndGrowsOnlyWhenAskedForMore)
{
    unsigned char* small = renderer().useScratchBuf(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(small) % 16, 0u);
    // Byte 99 is the last one asked for, so the whole requested length has to be writable.
    small[99] = 7;
    // A request that fits the present block returns that same block, so two users of the scratch
    // buffer overwrite each other's data.
    EXPECT_EQ(renderer().useScratchBuf(50), small);
    // Growing may move the block, so the earlier pointer is not used from here on.
    unsigned char* large = renderer().useScratchBuf(1 << 20);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large) % 16, 0u);
    large[(1 << 20) - 1] = 1;
}

TEST_F(RendererCommandsTest, BlendedDrawsSortNearerAfterFarther)
{
    using r3dBgfx::MeshRenderer;
    // Zero and negative distances share the largest key. Without that limit the sign bit would
    // spoil the order: the bits of -2.0 are 0xC0000000, and their complement 0x3FFFFFFF would sort
    // as very far away.
    EXPECT_EQ(MeshRenderer::blendedSortDepth(0.0f), 0xFFFFFFFFu);
    EXPECT_EQ(MeshRenderer::blendedSortDepth(-2.0f), 0xFFFFFFFFu);
    // The key is the complement of the float's bits. Bits of positive floats grow with the value,
    // so the complement falls with distance: 2.0 gives 0xBFFFFFFF and 3.0 gives 0xBFBFFFFF. In
    // ascending order the farther draw comes first, as blending needs.
    EXPECT_EQ(MeshRenderer::blendedSortDepth(1.0f), ~0x3F800000u);
    EXPECT_GT(MeshRenderer::blendedSortDepth(2.0f), MeshRenderer::blendedSortDepth(3.0f));
    EXPECT_TRUE(MeshRenderer::hasBlending(BGFX_STATE_BLEND_ALPHA));
    EXPECT_TRUE(MeshRenderer::hasBlending(BGFX_STATE_BLEND_EQUATION_MIN));
    // Bit 32 belongs to bgfx's blend equation field but does not fit in 32 bits, so a result
    // narrowed to a 32-bit integer would lose it.
    EXPECT_TRUE(MeshRenderer::hasBlending(UINT64_C(1) << 32));
    // What remains of the default state here is write flags and the depth test, neither of which
    // counts as blending.
    EXPECT_FALSE(MeshRenderer::hasBlending(BGFX_STATE_DEFAULT & ~BGFX_STATE_CULL_MASK & 0xFFFFFFFFu));
}

TEST_F(RendererCommandsTest, FirstLightOfADrawIsTheFirstDirectionalOne)
{
    // The recorder is called beside the engine's mesh drawing and does not replace it; the light
    // loop test below relies on both happening in one render.
    renderer().registerRenderFunc(999, recordCommands, nullptr, nullptr);
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    pointLight(0.0f, 1.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f);
    const int cam = cameraOver("View v { DrawRenderable { context = AMBIENT useFirstLight = true } "
                               "GenerateLightData { } }",
                               0.0f, 8.0f, 12.0f, -30.0f);
    draw(cam);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].light, nullptr) << "a point light is no first light";
    // Mask 1 is bit 0, so the command was made for frustum index 0.
    EXPECT_EQ(gSeen[0].frustumMask, 1u);

    // The sun is added after the lamp and must still be chosen, so the kind of light decides and
    // not the order of creation. The camera and its pipeline stay as they were.
    const int sunNode = sun(-50.0f, 0.0f);
    draw(cam);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].light, r3dBgfx::Modules::sceneMan().resolveNodeHandle(sunNode));
}

TEST_F(RendererCommandsTest, EachLightOfALoopKeepsItsOwnScissor)
{
    renderer().registerRenderFunc(999, recordCommands, nullptr, nullptr);
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    // Far apart, so their rectangles on screen do not meet.
    pointLight(-10.0f, 1.0f, 0.0f, 4.0f, 1.0f, 0.0f, 0.0f);
    pointLight(10.0f, 1.0f, 0.0f, 4.0f, 1.0f, 0.0f, 0.0f);
    const int cam =
        cameraOver("View clear { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } } "
                   "View lit { DrawRenderable { context = AMBIENT } "
                   "DoForwardLightLoop { context = LIGHTING } }",
                   0.0f, 10.0f, 16.0f, -35.0f);
    const Picture picture = draw(cam);
    picture.writePng(picturePath("light-loop-scissors"));

    // Command 0 comes from the AMBIENT draw, and commands 1 and 2 from the light loop, one per
    // lamp. If the lamps shared one scissor, the later one would overwrite the rectangle of the
    // earlier.
    ASSERT_EQ(gSeen.size(), 3u);
    EXPECT_NE(gSeen[1].scissor, RenderableCommand::kNoScissor);
    EXPECT_NE(gSeen[2].scissor, RenderableCommand::kNoScissor);
    EXPECT_NE(gSeen[1].scissor, gSeen[2].scissor);
    for (const float x : {-10.0f, 10.0f})
    {
        const std::array<int, 2> pixel = project(cam, {x, 0.0f, 0.0f});
        EXPECT_GT(picture.at(pixel[0], pixel[1])[0], 60) << "the lamp at x " << x << " lit its ground";
    }
    // The lamps reach 4 units from x = -10 and x = 10, so their light ends about 6 units short of
    // the middle, which has to stay nearly black.
    const std::array<int, 2> between = project(cam, {0.0f, 0.0f, 0.0f});
    EXPECT_LT(picture.at(between[0], between[1])[0], 20);
}

TEST_F(RendererCommandsTest, ALightsScissorCoversItsOwnPlaceOnTheScreen)
{
    // One lamp near the picture's lower edge and one near its upper edge, in a viewport that does
    // not start at the target's corner: each rectangle must lie where its lamp shows.
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    // The camera stands at z = 14 looking down towards -z, so the lamp at z = 9 shows low in the
    // picture and the one at z = -7 shows high.
    const Vec3f lamps[2] = {{-3.0f, 1.0f, 9.0f}, {3.0f, 1.0f, -7.0f}};
    for (const Vec3f& lamp : lamps)
        pointLight(lamp.x, lamp.y, lamp.z, 3.0f, 1.0f, 0.0f, 0.0f);
    const int cam =
        cameraOver("View clear { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } } "
                   "View lit { DoForwardLightLoop { context = LIGHTING } }",
                   0.0f, 16.0f, 14.0f, -55.0f);
    const Picture whole = draw(cam);
    std::array<int, 2> pixels[2];
    for (int i = 0; i < 2; ++i)
    {
        // The ground point under the lamp is projected, since the lamp itself has no surface that
        // could show its light.
        pixels[i] = project(cam, {lamps[i].x, 0.0f, lamps[i].z});
        EXPECT_GT(whole.at(pixels[i][0], pixels[i][1])[0], 60) << "lamp " << i;
    }
    // Rows count from the bottom, so with a height of 192 the lamps must lie below row 64 and
    // above row 128. A rectangle mirrored top to bottom would then miss its lamp, which a lamp
    // near the middle would not reveal.
    ASSERT_LT(pixels[0][1], kHeight / 3) << "the first lamp lies low in the picture";
    ASSERT_GT(pixels[1][1], 2 * kHeight / 3) << "the second lamp lies high in the picture";

    // The same view in the right half of the target, drawn after a clear of all of it.
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportXI, kWidth / 2);
    // The viewport now covers columns 128 to 255. The camera's projection is unchanged, so the
    // same view is squeezed to half its width.
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportWidthI, kWidth / 2);
    const Picture half = draw(cam);
    half.writePng(picturePath("light-loop-viewport"));
    for (int i = 0; i < 2; ++i)
    {
        const std::array<int, 2> pixel = project(cam, {lamps[i].x, 0.0f, lamps[i].z});
        // project() assumes the full target width, so its column is halved and moved by 128:
        // column 100 is found at 128 + 50 = 178. The row needs no change because the viewport
        // keeps its height.
        EXPECT_GT(half.at(kWidth / 2 + pixel[0] / 2, pixel[1])[0], 60) << "lamp " << i << " in the viewport";
    }
}

TEST_F(RendererCommandsTest, SixteenBatchedCopiesMakeTwoDrawsAndKeepTheirOwnPlaceAndTint)
{
    Mesh box;
    box.box({-0.4f, 0.0f, -0.4f}, {0.4f, 0.8f, 0.4f});
    ASSERT_NE(geometry("box.geo", box), 0);
    const int boxRes = model("box.r3d", "box.geo", box, "plain.material");
    std::vector<int> nodes;
    for (int i = 0; i < 16; ++i)
    {
        const int node = r3dAddModel(1, boxRes);
        r3dSetNodeParamI(node, r3dBgfx::ModelNodeParams::DynamicBatchingI, 1);
        // The copies form a 4 by 4 grid, 3 units apart and centred on the origin. Copy 6 has
        // column 2 and row 1, so it stands at x = 1.5, z = -1.5. The boxes are 0.8 wide and do not
        // touch.
        r3dSetNodeTransform(node, -4.5f + 3.0f * float(i % 4), 0.0f, -4.5f + 3.0f * float(i / 4), 0, 0, 0, 1,
                            1, 1);
        nodes.push_back(node);
    }
    // The last copy is tinted red through its model's shader parameters.
    const float tint[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    for (int c = 0; c < 4; ++c)
        r3dSetNodeParamF(nodes.back(), r3dBgfx::ModelNodeParams::ShaderParamsF, c, tint[c]);
    const int cam = cameraOver("View v { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } "
                               "SetUniform { uniform = u_ambientColor value = { 1, 1, 1, 0 } } "
                               "DrawRenderable { context = AMBIENT } }",
                               0.0f, 14.0f, 8.0f, -60.0f);
    // Passing true resets a counter as it is read, so these two calls discard what was counted
    // before the draw.
    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true);
    const Picture picture = draw(cam);
    picture.writePng(picturePath("batched-copies"));

    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 2.0f);
    // A box has 36 indices, which make 12 triangles, so sixteen copies give 192 however they are
    // split into draws.
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::TriangleCount, true), 16.0f * 36.0f / 3.0f);
    EXPECT_TRUE(messages().empty());
    for (int i = 0; i < 16; ++i)
    {
        // The middle of the box's top face is sampled, which faces the camera looking down from
        // above.
        const std::array<int, 2> top =
            project(cam, {-4.5f + 3.0f * float(i % 4), 0.8f, -4.5f + 3.0f * float(i / 4)});
        const std::array<int, 4> colour = picture.at(top[0], top[1]);
        EXPECT_GT(colour[0], 150) << "copy " << i << " is drawn at its own place";
        if (i == 15)
            EXPECT_LT(colour[1], 40) << "the tinted copy is red";
        else
            EXPECT_GT(colour[1], 150) << "copy " << i << " keeps its colour";
    }
}

TEST_F(RendererCommandsTest, ABatchedRangeTheGeometryWasNotPreparedForIsLoggedAndNotDrawn)
{
    Mesh box;
    box.box({-0.4f, 0.0f, -0.4f}, {0.4f, 0.8f, 0.4f});
    ASSERT_NE(geometry("box.geo", box), 0);
    const int node = r3dAddModel(1, model("box.r3d", "box.geo", box, "plain.material"));
    r3dSetNodeParamI(node, r3dBgfx::ModelNodeParams::DynamicBatchingI, 1);
    // Confirms that batching was accepted for this node, so the refusal further down is due to the
    // range and not to batching being off.
    ASSERT_EQ(r3dGetNodeParamI(node, r3dBgfx::ModelNodeParams::DynamicBatchingI), 1);
    // Still within the geometry's indices, but not a range its batch copies were laid out for: the
    // batch buffers hold nothing at such a place.
    auto* m = static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(node));
    // 30 of the box's 36 indices. The value is set on the mesh node directly, after the model was
    // created with its full range.
    m->getMeshes()[0].setParamI(r3dBgfx::MeshNodeParams::BatchCountI, 30);
    const int cam = cameraOver("View v { DrawRenderable { context = AMBIENT } }", 0.0f, 4.0f, 4.0f, -45.0f);
    // Reading the messages also empties them, so the exact comparison at the end sees just what
    // this draw logged.
    messages();
    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    draw(cam);
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 0.0f);
    EXPECT_EQ(messages(), (std::vector<std::string>{"invalid dynamic batch setup"}));
}

TEST_F(RendererCommandsTest, SkinningReadsOnlyJointsTheSkeletonHas)
{
    // A quad skinned on the CPU (a skeleton of 16 joints) whose corner names joint 40.
    Mesh quad;
    quad.quad({-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {0, 0, 1});
    // Vertices have full weight on their first joint by default, and the joints are identity
    // matrices, so correct skinning leaves the quad where it was.
    for (rendertest::Vertex& v : quad.vertices)
        v.joints = {1, 0, 0, 0};
    Mesh broken = quad;
    // One bad corner is enough: the geometry has joints 0 to 15, and the whole mesh is expected to
    // be left out, not just this vertex.
    broken.vertices[2].joints = {40, 0, 0, 0};
    ASSERT_NE(geometry("good.geo", quad, 16), 0);
    ASSERT_NE(geometry("broken.geo", broken, 16), 0);
    const int goodRes = model("good.r3d", "good.geo", quad, "plain.material");
    const int brokenRes = model("broken.r3d", "broken.geo", broken, "plain.material");
    // Outside the geometry's vertices altogether.
    const int pastEndRes = loadText(r3dBgfx::ResourceTypes::Model, "pastend.r3d",
                                    "Model m { geometry = good.geo Mesh body { material = plain.material "
                                    "batchStart = 0 batchCount = 6 vertRStart = 0 vertREnd = 400 } }");
    const int cam = cameraOver("View v { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } "
                               "SetUniform { uniform = u_ambientColor value = { 1, 1, 1, 0 } } "
                               "DrawRenderable { context = AMBIENT } }",
                               0.0f, 1.0f, 6.0f, 0.0f);
    // The quad spans y = 0 to 2, so this is its middle, where a drawn quad is bright and a refused
    // one leaves the black clear colour.
    const std::array<int, 2> centre = project(cam, {0.0f, 1.0f, 0.0f});

    struct Case
    {
        int res;
        bool drawn;
    };
    for (const Case& c : {Case{goodRes, true}, Case{brokenRes, false}, Case{pastEndRes, false}})
    {
        const int node = r3dAddModel(1, c.res);
        ASSERT_NE(node, 0);
        // The nodes are updated before the mesh is asked whether it is skinned in software, so the
        // answer reflects the node just added.
        r3dBgfx::Modules::sceneMan().updateNodes();
        auto* m = static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(node));
        ASSERT_TRUE(m->getMeshes()[0].isSoftwareSkinned());
        const Picture picture = draw(cam);
        EXPECT_EQ(picture.at(centre[0], centre[1])[0] > 100, c.drawn) << "model " << c.res;
        // The cases share one place in the scene, so a good quad left behind would light the pixel
        // in the cases that must stay dark.
        r3dRemoveNode(node);
    }
}

TEST_F(RendererCommandsTest, ASkinnedMeshDrawnByThreeCommandsIsSkinnedOnce)
{
    // A quad skinned on the CPU (16 joints) drawn by three passes of one render.
    Mesh quad;
    quad.quad({-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {0, 0, 1});
    for (rendertest::Vertex& v : quad.vertices)
        v.joints = {1, 0, 0, 0};
    ASSERT_NE(geometry("skinned.geo", quad, 16), 0);
    const int node = r3dAddModel(1, model("skinned.r3d", "skinned.geo", quad, "plain.material"));
    ASSERT_NE(node, 0);
    const int cam =
        cameraOver("View v { DrawRenderable { context = AMBIENT } DrawRenderable { context = AMBIENT } "
                   "DrawRenderable { context = AMBIENT } }",
                   0.0f, 1.0f, 6.0f, 0.0f);
    r3dBgfx::Modules::sceneMan().updateNodes();
    ASSERT_TRUE(static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(node))
                    ->getMeshes()[0]
                    .isSoftwareSkinned());

    // bgfx returns the smaller of the number asked for and the number available, so a huge request
    // reports all the room left.
    constexpr uint32_t kAsMany = 1u << 30;
    r3dGetStat(r3dBgfx::EngineStats::BatchCount, true);
    const uint32_t before = bgfx::getAvailTransientVertexBuffer(kAsMany, r3dBgfx::GeometryResource::decl);
    // The steps of draw() are written out here because both readings must fall within one frame:
    // bgfx::frame() makes the transient space available again, and the difference would be lost.
    r3dRender(cam);
    const uint32_t after = bgfx::getAvailTransientVertexBuffer(kAsMany, r3dBgfx::GeometryResource::decl);
    r3dFinalizeFrame();
    bgfx::frame();
    // All three passes really drew, so the low vertex use below cannot come from passes that were
    // skipped.
    EXPECT_EQ(r3dGetStat(r3dBgfx::EngineStats::BatchCount, true), 3.0f);
    // Room for the quad's four vertices went once, not three times.
    EXPECT_GE(before - after, 4u);
    // Skinning twice would take at least 8 vertices and three times 12. The slack above 4 allows
    // for alignment inside bgfx's buffer.
    EXPECT_LT(before - after, 8u);
}

TEST_F(RendererCommandsTest, InstancesDrawTheMeshOncePerMatrixAndOneInstanceUsesNoInstanceData)
{
    Mesh quad;
    quad.quad({-1, 0, 0}, {1, 0, 0}, {1, 2, 0}, {-1, 2, 0}, {0, 0, 1});
    ASSERT_NE(geometry("quad.geo", quad), 0);
    const int res = model("quad.r3d", "quad.geo", quad, "plain.material");
    const int cam = cameraOver("View v { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } "
                               "SetUniform { uniform = u_ambientColor value = { 1, 1, 1, 0 } } "
                               "DrawRenderable { context = AMBIENT } }",
                               0.0f, 1.0f, 8.0f, 0.0f);
    // Column-major matrices moving the quad 2.5 to the left and to the right.
    float matrices[2][16] = {};
    for (int i = 0; i < 2; ++i)
    {
        // Elements 0, 5, 10 and 15 are the diagonal, which makes each matrix an identity before
        // element 12 gets the x translation.
        for (int d = 0; d < 4; ++d)
            matrices[i][5 * d] = 1.0f;
        matrices[i][12] = i == 0 ? -2.5f : 2.5f;
    }
    struct Case
    {
        unsigned count;
        uint32_t slotsUsed; ///< instance records taken from the frame's memory
        bool litAt[3];      ///< x = -2.5, 0, 2.5
    };
    // One instance record is a matrix of 16 floats of 4 bytes each.
    constexpr uint16_t kStride = 64;
    constexpr uint32_t kAsMany = 1u << 30;
    // With a count of 1 the mesh is expected at the node's own place, x = 0, although the first
    // matrix would move it to -2.5. The matrix is not used and no instance memory is taken.
    for (const Case& c : {Case{2, 2, {true, false, true}}, Case{1, 0, {false, true, false}}})
    {
        const int node = r3dAddModel(1, res);
        ASSERT_NE(node, 0);
        auto* m = static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(node));
        // The matrices are declared outside the loop, so the pointer stays valid for all renders
        // of both cases.
        m->setHardwareInstanceData(&matrices[0][0], c.count, kStride);
        r3dBgfx::Modules::sceneMan().updateNodes();

        const uint32_t before = bgfx::getAvailInstanceDataBuffer(kAsMany, kStride);
        r3dRender(cam);
        // Read before bgfx::frame(), as instance memory is handed out per frame. The separate
        // draw() afterwards renders the scene again to get the pixels.
        EXPECT_EQ(before - bgfx::getAvailInstanceDataBuffer(kAsMany, kStride), c.slotsUsed) << c.count;
        bgfx::frame();
        const Picture picture = draw(cam);
        const float xs[3] = {-2.5f, 0.0f, 2.5f};
        for (int i = 0; i < 3; ++i)
        {
            const std::array<int, 2> pixel = project(cam, {xs[i], 1.0f, 0.0f});
            EXPECT_EQ(picture.at(pixel[0], pixel[1])[0] > 100, c.litAt[i])
                << c.count << " instances, x " << xs[i];
        }
        r3dRemoveNode(node);
    }
}

TEST_F(RendererCommandsTest, TwoCamerasDrawFromTheirOwnStartViews)
{
    renderer().registerRenderFunc(999, recordCommands, nullptr, nullptr);
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    const int first =
        cameraOver("View a { Clear { depth = true } } View b { DrawRenderable { context = AMBIENT } }", 0.0f,
                   5.0f, 10.0f, -20.0f);
    // Uses the same pipeline as the first camera, so differing view numbers can come just from the
    // start view set next.
    const int second = r3dAddCameraNode(1, "second", pipeline);
    r3dSetNodeParamI(second, r3dBgfx::CameraNodeParams::StartViewI, 10);
    r3dSetNodeTransform(second, 0.0f, 5.0f, 10.0f, -20.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);

    r3dRender(first);
    ASSERT_EQ(gSeen.size(), 1u);
    // View a takes number 0 and View b number 1, so the draw is recorded in view 1 and the next
    // free view is 2. Starting at 10, the second camera gives 11 and 12 in the same way.
    EXPECT_EQ(gSeen[0].view, 1);
    EXPECT_EQ(renderer().getCurrentView(), 2);
    r3dRender(second);
    ASSERT_EQ(gSeen.size(), 1u) << "each render draws its own commands only";
    EXPECT_EQ(gSeen[0].view, 11);
    EXPECT_EQ(renderer().getCurrentView(), 12);
    EXPECT_TRUE(renderer().getCommands().empty());
    // Both cameras render before the frame ends, so their views have to be distinct within a
    // single bgfx frame.
    r3dFinalizeFrame();
    bgfx::frame();
}

TEST_F(RendererCommandsTest, AScreenScaleShrinksThePictureButNotWhatIsCulled)
{
    Mesh wall;
    wall.quad({-2, 0, 0}, {2, 0, 0}, {2, 4, 0}, {-2, 4, 0}, {0, 0, 1});
    ASSERT_NE(geometry("wall.geo", wall), 0);
    const int wallNode = r3dAddModel(1, model("wall.r3d", "wall.geo", wall, "plain.material"));
    ASSERT_NE(wallNode, 0);
    const int cam = cameraOver("View v { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } "
                               "SetUniform { uniform = u_ambientColor value = { 1, 1, 1, 0 } } "
                               "DrawRenderable { context = AMBIENT } }",
                               0.0f, 2.0f, 6.0f, 0.0f);
    // Counts bright pixels along the middle row. The camera looks straight at the wall's centre,
    // so the count is the wall's width in the picture.
    auto litColumns = [&](const Picture& picture)
    {
        int columns = 0;
        for (int x = 0; x < kWidth; ++x)
            columns += picture.at(x, kHeight / 2)[0] > 100 ? 1 : 0;
        return columns;
    };
    const int full = litColumns(draw(cam));
    r3dSetNodeParamF(cam, r3dBgfx::CameraNodeParams::ScreenScaleF, 0, 2.0f);
    const int half = litColumns(draw(cam));
    EXPECT_GT(full, 40);
    // The wall is 4 units wide in a view of about 7.46, or roughly 137 of 256 columns, and about
    // 68 at scale 2. Doubling also doubles the rounding, hence the tolerance of 3.
    EXPECT_NEAR(half * 2, full, 3);

    // Just beside the unscaled view (half 3.73 units wide at the wall) the wall would show in the
    // shrunk picture, but culling keeps to the unscaled frustum.
    r3dSetNodeTransform(wallNode, 6.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    // The wall now spans x = 4 to 8. The shrunk picture reaches to about 7.46 and would include
    // part of it, while the unscaled frustum ends at 3.73.
    EXPECT_EQ(litColumns(draw(cam)), 0);
    // Here it spans x = 2.5 to 6.5, which crosses the frustum's edge at 3.73, so the wall is kept.
    r3dSetNodeTransform(wallNode, 4.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_GT(litColumns(draw(cam)), 0) << "partly inside the unscaled view, it is drawn";
}

} // namespace
