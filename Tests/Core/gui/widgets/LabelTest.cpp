/*
 * Checks the sizes, line breaks, colours and drawn output of cLabel and cMultiLabel against a stub
 * font of fixed metrics, so that the expected numbers can be worked out by hand. A test puts a
 * label under the rig's root, changes its text or layout settings and reads the result back from
 * the label or from a recorded draw. Output of cLabel comes back from drawQuads as quads, while
 * cMultiLabel shows up in recorder->primitiveCalls and in its own vertex array. Vertices are read
 * after a drawQuads call, which has to follow the change being tested.
 */
#include "WidgetDrawRig.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty_string.h"

#include <string>
#include <vector>

namespace widgettest
{
namespace
{

using Tovk::cLabel;
using Tovk::cLocalizedString;
using Tovk::cMultiLabel;
using Tovk::FromFLOC;
namespace align = Tovk::eMultiLabelAlign;

// Packed colours hold alpha in the high byte, then blue, green and red, so opaque red is
// 0xFF0000FF.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kGreen = 0xFF00FF00; // the highlight colour below

cLocalizedString text(const char* value)
{
    return cLocalizedString(value, FromFLOC);
}

class Labels : public WidgetDrawRig
{
protected:
    // The 160 by 20 page is a strip of 16 glyph cells, each 10 by 20. Texture coordinates below
    // therefore step by 1/16 across and span the full height; 'a' is cell 0 and 'f' is cell 5.
    void SetUp() override
    {
        WidgetDrawRig::SetUp();
        // 10 pixels a character, lines 20 high with 4 between them.
        font = new cStubFont(10, 20, 4, image("page.png", 160, 20));
    }
    cMultiLabel* addMulti(const char* value, float maxWidth)
    {
        cMultiLabel* label = new cMultiLabel(text(value), maxWidth, font.get());
        root->addChild(label, 0);
        return label;
    }
    /// The lines as {code points, width}.
    static std::vector<std::pair<int, float>> lines(const cMultiLabel* label)
    {
        std::vector<std::pair<int, float>> result;
        // charCount takes in trailing spaces and line break characters, while width leaves them
        // out: "a\n" is {2, 10}.
        for (const cMultiLabel::sLineInfo& line : label->getLines())
            result.push_back({line.charCount, line.width});
        return result;
    }
    Tovk::shared_ptr<cStubFont> font;
};

TEST_F(Labels, LabelIsAsLargeAsItsTextRoundedDownToEven)
{
    Tovk::shared_ptr<cStubFont> odd = new cStubFont(7, 13, 0, image("odd.png", 16, 16));
    cLabel* label = new cLabel(text("abc"), odd.get());
    root->addChild(label, 0);
    // Three characters of 7 make 21 by 13, and both sides drop to the even number below.
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{20, 12}));
    EXPECT_EQ(label->getAnchorPoint(), (sGuiVec2{0.5f, 0.5f}));
    EXPECT_FALSE(label->getActive()) << "events pass labels by";
    label->setText(text(""));
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{0, 0}));
    EXPECT_TRUE(drawQuads().empty());

    cLabel* global = new cLabel(text("abcd"), static_cast<Tovk::cFont*>(nullptr));
    root->addChild(global, 0);
    EXPECT_EQ(global->getContentSize(), (sGuiVec2{0, 0})) << "no font at all";
    // The label was given no font of its own, so setting its text again now measures with the
    // global one: 4 x 10 by 20.
    cWidget::setGlobalFont(font.get());
    global->setLocalizedText("abcd");
    EXPECT_EQ(global->getContentSize(), (sGuiVec2{40, 20}));
    // The global font is static and would outlast this fixture, so it is cleared before later
    // tests can see it.
    cWidget::setGlobalFont(static_cast<Tovk::cFont*>(nullptr));
}

