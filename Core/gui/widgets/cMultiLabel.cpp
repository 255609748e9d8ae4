/*
 * Turns marked-up text into coloured, wrapped and aligned glyph quads. Setting the text strips the
 * colour codes into plain bytes plus one packed colour per code point; the layout cuts those bytes
 * into lines and derives the content size; drawing turns the lines into vertices. A stage reads
 * what the one before it stored, so a new text runs the first two at once and marks the third
 * dirty, while a new width, font or alignment starts at the layout. Colour changes set no flag:
 * drawing compares the colours with a cached copy and repeats the colour pass when they differ.
 */
#include "Core/gui/widgets/cMultiLabel.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr unsigned kLineFeed = 10;
constexpr unsigned kCarriageReturn = 13;
constexpr unsigned kSpace = 32;

// Clamped before scaling, so a value above 1 cannot spill into the neighbouring channel once it is
// shifted. The fraction is cut, not rounded: 0.5 gives 127.
uint32_t channel(float value)
{
    return uint32_t(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

// The comparison covers at most what is left of the text, so a prefix reaching past the end is
// simply unequal. The start must not lie beyond the text's size, or compare throws.
bool startsWith(const std::string& text, std::size_t at, const char* prefix)
{
    return text.compare(at, std::strlen(prefix), prefix) == 0;
}
} // namespace

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexToVal(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

// For example {1, 0.5, 0} at opacity 1 packs to 0xFF007FFF.
uint32_t cMultiLabel::packColor(const sGuiColor3f& color, float opacity)
{
    return channel(color.r) | (channel(color.g) << 8) | (channel(color.b) << 16) | (channel(opacity) << 24);
}

cMultiLabel::cMultiLabel()
{
    init();
}

// The members are filled without setText, so both passes are run by hand. The font comes before
// them because the layout measures with it.
cMultiLabel::cMultiLabel(const cLocalizedString& text, float maxWidth, const char* font)
    : mText(text.getText() ? text.getText() : ""), mMaxWidth(std::max(maxWidth, 0.0f))
{
    init();
    mFont = GuiWidgetFont(font);
    processText();
    _updateContentSize();
}

cMultiLabel::cMultiLabel(const cLocalizedString& text, float maxWidth, cFont* font)
    : mFont(font), mText(text.getText() ? text.getText() : ""), mMaxWidth(std::max(maxWidth, 0.0f))
{
    init();
    processText();
    _updateContentSize();
}

cMultiLabel::~cMultiLabel() = default;

void cMultiLabel::init()
{
    setActive(false);
    setAnchorPoint({0.5f, 0.5f});
    mGlyphsDirty = true;
}

void cMultiLabel::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    Reflect::begin();
    Reflect::property("LocalizedText", &cMultiLabel::getLocalizedText, &cMultiLabel::setLocalizedText);
    Reflect::property("MaxWidth", &cMultiLabel::getMaxWidth, &cMultiLabel::setMaxWidth);
    Reflect::property("FontFilename", &cMultiLabel::getFontFilename, &cMultiLabel::setFontFilename, false,
                      file);
    Reflect::property("MaxWidthIsContentWidth", &cMultiLabel::getMaxWidthIsContentWidth,
                      &cMultiLabel::setMaxWidthIsContentWidth);
}

cFont* cMultiLabel::fontToUse() const
{
    return mFont ? mFont.get() : getGlobalFont();
}

// A null text counts as empty. processText has to run before the layout, which reads the stripped
// text and not mText.
void cMultiLabel::setText(const cLocalizedString& text)
{
    mText = text.getText() ? text.getText() : "";
    mGlyphsDirty = true;
    processText();
    _updateContentSize();
}

void cMultiLabel::setLocalizedText(const char* text)
{
    setText(cLocalizedString(text ? text : "", FromFLOC));
}

// The comparison is made on the raw text, so a change in nothing but a colour code also counts as
// a change.
void cMultiLabel::setTextIfChanged(const cLocalizedString& text)
{
    if (mText != (text.getText() ? text.getText() : ""))
        setText(text);
}

void cMultiLabel::setMaxWidth(float width)
{
    mMaxWidth = std::max(width, 0.0f);
    mGlyphsDirty = true;
    _updateContentSize();
}

void cMultiLabel::setMaxWidthIsContentWidth(bool enabled)
{
    if (enabled == mMaxWidthIsContentWidth)
        return;
    mMaxWidthIsContentWidth = enabled;
    // The content width places centred and right-aligned lines, so their glyphs move with it.
    mGlyphsDirty = true;
    _updateContentSize();
}

// Lines past the limit are not laid out and do not count in mCharCount, though their text and
// colours stay in the processed text.
void cMultiLabel::setMaxLineCount(unsigned count)
{
    mMaxLineCount = count;
    mGlyphsDirty = true;
    _updateContentSize();
}

void cMultiLabel::setAlignment(eMultiLabelAlign::Enum alignment)
{
    mAlignment = alignment;
    mGlyphsDirty = true;
    _updateContentSize();
}

void cMultiLabel::setFont(const char* name)
{
    setFont(GuiWidgetFont(name));
}

// The stripped text and its colours do not depend on the font, so only the layout and the glyphs
// are redone.
void cMultiLabel::setFont(cFont* font)
{
    mFont = font;
    mGlyphsDirty = true;
    _updateContentSize();
}

std::string cMultiLabel::getFontFilename() const
{
    return GuiResourceName(mFont.get());
}

// Walks the raw bytes once: a colour code changes the current colour and leaves no text, anything
// else is copied with that colour. "a#BASEb" becomes "ab" with two colours. A code that is cut
// short or unknown falls through to the ordinary character, so its '#' or '{' is shown.
void cMultiLabel::processText()
{
    const sGuiColor3f color = getColor();
    const float opacity = getOpacity();
    const float cache[7] = {color.r,           color.g,           color.b, mHighlightColor.r,
                            mHighlightColor.g, mHighlightColor.b, opacity};
    // colorsChanged compares against this copy by position, so both arrays must keep the same
    // order.
    std::copy(std::begin(cache), std::end(cache), mColorCache);
    mProcessedText.clear();
    mCharColors.clear();
    const uint32_t base = packColor(color, opacity);
    const uint32_t highlight = packColor(mHighlightColor, opacity);
    const uint32_t alpha = channel(opacity) << 24;
    uint32_t current = base;

    const std::string& text = mText;
    const std::size_t length = text.size();
    const auto emit = [&](char c)
    {
        mProcessedText.push_back(c);
        mCharColors.push_back(current);
    };
    std::size_t i = 0;
    while (i < length)
    {
        const std::size_t left = length - i;
        if (text[i] == '#')
        {
            // Tested before the colour codes, so "###BASE" gives a visible '#' and then the base
            // colour.
            if (left >= 2 && text[i + 1] == '#')
            {
                emit('#');
                i += 2;
                continue;
            }
            if (left >= 5 && startsWith(text, i + 1, "BASE"))
            {
                current = base;
                i += 5;
                continue;
            }
            // The length test comes first because the range reaches six bytes past the '#', and
            // must not run beyond the end of the text.
            if (left >= 7 && std::all_of(text.begin() + long(i) + 1, text.begin() + long(i) + 7, isHex))
            {
                const auto byte = [&](std::size_t at)
                { return uint32_t(hexToVal(text[at]) * 16 + hexToVal(text[at + 1])); };
                // "#FF8000" at full opacity gives 255, 128 << 8 and 0, together 0xFF0080FF. The
                // opacity comes from the widget, as the code carries none.
                current = byte(i + 1) | (byte(i + 3) << 8) | (byte(i + 5) << 16) | alpha;
                i += 7;
                continue;
            }
        }
        else if (text[i] == '{')
        {
            if (left >= 2 && text[i + 1] == '{')
            {
                emit('{');
                i += 2;
                continue;
            }
            if (left >= 3 && startsWith(text, i + 1, "#}"))
            {
                // Only the base colour switches to the highlight; after an "#RRGGBB" colour
                // different from the base, the toggle leads back to the base.
                current = current == base ? highlight : base;
                i += 3;
                continue;
            }
            if (left >= 5 && (startsWith(text, i + 1, "#C1}") || startsWith(text, i + 1, "#C2}")))
            {
                current = text[i + 3] == '1' ? base : highlight;
                i += 5;
                continue;
            }
        }
        // An ordinary character: all bytes of its code point, one colour.
        const unsigned char* at = reinterpret_cast<const unsigned char*>(text.c_str()) + i;
        // At least one byte is taken, so the loop moves on even where the decoder does not
        // advance. One colour is stored for the whole code point, which keeps mCharColors indexed
        // by code point and not by byte.
        unsigned codePoint = 0;
        const std::size_t size =
            std::max<std::size_t>(1, std::size_t(cFont::utf8Codepoint(at, &codePoint) - at));
        mProcessedText.append(text, i, size);
        mCharColors.push_back(current);
        i += size;
    }
}

// Takes code points until one would make the line too wide, then goes back to the start of the
// last word, or cuts inside the word if no space came before. With glyphs 10 wide and a maximum of
// 55, "aa bb cc" stops at the first 'c' (70) and returns the break stored there: 6 code points, 6
// bytes, width 50. The space after "bb" belongs to the line but not to its width.
cMultiLabel::sLineInfo cMultiLabel::layOutLine(cFont* font, const char* start, int available) const
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(start);
    int n = 0;
    int used = 0;
    float width = 0.0f;
    bool lineBreakRead = false;
    bool spaceBefore = false;
    bool haveBreak = false;
    sLineInfo breakPoint;
    while (used < available)
    {
        unsigned codePoint = 0;
        const int size = std::max(1, int(cFont::utf8Codepoint(bytes + used, &codePoint) - (bytes + used)));
        // "\n\r" is one break; "\r\n" leaves an empty line between.
        if (lineBreakRead && codePoint != kCarriageReturn)
            break;
        // The break counts towards the line it ends, so the counts of successive lines add up
        // without gaps and glyphs keep matching their colours.
        if (codePoint == kLineFeed || codePoint == kCarriageReturn)
        {
            lineBreakRead = true;
            ++n;
            used += size;
            continue;
        }
        if (codePoint == kSpace)
        {
            spaceBefore = true;
            ++n;
            used += size;
            continue;
        }
        // The first character after a run of spaces is a possible line start. width still ends at
        // the last visible character, so the stored break leaves those spaces out of it.
        if (spaceBefore)
        {
            breakPoint = {n, used, width};
            haveBreak = true;
            spaceBefore = false;
        }
        const float measured = float(font->getWidth(start, unsigned(n + 1)));
        // The first code point is accepted however narrow the maximum is. Without that a line
        // could be empty and the loop in _updateContentSize would not advance.
        if (n > 0 && measured > mMaxWidth)
        {
            if (haveBreak)
                return breakPoint;
            return {n, used, float(font->getWidth(start, unsigned(n)))};
        }
        width = measured;
        ++n;
        used += size;
    }
    return {n, used, width};
}

