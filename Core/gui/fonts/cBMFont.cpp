/*
 * Turns an XML font description into glyph records, a code point index and a kerning table, and
 * uses them to measure UTF-8 text and lay it out as textured quads. Code points lead through
 * mGlyphIndex to mGlyphs, and each glyph holds a range in mKernings, so glyphs must be read before
 * kernings. A main font file also loads its companion extra font and, if that has a picture and
 * glyphs, merges them into its own tables and page.
 */
#include "Core/gui/fonts/cBMFont.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"
#include "Core/gui/resources/GuiResourceTable.h"

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr unsigned kMaxCodePoint = 0xFFFF;
constexpr const char* kExtraSuffix = "x";
/// Pixel values of a font file are kept to this magnitude, so that sums over long texts stay exact.
constexpr int kMaxMetric = 1 << 15;

// A missing element or attribute reads as 0, as pugixml's null handles give default values.
int metric(const pugi::xml_node& element, const char* name)
{
    return std::clamp(element.attribute(name).as_int(), -kMaxMetric, kMaxMetric);
}

// Totals are summed in 64 bits and saturate here instead of wrapping.
int clampToInt(long long value)
{
    return int(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Carries the first character only while sorting; the final table drops it, because the glyph's
// range already implies it.
struct sKerningEntry
{
    unsigned first;
    cBMFont::sKerning second;
};

/// The image resource of that name as a page: an existing one is used as it is; a new one is
/// added and loaded, buffered when its pixels are needed later.
shared_ptr<cImage> findOrLoadPage(const std::string& path, bool buffered, bool onlyWhenNew)
{
    if (cGuiResource* existing = GuiResourceTable::find(path.c_str()))
    {
        // The type is checked before the cast, since the name may belong to another kind of
        // resource; the font then has no page.
        if (existing->getType() != eGuiResourceType::Image)
            return nullptr;
        cImage* image = static_cast<cImage*>(existing);
        // An extra font needs its picture loaded for the merge, so it passes false here; a main
        // font leaves an existing, unloaded image as it is.
        if (!onlyWhenNew && !image->isLoaded())
        {
            image->setBuffered(buffered);
            GuiResourceTable::load(image);
        }
        return image;
    }
    cGuiResource* added = GuiResourceTable::add(eGuiResourceType::Image, path.c_str());
    if (!added || added->getType() != eGuiResourceType::Image)
        return nullptr;
    cImage* image = static_cast<cImage*>(added);
    // The flag is set ahead of load() so that it applies to this very load.
    image->setBuffered(buffered);
    GuiResourceTable::load(image);
    return image;
}
} // namespace

cBMFont::cBMFont(const char* name) : cFont(name, eGuiResourceType::BMFont), mGlyphIndex(new int[kCodePoints])
{
    // new int[] leaves the table uninitialised, and any value that is not negative would be taken
    // for a glyph record.
    clearGlyphIndex();
}

void cBMFont::clearGlyphIndex()
{
    std::fill(mGlyphIndex.get(), mGlyphIndex.get() + kCodePoints, -1);
}

// Page files are named relative to the font's own folder: folder "fonts" and file "a.png" give
// "fonts/a.png".
std::string cBMFont::pagePath(const char* file) const
{
    std::string folder;
    cFileManager::splitPath(getNameString(), &folder, nullptr, nullptr);
    return folder.empty() ? std::string(file) : folder + "/" + file;
}

bool cBMFont::load(void* data, unsigned size)
{
    if (isLoaded())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "resoure already loaded");
        return false;
    }
    if (!data || size == 0)
        return false;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    if (!parsed || !doc.first_child())
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "canot parse %s (not a valid xml)",
                             getName());
        return false;
    }
    pugi::xml_node font = doc.child("font");
    if (font)
        loadFontFile(font);
    else
        loadExtraFile(doc.child("font_extra"));
    setLoaded(true);
    return true;
}