TEST_F(Labels, LabelDrawsItsGlyphsWithItsColourAndOpacity)
{
    cLabel* label = new cLabel(text("abcdef"), font.get());
    root->addChild(label, 0);
    label->setColor({1, 0.5f, 0});
    label->setOpacity(0.25f);
    manager->setHoveredWidget(label); // labels do not pulse
    manager->update(0.05f);
    auto calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].image, font->getImage());
    EXPECT_EQ(calls[0].color, (Tovk::sGuiColor3f{1, 0.5f, 0}));
    EXPECT_EQ(calls[0].opacity, 0.25f);
    ASSERT_EQ(calls[0].quads.size(), 6u);
    // The sixth glyph starts at 5 x 10 = 50 and takes cell 5 of the strip, u 5/16 to 6/16.
    expectQuad(calls[0].quads[5], 50, 0, 60, 20, 5.0f / 16, 0, 6.0f / 16, 1);

    label->setTextIfChanged(text("ab"));
    calls = drawQuads();
    ASSERT_EQ(calls[0].quads.size(), 2u) << "a shorter text draws only its own glyphs";
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{20, 20}));
}

TEST_F(Labels, ColourCodesColourCharactersAndAreNotShown)
{
    struct sCase
    {
        const char* text;
        const char* shown;
        std::vector<uint32_t> colors;
    };
    const uint32_t orange = 0xFF0080FF; // FF8000: red in the low byte
    // A # with six hex digits colours what follows, and #BASE goes back to the widget's colour.
    // {#} switches the highlight on or off, {#C2} turns it on and {#C1} off. Doubled ## and {{
    // give one plain character, and a code that is incomplete or unknown stays in the text.
    // Colours are kept per code point, not per byte: the case with two multibyte characters
    // expects two entries for five shown bytes.
    const sCase cases[] = {
        {"#FF80001#BASE2", "12", {orange, kWhite}},
        {"a##b{{c", "a#b{c", {kWhite, kWhite, kWhite, kWhite, kWhite}},
        {"ab#12", "ab#12", std::vector<uint32_t>(5, kWhite)},
        {"#12G456", "#12G456", std::vector<uint32_t>(7, kWhite)},
        {"#ff8000x", "x", {orange}},
        {"a{#}b{#}c", "abc", {kWhite, kGreen, kWhite}},
        {"{#C2}x{#C1}y{#C2}", "xy", {kGreen, kWhite}},
        {"{#C3}", "{#C3}", std::vector<uint32_t>(5, kWhite)},
        {"#BAS", "#BAS", std::vector<uint32_t>(4, kWhite)},
        {"\xC3\xA9#00FF00\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC", {kWhite, 0xFF00FF00}},
        {"#", "#", {kWhite}},
    };
    for (const sCase& c : cases)
    {
        cMultiLabel* label = new cMultiLabel();
        root->addChild(label, 0);
        label->setHighlightColor({0, 1, 0});
        label->setLocalizedText(c.text);
        EXPECT_EQ(label->getProcessedText(), c.shown) << c.text;
        EXPECT_EQ(label->getCharColors(), c.colors) << c.text;
        EXPECT_EQ(label->getLocalizedText(), c.text);
    }
    cMultiLabel* faded = addMulti("#FF0000x", 100);
    faded->setOpacity(0.5f);
    // The half alpha goes to the coded red and to the highlighted y alike; 127.5 is cut to 127,
    // which is 0x7F. The y is white because this label was given no highlight colour.
    faded->setLocalizedText("#FF0000x{#}y");
    EXPECT_EQ(faded->getCharColors(), (std::vector<uint32_t>{0x7F0000FF, 0x7FFFFFFF})) << "alpha 0.5 x 255";
}

// hexToVal gives 0 for a character that is no hex digit, the same as for '0', so isHex has to be
// asked to tell them apart.
TEST_F(Labels, HexDigitsInEitherCase)
{
    const std::pair<char, int> digits[] = {{'0', 0},  {'9', 9}, {'a', 10}, {'F', 15},
                                           {'f', 15}, {'G', 0}, {' ', 0}};
    for (const auto& [c, value] : digits)
    {
        EXPECT_EQ(Tovk::hexToVal(c), value) << c;
        EXPECT_EQ(Tovk::isHex(c), c != 'G' && c != ' ') << c;
    }
}

