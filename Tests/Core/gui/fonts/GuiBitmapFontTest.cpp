#include "../render/GuiRig.h"

#include "Core/gui/fonts/cBMFont.h"

namespace
{

using Tovk::cBMFont;
using Tovk::cFont;
using Tovk::sGuiRenderQuad;

// Line height 20, base 16; A, V and a on a 64 x 32 page; the pair A V kerned by -2.
constexpr const char* kFont = R"(<?xml version="1.0"?>
<font>
  <common lineHeight="20" base="16" pages="1" packed="0"/>
  <pages><page id="0" file="page.png"/></pages>
  <chars count="%COUNT%">
    <char id="65" x="0" y="0" width="10" height="12" xoffset="1" yoffset="4" xadvance="11"/>
    <char id="86" x="10" y="0" width="9" height="12" xoffset="0" yoffset="4" xadvance="10"/>
    <char id="70000" x="0" y="0" width="1" height="1" xoffset="0" yoffset="0" xadvance="1"/>
    <char id="97" x="20" y="8" width="8" height="8" xoffset="1" yoffset="8" xadvance="9"/>
  </chars>
  <kernings count="%COUNT%">
    <kerning first="65" second="86" amount="-2"/>
    <kerning first="66" second="86" amount="-5"/>
    <kerning first="70000" second="86" amount="-7"/>
  </kernings>
</font>)";

std::string fontText(const std::string& count)
{
    std::string text = kFont;
    for (size_t at; (at = text.find("%COUNT%")) != std::string::npos;)
        text.replace(at, 7, count);
    return text;
}

class GuiBitmapFont : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        files["fonts/page.png"] = guitest::png(guitest::solid(64, 32, {255, 255, 255, 255}), 64, 32);
        files["fonts/test.fnt"] = fontText("3");
    }
    cBMFont* load(const char* name = "fonts/test.fnt")
    {
        cBMFont* font = manager->loadResource<cBMFont>(name, false);
        EXPECT_NE(font, nullptr);
        EXPECT_TRUE(font && font->isLoaded());
        return font;
    }
};

void expectQuad(const sGuiRenderQuad& q, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                float t1)
{
    EXPECT_FLOAT_EQ(q.x0, x0);
    EXPECT_FLOAT_EQ(q.y0, y0);
    EXPECT_FLOAT_EQ(q.x1, x1);
    EXPECT_FLOAT_EQ(q.y1, y1);
    EXPECT_FLOAT_EQ(q.s0, s0);
    EXPECT_FLOAT_EQ(q.t0, t0);
    EXPECT_FLOAT_EQ(q.s1, s1);
    EXPECT_FLOAT_EQ(q.t1, t1);
}

void expectCleared(const sGuiRenderQuad& q)
{
    EXPECT_EQ(q.x0, 0.0f);
    EXPECT_EQ(q.y0, 0.0f);
    EXPECT_EQ(q.x1, 0.0f);
    EXPECT_EQ(q.y1, 0.0f);
}

