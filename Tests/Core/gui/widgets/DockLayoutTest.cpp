/*
 * Checks how a dock layout turns the window, its insets and a design size into a scale, a position
 * and a content size. The tests set the window through the manager, read the layout's numbers
 * back, and often change the window again to see the layout follow without being asked. The
 * corners it publishes are in its own units, so a window coordinate becomes (coordinate -
 * position) / scale.
 */
#include "WidgetRig.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/cClassManager.h"

namespace widgettest
{
namespace
{

using Tovk::cDockLayout;
using Tovk::sGuiVec4;
namespace modes = Tovk::eDockLayout;

class DockLayouts : public WidgetRig
{
protected:
    // Without insets the safe area is the whole window.
    void window(sGuiVec2 size, sGuiVec4 insets = {}) { manager->setWindow(size, insets, 160); }
};

// The tolerance allows for expected values that were rounded by hand, such as -361.1 for -390 /
// 1.08.
void expectNear(const sGuiVec2& actual, const sGuiVec2& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.05f) << what;
}

// FitCenter takes the smaller ratio: for 2400 x 1080, 1.08 beats 1.6. The design is then 1620
// wide, which leaves (2400 - 1620) / 2 = 390 at the left; with an inset of 100 it is 100 + (2300 -
// 1620) / 2 = 440. The content size is the safe area divided by the scale, so it can be larger
// than the design, as 2400 / 1.08 = 2222 is.
TEST_F(DockLayouts, FitModesScaleAndPlaceTheDesignSize)
{
    struct sCase
    {
        const char* what;
        modes::Enum mode;
        sGuiVec2 window;
        sGuiVec4 insets; // left, right, top, bottom
        float scale;
        sGuiVec2 position;
        sGuiVec2 contentSize;
    };
    // A 1500 x 1000 design; ratios (W - L - R) / 1500 and (H - T - B) / 1000.
    const sCase cases[] = {
        {"centre", modes::FitCenter, {2400, 1080}, {}, 1.08f, {390, 0}, {2400 / 1.08f, 1000}},
        {"centre, left inset",
         modes::FitCenter,
         {2400, 1080},
         {100, 0, 0, 0},
         1.08f,
         {440, 0},
         {2300 / 1.08f, 1000}},
        {"centre, tall", modes::FitCenter, {1500, 2000}, {}, 1.0f, {0, 500}, {1500, 2000}},
        {"width", modes::FitWidth, {1000, 1000}, {}, 2.0f / 3, {0, 0}, {1500, 1500}},
        {"width, insets", modes::FitWidth, {1600, 1000}, {50, 50, 20, 30}, 1.0f, {50, 30}, {1500, 950}},
        {"height", modes::FitHeight, {3000, 1200}, {0, 0, 100, 100}, 1.0f, {0, 100}, {3000, 1000}},
        {"bottom",
         modes::FitBottom,
         {2400, 1080},
         {100, 0, 0, 40},
         1.04f,
         {(2400 - 1560) / 2.0f + 50, 40},
         {2300 / 1.04f, 1000}},
        {"bottom left",
         modes::FitBottomLeft,
         {2400, 1080},
         {100, 0, 0, 40},
         1.04f,
         {100, 40},
         {2300 / 1.04f, 1000}},
        {"width centre", modes::FitWidthCenter, {1500, 1200}, {0, 0, 0, 50}, 1.0f, {0, 150}, {1500, 1150}},
        // Equal ratios take the height ratio, which is the same.
        {"equal ratios", modes::FitCenter, {3000, 2000}, {}, 2.0f, {0, 0}, {1500, 1000}},
    };
    // The "width centre" case centres in the full height and then adds the whole bottom inset:
    // (1200 - 1000) / 2 + 50 = 150.
    for (const sCase& c : cases)
    {
        window(c.window, c.insets);
        cDockLayout* layout = new cDockLayout(c.mode, {1500, 1000}, true);
        root->addChild(layout, 0);
        // Adding the layout to the root is enough; its numbers are read without a call to
        // updateLayout.
        EXPECT_NEAR(layout->getScale(), c.scale, 1e-5f) << c.what;
        EXPECT_NEAR(layout->getScaleXY().y, c.scale, 1e-5f) << c.what;
        expectNear(layout->getPosition(), c.position, c.what);
        expectNear(layout->getContentSize(), c.contentSize, c.what);
        EXPECT_EQ(layout->getAnchorPoint(), (sGuiVec2{0, 0})) << c.what;
        root->removeChild(layout);
    }
}

TEST_F(DockLayouts, CornersOfTheSafeAreaAndTheWindowInDesignUnits)
{
    window({2400, 1080});
    cDockLayout* layout = new cDockLayout(modes::FitCenter, {1500, 1000}, true);
    root->addChild(layout, 0);
    expectNear(layout->mSafeAreaMin, {-390 / 1.08f, 0}, "safe min");
    expectNear(layout->mSafeAreaMax, {2010 / 1.08f, 1000}, "safe max");
    expectNear(layout->mWindowMin, {-361.1f, 0}, "window min");
    expectNear(layout->mWindowMax, {1861.1f, 1000}, "window max");

    // The insets are left 100, right 60, top 40 and bottom 20. The safe corner therefore starts
    // from (100, 20), while the window corner still starts from (0, 0).
    window({2400, 1080}, {100, 60, 40, 20});
    expectNear(layout->mSafeAreaMin,
               {(100 - layout->getPosition().x) / layout->getScale(),
                (20 - layout->getPosition().y) / layout->getScale()},
               "the window change laid it out again");
    expectNear(layout->mWindowMin,
               {-layout->getPosition().x / layout->getScale(), -layout->getPosition().y / layout->getScale()},
               "window min with insets");
}

TEST_F(DockLayouts, LayoutWithoutTheSafeAreaIgnoresTheInsetsEveryTime)
{
    window({2400, 1080}, {100, 0, 0, 0});
    cDockLayout* layout = new cDockLayout(modes::FitCenter, {1500, 1000}, false);
    root->addChild(layout, 0);
    EXPECT_FALSE(layout->getUseSafeArea());
    EXPECT_NEAR(layout->getPosition().x, 390, 1e-3f);
    // Only the insets change here, so this covers the new layout pass as well as the first one.
    window({2400, 1080}, {200, 0, 50, 0});
    EXPECT_NEAR(layout->getPosition().x, 390, 1e-3f);
    expectNear(layout->mSafeAreaMin, layout->mWindowMin, "the safe area is the window");
    window({3000, 1080}, {200, 0, 50, 0});
    // At the same scale of 1.08 the design stays 1620 wide, so the wider window moves it to 690.
    EXPECT_NEAR(layout->getPosition().x, (3000 - 1620) / 2.0f, 1e-3f) << "but the size is followed";
}

TEST_F(DockLayouts, RootFollowsTheSafeAreaInPixels)
{
    window({1280, 720}, {30, 20, 10, 5});
    cDockLayout* layout = new cDockLayout();
    root->addChild(layout, 0);
    EXPECT_EQ(layout->getMode(), modes::Root);
    // The default layout takes the full window as its base size; the insets are left out of this
    // number.
    EXPECT_EQ(layout->getBaseVirtualSize(), (sGuiVec2{1280, 720}));
    EXPECT_TRUE(layout->getUseSafeArea());
    // In Root mode a pass sets only the size, so a position given by the owner has to survive it.
    layout->setPosition({7, 9});
    layout->updateLayout();
    EXPECT_EQ(layout->getScale(), 1.0f);
    EXPECT_EQ(layout->getPosition(), (sGuiVec2{7, 9})) << "left as the owner set it";
    EXPECT_EQ(layout->getContentSize(), (sGuiVec2{1280 - 30 - 20, 720 - 10 - 5}));
    window({800, 600}, {});
    EXPECT_EQ(layout->getContentSize(), (sGuiVec2{800, 600}));
    EXPECT_EQ(layout->getScale(), 1.0f);
    EXPECT_TRUE(layout->isStateEnabled(Tovk::eWidgetFlags::Active | Tovk::eWidgetFlags::Layout |
                                       Tovk::eWidgetFlags::LayoutRoot));
}

TEST_F(DockLayouts, FixedSizeTakesTheDesignSizeAsItsWindow)
{
    window({2400, 1080}, {100, 0, 0, 0});
    cDockLayout* layout = new cDockLayout(modes::FixedSize, {300, 200}, true);
    root->addChild(layout, 0);
    // Neither the 2400 x 1080 window nor its inset counts: the design size is measured against
    // itself, which gives 1.
    EXPECT_EQ(layout->getScale(), 1.0f);
    EXPECT_EQ(layout->getContentSize(), (sGuiVec2{300, 200}));
    EXPECT_EQ(layout->mWindowMax, (sGuiVec2{300, 200}));
}

TEST_F(DockLayouts, UnknownModeKeepsScaleAndPositionButFollowsTheWindow)
{
    window({2400, 1080});
    cDockLayout* layout = new cDockLayout(modes::FitCenter, {1500, 1000}, true);
    root->addChild(layout, 0);
    // No mode has the number 12, so the last scale and position stay.
    layout->setModeInt(12);
    EXPECT_EQ(layout->getModeInt(), 12);
    EXPECT_NEAR(layout->getScale(), 1.08f, 1e-5f);
    window({1200, 1080});
    EXPECT_NEAR(layout->getScale(), 1.08f, 1e-5f);
    EXPECT_NEAR(layout->getPosition().x, 390, 1e-3f);
    // The corners and the content size are still worked out from the new window, with the old
    // scale: (1200 - 390) / 1.08 = 750.
    expectNear(layout->mWindowMax, {(1200 - 390) / 1.08f, 1000}, "window max");
    expectNear(layout->getContentSize(), {1200 / 1.08f, 1000}, "content size");
}

TEST_F(DockLayouts, ReflectedAndGoneWithTheirHandler)
{
    Tovk::shared_ptr<Tovk::cObject> object = Tovk::cClassManager::create("cDockLayout");
    ASSERT_NE(object, nullptr);
    auto* layout = static_cast<cDockLayout*>(object.get());
    EXPECT_EQ(layout->getMode(), modes::Root);
    auto* mode = dynamic_cast<Tovk::cProperty_int*>(object->getProperty("ModeInt"));
    ASSERT_NE(mode, nullptr);
    EXPECT_NE(object->getProperty("BaseVirtualSize"), nullptr);
    window({2000, 1000});
    layout->setBaseVirtualSize({1000, 1000});
    // Setting the property lays out at once, even outside the tree: 2000 / 1000 = 2.
    mode->set(layout, int(modes::FitWidth));
    EXPECT_EQ(layout->getScale(), 2.0f);
    // Drops the test's only reference; the update then deletes the layout, so the window change
    // below meets a handler whose object is gone. Getting past that call is the whole check.
    object = nullptr;
    manager->update(0.016f);
    window({1000, 500}); // the dead layout's handler is skipped
    SUCCEED();
}

} // namespace
} // namespace widgettest
