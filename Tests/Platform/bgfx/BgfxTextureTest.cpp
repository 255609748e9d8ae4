/*
 * Tests textures from creation to pixels: container files, cube and volume maps, missing formats,
 * sampler flags, view clears and frame buffer screenshots. Data is uploaded in small solid
 * colours, then either drawn over the view and read with gl->readPixel, or fetched through
 * bgfx::readTexture. Both ways depend on bgfx::frame(), which carries out what was queued before
 * it, so results are looked at after that call. Expectations that hang on the device, such as 3D
 * textures and compressed formats, are taken from getCaps() or from the driver's own list.
 */
#include "BgfxFixture.h"
#include "ContainerFiles.h"

#include <algorithm>
#include <array>

using namespace bgfxtest;

namespace
{
constexpr uint32_t kPoint = BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT | BGFX_TEXTURE_MIP_POINT;

// Compares red, green and blue and leaves alpha out. The default tolerance of 2 allows for
// rounding in filtering and in the target's format.
void expectPixel(const std::array<unsigned char, 4>& pixel, int r, int g, int b, int tolerance = 2)
{
    EXPECT_NEAR(pixel[0], r, tolerance);
    EXPECT_NEAR(pixel[1], g, tolerance);
    EXPECT_NEAR(pixel[2], b, tolerance);
}

std::vector<uint8_t> solid(uint32_t texels, std::array<uint8_t, 4> rgba)
{
    std::vector<uint8_t> bytes;
    for (uint32_t i = 0; i < texels; ++i)
        bytes.insert(bytes.end(), rgba.begin(), rgba.end());
    return bytes;
}

// Reads the same middle coordinate for each fragment, so the whole quad takes one colour and the
// position of the pixel read back does not matter.
const char* kSampleFragment = R"(precision mediump float;
uniform sampler2D s_tex;
void main() { gl_FragColor = texture2D(s_tex, vec2(0.5, 0.5)); }
)";
} // namespace

// Adds the two ways to look at a texture: drawSampled puts it on screen through a shader, readBack
// copies its texels to memory. Both end the current frame themselves, so whatever else belongs to
// that frame has to be queued before they are called.
class BgfxTextureTest : public BgfxTest
{
protected:
    /// Draws the whole view with program, texture at stage, and frames.
    void drawSampled(bgfx::ProgramHandle sampling, const char* samplerName, bgfx::TextureHandle texture,
                     uint8_t stage = 0)
    {
        // Other uniforms of the shader have to be set by the caller beforehand, since the submit
        // and the frame both happen in here.
        bgfx::UniformHandle sampler = bgfx::createUniform(samplerName, bgfx::UniformType::Int1);
        clearView(0, 0x000000FF);
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        bgfx::setState(kWrite);
        bgfx::setTexture(stage, sampler, texture);
        bgfx::setProgram(sampling);
        bgfx::submit(0);
        bgfx::frame();
    }

    std::vector<uint8_t> readBack(bgfx::TextureHandle texture, uint32_t width, uint32_t height)
    {
        // The 0xCD fill makes bytes that were not written stand out from texel data. The size is
        // computed as size_t from the first factor on.
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xCD);
        // Returns a frame number, or 0 when the texture cannot be read. The buffer has to stay in
        // place until frame() below has filled it.
        uint32_t readyAt = bgfx::readTexture(texture, pixels.data());
        EXPECT_NE(readyAt, 0u);
        bgfx::frame();
        return pixels;
    }
};

