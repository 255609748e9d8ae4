// The system label through the real GUI renderer and its premultiplied material, with the text drawn
// by the desktop's ShellBitmap on the real Java VM, read back from the test program's GL context.
#include "../render/GuiRig.h"

#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSysLabel.h"
#include "Core/shell/ShellExports.h"
#include "Support/JavaVm.h"

#include <algorithm>

namespace
{

using testsupport::JavaVm;
using Tovk::cSysLabel;

class SysLabelPixels : public guitest::GuiRig
{
protected:
    void SetUp() override
    {
        JavaVm::env();
        JavaVm::registerNatives(
            "com/velmoragames/shell/ShellBitmap",
            {JNINativeMethod{
                const_cast<char*>("nativeInitBitmapDC"), const_cast<char*>("(II[B)V"),
                reinterpret_cast<void*>(&Java_com_velmoragames_shell_ShellBitmap_nativeInitBitmapDC)}});
        GuiRig::SetUp();
        if (HasFatalFailure())
            return;
        Tovk::cWidget::setGlobalMaterial(material);
        root = new Tovk::cWidget();
        manager->setRootWidget(root);
    }

    /// The label's own material, as the engine's loader finds it under the GUI materials.
    void servePremultipliedMaterial()
    {
        files["premul.gmt"] = guitest::readSourceFile("Content/gui/engine/gui-bgfx/premul.gmt");
        ASSERT_FALSE(files["premul.gmt"].empty());
    }

    /// Bold capitals in the middle of the window: their stems cover whole pixels.
    cSysLabel* addLabel()
    {
        auto* label = new cSysLabel("HI", 28);
        label->setPosition({float(gl->width()) / 2.0f, float(gl->height()) / 2.0f});
        root->addChild(label, 1);
        EXPECT_NE(label->getImage(), nullptr) << "ShellBitmap drew no text";
        return label;
    }

    int drawTree()
    {
        beginFrame();
        root->drawHier(renderer);
        return endFrame();
    }

    /// The smallest and largest red byte of the window, and how many pixels have more than 16.
    struct sRange
    {
        int least = 255;
        int most = 0;
        int lit = 0;
    };
    sRange redRange() const
    {
        sRange range;
        for (int y = 0; y < gl->height(); ++y)
            for (int x = 0; x < gl->width(); ++x)
            {
                const int red = gl->readPixel(x, y)[0];
                range.least = std::min(range.least, red);
                range.most = std::max(range.most, red);
                range.lit += red > 16 ? 1 : 0;
            }
        return range;
    }

    Tovk::cWidget* root = nullptr;
};

TEST_F(SysLabelPixels, WithoutItsOwnMaterialTheLabelDrawsNothing)
{
    // The label never falls back to the global material: a screen that cannot load "premul.gmt" shows
    // no system text at all, though the label holds its picture.
    cSysLabel* label = addLabel();
    ASSERT_NE(label->getMaterial(), nullptr);
    EXPECT_FALSE(label->getMaterial()->isLoaded());
    drawTree();
    EXPECT_EQ(redRange().lit, 0);
}

TEST_F(SysLabelPixels, TheTextShowsWithItsOpacityTakenOnce)
{
    servePremultipliedMaterial();
    cSysLabel* label = addLabel();
    ASSERT_TRUE(label->getMaterial()->isLoaded());
    // A fully covered texel of white text over black: the colour packed at half scale (opacity x 127,
    // truncated) and doubled by the batch colour, so 254, 2 x 63 and 2 x 31 of 255.
    struct sCase
    {
        float opacity;
        int brightest;
    };
    const sCase cases[] = {{1.0f, 254}, {0.5f, 126}, {0.25f, 62}};
    for (const sCase& c : cases)
    {
        SCOPED_TRACE(c.opacity);
        label->setOpacity(c.opacity);
        EXPECT_EQ(drawTree(), 1);
        const sRange range = redRange();
        EXPECT_NEAR(range.most, c.brightest, 3);
        EXPECT_GT(range.lit, 40) << "two bold capitals 28 points high";
    }
}

TEST_F(SysLabelPixels, TheShadowDarkensWhatLiesUnderItByItsOpacity)
{
    servePremultipliedMaterial();
    auto* page = new Tovk::cSprite(solidImage("page.png", 4, 4, {255, 255, 255, 255}));
    page->setPosition({float(gl->width()) / 2.0f, float(gl->height()) / 2.0f});
    page->setScaleXY({float(gl->width()) / 4.0f, float(gl->height()) / 4.0f});
    root->addChild(page, 0);
    cSysLabel* label = addLabel();
    drawTree();
    EXPECT_GE(redRange().least, 250) << "white text on a white page, no shadow yet";

    label->mDropShadow = true;
    label->setDropShadowParams(-3.0f, -3.0f, 0.5f);
    EXPECT_EQ(drawTree(), 2) << "the page, then the shadow and the text in one batch";
    // Where the moved shadow covers a whole texel and the text does not: 254 x (1 - 0.5).
    EXPECT_NEAR(redRange().least, 127, 3);
}

TEST_F(SysLabelPixels, TheTextComesBackAfterALostDevice)
{
    // The label's picture keeps its pixels: no file could give them back to the new device.
    servePremultipliedMaterial();
    addLabel();
    drawTree();
    const sRange before = redRange();
    ASSERT_GT(before.lit, 40);

    bgfx::shutdown();
    ASSERT_TRUE(gl->recreate());
    ASSERT_TRUE(bgfx::init(nullptr, bgfx::RendererType::Count, 0, 0, &cache));
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    manager->reloadGraphicsResources();
    drawTree();
    const sRange after = redRange();
    EXPECT_EQ(after.lit, before.lit);
    EXPECT_EQ(after.most, before.most);
}

} // namespace
