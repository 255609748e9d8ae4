// The top information bar: its widgets by place, the counters, the boosters, the experience bar and
// the level-up it runs with the reward chest, the raised threshold and the halted display while
// every chest slot is full.

#include "ScreensRig.h"

#include "Core/gui/resources/cGuiResource.h"
#include "Core/gui/widgets/WidgetResources.h"
#include "Core/gui/widgets/cAnimSprite.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Screens/cTopInfoPanel.h"

namespace
{

using screenstest::ScreensRig;

// Checks the top information bar by putting it on the fixture's root widget, changing the shared
// progress and reading the widgets back by tag. The usual path is to set up experience, chests or
// boosters, build the bar with makePanel, let time pass with run or runWithProgress, and compare
// texts, positions and progress. Order matters: the bar looks at the progress while it is being
// built, so experience granted beforehand can level the player up before any time has passed.
// Experience granted afterwards is noticed only in a later update.
class TopInfoPanel : public ScreensRig
{
protected:
    // The raw pointer needs no delete in the tests, because the new panel is already a child of
    // root. The dock may be null, which is how the HUD is built here.
    cTopInfoPanel* makePanel(eScreenMode::Enum mode, bool withDock = true)
    {
        auto* panel = new cTopInfoPanel(withDock ? &dock : nullptr, mode);
        panel->mOnBack.addNonManagedHandler(
            Tovk::cEvent<cTopInfoPanel*>::tDelegate(this, &TopInfoPanel::onBack));
        return panel;
    }

    // A delay of 0 puts each chest into its slot at once. A positive delay would leave it on its
    // way, which getChestCount(true) counts and getChestCount(false) does not. Three chests fill
    // the slots.
    void fillSlots(int count)
    {
        for (int i = 0; i < count; ++i)
            progress->addChest(sChestSlot::Normal, 0.0f);
    }