// The skip count picks the level at which the texture starts, while TextureInfo goes on describing
// the file as declared.
TEST_F(BgfxTextureTest, ContainerSkipStartsAtASmallerLevelWhileInfoKeepsTheDeclaredSize)
{
    // 8 x 8 RGBA8 with four levels: red, green, blue, white.
    const std::array<uint8_t, 4> colours[] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    // The levels hold 64, 16, 4 and 1 texels, each in its own colour, so the colour read back
    // tells which level was loaded first.
    std::vector<uint8_t> images;
    for (uint32_t mip = 0; mip < 4; ++mip)
        putBytes(images, solid((8u >> mip) * (8u >> mip), colours[mip]));
    DdsHeader header;
    header.width = 8;
    header.height = 8;
    header.mips = 4;
    const std::vector<uint8_t> file = ddsFile(header, images);

    struct Case
    {
        uint8_t skip;
        uint32_t side;
        std::array<uint8_t, 4> colour;
    };
    // Skip 1 starts at the 4 x 4 green level. Skip 9 is past the end of the four levels and stops
    // at the last, the single white texel.
    const Case cases[] = {{0, 8, colours[0]}, {1, 4, colours[1]}, {9, 1, colours[3]}};
    for (const Case& c : cases)
    {
        bgfx::TextureInfo info{};
        bgfx::TextureHandle texture =
            bgfx::createTexture(bgfx::copy(file.data(), uint32_t(file.size())), kPoint, c.skip, &info);
        ASSERT_TRUE(bgfx::isValid(texture)) << int(c.skip);
        EXPECT_EQ(info.format, bgfx::TextureFormat::RGBA8);
        EXPECT_EQ(info.width, 8);
        EXPECT_EQ(info.height, 8);
        EXPECT_EQ(info.numMips, 4);
        // The size of the whole chain, 4 bytes times 85 texels = 340, whatever the skip.
        EXPECT_EQ(info.storageSize, 4u * (64 + 16 + 4 + 1));
        EXPECT_EQ(info.bitsPerPixel, 32);
        EXPECT_FALSE(info.cubeMap);
        // Reads with the side expected after the skip, not with the one in info.
        std::vector<uint8_t> pixels = readBack(texture, c.side, c.side);
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
                  std::vector<uint8_t>(c.colour.begin(), c.colour.end()))
            << int(c.skip);
        // The last texel as well as the first: had a smaller level been copied, the end of the
        // buffer would still hold the 0xCD fill.
        EXPECT_EQ(std::vector<uint8_t>(pixels.end() - 4, pixels.end()),
                  std::vector<uint8_t>(c.colour.begin(), c.colour.end()))
            << int(c.skip);
        bgfx::destroyTexture(texture);
    }
}

TEST_F(BgfxTextureTest, PlanarEtc2EacKtxMatchesTheSameBlockInStandardOrder)
{
    // One ETC2-EAC block: alpha header A0 A1, alpha indices I0..I5, colour block C0..C7.
    const std::vector<uint8_t> alphaHeader = {0x80, 0x4B};
    const std::vector<uint8_t> alphaIndices = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC};
    const std::vector<uint8_t> colour = {0xF0, 0x10, 0x30, 0x02, 0x5A, 0xA5, 0x0F, 0xF0};
    // Both orders hold the same 16 bytes: standard is 2 of header, 6 of indices, 8 of colour;
    // planar is 8 of colour, 2 of header, 6 of indices.
    std::vector<uint8_t> standard = alphaHeader;
    putBytes(standard, alphaIndices);
    putBytes(standard, colour);
    std::vector<uint8_t> planar = colour;
    putBytes(planar, alphaHeader);
    putBytes(planar, alphaIndices);

    KtxHeader header;
    const std::vector<uint8_t> standardFile = ktxFile(header, {standard});
    const std::vector<uint8_t> planarFile = ktxFile(header, {planar});
    bgfx::TextureHandle fromStandard =
        bgfx::createTexture(bgfx::copy(standardFile.data(), uint32_t(standardFile.size())));
    bgfx::TextureHandle fromPlanar = bgfx::createTexture(
        bgfx::copy(planarFile.data(), uint32_t(planarFile.size())), BGFX_TEXTURE_ETC2_PLANAR);
    // The counter-check: the same planar bytes without the flag have to decode differently, or the
    // match above would say nothing about the flag.
    bgfx::TextureHandle planarTakenAsStandard =
        bgfx::createTexture(bgfx::copy(planarFile.data(), uint32_t(planarFile.size())));
    ASSERT_TRUE(bgfx::isValid(fromStandard));
    ASSERT_TRUE(bgfx::isValid(fromPlanar));
    ASSERT_TRUE(bgfx::isValid(planarTakenAsStandard));
    // The standard file's texels serve as the reference, so the test needs no decoded values of
    // its own.
    std::vector<uint8_t> expected = readBack(fromStandard, 4, 4);
    EXPECT_EQ(readBack(fromPlanar, 4, 4), expected);
    EXPECT_NE(readBack(planarTakenAsStandard, 4, 4), expected);
}