// Cuts the stripped text from front to back, a line starting where the one before it ended.
// Without a font or text the character count stays 0, which makes draw return early.
void cMultiLabel::_updateContentSize()
{
    mLines.clear();
    mCharCount = 0;
    cFont* font = fontToUse();
    if (!font || mProcessedText.empty())
    {
        setContentSize({0.0f, 0.0f});
        return;
    }
    const int length = int(mProcessedText.size());
    int start = 0;
    while (start < length && (mMaxLineCount == 0 || mLines.size() < mMaxLineCount))
    {
        const sLineInfo line = layOutLine(font, mProcessedText.c_str() + start, length - start);
        mLines.push_back(line);
        mCharCount += line.charCount;
        start += line.byteCount;
    }
    float widest = 0.0f;
    for (const sLineInfo& line : mLines)
        widest = std::max(widest, line.width);
    const float lines = float(mLines.size());
    const float width = mMaxWidthIsContentWidth ? mMaxWidth : widest;
    // The row spacing counts only between lines: three lines of height 20 with spacing 4 give 2 *
    // 4 + 3 * 20 = 68.
    const float height = (lines - 1.0f) * float(font->getRowSpacing()) + lines * float(font->getHeight());
    setContentSize({GuiFloorEven(width), GuiFloorEven(height)});
}

