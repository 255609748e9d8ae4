// The drive's chest button opens the CHESTS dialog over the paused drive, whose close resumes it.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

namespace
{

using testsupport::GameplayWorldRig;

// The tag by which the world recognises its chest button. The test gives it to a button of its
// own, so it has to match the one the world checks.
constexpr long long kHudChestButton = 208;

// Looks only at the direct children of the root. A closed dialog may still hang there for a while,
// so an inactive one counts as not open.
cChestSlotWindow* openDialog()
{
    for (const Tovk::cWidget::sChild& child : Tovk::cGuiManager::mSingleton->getRootWidget()->getChildren())
        if (auto* window = dynamic_cast<cChestSlotWindow*>(child.widget.get());
            window && window->isActiveRec())
            return window;
    return nullptr;
}

TEST(ChestsInTheDrive, TheChestButtonPausesTheDriveUnderTheDialogAndItsCloseResumesIt)
{
    GameplayWorldRig rig("drive-chests");
    rig.userData->setTutorialFlags(cChestSlotWindow::kUnlockHintFlag);
    ASSERT_TRUE(rig.userData->addChest(sChestSlot::Normal, 0.0f));
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    rig.steps(10);
    ASSERT_FALSE(world.isPaused());

    // This button is never put on the HUD; the handler gets it directly and can tell it by its
    // tag.
    Tovk::shared_ptr<Tovk::cButton> chest(new Tovk::cButton());
    chest->setTag(kHudChestButton);
    world.onButtonPressed(chest.get());
    rig.steps(20);
    cChestSlotWindow* window = openDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(world.isPaused());

    // The press goes to the dialog and not to the world, so the resumed drive must come from the
    // close itself.
    window->onButtonPressed(window->getChildByTagRec<Tovk::cButton>(cChestSlotWindow::kTagClose));
    rig.steps(20);
    EXPECT_EQ(openDialog(), nullptr);
    EXPECT_FALSE(world.isPaused());
}

} // namespace
