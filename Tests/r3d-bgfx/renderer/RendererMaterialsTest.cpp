#include "RendererFixture.h"

#include "r3d-bgfx/materials/MaterialResource.h"

#include <gtest/gtest.h>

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

} // namespace
