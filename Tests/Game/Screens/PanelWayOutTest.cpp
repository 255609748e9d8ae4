// Every panel of the garage, weapons, shop, settings and credits is left by the controller's back
// button, and those that show their own back button (settings and credits in game) by the back key
// and by touch; where back leads is the panel's to say.

#include "BuiltScreensRig.h"
#include "PanelDockFixture.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Game/Screens/Garage/cGarageWindow.h"
#include "Game/Screens/Garage/cWeaponWindow.h"
#include "Game/Screens/Settings/cCreditsWindow.h"
#include "Game/Screens/Settings/cSettingsWindow.h"
#include "Game/Screens/Shop/cShopWindow.h"

namespace
{

using screenstest::BuiltScreensRig;
using screenstest::SelectingDock;

class PanelWayOut : public BuiltScreensRig
{
protected:
    void SetUp() override
    {
        BuiltScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        data->gameData->setupPowerupInfos();
    }

    SelectingDock dock;
};

const struct
{
    const char* name;
    IPanel* (*make)(IPanelDock&);
    const char* backTo; ///< null: none
} kPanels[] = {
    {"garage", &cGarageWindow::makePanel, "mainmenu"},
    {"weapons", &cWeaponWindow::makePanel, "mainmenu"},
    {"shop_gems", &cShopWindow::makeGemsPanel, "mainmenu"},
    {"shop_chests", &cShopWindow::makeChestsPanel, "mainmenu"},
    {"settings in game", &cSettingsWindow::makePanel, nullptr},
    {"credits", &cCreditsWindow::makePanel, "settings"},
};

TEST_F(PanelWayOut, TheControllersBackButtonLeavesEveryPanel)
{
    for (const auto& panel : kPanels)
    {
        SCOPED_TRACE(panel.name);
        dock.calls.clear();
        IPanel* made = panel.make(dock);
        run(0.5f);
        if (panel.backTo)
            EXPECT_STREQ(made->getOnBackPanelName(), panel.backTo);
        else
            EXPECT_EQ(made->getOnBackPanelName(), nullptr);
        pressControllerButton(2);
        EXPECT_EQ(dock.count("back"), 1);
        made->onRemove();
        run(0.5f);
    }
}

TEST_F(PanelWayOut, InGameTheSettingsAndCreditsOfferTheirOwnBackButton)
{
    const struct
    {
        IPanel* (*make)(IPanelDock&);
        long long backTag;
    } panels[] = {{&cSettingsWindow::makePanel, cSettingsWindow::kTagBack},
                  {&cCreditsWindow::makePanel, cCreditsWindow::kTagBack}};
    for (const auto& panel : panels)
    {
        dock.calls.clear();
        IPanel* made = panel.make(dock);
        run(0.5f);
        Tovk::cWidget* back = dynamic_cast<Tovk::cWidget*>(made)->getChildByTag(panel.backTag);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->getVisible());
        pressKey(279);
        tapOn(back);
        EXPECT_EQ(dock.count("back"), 2);
        made->onRemove();
        run(0.5f);
    }
}

} // namespace

// A panel that has left fades out for a while, and its host may be gone by then, as a drive's world is
// when the drive ends under its garage: neither its updates nor a press reach the host again.
TEST_F(PanelWayOut, APanelThatHasLeftAsksNothingMoreOfItsHost)
{
    for (const auto& panel : kPanels)
    {
        SCOPED_TRACE(panel.name);
        IPanel* made = panel.make(dock);
        run(0.5f);
        made->onRemove();
        dock.calls.clear();
        dock.selectionReads = 0;
        ++dock.selected; // the garage's update looks again whenever the selection changed
        pressControllerButton(2);
        run(0.5f);
        EXPECT_TRUE(dock.calls.empty()) << dock.calls.front();
        EXPECT_EQ(dock.selectionReads, 0);
        dock.selected = 0;
    }
}
