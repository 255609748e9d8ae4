/*
 * Draws one tile of an image that is laid out as a grid. The content size doubles as the tile
 * size, so the number of columns and rows follows from the image and the widget's size and is
 * worked out anew at each call. The index setters store a column and row in mTile, which draw
 * turns into texture coordinates. Set the image and size before an index, since the setters use
 * the grid as it is at that moment.
 */
#include "Core/gui/widgets/cAnimSprite.h"

#include "Core/gui/render/cGuiRenderer.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/object/cClassRegistration.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Tovk
{

cAnimSprite::cAnimSprite()
{
    init();
    setContentSize({1.0f, 1.0f});
}

cAnimSprite::cAnimSprite(const char* image, const sGuiVec2& tileSize)
{
    init();
    setImage(image);
    setContentSize(tileSize);
}

cAnimSprite::cAnimSprite(cImage* image, const sGuiVec2& tileSize)
{
    init();
    setImage(image);
    setContentSize(tileSize);
}

cAnimSprite::cAnimSprite(const char* image)
{
    init();
    setImage(image);
    // The whole image becomes a single tile; without an image the content size is left alone.
    if (mImage)
        setContentSize({float(mImage->getWidth()), float(mImage->getHeight())});
}

// Shared by the constructors: centres the anchor and makes the sprite inactive.
void cAnimSprite::init()
{
    setAnchorPoint({0.5f, 0.5f});
    setActive(false);
}

void cAnimSprite::registerClass()
{
    cAttributes file;
    file.groupName = "Appearance";
    file.flags = cAttributes::kFileName;
    cAttributes animation;
    animation.groupName = "Animation";
    Reflect::begin();
    Reflect::property("ImageFilename", &cAnimSprite::getImageFilename, &cAnimSprite::setImageFilename, false,
                      file);
    Reflect::property("TileIndex", &cAnimSprite::getTileIndex, &cAnimSprite::setTileIndex, false, animation);
    Reflect::property("TileIndexScalar", &cAnimSprite::getTileIndexScalar, &cAnimSprite::setTileIndexScalar,
                      false, animation);
    Reflect::property("UVOffset", &cAnimSprite::getUVOffset, &cAnimSprite::setUVOffset, false, animation);
}

void cAnimSprite::setImage(const char* name)
{
    setImage(GuiWidgetImage(name));
}

std::string cAnimSprite::getImageFilename() const
{
    return GuiResourceName(mImage.get());
}

int cAnimSprite::tilesAcross(float sheet, float tile)
{
    // A tile without extent fits no whole number of times; the sheet then counts as having none.
    if (!(tile > 0.0f))
        return 0;
    // Rounds to the nearest count, so a sheet slightly off a multiple still works: 250 / 64 is
    // about 3.9 and gives 4 tiles. The cap avoids converting a float too large for int, which is
    // undefined.
    const float tiles = std::floor(sheet / tile + 0.5f);
    return tiles < float(INT_MAX) ? int(tiles) : INT_MAX;
}

int cAnimSprite::getColumnCount() const
{
    // Without an image the sheet measures 0, which gives 0 columns.
    return tilesAcross(mImage ? float(mImage->getWidth()) : 0.0f, getContentSize().x);
}

int cAnimSprite::getRowCount() const
{
    return tilesAcross(mImage ? float(mImage->getHeight()) : 0.0f, getContentSize().y);
}

void cAnimSprite::setTileIndex(const sGuiVec2& tile)
{
    // At least 1, because a remainder by zero is undefined; with a single column every x becomes
    // 0.
    const int columns = std::max(getColumnCount(), 1);
    const int rows = std::max(getRowCount(), 1);
    // C++'s remainder keeps the dividend's sign, which is what the sheet wants.
    mTile.x = float(int(std::floor(tile.x)) % columns);
    mTile.y = float(int(std::floor(tile.y)) % rows);
}

void cAnimSprite::setTileIndexInt(int index)
{
    const int columns = getColumnCount();
    // With no grid to divide by, the first tile is chosen.
    if (columns < 1)
    {
        mTile = {0.0f, 0.0f};
        return;
    }
    // Counts along the rows: index 6 in 4 columns gives row 1 and column 6 - 4 = 2. The row is not
    // wrapped at getRowCount.
    const int row = index / columns;
    mTile = {float(index - row * columns), float(row)};
}

float cAnimSprite::getTileIndexScalar() const
{
    // Reverses setTileIndexInt while the grid is unchanged: column 2, row 1 and 4 columns give 6.
    // Without columns only the x part remains.
    return mTile.x + mTile.y * float(getColumnCount());
}

void cAnimSprite::draw(cGuiRenderer* renderer)
{
    if (!mImage)
        return;
    const float w = float(mImage->getWidth());
    const float h = float(mImage->getHeight());
    const sGuiVec2 tile = getContentSize();
    sGuiRenderQuad quad;
    quad.x1 = tile.x;
    quad.y1 = tile.y;
    // The offset is in image pixels, hence the division by the width. For a 256 pixel image, 64
    // pixel tiles, column 1, no offset and scale 1, s runs from 0.25 to 0.5. The scale multiplies
    // the offset too.
    quad.s0 = (mUVOffset.x / w + mTile.x * tile.x / w) * mUVScale.x;
    quad.s1 = (mUVOffset.x / w + (mTile.x + 1.0f) * tile.x / w) * mUVScale.x;
    quad.t0 = (mUVOffset.y / h + mTile.y * tile.y / h) * mUVScale.y;
    quad.t1 = (mUVOffset.y / h + (mTile.y + 1.0f) * tile.y / h) * mUVScale.y;
    renderer->draw(&quad, 1, mImage.get(), GuiHoverColor(this), getOpacity(), _getMaterialToUse(), 0.0f);
}

} // namespace Tovk
