// The CHESTS dialog on the real GUI manager with the game's built pictures, a progress of its own and
// a panel host that records what the dialog asks of it.

#include "../BuiltScreensRig.h"

#include "Core/files/cChunkWriter.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Game/Screens/ChestAndDialogScreens.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/Screens/cTutorialLayer.h"
#include "Game/States/cGSBase.h"

#include <gtest/gtest.h>

namespace
{

using Tovk::cButton;
using Tovk::cLabel;

// Plays the chest dialog with taps, keys and simulated time, then checks what that left in the
// progress, in the calls recorded by the dock and in the count of finished dialogs. A test first
// puts chests into the progress, sets the time left with unlocking() where it matters, and then
// calls open(), so the dialog starts from that state. Slots are numbered from 0, and the same
// number picks the chest in the progress and its button and timer in the dialog. Time has two
// sides: the run calls step frames, while services.now is the clock that a test moves by hand.
class ChestSlots : public screenstest::BuiltScreensRig
{
protected:
    void SetUp() override
    {
        BuiltScreensRig::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be asked
        // for here before progress is used.
        ASSERT_FALSE(HasFatalFailure());
        // The first-time hint has been seen, unless a test wants it.
        progress->setTutorialFlags(cChestSlotWindow::kUnlockHintFlag);
    }

    cChestSlotWindow* open()
    {
        auto* window = new cChestSlotWindow(&dock, true);
        // Attached before show(), so that no finish can be missed by the count.
        window->mOnFinished.addHandler(&finished, &Finished::on);
        window->show();
        run(0.3f);
        return window;
    }

    // Button tags run on from kTagFirstButton, one for each slot. An empty slot's button is still
    // found and is merely invisible, so tests ask getVisible() rather than compare with null.
    static cButton* slotButton(cChestSlotWindow* w, int s)
    {
        return w->getChildByTag<cButton>(cChestSlotWindow::kTagFirstButton + s);
    }
    static cLabel* slotTimer(cChestSlotWindow* w, int s)
    {
        return w->getChildByTag<cLabel>(cChestSlotWindow::kTagFirstTimer + s);
    }
    /// The gem price shown on an "OPEN NOW" button.
    static std::string priceOn(cButton* button)
    {
        // Looks at direct children only and takes the first label; a button without one gives an
        // empty string, which matches no expected price.
        for (const Tovk::cWidget::sChild& child : button->getChildren())
            if (auto* label = Tovk::dyn_cast<cLabel>(child.widget.get()))
                return label->getText();
        return "";
    }

    /// Makes the slot's chest the unlocking one with `seconds` left.
    void unlocking(int slot, int seconds)
    {
        progress->setChestOpeningSlot(slot);
        // The amount taken off is the difference to the wanted time, so it may be negative and
        // lengthen the wait: a chest of 15 s asked to have 3600 left gets 15 - 3600 = -3585 taken
        // off and ends at 3600. With `seconds` 0 the chest is ready for claimChestSlot().
        progress->decChestTimer(progress->getChestTimer(slot) - seconds, 0.0f);
    }

    // Counts how often a dialog reports its end. It belongs to the fixture, so a test that opens
    // several dialogs adds up all of them unless it sets the count back.
    struct Finished : public Tovk::cWeakPtrBase
    {
        void on(cChestSlotWindow*) { ++count; }
        int count = 0;
    } finished;
};

TEST_F(ChestSlots, HeldChestsOfferUnlockUntilOneUnlocksThenOnlyThatOneShowsItsRushPrice)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f)); // the first chests open in 15 s and 2 min
    ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
    cChestSlotWindow* window = open();
    for (int s : {0, 1})
    {
        EXPECT_TRUE(slotButton(window, s)->getVisible());
        EXPECT_EQ(slotButton(window, s)->getLocalizedText(), "UNLOCK");
        EXPECT_TRUE(slotTimer(window, s)->getVisible());
    }
    EXPECT_EQ(slotTimer(window, 0)->getText(), "15sec");
    EXPECT_EQ(slotTimer(window, 1)->getText(), "2min");
    EXPECT_FALSE(slotButton(window, 2)->getVisible());
    // Buying is offered only while no chest is held, so the widget is absent here rather than
    // hidden.
    EXPECT_EQ(window->getChildByTag(cChestSlotWindow::kTagBuy), nullptr);

    tapOn(slotButton(window, 1));
    run(0.2f);
    EXPECT_EQ(progress->getChestOpeningSlot(), 1);
    EXPECT_FALSE(slotButton(window, 0)->getVisible());
    EXPECT_FALSE(slotTimer(window, 0)->getVisible());
    EXPECT_EQ(slotButton(window, 1)->getLocalizedText(), "OPEN NOW");
    // The price text starts with the character 1. The literal is split because a hex escape takes
    // in every hex digit after it: written in one piece, the price's own digit would become part
    // of the escape.
    EXPECT_EQ(priceOn(slotButton(window, 1)), "\x01"
                                              "1"); // 120^0.6 / 10.5 = 17.7 / 10.5 = 1.7
    EXPECT_EQ(finished.count, 0);
}

