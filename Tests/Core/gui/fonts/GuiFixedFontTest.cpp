/*
 * Paints small strips in a key colour and checks that a fixed font finds its glyphs as the boxes
 * that are not in that colour. The boxes are matched, row by row and left to right, with the bytes
 * of the character file, and widths, quads and text positions follow from them. A strip that does
 * not fit its characters, or a font without a page, must come back not loaded.
 */
#include "../render/GuiRig.h"

#include "Core/gui/fonts/cFixFont.h"

namespace
{

using Tovk::cFixFont;

constexpr std::array<uint8_t, 4> kKey = {255, 0, 255, 255};
constexpr std::array<uint8_t, 4> kInk = {255, 255, 255, 255};

/// A 16 x 8 strip in the key colour with glyph boxes of ink: two glyphs in the first row (rows 0-2),
/// one in the second (rows 4-6).
std::vector<uint8_t> strip()
{
    std::vector<uint8_t> pixels = guitest::solid(16, 8, kKey);
    // Both bounds are inclusive: 1 to 3 by 0 to 2 paints a box of 3 x 3 pixels.
    auto ink = [&](int x0, int x1, int y0, int y1)
    {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                std::copy(kInk.begin(), kInk.end(), pixels.begin() + (long(y) * 16 + x) * 4);
    };
    ink(1, 3, 0, 2);
    ink(5, 6, 0, 2);
    ink(2, 4, 4, 6);
    return pixels;
}

class GuiFixedFont : public guitest::GuiRig
{
protected:
    cFixFont* loadFont(const char* name, const std::string& characters, const std::vector<uint8_t>& page)
    {
        // The page has the font's name with another ending: "fonts/fix.fixfnt" goes with
        // "fonts/fix.png".
        std::string pageName = std::string(name).substr(0, std::string(name).rfind('.')) + ".png";
        files[pageName] = guitest::png(page, 16, 8);
        files[name] = characters;
        return manager->loadResource<cFixFont>(name, false);
    }
};

TEST_F(GuiFixedFont, GlyphsFoundByTheKeyColour)
{
    cFixFont* font = loadFont("fonts/fix.fixfnt", "abc", strip());
    ASSERT_TRUE(font && font->isLoaded());
    EXPECT_EQ(font->getHeight(), 3);
    EXPECT_EQ(font->getRowSpacing(), 0);
    struct Case
    {
        char c;
        cFixFont::sGlyph glyph;
    };
    const Case cases[] = {{'a', {1, 0, 3, 3}}, {'b', {5, 0, 2, 3}}, {'c', {2, 4, 3, 3}}};
    for (const Case& c : cases)
    {
        const cFixFont::sGlyph& glyph = font->getGlyph(static_cast<unsigned char>(c.c));
        EXPECT_EQ(glyph.x, c.glyph.x) << c.c;
        EXPECT_EQ(glyph.y, c.glyph.y) << c.c;
        EXPECT_EQ(glyph.width, c.glyph.width) << c.c;
        EXPECT_EQ(glyph.height, c.glyph.height) << c.c;
    }
    // The widths 3, 2 and 3 add up, with no gap between the glyphs.
    EXPECT_EQ(font->getWidth("abc", 3), 8);
    // Offset 4 falls inside b, which covers 3 to 5, so the result is the index after b.
    EXPECT_EQ(font->getStringIndexAt("abc", 4), 2);

    Tovk::sGuiRenderQuad quads[2];
    font->processString("ab", quads, 2);
    // On screen b starts where a ends, at 3, but its texture range comes from its place in the
    // strip, 5 to 7 of 16 pixels.
    EXPECT_FLOAT_EQ(quads[1].x0, 3.0f);
    EXPECT_FLOAT_EQ(quads[1].x1, 5.0f);
    EXPECT_FLOAT_EQ(quads[1].y1, 3.0f);
    EXPECT_FLOAT_EQ(quads[1].s0, 5.0f / 16);
    EXPECT_FLOAT_EQ(quads[1].s1, 7.0f / 16);
    EXPECT_FLOAT_EQ(quads[1].t1, 3.0f / 8);
    EXPECT_EQ(font->getImage()->getFilterMag(), Tovk::eImageFilter::Point);
}

TEST_F(GuiFixedFont, ByteListedTwiceKeepsTheSecondGlyph)
{
    cFixFont* font = loadFont("fonts/twice.fixfnt", "aba", strip());
    ASSERT_TRUE(font && font->isLoaded());
    // The third box, at (2, 4), also belongs to a and replaces the first one at (1, 0).
    EXPECT_EQ(font->getGlyph('a').x, 2);
    EXPECT_EQ(font->getGlyph('a').y, 4);
}

TEST_F(GuiFixedFont, BrokenStripsAndMissingPagesFail)
{
    // More characters than glyphs; a first row of key colour only; no page file at all.
    cFixFont* tooMany = loadFont("fonts/many.fixfnt", "abcd", strip());
    // A failed load still returns the font object, so a null check is not enough and isLoaded has
    // to be asked as well.
    ASSERT_NE(tooMany, nullptr);
    EXPECT_FALSE(tooMany->isLoaded());
    cFixFont* blank = loadFont("fonts/blank.fixfnt", "a", guitest::solid(16, 8, kKey));
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->isLoaded());
    files["fonts/nopage.fixfnt"] = "a";
    cFixFont* noPage = manager->loadResource<cFixFont>("fonts/nopage.fixfnt", false);
    ASSERT_NE(noPage, nullptr);
    EXPECT_FALSE(noPage->isLoaded());

    cFixFont standalone("fonts/none.fixfnt");
    EXPECT_FALSE(standalone.load(nullptr, 0));
}

} // namespace