TEST_F(Labels, LinesBreakAtSpacesElseBetweenCharacters)
{
    struct sCase
    {
        const char* text;
        float maxWidth;
        std::vector<std::pair<int, float>> lines;
    };
    // In "ab cd ef" at 55, "ab cd" fills 50 and the space after it stays on that line without
    // adding width, giving {6, 50}. "\n\r" is one break, but "\r\n" is two, with an empty line {1,
    // 0} between. A width of 0 still places one character a line, and a break at the very end
    // opens no further line.
    const sCase cases[] = {
        {"abcdefgh", 50, {{5, 50}, {3, 30}}}, {"ab cd ef", 55, {{6, 50}, {2, 20}}},
        {"ab   cd", 45, {{5, 20}, {2, 20}}},  {"a\r\nb", 100, {{2, 10}, {1, 0}, {1, 10}}},
        {"a\n\rb", 100, {{3, 10}, {1, 10}}},  {"x", 0, {{1, 10}}},
        {"xy", 0, {{1, 10}, {1, 10}}},        {"a\n", 100, {{2, 10}}},
    };
    for (const sCase& c : cases)
    {
        cMultiLabel* label = addMulti(c.text, c.maxWidth);
        EXPECT_EQ(lines(label), c.lines) << c.text;
        // The code points of the lines must add up to the label's count, so breaking a line loses
        // none and repeats none.
        int total = 0;
        for (const auto& line : c.lines)
            total += line.first;
        EXPECT_EQ(label->getCharCount(), total) << c.text;
    }
}

TEST_F(Labels, ContentSizeCountsTheLaidOutLines)
{
    cMultiLabel* label = addMulti("a\nbb\nccc\nd\ne", 100);
    // Five lines: 5 x 20 + 4 x 4.
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{30, 116}));
    // The limit drops the later lines from the size too: the widest is now "bb" with 20, and the
    // height is 2 x 20 + 4.
    label->setMaxLineCount(2);
    EXPECT_EQ(lines(label), (std::vector<std::pair<int, float>>{{2, 10}, {3, 20}}));
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{20, 44}));
    // The width is now the maximum width, however short the lines are; the height still follows
    // the lines.
    label->setMaxWidthIsContentWidth(true);
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{100, 44}));
    label->setMaxWidth(-5);
    EXPECT_EQ(label->getMaxWidth(), 0.0f);
    label->setLocalizedText("");
    EXPECT_EQ(label->getContentSize(), (sGuiVec2{0, 0}));
    EXPECT_TRUE(label->getLines().empty());
    drawQuads();
    EXPECT_TRUE(recorder->primitiveCalls.empty()) << "an empty text draws nothing";

    Tovk::shared_ptr<cStubFont> odd = new cStubFont(7, 13, 3);
    cMultiLabel* uneven = new cMultiLabel(text("abc\nd"), -1, odd.get());
    root->addChild(uneven, 0);
    EXPECT_EQ(uneven->getMaxWidth(), 0.0f);
    EXPECT_EQ(uneven->getLines().size(), 4u) << "no width: a character a line, the break with the c";
    uneven->setMaxWidth(100);
    // Two lines of 13 with a gap of 3 make the 29.
    EXPECT_EQ(uneven->getContentSize(), (sGuiVec2{20, 28})) << "21 and 29 rounded down to even";
}

