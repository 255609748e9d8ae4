#pragma once

#include "cGlyphBitmap.h"

#include <filesystem>
#include <string>
#include <vector>

/// One font to bake, as the font list gives it.
struct sFontRequest
{
    std::string file; ///< Path of the font file under the output folder, "fonts/font.fnt".
    int size = 24;    ///< Pixel height of the face.
    int outline = 2;  ///< Pixels of dark outline around every glyph.
    int pageWidth = 256;
    std::vector<unsigned> codePoints;
};

/// Rasterises a TrueType face into the game's bitmap fonts (an XML description, its page, and the
/// extra file whose glyphs 1 and 2 are the gem and experience pictures) and into fixed fonts (a
/// character list and a strip whose glyph boxes are parted by a key colour).
class cFontBaker
{
public:
    /// Key colour of fixed-font strips, RGBA: opaque magenta appears in no glyph.
    static constexpr uint32_t kKeyColour = 0xFF00FFFF;

    /// Reads the face; false when it is not a font file.
    bool loadFace(const std::filesystem::path& path, std::string& error);

    bool bakeBitmapFont(const sFontRequest& request, const std::filesystem::path& outputRoot,
                        std::string& error);
    bool bakeFixedFont(const sFontRequest& request, const std::filesystem::path& outputRoot,
                       std::string& error);

    /// The code points of a named set: "latin" (printable ASCII and Latin-1) or "digits".
    static std::vector<unsigned> characterSet(const std::string& name);

private:
    struct sGlyph
    {
        unsigned codePoint = 0;
        cGlyphBitmap bitmap;
        int xOffset = 0; ///< From the pen to the bitmap's left edge.
        int yOffset = 0; ///< From the top of the line to the bitmap's top edge.
        int xAdvance = 0;
        int x = 0;
        int y = 0;
    };
    struct sMetrics
    {
        float scale = 0.0f;
        int lineHeight = 0;
        int base = 0;
    };

    sMetrics metrics(const sFontRequest& request) const;
    std::vector<sGlyph> rasterise(const sFontRequest& request, const sMetrics& metrics) const;

    std::vector<unsigned char> mFaceData;
    struct sFace;
    std::shared_ptr<sFace> mFace;
};