    // Searches at every depth because some labels are not direct children: the experience text,
    // tag 3, sits on the bar with tag 2. A missing label gives a text no test expects, so the
    // comparison fails with a readable message instead of a null access.
    static std::string textOf(Tovk::cWidget* panel, long long tag)
    {
        auto* label = panel->getChildByTagRec<Tovk::cLabel>(tag);
        return label ? label->getText() : "<none>";
    }

public:
    void onBack(cTopInfoPanel*) { ++backs; }

protected:
    int backs = 0;
};

TEST_F(TopInfoPanel, ThresholdsRiseToTheNearestHundredUpToTenThousand)
{
    const int expected[] = {300,  600,  900,  1200, 1500, 1800, 2200, 2600, 3000, 3400,  3900,
                            4400, 4900, 5400, 6000, 6600, 7200, 7900, 8600, 9400, 10000, 10000};
    // Starts from the threshold of fresh progress, the 150 in "0 / 150". Each result is fed back
    // in as the next input, so the list is one chain: 150 gives 300, 300 gives 600. The repeated
    // 10000 at the end shows that the cap stays put when it is itself the input.
    int threshold = 150;
    for (int next : expected)
    {
        threshold = cTopInfoPanel::nextXpThreshold(threshold);
        EXPECT_EQ(threshold, next);
    }
    // Between the listed values: 250 grows to 515 and rounds down at a remainder of 50.
    EXPECT_EQ(cTopInfoPanel::nextXpThreshold(250), 500);
    // One below the cap must land on the cap and not grow past it.
    EXPECT_EQ(cTopInfoPanel::nextXpThreshold(9999), 10000);
}

TEST_F(TopInfoPanel, EveryTenthLevelGrantsAnEpicChestAndTheThirdAndSixthRareOnes)
{
    // Pairs of level and chest type, where only the last digit of the level counts: 0 gives type
    // 2, 3 or 6 give type 1, and the rest give 0. So 13 and 23 are rare like 3, while 30 is epic
    // although it is also a multiple of 3.
    const int rows[][2] = {{2, 0},  {3, 1},  {4, 0},  {5, 0},  {6, 1},  {7, 0},  {9, 0},  {10, 2}, {11, 0},
                           {13, 1}, {16, 1}, {20, 2}, {23, 1}, {26, 1}, {30, 2}, {99, 0}, {100, 2}};
    for (const auto& row : rows)
        EXPECT_EQ(cTopInfoPanel::levelUpChestType(row[0]), row[1]) << row[0];
}

TEST_F(TopInfoPanel, WidgetsByPlace)
{
    struct Row
    {
        eScreenMode::Enum mode;
        bool dock;
        bool header, counters, settings;
        float barX;
    };
    // The last two rows differ only in the dock: without one the settings button goes, but the
    // counters and the shop button stay. The HUD has neither, and its bar stands at 750 instead of
    // 639.
    const Row rows[] = {
        {eScreenMode::BaseMenus, true, true, true, true, 639.0f},
        {eScreenMode::DriveHud, false, false, false, false, 750.0f},
        {eScreenMode::GameMenus, true, false, true, true, 639.0f},
        {eScreenMode::GameMenus, false, false, true, false, 639.0f},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(int(row.mode));
        cTopInfoPanel* panel = makePanel(row.mode, row.dock);
        EXPECT_EQ(panel->getParent(), root.get());
        EXPECT_EQ(panel->getTag(), 950001);
        EXPECT_EQ(panel->getMode(), row.mode);
        // Heights are measured down from the top of the safe area, so the expected values do not
        // depend on how large that area is.
        const float top = panel->mSafeAreaMax.y;
        auto* back = panel->getChildByTag<cButtonNormal>(7);
        ASSERT_NE(back, nullptr);
        // The back button exists in every place but starts hidden. Its owner has to call
        // setBackVisible.
        EXPECT_FALSE(back->getVisible());
        EXPECT_EQ(panel->getChildByTag(9) != nullptr, row.counters);
        EXPECT_EQ(panel->getChildByTag(10) != nullptr, row.counters);
        EXPECT_EQ(panel->getChildByTag(8) != nullptr, row.counters);
        EXPECT_EQ(panel->getChildByTag(11) != nullptr, row.settings);
        EXPECT_EQ(panel->getChildByTag(15) != nullptr, row.mode == eScreenMode::DriveHud);
        auto* bar = panel->getChildByTag<Tovk::cSlider>(2);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->getPosition().x, row.barX);
        EXPECT_EQ(bar->getPosition().y, top - 46.0f);
        EXPECT_EQ(bar->getContentSize().x, 668.0f);
        EXPECT_FALSE(bar->getActive());
        auto* level = panel->getChildByTag<Tovk::cLabel>(14);
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getText(), "LEVEL - 1");
        EXPECT_EQ(level->getPosition().y, top + 1.0f);
        EXPECT_EQ(textOf(panel, 3), "0 / 150");
        // The header is recognised by its picture, so any direct child sprite that shows it
        // counts, wherever it stands in the order of children.
        bool header = false;
        for (const auto& child : panel->getChildren())
            if (auto* sprite = Tovk::dyn_cast<Tovk::cSprite>(child.widget.get()))
                header |= Tovk::GuiResourceName(sprite->getImage()) == "images/MainMenu_Header.png";
        EXPECT_EQ(header, row.header);
        // Takes the bar off the root so that the next row starts without the previous one.
        panel->removeFromParent();
    }
}

TEST_F(TopInfoPanel, ButtonsAskTheDockAndBackIsRaised)
{
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    panel->setBackVisible(true);
    EXPECT_TRUE(panel->getChildByTag(7)->getVisible());
    // Calls the handler directly, so this part tests what each button asks for and not where it
    // can be touched. Tag 8 is the shop, 11 the settings and 7 back, which both tells the dock and
    // raises mOnBack.
    panel->onButtonPressed(panel->getChildByTag<cButtonNormal>(8));
    panel->onButtonPressed(panel->getChildByTag<cButtonNormal>(11));
    panel->onButtonPressed(panel->getChildByTag<cButtonNormal>(7));
    EXPECT_EQ(dock.calls, (std::vector<std::string>{"change shop_gems", "change settings", "back"}));
    EXPECT_EQ(backs, 1);

    // The shop reaches 290 units further left: a tap on the gem counter opens it as well.
    dock.calls.clear();
    auto* shop = panel->getChildByTag<cButtonNormal>(8);
    // The point is local to the button: x = -250 lies left of its own edge but within the 290
    // extra units, and y is at half its height. It is converted because tap works in window
    // coordinates.
    const Tovk::sGuiVec2 left = windowPoint(shop, {-250.0f, shop->getContentSize().y / 2.0f});
    tap(left.x, left.y);
    EXPECT_EQ(dock.calls, std::vector<std::string>{"change shop_gems"});

    // Without a dock the shop does nothing.
    cTopInfoPanel* menus = makePanel(eScreenMode::GameMenus, false);
    dock.calls.clear();
    // The shop button is there even without a dock, so its handler has to cope with a null one.
    menus->onButtonPressed(menus->getChildByTag<cButtonNormal>(8));
    EXPECT_TRUE(dock.calls.empty());
}

