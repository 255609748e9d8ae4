// The software decoders against the GL driver's own decoding of the same random blocks: each
// image is uploaded compressed, drawn texel for texel into an RGBA8 target and read back.

#include "Platform/bgfx/TextureFormat.h"
#include "Platform/bgfx/decode/DecodeAstc.h"
#include "Platform/bgfx/decode/DecodeBc.h"
#include "Platform/bgfx/decode/DecodeEtc.h"
#include "Support/GlContext.h"

#include <GLES2/gl2.h>
// The shared codec library exports C names, which its header declares only when told so.
#define ASTCENC_DYNAMIC_LIBRARY
#include <astcenc.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace
{

// ES 2.0 contexts take no ETC2, so this program asks Mesa for ES 3.2, where the driver decodes
// every family our software decoders handle. Its own program, since the other graphics tests hold
// to ES 2.0; the test environment only fills in variables that are not set yet.
const bool gEs3Context = setenv("MESA_GLES_VERSION_OVERRIDE", "3.2", 1) == 0;

using bgfx::TextureFormat;
using DecodeFn = bool (*)(TextureFormat::Enum, uint32_t, uint32_t, const uint8_t*, size_t, uint8_t*);

constexpr const char* kVertexShader =
    "attribute vec2 aPos;\n"
    "varying vec2 vUv;\n"
    "void main() { vUv = aPos * 0.5 + 0.5; gl_Position = vec4(aPos, 0.0, 1.0); }\n";
constexpr const char* kFragmentShader = "precision highp float;\n"
                                        "varying vec2 vUv;\n"
                                        "uniform sampler2D uTex;\n"
                                        "void main() { gl_FragColor = texture2D(uTex, vUv); }\n";

GLuint compile(GLenum type, const char* source)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

/// Draws textures 1:1 into an offscreen RGBA8 target of their size.
class TexelReader
{
public:
    TexelReader()
    {
        mProgram = glCreateProgram();
        const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
        glAttachShader(mProgram, vs);
        glAttachShader(mProgram, fs);
        glBindAttribLocation(mProgram, 0, "aPos");
        glLinkProgram(mProgram);
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    ~TexelReader() { glDeleteProgram(mProgram); }

    /// The RGBA texels of the compressed image as the driver decodes it; empty when the driver
    /// refuses the upload.
    std::vector<uint8_t> read(GLenum internalFormat, int width, int height, const std::vector<uint8_t>& data)
    {
        while (glGetError() != GL_NO_ERROR)
        {
        }
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glCompressedTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, GLsizei(data.size()),
                               data.data());
        std::vector<uint8_t> texels;
        if (glGetError() == GL_NO_ERROR)
            texels = draw(texture, width, height);
        glDeleteTextures(1, &texture);
        return texels;
    }

private:
    std::vector<uint8_t> draw(GLuint texture, int width, int height)
    {
        GLuint target = 0, framebuffer = 0;
        glGenTextures(1, &target);
        glBindTexture(GL_TEXTURE_2D, target);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(mProgram);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1i(glGetUniformLocation(mProgram, "uTex"), 0);
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        std::vector<uint8_t> texels(size_t(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &target);
        return texels;
    }

    GLuint mProgram = 0;
};

std::vector<GLint> driverFormats()
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    std::vector<GLint> formats(size_t(std::max(count, 0)));
    if (count > 0)
        glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats.data());
    return formats;
}

/// ETC1 leaves a differential colour outside 0..31 undefined (ETC2 gives it its extra modes), so
/// such blocks are turned into individual-mode blocks.
void makeValidEtc1(std::vector<uint8_t>& blocks)
{
    for (size_t at = 0; at < blocks.size(); at += 8)
    {
        uint8_t* b = &blocks[at];
        const auto overflows = [](int base, int delta) {
            return base + (delta >= 4 ? delta - 8 : delta) < 0 ||
                   base + (delta >= 4 ? delta - 8 : delta) > 31;
        };
        if ((b[3] & 2) && (overflows(b[0] >> 3, b[0] & 7) || overflows(b[1] >> 3, b[1] & 7) ||
                           overflows(b[2] >> 3, b[2] & 7)))
            b[3] &= ~2;
    }
}