TEST_F(BgfxTextureTest, UnreadableContainerIsRefusedWithAnEmptyInfo)
{
    DdsHeader header;
    std::vector<uint8_t> file = ddsFile(header, solid(15, {1, 2, 3, 4})); // one texel short
    bgfx::TextureInfo info{};
    // Set to something other than zero, so the zero expected below shows that the failed call
    // cleared the struct.
    info.width = 99;
    bgfx::TextureHandle texture =
        bgfx::createTexture(bgfx::copy(file.data(), uint32_t(file.size())), 0, 0, &info);
    EXPECT_FALSE(bgfx::isValid(texture));
    EXPECT_EQ(info.width, 0);
    EXPECT_EQ(info.storageSize, 0u);
    EXPECT_EQ(info.format, bgfx::TextureFormat::Unknown);
}

TEST_F(BgfxTextureTest, CubeMapFacesSampleByDirectionAndOneFaceUpdates)
{
    // GL's face order: +X, -X, +Y, -Y, +Z, -Z. Face 2, blue, is therefore what a look along +Y
    // finds.
    const std::array<uint8_t, 4> faces[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                             {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};
    std::vector<uint8_t> data;
    for (const std::array<uint8_t, 4>& face : faces)
        putBytes(data, solid(1, face));
    bgfx::TextureHandle cube = bgfx::createTextureCube(1, 1, bgfx::TextureFormat::RGBA8, kPoint,
                                                       bgfx::copy(data.data(), uint32_t(data.size())));
    ASSERT_TRUE(bgfx::isValid(cube));
    EXPECT_TRUE(bgfx::getCaps()->supported & BGFX_CAPS_TEXTURE_CUBE);
    const char* cubeFragment = R"(precision mediump float;
uniform samplerCube s_cube;
uniform vec4 u_dir;
void main() { gl_FragColor = textureCube(s_cube, u_dir.xyz); }
)";
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, cubeFragment);
    ASSERT_TRUE(bgfx::isValid(sampling));
    bgfx::UniformHandle direction = bgfx::createUniform("u_dir", bgfx::UniformType::Vec4);

    // Sets the direction first, because drawSampled submits and frames. For 1 x 1 faces the axis
    // with the largest part alone decides the colour.
    auto sampleToward = [&](float x, float y, float z)
    {
        const float dir[4] = {x, y, z, 0};
        bgfx::setUniform(direction, dir);
        drawSampled(sampling, "s_cube", cube);
        return gl->readPixel(20, 20);
    };
    expectPixel(sampleToward(1, 0, 0), 255, 0, 0);
    expectPixel(sampleToward(0, 0, -1), 255, 0, 255);
    expectPixel(sampleToward(0, 1, 0), 0, 0, 255);

    const std::vector<uint8_t> grey = solid(1, {128, 128, 128, 255});
    // Side 2 is +Y; the zeros are the level and the corner, followed by a size of 1 x 1.
    bgfx::updateTextureCube(cube, 2, 0, 0, 0, 1, 1, bgfx::copy(grey.data(), 4));
    expectPixel(sampleToward(0, 1, 0), 128, 128, 128);
    // A neighbouring face keeps its green, so the update went to the one face named.
    expectPixel(sampleToward(-1, 0, 0), 0, 255, 0);

    // Cube maps are not 2D: no read-back, no attachment, no 2D update.
    std::vector<uint8_t> pixels(4);
    EXPECT_EQ(bgfx::readTexture(cube, pixels.data()), 0u);
    EXPECT_FALSE(bgfx::isValid(bgfx::createFrameBuffer(1, &cube)));
    bgfx::updateTexture2D(cube, 0, 0, 0, 1, 1, bgfx::copy(grey.data(), 4));
    expectPixel(sampleToward(0, 1, 0), 128, 128, 128);
}

