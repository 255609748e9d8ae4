/*
 * Lays text out as centred lines and blends its glyphs into an RGBA image. breakLines measures the
 * text with the font and cuts it into byte ranges; drawLines takes those ranges, asks the font for
 * quads and copies their pixels from the glyph image. A range holds offsets and no characters, so
 * drawLines needs the very text that was broken. Nothing is kept between calls.
 */
#include "Game/Actors/Props/TextTexture.h"

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/render/sGuiRenderQuad.h"

#include <cmath>

namespace
{
constexpr int kLineMargin = 10; ///< Pixels a line keeps free of the texture's width.

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}
} // namespace

namespace TextTexture
{

// The ranges cover the text without gaps or overlap. Each line takes at least one byte, because
// the overflow test needs a character already on the line, so the outer loop ends even when a
// single glyph is wider than the texture. An empty text gives no lines.
std::vector<sTextLine> breakLines(Tovk::cFont& font, const std::string& text, int textureWidth)
{
    std::vector<sTextLine> lines;
    const unsigned length = static_cast<unsigned>(text.size());
    unsigned start = 0;
    while (start < length)
    {
        sTextLine line;
        line.mStart = start;
        bool hasBreak = false;
        unsigned breakCount = 0;
        int breakWidth = 0;
        for (unsigned i = start; i < length; ++i)
        {
            const char c = text[i];
            const char previous = i > start ? text[i - 1] : '\0';
            // Tested on the character after the break, so the break byte stays on the line it
            // ends: "a\nb" gives "a\n" and "b".
            if (i > start && isLineBreak(previous) && c != '\r')
                break;
            if (isLineBreak(c) || c == ' ')
            {
                // A space or break is counted but leaves mWidth alone, so trailing ones do not
                // shift the centring. Spaces inside a line are measured with the next visible
                // character, as the whole prefix is measured again each time.
                ++line.mCount;
                continue;
            }
            const int w = font.getWidth(text.c_str() + start, line.mCount + 1);
            // Noted before the overflow test, so a word whose first letter overflows can still
            // move down whole. For "ab cd" the break at 'c' is 3 bytes with the width of "ab".
            if (previous == ' ' && i > start)
            {
                hasBreak = true;
                breakCount = line.mCount;
                breakWidth = line.mWidth;
            }
            if (line.mCount > 0 && w > textureWidth - kLineMargin)
            {
                if (hasBreak)
                {
                    line.mCount = breakCount;
                    line.mWidth = breakWidth;
                }
                else
                    line.mWidth = w;
                break;
            }
            ++line.mCount;
            line.mWidth = w;
        }
        lines.push_back(line);
        start += line.mCount;
    }
    return lines;
}

int firstLineTop(int lineCount, int fontHeight, int rowSpacing, int textureHeight)
{
    // Two lines of 20 + 4 in a height of 128 start at (128 - 48) / 2 = 40. Text taller than the
    // texture gives a negative top.
    return (textureHeight - lineCount * (fontHeight + rowSpacing)) / 2;
}

void drawLines(Tovk::cFont& font, const std::string& text, const std::vector<sTextLine>& lines,
               const sGlyphImage& glyphs, std::uint8_t* texture, int width, int height)
{
    if (!texture || !glyphs.mPixels || width <= 0 || height <= 0)
        return;
    const int fontHeight = font.getHeight();
    const int rowSpacing = font.getRowSpacing();
    int y = firstLineTop(static_cast<int>(lines.size()), fontHeight, rowSpacing, height);
    std::vector<Tovk::sGuiRenderQuad> quads;
    for (const sTextLine& line : lines)
    {
        // floor keeps the rounding in one direction when a line is wider than the image: -3 / 2.0
        // becomes -2, where integer division would give -1.
        const int x = static_cast<int>(std::floor((width - line.mWidth) / 2.0));
        quads.assign(line.mCount, Tovk::sGuiRenderQuad());
        if (line.mCount > 0)
            font.processString(text.c_str() + line.mStart, quads.data(), line.mCount);
        for (const Tovk::sGuiRenderQuad& quad : quads)
        {
            const int blockWidth = static_cast<int>(quad.x1 - quad.x0);
            const int blockHeight = static_cast<int>(quad.y1 - quad.y0);
            if (blockWidth <= 0 || blockHeight <= 0)
                continue;
            const int left = x + static_cast<int>(quad.x0);
            // Quad heights count upward from the line's bottom while rows count downward: with a
            // font height of 20, a y1 of 15 starts 5 rows below the line's top.
            const int top = y + (fontHeight - static_cast<int>(quad.y1));
            const int sourceX = static_cast<int>(quad.s0 * glyphs.mWidth);
            const int sourceY = static_cast<int>(quad.t0 * glyphs.mHeight);
            // A glyph across an edge is dropped whole, which lets the copy loops run without a
            // check per pixel.
            if (left < 0 || top < 0 || left + blockWidth > width || top + blockHeight > height)
                continue;
            if (sourceX < 0 || sourceY < 0 || sourceX + blockWidth > glyphs.mWidth ||
                sourceY + blockHeight > glyphs.mHeight)
                continue;
            for (int row = 0; row < blockHeight; ++row)
            {
                const std::uint8_t* source =
                    glyphs.mPixels + (static_cast<std::size_t>(sourceY + row) * glyphs.mWidth + sourceX) *
                                         glyphs.mBytesPerPixel;
                // Flips the rows: at a height of 64, row 0 from the top is stored as row 63.
                std::uint8_t* target =
                    texture + (static_cast<std::size_t>(height - 1 - (top + row)) * width + left) * 4;
                for (int column = 0; column < blockWidth;
                     ++column, source += glyphs.mBytesPerPixel, target += 4)
                {
                    std::uint8_t pixel[4] = {255, 255, 255, source[0]};
                    if (glyphs.mBytesPerPixel == 4)
                        for (int k = 0; k < 4; ++k)
                            pixel[k] = source[k];
                    const int a = pixel[3];
                    // More than a shortcut: blending with a = 0 would still darken the target, 200
                    // * 255 / 256 being 199.
                    if (a == 0)
                        continue;
                    for (int k = 0; k < 4; ++k)
                        target[k] = static_cast<std::uint8_t>((pixel[k] * a + target[k] * (255 - a)) / 256);
                }
            }
        }
        y += fontHeight + rowSpacing;
    }
}

} // namespace TextTexture
