/*
 * Checks the quads, texture coordinates and colours of plain, nine-part and tiled sprites by
 * drawing them through the rig and reading back the recorded calls. Images are registered with the
 * rig under a name first, so sprites can take them by pointer or by file name. In the expected
 * quads y grows upwards while v grows downwards, so the bottom edge of a picture has v 1. The last
 * tests reach the same sprites through their reflected properties, by a tween and by name.
 */
#include "WidgetDrawRig.h"

#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty_string.h"

#include <cmath>

namespace widgettest
{
namespace
{

using Tovk::cAnimSprite;
using Tovk::cSprite;
using Tovk::cSprite9Patch;

using Sprites = WidgetDrawRig;

TEST_F(Sprites, SpriteDrawsTheWholeImageAtItsOwnSizeWhateverTheContentSize)
{
    // Registers the picture under its name; the constructor below finds it by that name alone.
    image("icon.png", 48, 20);
    cSprite* sprite = new cSprite("icon.png");
    root->addChild(sprite, 0);
    EXPECT_EQ(sprite->getContentSize(), (sGuiVec2{48, 20}));
    EXPECT_EQ(sprite->getAnchorPoint(), (sGuiVec2{0.5f, 0.5f}));
    EXPECT_FALSE(sprite->getActive()) << "sprites take no input";
    EXPECT_EQ(sprite->getImageFilename(), "icon.png");

    // Changes the layout size only: the quad checked below still measures 48 x 20.
    sprite->setContentSize({10, 10});
    sprite->setColor({0.5f, 1.0f, 0.25f});
    sprite->setOpacity(0.75f);
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].quads.size(), 1u);
    expectQuad(calls[0].quads[0], 0, 0, 48, 20, 0, 0, 1, 1);
    EXPECT_EQ(calls[0].color, (Tovk::sGuiColor3f{0.5f, 1.0f, 0.25f}));
    EXPECT_EQ(calls[0].opacity, 0.75f);

    // The cast picks the overload for an image, as a bare nullptr could also stand for a file name
    // pointer.
    sprite->setImage(static_cast<Tovk::cImage*>(nullptr));
    EXPECT_EQ(sprite->getContentSize(), (sGuiVec2{10, 10})) << "no image leaves the size";
    EXPECT_TRUE(drawQuads().empty());
}

TEST_F(Sprites, HoveredSpritesPulseTheirColour)
{
    cSprite* sprite = new cSprite(image("icon.png", 4, 4));
    root->addChild(sprite, 0);
    manager->setHoveredWidget(sprite);
    manager->update(0.1f);
    // After 0.1 s this is 0.88 + 0.12 x sin(0.8), about 0.966. The sprite's colour was not set, so
    // its red equals the pulse itself.
    const float pulse = 0.88f + 0.12f * std::sin(8.0f * 0.1f);
    ASSERT_NEAR(manager->getHoverPulse(), pulse, 1e-5f);
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].color.r, pulse, 1e-5f);
}

