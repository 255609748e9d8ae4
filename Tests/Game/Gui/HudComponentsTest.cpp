// The HUD's bars and combo counter on the real GUI manager: bar values from ratios, the low-fuel
// blink, the ammunition's sixteen steps, the bars' pictures cut as the images are laid out, and the
// combo's window, display and reward tiers.

#include "GameGuiRig.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSlider.h"
#include "Game/Gui/cCarHpComponent.h"
#include "Game/Gui/cFuelAmmoComponent.h"
#include "Game/Gui/cKillCombo.h"

#include <cmath>

namespace
{

using gamegui::GameGuiRig;

class HudComponents : public GameGuiRig
{
protected:
    void SetUp() override
    {
        GameGuiRig::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the set-up would carry on without a working rig.
        ASSERT_FALSE(HasFatalFailure());
        // Bars: the full bar (green) above the empty track (grey), 34 rows each.
        std::vector<uint8_t> bar = guitest::solid(244, 68, {40, 200, 60, 255});
        // Row 34 starts at byte 244 * 34 * 4 = 33184. Each step of four bytes writes the three
        // colours and leaves alpha at 255, so the track stays opaque.
        for (size_t i = size_t(244) * 34 * 4; i < bar.size(); i += 4)
            bar[i] = bar[i + 1] = bar[i + 2] = 90;
        files["images/fuel_bar.png"] = guitest::png(bar, 244, 68);
        servePicture("images/fuel_warning.png", 244, 68, {220, 30, 30, 255});
        servePicture("images/ammo_bar.png", 240, 44, {230, 190, 40, 255});
    }

    // The tree holds the component; the returned pointer is for looking at it while it stays under
    // the root.
    cFuelAmmoComponent* addBars(bool showFuel = true)
    {
        auto* bars = new cFuelAmmoComponent("images/fuel_bar.png", "images/fuel_warning.png",
                                            "images/ammo_bar.png", showFuel);
        root->addChild(bars, 1);
        return bars;
    }
};

TEST_F(HudComponents, BarsStandWhereTheHudPutsThem)
{
    cFuelAmmoComponent* bars = addBars();
    struct Row
    {
        Tovk::cSlider* bar;
        float x, y, width, height;
        int z;
    };
    // The warning bar has the fuel bar's place and size but a higher z, so it covers the fuel bar
    // as its opacity rises.
    const Row rows[] = {
        {bars->getFuelBar(), 0, 20, 244, 34, 1},
        {bars->getWarningBar(), 0, 20, 244, 34, 2},
        {bars->getAmmoBar(), 0, 56, 240, 44, 1},
    };
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.bar->getPosition().x, row.x);
        EXPECT_EQ(row.bar->getPosition().y, row.y);
        EXPECT_EQ(row.bar->getContentSize().x, row.width);
        EXPECT_EQ(row.bar->getContentSize().y, row.height);
        EXPECT_EQ(row.bar->getZOrder(), row.z);
        EXPECT_EQ(row.bar->getType(), Tovk::eSliderType::Fill);
        EXPECT_EQ(row.bar->getValue(), 1.0f);
    }
    // The warning is hidden by opacity, not by visibility, which leaves the blink only the opacity
    // to change.
    EXPECT_EQ(bars->getWarningBar()->getOpacity(), 0.0f);

    cFuelAmmoComponent* onFoot = addBars(false);
    EXPECT_FALSE(onFoot->getFuelBar()->getVisible());
    EXPECT_FALSE(onFoot->getWarningBar()->getVisible());
    EXPECT_TRUE(onFoot->getAmmoBar()->getVisible());
}

TEST_F(HudComponents, LowFuelBlinksTheWarningUntilFuelRisesAgain)
{
    cFuelAmmoComponent* bars = addBars();
    struct Step
    {
        float fuel;
        bool blinking;
    };
    // The limit of 0.3 belongs to the low side. The order matters: 0.3 then 0.1 sets a low value
    // while already blinking, and 0.0 then 0.3 rises without leaving the low range, so the blink
    // goes on.
    const Step steps[] = {{1.0f, false},  {0.31f, false}, {0.3f, true}, {0.1f, true},
                          {0.31f, false}, {0.0f, true},   {0.3f, true}, {1.0f, false}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.fuel);
        bars->setFuelValue(step.fuel);
        EXPECT_EQ(bars->isBlinking(), step.blinking);
        EXPECT_EQ(bars->getFuelBar()->getValue(), step.fuel);
        EXPECT_EQ(bars->getWarningBar()->getValue(), step.fuel);
        // Exactly one action, also after two low values in a row: a second blink must not be
        // stacked on the first.
        EXPECT_EQ(bars->getWarningBar()->getActionCount(), step.blinking ? 1 : 0);
        // Ending a blink must also clear the opacity, or the warning would stay frozen at whatever
        // strength it had reached.
        if (!step.blinking)
        {
            EXPECT_EQ(bars->getWarningBar()->getOpacity(), 0.0f);
        }
    }

    // One blink: up to full over 0.3 s, down to nothing over the next 0.3 s.
    bars->setFuelValue(0.2f);
    run(0.15f, 0.05f);
    EXPECT_NEAR(bars->getWarningBar()->getOpacity(), 0.5f, 0.02f);
    run(0.15f, 0.05f);
    EXPECT_NEAR(bars->getWarningBar()->getOpacity(), 1.0f, 0.02f);
    run(0.3f, 0.05f);
    EXPECT_NEAR(bars->getWarningBar()->getOpacity(), 0.0f, 0.02f);
    bars->setFuelValue(0.5f);
    EXPECT_EQ(bars->getWarningBar()->getOpacity(), 0.0f);
}

