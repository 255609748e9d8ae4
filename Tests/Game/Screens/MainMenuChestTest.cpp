// The main menu's open-chest button in the running engine: a chest whose time ran out leaves its
// slot and the state manager enters the chest opening, with no dialog in between.

#include "ScreensRig.h"

#include "Core/engine/cGameEngine.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/state/IBaseState.h"
#include "Core/state/StateManager.h"
#include "Game/Screens/cMainMenuWindow.h"
#include "Game/States/cGSBase.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

namespace
{

/// Stands for the chest-opening state: records how it was entered.
class RecordingState : public Tovk::IBaseState
{
public:
    void onEnter(const char* previous, const char* parameter) override
    {
        entries.push_back(std::string(previous) + "|" + parameter);
    }
    void update(float) override {}
    void onExit(const char*) override {}
    void onOverride(const char*) override {}
    void onResume(const char*) override {}

    std::vector<std::string> entries;
};

TEST(MainMenuChest, AReadyChestLeavesItsSlotForTheChestOpening)
{
    RecordingState opening;
    screenstest::RecordingDock dock;
    int dialogs = 0;
    cGSBase::msScreens.openChestDialog = [&dialogs](IPanelDock&) { ++dialogs; };
    {
        testsupport::GameplayWorldRig rig("menu-chest");
        rig.engine->getStateManager().registerState("openbox", &opening);
        cUserData& progress = *rig.userData;
        progress.setTutorialFlags(cMainMenuWindow::kWelcomeShownFlag);
        progress.addChest(sChestSlot::Rare, 0.0f);
        progress.setChestOpeningSlot(0);
        progress.decChestTimer(progress.getChestTimer(0), 0.0f);

        auto* menu = new cMainMenuWindow(&dock);
        auto* button = dynamic_cast<Tovk::cButton*>(menu->getChildByTag(cMainMenuWindow::kTagOpenChest));
        ASSERT_NE(button, nullptr);
        menu->onButtonPressed(button);
        rig.engineFrame();
        EXPECT_EQ(progress.getChestContent(0), sChestSlot::Empty);
        EXPECT_EQ(progress.getAndClearClaimedChest(), sChestSlot::Rare);
        ASSERT_EQ(opening.entries.size(), 1u);
        EXPECT_EQ(opening.entries[0].substr(opening.entries[0].find('|')), "|");
        EXPECT_EQ(dialogs, 0);
        menu->removeFromParent();
    }
    cGSBase::msScreens.openChestDialog = nullptr;
}

} // namespace