TEST_F(GuiBitmapFont, QuadsLaidOutWithOffsetsAdvancesAndKerning)
{
    cBMFont* font = load();
    ASSERT_NE(font->getImage(), nullptr);
    EXPECT_EQ(font->getHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    sGuiRenderQuad quads[5];
    font->processString("AVa", quads, 5);
    // A: pen 0 + x offset 1; bottom at line height 20 - y offset 4 - height 12 = 4.
    expectQuad(quads[0], 1, 4, 11, 16, 0, 0, 10.0f / 64, 12.0f / 32);
    // V: pen 11 - 2 (kerning).
    expectQuad(quads[1], 9, 4, 18, 16, 10.0f / 64, 0, 19.0f / 64, 12.0f / 32);
    // a: pen 19 + 1; bottom at 20 - 8 - 8 = 4.
    expectQuad(quads[2], 20, 4, 28, 12, 20.0f / 64, 8.0f / 32, 28.0f / 64, 16.0f / 32);
    expectCleared(quads[3]);
    expectCleared(quads[4]);
    EXPECT_EQ(font->getWidth("AVa", 3), 28);
    EXPECT_EQ(font->getWidth("AV", 2), 11 + 10 - 2);
    EXPECT_EQ(font->getWidth("AVa", 1), 11);
    EXPECT_EQ(font->getWidth("AVa", 99), 28) << "stops at the end of the text";
}

TEST_F(GuiBitmapFont, LackingCharactersAdvanceByTheBase)
{
    cBMFont* font = load();
    sGuiRenderQuad quads[3];
    // A, then U+1F600 (four bytes, beyond the glyph table), then V at 11 + 16.
    font->processString("A\xF0\x9F\x98\x80V", quads, 3);
    expectCleared(quads[1]);
    EXPECT_FLOAT_EQ(quads[2].x0, 27.0f);
    EXPECT_EQ(font->getWidth("AZ", 2), 11 + 16);
    EXPECT_EQ(font->getWidth(unsigned('Z')), 16);
    EXPECT_EQ(font->findGlyph(70000 % 65536), nullptr) << "id 70000 was skipped";
}

TEST_F(GuiBitmapFont, StringIndexUnderAnOffset)
{
    cBMFont* font = load();
    // Widths of the first 0..3 characters of "AVa": 0, 11, 19, 28.
    const std::pair<int, int> cases[] = {{-1, 0}, {0, 1},  {10, 1}, {11, 2},
                                         {18, 2}, {27, 3}, {28, 3}, {500, 3}};
    for (auto [x, index] : cases)
        EXPECT_EQ(font->getStringIndexAt("AVa", x), index) << x;
}

TEST_F(GuiBitmapFont, CountsInTheFileAreNotTrusted)
{
    // The records follow the elements present, whatever "count" says; pairs of a first character
    // the font lacks (66) or cannot have (70000) are left out.
    for (const char* count : {"0", "1", "3", "100000000", "-5"})
    {
        cBMFont font("fonts/test.fnt");
        std::string text = fontText(count);
        ASSERT_TRUE(font.load(text.data(), unsigned(text.size()))) << count;
        EXPECT_EQ(font.getGlyphCount(), 3u) << count;
        EXPECT_EQ(font.getKerningCount(), 1u) << count;
        EXPECT_EQ(font.getKerning('A', 'V'), -2);
        EXPECT_EQ(font.getKerning('B', 'V'), 0);
        EXPECT_EQ(font.getKerning('V', 'A'), 0);
    }
}

TEST_F(GuiBitmapFont, BrokenDocumentsAndReloads)
{
    cBMFont font("fonts/bad.fnt");
    std::string broken = "<font><common";
    EXPECT_FALSE(font.load(broken.data(), unsigned(broken.size())));
    EXPECT_FALSE(font.load(nullptr, 0));
    EXPECT_FALSE(font.isLoaded());

    cBMFont* loaded = load();
    std::string text = fontText("3");
    EXPECT_FALSE(loaded->load(text.data(), unsigned(text.size()))) << "already loaded";
    ASSERT_TRUE(loaded->unload());
    EXPECT_EQ(loaded->getImage(), nullptr);
    EXPECT_EQ(loaded->getGlyphCount(), 0u);
    sGuiRenderQuad quads[2];
    quads[0].x1 = 5;
    loaded->processString("AV", quads, 2);
    expectCleared(quads[0]); // without a page every quad is cleared
}

TEST_F(GuiBitmapFont, TruncatedSequenceEndsAtTheTerminator)
{
    cBMFont* font = load();
    // A, then a three-byte lead with one continuation byte and the end of the text; the V after
    // the terminator is not part of the text.
    const char text[] = "A\xE2\x82\0V";
    EXPECT_EQ(font->getWidth(text, 10), 11 + 16);
    sGuiRenderQuad quads[3];
    font->processString(text, quads, 3);
    expectCleared(quads[1]);
    expectCleared(quads[2]);
}

TEST(GuiUtf8, DecodesOneSequence)
{
    constexpr unsigned kInvalid = cFont::kInvalidCodePoint;
    struct Case
    {
        const char* bytes;
        unsigned codePoint;
        int length;
    };
    const Case cases[] = {
        {"A", 0x41, 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\x80", kInvalid, 1},     // a lone continuation byte
        {"\xF8\x80", kInvalid, 1}, // no such lead
        {"\xF5\x80\x80\x80", kInvalid, 1},
        {"\xED\xA0\x80", kInvalid, 3}, // a surrogate
        {"\xE2\x82", kInvalid, 2},     // cut short: ends at the terminator
        {"\xF0", kInvalid, 1},
    };
    for (const Case& c : cases)
    {
        unsigned codePoint = 0;
        const unsigned char* start = reinterpret_cast<const unsigned char*>(c.bytes);
        const unsigned char* end = cFont::utf8Codepoint(start, &codePoint);
        EXPECT_EQ(codePoint, c.codePoint) << c.bytes;
        EXPECT_EQ(end - start, c.length) << c.bytes;
    }
}

} // namespace
