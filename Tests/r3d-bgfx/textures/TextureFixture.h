#pragma once
// The renderer's modules on the test program's GL context, with the means to sample one mip
// level of a texture into an RGBA8 target and read the texels back exactly.

#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/textures/TextureResource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace texturetest
{

using Texel = std::array<uint8_t, 4>;

/// Builds a file from little-endian 32-bit words and raw bytes.
class FileBytes
{
public:
    FileBytes& bytes(std::initializer_list<uint8_t> values)
    {
        data.insert(data.end(), values.begin(), values.end());
        return *this;
    }
    FileBytes& bytes(const std::vector<uint8_t>& values)
    {
        data.insert(data.end(), values.begin(), values.end());
        return *this;
    }
    FileBytes& u32(uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(uint8_t(value >> (8 * i)));
        return *this;
    }
    const char* chars() const { return reinterpret_cast<const char*>(data.data()); }
    int size() const { return int(data.size()); }

    std::vector<uint8_t> data;
};

/// A KTX 1.1 file of one 2D image per level; levels[i] holds level i's bytes.
inline FileBytes ktxFile(uint32_t glType, uint32_t glFormat, uint32_t glInternalFormat, uint32_t width,
                         uint32_t height, const std::vector<std::vector<uint8_t>>& levels)
{
    FileBytes file;
    file.bytes({0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'});
    file.u32(0x04030201).u32(glType).u32(1).u32(glFormat).u32(glInternalFormat).u32(glFormat);
    file.u32(width).u32(height).u32(0).u32(0).u32(1).u32(uint32_t(levels.size())).u32(0);
    for (const std::vector<uint8_t>& level : levels)
    {
        file.u32(uint32_t(level.size())).bytes(level);
        while (file.data.size() % 4)
            file.data.push_back(0);
    }
    return file;
}

class TextureTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        gl = testsupport::GlContext::get();
        ASSERT_NE(gl, nullptr);
        ASSERT_TRUE(bgfx::init());
        bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
        ASSERT_TRUE(r3dBgfx::Modules::init(nullptr));
        drainMessages();
        program = makeProgram();
        sampler = bgfx::createUniform("s_tex", bgfx::UniformType::Int1);
        bgfx::VertexDecl decl;
        decl.begin().add(bgfx::Attrib::Position, 3, bgfx::AttribType::Float).end();
        const float quad[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
        const uint16_t indices[] = {0, 1, 2, 2, 1, 3};
        vertices = bgfx::createVertexBuffer(bgfx::copy(quad, sizeof(quad)), decl);
        quadIndices = bgfx::createIndexBuffer(bgfx::copy(indices, sizeof(indices)));
        ASSERT_TRUE(bgfx::isValid(program));
    }

    void TearDown() override
    {
        for (r3dBgfx::TextureResource* texture : owned)
            delete texture;
        owned.clear();
        bgfx::destroyVertexBuffer(vertices);
        bgfx::destroyIndexBuffer(quadIndices);
        bgfx::destroyUniform(sampler);
        bgfx::destroyProgram(program);
        if (bgfx::isValid(cubeProgram))
        {
            bgfx::destroyProgram(cubeProgram);
            bgfx::destroyUniform(cubeSampler);
            bgfx::destroyUniform(direction);
        }
        r3dBgfx::Modules::release();
        bgfx::shutdown();
    }

    /// A texture kept by the test, not by the resource manager.
    r3dBgfx::TextureResource* texture(const std::string& name, int flags = 0)
    {
        owned.push_back(new r3dBgfx::TextureResource(name, flags));
        return owned.back();
    }

    /// Every texel of the mip level that is width x height texels, rows from the bottom up,
    /// sampled with point filtering.
    std::vector<Texel> sample(bgfx::TextureHandle handle, int width, int height)
    {
        return draw(handle, sampler, program, width, height,
                    BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT | BGFX_TEXTURE_MIP_POINT |
                        BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP);
    }

    /// The texel a cube map shows in direction (x, y, z), sampled with point filtering.
    Texel sampleCube(bgfx::TextureHandle handle, float x, float y, float z)
    {
        if (!bgfx::isValid(cubeProgram))
        {
            cubeProgram = makeProgram(kCubeFragment);
            cubeSampler = bgfx::createUniform("s_cube", bgfx::UniformType::Int1);
            direction = bgfx::createUniform("u_direction", bgfx::UniformType::Vec4);
        }
        const float value[4] = {x, y, z, 0.0f};
        bgfx::setUniform(direction, value);
        std::vector<Texel> texels = draw(handle, cubeSampler, cubeProgram, 1, 1,
                                         BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT |
                                             BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP);
        return texels.empty() ? Texel{} : texels[0];
    }

    /// The messages logged since the last call.
    std::vector<std::string> drainMessages()
    {
        std::vector<std::string> texts;
        r3dBgfx::LogMessage message;
        while (r3dBgfx::Modules::log().getMessage(message))
            texts.push_back(message.text);
        return texts;
    }

    testsupport::GlContext* gl = nullptr;
    bgfx::ProgramHandle program{bgfx::kInvalidHandle};
    bgfx::UniformHandle sampler{bgfx::kInvalidHandle};
    bgfx::VertexBufferHandle vertices{bgfx::kInvalidHandle};
    bgfx::IndexBufferHandle quadIndices{bgfx::kInvalidHandle};
    std::vector<r3dBgfx::TextureResource*> owned;

private:
    /// A quad over a width x height RGBA8 target, drawn with the texture bound; its texels read back.
    std::vector<Texel> draw(bgfx::TextureHandle handle, bgfx::UniformHandle stage, bgfx::ProgramHandle with,
                            int width, int height, uint32_t samplerFlags)
    {
        bgfx::FrameBufferHandle target =
            bgfx::createFrameBuffer(uint16_t(width), uint16_t(height), bgfx::TextureFormat::RGBA8);
        EXPECT_TRUE(bgfx::isValid(target));
        if (!bgfx::isValid(target))
            return {};
        std::vector<uint8_t> bytes(size_t(width) * height * 4, 0);
        // The quad covers a view of the level's own size, so the sampler lands on that level.
        constexpr uint8_t kView = 1;
        bgfx::setViewFrameBuffer(kView, target);
        bgfx::setViewClear(kView, BGFX_CLEAR_COLOR, 0x00000000);
        bgfx::setViewRect(kView, 0, 0, uint16_t(width), uint16_t(height));
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        bgfx::setState(BGFX_STATE_RGB_WRITE | BGFX_STATE_ALPHA_WRITE);
        bgfx::setTexture(0, stage, handle, samplerFlags);
        bgfx::setProgram(with);
        bgfx::submit(kView);
        bgfx::readTexture(bgfx::getTexture(target), bytes.data());
        bgfx::frame();
        bgfx::destroyFrameBuffer(target);
        std::vector<Texel> texels(size_t(width) * height);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = {bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]};
        return texels;
    }

    /// A shader binary as the run-time compiler writes it: magic, hash, no uniform records, the
    /// text's size and the text with its terminator.
    static const bgfx::Memory* shaderBinary(const std::string& text, bool vertex)
    {
        std::vector<uint8_t> bytes = {uint8_t(vertex ? 'V' : 'F'), 'S', 'H', 4, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
        const uint32_t size = uint32_t(text.size() + 1);
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(size >> (8 * i)));
        bytes.insert(bytes.end(), text.c_str(), text.c_str() + size);
        return bgfx::copy(bytes.data(), uint32_t(bytes.size()));
    }

    static constexpr const char* kVertex = R"(attribute vec3 a_position;
varying vec2 v_uv;
void main() { v_uv = a_position.xy * 0.5 + 0.5; gl_Position = vec4(a_position, 1.0); }
)";
    static constexpr const char* kFragment = R"(precision mediump float;
uniform sampler2D s_tex;
varying vec2 v_uv;
void main() { gl_FragColor = texture2D(s_tex, v_uv); }
)";
    static constexpr const char* kCubeFragment = R"(precision mediump float;
uniform samplerCube s_cube;
uniform vec4 u_direction;
void main() { gl_FragColor = textureCube(s_cube, u_direction.xyz); }
)";

    static bgfx::ProgramHandle makeProgram(const char* fragment = kFragment)
    {
        return bgfx::createProgram(bgfx::createShader(shaderBinary(kVertex, true)),
                                   bgfx::createShader(shaderBinary(fragment, false)), true);
    }

    bgfx::ProgramHandle cubeProgram{bgfx::kInvalidHandle};
    bgfx::UniformHandle cubeSampler{bgfx::kInvalidHandle};
    bgfx::UniformHandle direction{bgfx::kInvalidHandle};
};

inline Texel defaultTexel()
{
    return {255, 160, 128, 255};
}

} // namespace texturetest
