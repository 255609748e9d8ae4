// The base state's panel switch outside a scene: names are kept as given, unknown ones leave no
// panel, and back without a panel does nothing.

#include "Game/States/IPanel.h"
#include "Game/States/cGSBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

/// What happened to the test panels, in order: "make garage", "back garage", "remove garage".
std::vector<std::string> gPanelLog;

class cTestPanel : public IPanel
{
public:
    cTestPanel(const char* name, const char* backName) : mName(name), mBackName(backName)
    {
        gPanelLog.push_back("make " + mName);
    }
    const char* getOnBackPanelName() override { return mBackName; }
    void onBackAction() override { gPanelLog.push_back("back " + mName); }
    void onRemove() override
    {
        gPanelLog.push_back("remove " + mName);
        delete this; // a panel takes itself out of the GUI tree, which owns it
    }

private:
    std::string mName;
    const char* mBackName;
};

/// Gives "mainmenu" (no back panel) and "garage" (back to the main menu) test panels while it lives.
struct sTestPanels
{
    sTestPanels()
    {
        gPanelLog.clear();
        cGSBase::findPanelKind("mainmenu")->make = [](IPanelDock&) -> IPanel*
        { return new cTestPanel("mainmenu", ""); };
        cGSBase::findPanelKind("garage")->make = [](IPanelDock&) -> IPanel*
        { return new cTestPanel("garage", "mainmenu"); };
    }
    ~sTestPanels()
    {
        cGSBase::findPanelKind("mainmenu")->make = nullptr;
        cGSBase::findPanelKind("garage")->make = nullptr;
    }
};

/// Takes every screen's factory away while it lives, so that no name makes a panel.
struct sNoScreens
{
    static constexpr const char* kNames[] = {"mainmenu",  "garage",     "weapons",
                                             "settings",  "credits",    "customizecontrols",
                                             "shop_gems", "shop_chests"};
    sNoScreens()
    {
        for (int i = 0; i < int(std::size(kNames)); ++i)
            std::swap(saved[i], cGSBase::findPanelKind(kNames[i])->make);
    }
    ~sNoScreens()
    {
        for (int i = 0; i < int(std::size(kNames)); ++i)
            std::swap(saved[i], cGSBase::findPanelKind(kNames[i])->make);
    }
    cGSBase::tPanelFactory saved[std::size(kNames)] = {};
};

TEST(PanelDock, APanelIsReplacedWholeAndBackLeadsToItsBackPanel)
{
    sTestPanels panels;
    cGSBase base;
    base.changePanel("garage");
    IPanel* first = base.getPanel();
    ASSERT_NE(first, nullptr);
    base.changePanel("garage"); // the same name still builds a fresh panel and removes the old one
    EXPECT_NE(base.getPanel(), nullptr);
    base.back(); // garage -> mainmenu, told before it goes
    EXPECT_STREQ(base.getCurrentPanelName(), "mainmenu");
    ASSERT_NE(base.getPanel(), nullptr);
    base.back(); // the main menu leads nowhere: no panel afterwards, the empty name kept
    EXPECT_STREQ(base.getCurrentPanelName(), "");
    EXPECT_EQ(base.getPanel(), nullptr);

    const std::vector<std::string> expected = {
        "make garage",   "make garage",   "remove garage", "back garage",
        "make mainmenu", "remove garage", "back mainmenu", "remove mainmenu",
    };
    EXPECT_EQ(gPanelLog, expected);
}

TEST(PanelDock, LeavingTheStateRemovesThePanelAndKeepsItsName)
{
    sTestPanels panels;
    cGSBase base;
    base.changePanel("garage");
    base.changePanel("no such panel"); // the old panel goes even when no new one is made
    EXPECT_EQ(base.getPanel(), nullptr);
    base.changePanel("garage");
    base.onExit("game");
    EXPECT_EQ(base.getPanel(), nullptr);
    EXPECT_STREQ(base.getCurrentPanelName(), "garage");
    const std::vector<std::string> expected = {"make garage", "remove garage", "make garage",
                                               "remove garage"};
    EXPECT_EQ(gPanelLog, expected);
}

TEST(PanelDock, NamesAreKeptWhetherOrNotAPanelIsMade)
{
    sNoScreens noScreens;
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

TEST(PanelDock, AVehicleChosenOverTheSceneOpensTheGarageOnceWhenItResumes)
{
    sTestPanels panels;
    cGSBase base;
    base.onResume("openbox"); // nothing asked for: the dock stays as it was
    EXPECT_STREQ(base.getCurrentPanelName(), "mainmenu");
    EXPECT_EQ(base.getPanel(), nullptr);

    cGSBase::mGoToGarage = 3;
    base.onResume("openbox");
    EXPECT_STREQ(base.getCurrentPanelName(), "garage");
    EXPECT_NE(base.getPanel(), nullptr);
    EXPECT_EQ(base.getSelectedVehicle(), 3);
    EXPECT_EQ(cGSBase::mGoToGarage, cGSBase::kNoVehicle);
    base.onResume("openbox"); // the request was used up
    base.onExit("game");
    const std::vector<std::string> expected = {"make garage", "remove garage"};
    EXPECT_EQ(gPanelLog, expected);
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
