/*
 * Loads the fonts that the build produced and checks that they hold the glyphs the texts need,
 * that glyph boxes lie on their page, and that two fonts packed into one atlas draw together.
 * Before each test the fixture copies the built font files into the rig's file table, keyed by
 * their path below the data folder, and the tests load them by those names. The atlas test also
 * writes them to temporary folders on disk before it loads the atlas.
 */
#include "../render/GuiRig.h"

#include "Core/gui/fonts/cBMFont.h"
#include "Core/gui/fonts/cFixFont.h"
#include "Core/gui/resources/cImageAtlas.h"
#include "Support/GameFolders.h"

#include <filesystem>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Tovk::cBMFont;
using Tovk::cFixFont;

constexpr const char* kBitmapFonts[] = {"fonts/font.fnt",          "fonts/font_big.fnt",
                                        "fonts/font_small.fnt",    "fonts/font_billboard.fnt",
                                        "fonts/font_luckiest.fnt", "fonts/font_luckiest_big.fnt",
                                        "fonts/numbers.fnt"};
// The picture glyphs sit on the control codes 1 and 2, so a text can name them inline, as "\x01"
// does further down.
constexpr unsigned kGem = 1;
constexpr unsigned kExperience = 2;

/// The fonts the build baked, served from its data folder.
class GuiBakedFonts : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        const fs::path baked = fs::path(DT_BINARY_DIR) / "data";
        ASSERT_TRUE(fs::exists(baked / "fonts/font.fnt"));
        // A key looks like "fonts/font.fnt", while the file is read by its path relative to the
        // source folder. generic_string keeps forward slashes on every platform, so the keys match
        // the names that the tests load.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(baked / "fonts"))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), baked).generic_string()] =
                    guitest::readSourceFile(fs::relative(entry.path(), DT_SOURCE_DIR).generic_string());
    }
};

TEST_F(GuiBakedFonts, EveryBitmapFontCarriesTheGemAndExperienceGlyphs)
{
    for (const char* name : kBitmapFonts)
    {
        cBMFont* font = manager->loadResource<cBMFont>(name, false);
        ASSERT_TRUE(font && font->isLoaded()) << name;
        ASSERT_NE(font->getImage(), nullptr) << name;
        const int pageWidth = font->getImage()->getWidth();
        const int pageHeight = font->getImage()->getHeight();
        EXPECT_GT(font->getHeight(), 0) << name;
        EXPECT_NE(font->findGlyph('0'), nullptr) << name;
        for (unsigned picture : {kGem, kExperience})
        {
            const cBMFont::sGlyph* glyph = font->findGlyph(picture);
            ASSERT_NE(glyph, nullptr) << name << " glyph " << picture;
            EXPECT_GE(glyph->x, 0);
            EXPECT_GE(glyph->y, 0);
            EXPECT_LE(glyph->x + glyph->width, pageWidth) << name;
            EXPECT_LE(glyph->y + glyph->height, pageHeight) << name;
            EXPECT_GT(glyph->xAdvance, 0);
            // The picture was copied into its place on the page: its centre is opaque.
            const uint8_t* page = static_cast<const uint8_t*>(font->getImage()->getBuffer());
            ASSERT_NE(page, nullptr);
            int cx = glyph->x + glyph->width / 2;
            int cy = glyph->y + glyph->height / 2;
            // The page has four bytes per pixel, row after row: (cy * width + cx) * 4 is the
            // pixel, and + 3 its alpha.
            EXPECT_EQ(page[(size_t(cy) * size_t(pageWidth) + size_t(cx)) * 4 + 3], 255) << name;
        }
    }
    cBMFont* font = manager->loadResource<cBMFont>("fonts/font.fnt", false);
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_NE(font->findGlyph(unsigned(c)), nullptr) << c;
    // The kerning of the pair must make the two letters narrower together than the sum of their
    // single widths.
    EXPECT_LT(font->getWidth("AV", 2), font->getWidth(unsigned('A')) + font->getWidth(unsigned('V')))
        << "the face's kerning is kept";
}

TEST_F(GuiBakedFonts, FixedFontHasEveryPrintableCharacter)
{
    cFixFont* font = manager->loadResource<cFixFont>("fonts/rpgfont.fixfnt", false);
    ASSERT_TRUE(font && font->isLoaded());
    EXPECT_GT(font->getHeight(), 8);
    // Printable ASCII runs from 32, the space, to 126. The space too must have a width above 0.
    for (unsigned c = 32; c < 127; ++c)
    {
        EXPECT_GT(font->getGlyph(static_cast<unsigned char>(c)).width, 0) << char(c);
        EXPECT_EQ(font->getGlyph(static_cast<unsigned char>(c)).height, font->getHeight());
    }
}

TEST_F(GuiBakedFonts, TextFromAnAtlasFontIsOneDrawCall)
{
    testsupport::GameFolders folders("guibaked");
    for (const auto& [name, bytes] : files)
        if (name.rfind("fonts/", 0) == 0)
        {
            // An output stream creates no folders, so they must exist before the file is opened.
            fs::create_directories((folders.data() / name).parent_path());
            // The stream is a temporary that closes at the end of the statement, so the bytes are
            // on disk before the atlas is loaded.
            std::ofstream(folders.data() / name, std::ios::binary) << bytes;
        }
    files["atlas.json"] = R"({"atlas": {"width": 1024, "height": 1024}, "images": [{"font": "fonts/font.fnt"},
                              {"font": "fonts/numbers.fnt"}]})";
    // Loaded before the two fonts, whose page images then turn out to be parts of the atlas
    // texture.
    Tovk::cImageAtlas* atlas = manager->loadResource<Tovk::cImageAtlas>("atlas.json", false);
    ASSERT_TRUE(atlas && atlas->isLoaded());
    cBMFont* text = manager->loadResource<cBMFont>("fonts/font.fnt", false);
    cBMFont* numbers = manager->loadResource<cBMFont>("fonts/numbers.fnt", false);
    ASSERT_TRUE(text && text->isLoaded() && numbers && numbers->isLoaded());
    EXPECT_EQ(text->getImage()->getParent(), atlas->getTexture());
    EXPECT_NE(text->findGlyph(kGem), nullptr);

    Tovk::sGuiRenderQuad quads[8];
    beginFrame();
    // Four letters, a space and the gem make six characters, hence six quads.
    text->processString("GEMS \x01", quads, 6);
    renderer->draw(quads, 6, text->getImage(), {1, 1, 1}, 1.0f, material, 0.0f);
    numbers->processString("1500", quads, 4);
    renderer->draw(quads, 4, numbers->getImage(), {1, 1, 1}, 1.0f, material, 0.0f);
    // Both draws use the atlas texture, the same material and the same colour, so they can merge
    // into one call.
    EXPECT_EQ(endFrame(), 1);
    manager.reset(); // before the folders go
}

} // namespace
