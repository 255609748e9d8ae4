// A real loss of the GL context under the engine: the lightmapper hears the engine's device event,
// makes its uniform and quad index buffer again on the new device, and the same lightmap comes back.

#include "Core/engine/EngineRig.h"

#include "Game/Lightmap/cLightmapper.h"

#include "Core/engine/cGameEngine.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

using enginetest::EngineRig;

class LightmapperDeviceReset : public EngineRig
{
protected:
    /// The game's renderer content and sheet as the build makes them, where the engine's resource folders
    /// find them.
    void copyContent() const
    {
        const std::filesystem::path content = std::filesystem::path(DT_BINARY_DIR) / "content";
        for (const char* tree : {"engine/r3d-bgfx", "levels", "models"})
        {
            std::filesystem::create_directories(folders->data() / tree);
            std::filesystem::copy(content / tree, folders->data() / tree,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        }
    }

    /// The red channel of the lightmap at its middle texel, drawn through a camera of its own.
    int lightmapMiddle(const Tovk::cRenderResPipeline& pipeline)
    {
        constexpr int kSize = 64;
        static int count = 0;
        const std::string name = "reset-target-" + std::to_string(++count);
        const int target = r3dCreateTexture(name.c_str(), kSize, kSize, 1, 1, 0x20 | 0x200, nullptr);
        const Tovk::cRenderResTexture texture(target);
        Tovk::cRenderNodeCamera camera(nullptr, pipeline, 0);
        camera.setOutputTexture(&texture);
        camera.setViewport(0.0f, 0.0f, float(kSize), float(kSize));
        camera.render();
        r3dFinalizeFrame();
        std::vector<unsigned char> pixels(size_t(kSize) * kSize * 4);
        int width = 0, height = 0, format = 0;
        EXPECT_TRUE(r3dReadTexture(target, 0, &width, &height, &format, pixels.data(), int(pixels.size())));
        bgfx::frame();
        bgfx::frame();
        camera.setOutputTexture(nullptr);
        return pixels[(size_t(kSize / 2) * kSize + kSize / 2) * 4];
    }
};

} // namespace

TEST_F(LightmapperDeviceReset, TheLightmapComesBackAfterALostContext)
{
    copyContent();
    start(0);
    auto lightmapper = std::make_unique<cLightmapper>();
    Tovk::cRenderRoot::mSingleton->loadResources(10.0f);
    Tovk::cRenderResPipeline pipeline("lightmap-reset.pipeline", 0);
    const std::string text =
        "View lightmap { Clear { color = true colorValue = { 1, 1, 1, 1 } } DrawTerrainLightmap }";
    ASSERT_TRUE(pipeline.load(text.c_str(), unsigned(text.size())));

    // A crate's shadow over the middle of the area.
    const int crate = lightmapper->createShadowCaster("Crate");
    ASSERT_GE(crate, 0);
    const float at[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    lightmapper->updateShadowCaster(crate, at, 1.0f);
    Tovk::vec2 corners[4] = {{-10, -10}, {-10, 10}, {10, -10}, {10, 10}};
    lightmapper->update(corners);

    const int before = lightmapMiddle(pipeline);
    EXPECT_LT(before, 128);

    ASSERT_TRUE(gl->recreate());
    int phase = Tovk::cGameEngine::kResetRestartDevice;
    for (int frames = 0; frames < 10 && !engine->resetGraphicsDevice(phase); ++frames)
        bgfx::frame();

    EXPECT_EQ(lightmapMiddle(pipeline), before);
    lightmapper.reset();
}
