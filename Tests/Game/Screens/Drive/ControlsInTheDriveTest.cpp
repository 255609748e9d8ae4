// A control moved in the controls editor stands where it was put in the next drive: the editor and
// then the gameplay world on the test ground, in the running engine with the game's data.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/object/weak_ptr.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/ChestAndDialogScreens.h"
#include "Game/Screens/Controls/cCustomizeControlsWindow.h"
#include "Game/States/cGSBase.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

namespace
{

using testsupport::GameplayWorldRig;
using Tovk::sGuiVec2;

/// A touch at a point of the widget's space, as the shell delivers it (y from the top).
void touch(Tovk::cWidget* space, int type, sGuiVec2 at)
{
    // The GUI counts y from the bottom and the shell from the top, so y is turned over with the
    // window height below. The event is only queued here and takes effect in the next engine
    // frame.
    const sGuiVec2 gui = space->convertToWorldSpace(at);
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, 4);
    event.setFloat(1, gui.x);
    event.setFloat(2, float(GameplayWorldRig::kWindowHeight) - gui.y);
    Tovk::cGuiManager::mSingleton->pushEvent(event);
}

TEST(ControlsInTheDrive, AControlDraggedInTheEditorStandsThereInTheNextDrive)
{
    GameplayWorldRig rig("controls-drive");
    rig.userData->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    // The editor works without a host. No one removes it on its own then, so the test does that by
    // hand further down.
    auto* editor = new cCustomizeControlsWindow(nullptr);
    for (int i = 0; i < 30; ++i)
        rig.engineFrame();

    Tovk::cWidget* throttle =
        editor->getChildByTag(cCustomizeControlsWindow::kTagFirstControl + eControlButtons::Throttle);
    ASSERT_NE(throttle, nullptr);
    const sGuiVec2 from = throttle->getPosition();
    const sGuiVec2 to{from.x - 400.0f, from.y + 250.0f};
    touch(editor, Tovk::eGuiEventType::TouchBegin, from);
    // A frame after each event lets the grab, the move and the release be handled one after the
    // other, as with a real finger.
    rig.engineFrame();
    touch(editor, Tovk::eGuiEventType::TouchMove, to);
    rig.engineFrame();
    touch(editor, Tovk::eGuiEventType::TouchEnd, to);
    rig.engineFrame();
    EXPECT_NEAR(throttle->getPosition().x, to.x, 0.1f);
    EXPECT_NEAR(throttle->getPosition().y, to.y, 0.1f);

    // The walking set too: the stick goes up and right.
    editor->onButtonPressed(editor->getChildByTag<Tovk::cButton>(cCustomizeControlsWindow::kTagSwitch));
    // Looked up only after the switch, because the stick has no sprite while the driving set is
    // shown.
    Tovk::cWidget* stick =
        editor->getChildByTag(cCustomizeControlsWindow::kTagFirstControl + eControlButtons::Stick);
    ASSERT_NE(stick, nullptr);
    // The target is fixed before the touch moves anything. The finger then grabs the stick at its
    // centre, so the centre ends up exactly on the target.
    const sGuiVec2 stickTo{stick->getPosition().x + 300.0f, stick->getPosition().y + 200.0f};
    touch(editor, Tovk::eGuiEventType::TouchBegin, stick->getPosition());
    rig.engineFrame();
    touch(editor, Tovk::eGuiEventType::TouchMove, stickTo);
    rig.engineFrame();
    touch(editor, Tovk::eGuiEventType::TouchEnd, stickTo);
    rig.engineFrame();

    // The removal stores the walking set. The driving set with the moved throttle was already
    // stored by the switch.
    editor->onRemove(); // the panel host replaces it
    for (int i = 0; i < 30; ++i)
        rig.engineFrame();

    // The world is made only after both sets are stored, because its HUD takes the places of its
    // controls from the progress.
    cGameWorldFreeRoam& world = rig.makeWorld();
    rig.steps(3);
    Tovk::cDockLayout* hud = world.getHudDock();
    ASSERT_NE(hud, nullptr);
    Tovk::cWidget* pedal = hud->getChildByTagRec(cGameWorldApocalypse::kTagPedalThrottle);
    Tovk::cWidget* base = hud->getChildByTagRec(cGameWorldApocalypse::kTagStickBase);
    ASSERT_NE(pedal, nullptr);
    ASSERT_NE(base, nullptr);
    // The places can be compared directly, without a conversion, because the HUD's controls and
    // the editor's sprites use the same coordinates.
    EXPECT_NEAR(pedal->getPosition().x, to.x, 0.1f);
    EXPECT_NEAR(pedal->getPosition().y, to.y, 0.1f);
    EXPECT_NEAR(base->getPosition().x, stickTo.x, 0.1f);
    EXPECT_NEAR(base->getPosition().y, stickTo.y, 0.1f);
}

TEST(ControlsInTheDrive, ThePausedDriveOpensTheEditorAndTheBackKeyLeavesIt)
{
    GameplayWorldRig rig("controls-pause");
    rig.userData->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    // Registers the makers of the panels by name. Without it the change of panel below would have
    // no editor to build.
    installChestAndDialogScreens();
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    rig.steps(10);
    world.pauseGame(true);
    world.changePanel(cCustomizeControlsWindow::kPanelName);
    rig.steps(30);
    cCustomizeControlsWindow* editor = nullptr;
    for (const Tovk::cWidget::sChild& child : Tovk::cGuiManager::mSingleton->getRootWidget()->getChildren())
        if (auto* found = dynamic_cast<cCustomizeControlsWindow*>(child.widget.get()))
            editor = found;
    ASSERT_NE(editor, nullptr);
    // An editor on the root is not enough: the throttle's sprite shows that it also built its
    // controls over the paused drive.
    EXPECT_NE(editor->getChildByTag(cCustomizeControlsWindow::kTagFirstControl + eControlButtons::Throttle),
              nullptr);

    Tovk::sGuiEvent back;
    back.type = Tovk::eGuiEventType::KeyDown;
    back.setInt(0, Tovk::eGuiKey::Back);
    // The editor may be deleted during the steps after the key, so a raw pointer could not be
    // asked about it any more. The weak one can tell.
    const Tovk::weak_ptr<cCustomizeControlsWindow> leaving(editor);
    Tovk::cGuiManager::mSingleton->pushEvent(back);
    rig.steps(30);
    // Expiry is tested first, so the editor is only asked whether it is active while it still
    // exists.
    EXPECT_TRUE(leaving.expired() || !leaving->isActiveRec()); // going, or gone
    // The screens and the panel makers are static and would stay set for later tests in the same
    // process. The editor's maker sits in its panel kind and is cleared separately.
    cGSBase::msScreens = {};
    if (cGSBase::sPanelKind* controls = cGSBase::findPanelKind(cCustomizeControlsWindow::kPanelName))
        controls->make = nullptr;
}

} // namespace