TEST_F(BgfxTextureTest, Texture3DFollowsTheDevicesCapability)
{
    // Two slices of one texel: red at depth 0, blue at depth 1.
    const std::vector<uint8_t> slices = {255, 0, 0, 255, 0, 0, 255, 255};
    bgfx::TextureHandle volume = bgfx::createTexture3D(1, 1, 2, 1, bgfx::TextureFormat::RGBA8, kPoint,
                                                       bgfx::copy(slices.data(), uint32_t(slices.size())));
    // Either outcome passes as long as creation and capabilities agree; the rest of the test needs
    // a volume that exists.
    if (!(bgfx::getCaps()->supported & BGFX_CAPS_TEXTURE_3D))
    {
        // ES 2.0 itself has none: refused, and the format table says so too.
        EXPECT_FALSE(bgfx::isValid(volume));
        EXPECT_FALSE(bgfx::getCaps()->formats[bgfx::TextureFormat::RGBA8] & BGFX_CAPS_FORMAT_TEXTURE_3D);
        return;
    }
    ASSERT_TRUE(bgfx::isValid(volume));
    const char* volumeFragment = R"(#extension GL_OES_texture_3D : enable
precision mediump float;
uniform mediump sampler3D s_volume;
uniform vec4 u_dir;
void main() { gl_FragColor = texture3D(s_volume, u_dir.xyz); }
)";
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, volumeFragment);
    ASSERT_TRUE(bgfx::isValid(sampling));
    bgfx::UniformHandle coordinate = bgfx::createUniform("u_dir", bgfx::UniformType::Vec4);
    // Slice centres lie at (i + 0.5) / 2, so 0.25 is the first and 0.75 the second. At a centre
    // the neighbouring slice adds nothing.
    const float back[4] = {0.5f, 0.5f, 0.75f, 0};
    bgfx::setUniform(coordinate, back);
    drawSampled(sampling, "s_volume", volume);
    expectPixel(gl->readPixel(20, 20), 0, 0, 255);

    const std::vector<uint8_t> green = {0, 255, 0, 255};
    // Replaces the slice at z = 1 alone, the one that the coordinate above samples.
    bgfx::updateTexture3D(volume, 0, 0, 0, 1, 1, 1, 1, bgfx::copy(green.data(), 4));
    bgfx::setUniform(coordinate, back);
    drawSampled(sampling, "s_volume", volume);
    expectPixel(gl->readPixel(20, 20), 0, 255, 0);
}

TEST_F(BgfxTextureTest, AMissingFormatShowsTheDefaultTexelAtAHighStage)
{
    // PVRTC2 has neither a GPU format here nor a software decoder.
    ASSERT_FALSE(bgfx::getCaps()->formats[bgfx::TextureFormat::PTC24] & BGFX_CAPS_FORMAT_TEXTURE_2D);
    // One 4 x 4 block at 4 bits a texel: 16 * 4 / 8 = 8 bytes.
    const std::vector<uint8_t> blocks(8, 0x55);
    bgfx::TextureHandle texture = bgfx::createTexture2D(4, 4, 1, bgfx::TextureFormat::PTC24, kPoint,
                                                        bgfx::copy(blocks.data(), uint32_t(blocks.size())));
    ASSERT_TRUE(bgfx::isValid(texture));
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, kSampleFragment);
    // Stage 10 instead of 0 shows that the default texel is bound at the stage asked for, and that
    // the sampler is pointed there.
    drawSampled(sampling, "s_tex", texture, 10);
    expectPixel(gl->readPixel(20, 20), 255, 160, 128);
    std::vector<uint8_t> pixels(4 * 4 * 4);
    // There is no image of the requested format to copy, so the read is refused with 0.
    EXPECT_EQ(bgfx::readTexture(texture, pixels.data()), 0u);
    bgfx::destroyTexture(texture);
}

