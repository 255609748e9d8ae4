#pragma once
// The renderer's services on the graphics layer over the test program's real GL context, with
// the messages its log collected and a small program that draws geometry buffers.

#include "Platform/bgfx/BgfxFixture.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/geometry/GeometryResource.h"
#include "r3d-bgfx/modules/Modules.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geotest
{

// Positions are taken as clip-space coordinates; the colour shows one attribute of the layout.
inline const char* kColourVertex = R"(attribute vec3 a_position;
attribute vec4 a_color0;
varying vec4 v_color;
void main() { v_color = a_color0; gl_Position = vec4(a_position, 1.0); }
)";

inline const char* kJointVertex = R"(attribute vec3 a_position;
attribute vec4 a_indices;
varying vec4 v_color;
void main() { v_color = vec4(a_indices.x * 0.25, 0.0, 0.0, 1.0); gl_Position = vec4(a_position, 1.0); }
)";

inline const char* kColourFragment = R"(precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

class GeometryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        // Start-up may log what the device lacks; the tests look only at what they cause.
        messages();
    }

    void TearDown() override
    {
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    /// The texts of the messages logged since the last call.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        r3dBgfx::LogMessage message;
        while (r3dBgfx::Modules::log().getMessage(message))
            texts.push_back(message.text);
        return texts;
    }

    bgfx::ProgramHandle makeProgram(const char* vertex)
    {
        return bgfx::createProgram(bgfx::createShader(bgfxtest::shaderBinary(vertex, true)),
                                   bgfx::createShader(bgfxtest::shaderBinary(kColourFragment, false)), true);
    }

    /// Clears view 0 to black, draws the indices given from the buffers and runs the frame.
    template <class IndexBuffer>
    void draw(bgfx::ProgramHandle program, bgfx::VertexBufferHandle vertices, IndexBuffer indices,
              uint32_t firstIndex, uint32_t indexCount, uint32_t startVertex = 0)
    {
        bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x000000ff, 1.0f, 0);
        bgfx::setViewRect(0, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
        bgfx::touch(0);
        bgfx::setVertexBuffer(vertices, startVertex);
        bgfx::setIndexBuffer(indices, firstIndex, indexCount);
        bgfx::setState(BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE);
        bgfx::setProgram(program);
        bgfx::submit(0);
        bgfx::frame();
    }

    /// The pixel at a point given in clip-space coordinates.
    std::array<unsigned char, 4> pixelAt(float x, float y) const
    {
        return gl->readPixel(int((x * 0.5f + 0.5f) * float(gl->width())),
                             int((y * 0.5f + 0.5f) * float(gl->height())));
    }

    testsupport::GlContext* gl = nullptr;
};

} // namespace geotest
