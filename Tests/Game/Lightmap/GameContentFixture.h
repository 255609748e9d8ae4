#pragma once
// The render root over the test program's GL context with the game's own content copied into the
// test's data folder (the renderer's shaders, materials and pipelines, the levels' materials and
// environments, the models folder), found through the same resource folders the engine sets up;
// a camera drawing into a texture that is read back and written as a PNG under the build's
// Tests/pictures.

#include "Core/render/RenderFixture.h"

#include "Core/engine/cLogger.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Support/CameraPicture.h"
#include "r3d-bgfx/r3d.h"

#include <filesystem>
#include <string>
#include <vector>

namespace gametest
{

/// A picture read back from a camera's target, rows from the bottom.
using Picture = testsupport::CameraPicture;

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
        return testsupport::drawCamera(camera, name.c_str(), width, height);
    }
};

} // namespace gametest
