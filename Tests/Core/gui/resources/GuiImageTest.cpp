/*
 * Checks GUI images on their bgfx textures: decoding picture files, refusing bad input, sampler
 * flags, editable pixel copies and sub-images that share a sheet's texture. Some tests build an
 * image directly and load it from bytes; others enter it in the manager's table first, as the
 * renderer and sub-images would use it. An image loads once and must be unloaded before it can
 * load again.
 */
#include "../render/GuiRig.h"

namespace
{

using guitest::GuiRig;
using Tovk::cImage;
using Tovk::cImageBgfx;
namespace eImageFilter = Tovk::eImageFilter;
namespace eImageFormat = Tovk::eImageFormat;
using GuiImage = GuiRig;

TEST_F(GuiImage, ImageFileDecodesToItsPictureSize)
{
    // Width and height differ, so a swap would show, and neither is a power of two: the texture is
    // still exactly the picture's size.
    std::vector<uint8_t> pixels = guitest::solid(3, 5, {10, 20, 30, 255});
    std::string file = guitest::png(pixels, 3, 5);
    cImageBgfx image("picture.png");
    ASSERT_TRUE(image.load(file.data(), unsigned(file.size())));
    EXPECT_EQ(image.getWidth(), 3);
    EXPECT_EQ(image.getHeight(), 5);
    EXPECT_EQ(image.getTextureWidth(), 3);
    EXPECT_EQ(image.getTextureHeight(), 5);
    EXPECT_EQ(image.getFormat(), eImageFormat::RGBA8);
    // 0xFFFF is bgfx's invalid handle.
    EXPECT_NE(image.getTextureHandle(), 0xFFFF);
    EXPECT_FALSE(image.load(file.data(), unsigned(file.size()))) << "already loaded";

    cImageBgfx broken("broken.png");
    std::string garbage = "not a picture";
    EXPECT_FALSE(broken.load(garbage.data(), unsigned(garbage.size())));
    EXPECT_FALSE(broken.isLoaded());
}

TEST_F(GuiImage, BmpAndGifFilesDecodeLikePng)
{
    // A 2 x 1 24-bit BMP, bottom row first, BGR with rows padded to four bytes: (10, 20, 30), red.
    const uint8_t bmp[] = {
        'B', 'M', 62, 0, 0, 0,   0, 0, 0,    0,    54, 0, 0,    0,           // file header
        40,  0,   0,  0, 2, 0,   0, 0, 1,    0,    0,  0, 1,    0,    24, 0, // size, planes, bits
        0,   0,   0,  0, 8, 0,   0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B, 0,  0, // no compression
        0,   0,   0,  0, 0, 0,   0, 0,                                       // no palette
        30,  20,  10, 0, 0, 255, 0, 0};                                      // pixels, padding
    // A 1 x 1 GIF with a two-colour table (white, black); its LZW codes are clear, 0, end.
    const uint8_t gif[] = {'G', 'I',  'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 255,  255,  255, 0,   0,
                           0,   0x2C, 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,   0x3B};
    struct Case
    {
        const char* name;
        const uint8_t* data;
        unsigned size;
        std::vector<uint8_t> rgba;
    };
    // Expected pixels are RGBA: the BMP's blue-first bytes come out reordered, and the alpha it
    // lacks is filled with 255.
    const Case cases[] = {
        {"picture.bmp", bmp, sizeof(bmp), {10, 20, 30, 255, 255, 0, 0, 255}},
        {"picture.gif", gif, sizeof(gif), {255, 255, 255, 255}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cImageBgfx image(c.name);
        // Set before loading, so that the decoded pixels stay in memory to be compared.
        image.setBuffered(true);
        ASSERT_TRUE(image.load(const_cast<uint8_t*>(c.data), c.size));
        EXPECT_EQ(image.getWidth() * image.getHeight() * 4, int(c.rgba.size()));
        const uint8_t* pixels = static_cast<const uint8_t*>(image.getBuffer());
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + c.rgba.size()), c.rgba);
    }
}

TEST_F(GuiImage, ImageBeyondTheTextureLimitStaysUnloaded)
{
    // One more than the device allows, so the case holds on whatever GPU runs the test.
    const unsigned tooWide = unsigned(bgfx::getCaps()->maxTextureSize) + 1;
    cImageBgfx image("huge");
    EXPECT_FALSE(image.load(nullptr, 0, tooWide, 1, eImageFormat::None));
    EXPECT_FALSE(image.isLoaded());
    // A buffer shorter than the picture it claims to be is refused rather than read past its end.
    uint8_t four[4] = {};
    // 2 x 2 pixels of RGBA8 need 16 bytes and only 4 are given. The same image can be tried again
    // because the failed load left it unloaded.
    EXPECT_FALSE(image.load(four, sizeof(four), 2, 2, eImageFormat::RGBA8));
}