TEST_F(Sprites, NinePartsKeepCornersAndStretchTheMiddle)
{
    // {rectangle size} with a 64 x 64 image -> corner width and height.
    struct sCase
    {
        float width, height, corner, cornerHeight;
    };
    // A corner is half the image, 32, but at most half the rectangle. So 100 x 40 gives 32 by 20,
    // and 50 x 40 gives 25 by 20.
    const sCase cases[] = {{100, 40, 32, 20}, {50, 40, 25, 20}, {200, 200, 32, 32}};
    Tovk::cImage* picture = image("frame.png", 64, 64);
    for (const sCase& c : cases)
    {
        root->removeAllChildren();
        cSprite9Patch* patch = new cSprite9Patch(picture, {c.width, c.height});
        root->addChild(patch, 0);
        EXPECT_EQ(patch->getContentSize(), (sGuiVec2{c.width, c.height}));
        const auto& calls = drawQuads();
        ASSERT_EQ(calls.size(), 1u) << "nine parts, one call";
        const auto& q = calls[0].quads;
        ASSERT_EQ(q.size(), 9u);
        // Corners sample a full half of the picture even when they shrink. The parts between them
        // sample the single line at 0.5, so stretching them repeats one colour along the stretch.
        const float cw = c.corner, ch = c.cornerHeight, W = c.width, H = c.height;
        expectQuad(q[0], 0, 0, cw, ch, 0, 0.5f, 0.5f, 1);         // bottom left
        expectQuad(q[1], cw, 0, W - cw, ch, 0.5f, 0.5f, 0.5f, 1); // bottom edge
        expectQuad(q[2], W - cw, 0, W, ch, 0.5f, 0.5f, 1, 1);     // bottom right
        expectQuad(q[3], 0, ch, cw, H - ch, 0, 0.5f, 0.5f, 0.5f); // left edge
        expectQuad(q[4], cw, ch, W - cw, H - ch, 0.5f, 0.5f, 0.5f, 0.5f);
        expectQuad(q[5], W - cw, ch, W, H - ch, 0.5f, 0.5f, 1, 0.5f);
        expectQuad(q[6], 0, H - ch, cw, H, 0, 0, 0.5f, 0.5f); // top left
        expectQuad(q[7], cw, H - ch, W - cw, H, 0.5f, 0, 0.5f, 0.5f);
        expectQuad(q[8], W - cw, H - ch, W, H, 0.5f, 0, 1, 0.5f);
    }
    // 100 x 40: a centre column 36 wide; 50 x 40: every part but the corners is empty.
    root->removeAllChildren();
    root->addChild(new cSprite9Patch(picture, {50, 40}), 0);
    // Empty parts are still sent with zero width or height, so the nine indices keep their
    // meaning: 0, 2, 6 and 8 are the corners.
    const auto& thin = drawQuads()[0].quads;
    for (int part : {1, 3, 4, 5, 7})
        EXPECT_TRUE(thin[part].x1 - thin[part].x0 == 0.0f || thin[part].y1 - thin[part].y0 == 0.0f) << part;
}

TEST_F(Sprites, SheetTilesByColumnRowAndIndex)
{
    // A 256 x 64 sheet of 64 x 64 tiles: 4 columns, 1 row.
    cAnimSprite* sheet = new cAnimSprite(image("sheet.png", 256, 64), {64, 64});
    root->addChild(sheet, 0);
    EXPECT_EQ(sheet->getColumnCount(), 4);
    EXPECT_EQ(sheet->getRowCount(), 1);
    EXPECT_FALSE(sheet->getActive());

    struct sCase
    {
        sGuiVec2 tile;
        sGuiVec2 expected;
    };
    // Column and row wrap separately, after the fraction is cut off, and a negative index keeps
    // its sign: 6 over 4 columns is 2, -5 is -1, and row 2 over one row is 0.
    const sCase byTile[] = {{{6, 0}, {2, 0}}, {{-1, 0}, {-1, 0}}, {{3.9f, 0.5f}, {3, 0}}, {{-5, 2}, {-1, 0}}};
    for (const sCase& c : byTile)
    {
        sheet->setTileIndex(c.tile);
        EXPECT_EQ(sheet->getTileIndex(), c.expected) << c.tile.x << "," << c.tile.y;
    }
    // A single index is split by the 4 columns with division towards zero, and the row does not
    // wrap: 6 is row 1, column 2, and -5 is row -1, column -1. Row x 4 + column therefore gives
    // the same index back.
    const std::pair<int, sGuiVec2> byIndex[] = {
        {0, {0, 0}}, {3, {3, 0}}, {6, {2, 1}}, {-1, {-1, 0}}, {-5, {-1, -1}}};
    for (const auto& [index, expected] : byIndex)
    {
        sheet->setTileIndexInt(index);
        EXPECT_EQ(sheet->getTileIndex(), expected) << index;
        EXPECT_EQ(sheet->getTileIndexScalar(), float(index));
    }

    // Tile 6 lies outside the one-row sheet: drawn from v 1 to 2.
    sheet->setTileIndexInt(6);
    const auto& calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    expectQuad(calls[0].quads[0], 0, 0, 64, 64, 0.5f, 1, 0.75f, 2);

    // Offset in pixels and scale of the final coordinates: u = (16/256 + 1/4) x 2.
    sheet->setTileIndex({1, 0});
    // The offset is added before the scale applies: (0.0625 + 0.25) x 2 = 0.625 on the left and
    // (0.0625 + 0.5) x 2 = 1.125 on the right.
    sheet->setUVOffset({16, 0});
    sheet->setUVScale({2, 1});
    expectQuad(drawQuads()[0].quads[0], 0, 0, 64, 64, (16.0f / 256 + 0.25f) * 2, 0, (16.0f / 256 + 0.5f) * 2,
               1);
}