TEST_F(TopInfoPanel, CountersFollowTheProgress)
{
    progress->addCurrency(eCurrencyType::Gems, 120, 0.0f);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    EXPECT_EQ(textOf(panel, 9), "120");
    EXPECT_EQ(textOf(panel, 10), "0");
    progress->addCurrency(eCurrencyType::Gems, 5, 0.0f);
    fillSlots(2);
    // The counters are refreshed by the bar's own update, not by the change to the progress, so a
    // little time must pass before the new numbers can be read.
    run(0.15f, 0.05f);
    EXPECT_EQ(textOf(panel, 9), "125");
    EXPECT_EQ(textOf(panel, 10), "2");
}

TEST_F(TopInfoPanel, ExperienceBarEndPoint)
{
    progress->addCurrency(eCurrencyType::Experience, 30, 0.0f);
    cTopInfoPanel* panel = makePanel(eScreenMode::DriveHud, false);
    const float right = panel->mSafeAreaMax.x;
    // The end point is worked out from the share of the threshold reached: 30 / 150 x 668 = 133.6
    // units from the bar's left end, which itself lies 334 left of the centre. Its height is one
    // unit above the bar's position, 45 below the top instead of 46.
    const Tovk::sGuiVec2 end = panel->getXpSliderProgressPos();
    // 30 of 150 fills a fifth of the 668 units: the end lies 334 - 133.6 left of the centre.
    EXPECT_NEAR(end.x, right / 2.0f - 334.0f + 133.6f, 1e-3f);
    EXPECT_EQ(end.y, panel->mSafeAreaMax.y - 45.0f);
}

TEST_F(TopInfoPanel, BoostersStayGreyOnTheMenusAndLeaveTheHud)
{
    // Both bars read the same progress side by side. With no booster running the menus keep the
    // two icons, greyed and without a time, while the HUD has no icon at all. Tag 12 is the
    // experience booster and 13 the damage booster.
    cTopInfoPanel* menus = makePanel(eScreenMode::BaseMenus);
    cTopInfoPanel* hud = makePanel(eScreenMode::DriveHud, false);
    run(0.15f, 0.05f);
    for (long long tag : {12, 13})
    {
        auto* icon = menus->getChildByTag<Tovk::cAnimSprite>(tag);
        ASSERT_NE(icon, nullptr) << tag;
        EXPECT_EQ(icon->getOpacity(), 0.4f);
        EXPECT_EQ(icon->getMaterial(), menus->mGreyMaterial.get());
        EXPECT_EQ(icon->getChildByTag<Tovk::cLabel>(1)->getText(), "");
        EXPECT_EQ(hud->getChildByTag(tag), nullptr);
    }
    const float left = hud->mSafeAreaMin.x;
    const float top = hud->mSafeAreaMax.y;

    // The experience booster alone takes the upper place on the HUD.
    progress->addPassiveItem(ePassiveItem::DoubleExperience, 90);
    run(0.15f, 0.05f);
    // Looked up only now, since the HUD had no such child before the booster was added.
    auto* boost0 = hud->getChildByTag<Tovk::cAnimSprite>(12);
    ASSERT_NE(boost0, nullptr);
    EXPECT_EQ(boost0->getPosition().x, left + 319.0f);
    EXPECT_EQ(boost0->getPosition().y, top - 36.0f);
    EXPECT_EQ(boost0->getChildByTag<Tovk::cLabel>(1)->getText(), "01:30");
    EXPECT_EQ(boost0->getOpacity(), 1.0f);
    EXPECT_EQ(boost0->getMaterial(), nullptr);
    EXPECT_EQ(menus->getChildByTag(12)->getOpacity(), 1.0f);

    // With the damage booster as well it moves down.
    progress->addPassiveItem(ePassiveItem::DoubleDamage, 3600);
    run(0.15f, 0.05f);
    auto* boost1 = hud->getChildByTag<Tovk::cAnimSprite>(13);
    ASSERT_NE(boost1, nullptr);
    EXPECT_EQ(boost1->getPosition().x, left + 309.0f);
    // The pointer found earlier is still used here, so the icon already on the HUD is expected to
    // be moved, not replaced: from 36 to 120 below the top.
    EXPECT_EQ(boost0->getPosition().y, top - 120.0f);
    // Hours appear only when needed: 90 seconds read as 01:30, 3600 as 01:00:00.
    EXPECT_EQ(boost1->getChildByTag<Tovk::cLabel>(1)->getText(), "01:00:00");
    // On the menus the two icons have fixed places 120 units apart.
    EXPECT_EQ(menus->getChildByTag(13)->getPosition().x, menus->mSafeAreaMin.x + 205.0f);
    EXPECT_EQ(menus->getChildByTag(12)->getPosition().x, menus->mSafeAreaMin.x + 85.0f);
}