TEST_F(Labels, VerticesPlaceLinesTopFirstWithTheirAlignment)
{
    // "ab cd " (width 50, its trailing space not counted) over "ef" (20), right-aligned in 50.
    cMultiLabel* label = addMulti("ab cd ef", 55);
    label->setAlignment(align::Right);
    drawQuads();
    ASSERT_EQ(recorder->primitiveCalls.size(), 1u);
    const sPrimitiveCall& call = recorder->primitiveCalls[0];
    EXPECT_EQ(call.primitive, Tovk::eGuiPrimitive::Quads);
    // The two spaces get quads as well, so the glyph of character n starts at vertex 4n, which the
    // indexing below relies on.
    EXPECT_EQ(call.count, 8u * 4);
    EXPECT_EQ(call.layerImage, font->getImage());
    EXPECT_EQ(call.color[0], 1.0f);
    // Within a glyph, vertex 0 is the lower left corner and vertex 3 the upper right. Here y grows
    // upwards from the bottom line, so the first line has the larger y.
    const cMultiLabel::sVertex* v = label->getVertices();
    // The first line's first glyph: lower left at y = 20 + 4, texture strip cell 0.
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[0].y, 24.0f);
    EXPECT_EQ(v[0].u, 0.0f);
    EXPECT_EQ(v[0].v, 1.0f) << "lower corners take the lower texture row";
    EXPECT_EQ(v[3].x, 10.0f);
    EXPECT_EQ(v[3].y, 44.0f);
    EXPECT_EQ(v[3].u, 1.0f / 16);
    EXPECT_EQ(v[3].v, 0.0f);
    EXPECT_EQ(v[3].color, kWhite);
    // "ef" flush right: x 30..50 on the bottom line.
    EXPECT_EQ(v[6 * 4].x, 30.0f);
    EXPECT_EQ(v[6 * 4].y, 0.0f);
    EXPECT_EQ(v[7 * 4 + 3].x, 50.0f);

    label->setAlignment(align::Center);
    drawQuads();
    // The spare width is split evenly: (50 - 20) / 2 = 15.
    EXPECT_EQ(label->getVertices()[6 * 4].x, 15.0f);

    // The limit counts characters from the start of the text, and at 0 no draw call is made.
    label->setVisibleCharCount(3);
    drawQuads();
    EXPECT_EQ(recorder->primitiveCalls[0].count, 3u * 4);
    label->setVisibleCharCount(0);
    drawQuads();
    EXPECT_TRUE(recorder->primitiveCalls.empty());
}

TEST_F(Labels, SwitchingToTheMaxWidthMovesCentredLines)
{
    cMultiLabel* label = addMulti("ab", 100);
    label->setAlignment(align::Center);
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].x, 0.0f) << "centred in its own width";
    // Text and alignment stay as they were, so the switch alone must make the label rebuild the
    // vertices of the previous draw.
    label->setMaxWidthIsContentWidth(true);
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].x, 40.0f) << "centred in 100: (100 - 20) / 2";
}

TEST_F(Labels, ChangingTheWidgetColourRecolours)
{
    cMultiLabel* label = addMulti("ab#00FF00c", 100);
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].color, kWhite);
    label->setColor({1, 0, 0});
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].color, 0xFF0000FFu);
    EXPECT_EQ(label->getVertices()[4].color, 0xFF0000FFu);
    EXPECT_EQ(label->getVertices()[8].color, 0xFF00FF00u) << "a coded colour stays";
    // At opacity 0 the vertices are still written, with the alpha byte at 0 and the colour kept.
    label->setOpacity(0);
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].color, 0x000000FFu);
    // Red 2 is held at 0xFF and green -1 at 0, while blue 0.5 becomes 127, or 0x7F.
    label->setColor({2, -1, 0.5f});
    drawQuads();
    EXPECT_EQ(label->getVertices()[0].color, 0x007F00FFu) << "channels held within 0..1";
}

TEST_F(Labels, ReflectedTexts)
{
    for (const char* className : {"cLabel", "cMultiLabel"})
    {
        Tovk::shared_ptr<Tovk::cObject> object = Tovk::cClassManager::create(className);
        ASSERT_NE(object, nullptr) << className;
        // Properties are found by name on an object made from its class name, and the object is
        // passed in again for each get and set. The cast also checks that the property is of the
        // string kind.
        auto* property = dynamic_cast<Tovk::cProperty_string*>(object->getProperty("LocalizedText"));
        ASSERT_NE(property, nullptr) << className;
        property->set(object.get(), "Hello");
        EXPECT_EQ(property->get(object.get()), "Hello");
        EXPECT_NE(object->getProperty("FontFilename"), nullptr);
    }
    Tovk::shared_ptr<Tovk::cObject> multi = Tovk::cClassManager::create("cMultiLabel");
    // 100 is the maximum width of a label made without arguments.
    EXPECT_EQ(static_cast<cMultiLabel*>(multi.get())->getMaxWidth(), 100.0f);
    EXPECT_NE(multi->getProperty("MaxWidth"), nullptr);
    EXPECT_NE(multi->getProperty("MaxWidthIsContentWidth"), nullptr);
}

} // namespace
} // namespace widgettest
