// The place indicators read the free-roam drive itself: its camera, HUD, player and distance unit.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/world/cGameWorld.h"
#include "Game/Data/cUserData.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/Effects/sObjectiveView.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

using testsupport::GameplayWorldRig;

TEST(ObjectiveView, TheDriveFeedsTheOverlayOfAPlaceNextToTheCar)
{
    GameplayWorldRig rig("objective-view");
    cGameWorldFreeRoam& world = rig.makeWorld();
    rig.steps(3);

    sObjectiveView view;
    ASSERT_TRUE(objectiveView(&world, view));
    EXPECT_EQ(view.camera, world.getCamera());
    EXPECT_EQ(view.hudDock, world.getHudDock());
    EXPECT_FALSE(view.challengeRunning);

    // A point 2 units over the player's car is on the screen, 2 m away, 2.19 yards.
    cComponent3dOverlay overlay;
    overlay.create(&world, "images/overlay_cup.png");
    ASSERT_NE(overlay.getIcon(), nullptr);
    const Tovk::vec3 above = view.playerPosition + Tovk::vec3{0.0f, 2.0f, 0.0f};
    overlay.update(above, &world);
    EXPECT_TRUE(overlay.getIcon()->getVisible());
    EXPECT_EQ(overlay.getDistanceLabel()->getText(), "2M");

    rig.userData->setDistancesInYards(true);
    overlay.update(above, &world);
    EXPECT_EQ(overlay.getDistanceLabel()->getText(), "2YD");
    overlay.destroy();

    Tovk::cGameWorld plain(false, false, false);
    EXPECT_FALSE(objectiveView(&plain, view)) << "only the free-roam drive answers";
}