void cBMFont::loadExtraFile(const pugi::xml_node& extra)
{
    mExtraSpacing = metric(extra, "extraSpacingX");
    // Buffered, because processExtra() later copies from this picture's pixels.
    if (const char* file = extra.child("image").attribute("file").as_string(nullptr))
        mPage = findOrLoadPage(pagePath(file), true, false);
    mRowSpacing = metric(extra.child("common"), "rowSpacing");
    readGlyphs(extra.child("chars"), true);
}

void cBMFont::loadFontFile(const pugi::xml_node& font)
{
    // A font "fonts/a" looks for "fonts/ax". A font_extra root takes the other branch of load(),
    // so it looks for no companion of its own.
    std::string extraName = getNameString() + kExtraSuffix;
    cGuiResource* extraResource = GuiResourceTable::loadByName(eGuiResourceType::BMFont, extraName.c_str());
    // A name taken by a resource of another kind is no extra font.
    cBMFont* extra = extraResource && extraResource->getType() == eGuiResourceType::BMFont
                         ? static_cast<cBMFont*>(extraResource)
                         : nullptr;
    // Decided before the page is loaded, because the merge writes into the page's pixels and so
    // needs them buffered.
    bool merge =
        extra && extra->getImage() && extra->getImage()->getHeight() != 0 && extra->getGlyphCount() > 0;

    pugi::xml_node common = font.child("common");
    // Must be set before readGlyphs(), which measures glyph offsets from the line height.
    mLineHeight = metric(common, "lineHeight");
    mBase = metric(common, "base");
    if (const char* file = font.child("pages").child("page").attribute("file").as_string(nullptr))
        mPage = findOrLoadPage(pagePath(file), merge, true);
    readGlyphs(font.child("chars"), false);
    readKernings(font.child("kernings"));
    // Comes last: the extra records are appended behind the font's own, whose kerning ranges are
    // set by then.
    if (merge)
        processExtra(extra);
}

void cBMFont::readGlyphs(const pugi::xml_node& chars, bool extraForm)
{
    // The records are sized by the elements present; the file's "count" may say anything.
    for (pugi::xml_node element : chars.children("char"))
    {
        unsigned id = element.attribute("id").as_uint();
        if (id > kMaxCodePoint)
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Invalid char id:%d in %s", int(id),
                                 getName());
            continue;
        }
        sGlyph glyph;
        glyph.x = metric(element, "x");
        glyph.y = metric(element, "y");
        glyph.width = metric(element, "width");
        glyph.height = metric(element, "height");
        glyph.xOffset = metric(element, "xoffset");
        int fileYOffset = metric(element, "yoffset");
        // Files measure downwards from the top of the line, records upwards from its bottom. With
        // line height 32, file offset 6 and height 20 the result is 32 - 6 - 20 = 6; the extra
        // form has no line height in it and gives -26.
        glyph.yOffset = extraForm ? -glyph.height - fileYOffset : mLineHeight - fileYOffset - glyph.height;
        glyph.xAdvance = metric(element, "xadvance");
        // For a repeated id the later record wins; the earlier one stays in mGlyphs but is no
        // longer reached.
        mGlyphIndex[id] = int(mGlyphs.size());
        mGlyphs.push_back(glyph);
    }
}

