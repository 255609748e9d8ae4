#pragma once

#include "Core/gui/resources/cImage.h"
#include "Core/gui/widgets/cWidget.h"

#include <string>

namespace Tovk
{

/// One tile of a sprite sheet whose tiles have the widget's content size, chosen by column and row or
/// by a running index (row by row). Tweening "TileIndexScalar" plays the sheet. Anchored at its
/// centre; it takes no input.
class cAnimSprite : public cWidget
{
    TOVK_OBJECT(cAnimSprite, cWidget)

public:
    /// Content size (1, 1), no image.
    cAnimSprite();
    /// Tiles of `tileSize`.
    cAnimSprite(const char* image, const sGuiVec2& tileSize);
    cAnimSprite(cImage* image, const sGuiVec2& tileSize);
    /// One tile: the whole image.
    explicit cAnimSprite(const char* image);

    static void registerClass();

    void draw(cGuiRenderer* renderer) override;

    /// Stores the image only; the tile size stays.
    void setImage(cImage* image) { mImage = image; }
    void setImage(const char* name);
    cImage* getImage() const { return mImage.get(); }
    std::string getImageFilename() const;
    void setImageFilename(const char* name) { setImage(name); }

    /// Tiles across and down the sheet, each rounded to the nearest whole number.
    int getColumnCount() const;
    int getRowCount() const;

    /// Column and row, each wrapped into the sheet keeping the sign of the value (-1 stays -1).
    void setTileIndex(const sGuiVec2& tile);
    sGuiVec2 getTileIndex() const { return mTile; }
    /// Tiles counted row by row from the top left; rows are not wrapped.
    void setTileIndexInt(int index);
    void setTileIndexScalar(float index) { setTileIndexInt(int(index)); }
    float getTileIndexScalar() const;
    /// Offset of the tile grid in image pixels.
    void setUVOffset(const sGuiVec2& offset) { mUVOffset = offset; }
    sGuiVec2 getUVOffset() const { return mUVOffset; }
    /// Factor applied to the final texture coordinates.
    void setUVScale(const sGuiVec2& scale) { mUVScale = scale; }
    sGuiVec2 getUVScale() const { return mUVScale; }

private:
    void init();
    static int tilesAcross(float sheet, float tile);

    shared_ptr<cImage> mImage;
    sGuiVec2 mTile;     ///< Column and row of the shown tile.
    sGuiVec2 mUVOffset; ///< Image pixels.
    sGuiVec2 mUVScale{1.0f, 1.0f};
};

} // namespace Tovk