TEST_F(HudComponents, AmmunitionShowsInSixteenSteps)
{
    cFuelAmmoComponent* bars = addBars();
    // The value is rounded up to the next sixteenth: 0.07 * 16 = 1.12 becomes 2 steps and 0.51 *
    // 16 = 8.16 becomes 9. Any ammunition at all therefore shows at least one step, and only zero
    // shows an empty bar.
    const float rows[][2] = {{0.0f, 0.0f}, {0.01f, 1.0f / 16}, {0.0625f, 1.0f / 16}, {0.07f, 2.0f / 16},
                             {0.5f, 0.5f}, {0.51f, 9.0f / 16}, {0.99f, 1.0f},        {1.0f, 1.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row[0]);
        bars->setAmmoValue(row[0]);
        EXPECT_FLOAT_EQ(bars->getAmmoBar()->getValue(), row[1]);
    }
}

TEST_F(HudComponents, FuelBarDrawsTheFullBarUpToItsValueAndTheTrackBeyond)
{
    cFuelAmmoComponent* bars = addBars();
    bars->setPosition({100.0f, 300.0f});
    // The ammunition bar is centred 36 above the fuel bar and is 44 high, so it would overlap the
    // fuel bar's top rows.
    bars->getAmmoBar()->setVisible(false);
    // Half is above the blink limit, so no warning colour is mixed into the pixels read below.
    bars->setFuelValue(0.5f);
    const std::vector<uint8_t> pixels = drawWindow();
    writePicture("hud_fuel_half", pixels);
    // The bar is centred on (100, 320) in the window: x -22..222, y 303..337; half of it is full.
    const auto filled = at(pixels, 40, 320);
    // The fill ends at x = 100, so 40 lies well inside the full part and 180 well inside the
    // track. The pixel rows count from the bottom like the GUI's y, so 320 needs no flip.
    const auto empty = at(pixels, 180, 320);
    EXPECT_GT(filled[1], 150);
    EXPECT_LT(filled[0], 80);
    EXPECT_NEAR(empty[0], 90, 12);
    EXPECT_NEAR(empty[1], 90, 12);
}

TEST_F(HudComponents, HealthBarTakesTheRatio)
{
    auto* health = new cCarHpComponent();
    root->addChild(health, 1);
    Tovk::cSlider* bar = health->getHealthBar();
    EXPECT_EQ(bar->getPosition().y, 80.0f);
    EXPECT_EQ(bar->getContentSize().x, 242.0f);
    EXPECT_EQ(bar->getContentSize().y, 34.0f);
    EXPECT_EQ(bar->getValue(), 1.0f);
    // Ratios outside 0 to 1 are clamped to the nearer end instead of reaching the bar as they are.
    const float rows[][2] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.5f, 1.0f}, {-0.5f, 0.0f}};
    for (const auto& row : rows)
    {
        health->setHealthValue(row[0]);
        EXPECT_EQ(bar->getValue(), row[1]) << row[0];
    }
}

class KillCombo : public HudComponents
{
protected:
    cKillCombo* makeCombo()
    {
        layout = new Tovk::cDockLayout(Tovk::eDockLayout::FitCenter, {1500.0f, 1000.0f}, true);
        root->addChild(layout, 1);
        // The combo joins the layout before create makes its labels, whose places are measured
        // from that layout's safe area.
        auto* combo = new cKillCombo();
        layout->addChild(combo, 1);
        combo->create();
        return combo;
    }

    // Adds to the count the combo already has, and gives the tier for the new total without ending
    // the combo.
    static int kills(cKillCombo* combo, int count)
    {
        for (int i = 0; i < count; ++i)
            combo->addToCounter();
        return combo->getComboReward();
    }

    /// The labels the combo added after its two own ones.
    static std::vector<std::string> rewardTexts(cKillCombo* combo)
    {
        std::vector<std::string> texts;
        for (const auto& child : combo->getChildren())
            if (auto* label = Tovk::dyn_cast<Tovk::cLabel>(child.widget.get());
                label && label != combo->getComboLabel() && label != combo->getCountLabel())
                texts.push_back(label->getText());
        return texts;
    }

    Tovk::cDockLayout* layout = nullptr;
};