void cBMFont::readKernings(const pugi::xml_node& kernings)
{
    std::vector<sKerningEntry> entries;
    for (pugi::xml_node element : kernings.children("kerning"))
    {
        unsigned first = element.attribute("first").as_uint();
        // A pair is kept only for a first character that the font has: it hangs on that glyph.
        if (first > kMaxCodePoint || mGlyphIndex[first] < 0)
            continue;
        sKerning kerning;
        kerning.second = uint16_t(element.attribute("second").as_uint());
        kerning.amount = int16_t(element.attribute("amount").as_int());
        entries.push_back({first, kerning});
    }
    // Sorting puts all pairs of one first character side by side, so two indices can describe
    // them. Being stable, it keeps file order, and the earliest of duplicate pairs is the one
    // getKerning() finds.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const sKerningEntry& a, const sKerningEntry& b) { return a.first < b.first; });
    mKernings.clear();
    mKernings.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i)
    {
        sGlyph& glyph = mGlyphs[size_t(mGlyphIndex[entries[i].first])];
        // Sorted first characters 65, 65, 86 give glyph 65 the range 0..1 and glyph 86 the range
        // 2..2; both ends are inclusive.
        if (glyph.firstKerning < 0)
            glyph.firstKerning = int(i);
        glyph.lastKerning = int(i);
        mKernings.push_back(entries[i].second);
    }
}

bool cBMFont::unload()
{
    mLineHeight = 0;
    mBase = 0;
    mExtraSpacing = 0;
    mRowSpacing = 0;
    // The index must be cleared along with the glyphs, or its entries would point past the emptied
    // vector.
    clearGlyphIndex();
    mGlyphs.clear();
    mKernings.clear();
    mPage = nullptr;
    setLoaded(false);
    return true;
}

// The pointer leads into mGlyphs, so it must not be kept across a load, merge or unload.
const cBMFont::sGlyph* cBMFont::findGlyph(unsigned codePoint) const
{
    if (codePoint >= kMaxCodePoint)
        return nullptr;
    int index = mGlyphIndex[codePoint];
    return index < 0 ? nullptr : &mGlyphs[size_t(index)];
}

int cBMFont::getKerning(int first, int second) const
{
    int index = mGlyphIndex[unsigned(first) % kCodePoints];
    if (index < 0)
        return 0;
    const sGlyph& glyph = mGlyphs[size_t(index)];
    if (glyph.firstKerning < 0)
        return 0;
    // Scans just the first glyph's own pairs, comparing the second character in 16 bits as it is
    // stored.
    for (int k = glyph.firstKerning; k <= glyph.lastKerning; ++k)
        if (mKernings[size_t(k)].second == uint16_t(second))
            return mKernings[size_t(k)].amount;
    return 0;
}

int cBMFont::getWidth(unsigned codePoint) const
{
    const sGlyph* glyph = findGlyph(codePoint);
    return glyph ? glyph->xAdvance : mBase;
}

// Counts code points, not bytes, and stops early at the terminating zero. The result is the sum of
// advances and kernings, not the extent of the drawn pixels.
int cBMFont::getWidth(const char* text, unsigned count)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    long long width = 0;
    unsigned previous = 0;
    for (unsigned i = 0; i < count && *p; ++i)
    {
        unsigned codePoint = 0;
        p = utf8Codepoint(p, &codePoint);
        // Kerning belongs to a pair, so the first character has none.
        if (i > 0)
            width += getKerning(int(previous), int(codePoint));
        width += getWidth(codePoint);
        previous = codePoint;
    }
    return clampToInt(width);
}