TEST_F(GuiImage, FilterChangesTheSamplerAtOnceOnlyWhenNew)
{
    cImage* image = solidImage("filtered", 2, 2, {255, 255, 255, 255});
    cImageBgfx* bgfxImage = static_cast<cImageBgfx*>(image);
    EXPECT_EQ(bgfxImage->getSamplerFlags(), cImageBgfx::kCreationSampler);
    image->setFilter(eImageFilter::Linear, eImageFilter::Linear);
    EXPECT_EQ(bgfxImage->getSamplerFlags(), cImageBgfx::kCreationSampler) << "same filters change nothing";
    // The first filter is for shrinking, the second for enlarging. In bgfx linear filtering is the
    // absence of a point flag, so only MIN_POINT joins the mip and clamp flags.
    image->setFilter(eImageFilter::Point, eImageFilter::Linear);
    EXPECT_EQ(bgfxImage->getSamplerFlags(),
              BGFX_TEXTURE_MIP_POINT | BGFX_TEXTURE_MIN_POINT | BGFX_TEXTURE_U_CLAMP | BGFX_TEXTURE_V_CLAMP);
    // Wrapping in U drops the U clamp flag while V keeps its own. The flags are read only after
    // the next setFilter.
    image->setWrap(true, false);
    image->setFilter(eImageFilter::Linear, eImageFilter::Point);
    EXPECT_EQ(bgfxImage->getSamplerFlags(),
              BGFX_TEXTURE_MIP_POINT | BGFX_TEXTURE_MAG_POINT | BGFX_TEXTURE_V_CLAMP);
}

TEST_F(GuiImage, BufferedImageKeepsItsPixelsAndUploadsEdits)
{
    cImage* image = manager->addResource<cImage>("buffered");
    image->setBuffered(true);
    std::vector<uint8_t> pixels = guitest::solid(2, 2, {255, 0, 0, 255});
    ASSERT_TRUE(image->load(pixels.data(), unsigned(pixels.size()), 2, 2, eImageFormat::RGBA8));
    uint8_t* buffer = static_cast<uint8_t*>(image->getBuffer());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 16), pixels);
    // Turns each red pixel blue in the memory copy; green and alpha stay as they were. The texture
    // gets the change through upload.
    for (int i = 0; i < 4; ++i)
    {
        buffer[i * 4] = 0;
        buffer[i * 4 + 2] = 255;
    }
    image->upload();
    beginFrame();
    drawQuad(image, quad(0, 0, 16, 16));
    EXPECT_EQ(endFrame(), 1);
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 0, 254);

    image->setBuffered(false);
    EXPECT_EQ(image->getBuffer(), nullptr);
}

TEST_F(GuiImage, SubImageMapsItsRectangleAndSurvivesDeviceLoss)
{
    cImage* sheet = solidImage("sheet", 64, 32, {255, 255, 255, 255});
    cImage* sub = manager->addResource<cImage>("sub");
    // Over the 64 x 32 sheet this gives 32 / 64 = 0.5 and 16 / 64 = 0.25 across, 16 / 32 = 0.5 and
    // 8 / 32 = 0.25 down.
    ASSERT_TRUE(sub->load(sheet, Tovk::sGuiRectanglei{16, 8, 32, 16}));
    EXPECT_FLOAT_EQ(sub->getUScale(), 0.5f);
    EXPECT_FLOAT_EQ(sub->getUOffset(), 0.25f);
    EXPECT_FLOAT_EQ(sub->getVScale(), 0.5f);
    EXPECT_FLOAT_EQ(sub->getVOffset(), 0.25f);
    EXPECT_EQ(sub->getParent(), sheet);
    // A sub-image has no texture of its own; it uses its parent's handle.
    EXPECT_EQ(static_cast<cImageBgfx*>(sub)->getTextureHandle(),
              static_cast<cImageBgfx*>(sheet)->getTextureHandle());
    EXPECT_FALSE(sub->load(sheet, Tovk::sGuiRectanglei{0, 0, 1, 1})) << "already loaded";

    EXPECT_TRUE(sub->reuploadDeviceResources()) << "its owner rebuilds it";
    EXPECT_FALSE(sheet->reuploadDeviceResources()) << "no pixel copy: it reloads from its file";
    EXPECT_TRUE(manager->getWhiteImage()->reuploadDeviceResources()) << "buffered: rebuilt from its copy";

    // Unloading cuts the link to the sheet and puts the mapping back to a whole texture, a scale
    // of 1.
    ASSERT_TRUE(sub->unload());
    EXPECT_EQ(sub->getParent(), nullptr);
    EXPECT_FLOAT_EQ(sub->getUScale(), 1.0f);
    EXPECT_FALSE(sub->isLoaded());
}

} // namespace
