/*
 * Bakes two kinds of font from one TrueType face, which has to be loaded first. Both bakers then
 * take the same path: the request's size and outline give the line metrics, the wanted code points
 * are rasterised into outlined bitmaps, and these are laid out on a picture that is written as PNG
 * beside its description. The bitmap font packs its glyphs freely and records their places in XML,
 * while the fixed font sets them in rows and lets key-coloured columns mark where a box ends.
 */
#include "cFontBaker.h"

#include "cPictureGlyphs.h"

// The rectangle packer comes first: the face reader otherwise declares stand-ins for its types.
#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

// Holds the face reader's state, defined here so that the header needs no stb include. The reader
// keeps a pointer into the bytes it was started on, so `mFaceData` must stay unchanged for as long
// as this is in use.
struct cFontBaker::sFace
{
    stbtt_fontinfo info;
};

namespace
{
constexpr int kPadding = 1; ///< Free pixels between packed glyphs.
constexpr int kMaxPageHeight = 2048;
constexpr float kPictureScale = 0.9f; ///< Picture glyphs against the face's pixel height.

bool writePng(const fs::path& path, const cGlyphBitmap& bitmap)
{
    return stbi_write_png(path.string().c_str(), bitmap.width, bitmap.height, 4, bitmap.pixels.data(),
                          bitmap.width * 4) != 0;
}

bool writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

/// Places the bitmaps on a page `width` wide, each at (x, y); the smallest power-of-two height that
/// holds them, 0 when none does.
template <class Item> int packRows(std::vector<Item>& items, int width, int reserveBottom)
{
    // Starts over at double the height until everything fits. The bottom `reserveBottom` rows are
    // withheld from the packer but still count in the returned height: with 27 reserved, the first
    // try offers 37 of 64 rows.
    for (int height = 64; height <= kMaxPageHeight; height *= 2)
    {
        std::vector<stbrp_rect> rects;
        for (size_t i = 0; i < items.size(); ++i)
        {
            stbrp_rect rect{};
            rect.id = int(i);
            rect.w = items[i].bitmap.width + kPadding;
            rect.h = items[i].bitmap.height + kPadding;
            rects.push_back(rect);
        }
        std::vector<stbrp_node> nodes(static_cast<size_t>(width));
        stbrp_context context;
        stbrp_init_target(&context, width, height - reserveBottom, nodes.data(), width);
        if (!stbrp_pack_rects(&context, rects.data(), int(rects.size())))
            continue;
        for (const stbrp_rect& rect : rects)
        {
            items[size_t(rect.id)].x = rect.x;
            items[size_t(rect.id)].y = rect.y;
        }
        return height;
    }
    return 0;
}
} // namespace

bool cFontBaker::loadFace(const fs::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    mFaceData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    mFace = std::make_shared<sFace>();
    // The empty test must come first: the offset lookup reads the leading bytes of the data.
    if (mFaceData.empty() ||
        !stbtt_InitFont(&mFace->info, mFaceData.data(), stbtt_GetFontOffsetForIndex(mFaceData.data(), 0)))
    {
        error = "cannot read the font face " + path.string();
        mFace.reset();
        return false;
    }
    return true;
}

std::vector<unsigned> cFontBaker::characterSet(const std::string& name)
{
    std::vector<unsigned> codePoints;
    if (name == "digits")
    {
        for (char c : std::string(" 0123456789+-x:.,/%!"))
            codePoints.push_back(unsigned(c));
        return codePoints;
    }
    // Whatever name is not "digits" ends up here. The gap from 127 to 159 holds control codes; the
    // two ranges give 95 + 96 = 191 code points.
    for (unsigned c = 32; c < 127; ++c)
        codePoints.push_back(c);
    for (unsigned c = 160; c < 256; ++c)
        codePoints.push_back(c);
    return codePoints;
}

cFontBaker::sMetrics cFontBaker::metrics(const sFontRequest& request) const
{
    // `descent` is negative below the baseline, so subtracting it adds to the height. With ascent
    // 1600, descent -400, no gap, size 24 and outline 2 the scale is 24 / 2000 = 0.012, the base
    // 19 + 2 = 21 and the line height 24 + 4 = 28: the outline has room above and below.
    sMetrics m;
    m.scale = stbtt_ScaleForPixelHeight(&mFace->info, float(request.size));
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&mFace->info, &ascent, &descent, &lineGap);
    m.base = int(std::lround(float(ascent) * m.scale)) + request.outline;
    m.lineHeight = int(std::lround(float(ascent - descent + lineGap) * m.scale)) + 2 * request.outline;
    return m;
}

