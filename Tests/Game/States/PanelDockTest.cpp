// The base state's panel switch outside a scene: names are kept as given, unknown ones leave no
// panel, and back without a panel does nothing.

#include "Game/States/cGSBase.h"

#include <gtest/gtest.h>

namespace
{

TEST(PanelDock, NamesAreKeptWhetherOrNotAPanelIsMade)
{
    cGSBase base;
    EXPECT_STREQ(base.getCurrentPanelName(), "mainmenu");
    EXPECT_EQ(base.getSelectedVehicle(), 0);

    const char* const names[] = {"garage", "no such panel", "", "shop_chests"};
    for (const char* name : names)
    {
        base.changePanel(name);
        EXPECT_STREQ(base.getCurrentPanelName(), name);
        EXPECT_EQ(base.getPanel(), nullptr);
    }
    base.back(); // no panel: nothing happens
    EXPECT_STREQ(base.getCurrentPanelName(), "shop_chests");
}

TEST(PanelDock, ANullNameIsTheEmptyName)
{
    // A panel may give null as its back panel; the switch then stores "" and shows no panel.
    cGSBase base;
    base.changePanel(nullptr);
    EXPECT_STREQ(base.getCurrentPanelName(), "");
    EXPECT_EQ(base.getPanel(), nullptr);
}

TEST(PanelDock, ThePanelTableKnowsEveryScreenName)
{
    const char* const known[] = {"mainmenu",          "garage",    "weapons",    "settings", "credits",
                                 "customizecontrols", "shop_gems", "shop_chests"};
    for (const char* name : known)
        EXPECT_NE(cGSBase::findPanelKind(name), nullptr) << name;
    const char* const unknown[] = {"", "MainMenu", "shop", nullptr};
    for (const char* name : unknown)
        EXPECT_EQ(cGSBase::findPanelKind(name), nullptr);
}

} // namespace
