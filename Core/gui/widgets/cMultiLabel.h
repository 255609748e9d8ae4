#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cWidget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovk
{

/// How the lines of a multi-line label are placed within its content width.
namespace eMultiLabelAlign
{
enum Enum : int
{
    Left = 0,
    Center = 1,
    Right = 2,
};
} // namespace eMultiLabelAlign

/// Text wrapped to a maximum width, with line alignment, an optional limit on the lines laid out and
/// on the characters drawn, and colour codes inside the text:
///   "##" a '#', "{{" a '{', "#RRGGBB" that colour, "#BASE" the widget colour,
///   "{#}" switches between the widget and the highlight colour, "{#C1}" widget, "{#C2}" highlight.
/// Anchored at its centre; it takes no input.
class cMultiLabel : public cWidget
{
    TOVK_OBJECT(cMultiLabel, cWidget)

public:
    /// One laid-out line of the processed text.
    struct sLineInfo
    {
        int charCount = 0;  ///< Code points, with the spaces it was broken at and its line break.
        int byteCount = 0;  ///< The same span in bytes.
        float width = 0.0f; ///< Up to its last visible character.
    };

    /// The vertex the label draws with: position, packed colour, texture coordinates.
    struct sVertex
    {
        float x = 0.0f;
        float y = 0.0f;
        uint32_t color = 0;
        float u = 0.0f;
        float v = 0.0f;
    };

    static constexpr float kDefaultMaxWidth = 100.0f;
    static constexpr unsigned kAllCharacters = 0xFFFFFFFFu;

    /// Empty, 100 wide.
    cMultiLabel();
    /// A negative width counts as 0; the font by name through the GUI manager, null for the global one.
    cMultiLabel(const cLocalizedString& text, float maxWidth, const char* font);
    cMultiLabel(const cLocalizedString& text, float maxWidth, cFont* font);
    ~cMultiLabel() override;

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;

    void setText(const cLocalizedString& text);
    void setLocalizedText(const char* text);
    void setTextIfChanged(const cLocalizedString& text);
    /// The text as set, colour codes included.
    std::string getLocalizedText() const { return mText; }
    /// The text without its colour codes.
    const std::string& getProcessedText() const { return mProcessedText; }
    /// One packed colour (red in the low byte, alpha the opacity) per code point of the processed text.
    const std::vector<uint32_t>& getCharColors() const { return mCharColors; }

    void setMaxWidth(float width);
    float getMaxWidth() const { return mMaxWidth; }
    /// The content width is the maximum width instead of the widest line.
    void setMaxWidthIsContentWidth(bool enabled);
    bool getMaxWidthIsContentWidth() const { return mMaxWidthIsContentWidth; }
    /// 0: no limit.
    void setMaxLineCount(unsigned count);
    unsigned getMaxLineCount() const { return mMaxLineCount; }
    void setAlignment(eMultiLabelAlign::Enum alignment);
    eMultiLabelAlign::Enum getAlignment() const { return mAlignment; }
    /// The characters drawn, in text order; all of them by default.
    void setVisibleCharCount(unsigned count) { mVisibleCharCount = count; }
    unsigned getVisibleCharCount() const { return mVisibleCharCount; }
    /// The second colour the colour codes choose.
    void setHighlightColor(const sGuiColor3f& color) { mHighlightColor = color; }
    sGuiColor3f getHighlightColor() const { return mHighlightColor; }

    void setFont(const char* name);
    void setFont(cFont* font);
    cFont* getFont() const { return mFont.get(); }
    std::string getFontFilename() const;
    void setFontFilename(const char* name) { setFont(name); }

    const std::vector<sLineInfo>& getLines() const { return mLines; }
    int getCharCount() const { return mCharCount; }
    /// The vertices of the last draw, four per laid-out code point; null before the first.
    const sVertex* getVertices() const { return mVertices.get(); }

    /// Red in the lowest byte, then green, blue and alpha; each channel at most 1, times 255.
    static uint32_t packColor(const sGuiColor3f& color, float opacity);

private:
    void init();
    cFont* fontToUse() const;
    /// Strips the colour codes into mProcessedText and mCharColors.
    void processText();
    /// Breaks mProcessedText into lines and sets the content size.
    void _updateContentSize();
    sLineInfo layOutLine(cFont* font, const char* start, int available) const;
    bool colorsChanged() const;
    void buildVertices(cFont* font);

    shared_ptr<cFont> mFont; ///< Null: the widgets' global font.
    std::string mText;
    std::string mProcessedText;
    unsigned mVisibleCharCount = kAllCharacters;
    std::vector<uint32_t> mCharColors;
    float mMaxWidth = kDefaultMaxWidth; ///< Label units, never below 0.
    bool mMaxWidthIsContentWidth = false;
    unsigned mMaxLineCount = 0; ///< 0: no limit.
    std::vector<sLineInfo> mLines;
    int mCharCount = 0; ///< Code points of all laid-out lines.
    sGuiColor3f mHighlightColor{1.0f, 1.0f, 1.0f};
    eMultiLabelAlign::Enum mAlignment = eMultiLabelAlign::Left;
    bool mGlyphsDirty = true;
    float mColorCache[7] = {}; ///< Widget colour, highlight colour and opacity of the last colour pass.
    std::unique_ptr<sVertex[]> mVertices;
    std::unique_ptr<sGuiRenderQuad[]> mGlyphs;
};

/// Whether the byte is a hexadecimal digit, in either case.
bool isHex(char c);
/// The digit's value; 0 for anything that is no hexadecimal digit.
int hexToVal(char c);

} // namespace Tovk