TEST_F(Sprites, SheetNarrowerThanHalfATileHasNoColumns)
{
    // 20 / 64 is about 0.31 and rounds to 0 columns.
    cAnimSprite* sheet = new cAnimSprite(image("thin.png", 20, 64), {64, 64});
    root->addChild(sheet, 0);
    EXPECT_EQ(sheet->getColumnCount(), 0);
    // With no columns the split would divide by zero; the index falls back to the first tile
    // instead.
    sheet->setTileIndexInt(5);
    EXPECT_EQ(sheet->getTileIndex(), (sGuiVec2{0, 0}));
    sheet->setTileIndex({3, 7});
    EXPECT_EQ(sheet->getTileIndex(), (sGuiVec2{0, 0})) << "wrapped by one column and one row";

    cAnimSprite* empty = new cAnimSprite();
    root->addChild(empty, 0);
    EXPECT_EQ(empty->getContentSize(), (sGuiVec2{1, 1}));
    // A size of 0 must be set before the image, so that counting the tiles meets a zero divisor.
    empty->setContentSize({0, 0});
    empty->setImage(image("any.png", 8, 8));
    EXPECT_EQ(empty->getColumnCount(), 0) << "a tile without extent fits nowhere";

    cAnimSprite* whole = new cAnimSprite("any.png");
    EXPECT_EQ(whole->getContentSize(), (sGuiVec2{8, 8})) << "one tile: the whole image";
    // Adding it hands the sprite to the tree, which the other sprites here were given to right
    // after they were made.
    root->addChild(whole, 0);
}

TEST_F(Sprites, TweeningTheScalarIndexPlaysTheSheet)
{
    cAnimSprite* sheet = new cAnimSprite(image("sheet.png", 128, 128), {64, 64});
    root->addChild(sheet, 0);
    // The tween writes through a float property, while getProperty returns the general type, so
    // the cast also checks that the index is reflected as a float.
    auto* property = dynamic_cast<Tovk::cProperty_float*>(sheet->getProperty("TileIndexScalar"));
    ASSERT_NE(property, nullptr);
    sheet->runAction(Tovk::GuiLinearTo(1.0f, property, 3.0f, Tovk::eGuiEaseFunction::Linear, 1.0f));
    // An update of zero length comes first, so the two half seconds after it count from the start
    // of the tween.
    manager->update(0.0f);
    manager->update(0.5f);
    EXPECT_EQ(sheet->getTileIndex(), (sGuiVec2{1, 0})) << "index 1.5 truncated";
    // The sheet has 2 columns and 2 rows, so the final index 3 is column 1, row 1.
    manager->update(0.5f);
    EXPECT_EQ(sheet->getTileIndex(), (sGuiVec2{1, 1}));
    EXPECT_EQ(sheet->getTileIndexScalar(), 3.0f);
}

TEST_F(Sprites, ReflectedImageFilenames)
{
    // Has to exist before the properties are set, because they look the picture up by this name.
    image("a.png", 16, 8);
    for (const char* className : {"cSprite", "cSprite9Patch", "cAnimSprite"})
    {
        Tovk::shared_ptr<Tovk::cObject> object = Tovk::cClassManager::create(className);
        ASSERT_NE(object, nullptr) << className;
        Tovk::cProperty* property = object->getProperty("ImageFilename");
        ASSERT_NE(property, nullptr) << className;
        // Marks the text as a file name, which sets it apart from ordinary string properties.
        EXPECT_TRUE(property->getAttributes().flags & Tovk::cAttributes::kFileName);
        auto* text = dynamic_cast<Tovk::cProperty_string*>(property);
        ASSERT_NE(text, nullptr);
        text->set(object.get(), "a.png");
        EXPECT_EQ(text->get(object.get()), "a.png") << className;
    }
    // Reading the name back does not prove that a picture was taken, so this sprite's size is
    // checked too: it becomes the image's 16 x 8.
    Tovk::shared_ptr<Tovk::cObject> sprite = Tovk::cClassManager::create("cSprite");
    dynamic_cast<Tovk::cProperty_string*>(sprite->getProperty("ImageFilename"))->set(sprite.get(), "a.png");
    EXPECT_EQ(static_cast<cWidget*>(sprite.get())->getContentSize(), (sGuiVec2{16, 8}));
}

} // namespace
} // namespace widgettest
