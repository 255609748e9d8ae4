// The main menu on the real GUI manager: its buttons and where they lead, the badges of upgradable
// vehicles and held chests, the opening chest's countdown and claim, the welcome message, the quit
// dialog on the back key, and its way out when another panel replaces it.

#include "ScreensRig.h"

#include "Core/files/cConfig.h"
#include "Core/gui/widgets/WidgetPlacement.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/App/cApplication.h"
#include "Game/Gui/GuiHelpers.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/BaseScreens.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/Screens/cMessageBox.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Game/States/cGSBase.h"

#include <filesystem>

namespace
{

using screenstest::ScreensRig;

// Tests share one list, dock.calls: what the menu asks of its dock and the chest hook set below
// both land there, so a single comparison shows what a press led to and that nothing else
// happened.
class MainMenu : public ScreensRig
{
protected:
    void SetUp() override
    {
        ScreensRig::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the lines below would go on to use a progress that may not be there.
        ASSERT_FALSE(HasFatalFailure());
        // The welcome message has been seen unless a test asks for it.
        progress->setTutorialFlags(cMainMenuWindow::kWelcomeShownFlag);
        // The hook is static while the lambda holds this fixture, so TearDown has to clear it. The
        // recorded text also tells whether the menu passed its own dock or another one.
        cGSBase::msScreens.openChestDialog = [this](IPanelDock& host)
        { dock.calls.push_back(&host == &dock ? "chest dialog" : "chest dialog elsewhere"); };
    }

    void TearDown() override
    {
        // Cleared while the fixture still lives; a later test would otherwise call into a
        // destroyed object.
        cGSBase::msScreens.openChestDialog = nullptr;
        ScreensRig::TearDown();
    }

    // The menu puts itself under the GUI root when constructed, so the tree holds it and the
    // returned pointer is only borrowed. It must not be used once the menu has been replaced and
    // has faded out.
    cMainMenuWindow* makeMenu()
    {
        auto* menu = new cMainMenuWindow(&dock);
        run(0.4f); // the fade-in ends
        return menu;
    }

    // Goes through window coordinates and a real tap instead of calling the handler, so a press
    // also proves that the widget can be hit where it is drawn.
    void tapCentre(Tovk::cWidget* widget)
    {
        const Tovk::sGuiVec2 size = widget->getContentSize();
        const Tovk::sGuiVec2 p = windowPoint(widget, {size.x / 2.0f, size.y / 2.0f});
        tap(p.x, p.y);
    }

    /// The slot that is being opened, holding a basic chest with `seconds` left.
    int openChestWith(int seconds)
    {
        // Works on slot 0 only, so it has to run before any other chest is added. The next call
        // puts the same slot in the opening state.
        progress->addChest(sChestSlot::Normal, 0.0f);
        progress->setChestOpeningSlot(0);
        // decChestTimer names no slot and acts on the one being opened, hence the order. Taking
        // off the full time less `seconds` leaves exactly `seconds`: with 5400 asked for,
        // everything above an hour and a half goes.
        progress->decChestTimer(progress->getChestTimer(0) - seconds, 0.0f);
        EXPECT_EQ(progress->getChestTimer(0), seconds);
        return 0;
    }

