#include "RendererFixture.h"

#include "r3d-bgfx/materials/MaterialResource.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{

using r3dBgfx::MaterialResource;
using r3dBgfx::Renderer;
using rendertest::Mesh;

constexpr uint64_t kDiffuseColor = 1ull << 15;  // _F16_
constexpr uint64_t kReceiveShadow = 1ull << 18; // _F19_
constexpr uint64_t kTransparency = 1ull << 8;   // _F09_

class RendererMaterialsTest : public rendertest::RendererTest
{
protected:
    static Renderer& renderer() { return r3dBgfx::Modules::renderer(); }

    static MaterialResource* material(const std::string& name, const std::string& text)
    {
        const int handle = loadText(r3dBgfx::ResourceTypes::Material, name, text);
        return static_cast<MaterialResource*>(manager().resolveResHandle(handle));
    }

    static unsigned context(const char* name) { return unsigned(r3dBgfx::ShaderContext::getID(name)); }
};

TEST_F(RendererMaterialsTest, AnOverrideLetsThroughOnlyTheFlagsOfItsMask)
{
    MaterialResource* drawn =
        material("drawn.material", "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true");
    // Switching a flag off in the override also takes it out of the override's mask.
    MaterialResource* override =
        material("override.material", "Shader = mesh.shader ShaderFlag _F19_ReceiveShadow = true");
    ASSERT_TRUE(override->setShaderFlag("_F16_DiffuseColor", false));
    ASSERT_NE(drawn, nullptr);

    struct Case
    {
        MaterialResource* over;
        uint64_t callerFlags;
        uint64_t expected;
    };
    // _F09_ is named by the contexts only: it selects a blended context, not a program variant.
    const Case cases[] = {
        {nullptr, 0, kDiffuseColor},
        {nullptr, kTransparency, kDiffuseColor | kTransparency},
        {override, 0, kReceiveShadow},
        {override, kTransparency, kReceiveShadow | kTransparency},
    };
    for (const Case& c : cases)
    {
        uint64_t state = 0;
        ASSERT_TRUE(
            renderer().setMaterial(0, drawn, c.over, context("AMBIENT"), nullptr, 0, c.callerFlags, &state));
        ASSERT_NE(renderer().getBoundCombination(), nullptr);
        const uint64_t programFlags = kDiffuseColor | kReceiveShadow;
        EXPECT_EQ(renderer().getBoundCombination()->combMask & programFlags, c.expected & programFlags)
            << std::hex << c.callerFlags << (c.over ? " with override" : "");
        EXPECT_EQ(state & BGFX_STATE_BLEND_MASK, (c.expected & kTransparency) ? BGFX_STATE_BLEND_ALPHA : 0u);
        bgfx::discard();
    }
}

TEST_F(RendererMaterialsTest, NothingIsBoundWithoutAShaderOrAContext)
{
    MaterialResource* bare = material("bare.material", "ShaderFlag _F16_DiffuseColor = true");
    MaterialResource* good = material("good.material", "Shader = mesh.shader");
    uint64_t state = 0;
    EXPECT_FALSE(renderer().setMaterial(0, nullptr, nullptr, context("AMBIENT"), nullptr, 0, 0, nullptr));
    EXPECT_FALSE(renderer().setMaterial(0, bare, nullptr, context("AMBIENT"), nullptr, 0, 0, nullptr));
    EXPECT_EQ(renderer().getBoundCombination(), nullptr);
    EXPECT_FALSE(renderer().setMaterial(0, good, nullptr, context("NO_SUCH_PASS"), nullptr, 0, 0, nullptr));
    EXPECT_EQ(renderer().getBoundCombination(), nullptr);

    // The context's state joins the caller's.
    ASSERT_TRUE(renderer().setMaterial(0, good, nullptr, context("LIGHTING"), nullptr, BGFX_STATE_PT_LINES, 0,
                                       &state));
    EXPECT_EQ(state & BGFX_STATE_PT_MASK, BGFX_STATE_PT_LINES);
    EXPECT_EQ(state & BGFX_STATE_BLEND_MASK, BGFX_STATE_BLEND_ADD);
    EXPECT_EQ(state & BGFX_STATE_DEPTH_WRITE, 0u);
    bgfx::discard();
}

TEST_F(RendererMaterialsTest, DrawingResumesAfterTheDeviceIsRebuilt)
{
    ASSERT_NE(loadText(r3dBgfx::ResourceTypes::Material, "plain.material",
                       "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                       "float4 matDiffuseCol = [ 0.2, 0.9, 0.2, 1 ]"),
              0);
    Mesh ground;
    ground.quad({-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {-10, 0, -10}, {0, 1, 0});
    ASSERT_NE(geometry("ground.geo", ground), 0);
    ASSERT_NE(r3dAddModel(1, model("ground.r3d", "ground.geo", ground, "plain.material")), 0);
    sun(-70.0f, 0.0f);
    // Drawn to the back buffer: the camera's own target is another part's to rebuild.
    const int cam = camera(0.0f, 6.0f, 8.0f, -40.0f);
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, 0);
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportWidthI, gl->width());
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportHeightI, gl->height());
    auto centre = [&]
    {
        r3dRender(cam);
        r3dFinalizeFrame();
        bgfx::frame();
        return gl->readPixel(gl->width() / 2, gl->height() / 2);
    };
    const std::array<unsigned char, 4> before = centre();
    EXPECT_GT(before[1], 120);

    r3dHandleBgfxReset(true);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    r3dHandleBgfxReset(false);

    const std::array<unsigned char, 4> after = centre();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(after[size_t(c)], before[size_t(c)], 2) << c;
    EXPECT_TRUE(bgfx::isValid(renderer().getQuadIndexBuffer()));
    EXPECT_TRUE(bgfx::isValid(r3dBgfx::MeshRenderer::instanceParamUniform()));
}