TEST_F(BgfxTest, PaletteClearAndPerViewUniformsHoldForTheirViews)
{
    const float blue[4] = {0, 0, 1, 1};
    bgfx::setPaletteColor(2, blue);
    bgfx::setViewRect(0, 0, 0, uint16_t(gl->width()), uint16_t(gl->height()));
    // The discard hint changes nothing of the clear.
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH | BGFX_CLEAR_DISCARD_DEPTH, 1.0f, 0, 2);
    // Runs the view's clear although nothing is drawn in it.
    bgfx::touch(0);
    bgfx::frame();
    expectPixel(gl->readPixel(5, 5), 0, 0, 255);

    // Entry 255 clears no colour, not even with the colour a plain clear set before.
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR, 0xFF0000FF);
    // Follows a plain red clear on the same view. If that colour lingered, the pixel read below
    // would turn red instead of staying blue from the frame before.
    bgfx::setViewClear(0, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 1.0f, 0, UINT8_MAX);
    bgfx::touch(0);
    bgfx::frame();
    expectPixel(gl->readPixel(5, 5), 0, 0, 255);
    bgfx::setViewClear(0, BGFX_CLEAR_NONE);

    // Views 1 and 2 take a value each; their draws come later, in the other order.
    const char* tinted = R"(precision mediump float;
uniform vec4 uview_tint;
void main() { gl_FragColor = uview_tint; }
)";
    bgfx::ProgramHandle tint = makeProgram(kQuadVertex, tinted);
    ASSERT_TRUE(bgfx::isValid(tint));
    bgfx::UniformHandle viewTint = bgfx::createUniform("uview_tint", bgfx::UniformType::Vec4);
    // With an odd width such as 41, half is 20 and view 2 ends at column 39, so the last column
    // stays uncovered. The pixel read later, width - 3 = 38, is still inside.
    const uint16_t half = uint16_t(gl->width() / 2);
    bgfx::setViewRect(1, 0, 0, half, uint16_t(gl->height()));
    bgfx::setViewRect(2, half, 0, half, uint16_t(gl->height()));
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    // The value goes to the view named by the touch that follows, so setUniform and touch have to
    // stay paired in this order.
    bgfx::setUniform(viewTint, red);
    bgfx::touch(1);
    bgfx::setUniform(viewTint, green);
    bgfx::touch(2);
    // No uniform is set in this loop: the colour has to come from what the view recorded. If the
    // last value simply stayed in force, both halves would be green.
    for (uint8_t view : {uint8_t(2), uint8_t(1)})
    {
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        bgfx::setState(kWrite);
        bgfx::setProgram(tint);
        bgfx::submit(view);
    }
    bgfx::frame();
    expectPixel(gl->readPixel(2, 5), 255, 0, 0);
    expectPixel(gl->readPixel(gl->width() - 3, 5), 0, 255, 0);
}

