#pragma once
// The render root over the test program's GL context with the game's own content copied into the
// test's data folder (the renderer's shaders, materials and pipelines, the levels' materials and
// environments, the models folder), found through the same resource folders the engine sets up;
// a camera drawing into a texture that is read back and written as a PNG under the build's
// Tests/pictures.

#include "Core/render/RenderFixture.h"

#include "Core/engine/cLogger.h"
#include "Core/render/cRenderNodeCamera.h"
#include "r3d-bgfx/r3d.h"

#include <stb/stb_image_write.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace gametest
{

/// A picture read back from a camera's target, rows from the bottom.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    std::array<int, 4> at(int x, int y) const
    {
        const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    /// Written top row first and opaque, so that the file shows what the camera saw (the sky marks
    /// its pixels with alpha 0).
    void writePng(const std::string& name) const
    {
        const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
        std::filesystem::create_directories(dir);
        std::vector<uint8_t> flipped(rgba.size());
        const size_t row = size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                      flipped.begin() + long(size_t(height - 1 - y) * row));
        for (size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
        stbi_write_png((dir / (name + ".png")).string().c_str(), width, height, 4, flipped.data(), int(row));
    }
};

class GameContentTest : public rendertest::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (HasFatalFailure())
            return;
        // The renderer's content, the levels' and the models' as the build makes them.
        const std::filesystem::path content = std::filesystem::path(DT_BINARY_DIR) / "content";
        const auto copy = [&](const std::filesystem::path& from, const std::filesystem::path& to)
        {
            std::filesystem::create_directories(folders->data() / to);
            std::filesystem::copy(content / from, folders->data() / to,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        };
        copy("engine/r3d-bgfx", "engine/r3d-bgfx");
        copy("levels", "levels");
        copy("models", "models");
        using T = Tovk::eRenderResourceType::Enum;
        root->addResourcePath(T::Shader, "engine/r3d-bgfx/shaders/");
        root->addResourcePath(T::Code, "engine/r3d-bgfx/shaders/");
        root->addResourcePath(T::Material, "engine/r3d-bgfx/materials/");
        root->addResourcePath(T::Pipeline, "engine/r3d-bgfx/pipelines/");
    }

    Tovk::cLogger logger; ///< Messages reach the log only while a logger lives.

    /// Loads what the resources loaded so far have queued (shaders, textures), as frames would.
    void loadQueuedResources() const
    {
        for (int i = 0; i < 8 && root->hasUnloadedResource(); ++i)
            root->loadResources(10.0f);
    }

    /// A pipeline from text, loaded.
    static Tovk::cRenderResPipeline pipelineFromText(const char* name, const std::string& text)
    {
        Tovk::cRenderResPipeline pipeline(name, 0);
        EXPECT_TRUE(pipeline.load(text.c_str(), unsigned(text.size()))) << text;
        return pipeline;
    }

    /// Draws one frame of the camera into a width x height texture and reads it back.
    static Picture draw(Tovk::cRenderNodeCamera& camera, int width, int height)
    {
        static int count = 0;
        const std::string name = "picture-target-" + std::to_string(++count);
        const int target = r3dCreateTexture(name.c_str(), width, height, 1, 1, 0x20 | 0x200, nullptr);
        const Tovk::cRenderResTexture texture(target);
        camera.setOutputTexture(&texture);
        camera.setViewport(0.0f, 0.0f, float(width), float(height));
        camera.render();
        r3dFinalizeFrame();
        Picture picture;
        picture.rgba.resize(size_t(width) * size_t(height) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(target, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                                   int(picture.rgba.size())));
        bgfx::frame();
        bgfx::frame();
        camera.setOutputTexture(nullptr);
        return picture;
    }
};

} // namespace gametest
