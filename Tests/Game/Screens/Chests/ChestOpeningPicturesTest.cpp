// Pictures of the chest opening with the game's built pictures: a prize card with its details, and the
// overview of a whole epic chest, at three window sizes.

#include "../BuiltScreensRig.h"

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

    cGSOpenBox opening;
};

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
