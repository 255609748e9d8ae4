/*
 * Packs pictures into atlas textures from JSON descriptions and checks which ones get in, where
 * they land and what the texture holds. Descriptions and font files come from memory, while
 * pictures are real files in a test data folder, so a test writes its pictures before it loads the
 * atlas. Packed pictures are then looked up by name in the GUI manager, and some tests read the
 * texture back from the GPU to compare pixels.
 */
#include "../render/GuiRig.h"

#include "Core/gui/resources/cImageAtlas.h"
#include "Support/GameFolders.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace
{

using Tovk::cImage;
using Tovk::cImageAtlas;

/// Pictures lie in the data folder, where the atlas reads them through the file manager.
class GuiAtlas : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        folders = std::make_unique<testsupport::GameFolders>("guiatlas");
    }
    void TearDown() override
    {
        // The manager goes while the data folder still exists; the rig's own reset then finds it
        // already empty.
        manager.reset();
        folders.reset();
        GuiRig::TearDown();
    }

    void writePicture(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels)
    {
        std::filesystem::path path = folders->data() / name;
        // Names such as images/a.png carry a folder, which an ofstream would not create.
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before an atlas reads it.
        std::ofstream(path, std::ios::binary) << guitest::png(pixels, width, height);
    }
    void writeSolid(const std::string& name, int width, int height)
    {
        writePicture(name, width, height, guitest::solid(width, height, {200, 100, 50, 255}));
    }

    // Gives the manager's atlas even when its loading failed, so a non-null result is not enough:
    // callers check isLoaded too. The description goes into the file map first because the loader
    // looks it up there by name.
    cImageAtlas* loadAtlas(const std::string& description)
    {
        files["atlas.json"] = description;
        return manager->loadResource<cImageAtlas>("atlas.json", false);
    }

    /// The atlas texture's pixels, rows from the top.
    std::vector<uint8_t> atlasPixels(cImageAtlas* atlas)
    {
        cImage* texture = atlas->getTexture();
        std::vector<uint8_t> pixels(size_t(texture->getWidth()) * size_t(texture->getHeight()) * 4);
        // readTexture only queues the copy and gives the number of the frame by which it is done;
        // until then the buffer must stay alive at the same address.
        uint32_t ready =
            bgfx::readTexture({static_cast<Tovk::cImageBgfx*>(texture)->getTextureHandle()}, pixels.data());
        // Each frame() call moves bgfx on and gives the frame number, so this waits out the
        // readback.
        while (bgfx::frame() < ready)
        {
        }
        return pixels;
    }

    std::unique_ptr<testsupport::GameFolders> folders;
};

// The four bytes of one RGBA pixel as a number. On a little-endian machine red is the lowest byte,
// so opaque red reads 0xFF0000FF. With a width of 16, pixel (3, 2) starts at byte (2 * 16 + 3) * 4
// = 140. There is no range check: x and y must lie inside the texture.
uint32_t at(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    uint32_t value;
    std::memcpy(&value, &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4], 4);
    return value;
}

TEST_F(GuiAtlas, TextureSizeDefaultsTo1024)
{
    writeSolid("a.png", 4, 4);
    struct Case
    {
        const char* description;
        int width;
        int height;
    };
    // Width and height default separately: a description with only a width of 512 still gets a
    // height of 1024.
    const Case cases[] = {{R"({"atlas": {"width": 512}, "images": ["a.png"]})", 512, 1024},
                          {R"({"images": ["a.png"]})", 1024, 1024},
                          {R"({"atlas": {"width": 64, "height": 32}, "images": ["a.png"]})", 64, 32}};
    for (const Case& c : cases)
    {
        cImageAtlas atlas("atlas");
        std::string text = c.description;
        ASSERT_TRUE(atlas.load(text.data(), unsigned(text.size()))) << c.description;
        EXPECT_EQ(atlas.getTexture()->getWidth(), c.width);
        EXPECT_EQ(atlas.getTexture()->getHeight(), c.height);
        // The cases all pack a.png under the same name, so unused resources are let go before the
        // next one.
        manager->releaseUnusedResources();
    }
}

TEST_F(GuiAtlas, PicturesNeedTheirBorderToFit)
{
    // The border takes one pixel on each side: 1022 + 2 = 1024 just fits the height, while 1023 +
    // 2 = 1025 does not.
    writeSolid("fits.png", 4, 1022);
    writeSolid("tall.png", 4, 1023);
    writeSolid("wide.png", 32, 4);
    cImageAtlas* atlas =
        loadAtlas(R"({"atlas": {"width": 32, "height": 1024}, "images": ["fits.png", "tall.png"]})");
    ASSERT_NE(atlas, nullptr);
    ASSERT_TRUE(atlas->isLoaded());
    cImage* fits = manager->findResource<cImage>("fits.png");
    ASSERT_NE(fits, nullptr);
    EXPECT_EQ(fits->getParent(), atlas->getTexture());
    EXPECT_EQ(fits->getHeight(), 1022);
    // A picture that is too tall is left out without failing the atlas.
    EXPECT_EQ(manager->findResource<cImage>("tall.png"), nullptr);
    // As wide as the atlas: accepted, with no border column on either side.
    cImageAtlas narrow("narrow");
    std::string text = R"({"atlas": {"width": 32, "height": 32}, "images": ["wide.png"]})";
    ASSERT_TRUE(narrow.load(text.data(), unsigned(text.size())));
    // The atlas is a local object that the manager did not load, yet its pictures are in the
    // manager's table.
    cImage* wide = manager->findResource<cImage>("wide.png");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->getRect().x, 0);
    EXPECT_EQ(wide->getWidth(), 32);
}

