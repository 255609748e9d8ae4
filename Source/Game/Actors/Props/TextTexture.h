#pragma once
// The 3D text actor's drawing, apart from the actor so that it can be driven with any font: breaking
// a text into lines that fit a texture's width, and blending the glyphs of those lines, centred, into
// an RGBA image stored bottom row first.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovk
{
class cFont;
}

/// One line of a broken text: `count` bytes from `start`, `width` pixels wide as the line is centred.
struct sTextLine
{
    unsigned mStart = 0;
    unsigned mCount = 0;
    int mWidth = 0;
};

/// The font's page as the drawing reads it: RGBA8, or one byte of coverage per pixel (then white).
struct sGlyphImage
{
    const std::uint8_t* mPixels = nullptr; ///< Rows from the top.
    int mWidth = 0;
    int mHeight = 0;
    int mBytesPerPixel = 4;
};

namespace TextTexture
{
/// Lines no wider than textureWidth - 10 where a break is possible. A line ends after '\n' or '\r'
/// and the '\r's that follow it; a long line breaks after the spaces before its last word (the
/// spaces stay on the line but not in its width); a word too long for a line is split before the
/// character that overflows.
std::vector<sTextLine> breakLines(Tovk::cFont& font, const std::string& text, int textureWidth);

/// Top row of the first line: the lines, each as tall as the font's height plus its row spacing,
/// centred on the texture's height.
int firstLineTop(int lineCount, int fontHeight, int rowSpacing, int textureHeight);

/// Blends every glyph that fits wholly inside the texture and the font image over `texture`
/// (width x height RGBA, bottom row first): each channel becomes (src a + dst (255 - a)) / 256.
void drawLines(Tovk::cFont& font, const std::string& text, const std::vector<sTextLine>& lines,
               const sGlyphImage& glyphs, std::uint8_t* texture, int width, int height);
} // namespace TextTexture