TEST_F(BgfxTextureTest, SamplerFlagsOfADrawReachItsOwnTextureWhenItStaysBound)
{
    // A is red | blue; sampled at u = 0.5 it is purple when filtered, blue with point sampling.
    const std::vector<uint8_t> redBlue = {255, 0, 0, 255, 0, 0, 255, 255};
    const std::vector<uint8_t> white = solid(1, {255, 255, 255, 255});
    // Made without sampler flags, so the texture filters linearly unless a draw asks for something
    // else.
    bgfx::TextureHandle a = bgfx::createTexture2D(2, 1, 1, bgfx::TextureFormat::RGBA8, BGFX_TEXTURE_NONE,
                                                  bgfx::copy(redBlue.data(), uint32_t(redBlue.size())));
    bgfx::TextureHandle b = bgfx::createTexture2D(1, 1, 1, bgfx::TextureFormat::RGBA8, BGFX_TEXTURE_NONE,
                                                  bgfx::copy(white.data(), 4));
    bgfx::ProgramHandle sampling = makeProgram(kQuadVertex, kSampleFragment);
    bgfx::UniformHandle sampler = bgfx::createUniform("s_tex", bgfx::UniformType::Int1);
    clearView(0, 0x000000FF);
    // Keeps the draws in the order of submission; the second covers the first, and its colour is
    // the one read back.
    bgfx::setViewSeq(0, true);
    // The first draw leaves stage 1 active; the second keeps A at stage 0 with other flags.
    const uint32_t flags[] = {UINT32_MAX, BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_MAG_POINT};
    // UINT32_MAX leaves the texture's own flags in force, the second entry asks for point
    // sampling.
    for (uint32_t sampling0 : flags)
    {
        bgfx::setVertexBuffer(vertices);
        bgfx::setIndexBuffer(quadIndices);
        bgfx::setState(kWrite);
        bgfx::setTexture(0, sampler, a, sampling0);
        // Binding B after A makes unit 1 the active one. When the second draw finds A still bound
        // at stage 0, its new flags need unit 0 active again, or they would land on B.
        bgfx::setTexture(1, bgfx::UniformHandle{bgfx::kInvalidHandle}, b);
        bgfx::setProgram(sampling);
        bgfx::submit(0);
    }
    bgfx::frame();
    // With point sampling u = 0.5 falls at 0.5 * 2 = 1.0, the start of the second texel, hence
    // pure blue. Linear filtering would give about 128, 0, 128.
    expectPixel(gl->readPixel(20, 20), 0, 0, 255);
}

TEST_F(BgfxTextureTest, LayersAndFormatFlagsSayWhatThisDeviceHolds)
{
    const bgfx::Caps* caps = bgfx::getCaps();
    EXPECT_FALSE(caps->supported & BGFX_CAPS_TEXTURE_2D_ARRAY);
    // The fourth argument is the number of layers: two need array textures and are refused, one is
    // an ordinary 2D texture.
    EXPECT_FALSE(bgfx::isValid(bgfx::createTexture2D(4, 4, 1, 2, bgfx::TextureFormat::RGBA8)));
    EXPECT_TRUE(bgfx::isValid(bgfx::createTexture2D(4, 4, 1, 1, bgfx::TextureFormat::RGBA8)));

    // A compressed format is native exactly when the driver lists it; else what software decodes
    // is marked emulated.
    GLint count = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
    // A negative count would turn into a huge size when cast, so it is raised to 0 first.
    std::vector<GLint> listed(size_t(std::max(count, 0)));
    if (count > 0)
        glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, listed.data());
    const bgfx::TextureFormat::Enum decodable[] = {bgfx::TextureFormat::BC1, bgfx::TextureFormat::ETC2,
                                                   bgfx::TextureFormat::ETC2A, bgfx::TextureFormat::ASTC6x6};
    for (bgfx::TextureFormat::Enum format : decodable)
    {
        // The driver's list holds GL's internal format numbers, so the layer's format is
        // translated before the search.
        GLint internal = GLint(bgfx::getTextureFormatInfo(format).glInternalFormat);
        bool native = std::find(listed.begin(), listed.end(), internal) != listed.end();
        uint8_t flags = caps->formats[format];
        if (native)
        {
            // Masks both bits and expects just the native one: a format the driver takes must not
            // be marked emulated as well.
            EXPECT_EQ(flags & (BGFX_CAPS_FORMAT_TEXTURE_2D | BGFX_CAPS_FORMAT_TEXTURE_2D_EMULATED),
                      BGFX_CAPS_FORMAT_TEXTURE_2D)
                << int(format);
        }
        else if (!(flags & BGFX_CAPS_FORMAT_TEXTURE_2D)) // an extension may still name it
        {
            EXPECT_TRUE(flags & BGFX_CAPS_FORMAT_TEXTURE_2D_EMULATED) << int(format);
        }
    }
}