    static Tovk::cLabel* countdownOf(Tovk::cWidget* openChest)
    {
        return openChest->getChildByTag<Tovk::cLabel>(cMainMenuWindow::kTagChestCountdown);
    }
};

TEST_F(MainMenu, BottomRowAndCornerButtons)
{
    cMainMenuWindow* menu = makeMenu();
    EXPECT_EQ(menu->getParent(), root.get());
    EXPECT_EQ(menu->getZOrder(), 50);
    EXPECT_EQ(menu->getMode(), Tovk::eDockLayout::FitCenter);
    // The positions are 248 apart and symmetric about 750, the middle one: 254 + 2 * 248 = 750.
    const float xs[] = {254.0f, 502.0f, 750.0f, 998.0f, 1246.0f};
    for (int slot = 0; slot < 5; ++slot)
    {
        // The five buttons carry consecutive tags from 2, so the loop index picks both the tag and
        // the expected x.
        auto* button = menu->getChildByTag<cButtonNormal>(2 + slot);
        ASSERT_NE(button, nullptr) << slot;
        EXPECT_NEAR(button->getPosition().x, xs[slot], 1e-3f);
        // With the anchor at the bottom edge, this is the gap of 3 between the button and the
        // lower end of the safe area.
        EXPECT_NEAR(button->getPosition().y, menu->mSafeAreaMin.y + 3.0f, 1e-3f);
        EXPECT_EQ(button->getAnchorPoint().y, 0.0f);
        EXPECT_EQ(button->getZOrder(), 2);
        EXPECT_TRUE(button->isStateEnabled(Tovk::eWidgetFlags::Focusable));
    }
    auto* news = menu->getChildByTag<cButtonNormal>(cMainMenuWindow::kTagNews);
    ASSERT_NE(news, nullptr);
    // Anchored at its top left corner, so the two positions below are margins: 5 from the safe
    // area's left side, and 50 under the top panel.
    EXPECT_EQ(news->getAnchorPoint().x, 0.0f);
    EXPECT_EQ(news->getAnchorPoint().y, 1.0f);
    EXPECT_NEAR(news->getPosition().x, menu->mSafeAreaMin.x + 5.0f, 1e-3f);
    EXPECT_NEAR(news->getPosition().y, menu->mSafeAreaMax.y - GetTopPanelSize() - 50.0f, 1e-3f);
    EXPECT_FALSE(news->isStateEnabled(Tovk::eWidgetFlags::Focusable));
    // The badge exists from the start and is only hidden; update() shows it when there is news to
    // count.
    EXPECT_FALSE(news->getChildByTag(cMainMenuWindow::kTagNewsBadge)->getVisible());
    auto* more = menu->getChildByTag<cButtonNormal>(cMainMenuWindow::kTagOurGames);
    ASSERT_NE(more, nullptr);
    // Its top edge 40 below the news button's bottom edge (148 high).
    EXPECT_NEAR(more->getPosition().y, news->getPosition().y - 148.0f - 40.0f, 1e-3f);
    EXPECT_NEAR(more->getPosition().x, news->getPosition().x, 1e-3f);
}

TEST_F(MainMenu, ButtonsLeadToTheirTargets)
{
    cMainMenuWindow* menu = makeMenu();
    struct Row
    {
        long long tag;
        const char* call;
    };
    const Row rows[] = {
        {cMainMenuWindow::kTagPlay, "play"},
        {cMainMenuWindow::kTagGarage, "change garage"},
        {cMainMenuWindow::kTagWeapons, "change weapons"},
        {cMainMenuWindow::kTagShop, "change shop_gems"},
        {cMainMenuWindow::kTagOpenChest, "chest dialog"}, // no chest is being opened
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.call);
        // Emptied for each row, so comparing the whole list proves that the press made exactly one
        // call.
        dock.calls.clear();
        tapCentre(menu->getChildByTag(row.tag));
        EXPECT_EQ(dock.calls, std::vector<std::string>{row.call});
    }
    // The news and more-games buttons ask the application, which this scene has not: nothing happens.
    dock.calls.clear();
    tapCentre(menu->getChildByTag(cMainMenuWindow::kTagNews));
    tapCentre(menu->getChildByTag(cMainMenuWindow::kTagOurGames));
    EXPECT_TRUE(dock.calls.empty());
}

/// A panel of the base scene that records being made.
class cStandInPanel : public IPanel
{
public:
    // Nothing else owns this panel, as it is no widget in the tree. It must therefore be made with
    // new, and pointers to it are dead after this call.
    void onRemove() override { delete this; }
};