TEST_F(GuiAtlas, EachPictureIsFramedByItsOwnEdgePixels)
{
    // 2 x 2: red, green on the top row, blue, white below.
    const std::vector<uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    writePicture("quad.png", 2, 2, pixels);
    cImageAtlas* atlas = loadAtlas(R"({"atlas": {"width": 16, "height": 16}, "images": ["quad.png"]})");
    ASSERT_TRUE(atlas && atlas->isLoaded());
    cImage* image = manager->findResource<cImage>("quad.png");
    ASSERT_NE(image, nullptr);
    const int x = image->getRect().x;
    const int y = image->getRect().y;
    std::vector<uint8_t> texture = atlasPixels(atlas);
    const uint32_t red = 0xFF0000FF, green = 0xFF00FF00, blue = 0xFFFF0000, white = 0xFFFFFFFF;
    // {column, row} relative to the picture -> colour.
    struct Case
    {
        int dx, dy;
        uint32_t colour;
    };
    // The first four are the picture itself; an offset of -1 or 2 is the border, which repeats the
    // nearest edge pixel. So {2, -1} takes its green from (1, 0).
    const Case cases[] = {{0, 0, red},   {1, 0, green},  {0, 1, blue},   {1, 1, white}, {-1, 0, red},
                          {2, 0, green}, {0, -1, red},   {1, -1, green}, {0, 2, blue},  {1, 2, white},
                          {-1, -1, red}, {2, -1, green}, {-1, 2, blue},  {2, 2, white}, {-1, 1, blue}};
    for (const Case& c : cases)
        EXPECT_EQ(at(texture, 16, x + c.dx, y + c.dy), c.colour) << c.dx << ", " << c.dy;
}

TEST_F(GuiAtlas, AnyDecodableFormatIsPackedAndUnreadableDataIsLeftOut)
{
    // A 2 x 1 24-bit BMP, BGR with the row padded to four bytes: (10, 20, 30), then red.
    const char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,  0,  40, 0, 0, 0,         2, 0, 0,
                        0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,  8,  0,  0, 0, 0,         0, 0, 0,
                        0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 30, 20, 10, 0, 0, char(255), 0, 0};
    // The 62 bytes are 54 of headers, then one row of 2 * 3 colour bytes and 2 of padding.
    std::ofstream(folders->data() / "pair.bmp", std::ios::binary).write(bmp, sizeof(bmp));
    std::ofstream(folders->data() / "noise.png", std::ios::binary) << "not a picture";
    cImageAtlas* atlas =
        loadAtlas(R"({"atlas": {"width": 16, "height": 16}, "images": ["pair.bmp", "noise.png"]})");
    ASSERT_TRUE(atlas && atlas->isLoaded());
    EXPECT_EQ(atlas->getImages().size(), 2u) << "the BMP and the white image";
    EXPECT_EQ(manager->findResource<cImage>("noise.png"), nullptr);
    cImage* pair = manager->findResource<cImage>("pair.bmp");
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->getRect().width, 2);
    EXPECT_EQ(pair->getRect().height, 1);
    std::vector<uint8_t> texture = atlasPixels(atlas);
    // From the high byte down: an alpha of 255 that the BMP does not store, then blue 30, green 20
    // and red 10.
    EXPECT_EQ(at(texture, 16, pair->getRect().x, pair->getRect().y), 0xFF1E140Au);
    EXPECT_EQ(at(texture, 16, pair->getRect().x + 1, pair->getRect().y), 0xFF0000FFu);
}

TEST_F(GuiAtlas, ListedNamesBecomeSubImagesAndMissingFilesAreLeftOut)
{
    writeSolid("images/a.png", 8, 8);
    writeSolid("images/b.png", 4, 4);
    cImageAtlas* atlas =
        loadAtlas(R"({"atlas": {"width": 64, "height": 64}, "images": ["images/a.png", "images/gone.png",
                     "images/b.png", 7, {"nofont": 1}]})");
    // The missing file, the number 7 and the object without a font are skipped, and the atlas
    // still loads.
    ASSERT_TRUE(atlas && atlas->isLoaded());
    // Two pictures and the white image.
    EXPECT_EQ(atlas->getImages().size(), 3u);
    cImage* a = manager->loadResource<cImage>("images/a.png", false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getParent(), atlas->getTexture());
    // operator[] adds a zero entry for a name that was never requested, so the lookup works
    // without a check.
    EXPECT_EQ(loader->requests["images/a.png"], 0) << "the picture is not read again";
    EXPECT_EQ(manager->findResource<cImage>("images/gone.png"), nullptr);
    // Unloading the atlas takes its sub-images with it; a second unload returns false.
    ASSERT_TRUE(atlas->unload());
    EXPECT_FALSE(a->isLoaded());
    EXPECT_FALSE(atlas->unload());
}

