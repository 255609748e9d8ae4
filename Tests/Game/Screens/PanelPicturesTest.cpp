// Pictures of the garage, weapons, shop, settings and credits panels with the game's own built
// pictures, in every window size the game is looked at, under the top bar where the base scene shows
// one; kept under the build's Tests/pictures/panels for a look. Each picture holds its panel's
// buttons inside the window.

#include "BuiltScreensRig.h"
#include "PanelDockFixture.h"

#include "Game/Screens/Garage/cGarageWindow.h"
#include "Game/Screens/Garage/cWeaponWindow.h"
#include "Game/Screens/Settings/cCreditsWindow.h"
#include "Game/Screens/Settings/cSettingsWindow.h"
#include "Game/Screens/Shop/cShopWindow.h"
#include "Game/Screens/cTopInfoPanel.h"

namespace
{

using screenstest::BuiltScreensRig;
using screenstest::SelectingDock;

// Builds panels through keepPicturesOf, which takes a folder, a picture name and a function that
// makes the panel, so the state a picture depends on is set inside that function. For the garage,
// weapons, shop and settings a further panel is then made and handed to expectButtonsInside, which
// steps time once and walks the widget tree. The dock is shared by the pictures of one test, so a
// vehicle selected for one stays selected until it is set again. Nothing here deletes the panels
// it makes with new.
class PanelPictures : public BuiltScreensRig
{
protected:
    void SetUp() override
    {
        // A fatal assertion only returns from the function it stands in, so a failed base SetUp
        // would carry on here and use data and progress that may not exist; the check below stops
        // that.
        BuiltScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        data->gameData->setupPowerupInfos();
        progress->setCurrency(eCurrencyType::Gems, 120);
        progress->addVehiclePart(0, 3);
    }

    void topBar()
    {
        auto* bar = new cTopInfoPanel(&dock, eScreenMode::BaseMenus);
        bar->show();
        bar->setBackVisible(true);
    }

    /// Every button under the widget lies inside the window, once the panel has risen into place.
    void expectButtonsInside(Tovk::cWidget* widget)
    {
        // Time is stepped here and not in the recursive walk, so the whole tree is measured at one
        // moment.
        run(0.5f);
        expectButtonsInsideNow(widget);
    }

    // Goes down the tree depth first. The widget passed in is not measured itself, only what lies
    // under it.
    void expectButtonsInsideNow(Tovk::cWidget* widget)
    {
        for (const Tovk::cWidget::sChild& child : widget->getChildren())
        {
            Tovk::cWidget* w = child.widget.get();
            // A hidden button is not measured, but the walk still goes on into its children.
            if (Tovk::dyn_cast<Tovk::cButton>(w) && w->isVisibleRec())
            {
                const Tovk::sGuiVec2 size = w->getContentSize();
                const Tovk::sGuiVec2 low = w->convertToWorldSpace({0.0f, 0.0f});
                const Tovk::sGuiVec2 high = w->convertToWorldSpace(size);
                // The converted corners can come out in either order, for instance under a
                // mirrored widget, so they are sorted first. One unit of slack allows for
                // rounding: an edge at -0.5 passes, one at -1.5 fails.
                const float x0 = std::min(low.x, high.x);
                const float x1 = std::max(low.x, high.x);
                EXPECT_GE(x0, -1.0f) << w->getTag();
                EXPECT_LE(x1, float(gamegui::kWindowWidth) + 1.0f) << w->getTag();
                EXPECT_GE(std::min(low.y, high.y), -1.0f) << w->getTag();
                EXPECT_LE(std::max(low.y, high.y), float(gamegui::kWindowHeight) + 1.0f) << w->getTag();
            }
            expectButtonsInsideNow(w);
        }
    }

    // Panels are given its address. It is a member because gtest calls TearDown before it destroys
    // the fixture, so the dock still exists while teardown runs.
    SelectingDock dock;
};

TEST_F(PanelPictures, Garage)
{
    keepPicturesOf("panels", "garage",
                   [this]
                   {
                       topBar();
                       new cGarageWindow(&dock, false);
                   });
    keepPicturesOf("panels", "garage-locked",
                   [this]
                   {
                       // Set before the window is made, so the garage finds vehicle 3 selected
                       // from its first look at the dock.
                       dock.selected = 3;
                       topBar();
                       new cGarageWindow(&dock, false);
                   });
    keepPicturesOf("panels", "garage-powerup",
                   [this]
                   {
                       // The dock still holds 3 from the locked picture, so the selection is put
                       // back first.
                       dock.selected = 0;
                       auto* garage = new cGarageWindow(&dock, false);
                       garage->showPowerupInfoWindow();
                   });
    dock.selected = 0;
    // Made without the top bar and passed in directly, so only the garage's own buttons are
    // measured.
    expectButtonsInside(new cGarageWindow(&dock, false));
}

TEST_F(PanelPictures, Weapons)
{
    keepPicturesOf("panels", "weapons",
                   [this]
                   {
                       topBar();
                       new cWeaponWindow(&dock, 1, false);
                   });
    expectButtonsInside(new cWeaponWindow(&dock, 1, false));
}

TEST_F(PanelPictures, Shop)
{
    keepPicturesOf("panels", "shop-powerups",
                   [this]
                   {
                       topBar();
                       new cShopWindow(&dock, eShopItemCategory::Powerups, true, true);
                   });
    keepPicturesOf("panels", "shop-chests",
                   [this]
                   {
                       topBar();
                       new cShopWindow(&dock, eShopItemCategory::Chests, true, true);
                   });
    expectButtonsInside(new cShopWindow(&dock, eShopItemCategory::Chests, true, true));
}

TEST_F(PanelPictures, SettingsAndCredits)
{
    keepPicturesOf("panels", "settings",
                   [this]
                   {
                       topBar();
                       new cSettingsWindow(&dock, false);
                   });
    keepPicturesOf("panels", "settings-in-game", [this] { cSettingsWindow::makePanel(dock); });
    keepPicturesOf(
        "panels", "credits", [this] { new cCreditsWindow(&dock); }, 3.0f);
    // makePanel returns an IPanel, so the cast crosses over to its widget side. This is the
    // in-game form, whose own back button is visible and so is measured too.
    expectButtonsInside(dynamic_cast<Tovk::cWidget*>(cSettingsWindow::makePanel(dock)));
}

} // namespace