TEST_F(TopInfoPanel, ALevelUpTakesTheExperienceGrantsTheChestAndBringsTheBarBack)
{
    progress->addCurrency(eCurrencyType::Experience, 150, 0.0f);
    fillSlots(2);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    // The panel's first look at the bar levels up at once.
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Experience), 0);
    // Experience equal to the threshold is enough: 150 - 150 leaves 0, and the next threshold is
    // nextXpThreshold(150) = 300.
    EXPECT_EQ(progress->getExperienceThreshold(), 300);
    EXPECT_EQ(progress->getLevel(), 2);
    EXPECT_FALSE(progress->isLevelUpPending());
    // The reward is counted as soon as the level rises, although it is still flying: three with
    // it, two without.
    EXPECT_EQ(progress->getChestCount(true), 3);
    EXPECT_EQ(progress->getChestCount(false), 2);
    EXPECT_FLOAT_EQ(chestAnimDelay, 3.75f);
    EXPECT_FLOAT_EQ(panel->getLevelUpTime(), 3.75f);

    // Stops 0.05 s before the chest is due at 3.75 s, and the next 0.1 s carries the time past it.
    // Together the two steps pin the moment at which the slot is filled.
    runWithProgress(3.7f);
    EXPECT_EQ(progress->getChestCount(false), 2);
    EXPECT_EQ(progress->getChestContent(2), -1);
    runWithProgress(0.1f);
    EXPECT_EQ(progress->getChestCount(false), 3);
    EXPECT_EQ(progress->getChestContent(2), sChestSlot::Normal); // level 2 grants a basic chest
    runWithProgress(0.2f);
    EXPECT_EQ(textOf(panel, 10), "3");
    EXPECT_EQ(textOf(panel, 14), "LEVEL - 2");

    // The animation is over: the bar and the level text return into view.
    runWithProgress(0.8f);
    // By now 4.8 s have passed since the level-up, and 0 is how getLevelUpTime reports that none
    // is playing.
    EXPECT_EQ(panel->getLevelUpTime(), 0.0f);
    const float top = panel->mSafeAreaMax.y;
    EXPECT_NEAR(panel->getChildByTag(2)->getPosition().y, top - 46.0f, 1e-3f);
    EXPECT_NEAR(panel->getChildByTag(14)->getPosition().y, top + 1.0f, 1e-3f);
}

