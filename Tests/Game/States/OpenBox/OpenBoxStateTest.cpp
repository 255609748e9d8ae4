// The chest opening state in the running engine on the game's data: entered by a push over another
// state, moved on by taps, and left by popping itself.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/state/IBaseState.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include "Game/States/cGSOpenBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

using testsupport::GameplayWorldRig;

/// The state below the chest opening.
class BelowState : public Tovk::IBaseState
{
public:
    void onEnter(const char*, const char*) override {}
    void update(float) override {}
    void onExit(const char*) override {}
    void onOverride(const char*) override { ++overridden; }
    void onResume(const char*) override { ++resumed; }
    int overridden = 0;
    int resumed = 0;
};

Tovk::sGuiEvent touchBegin()
{
    Tovk::sGuiEvent event;
    event.type = Tovk::eGuiEventType::TouchBegin;
    event.setFloat(1, 10.0f);
    event.setFloat(2, 10.0f);
    return event;
}

class OpenBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<GameplayWorldRig>("openbox");
        Tovk::StateManager& states = rig->engine->getStateManager();
        states.registerState("below", &below);
        states.registerState(cGSOpenBox::kName, &opening);
        states.changeState("below");
        rig->engineFrame();
        rig->userData->setTutorialFlags(cChestSlotWindow::kUnlockHintFlag);
    }

    void TearDown() override
    {
        if (opening.getScreen())
            opening.onExit("");
        rig.reset();
    }

    unsigned stackSize() const { return rig->engine->getStateManager().getStateStackSize(); }

    void frames(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += GameplayWorldRig::kFrame)
            rig->engineFrame();
    }

    /// A chest of the type, ready and claimed, as the menus leave it before they push the state.
    void claimReadyChest(sChestSlot::Enum type)
    {
        cUserData& progress = *rig->userData;
        ASSERT_TRUE(progress.addChest(type, 0.0f));
        progress.setChestOpeningSlot(0);
        progress.decChestTimer(progress.getChestTimer(0), 0.0f);
        ASSERT_TRUE(progress.claimChestSlot(0));
    }

    void enter()
    {
        rig->engine->getStateManager().pushState(cGSOpenBox::kName);
        rig->engineFrame();
    }

    bool tap()
    {
        Tovk::sGuiEvent event = touchBegin();
        return opening.onTouch(nullptr, event);
    }

    std::string badge() const
    {
        Tovk::cWidget* screen = opening.getScreen();
        auto* label = screen ? screen->getChildByTagRec<Tovk::cLabel>(cGSOpenBox::kTagBadgeNumber) : nullptr;
        return label ? label->getText() : "";
    }

    int cards() const
    {
        int count = 0;
        if (Tovk::cWidget* screen = opening.getScreen())
            for (const Tovk::cWidget::sChild& child : screen->getChildren())
                count += child.widget->getTag() == cGSOpenBox::kTagCard ? 1 : 0;
        return count;
    }

    std::unique_ptr<GameplayWorldRig> rig;
    BelowState below;
    cGSOpenBox opening;
};

TEST_F(OpenBox, WithoutAClaimedChestItShowsNothingAndPopsAtOnce)
{
    enter();
    frames(0.1f);
    EXPECT_EQ(opening.getScreen(), nullptr);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(below.resumed, 1);
}

TEST_F(OpenBox, ThePrizesAreTheirsOnEntryAndTapsMoveOnOnlyAfterTheLock)
{
    srand48(7);
    const int gems = rig->userData->getCurrency(eCurrencyType::Gems);
    claimReadyChest(sChestSlot::Rare);
    enter();
    ASSERT_NE(opening.getScreen(), nullptr);
    const sChestContents prizes = opening.getPrizesToShow();
    ASSERT_EQ(prizes.getPrizeCount(), 5);
    int gemPrizes = 0;
    for (const sChestPrize& prize : prizes.prizes)
        gemPrizes += prize.type == eChestPrizeType::Gems ? prize.count : 0;
    EXPECT_EQ(rig->userData->getCurrency(eCurrencyType::Gems), gems + gemPrizes);
    EXPECT_EQ(badge(), "5");

    frames(1.1f); // the first card comes by itself after a second
    EXPECT_EQ(cards(), 1);
    EXPECT_EQ(badge(), "4");
    EXPECT_EQ(opening.getPhase(), 0);
    EXPECT_TRUE(tap()); // 1.1 s: taken, but too early to count
    EXPECT_EQ(badge(), "4");

    frames(0.5f); // 1.6 s: the first card is still flying; a tap finishes it and shows the second
    EXPECT_TRUE(tap());
    EXPECT_EQ(opening.getPrizesToShow().getPrizeCount(), 4);
    EXPECT_EQ(badge(), "3");
    EXPECT_EQ(opening.getPhase(), 0);

    for (int shown = 3; shown <= 5; ++shown)
        EXPECT_TRUE(tap());
    EXPECT_EQ(badge(), "0");
    frames(0.1f);
    EXPECT_TRUE(tap()); // the overview of all five
    frames(0.2f);
    EXPECT_EQ(cards(), 5);
    EXPECT_TRUE(opening.getPrizesToShow().empty());
    EXPECT_TRUE(tap()); // within the overview's lock
    EXPECT_EQ(stackSize(), 2u);

    frames(0.8f);
    EXPECT_TRUE(tap()); // no chest left: the state goes
    EXPECT_TRUE(tap()); // a second finger in the same frame must not pop the state below
    frames(0.1f);
    EXPECT_EQ(stackSize(), 1u);
    EXPECT_EQ(opening.getScreen(), nullptr);
    EXPECT_EQ(below.resumed, 1);
}

TEST_F(OpenBox, WithAnotherChestWaitingTheLastTapOffersTheChestsAndTheirCloseLeaves)
{
    srand48(11);
    claimReadyChest(sChestSlot::Normal);
    ASSERT_TRUE(rig->userData->addChest(sChestSlot::Epic, 0.0f));
    enter();
    frames(1.6f);
    for (int i = 0; i < 4; ++i) // three cards, then the overview
    {
        EXPECT_TRUE(tap());
        frames(0.05f);
    }
    frames(0.9f);
    EXPECT_TRUE(tap());
    frames(0.3f);
    Tovk::cWidget* root = Tovk::cGuiManager::mSingleton->getRootWidget();
    cChestSlotWindow* slots = nullptr;
    for (const Tovk::cWidget::sChild& child : root->getChildren())
        if (auto* window = dynamic_cast<cChestSlotWindow*>(child.widget.get()))
            slots = window;
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(stackSize(), 2u);
    slots->onButtonPressed(slots->getChildByTagRec<Tovk::cButton>(cChestSlotWindow::kTagClose));
    frames(0.1f);
    EXPECT_EQ(stackSize(), 1u);
}

} // namespace