TEST_F(ChestSlots, TheUnlockingChestsTimeReadsInHoursAndMinutesAndRunsOnWhileTheGameIsClosed)
{
    for (int i = 0; i < 6; ++i) // past the quick first chests: a rare chest takes 5 h
    {
        ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
        // Claiming empties slot 0 again, so each pass finds its new chest there.
        unlocking(0, 0);
        ASSERT_TRUE(progress->claimChestSlot(0));
    }
    ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
    // 7200 s left; the half hour away takes 1800 off, which leaves the 5400 s shown as 1h 30min.
    unlocking(0, 5400 + 1800);
    progress->update(0.1f);

    // Saved, closed for half an hour, started again.
    Tovk::cChunkWriter blob;
    progress->writeBlob(blob);
    // The old progress goes before the new one is made, so what the dialog shows can only have
    // come through the blob and the clock.
    progress.reset();
    services.now += 1800;
    progress = std::make_unique<cUserData>(&services);
    progress->readBlob(blob.getData(), blob.getDataSize());
    progress->update(0.1f);

    cChestSlotWindow* window = open();
    EXPECT_EQ(slotTimer(window, 0)->getText(), "1h 30min");
    EXPECT_EQ(priceOn(slotButton(window, 0)), "\x01"
                                              "16"); // 5400^0.6 / 10.5 = 173.6 / 10.5 = 16.5
}

TEST_F(ChestSlots, RushingPaysThePriceOnceAndClaimsTheChest)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Epic, 0.0f));
    unlocking(0, 300);
    progress->addCurrency(eCurrencyType::Gems, 10, 0.0f);
    cChestSlotWindow* window = open();
    cButton* rush = slotButton(window, 0);
    ASSERT_EQ(rush->getLocalizedText(), "OPEN NOW");
    // Worked out before the first tap, since the button may be gone by the second. Plain tap() is
    // used because tapOn() would run frames in between and ask the widget for its place again.
    const Tovk::sGuiVec2 at =
        windowPoint(rush, {rush->getContentSize().x / 2.0f, rush->getContentSize().y / 2.0f});
    // A double tap: the second lands on a dialog that is already going.
    tap(at.x, at.y);
    tap(at.x, at.y);
    run(0.5f);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 10 - 2); // 300 s cost 2 gems
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Empty);
    // Reading the claimed chest also clears it, so it can be checked only once.
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Epic);
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(rootChild<cChestSlotWindow>(), nullptr);
}

TEST_F(ChestSlots, ADoubleTapOnUnlockStartsTheUnlockingAndPaysForNoRush)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
    progress->addCurrency(eCurrencyType::Gems, 10, 0.0f);
    cChestSlotWindow* window = open();
    cButton* button = slotButton(window, 0);
    ASSERT_EQ(button->getLocalizedText(), "UNLOCK");
    const Tovk::sGuiVec2 at =
        windowPoint(button, {button->getContentSize().x / 2.0f, button->getContentSize().y / 2.0f});
    tap(at.x, at.y);
    // Long enough for the button to change its meaning, yet short enough that the next tap still
    // counts as the second of a double tap and must do nothing.
    run(0.2f); // the button reads OPEN NOW by now
    tap(at.x, at.y);
    run(0.2f);
    EXPECT_EQ(progress->getChestOpeningSlot(), 0);
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Rare);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 10);

    // A tap of its own, later, rushes as it says.
    run(0.5f);
    tap(at.x, at.y);
    run(0.5f);
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Empty);
    EXPECT_LT(progress->getCurrency(eCurrencyType::Gems), 10);
}

TEST_F(ChestSlots, RushingWithTooFewGemsSpendsNothingAndOffersTheShop)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    // An hour costs 12 gems (3600^0.6 / 10.5 = 12.96, cut), and the player holds none.
    unlocking(0, 3600);
    cChestSlotWindow* window = open();
    tapOn(slotButton(window, 0));
    auto* shortOfGems = rootChild<cNotEnoughGemsWindow>();
    ASSERT_NE(shortOfGems, nullptr);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Normal);
    // services.now has not moved since the time was set, so exactly 3600 s must remain: a refused
    // rush leaves the timer alone.
    EXPECT_EQ(progress->getChestTimer(0), 3600);
    // Going on to the gem shop closes the chests too, since the dialog was opened to close for it.
    tapOn(shortOfGems->getChildByTagRec(cNotEnoughGemsWindow::kTagButton));
    run(0.5f);
    EXPECT_EQ(dock.calls, std::vector<std::string>{"change shop_gems"});
    EXPECT_EQ(finished.count, 1);
}

