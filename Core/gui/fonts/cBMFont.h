#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/resources/cImage.h"
#include "Core/object/shared_ptr.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pugi
{
class xml_node;
}

namespace Tovk
{

/// A bitmap font from an XML font description ("common", "pages", "chars", "kernings"). A font
/// "name" may come with an extra file "name" + "x" of the form
/// <font_extra extraSpacingX=".."><image file=".."/><common rowSpacing=".."/><chars>..</chars></font_extra>
/// whose glyphs (the game's pictures as characters) live in the bottom-right corner of the page.
class cBMFont : public cFont
{
public:
    static constexpr unsigned kCodePoints = 65536;

    struct sGlyph
    {
        int x = 0; ///< Rectangle in the page picture, pixels, y from the top.
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0; ///< From the bottom of the line to the bottom of the glyph (y up).
        int xAdvance = 0;
        int firstKerning = -1; ///< Range of the glyph's pairs in the kerning table; -1 when none.
        int lastKerning = -1;
    };

    struct sKerning
    {
        uint16_t second = 0;
        int16_t amount = 0;
    };

    explicit cBMFont(const char* name);

    bool load(void* data, unsigned size) override;
    bool unload() override;

    int getKerning(int first, int second) const;
    int getWidth(const char* text, unsigned count) override;
    int getWidth(unsigned codePoint) const;
    int getHeight() override { return mLineHeight; }
    int getRowSpacing() override { return mRowSpacing; }
    int getBase() const { return mBase; }
    int getExtraSpacing() const { return mExtraSpacing; }
    void processString(const char* text, sGuiRenderQuad* quads, unsigned count) override;
    cImage* getImage() override { return mPage.get(); }
    void processExtra(cBMFont* extra);

    /// The glyph of a code point, or null when the font lacks it.
    const sGlyph* findGlyph(unsigned codePoint) const;
    unsigned getGlyphCount() const { return unsigned(mGlyphs.size()); }
    unsigned getKerningCount() const { return unsigned(mKernings.size()); }

private:
    void loadExtraFile(const pugi::xml_node& extra);
    void loadFontFile(const pugi::xml_node& font);
    void readGlyphs(const pugi::xml_node& chars, bool extraForm);
    void readKernings(const pugi::xml_node& kernings);
    void clearGlyphIndex();
    std::string pagePath(const char* file) const;

    int mLineHeight = 0;
    int mBase = 0; ///< Also the advance of characters the font lacks.
    int mExtraSpacing = 0;
    int mRowSpacing = 0;
    std::unique_ptr<int[]> mGlyphIndex; ///< Per code point 0..65535, its glyph record or -1.
    std::vector<sGlyph> mGlyphs;
    std::vector<sKerning> mKernings; ///< Sorted by first code point.
    shared_ptr<cImage> mPage;
};

} // namespace Tovk