/// A file of the model's textures and of the model itself, given again when a lost device asks for
/// them: the game reads them from its data again.
struct Files
{
    std::map<std::string, std::string> byName;

    int load(int type, const std::string& name)
    {
        const int handle = r3dAddResource(type, name.c_str(), 0);
        const std::string& data = byName[name];
        return handle != 0 && r3dLoadResource(handle, data.data(), int(data.size())) ? handle : 0;
    }

    void reloadUnloaded()
    {
        for (int handle = r3dQueryUnloadedResource(0); handle != 0; handle = r3dQueryUnloadedResource(0))
        {
            const auto found = byName.find(r3dGetResName(handle));
            if (found == byName.end())
                r3dLoadResource(handle, nullptr, 0);
            else
                r3dLoadResource(handle, found->second.data(), int(found->second.size()));
        }
    }
};

std::string pngOf(int size, uint32_t rgba)
{
    std::vector<uint32_t> pixels(size_t(size) * size_t(size), rgba);
    std::string png;
    stbi_write_png_to_func(
        [](void* context, void* data, int bytes)
        { static_cast<std::string*>(context)->append(static_cast<char*>(data), size_t(bytes)); },
        &png, size, size, 4, pixels.data(), size * 4);
    return png;
}

TEST_F(RendererMaterialsTest, AModelOfTheGameLooksTheSameAfterTheDeviceIsRebuilt)
{
    // As the game's models are written: their own materials in the model file, all sampling one
    // palette texture without mipmaps, receiving the sun's shadows. Beside it a shape whose shader
    // has no shadow-caster pass, as the ground, the sky and the water have none: its failed draws in
    // the shadow views come first, before anything else is drawn.
    ASSERT_NE(loadContent(r3dBgfx::ResourceTypes::Shader, "flat_color.shader", "shaders/flat_color.shader"),
              0);
    ASSERT_NE(loadText(r3dBgfx::ResourceTypes::Material, "flat.material", "Shader = flat_color.shader"), 0);
    Mesh shape;
    shape.box({5, 0, -2}, {7, 2, 0});
    ASSERT_NE(geometry("shape.geo", shape), 0);
    const int shapeModel = model("shape.r3d", "shape.geo", shape, "flat.material");
    ASSERT_NE(shapeModel, 0);

    Files files;
    files.byName["palette.png"] = pngOf(64, 0xFF3CC828u);
    Mesh ground;
    ground.quad({-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {-10, 0, -10}, {0, 1, 0});
    ASSERT_NE(geometry("ground.geo", ground), 0);
    files.byName["ground.model"] =
        "Model m { geometry = ground.geo Mesh body { material = #solid batchStart = 0 batchCount = 6 "
        "vertRStart = 0 vertREnd = 3 } } Materials { Material solid { Shader = mesh.shader "
        "ShaderFlag _F19_ReceiveShadow = true Sampler albedoMap { map = palette.png mipmaps = false } } }";
    const int groundModel = files.load(r3dBgfx::ResourceTypes::Model, "ground.model");
    ASSERT_NE(groundModel, 0);
    files.reloadUnloaded();
    sun(-70.0f, 0.0f);
    const int cam = camera(0.0f, 6.0f, 8.0f, -40.0f);
    auto centre = [&]
    {
        const rendertest::Picture picture = draw(cam);
        return picture.at(kWidth / 2, kHeight / 2);
    };
    // The ground alone first: the pipeline's values are in place before the shape comes.
    const int groundNode = r3dAddModel(1, groundModel);
    ASSERT_NE(groundNode, 0);
    const std::array<int, 4> before = centre();
    EXPECT_GT(before[1], 120);
    r3dRemoveNode(groundNode);
    ASSERT_NE(r3dAddModel(1, shapeModel), 0);
    ASSERT_NE(r3dAddModel(1, groundModel), 0);

    // A new device knows none of the values set on the old one.
    r3dHandleBgfxReset(true);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    r3dHandleBgfxReset(false);
    files.reloadUnloaded();

    // The pipeline's values reach the graphics layer with the first draw after them, which may be
    // drawn after the ground in the first frame of the new device.
    centre();
    for (int frame = 1; frame < 3; ++frame)
    {
        const std::array<int, 4> after = centre();
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(after[size_t(c)], before[size_t(c)], 2) << "frame " << frame << " channel " << c;
    }
}

} // namespace