// Fills all `count` quads, one per code point. The pen moves by the same kernings and advances
// that getWidth() adds up, so the two must be changed together.
void cBMFont::processString(const char* text, sGuiRenderQuad* quads, unsigned count)
{
    unsigned i = 0;
    if (mPage)
    {
        const float pageWidth = float(mPage->getWidth());
        const float pageHeight = float(mPage->getHeight());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
        long long pen = 0;
        unsigned previous = 0;
        for (; i < count && *p; ++i)
        {
            unsigned codePoint = 0;
            p = utf8Codepoint(p, &codePoint);
            if (i > 0)
                pen += getKerning(int(previous), int(codePoint));
            previous = codePoint;
            const sGlyph* glyph = findGlyph(codePoint);
            if (!glyph)
            {
                // A character the font lacks gets an empty quad but still takes up mBase, which
                // keeps quad indices in step with the text.
                quads[i] = sGuiRenderQuad();
                pen += mBase;
                continue;
            }
            sGuiRenderQuad& quad = quads[i];
            quad.x0 = float(pen + glyph->xOffset);
            quad.y0 = float(glyph->yOffset);
            quad.x1 = quad.x0 + float(glyph->width);
            quad.y1 = quad.y0 + float(glyph->height);
            // Pixels become fractions of the page: x 64 and width 16 on a page 256 wide give 0.25
            // and 0.3125.
            quad.s0 = float(glyph->x) / pageWidth;
            quad.t0 = float(glyph->y) / pageHeight;
            quad.s1 = float(glyph->x + glyph->width) / pageWidth;
            quad.t1 = float(glyph->y + glyph->height) / pageHeight;
            pen += glyph->xAdvance;
        }
    }
    // Clears the quads behind a short text, or all of them when there is no page, so no old
    // contents remain.
    for (; i < count; ++i)
        quads[i] = sGuiRenderQuad();
}

void cBMFont::processExtra(cBMFont* extra)
{
    cImage* page = mPage.get();
    cImage* extraPage = extra ? extra->getImage() : nullptr;
    // The extra picture must fit inside the page, which also keeps dx and dy below from going
    // negative.
    if (!extra || !extra->isLoaded() || extra->mGlyphs.empty() || !page || !extraPage ||
        page->getWidth() == 0 || extraPage->getWidth() == 0 || page->getWidth() < extraPage->getWidth() ||
        page->getHeight() < extraPage->getHeight())
        return;
    mRowSpacing = extra->mRowSpacing;
    const int ownCount = int(mGlyphs.size());
    // Extra records follow the font's own, so with 100 own glyphs extra record 3 becomes 103. An
    // extra glyph replaces an own glyph of the same code point.
    for (unsigned codePoint = 0; codePoint < kCodePoints; ++codePoint)
        if (extra->mGlyphIndex[codePoint] >= 0)
            mGlyphIndex[codePoint] = extra->mGlyphIndex[codePoint] + ownCount;
    // Offset of the bottom-right corner: a 128 pixel wide picture on a 512 pixel wide page starts
    // at x 384.
    const int dx = page->getWidth() - extraPage->getWidth();
    const int dy = page->getHeight() - extraPage->getHeight();
    for (sGlyph glyph : extra->mGlyphs)
    {
        glyph.x += dx;
        glyph.y += dy;
        // The extra glyphs' kerning ranges point into the extra font's own table.
        glyph.firstKerning = -1;
        glyph.lastKerning = -1;
        mGlyphs.push_back(glyph);
    }
    // Runs after the append, so the spacing widens own and extra glyphs alike.
    for (sGlyph& glyph : mGlyphs)
        glyph.xAdvance += extra->mExtraSpacing;

    unsigned char* pixels = static_cast<unsigned char*>(page->getBuffer());
    const unsigned char* extraPixels = static_cast<const unsigned char*>(extraPage->getBuffer());
    // The copy below counts four bytes per pixel and rows as wide as the image itself, hence the
    // tests on format and parent.
    if (!pixels || !extraPixels || page->getFormat() != eImageFormat::RGBA8 ||
        extraPage->getFormat() != eImageFormat::RGBA8 || page->getParent() || extraPage->getParent())
        return;
    const size_t rowBytes = size_t(extraPage->getWidth()) * 4;
    // Each row lands dy rows down and dx pixels in. With dx and dy 384 on a page 512 wide, row 0
    // goes to byte (384 * 512 + 384) * 4 = 787968.
    for (int row = 0; row < extraPage->getHeight(); ++row)
        std::memcpy(pixels + (size_t(row + dy) * size_t(page->getWidth()) + size_t(dx)) * 4,
                    extraPixels + size_t(row) * rowBytes, rowBytes);
    // Follows the copy, so that the upload includes the extra pixels.
    page->upload();
}

} // namespace Tovk