TEST_F(TopInfoPanel, OnTheHudTheChestFliesLongerAndTheNextRewardIsShown)
{
    // Set by hand because levelUp() leaves the threshold alone. With 1200 in place, the level-up
    // below must raise it to 1500.
    progress->setExperienceThreshold(1200);
    for (int i = 1; i < 9; ++i)
        progress->levelUp();
    // Eight calls bring level 1 to 9. The pending mark is cleared so that none of them is still
    // open when the bar is built.
    progress->clearLevelUpPending();
    cTopInfoPanel* panel = makePanel(eScreenMode::DriveHud, false);
    auto* next = panel->getChildByTag<Tovk::cAnimSprite>(15);
    ASSERT_NE(next, nullptr); // level 10 comes next: the epic chest, tile 3
    EXPECT_EQ(next->getTileIndexScalar(), 3.0f);
    EXPECT_EQ(next->getScale(), 0.4f);

    progress->addCurrency(eCurrencyType::Experience, 1250, 0.0f);
    run(0.15f, 0.05f);
    EXPECT_EQ(progress->getLevel(), 10);
    // What exceeds the threshold is kept: 1250 - 1200 = 50.
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Experience), 50);
    EXPECT_EQ(progress->getExperienceThreshold(), 1500);
    EXPECT_FLOAT_EQ(chestAnimDelay, 4.25f);
    EXPECT_EQ(panel->getChildByTag(15), nullptr); // gone while the level-up plays
    // The flight takes 4.25 s here, so 4.2 s leaves the slot empty and another 0.1 s fills it.
    runWithProgress(4.2f);
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Empty);
    runWithProgress(0.1f);
    EXPECT_EQ(progress->getChestContent(0), sChestSlot::Epic);
    runWithProgress(0.2f);
    next = panel->getChildByTag<Tovk::cAnimSprite>(15);
    ASSERT_NE(next, nullptr); // level 11: basic, tile 1
    EXPECT_EQ(next->getTileIndexScalar(), 1.0f);
}

TEST_F(TopInfoPanel, ExperienceForTwoLevelsLevelsUpOncePerAnimation)
{
    // 500 covers the thresholds 150 and 300: the second level-up waits for the first animation.
    progress->addCurrency(eCurrencyType::Experience, 500, 0.0f);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    EXPECT_EQ(progress->getLevel(), 2);
    // 500 - 150 leaves 350, which already covers the next threshold of 300, yet the level must
    // stay at 2 while the animation plays.
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Experience), 350);
    runWithProgress(3.6f);
    EXPECT_EQ(progress->getLevel(), 2);
    EXPECT_GT(panel->getLevelUpTime(), 0.0f);
    // 3.75 s after the first the animation ends, and an update after that levels up again.
    runWithProgress(0.5f);
    EXPECT_EQ(progress->getLevel(), 3);
    // The second level-up takes 300 from the remaining 350.
    EXPECT_EQ(progress->getCurrency(eCurrencyType::Experience), 50);
    EXPECT_EQ(progress->getExperienceThreshold(), 600);
    // Counts the second chest while it is still on its way.
    EXPECT_EQ(progress->getChestCount(true), 2);
}

TEST_F(TopInfoPanel, FullSlotsHaltTheLevelUpUntilOneFrees)
{
    fillSlots(3);
    progress->setCurrency(eCurrencyType::Experience, 150);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    // This label is kept for the whole test, as the halt message and the experience count are
    // written into the same widget.
    auto* text = panel->getChildByTag(2)->getChildByTag<Tovk::cLabel>(3); // on the bar
    EXPECT_EQ(progress->getLevel(), 1);
    EXPECT_EQ(text->getText(), "Chest inventory full");
    // The blinking runs as an action with tag 1 on the label, so its presence tells whether the
    // bar is halted.
    ASSERT_NE(text->getActionByTag(1), nullptr);
    run(0.3f, 0.05f);
    // Green is the channel to watch: it is 0 in red and 1 in white.
    EXPECT_NEAR(text->getColor().g, 0.0f, 0.05f); // red after 0.3 s
    run(0.3f, 0.05f);
    EXPECT_NEAR(text->getColor().g, 1.0f, 0.05f); // white again after 0.6 s
    // The two messages take turns: the first stands at the start, the second at 2.1 s and the
    // first again at 4.1 s.
    run(1.5f, 0.05f);
    EXPECT_EQ(text->getText(), "Level up halted");
    run(2.0f, 0.05f);
    EXPECT_EQ(text->getText(), "Chest inventory full");
    EXPECT_EQ(progress->getLevel(), 1);

    // A slot frees: the text is the count again, in white, and the level-up follows.
    progress->setChestOpeningSlot(0);
    progress->decChestTimer(1000000, 0.0f);
    // A slot is freed in three steps: start opening it, let the timer run out, here in one
    // oversized step, and claim it.
    ASSERT_TRUE(progress->claimChestSlot(0));
    run(0.15f, 0.05f);
    // The action has to go and the colour has to be reset as well, or the text could stay tinted
    // from the middle of a blink.
    EXPECT_EQ(text->getActionByTag(1), nullptr);
    EXPECT_EQ(text->getColor().g, 1.0f);
    EXPECT_EQ(text->getColor().b, 1.0f);
    EXPECT_EQ(progress->getLevel(), 2);
    run(0.15f, 0.05f);
    EXPECT_EQ(text->getText(), "0 / 300");
}

