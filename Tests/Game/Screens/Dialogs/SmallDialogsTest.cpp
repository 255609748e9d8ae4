// The four small dialogs on the real GUI manager with the game's built pictures and a progress of
// their own: what each press does, and pictures of each at three window sizes.

#include "../BuiltScreensRig.h"

#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfig.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cSprite9Patch.h"
#include "Core/shell/Application.h"
#include "Game/App/cApplication.h"
#include "Game/Screens/Dialogs/cClaimVideoRewardDialog.h"
#include "Game/Screens/Dialogs/cConsentWindow.h"
#include "Game/Screens/Dialogs/cNotEnoughGemsWindow.h"
#include "Game/Screens/Dialogs/cRateWindow.h"

#include <gtest/gtest.h>

namespace
{

using Tovk::cButton;
using Tovk::cLabel;

/// Counts how often a dialog says it finished.
template <class T> struct Finished : public Tovk::cWeakPtrBase
{
    void on(T*) { ++count; }
    int count = 0;
};

/// The not-enough-gems window's result as it finishes: the window is deleted soon after.
struct ShortOfGemsFinished : public Tovk::cWeakPtrBase
{
    // The result is copied during the call, because the window cannot be read once it has been
    // deleted. A result of -1 means that no window was ever reported.
    void on(cNotEnoughGemsWindow* window)
    {
        ++count;
        result = window ? window->mResult : -1;
    }
    int count = 0;
    int result = -1;
};

/// The shell's application object, as far as the rate window asks it: the running version.
class VersionedApp : public shell::Application
{
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void step(float) override {}
    const std::string& getAppVersion() override { return mVersion; }

private:
    // RateRecordsTheRunningVersionAndLaterRecordsNothing expects exactly this text in the store,
    // so the two have to change together.
    std::string mVersion = "2.4.1";
};

class SmallDialogs : public screenstest::BuiltScreensRig
{
protected:
    // Searches the widgets below the given one, depth first, for a label whose whole text matches.
    // The starting widget itself is not compared, and the result is null when nothing matches.
    cLabel* labelOn(Tovk::cWidget* widget, const std::string& text)
    {
        for (const Tovk::cWidget::sChild& child : widget->getChildren())
        {
            if (auto* label = Tovk::dyn_cast<cLabel>(child.widget.get()); label && label->getText() == text)
                return label;
            if (cLabel* deeper = labelOn(child.widget.get(), text))
                return deeper;
        }
        return nullptr;
    }
};

TEST_F(SmallDialogs, NotEnoughGemsLeadsToTheGemShopOnlyThroughItsButtonAndOnlyWithAHost)
{
    enum ePress
    {
        Button,
        Close,
        BackKey,
        ControllerBack
    };
    // Without a host there is no shop to go to, so the same button reads OK and its press counts
    // as a plain close. With a host, only the button gives kGoToShop and a panel change; the other
    // three ways out make no call.
    const struct
    {
        bool withDock;
        ePress press;
        const char* label;
        int result;
        std::vector<std::string> calls;
    } cases[] = {
        {false, Button, "OK", cNotEnoughGemsWindow::kClosed, {}},
        {true, Button, "BUY", cNotEnoughGemsWindow::kGoToShop, {"change shop_gems"}},
        {true, Close, "BUY", cNotEnoughGemsWindow::kClosed, {}},
        {true, BackKey, "BUY", cNotEnoughGemsWindow::kClosed, {}},
        {true, ControllerBack, "BUY", cNotEnoughGemsWindow::kClosed, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "dock " << c.withDock << " press " << c.press);
        // The dock is shared by all the cases, so the panel change of the second case would
        // otherwise still be in the list for the third.
        dock.calls.clear();
        // A new counter for each case, declared before the window so that it is still there when
        // the window reports its end during the run below.
        ShortOfGemsFinished finished;
        auto* window = new cNotEnoughGemsWindow(c.withDock ? &dock : nullptr);
        window->mOnFinished.addHandler(&finished, &ShortOfGemsFinished::on);
        window->show();
        run(0.3f);
        auto* button = window->getChildByTagRec<cButton>(cNotEnoughGemsWindow::kTagButton);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getLocalizedText(), c.label);
        if (c.press == Button)
            tapOn(button);
        else if (c.press == Close)
            tapOn(window->getChildByTag(0)->getChildByTag(cNotEnoughGemsWindow::kTagClose));
        else if (c.press == BackKey)
            pressKey(Tovk::eGuiKey::Back);
        else
            pressControllerButton(cNotEnoughGemsWindow::kControllerBack);
        run(0.3f); // the window finishes and is deleted
        // Read from the copy made in the handler, as the window is gone by now. The count of one
        // shows that no way out reports the end twice.
        EXPECT_EQ(finished.result, c.result);
        EXPECT_EQ(finished.count, 1);
        EXPECT_EQ(dock.calls, c.calls);
        EXPECT_EQ(rootChild<cNotEnoughGemsWindow>(), nullptr);
    }
}