TEST_F(MainMenu, APanelWithoutItsScreenKeepsTheMenuInTheBaseScene)
{
    // A real base scene takes the place of the recording dock, so the presses go through its own
    // panel switching.
    cGSBase base;
    // The scene can only open a kind that has a maker. The main menu gets one here, while garage,
    // weapons and shop are left without.
    cGSBase::findPanelKind("mainmenu")->make = &cMainMenuWindow::makePanel;
    base.changePanel("mainmenu");
    auto* menu = dynamic_cast<cMainMenuWindow*>(base.getPanel());
    ASSERT_NE(menu, nullptr);
    run(0.4f);
    auto* bar = new cTopInfoPanel(&base, eScreenMode::BaseMenus);
    for (long long tag :
         {cMainMenuWindow::kTagGarage, cMainMenuWindow::kTagWeapons, cMainMenuWindow::kTagShop})
    {
        tapCentre(menu->getChildByTag(tag));
        // Both the panel and its name must stay: a scene that took the new name but kept the old
        // panel would be out of step with itself.
        EXPECT_EQ(base.getPanel(), menu) << tag;
        EXPECT_STREQ(base.getCurrentPanelName(), "mainmenu");
    }
    // The bar's handlers are called directly, without a tap; its shop and settings buttons must
    // leave the menu in place just as the menu's own buttons do.
    bar->onButtonPressed(bar->getChildByTag<cButtonNormal>(cTopInfoPanel::kTagShop));
    bar->onButtonPressed(bar->getChildByTag<cButtonNormal>(cTopInfoPanel::kTagSettings));
    EXPECT_EQ(base.getPanel(), menu);

    // Once the garage has its screen the same press opens it.
    cGSBase::findPanelKind("garage")->make = [](IPanelDock&) -> IPanel* { return new cStandInPanel(); };
    tapCentre(menu->getChildByTag(cMainMenuWindow::kTagGarage));
    EXPECT_STREQ(base.getCurrentPanelName(), "garage");
    // Only the address is compared. The menu has been replaced by now and should not be used
    // through this pointer.
    EXPECT_NE(base.getPanel(), menu);
    // The makers belong to the class and not to `base`, so they would stay set for the tests that
    // follow.
    cGSBase::findPanelKind("garage")->make = nullptr;
    cGSBase::findPanelKind("mainmenu")->make = nullptr;
    base.changePanel("");
}

TEST_F(MainMenu, WithoutAChestOpeningStateAReadyChestStaysInItsSlot)
{
    // No state "openbox" can be entered here: the chest is not taken out, the slots dialog shows.
    openChestWith(0);
    cMainMenuWindow* menu = makeMenu();
    tapCentre(menu->getChildByTag(cMainMenuWindow::kTagOpenChest));
    EXPECT_EQ(dock.calls, std::vector<std::string>{"chest dialog"});
    // The chest must still be in its slot and no claimed chest be waiting: the menu may not claim
    // first and then find that there is no state to enter, or the chest would be lost.
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Normal);
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Empty);
}

TEST_F(MainMenu, CountdownThenClaimPulseUntilTheChestIsTaken)
{
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* openChest = menu->getChildByTag(cMainMenuWindow::kTagOpenChest);
    // The menu reads the progress anew in update(). Calling it directly refreshes the labels
    // without playing the actions of the child widgets.
    menu->update(0.1f);
    EXPECT_EQ(countdownOf(openChest)->getText(), "");

    // 5400 s is one hour and 1800 s more, which is 30 minutes. While time is left there is a
    // countdown but no pulse.
    openChestWith(5400);
    menu->update(0.1f);
    EXPECT_EQ(countdownOf(openChest)->getText(), "1h 30min");
    EXPECT_EQ(openChest->getActionByTag(cMainMenuWindow::kActionChestClaim), nullptr);

    // Takes off all that was left, so the timer stands at zero and the chest can be claimed.
    progress->decChestTimer(5400, 0.0f);
    menu->update(0.1f);
    EXPECT_EQ(countdownOf(openChest)->getText(), "CLAIM!");
    EXPECT_EQ(countdownOf(openChest)->getPosition().x, 118.0f);
    EXPECT_EQ(countdownOf(openChest)->getPosition().y, 150.0f);
    ASSERT_NE(openChest->getActionByTag(cMainMenuWindow::kActionChestClaim), nullptr);
    auto* flare = openChest->getChildByTag<Tovk::cSprite>(cMainMenuWindow::kTagClaimFlare);
    ASSERT_NE(flare, nullptr);
    // A negative order puts the flare beneath the button it belongs to.
    EXPECT_LT(flare->getZOrder(), 0);
    EXPECT_NEAR(flare->getScale(), 1.0f / 0.7f, 1e-5f);
    menu->update(0.1f);
    // The second update finds the chest still ready and must not add another pulse; otherwise one
    // would pile up with each frame.
    EXPECT_EQ(openChest->getActionCount(), 1); // the pulse starts once

    // The pulse breathes between 0.98 and 1.03; the flare turns 0.2 every tenth of a second.
    run(0.3f, 0.05f);
    // The two direct updates above did not move the actions, so just 0.3 s counts: the pulse is at
    // its upper end and the flare has made three steps of 0.2, which gives 0.6.
    EXPECT_NEAR(openChest->getScale(), 1.03f, 0.005f);
    EXPECT_NEAR(flare->getRotation(), 0.6f, 0.01f);

    // Claimed elsewhere: the next update stops it all.
    ASSERT_TRUE(progress->claimChestSlot(0));
    menu->update(0.1f);
    EXPECT_EQ(countdownOf(openChest)->getText(), "");
    EXPECT_EQ(openChest->getActionByTag(cMainMenuWindow::kActionChestClaim), nullptr);
    // The pulse was stopped near 1.03, so the scale has to be put back by hand or the button would
    // stay enlarged.
    EXPECT_EQ(openChest->getScale(), 1.0f);
    EXPECT_EQ(openChest->getChildByTag(cMainMenuWindow::kTagClaimFlare), nullptr);
}

