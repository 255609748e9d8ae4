/*
 * Starts the device and the modules for one test and takes them down again afterwards. Tests put
 * texts in through the loaders, which add a resource under a name and fill it at once, then read
 * results from the log, from the recorded fatal errors or from a drawn pixel.
 */
#pragma once
// The 3D layer's modules on the graphics layer, running on the test program's GL context, with a
// full-view quad and the log's messages at hand.

#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/shaders/CodeResource.h"
#include "r3d-bgfx/shaders/ShaderResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shadertest
{

class FatalRecorder : public bgfx::CallbackI
{
public:
    // Returns instead of ending the program, so a test can go on and look at the error. The text
    // is copied because the pointer belongs to the caller.
    void fatal(bgfx::Fatal::Enum code, const char* text) override { fatals.push_back({code, text}); }
    uint32_t cacheReadSize(uint64_t) override { return 0; }
    bool cacheRead(uint64_t, void*, uint32_t) override { return false; }
    void cacheWrite(uint64_t, const void*, uint32_t) override {}
    void screenShot(const char*, uint32_t, uint32_t, uint32_t, const void*, uint32_t, bool) override {}
    void captureBegin(uint32_t, uint32_t, uint32_t, bgfx::TextureFormat::Enum, bool) override {}
    void captureEnd() override {}
    void captureFrame(const void*, uint32_t) override {}

    struct Fatal
    {
        bgfx::Fatal::Enum code;
        std::string text;
    };
    std::vector<Fatal> fatals;
};

class ShaderTest : public ::testing::Test
{
protected:
    // The modules run on the device, so the device comes first. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &callback));
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        // Messages from start-up are thrown away, so that a test's first call returns its own.
        messages();
    }

    void TearDown() override
    {
        // Preambles are static and would carry over into the next test.
        r3dBgfx::ShaderResource::setPreambles(nullptr, nullptr, nullptr);
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    static r3dBgfx::ResourceManager& resources() { return r3dBgfx::Modules::resMan(); }

    /// The log's messages since the last call.
    static std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        r3dBgfx::LogMessage message;
        while (r3dBgfx::Modules::log().getMessage(message))
            texts.push_back(message.text);
        return texts;
    }

    template <class T> static T* add(int type, const std::string& name)
    {
        // Adds without loading. T must be the class that belongs to the type number, because the
        // cast is not checked.
        int handle = resources().addResource(type, name, 0, true);
        return static_cast<T*>(resources().resolveResHandle(handle));
    }

    static r3dBgfx::ShaderResource* loadShader(const std::string& name, const std::string& text)
    {
        auto* shader = add<r3dBgfx::ShaderResource>(r3dBgfx::ResourceTypes::Shader, name);
        // The length leaves out the terminator, unlike the one given to compileShader.
        shader->load(text.c_str(), int(text.size()));
        return shader;
    }

    static r3dBgfx::CodeResource* loadCode(const std::string& name, const std::string& text)
    {
        auto* code = add<r3dBgfx::CodeResource>(r3dBgfx::ResourceTypes::Code, name);
        code->load(text.c_str(), int(text.size()));
        return code;
    }

    /// Draws a quad over the whole back buffer with the program and returns its centre pixel.
    std::array<unsigned char, 4> drawQuad(bgfx::ProgramHandle program)
    {
        bgfx::VertexDecl decl;
        decl.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
        const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        // The arrays are locals, so the device gets copies that it can read later, when the frame
        // is run.
        bgfx::VertexBufferHandle vertices = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
        bgfx::IndexBufferHandle quadIndices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000FF, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
        bgfx::touch(0);
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        // With no depth test and no culling, neither the cleared depth nor the winding can hide
        // the quad.
        bgfx::setState(BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE);
        bgfx::setProgram(program);
        bgfx::submit(0);
        // Submitting just queues the draw; the frame must run before the pixel is read.
        bgfx::frame();
        std::array<unsigned char, 4> pixel = gl->readPixel(gl->width() / 2, gl->height() / 2);
        bgfx::destroyVertexBuffer(vertices);
        bgfx::destroyIndexBuffer(quadIndices);
        return pixel;
    }

    testsupport::GlContext* gl = nullptr;
    // Handed to the device by address in SetUp, so it has to outlive the shutdown in TearDown.
    FatalRecorder callback;
};

} // namespace shadertest
