#pragma once
// The graphics layer running on the test program's GL context, with a full-view quad and the
// means to build shader binaries from GLSL text.

#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace bgfxtest
{

/// A shader binary as the run-time compiler writes it: magic, the shared hash, no uniform
/// records, the text size and the text with its terminator.
inline const bgfx::Memory* shaderBinary(const std::string& text, bool vertex)
{
    std::vector<uint8_t> bytes = {uint8_t(vertex ? 'V' : 'F'), 'S', 'H', 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    uint32_t size = uint32_t(text.size() + 1);
    const uint8_t* sizeBytes = reinterpret_cast<const uint8_t*>(&size);
    bytes.insert(bytes.end(), sizeBytes, sizeBytes + 4);
    bytes.insert(bytes.end(), text.c_str(), text.c_str() + size);
    return bgfx::copy(bytes.data(), uint32_t(bytes.size()));
}

inline const char* kQuadVertex = R"(attribute vec3 a_position;
uniform mat4 u_modelViewProj;
void main() { gl_Position = u_modelViewProj * vec4(a_position, 1.0); }
)";

inline const char* kColourFragment = R"(precision mediump float;
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
)";

/// The program cache the engine would keep in files, kept in memory.
class MemoryCache : public bgfx::CallbackI
{
public:
    void fatal(bgfx::Fatal::Enum, const char* text) override { fatals.push_back(text); }
    uint32_t cacheReadSize(uint64_t id) override
    {
        auto it = entries.find(id);
        return it == entries.end() ? 0 : uint32_t(it->second.size());
    }
    bool cacheRead(uint64_t id, void* data, uint32_t size) override
    {
        auto it = entries.find(id);
        if (it == entries.end() || it->second.size() != size)
            return false;
        std::memcpy(data, it->second.data(), size);
        return true;
    }
    void cacheWrite(uint64_t id, const void* data, uint32_t size) override
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        entries[id].assign(bytes, bytes + size);
    }
    void screenShot(const char* path, uint32_t width, uint32_t height, uint32_t, const void* data,
                    uint32_t size, bool) override
    {
        shotPath = path;
        shotWidth = width;
        shotHeight = height;
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        shot.assign(bytes, bytes + size);
    }
    void captureBegin(uint32_t, uint32_t, uint32_t, bgfx::TextureFormat::Enum, bool) override {}
    void captureEnd() override {}
    void captureFrame(const void*, uint32_t) override {}

    std::map<uint64_t, std::vector<uint8_t>> entries;
    std::vector<std::string> fatals;
    std::string shotPath;
    uint32_t shotWidth = 0;
    uint32_t shotHeight = 0;
    std::vector<uint8_t> shot;
};

class BgfxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        // What these tests show must hold on the smallest device the game runs on.
        const char* reported = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const std::string version = reported ? reported : "";
        ASSERT_EQ(version.rfind("OpenGL ES 2.0", 0), 0u) << version;
        // The layer reads the GL errors of each frame itself and logs them, so a test that must
        // raise none watches the log.
        testing::internal::CaptureStderr();
        mWatchingLog = true;
        ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        decl.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
        const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        vertices = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
        quadIndices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
        colour = bgfx::createUniform("u_color", bgfx::UniformType::Vec4);
        program = makeProgram(kQuadVertex, kColourFragment);
        ASSERT_TRUE(bgfx::isValid(program));
    }

    void TearDown() override
    {
        bgfx::shutdown();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        if (mWatchingLog)
        {
            const std::string log = stopWatchingLog();
            EXPECT_EQ(log.find("GL error"), std::string::npos) << log;
        }
    }

    /// For a test that raises GL errors on purpose and reads the log itself: ends the watch and
    /// hands the log written so far back to standard error.
    std::string stopWatchingLog()
    {
        mWatchingLog = false;
        std::string log = testing::internal::GetCapturedStderr();
        std::fputs(log.c_str(), stderr);
        return log;
    }

    bgfx::ProgramHandle makeProgram(const std::string& vertex, const std::string& fragment)
    {
        bgfx::ShaderHandle vsh = bgfx::createShader(shaderBinary(vertex, true));
        bgfx::ShaderHandle fsh = bgfx::createShader(shaderBinary(fragment, false));
        return bgfx::createProgram(vsh, fsh, true);
    }

    /// A quad over the whole view at depth z (clip space) in the colour given as bytes.
    void drawQuad(uint8_t view, uint64_t state, const float rgba[4], float z = 0.0f, int32_t depth = 0)
    {
        float model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, z, 1};
        bgfx::setTransform(model);
        bgfx::setUniform(colour, rgba);
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        bgfx::setState(state);
        bgfx::setProgram(program);
        bgfx::submit(view, depth);
    }

    void clearView(uint8_t view, uint32_t rgba)
    {
        bgfx::setViewClear(view, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, rgba, 1.0f, 0);
        bgfx::setViewRect(view, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
        bgfx::touch(view);
    }

    testsupport::GlContext* gl = nullptr;
    MemoryCache cache;
    bgfx::VertexDecl decl;
    bgfx::VertexBufferHandle vertices{bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle quadIndices{bgfx::kInvalidHandle};
    bgfx::UniformHandle colour{bgfx::kInvalidHandle};
    bgfx::ProgramHandle program{bgfx::kInvalidHandle};

private:
    bool mWatchingLog = false; ///< standard error is being captured for GL error lines
};

constexpr uint64_t kWrite = BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE;

} // namespace bgfxtest
