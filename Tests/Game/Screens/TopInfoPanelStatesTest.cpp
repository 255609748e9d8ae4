// The top bar in the running engine: a level-up waits while another state, such as the chest
// opening, lies over the current one, and follows once that state is gone.

#include "Core/engine/cGameEngine.h"
#include "Core/state/IBaseState.h"
#include "Core/state/StateManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/cTopInfoPanel.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

namespace
{

class QuietState : public Tovk::IBaseState
{
public:
    void onEnter(const char*, const char*) override {}
    void update(float) override {}
    void onExit(const char*) override {}
    void onOverride(const char*) override {}
    void onResume(const char*) override {}
};

TEST(TopInfoPanelStates, NoLevelUpWhileAnotherStateLiesOnTop)
{
    QuietState below;
    QuietState above;
    testsupport::GameplayWorldRig rig("top-bar-states");
    Tovk::StateManager& states = rig.engine->getStateManager();
    states.registerState("below", &below);
    states.registerState("above", &above);
    states.changeState("below");
    rig.engineFrame();
    ASSERT_EQ(states.getStateStackSize(), 1);
    states.pushState("above");
    rig.engineFrame();
    ASSERT_EQ(states.getStateStackSize(), 2);

    cUserData& progress = *rig.userData;
    const int threshold = progress.getExperienceThreshold();
    progress.setCurrency(eCurrencyType::Experience, threshold);
    auto* bar = new cTopInfoPanel(nullptr, eScreenMode::BaseMenus);
    bar->updateProgressBar();
    EXPECT_EQ(progress.getLevel(), 1);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), threshold);
    EXPECT_EQ(bar->getLevelUpTime(), 0.0f);

    // With one state left the next look at the bar levels up.
    states.popState();
    rig.engineFrame();
    ASSERT_EQ(states.getStateStackSize(), 1);
    bar->updateProgressBar();
    EXPECT_EQ(progress.getLevel(), 2);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Experience), 0);
    EXPECT_GT(bar->getLevelUpTime(), 0.0f);
    bar->removeFromParent();
}

} // namespace