/// Random ASTC bytes are nearly all error blocks, so the blocks are encoded from random texels
/// (with runs of one colour for void-extent and few-partition blocks); the driver, not the
/// encoder, then says what they hold.
std::vector<uint8_t> encodeAstc(TextureFormat::Enum format, int width, int height, std::mt19937& random)
{
    const bgfx::TextureFormatInfo& info = bgfx::getTextureFormatInfo(format);
    std::vector<uint8_t> texels(size_t(width) * height * 4);
    for (size_t i = 0; i < texels.size(); i += 4)
    {
        const bool repeat = i >= 4 && random() % 3 == 0;
        for (int ch = 0; ch < 4; ++ch)
            texels[i + ch] = repeat ? texels[i + ch - 4] : uint8_t(random());
    }
    astcenc_config config{};
    astcenc_context* context = nullptr;
    std::vector<uint8_t> blocks(bgfx::getImageSize(format, width, height));
    if (astcenc_config_init(ASTCENC_PRF_LDR, info.blockWidth, info.blockHeight, 1, ASTCENC_PRE_FAST, 0,
                            &config) != ASTCENC_SUCCESS ||
        astcenc_context_alloc(&config, 1, &context) != ASTCENC_SUCCESS)
        return {};
    void* slices[] = {texels.data()};
    astcenc_image image{uint32_t(width), uint32_t(height), 1, ASTCENC_TYPE_U8, slices};
    const astcenc_swizzle identity{ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A};
    const bool ok = astcenc_compress_image(context, &image, &identity, blocks.data(), blocks.size(), 0) ==
                    ASTCENC_SUCCESS;
    astcenc_context_free(context);
    return ok ? blocks : std::vector<uint8_t>{};
}

struct DriverCase
{
    const char* name;
    TextureFormat::Enum format;
    DecodeFn decode;
    int maxDifference; ///< the format leaves the rounding of interpolated colours open
};

class DecodeDriver : public ::testing::TestWithParam<DriverCase>
{
};

TEST_P(DecodeDriver, SoftwareMatchesDriverOnRandomBlocks)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    const DriverCase& c = GetParam();
    const bgfx::TextureFormatInfo& info = bgfx::getTextureFormatInfo(c.format);
    const std::vector<GLint> formats = driverFormats();
    ASSERT_NE(std::find(formats.begin(), formats.end(), GLint(info.glInternalFormat)), formats.end())
        << c.name << " is not among the driver's compressed formats";

    // Odd sizes cover the clipped edge blocks.
    const int sizes[][2] = {{16, 16}, {13, 7}, {4 * info.blockWidth, 3 * info.blockHeight}};
    std::mt19937 random(0x5eed + c.format);
    TexelReader reader;
    for (const auto& size : sizes)
    {
        const int width = size[0], height = size[1];
        std::vector<uint8_t> blocks(bgfx::getImageSize(c.format, width, height));
        for (uint8_t& byte : blocks)
            byte = uint8_t(random());
        if (c.format >= TextureFormat::ASTC4x4 && c.format <= TextureFormat::ASTC6x6)
            blocks = encodeAstc(c.format, width, height, random);
        ASSERT_FALSE(blocks.empty());
        if (c.format == TextureFormat::ETC1)
            makeValidEtc1(blocks);
        const std::vector<uint8_t> driver = reader.read(info.glInternalFormat, width, height, blocks);
        ASSERT_FALSE(driver.empty()) << c.name << " upload refused by the driver";
        std::vector<uint8_t> bgra(driver.size());
        ASSERT_TRUE(c.decode(c.format, width, height, blocks.data(), blocks.size(), bgra.data()));
        int worst = 0;
        for (size_t i = 0; i < driver.size(); i += 4)
            for (int ch = 0; ch < 4; ++ch)
            {
                const int mine = bgra[i + (ch == 3 ? 3 : 2 - ch)];
                worst = std::max(worst, std::abs(mine - int(driver[i + ch])));
            }
        EXPECT_LE(worst, c.maxDifference) << c.name << " " << width << "x" << height;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Families, DecodeDriver,
    ::testing::Values(DriverCase{"BC1", TextureFormat::BC1, bgfx::decode::decodeBc, 1},
                      DriverCase{"BC2", TextureFormat::BC2, bgfx::decode::decodeBc, 1},
                      DriverCase{"BC3", TextureFormat::BC3, bgfx::decode::decodeBc, 1},
                      DriverCase{"ETC1", TextureFormat::ETC1, bgfx::decode::decodeEtc, 0},
                      DriverCase{"ETC2", TextureFormat::ETC2, bgfx::decode::decodeEtc, 0},
                      DriverCase{"ETC2A", TextureFormat::ETC2A, bgfx::decode::decodeEtc, 0},
                      DriverCase{"ETC2A1", TextureFormat::ETC2A1, bgfx::decode::decodeEtc, 0},
                      DriverCase{"ASTC4x4", TextureFormat::ASTC4x4, bgfx::decode::decodeAstc, 1},
                      DriverCase{"ASTC5x5", TextureFormat::ASTC5x5, bgfx::decode::decodeAstc, 1},
                      DriverCase{"ASTC6x5", TextureFormat::ASTC6x5, bgfx::decode::decodeAstc, 1},
                      DriverCase{"ASTC6x6", TextureFormat::ASTC6x6, bgfx::decode::decodeAstc, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
