#pragma once
// The render root over the renderer on the test program's GL context, reading files from a
// temporary data folder, with the engine's event queues in place and a clock that moves only when a
// test advances it.

#include "Core/object/cEngineEventQueues.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/render/cRenderWorld.h"
#include "Platform/PlatformClock.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace rendertest
{

class RenderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!platform::PlatformClock::isStepping())
            platform::PlatformClock::startStepping();
        testsupport::GlContext* gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        folders = std::make_unique<testsupport::GameFolders>("render");
        Tovk::cEngineEventQueues::set(&mainQueue, &afterRender);
        root = std::make_unique<Tovk::cRenderRoot>(nullptr);
        r3dGetError();
    }

    void TearDown() override
    {
        root.reset();
        r3dRelease();
        bgfx::shutdown();
        Tovk::cEngineEventQueues::set(nullptr, nullptr);
        folders.reset();
    }

    /// Writes a file of the data folder, making its folders.
    void writeFile(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    }

    /// A geometry file of one square spanning x and y from -1 to 1 at z 0.
    static std::string squareGeometryFile()
    {
        float* positions = nullptr;
        unsigned* indices = nullptr;
        Tovk::cRenderResGeometryData data(4, 6, &positions, &indices, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
        const float corners[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
        const unsigned triangles[6] = {0, 1, 2, 0, 2, 3};
        std::copy(corners, corners + 12, positions);
        std::copy(triangles, triangles + 6, indices);
        return std::string(data.getData(), data.getSize());
    }

    /// A loaded model resource of one square mesh, built in memory.
    static Tovk::cRenderResModel squareModel(const char* name = "square.r3d")
    {
        Tovk::cRenderResGeometry geometry("square.geo", 0);
        if (!geometry.isLoaded())
        {
            float positions[12] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
            unsigned indices[6] = {0, 1, 2, 0, 2, 3};
            geometry.load(4, 6, positions, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
        }
        Tovk::cRenderResModel model(name, 0);
        Tovk::sRenderResModelMeshDesc mesh("square", "plain.material", 0, 6, 0, 3,
                                           Tovk::eRenderPrimitiveType::Triangles);
        model.load("square.geo", &mesh, 1);
        return model;
    }

    static r3dBgfx::Resource* resource(int handle)
    {
        return r3dBgfx::Modules::resMan().resolveResHandle(handle);
    }

    std::unique_ptr<testsupport::GameFolders> folders;
    Tovk::cEventQueue mainQueue;
    Tovk::cEventQueue afterRender;
    std::unique_ptr<Tovk::cRenderRoot> root;
};

} // namespace rendertest