std::vector<cFontBaker::sGlyph> cFontBaker::rasterise(const sFontRequest& request, const sMetrics& m) const
{
    std::vector<sGlyph> glyphs;
    for (unsigned codePoint : request.codePoints)
    {
        // Glyph index 0 is the face's missing-glyph box; such characters are left out, so the
        // result may be shorter than the request. The space stays in regardless, for its advance.
        if (codePoint != ' ' && stbtt_FindGlyphIndex(&mFace->info, int(codePoint)) == 0)
            continue;
        int width = 0, height = 0, xoff = 0, yoff = 0;
        // A horizontal scale of 0 makes the reader use the vertical one. `yoff` runs from the
        // baseline to the mask's top row, so it is negative for ink above the baseline.
        unsigned char* coverage =
            stbtt_GetCodepointBitmap(&mFace->info, 0, m.scale, int(codePoint), &width, &height, &xoff, &yoff);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&mFace->info, int(codePoint), &advance, &bearing);
        sGlyph glyph;
        glyph.codePoint = codePoint;
        if (coverage && width > 0 && height > 0)
            glyph.bitmap = cGlyphBitmap::outlined(coverage, width, height, request.outline);
        stbtt_FreeBitmap(coverage, nullptr);
        glyph.xOffset = xoff - request.outline;
        // The outline moves the bitmap's corner up and left of the ink. With base 21, outline 2
        // and `yoff` -17 the bitmap starts 2 pixels below the top of the line.
        glyph.yOffset = m.base - request.outline + yoff;
        glyph.xAdvance = int(std::lround(float(advance) * m.scale));
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

bool cFontBaker::bakeBitmapFont(const sFontRequest& request, const fs::path& outputRoot, std::string& error)
{
    if (!mFace)
    {
        error = "no font face";
        return false;
    }
    const sMetrics m = metrics(request);
    std::vector<sGlyph> glyphs = rasterise(request, m);

    // The pictures form the extra page; the bottom of the main page stays free for them, since
    // that is where the game puts the extra page when it loads the font.
    const int pictureSize = std::max(4, int(std::lround(float(request.size) * kPictureScale)));
    cGlyphBitmap gem = PictureGlyphs::gem(pictureSize, request.outline);
    cGlyphBitmap experience = PictureGlyphs::experience(pictureSize, request.outline);
    cGlyphBitmap extraPage(gem.width + kPadding + experience.width, std::max(gem.height, experience.height));
    extraPage.blit(gem, 0, 0);
    extraPage.blit(experience, gem.width + kPadding, 0);

    // The page grows past the requested width if the pictures need it, so the strip kept free at
    // the bottom can hold them side by side.
    const int width = std::max(request.pageWidth, extraPage.width);
    const int height = packRows(glyphs, width, extraPage.height + kPadding);
    if (height == 0)
    {
        error = request.file + ": the glyphs do not fit a page " + std::to_string(width) + " pixels wide";
        return false;
    }
    cGlyphBitmap page(width, height);
    for (const sGlyph& glyph : glyphs)
        page.blit(glyph.bitmap, glyph.x, glyph.y);

    const fs::path fontPath = outputRoot / request.file;
    const std::string stem = fontPath.stem().string();
    const std::string pageName = stem + ".png";
    const std::string extraName = stem + "_extra.png";
    fs::create_directories(fontPath.parent_path());

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<font>\n";
    xml << "  <common lineHeight=\"" << m.lineHeight << "\" base=\"" << m.base << "\" scaleW=\"" << width
        << "\" scaleH=\"" << height << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << pageName << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const sGlyph& glyph : glyphs)
        xml << "    <char id=\"" << glyph.codePoint << "\" x=\"" << glyph.x << "\" y=\"" << glyph.y
            << "\" width=\"" << glyph.bitmap.width << "\" height=\"" << glyph.bitmap.height << "\" xoffset=\""
            << glyph.xOffset << "\" yoffset=\"" << glyph.yOffset << "\" xadvance=\"" << glyph.xAdvance
            << "\" page=\"0\" chnl=\"15\"/>\n";
    xml << "  </chars>\n";
    // Kernings are gathered apart because their count is written before them. Each ordered pair of
    // glyphs is looked up, so the work grows with the square of the set: 36481 lookups for 191
    // glyphs.
    std::ostringstream kernings;
    int kerningCount = 0;
    for (const sGlyph& first : glyphs)
        for (const sGlyph& second : glyphs)
        {
            int amount = int(std::lround(float(stbtt_GetCodepointKernAdvance(
                                             &mFace->info, int(first.codePoint), int(second.codePoint))) *
                                         m.scale));
            if (amount == 0)
                continue;
            kernings << "    <kerning first=\"" << first.codePoint << "\" second=\"" << second.codePoint
                     << "\" amount=\"" << amount << "\"/>\n";
            ++kerningCount;
        }
    xml << "  <kernings count=\"" << kerningCount << "\">\n" << kernings.str() << "  </kernings>\n</font>\n";

    // In the extra form a y offset is minus the height minus the distance from the bottom of the
    // line to the bottom of the picture: the pictures stand on the baseline.
    const int aboveLineBottom = m.lineHeight - m.base - request.outline;
    // With line height 28, base 21 and outline 2, `aboveLineBottom` is 5, so a picture 26 high
    // gets the y offset -31. Its outline hangs below the baseline and the square inside it rests
    // on the line.
    std::ostringstream extra;
    extra << "<?xml version=\"1.0\"?>\n<font_extra extraSpacingX=\"0\">\n";
    extra << "  <image file=\"" << extraName << "\"/>\n  <common rowSpacing=\"0\"/>\n  <chars count=\"2\">\n";
    const std::pair<unsigned, const cGlyphBitmap*> pictures[] = {{PictureGlyphs::kGem, &gem},
                                                                 {PictureGlyphs::kExperience, &experience}};
    int x = 0;
    // This walk must keep the order and spacing of the two blits above, or the ids would point at
    // the wrong pixels.
    for (auto [id, bitmap] : pictures)
    {
        extra << "    <char id=\"" << id << "\" x=\"" << x << "\" y=\"0\" width=\"" << bitmap->width
              << "\" height=\"" << bitmap->height << "\" xoffset=\"0\" yoffset=\""
              << -bitmap->height - aboveLineBottom << "\" xadvance=\"" << bitmap->width - request.outline
              << "\"/>\n";
        x += bitmap->width + kPadding;
    }
    extra << "  </chars>\n</font_extra>\n";

    if (!writeText(fontPath, xml.str()) || !writePng(fontPath.parent_path() / pageName, page) ||
        !writeText(fs::path(fontPath.string() + "x"), extra.str()) ||
        !writePng(fontPath.parent_path() / extraName, extraPage))
    {
        error = "cannot write " + fontPath.string();
        return false;
    }
    return true;
}

