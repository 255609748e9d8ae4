// The widgets drawn through the real GUI renderer on the test program's GL context (64 x 32), read
// back where their look is the behaviour.
#include "../render/GuiRig.h"

#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cCheckbox.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"

namespace
{

using Tovk::cLocalizedString;
using Tovk::cWidget;
using Tovk::FromFLOC;

constexpr std::array<uint8_t, 4> kRed = {255, 0, 0, 255};
constexpr std::array<uint8_t, 4> kGreen = {0, 255, 0, 255};
constexpr std::array<uint8_t, 4> kBlue = {0, 0, 255, 255};
constexpr std::array<uint8_t, 4> kWhite = {255, 255, 255, 255};
// A texel of 255 through a quad batch: the half-scale group colour (127) times the batch colour 2.
constexpr int kFull = 254;

// Line height 12; "A" is an 8 x 12 glyph advancing 10, on a white page.
constexpr const char* kFont = R"(<?xml version="1.0"?>
<font>
  <common lineHeight="12" base="10"/>
  <pages><page id="0" file="page.png"/></pages>
  <chars count="1">
    <char id="65" x="0" y="0" width="8" height="12" xoffset="0" yoffset="0" xadvance="10"/>
  </chars>
</font>)";

class WidgetPixels : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        GuiRig::SetUp();
        Tovk::cWidget::setGlobalMaterial(material);
        root = new cWidget();
        manager->setRootWidget(root);
        files["fonts/page.png"] = guitest::png(guitest::solid(32, 16, kWhite), 32, 16);
        files["fonts/test.fnt"] = kFont;
    }

    /// One GUI frame of the tree; the draws it submitted.
    int drawTree()
    {
        beginFrame();
        root->drawHier(renderer);
        return endFrame();
    }

    /// A picture of four quadrants (rows from the top): red | green over blue | white.
    Tovk::cImage* quadrants(const char* name, int side)
    {
        std::vector<uint8_t> pixels(size_t(side * side) * 4);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const bool top = y < side / 2;
                const bool left = x < side / 2;
                const auto& c = top ? (left ? kRed : kGreen) : (left ? kBlue : kWhite);
                std::copy(c.begin(), c.end(), pixels.begin() + long((y * side + x) * 4));
            }
        Tovk::cImage* image = manager->addResource<Tovk::cImage>(name);
        image->setFilter(Tovk::eImageFilter::Point, Tovk::eImageFilter::Point);
        EXPECT_TRUE(image->load(pixels.data(), unsigned(pixels.size()), unsigned(side), unsigned(side),
                                Tovk::eImageFormat::RGBA8));
        return image;
    }

    cWidget* root = nullptr;
};

TEST_F(WidgetPixels, SpritesOfOneImageAreOneDrawCallAndAnotherTextureBetweenMakesThree)
{
    Tovk::cImage* red = solidImage("red.png", 8, 8, kRed);
    Tovk::cImage* green = solidImage("green.png", 8, 8, kGreen);
    Tovk::cSprite* first = new Tovk::cSprite(red);
    first->setPosition({8, 8});
    Tovk::cSprite* second = new Tovk::cSprite(red);
    second->setPosition({40, 8});
    second->setRotation(0.3f);
    root->addChild(first, 0);
    root->addChild(second, 0);
    EXPECT_EQ(drawTree(), 1);
    EXPECT_PIXEL_NEAR(pixel(8, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 0, 0, 0);

    Tovk::cSprite* between = new Tovk::cSprite(green);
    between->setPosition({24, 8});
    root->addChild(between, 0);
    root->reorderChild(second, 1);
    EXPECT_EQ(drawTree(), 3);
    EXPECT_PIXEL_NEAR(pixel(24, 8), 0, kFull, 0);
    EXPECT_PIXEL_NEAR(pixel(4, 4), kFull, 0, 0); // anchored at its centre
    EXPECT_PIXEL_NEAR(pixel(13, 8), 0, 0, 0);
}

TEST_F(WidgetPixels, NinePartCornersShowTheImageCorners)
{
    Tovk::cSprite9Patch* patch = new Tovk::cSprite9Patch(quadrants("frame.png", 16), {40, 24});
    patch->setPosition({20, 12}); // covers 0..40 x 0..24; corners 8 x 8
    root->addChild(patch, 0);
    EXPECT_EQ(drawTree(), 1);
    EXPECT_PIXEL_NEAR(pixel(3, 3), 0, 0, kFull);  // bottom left: the picture's lower left
    EXPECT_PIXEL_NEAR(pixel(3, 20), kFull, 0, 0); // top left
    EXPECT_PIXEL_NEAR(pixel(36, 3), kFull, kFull, kFull);
    EXPECT_PIXEL_NEAR(pixel(36, 20), 0, kFull, 0);
    EXPECT_PIXEL_NEAR(pixel(50, 12), 0, 0, 0);
}

TEST_F(WidgetPixels, AnimSpriteShowsItsTile)
{
    Tovk::cAnimSprite* sheet = new Tovk::cAnimSprite(quadrants("sheet.png", 16), {8, 8});
    sheet->setPosition({8, 8});
    root->addChild(sheet, 0);
    const std::pair<int, std::array<int, 3>> tiles[] = {
        {0, {kFull, 0, 0}}, {1, {0, kFull, 0}}, {2, {0, 0, kFull}}, {3, {kFull, kFull, kFull}}};
    for (const auto& [index, rgb] : tiles)
    {
        sheet->setTileIndexInt(index);
        drawTree();
        SCOPED_TRACE(index);
        EXPECT_PIXEL_NEAR(pixel(8, 8), rgb[0], rgb[1], rgb[2]);
    }
}

TEST_F(WidgetPixels, LabelsDrawTheirGlyphsInTheirColour)
{
    Tovk::cLabel* label = new Tovk::cLabel(cLocalizedString("AA", FromFLOC), "fonts/test.fnt");
    ASSERT_NE(label->getFont(), nullptr);
    EXPECT_EQ(label->getContentSize(), (Tovk::sGuiVec2{20, 12}));
    label->setPosition({20, 16}); // glyphs at x 10..18 and 20..28, y 10..22
    label->setColor({1, 0, 0});
    root->addChild(label, 0);
    EXPECT_EQ(drawTree(), 1);
    EXPECT_PIXEL_NEAR(pixel(14, 15), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(24, 15), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(19, 15), 0, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(14, 24), 0, 0, 0);

    // Colour codes colour single characters: red, then green, on lines 12 high.
    Tovk::cMultiLabel* multi =
        new Tovk::cMultiLabel(cLocalizedString("#FF0000A#00FF00A\nA", FromFLOC), 100, "fonts/test.fnt");
    EXPECT_EQ(multi->getContentSize(), (Tovk::sGuiVec2{20, 24})); // advances, not glyph widths
    multi->setPosition({50, 12}); // glyphs at x 40..48 and 50..58, lines at y 12..24 and 0..12
    root->addChild(multi, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(44, 18), 255, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(54, 18), 0, 255, 0);
    EXPECT_PIXEL_NEAR(pixel(44, 6), 0, 255, 0); // the colour goes on over the line break
    EXPECT_PIXEL_NEAR(pixel(54, 6), 0, 0, 0);
    multi->setVisibleCharCount(1);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(44, 18), 255, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(54, 18), 0, 0, 0);
}