TEST_F(MainMenu, HeldChestsBadgeCountsAndGoesWithTheLastChest)
{
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* openChest = menu->getChildByTag(cMainMenuWindow::kTagOpenChest);
    Tovk::cWidget* badge = openChest->getChildByTag(cMainMenuWindow::kTagChestBadge);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->getVisible());
    EXPECT_EQ(badge->getPosition().x, 236.0f - 50.0f);
    EXPECT_EQ(badge->getPosition().y, 190.0f - 10.0f);

    progress->addChest(sChestSlot::Rare, 0.0f);
    progress->addChest(sChestSlot::Normal, 0.0f);
    progress->addChest(sChestSlot::Normal, 30.0f); // not landed yet: not counted
    menu->update(0.1f);
    EXPECT_TRUE(badge->getVisible());
    // Three chests were added but the label says 2, as the third is still on its way.
    EXPECT_EQ(badge->getChildByTag<Tovk::cLabel>(cMainMenuWindow::kTagChestCount)->getText(), "2");

    for (int slot : {0, 1})
    {
        // Each chest must be the one being opened before its time can be taken off; the large
        // amount runs the timer out, and the claim then succeeds.
        progress->setChestOpeningSlot(slot);
        progress->decChestTimer(1000000, 0.0f);
        ASSERT_TRUE(progress->claimChestSlot(slot));
    }
    menu->update(0.1f);
    // The third chest was never claimed, yet it has not landed and so does not keep the badge up.
    EXPECT_FALSE(badge->getVisible());
}

TEST_F(MainMenu, GarageBadgeCountsVehiclesWhosePartsAllowAnUpgrade)
{
    // The starter (10 parts, tier 0) reaches level 1 at 16 parts; the racer (20 parts, tier 1) is not
    // yet unlocked, and 100 of its parts reach level 4 (20, 30, 45, 67, 100).
    progress->addVehiclePart(0, 16);
    progress->addVehiclePart(3, 100);
    // Made after the parts were added, so the badge is checked as it first appears, not as it
    // follows a later change.
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* garage = menu->getChildByTag(cMainMenuWindow::kTagGarage);
    Tovk::cSprite* badge = nullptr;
    // The badge is looked up by type because the test has no tag for it. The last sprite found
    // wins, so a second sprite on the button could be taken for the badge.
    for (const auto& child : garage->getChildren())
        if (auto* sprite = Tovk::dyn_cast<Tovk::cSprite>(child.widget.get()))
            badge = sprite;
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getPosition().x, 236.0f - 30.0f);
    EXPECT_EQ(badge->getPosition().y, 190.0f - 40.0f);
    auto* count = Tovk::dyn_cast<Tovk::cLabel>(badge->getChildren()[0].widget.get());
    ASSERT_NE(count, nullptr);
    // Vehicles are counted, not levels: the racer's parts are enough for several levels, but it
    // adds one, and the starter adds the other.
    EXPECT_EQ(count->getText(), "2");
}

