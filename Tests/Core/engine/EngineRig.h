#pragma once
// The engine object on the test program's real GL context, with game folders of its own.

#include "Core/engine/cGameEngine.h"
#include "Support/GameFolders.h"
#include "Support/GlContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace enginetest
{

class EngineRig : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        folders = std::make_unique<testsupport::GameFolders>("engine");
    }

    void TearDown() override
    {
        engine.reset();
        folders.reset();
    }

    /// Data files are read at start, so they are written before the engine is made.
    void writeData(const std::string& name, const std::string& bytes)
    {
        const std::filesystem::path path = folders->data() / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    void start(int flags)
    {
        engine = std::make_unique<Tovk::cGameEngine>(flags);
        engine->setWindowSize(static_cast<unsigned>(gl->width()), static_cast<unsigned>(gl->height()));
    }

    /// One frame as the application and the shell run it, on a window first cleared to black.
    void frame(float dt = 1.0f / 60.0f)
    {
        engine->beginFrame();
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, static_cast<uint16_t>(gl->width()), static_cast<uint16_t>(gl->height()));
        bgfx::touch(0);
        engine->updateAndRender(dt);
        bgfx::frame();
    }

    testsupport::GlContext* gl = nullptr;
    std::unique_ptr<testsupport::GameFolders> folders;
    std::unique_ptr<Tovk::cGameEngine> engine;
};

} // namespace enginetest