TEST_F(SmallDialogs, RateRecordsTheRunningVersionAndLaterRecordsNothing)
{
    VersionedApp app;
    // The window is not given this store. The test only empties it before each case and reads back
    // what the press left in it.
    Tovk::cConfig store(Tovk::cConfig::kDefaultName, "test-key");
    const struct
    {
        const char* how;
        std::string stored;
    } cases[] = {{"rate", "2.4.1"}, {"later", ""}, {"back key", ""}, {"controller", ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        // The first case leaves 2.4.1 behind. Without the clearing, the three cases that expect
        // nothing would find that version.
        store.clear();
        Finished<cRateWindow> finished;
        auto* window = new cRateWindow();
        window->mOnFinished.addHandler(&finished, &Finished<cRateWindow>::on);
        window->show();
        run(0.3f);
        // As a std::string the name is compared by its characters; two const char pointers would
        // be compared by address.
        const std::string how = c.how;
        if (how == "rate")
            tapOn(window->getChildByTagRec(cRateWindow::kTagRate));
        else if (how == "later")
            tapOn(window->getChildByTag(0)->getChildByTag(cRateWindow::kTagLater));
        else if (how == "back key")
            pressKey(Tovk::eGuiKey::Back);
        else
            pressControllerButton(cRateWindow::kControllerBack);
        run(0.3f);
        const char* stored = nullptr;
        store.getString(cApplication::kKeyRateVersion, &stored);
        // A std::string must not be built from a null pointer, so a missing version is compared as
        // an empty text.
        EXPECT_EQ(std::string(stored ? stored : ""), c.stored);
        EXPECT_EQ(finished.count, 1);
        EXPECT_EQ(rootChild<cRateWindow>(), nullptr);
    }
}

TEST_F(SmallDialogs, ConsentIsGivenOnlyByTickingTheBoxAndPressingOk)
{
    Finished<cConsentWindow> finished;
    auto* window = new cConsentWindow();
    window->mOnFinished.addHandler(&finished, &Finished<cConsentWindow>::on);
    window->show();
    run(0.4f);
    Tovk::cWidget* tick = window->mPopup->getChildByTag(cConsentWindow::kTagTick);
    auto* ok = window->mPopup->getChildByTag<cButton>(cConsentWindow::kTagOk);
    ASSERT_NE(tick, nullptr);
    ASSERT_NE(ok, nullptr);

    pressKey(Tovk::eGuiKey::Back); // no way out by the back key
    // OK is pressed while the box is still empty. It must neither store the consent nor finish the
    // window, which the two checks below confirm.
    tapOn(ok);
    EXPECT_FALSE(progress->getAdConsent());
    EXPECT_EQ(finished.count, 0);

    tapOn(tick);
    EXPECT_TRUE(window->mAccepted);
    EXPECT_TRUE(ok->getActive());
    // A second tap takes the tick back and makes OK inactive again, so the press after it has to
    // be without effect as well.
    tapOn(tick);
    EXPECT_FALSE(window->mAccepted);
    EXPECT_FALSE(ok->getActive());
    tapOn(ok);
    EXPECT_EQ(finished.count, 0);

    tapOn(tick);
    tapOn(ok);
    // The window finishes and leaves the root during these frames, so the checks of the count and
    // of the root come after them.
    run(0.3f);
    EXPECT_TRUE(progress->getAdConsent());
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(rootChild<cConsentWindow>(), nullptr);
}

TEST_F(SmallDialogs, VideoRewardGemsArriveOneByOneButAreInTheSaveAtThePress)
{
    auto* dialog = new cClaimVideoRewardDialog(eVideoAdReward::Gems, 0, 5);
    dialog->show();
    run(0.3f);
    EXPECT_NE(labelOn(dialog, "+5"), nullptr);
    cButton* claim = dialog->mDialog->getChildByTag<cButton>(cClaimVideoRewardDialog::kTagClaim);
    // The point is worked out once, before the first tap, so both taps land on the same spot
    // whatever the first one does to the button.
    const Tovk::sGuiVec2 at =
        windowPoint(claim, {claim->getContentSize().x / 2.0f, claim->getContentSize().y / 2.0f});
    tap(at.x, at.y);
    tap(at.x, at.y); // a double tap grants once
    // Only the GUI manager is stepped here, so the save below is taken before the timed gems begin
    // to arrive.
    manager->update(0.02f);

    Tovk::cChunkWriter saved;
    progress->writeBlob(saved);
    // Reading the blob into a second object shows what a restart would find. All 5 gems must be in
    // it, though the running progress still shows none.
    cUserData reloaded(&services);
    reloaded.readBlob(saved.getData(), saved.getDataSize());
    EXPECT_EQ(reloaded.getCurrency(eCurrencyType::Gems), 5);
    cUserData::mSingleton = progress.get(); // the reloaded copy takes the place while it lives

    // One gem 1.0, 1.25, 1.5, 1.75 and 2.0 s after the press.
    const std::pair<float, int> steps[] = {{0.95f, 0}, {0.1f, 1},  {0.25f, 2},
                                           {0.5f, 4},  {0.25f, 5}, {1.0f, 5}};
    for (const auto& [seconds, gems] : steps)
    {
        // The checks fall at 0.95, 1.05, 1.30, 1.80, 2.05 and 3.05 s, each of the first five 0.05
        // s away from a gem. The steps of 0.01 s are fine enough to tell the two sides apart. The
        // last second shows that no sixth gem follows.
        runWithProgress(seconds, 0.01f);
        EXPECT_EQ(progress->getCurrency(eCurrencyType::Gems), gems);
    }
}

TEST_F(SmallDialogs, VideoRewardsOfTimePowerupsAndBoostsAreGrantedAsShown)
{
    ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    for (int i = 0; i < 5; ++i) // past the quick first chests: a normal chest takes 3 h
    {
        // Each round starts the chest in slot 0, takes its whole remaining time off, claims it and
        // so frees the slot for the next chest. The chest added in the last round is the one whose
        // timer is measured.
        progress->setChestOpeningSlot(0);
        progress->decChestTimer(progress->getChestTimer(0), 0.0f);
        ASSERT_TRUE(progress->claimChestSlot(0));
        ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
    }
    progress->setChestOpeningSlot(0);
    const int before = progress->getChestTimer(0);
    ASSERT_EQ(before, 10800);
    const int powerups = progress->getPowerupCount(ePowerups::Shield);

    // The amount is in minutes for the time cut and the booster, but a plain count for the
    // powerup. The 30 therefore takes 1800 s off the chest and the 15 gives 900 s of boost.
    const struct
    {
        eVideoAdReward::Enum type;
        int item;
        int amount;
        const char* text;
    } cases[] = {
        {eVideoAdReward::Time, 0, 30, "-30min"},
        {eVideoAdReward::Powerup, ePowerups::Shield, 4, "+4"},
        {eVideoAdReward::Booster, ePassiveItem::DoubleDamage, 15, "+15min"},
    };
    for (const auto& c : cases)
    {
        auto* dialog = new cClaimVideoRewardDialog(c.type, c.item, c.amount);
        dialog->show();
        run(0.3f);
        EXPECT_NE(labelOn(dialog, c.text), nullptr) << c.text;
        tapOn(dialog->mDialog->getChildByTag(cClaimVideoRewardDialog::kTagClaim));
        if (c.type == eVideoAdReward::Time)
        {
            // The cut counts down on screen in steps, but a save at once already holds all of it.
            Tovk::cChunkWriter saved;
            progress->writeBlob(saved);
            cUserData reloaded(&services);
            reloaded.readBlob(saved.getData(), saved.getDataSize());
            // 10800 - 1800 = 9000 s in the reloaded copy, while the running progress must still be
            // above that, since its cut has only begun.
            EXPECT_EQ(reloaded.getChestTimer(0), before - 30 * 60);
            EXPECT_GT(progress->getChestTimer(0), before - 30 * 60);
        }
        cUserData::mSingleton = progress.get(); // the reloaded copy took the place while it lived
        runWithProgress(1.0f);
        EXPECT_EQ(rootChild<cClaimVideoRewardDialog>(), nullptr);
    }
    // Checked after all three dialogs. Exactly 9000 s shows that the part already counted in the
    // save was not taken off a second time.
    EXPECT_EQ(progress->getChestTimer(0), before - 30 * 60);
    EXPECT_EQ(progress->getPowerupCount(ePowerups::Shield), powerups + 4);
    EXPECT_EQ(progress->getPassiveItemTimer(ePassiveItem::DoubleDamage), 15 * 60);
}

TEST_F(SmallDialogs, Pictures)
{
    // The dialogs are only opened for the pictures and nothing in them is pressed, so no reward is
    // claimed and no consent is given.
    keepPicturesOf("dialogs", "not-enough-gems", [this] { (new cNotEnoughGemsWindow(&dock))->show(); });
    keepPicturesOf("dialogs", "rate", [] { (new cRateWindow())->show(); });
    keepPicturesOf("dialogs", "consent", [] { (new cConsentWindow())->show(); });
    keepPicturesOf(
        "dialogs", "video-reward",
        [] {
            (new cClaimVideoRewardDialog(eVideoAdReward::Booster, ePassiveItem::DoubleExperience, 30))
                ->show();
        });
}

} // namespace