TEST_F(MainMenu, TheNewsBadgeShowsUnseenNewsAndPopsOnEachNewOne)
{
    // Neither the application nor the settings are handed to the menu, which finds them by itself.
    // Both have to exist before the first update and outlive the last one.
    cApplication application;
    Tovk::cConfig settings("screens-config.dat", "screens");
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* badge =
        menu->getChildByTag(cMainMenuWindow::kTagNews)->getChildByTag(cMainMenuWindow::kTagNewsBadge);
    auto* count = badge->getChildByTag<Tovk::cLabel>(cMainMenuWindow::kTagNewsCount);
    menu->update(0.1f);
    EXPECT_FALSE(badge->getVisible());

    // News 1 arrives: the badge pops from nothing through 1.5 to 1 over 0.4 s.
    settings.setInt(cApplication::kKeyNewsId, 1);
    menu->update(0.1f);
    EXPECT_TRUE(badge->getVisible());
    EXPECT_EQ(count->getText(), "1");
    // Direct updates do not advance the pop, so the badge is visible but still at scale zero.
    EXPECT_EQ(badge->getScale(), 0.0f);
    run(0.2f, 0.05f);
    EXPECT_NEAR(badge->getScale(), 1.5f, 1e-3f);
    run(0.2f, 0.05f);
    EXPECT_NEAR(badge->getScale(), 1.0f, 1e-3f);
    menu->update(0.1f);
    // The count is the same as at the last update, so nothing starts. Only a count that has grown
    // makes the badge pop.
    EXPECT_EQ(badge->getActionCount(), 0); // no new item, no pop

    // Five unseen items: the application counts at most three.
    settings.setInt(cApplication::kKeyNewsId, 5);
    // Going from one item to a capped three starts a single pop from zero, not one for each item.
    menu->update(0.1f);
    EXPECT_EQ(count->getText(), "3");
    EXPECT_EQ(menu->getLastNewsCount(), 3);
    EXPECT_EQ(badge->getScale(), 0.0f);

    // Seen: the badge goes.
    settings.setInt(cApplication::kKeyNewsLastSeen, 5);
    // The last seen number now equals the newest, so nothing is unseen. The badge must hide even
    // though its pop has not played yet.
    menu->update(0.1f);
    EXPECT_FALSE(badge->getVisible());
}

TEST_F(MainMenu, PlayPulsesWhileTheFirstMapIsNew)
{
    // Fresh progress has to count the first map as new, or the rest of the test would prove
    // nothing.
    ASSERT_TRUE(progress->isNewFreeroamMap(cMainMenuWindow::kFirstFreeRoamMap));
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* play = menu->getChildByTag(cMainMenuWindow::kTagPlay);
    EXPECT_EQ(play->getActionCount(), 1);
    ASSERT_GE(play->getChildCount(), 1);
    EXPECT_LT(play->getChildren()[0].widget->getZOrder(), 0); // the flare lies under it

    progress->clearFreeroamMapNew(cMainMenuWindow::kFirstFreeRoamMap);
    // A second menu is made because the test checks the choice at construction. The first one is
    // still in the tree, so the button is looked up through `again`.
    cMainMenuWindow* again = makeMenu();
    EXPECT_EQ(again->getChildByTag(cMainMenuWindow::kTagPlay)->getActionCount(), 0);
}

TEST_F(MainMenu, TheWelcomeIsShownOncePerSave)
{
    // Takes back the flag the fixture has set, so that this save has not seen the message.
    progress->setTutorialFlags(0);
    makeMenu();
    auto* welcome = rootChild<cMessageBox>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->getType(), eMessageBoxType::Centered);
    // The box is still open here: the flag is set when the message is shown, not when it is
    // closed, so leaving early does not bring it back.
    EXPECT_TRUE(progress->getTutorialFlags() & 0x80);
    // The first box has to go, or the lookup below would find it instead of a new one.
    welcome->removeFromParent();

    makeMenu();
    EXPECT_EQ(rootChild<cMessageBox>(), nullptr);
}

TEST_F(MainMenu, TheBackKeyAsksBeforeQuitting)
{
    makeMenu();
    // Sent through the GUI manager, unlike the direct handler calls of the next test, so the way
    // the key takes to the menu is covered too.
    push(key(Tovk::eGuiKey::Back));
    auto* box = rootChild<cMessageBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getButtons().size(), 2u);
    EXPECT_EQ(box->getButtons()[0]->getLocalizedText(), "NO");
    EXPECT_EQ(box->getButtons()[1]->getLocalizedText(), "YES");
    EXPECT_TRUE(dock.calls.empty()); // the key went no further

    // The controller's back button is NO.
    Tovk::sGuiEvent button;
    button.type = Tovk::eGuiEventType::ControllerButtonDown;
    button.setInt(0, 0);
    // The second number of the event is the controller button, and 2 is the one that means back;
    // the first is the key code, which is not used here.
    button.setInt(1, 2);
    push(button);
    Tovk::sGuiEvent up = button;
    up.type = Tovk::eGuiEventType::ControllerButtonUp;
    push(up);
    // No time passes after the release, so the box is still there to be read while it closes.
    EXPECT_EQ(box->mResult, cMainMenuWindow::kExitNo);
}