TEST_F(ChestSlots, AReadyChestIsClaimedAndItsButtonHighlightsOnlyOnce)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
    unlocking(0, 1);
    cChestSlotWindow* window = open();
    // Two seconds pass the one second left. The progress has to be stepped along with the GUI for
    // the chest to become ready, hence runWithProgress().
    services.now += 2;
    runWithProgress(0.3f);
    EXPECT_EQ(slotTimer(window, 0)->getText(), "UNLOCKED");
    EXPECT_EQ(slotButton(window, 0)->getLocalizedText(), "CLAIM!");
    // The first of two counts: an action started anew on each refresh would show up as a higher
    // number after the next half second.
    EXPECT_EQ(slotButton(window, 0)->getActionCount(), 1);
    runWithProgress(0.5f);
    EXPECT_EQ(slotButton(window, 0)->getActionCount(), 1); // the colour pulse is not started again
    tapOn(slotButton(window, 0));
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Normal);
    EXPECT_EQ(finished.count, 1);
}

TEST_F(ChestSlots, WithEverySlotEmptyOnlyBuyIsOfferedAndItLeadsToTheChestShop)
{
    cChestSlotWindow* window = open();
    for (int s = 0; s < 3; ++s)
        EXPECT_FALSE(slotButton(window, s)->getVisible());
    tapOn(window->getChildByTag(cChestSlotWindow::kTagBuy));
    EXPECT_EQ(dock.calls, std::vector<std::string>{"change shop_chests"});
    EXPECT_EQ(finished.count, 1);
}

TEST_F(ChestSlots, TheBackKeyAndTheControllersBackButtonCloseTheDialog)
{
    for (bool controller : {false, true})
    {
        // Both passes share one fixture, so the count starts over for the second way of closing.
        finished.count = 0;
        open();
        if (controller)
            pressControllerButton(cChestSlotWindow::kControllerBack);
        else
            pressKey(Tovk::eGuiKey::Back);
        run(0.3f);
        EXPECT_EQ(finished.count, 1) << controller;
        EXPECT_EQ(rootChild<cChestSlotWindow>(), nullptr) << controller;
    }
}

TEST_F(ChestSlots, TheMainMenusChestButtonOpensTheDialog)
{
    // The call replaces the whole set of flags, so the unlock hint's flag from SetUp has to be
    // given again beside the menu's own.
    progress->setTutorialFlags(cChestSlotWindow::kUnlockHintFlag | cMainMenuWindow::kWelcomeShownFlag);
    ASSERT_TRUE(progress->addChest(sChestSlot::Rare, 0.0f));
    installChestAndDialogScreens();
    auto* menu = new cMainMenuWindow(&dock);
    run(0.5f);
    tapOn(menu->getChildByTag(cMainMenuWindow::kTagOpenChest));
    run(0.3f);
    cChestSlotWindow* window = rootChild<cChestSlotWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(slotButton(window, 0)->getLocalizedText(), "UNLOCK");
    tapOn(window->getChildByTagRec(cChestSlotWindow::kTagClose));
    run(0.3f);
    EXPECT_EQ(rootChild<cChestSlotWindow>(), nullptr);
    // The installed screens sit in static members that outlive the fixture; they are emptied so
    // that later tests do not find them.
    cGSBase::msScreens = {};
    if (cGSBase::sPanelKind* controls = cGSBase::findPanelKind("customizecontrols"))
        controls->make = nullptr;
}

TEST_F(ChestSlots, TheFirstTimeHintComesOnceAndGivesAGemToAPlayerWithNone)
{
    // Clears the flag set in SetUp, which is what lets the hint appear.
    progress->setTutorialFlags(0);
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    cChestSlotWindow* window = open();
    cTutorialLayer* hint = window->getHintLayer();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getEventWidgets().size(), 3u);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 1);
    // The flag is already stored while the hint is still showing, not only once it has been
    // followed.
    EXPECT_NE(progress->getTutorialFlags() & cChestSlotWindow::kUnlockHintFlag, 0);

    // The hint lets the highlighted button through: unlock, then (a tap of its own, not the second of
    // a double tap) rush with the gem given.
    tapOn(slotButton(window, 0));
    run(0.6f);
    EXPECT_EQ(progress->getChestOpeningSlot(), 0);
    tapOn(slotButton(window, 0));
    run(0.5f);
    // The chest's 15 s come to 15^0.6 / 10.5 = 0.48, raised to the lowest price of one gem, so the
    // gift pays for exactly this rush.
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_EQ(progress->getAndClearClaimedChest(), sChestSlot::Normal);
    // Widgets without references stay until this call, so it comes before the search for the hint.
    Tovk::cWidget::deleteUnreferencedWidgets();
    EXPECT_EQ(rootChild<cTutorialLayer>(), nullptr);

    // The player again has no gems, so only the stored flag can hold back a second hint and a
    // second gift.
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    cChestSlotWindow* again = open();
    EXPECT_EQ(again->getHintLayer(), nullptr);
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), 0);
}

TEST_F(ChestSlots, Pictures)
{
    for (int type : {0, 1, 2})
        ASSERT_TRUE(progress->addChest(sChestSlot::Enum(type), 0.0f));
    // Puts the middle slot in its unlocking state, with 1h 30min and a price of 16, so the
    // pictures show a rush button beside two waiting chests.
    unlocking(1, 5400);
    // The dialog is opened anew for each window size, after the chests are set up once; the
    // progress carries over from picture to picture.
    keepPicturesOf("chests", "chest-slots", [this] { open(); });
}

} // namespace