TEST_F(TopInfoPanel, AChestOnItsWayTakesASlotAlready)
{
    fillSlots(2);
    progress->addChest(sChestSlot::Normal, 30.0f);
    progress->setCurrency(eCurrencyType::Experience, 150);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    // Two chests in their slots and one 30 s away make three, so the level-up is halted.
    EXPECT_EQ(progress->getLevel(), 1);
    EXPECT_EQ(textOf(panel, 3), "Chest inventory full");
    EXPECT_EQ(textOf(panel, 10), "2"); // the count shows the filled slots only
}

TEST_F(TopInfoPanel, ALevelThatUnlocksAWeaponPresentsIt)
{
    // The test weapons: "Gun" (id 1) opens at player level 5.
    for (int i = 1; i < 4; ++i)
        progress->levelUp();
    progress->clearLevelUpPending();
    progress->addCurrency(eCurrencyType::Experience, 150, 0.0f);
    cTopInfoPanel* panel = makePanel(eScreenMode::BaseMenus);
    // Three calls gave level 4 and left the threshold at 150, so this experience is just enough
    // for level 5.
    EXPECT_EQ(progress->getLevel(), 5);
    // Presenting a weapon adds 3.5 s to the usual 3.75 s, 7.25 s in all.
    EXPECT_FLOAT_EQ(panel->getLevelUpTime(), 3.75f + 3.5f);
    Tovk::cAnimSprite* weapon = nullptr;
    for (const auto& child : panel->getChildren())
        if (auto* sprite = Tovk::dyn_cast<Tovk::cAnimSprite>(child.widget.get());
            sprite && Tovk::GuiResourceName(sprite->getImage()) == "images/Weapons.png")
            weapon = sprite;
    ASSERT_NE(weapon, nullptr);
    // The row of the picture sheet matches the weapon's id, 1.
    EXPECT_EQ(weapon->getTileIndex().y, 1.0f);
    EXPECT_EQ(weapon->getPosition().x, 750.0f);
    std::vector<std::string> texts;
    std::vector<float> opacities;
    for (const auto& child : weapon->getChildren())
        if (auto* label = Tovk::dyn_cast<Tovk::cLabel>(child.widget.get()))
        {
            texts.push_back(label->getText());
            opacities.push_back(label->getOpacity());
        }
    EXPECT_EQ(texts, (std::vector<std::string>{"Gun", "unlocked"}));
    // The name shows with the picture; the caption fades in after it.
    EXPECT_EQ(opacities, (std::vector<float>{1.0f, 0.0f}));
    // The comma lets 2.5 s pass before the window is drawn, so the picture is taken well into the
    // presentation.
    const std::vector<uint8_t> pixels = (run(2.5f, 0.05f), drawWindow());
    writePicture("top_panel_level_up", pixels);
}

TEST_F(TopInfoPanel, PicturesOfEachPlace)
{
    progress->addCurrency(eCurrencyType::Gems, 4321, 0.0f);
    // 90 stays below the threshold of 150, so no level-up gets into the pictures.
    progress->addCurrency(eCurrencyType::Experience, 90, 0.0f);
    fillSlots(1);
    progress->addPassiveItem(ePassiveItem::DoubleDamage, 754);
    for (auto mode : {eScreenMode::BaseMenus, eScreenMode::DriveHud})
    {
        cTopInfoPanel* panel = makePanel(mode, mode != eScreenMode::DriveHud);
        run(0.15f, 0.05f);
        writePicture(mode == eScreenMode::BaseMenus ? "top_panel_menus" : "top_panel_hud", drawWindow());
        EXPECT_EQ(textOf(panel, 3), "90 / 150");
        panel->removeFromParent();
        // Clears away the removed bar before the next one is built and drawn.
        Tovk::cWidget::deleteUnreferencedWidgets();
    }
}

} // namespace