TEST_F(MainMenu, OnlyTheBackKeyAndTheControllersBackButtonAskToQuit)
{
    cMainMenuWindow* menu = makeMenu();
    struct Row
    {
        int type, key, button;
        bool asks;
    };
    // Each refused row differs from an accepted one in a single point: another controller button,
    // another key, or the release instead of the press.
    const Row rows[] = {
        {Tovk::eGuiEventType::KeyDown, Tovk::eGuiKey::Back, 0, true},
        {Tovk::eGuiEventType::ControllerButtonDown, 0, 2, true},
        {Tovk::eGuiEventType::ControllerButtonDown, 0, 1, false},
        {Tovk::eGuiEventType::KeyDown, Tovk::eGuiKey::Confirm, 0, false},
        {Tovk::eGuiEventType::KeyUp, Tovk::eGuiKey::Back, 0, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.type << " " << row.key << " " << row.button);
        Tovk::sGuiEvent event;
        event.type = row.type;
        event.setInt(0, row.key);
        event.setInt(1, row.button);
        // The return value tells whether the event was taken; it must agree with whether a box
        // appeared.
        EXPECT_EQ(menu->eventHandler(menu, event), row.asks);
        cMessageBox* box = rootChild<cMessageBox>();
        EXPECT_EQ(box != nullptr, row.asks);
        if (box)
        {
            EXPECT_EQ(box->getType(), eMessageBoxType::Centered);
            // Removed so that the next row starts without a box, or a refused event would seem to
            // have opened one.
            box->removeFromParent();
            run(0.02f);
        }
    }
}

TEST_F(MainMenu, ATouchDownOutsideTheGivenWidgetClosesThePopup)
{
    cMainMenuWindow* menu = makeMenu();
    Tovk::cWidget* news = menu->getChildByTag(cMainMenuWindow::kTagNews);
    const Tovk::sGuiVec2 size = news->getContentSize();
    struct Row
    {
        float x, y;
        int type;
        bool closes;
    };
    // The points are in the news button's own units. Two lie inside, one of them a unit from the
    // corner, and four lie 2 beyond one edge each, so every side is tried by itself.
    const Row rows[] = {
        {size.x / 2.0f, size.y / 2.0f, Tovk::eGuiEventType::TouchBegin, false},
        {size.x - 1.0f, size.y - 1.0f, Tovk::eGuiEventType::TouchBegin, false},
        {-2.0f, size.y / 2.0f, Tovk::eGuiEventType::TouchBegin, true},
        {size.x / 2.0f, -2.0f, Tovk::eGuiEventType::TouchBegin, true},
        {size.x + 2.0f, size.y / 2.0f, Tovk::eGuiEventType::TouchBegin, true},
        {size.x / 2.0f, size.y + 2.0f, Tovk::eGuiEventType::TouchBegin, true},
        {-2.0f, -2.0f, Tovk::eGuiEventType::TouchEnd, false}, // only a touch-down closes
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y << " type " << row.type);
        // A new popup for each row, since the row before may have closed its own.
        root->addChild(new Tovk::cWidget(), 1, cMainMenuWindow::kTagGpPopup);
        // Handlers see points in GUI space, where the manager has put them.
        const Tovk::sGuiVec2 p = news->convertToWorldSpace({row.x, row.y});
        Tovk::sGuiEvent event = touch(row.type, p.x, p.y);
        EXPECT_TRUE(menu->eventGpHandler(news, event)); // every event is taken
        run(0.02f);
        EXPECT_EQ(root->getChildByTag(cMainMenuWindow::kTagGpPopup) == nullptr, row.closes);
        // Clears the popup of the rows that leave it open.
        root->removeChildByTag(cMainMenuWindow::kTagGpPopup);
        run(0.02f);
    }
}

