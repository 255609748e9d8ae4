// The overlay labels on a real camera and GUI tree, with the world's view given directly.

#include "EffectsRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/Effects/sObjectiveView.h"
#include "Game/World/eGameCameraMode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using Tovk::vec3;

// A camera at the origin looking down -z (90 degrees, 4:3), and a HUD dock at the window's origin.
struct tOverlayRig : effectstest::tEffectsRig
{
    // The base class has built the engine and the world by the time this body runs, and the camera
    // needs the world's render world. The view gets borrowed pointers, so it is of use just as
    // long as the rig lives.
    explicit tOverlayRig(const char* prefix) : tEffectsRig(prefix)
    {
        gui = std::make_unique<Tovk::cGuiManager>();
        camera =
            std::make_unique<Tovk::cRenderNodeCamera>(world->getRenderWorld(), Tovk::cRenderResPipeline(), 0);
        hud = new Tovk::cWidget();
        root.addChild(hud, 0);
        view.renderWorld = world->getRenderWorld();
        view.camera = camera.get();
        view.hudDock = hud;
    }
    // This body runs before the base destructor frees the world and the engine, so the camera and
    // the GUI go while both still exist. The root is emptied first because, as a member, it is
    // destroyed after the GUI is gone.
    ~tOverlayRig()
    {
        root.removeAllChildren();
        camera.reset();
        project.reset();
        gui.reset();
    }
    Tovk::sGuiVec2 window() const { return gui->getWindowSize(); }

    std::unique_ptr<Tovk::cGuiManager> gui;
    std::unique_ptr<cResourceProject> project;
    std::unique_ptr<Tovk::cRenderNodeCamera> camera;
    Tovk::cWidget root;
    Tovk::cWidget* hud = nullptr;
    sObjectiveView view;
};

} // namespace

TEST(Overlay, CreateMakesOneIconUntilDestroyed)
{
    tOverlayRig rig("overlay-create");
    cComponent3dOverlay overlay;
    overlay.create(rig.view, "images/overlay_cup.png");
    Tovk::cSprite* first = overlay.getIcon();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rig.hud->getChildByTag(cComponent3dOverlay::kTagIcon), first);
    EXPECT_FLOAT_EQ(first->getOpacityHier(), 0.6f);
    // A second create must keep the icon there is: the same pointer, and still one child in the
    // dock.
    overlay.create(rig.view, "images/overlay_cup.png");
    EXPECT_EQ(overlay.getIcon(), first);
    EXPECT_EQ(rig.hud->getChildren().size(), 1u);

    overlay.addName("Grimvale", true);
    // The same name with the other flag must not add a second label.
    overlay.addName("Grimvale", false);
    EXPECT_EQ(first->getChildren().size(), 2u) << "the distance and one name";

    overlay.destroy();
    EXPECT_EQ(overlay.getIcon(), nullptr);
    EXPECT_TRUE(rig.hud->getChildren().empty());
    overlay.create(rig.view, "images/overlay_cup.png");
    EXPECT_NE(overlay.getIcon(), nullptr);
    overlay.destroy();
}

TEST(Overlay, HiddenDuringAChallengeAndForAPointBehindWithoutEdgeTracking)
{
    tOverlayRig rig("overlay-hidden");
    // Each case has one reason to hide: the first point lies straight ahead on -z, and in the
    // second no challenge runs.
    const struct
    {
        const char* what;
        vec3 point;
        bool challenge;
    } cases[] = {
        {"a challenge runs", {0, 0, -10}, true},
        {"behind the camera", {1, 0, 10}, false},
    };
    for (const auto& c : cases)
    {
        cComponent3dOverlay overlay;
        overlay.create(rig.view, "images/overlay_cup.png");
        // Shown by hand, so that a hidden icon afterwards is the work of update.
        overlay.getIcon()->setVisible(true);
        rig.view.challengeRunning = c.challenge;
        overlay.update(c.point, rig.view);
        EXPECT_FALSE(overlay.getIcon()->getVisible()) << c.what;
        EXPECT_EQ(std::string(overlay.getDistanceLabel()->getText()), "") << c.what;
        // Both cases share the dock, so the icon is taken out before the next create.
        overlay.destroy();
    }
}