TEST_F(WidgetPixels, CheckboxShowsTheRectangleOfItsState)
{
    Tovk::cCheckbox* box = new Tovk::cCheckbox(quadrants("check.png", 16), {0, 0, 8, 8}, {8, 0, 8, 8});
    box->setPosition({8, 8});
    root->addChild(box, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(8, 8), 255, 0, 0);
    box->setChecked(true);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 255, 0);
    box->setColor({0, 0.5f, 0});
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(8, 8), 0, 128, 0);
}

TEST_F(WidgetPixels, SliderFillGrowsWithTheValue)
{
    // Track and fill from one picture: the track its blue lower half, the fill its red upper left.
    Tovk::cSlider* slider =
        new Tovk::cSlider(quadrants("bar.png", 16), {0, 8, 16, 8}, {0, 0, 8, 8}, Tovk::eSliderType::Fill);
    slider->setScaleXY({4, 2}); // 64 x 16 on screen
    slider->setPosition({32, 8});
    slider->setValue(0.25f); // p = 4 of 16: half of the 8-texel fill
    root->addChild(slider, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(6, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(20, 8), 0, 0, kFull); // the track beyond the fill
    slider->setValue(1);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(20, 8), kFull, 0, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 8), kFull, kFull, kFull); // the fill cropped at 8 texels shows white
}

TEST_F(WidgetPixels, ScrollAreaScissorClipsItsChildren)
{
    Tovk::cScrollArea* area = new Tovk::cScrollArea({24, 16});
    area->setPosition({8, 8});
    area->setVirtualContentSize({100, 16}, true);
    root->addChild(area, 0);
    Tovk::cSprite* strip = new Tovk::cSprite(solidImage("strip.png", 48, 8, kGreen));
    strip->setPosition({24, 8}); // content 0..48: window 8..56 before clipping
    area->addChild(strip, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(40, 12), 0, kFull, 0);
    area->setScissorEnabled(true);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(12, 12), 0, kFull, 0);
    EXPECT_PIXEL_NEAR(pixel(40, 12), 0, 0, 0); // outside 8..32
    area->setVirtualPosition({20, 0});
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(12, 12), 0, kFull, 0); // content x 24 shown at 12
    EXPECT_PIXEL_NEAR(pixel(30, 12), 0, kFull, 0);
    area->setContentSize({0.5f, 16});
    EXPECT_EQ(drawTree(), 0) << "a window under a pixel wide draws nothing";
}

TEST_F(WidgetPixels, TheWhiteImageComesBackAfterALostDevice)
{
    // Solid fills draw the manager's white image, which lives outside the resource table.
    Tovk::cSprite* fill = new Tovk::cSprite(manager->getWhiteImage());
    fill->setPosition({16, 16});
    fill->setScale(4.0f);
    root->addChild(fill, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(16, 16), kFull, kFull, kFull);

    bgfx::shutdown();
    ASSERT_TRUE(gl->recreate());
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    manager->reloadGraphicsResources();
    // A texture made on the new device may take the handle the white image had on the old one.
    Tovk::cSprite* red = new Tovk::cSprite(solidImage("red.png", 4, 4, kRed));
    red->setPosition({48, 16});
    root->addChild(red, 0);
    drawTree();
    EXPECT_PIXEL_NEAR(pixel(16, 16), kFull, kFull, kFull);
    EXPECT_PIXEL_NEAR(pixel(48, 16), kFull, 0, 0);
}

} // namespace