TEST_F(MainMenu, AReplacedMenuFadesBehindAndLeaves)
{
    cMainMenuWindow* menu = makeMenu();
    // The fade ends with the menu leaving the tree, which may free it, so the raw pointer cannot
    // be asked afterwards.
    Tovk::weak_ptr<Tovk::cWidget> held(menu);
    menu->onRemove();
    // Drops from 50 to 6, so that the old menu fades out behind the panel that takes its place.
    EXPECT_EQ(menu->getZOrder(), 6);
    run(0.35f);
    // Holds in both good cases: the menu is already destroyed, or something still keeps it but it
    // has no parent.
    EXPECT_EQ(held.get() ? held->getParent() : nullptr, nullptr);
}

TEST_F(MainMenu, TheBaseSceneOpensTheMenuAndTheTopBar)
{
    installBaseScreens();
    cGSBase::sPanelKind* kind = cGSBase::findPanelKind("mainmenu");
    ASSERT_NE(kind, nullptr);
    ASSERT_NE(kind->make, nullptr);
    // The maker returns only the panel interface; the cast proves that it made the menu.
    IPanel* panel = kind->make(dock);
    EXPECT_NE(dynamic_cast<cMainMenuWindow*>(panel), nullptr);
    ASSERT_TRUE(cGSBase::msScreens.makeTopBar);
    auto* bar = dynamic_cast<cTopInfoPanel*>(cGSBase::msScreens.makeTopBar(dock));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMode(), eScreenMode::BaseMenus);
    EXPECT_EQ(bar->getDock(), &dock);
    cGSBase::msScreens.showTopBarBack(bar, true);
    EXPECT_TRUE(bar->getChildByTag(cTopInfoPanel::kTagBack)->getVisible());
    // installBaseScreens() fills tables that outlive the test, so the maker and both hooks used
    // here are emptied again.
    kind->make = nullptr;
    cGSBase::msScreens.makeTopBar = nullptr;
    cGSBase::msScreens.showTopBarBack = nullptr;
}

/// The menu and the bar above it in the game's own pictures, as the build makes them.
TEST_F(MainMenu, PictureWithTheGamesArtwork)
{
    namespace fs = std::filesystem;
    const fs::path built = fs::path(DT_BINARY_DIR) / "content";
    for (const char* name :
         {"images/MainMenu_Play.png", "images/MainMenu_OpenChest.png", "images/MainMenu_Garage.png",
          "images/MainMenu_Weapons.png", "images/MainMenu_Shop.png", "images/MainMenu_News.png",
          "images/MainMenu_OurGames.png", "images/badge.png", "images/flare.png",
          "images/MainMenu_Header.png", "images/MainMenu_Header_Gem.png", "images/MainMenu_Header_Shop.png",
          "images/MainMenu_Header_Settings.png", "images/MainMenu_Header_XP_Bar.png",
          "images/MainMenu_Header_Boosts.png", "images/Back_Button.png"})
    {
        ASSERT_TRUE(fs::exists(built / name)) << name;
        // readSourceFile is given a path relative to the source directory, so the built file's
        // path is rewritten from there, with forward slashes on every platform.
        files[name] = guitest::readSourceFile(fs::relative(built / name, DT_SOURCE_DIR).generic_string());
    }
    // The header's chest picture is made under a name in lower case; the game's archive finds names
    // in any case, the files served here only as written.
    const fs::path chest = built / "images/mainmenu_header_chest.png";
    ASSERT_TRUE(fs::exists(chest));
    files["images/MainMenu_Header_Chest.png"] =
        guitest::readSourceFile(fs::relative(chest, DT_SOURCE_DIR).generic_string());
    progress->addCurrency(eCurrencyType::Gems, 250, 0.0f);
    progress->addCurrency(eCurrencyType::Experience, 40, 0.0f);
    progress->addVehiclePart(0, 16);
    // 8100 s, shown as 2h 15min. It comes before the rare chest because openChestWith expects its
    // own chest in slot 0.
    openChestWith(2 * 3600 + 15 * 60);
    progress->addChest(sChestSlot::Rare, 0.0f);
    new cTopInfoPanel(&dock, eScreenMode::BaseMenus);
    cMainMenuWindow* menu = makeMenu();
    // Brings the countdown and the badge up to date before the picture is taken.
    menu->update(0.1f);
    run(0.2f);
    // The pixels are not compared with anything: the test fails when artwork is missing, and the
    // picture itself is for looking at.
    writePicture("main_menu", drawWindow());
}

} // namespace
