/*
 * Checks how a bitmap font takes in an extra glyph document, which copies its picture into the
 * font's page and changes the spacing. Each test stores a main font, its page and the extra
 * document in the rig's file table and then loads the font. A 64 x 64 page has room for the 16 x
 * 16 extra picture, while an 8 x 8 page has not, and that font must load as if there were no extra
 * document.
 */
#include "../render/GuiRig.h"

#include "Core/gui/fonts/cBMFont.h"

namespace
{

using Tovk::cBMFont;

constexpr const char* kMainFont = R"(<font>
  <common lineHeight="20" base="16"/>
  <pages><page id="0" file="%PAGE%"/></pages>
  <chars count="1"><char id="65" x="0" y="0" width="10" height="12" xoffset="1" yoffset="4" xadvance="11"/></chars>
</font>)";
// Glyph 1 (the gem picture) in the extra page's top-left corner.
constexpr const char* kExtraFont = R"(<font_extra extraSpacingX="1">
  <image file="extra.png"/>
  <common rowSpacing="3"/>
  <chars count="1"><char id="1" x="0" y="0" width="8" height="8" xoffset="0" yoffset="-6" xadvance="9"/></chars>
</font_extra>)";

class GuiExtraGlyphs : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        // The main pages are black and the extra one is white, so the red channel alone tells
        // which picture a pixel came from.
        files["fonts/main.png"] = guitest::png(guitest::solid(64, 64, {0, 0, 0, 255}), 64, 64);
        files["fonts/small.png"] = guitest::png(guitest::solid(8, 8, {0, 0, 0, 255}), 8, 8);
        files["fonts/extra.png"] = guitest::png(guitest::solid(16, 16, {255, 255, 255, 255}), 16, 16);
    }
    cBMFont* loadFont(const char* name, const char* page)
    {
        std::string text = kMainFont;
        text.replace(text.find("%PAGE%"), 6, page);
        files[name] = text;
        // The extra document is found by the font's name with an x added, such as
        // "fonts/main.fntx". It has to be stored before the font is loaded.
        files[std::string(name) + "x"] = kExtraFont;
        return manager->loadResource<cBMFont>(name, false);
    }
};

TEST_F(GuiExtraGlyphs, ExtraGlyphsLandInTheBottomRightCornerOfThePage)
{
    cBMFont* font = loadFont("fonts/main.fnt", "main.png");
    ASSERT_TRUE(font && font->isLoaded());
    const cBMFont::sGlyph* gem = font->findGlyph(1);
    ASSERT_NE(gem, nullptr);
    // Moved by (64 - 16, 64 - 16); y offset -8 - (-6); advance 9 plus the extra spacing 1.
    EXPECT_EQ(gem->x, 48);
    EXPECT_EQ(gem->y, 48);
    EXPECT_EQ(gem->width, 8);
    EXPECT_EQ(gem->yOffset, -2);
    EXPECT_EQ(gem->xAdvance, 10);
    EXPECT_EQ(font->findGlyph('A')->xAdvance, 12) << "the extra spacing widens the font's own glyphs too";
    EXPECT_EQ(font->getRowSpacing(), 3);

    const uint8_t* page = static_cast<const uint8_t*>(font->getImage()->getBuffer());
    ASSERT_NE(page, nullptr);
    auto red = [&](int x, int y) { return int(page[(size_t(y) * 64 + size_t(x)) * 4]); };
    // The copied square covers 48 to 63 on both axes. Its first and last pixels are white, and
    // those one step to the left or above are still black.
    EXPECT_EQ(red(48, 48), 255);
    EXPECT_EQ(red(63, 63), 255);
    EXPECT_EQ(red(47, 63), 0);
    EXPECT_EQ(red(63, 47), 0);
}

TEST_F(GuiExtraGlyphs, ExtraPageLargerThanThePageIsNotMerged)
{
    cBMFont* font = loadFont("fonts/small.fnt", "small.png");
    ASSERT_TRUE(font && font->isLoaded());
    // Nothing may be taken over in part: no gem, the advance still 11 without the extra spacing,
    // and no row spacing.
    EXPECT_EQ(font->findGlyph(1), nullptr);
    EXPECT_EQ(font->findGlyph('A')->xAdvance, 11);
    EXPECT_EQ(font->getRowSpacing(), 0);
}

} // namespace
