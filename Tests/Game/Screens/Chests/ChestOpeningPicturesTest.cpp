// The chest opening's cards on the real GUI manager with the game's built pictures: what a card tells
// once its values are updated, and pictures of a card and of an epic chest's overview at three window
// sizes.

#include "../BuiltScreensRig.h"

#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cLabel.h"
#include "Game/Data/cVehicleData.h"
#include "Game/States/cGSOpenBox.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class ChestOpeningPictures : public screenstest::BuiltScreensRig
{
protected:
    void TearDown() override
    {
        opening.onExit("");
        BuiltScreensRig::TearDown();
    }

    /// Opens a fresh epic chest and lets it run for `seconds`, the state stepped with the GUI.
    void openFor(float seconds, int taps)
    {
        opening.onExit("");
        srand48(3);
        progress->claimChest(sChestSlot::Epic);
        opening.onEnter("", "");
        for (int i = 0; i < taps; ++i)
            opening.nextPhase();
        for (float t = 0.0f; t < seconds; t += 0.02f)
        {
            manager->update(0.02f);
            opening.update(0.02f);
        }
    }

    void advance(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.02f)
        {
            manager->update(0.02f);
            opening.update(0.02f);
        }
    }

    static bool hasLabel(Tovk::cWidget* widget, const std::string& text)
    {
        for (const Tovk::cWidget::sChild& child : widget->getChildren())
        {
            if (auto* label = Tovk::dyn_cast<Tovk::cLabel>(child.widget.get());
                label && label->getText() == text)
                return true;
            if (hasLabel(child.widget.get(), text))
                return true;
        }
        return false;
    }

    Tovk::cWidget* currentCard() const
    {
        return opening.getScreen() ? opening.getScreen()->getChildByTag(cGSOpenBox::kTagCard) : nullptr;
    }

    cGSOpenBox opening;
};

TEST_F(ChestOpeningPictures, CardsTellOfALevelUpAndOfAVehicleUpgradeWithinReach)
{
    // One experience point short of the next level; the first vehicle one part short of level 1 and
    // the only one that can still level up, so every vehicle part goes to it.
    progress->setCurrency(eCurrencyType::Experience, progress->getExperienceThreshold() - 1);
    const cVehicleData* first = data->gameData->getVehicleByID(0);
    progress->addVehiclePart(0, first->getPartCountForLevel(1) - 1 - progress->getVehiclePartCount(0));
    for (int id : {3, 12})
        progress->addVehiclePart(id, data->gameData->getVehicleByID(id)->getPartCountForLevel(6));
    ASSERT_EQ(progress->getVehicleLevel(0), 0);

    srand48(21);
    progress->claimChest(sChestSlot::Epic);
    opening.onEnter("", "");
    const sChestContents prizes = opening.getPrizesToShow();
    bool sawExperience = false;
    bool sawPart = false;
    advance(1.0f);
    for (int i = 0; i < prizes.getPrizeCount(); ++i)
    {
        if (i > 0)
            opening.nextPhase();
        advance(2.1f); // flown, detailed and counted up
        Tovk::cWidget* card = currentCard();
        ASSERT_NE(card, nullptr);
        const sChestPrize& prize = prizes.prizes[i];
        SCOPED_TRACE(testing::Message() << "card " << i << " type " << prize.type);
        EXPECT_EQ(hasLabel(card, "LEVEL UP!"), prize.type == eChestPrizeType::Experience);
        EXPECT_EQ(hasLabel(card, "UPGRADE AVAILABLE"), prize.type == eChestPrizeType::VehiclePart);
        sawExperience = sawExperience || prize.type == eChestPrizeType::Experience;
        sawPart = sawPart || prize.type == eChestPrizeType::VehiclePart;
    }
    EXPECT_TRUE(sawPart); // an epic chest leads with three parts
    EXPECT_TRUE(sawExperience) << "the roll of this seed holds no experience";

    // In the overview only the vehicle's cards offer its free upgrade.
    opening.nextPhase();
    advance(1.5f);
    int buttons = 0;
    for (const Tovk::cWidget::sChild& child : opening.getScreen()->getChildren())
        if (child.widget->getTag() == cGSOpenBox::kTagCard)
            if (auto* button = child.widget->getChildByTag<Tovk::cButton>(0))
            {
                EXPECT_EQ(button->getLocalizedText(), "FREE UPGRADE");
                ++buttons;
            }
    int parts = 0;
    for (const sChestPrize& prize : prizes.prizes)
        parts += prize.type == eChestPrizeType::VehiclePart ? 1 : 0;
    EXPECT_EQ(buttons, parts);
}

TEST_F(ChestOpeningPictures, ACardAndTheOverview)
{
    keepPicturesOf(
        "chests", "opening-card", [this] { openFor(3.0f, 0); }, 0.02f);
    keepPicturesOf(
        "chests", "opening-overview", [this] { openFor(2.5f, 8); }, 0.02f);
    openFor(2.5f, 8);
    ASSERT_NE(opening.getScreen(), nullptr);
    int cards = 0;
    for (const Tovk::cWidget::sChild& child : opening.getScreen()->getChildren())
        cards += child.widget->getTag() == cGSOpenBox::kTagCard ? 1 : 0;
    EXPECT_EQ(cards, 7);
}

} // namespace