bool cMultiLabel::colorsChanged() const
{
    const sGuiColor3f color = getColor();
    const float now[7] = {color.r,           color.g,           color.b,     mHighlightColor.r,
                          mHighlightColor.g, mHighlightColor.b, getOpacity()};
    return !std::equal(std::begin(now), std::end(now), mColorCache);
}

// Needs at least one laid-out line, which the character count test in draw ensures. The last line
// sits at y 0 and the first one highest: three lines with a step of 24 start at 48, 24 and 0.
void cMultiLabel::buildVertices(cFont* font)
{
    const std::size_t count = std::size_t(mCharCount);
    mVertices = std::make_unique<sVertex[]>(count * 4);
    mGlyphs = std::make_unique<sGuiRenderQuad[]>(count);
    const float lineStep = float(font->getHeight() + font->getRowSpacing());
    const float contentWidth = getContentSize().x;
    float y = lineStep * float(mLines.size() - 1);
    std::size_t first = 0; // code point of the line's first glyph
    int byte = 0;
    for (const sLineInfo& line : mLines)
    {
        float x = 0.0f;
        if (mAlignment == eMultiLabelAlign::Center)
            x = std::floor((contentWidth - line.width) * 0.5f);
        else if (mAlignment == eMultiLabelAlign::Right)
            x = std::floor(contentWidth - line.width);
        sGuiRenderQuad* glyphs = mGlyphs.get() + first;
        font->processString(mProcessedText.c_str() + byte, glyphs, unsigned(line.charCount));
        for (int i = 0; i < line.charCount; ++i)
        {
            const sGuiRenderQuad& q = glyphs[i];
            const std::size_t index = first + std::size_t(i);
            // The lines follow each other without gaps, so the index is also the code point's
            // place in the processed text. An index without a colour gets 0, which is fully
            // transparent.
            const uint32_t color = index < mCharColors.size() ? mCharColors[index] : 0;
            sVertex* v = mVertices.get() + index * 4;
            // The corners go row by row, not round the quad, and t is swapped so that the y0 edge
            // takes t1.
            v[0] = {q.x0 + x, q.y0 + y, color, q.s0, q.t1};
            v[1] = {q.x1 + x, q.y0 + y, color, q.s1, q.t1};
            v[2] = {q.x0 + x, q.y1 + y, color, q.s0, q.t0};
            v[3] = {q.x1 + x, q.y1 + y, color, q.s1, q.t0};
        }
        // Glyph slots advance by code points, the text by bytes; the two drift apart as soon as a
        // character takes more than one byte.
        first += std::size_t(line.charCount);
        byte += line.byteCount;
        y -= lineStep;
    }
    mGlyphsDirty = false;
}

void cMultiLabel::draw(cGuiRenderer* renderer)
{
    cFont* font = fontToUse();
    if (!font || mCharCount == 0 || mVisibleCharCount == 0)
        return;
    // Another colour changes no stripped text, so the lines stay valid and only the vertices are
    // rebuilt.
    if (colorsChanged())
    {
        processText();
        mGlyphsDirty = true;
    }
    if (mGlyphsDirty)
        buildVertices(font);
    renderer->setMaterial(_getMaterialToUse(), false);
    renderer->setLayerImage(0, font->getImage());
    // The colours are already in the vertices, so the renderer's own colour is set to white.
    renderer->setColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The visible count shortens the draw, not the layout, so lines keep their places while text
    // is revealed: 10 of 25 characters draw 40 vertices. The default of kAllCharacters is cut to
    // the real count here.
    const unsigned characters = std::min(mVisibleCharCount, unsigned(mCharCount));
    renderer->draw(eGuiPrimitive::Quads, mVertices.get(), characters * 4,
                   eGuiVertexFormat::Position | eGuiVertexFormat::Color | eGuiVertexFormat::TexCoord0);
}

} // namespace Tovk