bool cFontBaker::bakeFixedFont(const sFontRequest& request, const fs::path& outputRoot, std::string& error)
{
    if (!mFace)
    {
        error = "no font face";
        return false;
    }
    const sMetrics m = metrics(request);
    std::vector<sGlyph> glyphs = rasterise(request, m);
    const int rowHeight = m.lineHeight;

    // Boxes of transparent black, one key column after each and one key row under each row; the
    // first column and the last stay key colour, as the reader expects.
    struct sBox
    {
        const sGlyph* glyph;
        int x, y, width;
    };
    // The boxes point into `glyphs`, which must not grow or be reordered from here on.
    std::vector<sBox> boxes;
    int x = 1;
    int y = 0;
    for (const sGlyph& glyph : glyphs)
    {
        // A box covers the advance or the ink's right end, whichever is further: advance 8, offset
        // 1 and bitmap width 9 give 10. The minimum of 1 leaves a box even to a glyph without
        // advance or ink, so boxes and characters stay in step.
        int width = std::max(1, std::max(glyph.xAdvance, glyph.xOffset + glyph.bitmap.width));
        // The extra 1 keeps the last column free: on a page 256 wide, a box of width 10 may start
        // at 245 and end at 254, leaving 255 in key colour.
        if (x + width + 1 > request.pageWidth)
        {
            x = 1;
            y += rowHeight + 1;
        }
        boxes.push_back({&glyph, x, y, width});
        x += width + 1;
    }
    cGlyphBitmap strip(request.pageWidth, y + rowHeight + 1);
    strip.fill(kKeyColour);
    std::string characters;
    for (const sBox& box : boxes)
    {
        for (int row = 0; row < rowHeight; ++row)
            std::fill(strip.at(box.x, box.y + row), strip.at(box.x, box.y + row) + size_t(box.width) * 4,
                      uint8_t(0));
        const cGlyphBitmap& bitmap = box.glyph->bitmap;
        for (int row = 0; row < bitmap.height; ++row)
            for (int column = 0; column < bitmap.width; ++column)
            {
                // Ink left of the pen is pushed to the box's edge, and pixels beyond the box or
                // the row are dropped, so that a glyph cannot overwrite the key lines that part
                // the boxes.
                int px = box.x + std::max(0, box.glyph->xOffset) + column;
                int py = box.y + box.glyph->yOffset + row;
                if (px < box.x + box.width && py >= box.y && py < box.y + rowHeight)
                    std::copy_n(bitmap.at(column, row), 4, strip.at(px, py));
            }
        // The n-th character belongs to the n-th box, so both come from the same loop. One byte is
        // kept per character; the tool's main passes code points up to 126.
        characters += char(box.glyph->codePoint);
    }
    const fs::path fontPath = outputRoot / request.file;
    fs::create_directories(fontPath.parent_path());
    fs::path pagePath = fontPath;
    pagePath.replace_extension(".png");
    if (!writeText(fontPath, characters) || !writePng(pagePath, strip))
    {
        error = "cannot write " + fontPath.string();
        return false;
    }
    return true;
}
