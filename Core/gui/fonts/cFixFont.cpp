/*
 * Builds a bitmap font by scanning a picture. Loading finds the page image through findPage, then
 * scanGlyphs walks its pixels and gives each byte of the font data the next glyph rectangle in
 * reading order. Measuring and processString only read the glyph table and row height which that
 * scan fills, so a successful load has to come first. The page is an image resource held in mPage;
 * unload also unloads that image and drops the pointer, so the next load looks it up again.
 */
#include "Core/gui/fonts/cFixFont.h"

#include "Core/engine/cLogger.h"
#include "Core/gui/resources/GuiResourceTable.h"

#include <cstdint>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Gui";
constexpr const char* kPageExtension = ".png";

/// The page's pixels as 32-bit values, rows from the top.
class cPagePixels
{
public:
    cPagePixels(const void* pixels, int width, int height)
        : mPixels(static_cast<const unsigned char*>(pixels)), mWidth(width), mHeight(height)
    {
    }
    // The caller keeps x and y inside the page and the format at four bytes per pixel. The copy
    // avoids reading a byte buffer through a wider pointer, and byte order does not matter because
    // values are only compared for equality.
    uint32_t at(int x, int y) const
    {
        uint32_t value;
        std::memcpy(&value, mPixels + (size_t(y) * size_t(mWidth) + size_t(x)) * 4, 4);
        return value;
    }
    int width() const { return mWidth; }
    int height() const { return mHeight; }

private:
    const unsigned char* mPixels;
    int mWidth;
    int mHeight;
};
} // namespace

cFixFont::cFixFont(const char* name) : cFont(name, eGuiResourceType::FixFont) {}

bool cFixFont::load(void* data, unsigned size)
{
    if (isLoaded())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "resoure already loaded");
        return false;
    }
    if (!data)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "resource file not found:%s", getName());
        return false;
    }
    // A page found by an earlier attempt whose scan failed is still in mPage and is used again
    // without a search.
    if (!mPage && !findPage())
        return false;
    if (!scanGlyphs(static_cast<const unsigned char*>(data), size))
        return false;
    setLoaded(true);
    return true;
}

bool cFixFont::findPage()
{
    std::string path = getNameString();
    size_t dot = path.find_last_of('.');
    size_t slash = path.find_last_of('/');
    // Only a dot after the last slash starts an extension: "fonts/small.fnt" becomes
    // "fonts/small.png", while "fonts.v2/small" keeps its dot and becomes "fonts.v2/small.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    path += kPageExtension;
    cGuiResource* resource = GuiResourceTable::find(path.c_str());
    if (!resource)
    {
        resource = GuiResourceTable::add(eGuiResourceType::Image, path.c_str());
        if (resource && resource->getType() == eGuiResourceType::Image)
        {
            cImage* image = static_cast<cImage*>(resource);
            // Set before the load because scanGlyphs later reads the pixels back through
            // getBuffer.
            image->setBuffered(true);
            GuiResourceTable::load(image);
            image->setFilter(eImageFilter::Point, eImageFilter::Point);
        }
    }
    // An entry already in the table under this path may be of another type, so the type is checked
    // before the cast.
    if (!resource || resource->getType() != eGuiResourceType::Image)
        return false;
    mPage = static_cast<cImage*>(resource);
    return true;
}

bool cFixFont::scanGlyphs(const unsigned char* characters, unsigned count)
{
    // The glyphs are found in the page's pixels; a page that did not load has none to read.
    const void* buffer = mPage->getBuffer();
    if (!mPage->isLoaded() || !buffer || mPage->getFormat() != eImageFormat::RGBA8 ||
        mPage->getWidth() <= 0 || mPage->getHeight() <= 0)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "fixfont, invalid image:%s", getName());
        return false;
    }
    cPagePixels page(buffer, mPage->getWidth(), mPage->getHeight());
    // The corner pixel defines the separator colour, so it can never belong to a glyph. Only the
    // topmost line of a row is tested for separators; a glyph therefore needs non-key pixels along
    // its whole top edge.
    const uint32_t key = page.at(0, 0);
    int column = 0;
    while (column < page.width() && page.at(column, 0) == key)
        ++column;
    if (column >= page.width())
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "fixfont, invalid image:%s", getName());
        return false;
    }
    // The height is measured once, down the first glyph's left column, and applies to every row.
    // If pixels 0 to 11 differ from the key and pixel 12 matches, it is 12 and the next row starts
    // at y 13.
    int rowHeight = 0;
    while (rowHeight < page.height() && page.at(column, rowHeight) != key)
        ++rowHeight;
    mRowHeight = rowHeight;

    for (sGlyph& glyph : mGlyphs)
        glyph = sGlyph();
    // Starts past the corner pixel, which is the key by definition; later rows start at x 0.
    int x = 1;
    int y = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned char c = characters[i];
        bool found = false;
        while (!found)
        {
            if (y >= page.height())
                break;
            if (x >= page.width())
            {
                x = 0;
                y += rowHeight + 1;
                continue;
            }
            if (page.at(x, y) == key)
                ++x;
            else
                found = true;
        }
        if (!found)
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                 "Image %s with font is corrupt near character %c", getName(), c);
            return false;
        }
        // A key pixel must close the glyph on its right; one that runs to the page edge is
        // rejected.
        int end = x;
        while (end < page.width() && page.at(end, y) != key)
            ++end;
        if (end >= page.width())
        {
            cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                                 "Image %s with font is corrupt near character %c", getName(), c);
            return false;
        }
        // A glyph over columns 5 to 11 has x 5 and end 12, so width 7, and the search resumes at
        // 13. A character listed twice keeps its last rectangle.
        mGlyphs[c] = {x, y, end - x, rowHeight};
        x = end + 1;
    }
    return true;
}

bool cFixFont::unload()
{
    if (mPage)
        mPage->unload();
    mPage = nullptr;
    setLoaded(false);
    return true;
}

int cFixFont::getWidth(unsigned char c) const
{
    return mGlyphs[c].width != 0 ? mGlyphs[c].width : mGlyphs[kSpace].width;
}

int cFixFont::getWidth(const char* text, unsigned count)
{
    int width = 0;
    for (unsigned i = 0; i < count; ++i)
        width += getWidth(static_cast<unsigned char>(text[i]));
    return width;
}

void cFixFont::processString(const char* text, sGuiRenderQuad* quads, unsigned count)
{
    const float pageWidth = mPage ? float(mPage->getWidth()) : 1.0f;
    const float pageHeight = mPage ? float(mPage->getHeight()) : 1.0f;
    const float y0 = float(getRowSpacing()) * 0.5f;
    int pen = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        // A character without a glyph has an all-zero rectangle, so its quad has no width, yet the
        // pen still advances by the space's width through getWidth.
        const sGlyph& glyph = mGlyphs[static_cast<unsigned char>(text[i])];
        sGuiRenderQuad& quad = quads[i];
        quad.x0 = float(pen);
        quad.y0 = y0;
        quad.x1 = float(pen + glyph.width);
        quad.y1 = y0 + float(mRowHeight);
        quad.s0 = float(glyph.x) / pageWidth;
        quad.t0 = float(glyph.y) / pageHeight;
        quad.s1 = float(glyph.x + glyph.width) / pageWidth;
        quad.t1 = float(glyph.y + glyph.height) / pageHeight;
        pen += getWidth(static_cast<unsigned char>(text[i]));
    }
}

} // namespace Tovk