TEST_F(BgfxTest, FrameBufferScreenShotWithAWriteOnlyDepthAttachment)
{
    bgfx::TextureHandle attachments[] = {
        bgfx::createTexture2D(8, 4, 1, bgfx::TextureFormat::RGBA8, BGFX_TEXTURE_RT),
        bgfx::createTexture2D(8, 4, 1, bgfx::TextureFormat::D16,
                              BGFX_TEXTURE_RT | BGFX_TEXTURE_RT_WRITE_ONLY)};
    // The last argument hands the textures to the frame buffer, so destroying it later covers both
    // attachments.
    bgfx::FrameBufferHandle target = bgfx::createFrameBuffer(2, attachments, true);
    ASSERT_TRUE(bgfx::isValid(target));
    bgfx::setViewFrameBuffer(3, target);
    bgfx::setViewRect(3, 0, 0, 8, 4);
    // A colour unlike either quad, so a target that was cleared but not drawn to would show in the
    // bytes. Depth starts at its default of 1.0, which lets the first quad pass.
    bgfx::setViewClear(3, BGFX_CLEAR_COLOR | BGFX_CLEAR_DEPTH, 0x405060FF);
    // The nearer quad first: the farther one fails the depth test only if depth is kept.
    constexpr uint64_t kDepthLess = kWrite | BGFX_STATE_DEPTH_WRITE | BGFX_STATE_DEPTH_TEST_LESS;
    const float green[4] = {0, 1, 0, 1};
    const float red[4] = {1, 0, 0, 1};
    // The depth check relies on the green quad being drawn first, so sorting is switched off for
    // the view.
    bgfx::setViewSeq(3, true);
    // Depths -0.5 and 0.5 become 0.25 and 0.75 in the default range. 0.25 passes against 1.0 and
    // is stored; 0.75 then fails against 0.25 and green remains.
    drawQuad(3, kDepthLess, green, -0.5f);
    drawQuad(3, kDepthLess, red, 0.5f);
    // Queued here and delivered during frame(), which leaves path, size and bytes in the fixture's
    // cache object.
    bgfx::requestScreenShot(target, "target_shot");
    bgfx::frame();
    EXPECT_EQ(cache.shotPath, "target_shot");
    EXPECT_EQ(cache.shotWidth, 8u);
    EXPECT_EQ(cache.shotHeight, 4u);
    // An assert, because the lines below index into the buffer: 8 * 4 texels of 4 bytes are 128.
    ASSERT_EQ(cache.shot.size(), size_t(8 * 4 * 4));
    EXPECT_EQ(cache.shot[0], 0x00); // BGRA: green
    EXPECT_EQ(cache.shot[1], 0xFF);
    EXPECT_EQ(cache.shot[2], 0x00);
    bgfx::destroyFrameBuffer(target);
    // A frame buffer destroyed after the request is skipped.
    bgfx::FrameBufferHandle gone = bgfx::createFrameBuffer(4, 4, bgfx::TextureFormat::RGBA8);
    // Emptied, so a path found after the frame could come only from the second request.
    cache.shotPath.clear();
    bgfx::requestScreenShot(gone, "gone");
    bgfx::destroyFrameBuffer(gone);
    bgfx::frame();
    EXPECT_EQ(cache.shotPath, "");
}