TEST_F(KillCombo, TheTierIsTheFirstWhoseCountIsNotBelowTheKills)
{
    // Both sides of a limit are tried: 5 is still tier 0 and 6 is tier 1. Above the last limit,
    // 100000, no tier matches and the result falls back to 0.
    const int rows[][2] = {{1, 0},   {5, 0},   {6, 1},   {10, 1},     {11, 2},    {50, 3},
                           {51, 4},  {100, 4}, {101, 5}, {200, 5},    {201, 6},   {300, 6},
                           {301, 7}, {500, 8}, {501, 9}, {100000, 9}, {100001, 0}};
    // Without its labels the combo only counts, which keeps a hundred thousand kills quick.
    auto combo = Tovk::shared_ptr<cKillCombo>(new cKillCombo());
    // The combo is not reset between rows, so only the missing kills are added: 4 to get from 1 to
    // 5. The rows must therefore stay in rising order.
    for (const auto& row : rows)
        EXPECT_EQ(kills(combo.get(), row[0] - combo->getCounter()), row[1]) << row[0];
    // Two tiers share this name, so the index tells them apart and the text does not.
    EXPECT_STREQ(gComboRewardNames[4], "MASTER");
    EXPECT_STREQ(gComboRewardNames[6], "MASTER");
}

TEST_F(KillCombo, FourKillsShowNothingAndEarnNothing)
{
    cKillCombo* combo = makeCombo();
    kills(combo, 4);
    EXPECT_FALSE(combo->getComboLabel()->getVisible());
    EXPECT_FALSE(combo->getCountLabel()->getVisible());
    // The whole 2.5 s window passes in one step. The count is cleared, yet the best is recorded
    // even for a combo too short to earn anything.
    combo->update(2.5f);
    EXPECT_EQ(combo->getCounter(), 0);
    EXPECT_EQ(combo->getBestCombo(), 4);
    // Four kills and five both give tier 0, so only the missing label shows that nothing was
    // earned.
    EXPECT_TRUE(rewardTexts(combo).empty());
}

TEST_F(KillCombo, TheFifthKillShowsTheComboAndItsEndNamesTheReward)
{
    cKillCombo* combo = makeCombo();
    kills(combo, 4);
    combo->update(2.4f); // each kill restarts the window
    combo->addToCounter();
    EXPECT_TRUE(combo->getComboLabel()->getVisible());
    EXPECT_TRUE(combo->getCountLabel()->getVisible());
    EXPECT_EQ(combo->getCountLabel()->getText(), "5");
    EXPECT_EQ(combo->getComboLabel()->getText(), "COMBO");
    // This moves the labels' animations but not the combo's window. If it did, 0.6 + 2.4 s would
    // pass the 2.5 s limit and the count would already be 0 at the next check.
    run(0.6f);
    writePicture("kill_combo_count", drawWindow());

    combo->update(2.4f);
    EXPECT_EQ(combo->getCounter(), 5);
    EXPECT_TRUE(rewardTexts(combo).empty());
    // Brings the time since the fifth kill to 2.5 s, which is enough to end the combo; the limit
    // itself counts as over.
    combo->update(0.1f);
    EXPECT_EQ(combo->getCounter(), 0);
    EXPECT_EQ(combo->getBestCombo(), 5);
    EXPECT_EQ(combo->getLastTier(), 0);
    EXPECT_FALSE(combo->getComboLabel()->getVisible());
    EXPECT_EQ(rewardTexts(combo), std::vector<std::string>{"GOOD"});
    run(0.6f);
    writePicture("kill_combo_reward", drawWindow());

    // A longer combo later names its own tier; the best stays the longest.
    kills(combo, 12);
    // Twelve kills lie above the limit of 10, which gives tier 2. The six that follow earn a
    // reward of their own but leave the best at 12.
    combo->update(3.0f);
    EXPECT_EQ(combo->getLastTier(), 2);
    EXPECT_EQ(combo->getBestCombo(), 12);
    kills(combo, 6);
    combo->update(3.0f);
    EXPECT_EQ(combo->getBestCombo(), 12);
}

TEST_F(KillCombo, LabelsStandBelowTheSafeAreasTopRightCorner)
{
    cKillCombo* combo = makeCombo();
    // The corner is read from the layout rather than written as numbers, so the offsets hold for
    // whatever safe area the window gives.
    const Tovk::sGuiVec2 corner = layout->mSafeAreaMax;
    EXPECT_EQ(combo->getComboLabel()->getPosition().x, corner.x - 80.0f);
    EXPECT_EQ(combo->getComboLabel()->getPosition().y, corner.y - 120.0f);
    EXPECT_EQ(combo->getCountLabel()->getPosition().y, corner.y - 155.0f);
    const Tovk::sGuiColor3f colour = combo->getCountLabel()->getColor();
    EXPECT_FLOAT_EQ(colour.g, 106.0f / 255.0f);
}

} // namespace
