#pragma once

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/resources/cImage.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

/// A fixed font: the file lists its characters in order, and the PNG of the same name (".png" in
/// place of the extension) holds their glyphs in rows, separated by the key colour of its top-left
/// pixel. One byte is one character.
class cFixFont : public cFont
{
public:
    static constexpr unsigned kGlyphs = 256;
    static constexpr unsigned char kSpace = 32;

    struct sGlyph
    {
        int x = 0; ///< Pixels in the page picture, y from the top.
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit cFixFont(const char* name);

    bool load(void* data, unsigned size) override;
    bool unload() override;

    /// The glyph's width, or the space's when the glyph has none.
    int getWidth(unsigned char c) const;
    int getWidth(const char* text, unsigned count) override;
    int getHeight() override { return mRowHeight; }
    int getRowSpacing() override { return 0; }
    void processString(const char* text, sGuiRenderQuad* quads, unsigned count) override;
    cImage* getImage() override { return mPage.get(); }
    const sGlyph& getGlyph(unsigned char c) const { return mGlyphs[c]; }

private:
    bool findPage();
    bool scanGlyphs(const unsigned char* characters, unsigned count);

    sGlyph mGlyphs[kGlyphs];
    int mRowHeight = 0;
    shared_ptr<cImage> mPage;
};

} // namespace Tovk