TEST_F(GuiAtlas, AtlasThatCannotHoldItsPicturesFails)
{
    // With its border each picture takes 22 x 22. Two need 44 in a row or a column, more than the
    // 32 there are.
    writeSolid("a.png", 20, 20);
    writeSolid("b.png", 20, 20);
    cImageAtlas* atlas = loadAtlas(R"({"atlas": {"width": 32, "height": 32}, "images": ["a.png", "b.png"]})");
    ASSERT_NE(atlas, nullptr);
    EXPECT_FALSE(atlas->isLoaded());
    EXPECT_EQ(atlas->getTexture(), nullptr);
    // An entry for a.png may remain in the table, but it must not count as loaded.
    EXPECT_FALSE(manager->findResource<cImage>("a.png") &&
                 manager->findResource<cImage>("a.png")->isLoaded());

    // Sizes no texture can have are refused before any buffer is made for them.
    for (const char* size : {R"({"width": -4})", R"({"height": 0})", R"({"width": 70000})"})
    {
        cImageAtlas odd("odd");
        std::string text = std::string(R"({"atlas": )") + size + R"(, "images": ["a.png"]})";
        EXPECT_FALSE(odd.load(text.data(), unsigned(text.size()))) << size;
        EXPECT_EQ(odd.getTexture(), nullptr);
    }

    // An empty picture list fails the load, and so does JSON that breaks off inside the list.
    cImageAtlas empty("empty");
    std::string nothing = R"({"images": []})";
    EXPECT_FALSE(empty.load(nothing.data(), unsigned(nothing.size())));
    std::string broken = R"({"images": [)";
    EXPECT_FALSE(empty.load(broken.data(), unsigned(broken.size())));
}

TEST_F(GuiAtlas, WhiteImageAndAtlasSpritesShareOneDrawCall)
{
    writeSolid("a.png", 8, 8);
    cImageAtlas* atlas = loadAtlas(R"({"atlas": {"width": 32, "height": 32}, "images": ["a.png"]})");
    ASSERT_TRUE(atlas && atlas->isLoaded());
    // With an atlas loaded, the manager's white image is a patch of the atlas, 4 pixels wide, and
    // not a texture of its own.
    cImage* white = manager->getWhiteImage();
    EXPECT_EQ(white->getParent(), atlas->getTexture());
    EXPECT_EQ(white->getWidth(), 4);
    beginFrame();
    // The order sprite, white, sprite would break the batch twice if the white image had a
    // separate texture; sharing one lets all three quads go out together.
    drawQuad(manager->findResource<cImage>("a.png"), quad(0, 0, 16, 16));
    drawQuad(white, quad(16, 0, 32, 16));
    drawQuad(manager->findResource<cImage>("a.png"), quad(32, 0, 48, 16));
    EXPECT_EQ(endFrame(), 1);
    // 200, 100, 50 under the half-scale colour: x 254/255.
    EXPECT_PIXEL_NEAR(pixel(8, 8), 199, 100, 50);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 254, 254, 254);
}

TEST_F(GuiAtlas, FontPagesAndTheirExtraPageArePacked)
{
    // The atlas entry names only the .fnt. The page and the image in the .fntx beside it are given
    // relative to the font's folder, so f.png is found as fonts/f.png.
    files["fonts/f.fnt"] = R"(<font><pages><page id="0" file="f.png"/></pages></font>)";
    files["fonts/f.fntx"] = R"(<font_extra><image file="fx.png"/></font_extra>)";
    writeSolid("fonts/f.png", 16, 16);
    writePicture("fonts/fx.png", 4, 4, guitest::solid(4, 4, {0, 0, 255, 255}));
    cImageAtlas* atlas =
        loadAtlas(R"({"atlas": {"width": 32, "height": 32}, "images": [{"font": "fonts/f.fnt"}]})");
    ASSERT_TRUE(atlas && atlas->isLoaded());
    cImage* page = manager->findResource<cImage>("fonts/f.png");
    cImage* extra = manager->findResource<cImage>("fonts/fx.png");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->getRect().x, 0);
    EXPECT_EQ(extra->getRect().y, 0);
    EXPECT_EQ(extra->getWidth(), 4);
    std::vector<uint8_t> texture = atlasPixels(atlas);
    // The last column and row of the 16 x 16 page.
    const int right = page->getRect().x + 15;
    const int bottom = page->getRect().y + 15;
    EXPECT_EQ(at(texture, 32, right, bottom), 0xFFFF0000u) << "extra page in the bottom-right corner";
    // The 4 x 4 extra page covers offsets 0 to 3 back from the corner. At 4 the font page shows
    // again, its 200, 100, 50 read as 0xFF3264C8.
    EXPECT_EQ(at(texture, 32, right - 3, bottom - 3), 0xFFFF0000u);
    EXPECT_EQ(at(texture, 32, right - 4, bottom), 0xFF3264C8u) << "the font page around it";
}

} // namespace
