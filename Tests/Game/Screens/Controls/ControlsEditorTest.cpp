// The controls editor on the real GUI manager with the game's built pictures and a progress of its
// own: dragging with fingers, the two sets, reset, back, and pictures of both sets.

#include "../BuiltScreensRig.h"

#include "Core/gui/widgets/cButton.h"
#include "Game/Screens/Controls/cCustomizeControlsWindow.h"
#include "Game/Screens/Controls/cDraggableSprite.h"

#include <gtest/gtest.h>

namespace
{

using Tovk::sGuiVec2;
using namespace Tovk::eGuiEventType;

/// The host also records whether the top bar is shown.
class TopBarDock : public screenstest::RecordingDock
{
public:
    // Goes into the same list as the other host calls, so a test can check the order of top bar
    // changes and back requests together.
    void setTopInfoPanelVisible(bool visible) override
    {
        calls.push_back(visible ? "top bar on" : "top bar off");
    }
};

class ControlsEditor : public screenstest::BuiltScreensRig
{
protected:
    // The base goes first because it provides the progress that is reset here. A failed ASSERT
    // inside it only leaves that function, hence the check before going on. The reset gives each
    // test the default places of the Custom scheme.
    void SetUp() override
    {
        BuiltScreensRig::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        progress->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    }

    // Half a second of frames passes before the editor is handed out, so a test can look up its
    // controls and touch them at once.
    cCustomizeControlsWindow* open(IPanelDock* host)
    {
        auto* editor = new cCustomizeControlsWindow(host);
        run(0.5f);
        return editor;
    }

    // A control's tag is the first control tag plus its button number. The result is null when the
    // set on screen has no such control, and the tests use that to tell which set is shown.
    static cDraggableSprite* control(cCustomizeControlsWindow* editor, eControlButtons::Enum button)
    {
        return dynamic_cast<cDraggableSprite*>(
            editor->getChildByTag(cCustomizeControlsWindow::kTagFirstControl + button));
    }

    /// A touch at a point of the editor's design space.
    void touchAt(cCustomizeControlsWindow* editor, int type, sGuiVec2 at, int id = 0)
    {
        // Tests give points in the editor's space, while the pushed event needs window
        // coordinates. The short run afterwards lets this touch be handled before the next one is
        // sent.
        const sGuiVec2 window = windowPoint(editor, at);
        push(touch(type, window.x, window.y, id));
        run(0.02f);
    }

    // Reads the place kept in the progress, not the sprite's. The two differ after a move until
    // the editor stores its controls, on a switch of sets or on removal.
    sGuiVec2 stored(eControlButtons::Enum button) const
    {
        const Tovk::vec2 at = progress->getControlButtonPosition(eControlScheme::Custom, button);
        return {at.x, at.y};
    }

    // The tolerance takes up the rounding of a point that goes from design space to the window and
    // back.
    static void expectNear(sGuiVec2 actual, sGuiVec2 expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 0.05f);
        EXPECT_NEAR(actual.y, expected.y, 0.05f);
    }

    // gtest builds a new fixture object for each test, so the list of calls starts empty every
    // time.
    TopBarDock host;
};

TEST_F(ControlsEditor, AGrabbedControlKeepsTheFingersOffsetUntilAnEdgeStopsIt)
{
    cCustomizeControlsWindow* editor = open(&host);
    cDraggableSprite* throttle = control(editor, eControlButtons::Throttle);
    ASSERT_NE(throttle, nullptr);
    const sGuiVec2 start = throttle->getPosition(); // (1378, 205), 128 x 128
    expectNear(start, {1378.0f, 205.0f});

    // The finger lands 30 right of the centre and 20 below it. The next move adds (-200, +100) to
    // that same finger point, so the centre has to shift by exactly that much and must not jump to
    // the finger.
    touchAt(editor, TouchBegin, {start.x + 30.0f, start.y - 20.0f});
    touchAt(editor, TouchMove, {start.x + 30.0f - 200.0f, start.y - 20.0f + 100.0f});
    expectNear(throttle->getPosition(), {start.x - 200.0f, start.y + 100.0f});

    // Far past the right edge: the 128-wide box stops at 1500, the overshoot is lost.
    touchAt(editor, TouchMove, {1700.0f, start.y + 80.0f});
    // Less the offset of 30 the centre would be at 1670, so it is held at 1500 - 64 = 1436. In y
    // the finger at start + 80 with its offset of -20 gives start + 100.
    expectNear(throttle->getPosition(), {1500.0f - 64.0f, start.y + 100.0f});
    // Back left by 50: the control follows at once.
    touchAt(editor, TouchMove, {1650.0f, start.y + 80.0f});
    // The finger went from 1700 to 1650, so the centre goes from 1436 to 1386. If the overshoot
    // were remembered, the centre would be wanted at 1620 and would still be stuck at the edge.
    expectNear(throttle->getPosition(), {1500.0f - 64.0f - 50.0f, start.y + 100.0f});
    // And down past the bottom edge.
    touchAt(editor, TouchMove, {1650.0f, -300.0f});
    // The x of the finger did not change, so 1386 stays. In y the centre stops at half the height,
    // 128 / 2 = 64.
    expectNear(throttle->getPosition(), {1386.0f, 64.0f});
    touchAt(editor, TouchEnd, {1650.0f, -300.0f});
    // A touch id of -1 means that no finger holds the control.
    EXPECT_EQ(throttle->getTouchId(), -1);
}

TEST_F(ControlsEditor, TheStickBaseIsHeldInsideByItsOnScreenSize)
{
    cCustomizeControlsWindow* editor = open(&host);
    // The editor opens on the driving set, and the stick belongs to the walking one, so its sprite
    // exists only after the switch.
    tapOn(editor->getChildByTag(cCustomizeControlsWindow::kTagSwitch));
    cDraggableSprite* stick = control(editor, eControlButtons::Stick);
    ASSERT_NE(stick, nullptr);
    const sGuiVec2 start = stick->getPosition();
    touchAt(editor, TouchBegin, start);
    touchAt(editor, TouchMove, {-500.0f, start.y});
    // 320 x 0.7 = 224, so the centre may come as near as 112 to the left edge. A limit taken from
    // the unscaled size would stop it at 160.
    expectNear(stick->getPosition(), {224.0f / 2.0f, start.y}); // 320 at scale 0.7
}

TEST_F(ControlsEditor, ASecondTouchTakesAControlOverAndSeveralControlsMoveAtOnce)
{
    cCustomizeControlsWindow* editor = open(&host);
    cDraggableSprite* throttle = control(editor, eControlButtons::Throttle);
    cDraggableSprite* brake = control(editor, eControlButtons::Brake);
    const sGuiVec2 t0 = throttle->getPosition();
    const sGuiVec2 b0 = brake->getPosition();
    // Two fingers with different ids each hold their own control, and their moves are sent in
    // turn. Each move must reach only the control that its id grabbed.
    touchAt(editor, TouchBegin, t0, 1);
    touchAt(editor, TouchBegin, b0, 3);
    touchAt(editor, TouchMove, {t0.x - 100.0f, t0.y + 100.0f}, 1);
    touchAt(editor, TouchMove, {b0.x - 50.0f, b0.y + 200.0f}, 3);
    expectNear(throttle->getPosition(), {t0.x - 100.0f, t0.y + 100.0f});
    expectNear(brake->getPosition(), {b0.x - 50.0f, b0.y + 200.0f});

    const sGuiVec2 t1 = throttle->getPosition();
    // The third finger lands on the centre of the held throttle, so its offset is zero and the
    // control does not shift on the takeover.
    touchAt(editor, TouchBegin, t1, 2);
    touchAt(editor, TouchMove, {t1.x - 300.0f, t1.y}, 1); // the first finger no longer moves it
    expectNear(throttle->getPosition(), t1);
    touchAt(editor, TouchEnd, {t1.x - 300.0f, t1.y}, 1);
    // Lifting the finger that lost the control must not release it from the finger that holds it
    // now.
    EXPECT_EQ(throttle->getTouchId(), 2);
    touchAt(editor, TouchMove, {t1.x, t1.y + 50.0f}, 2);
    expectNear(throttle->getPosition(), {t1.x, t1.y + 50.0f});
}

TEST_F(ControlsEditor, ATouchOnTheEdgeOfAControlGrabsItAndOneJustOutsideDoesNot)
{
    cCustomizeControlsWindow* editor = open(&host);
    cDraggableSprite* brake = control(editor, eControlButtons::Brake);
    // The points are in the control's own space, which runs from 0 to 128 on both axes. Both end
    // values count as inside, and half a unit beyond either end is outside.
    for (const auto& [point, inside] :
         {std::pair{sGuiVec2{0.0f, 0.0f}, true}, std::pair{sGuiVec2{128.0f, 128.0f}, true},
          std::pair{sGuiVec2{128.5f, 64.0f}, false}, std::pair{sGuiVec2{64.0f, -0.5f}, false}})
        EXPECT_EQ(brake->isInside(point), inside) << point.x << ", " << point.y;
}

TEST_F(ControlsEditor, AControlWithoutAPlaceGetsNoSpriteAndKeepsHavingNone)
{
    // (-1, -1) marks a control that has no place. It is stored before the editor opens, because
    // the editor makes its sprites from the stored places.
    progress->setControlButtonPosition(eControlScheme::Custom, eControlButtons::Powerup, {-1.0f, -1.0f});
    cCustomizeControlsWindow* editor = open(&host);
    EXPECT_EQ(control(editor, eControlButtons::Powerup), nullptr);
    EXPECT_NE(control(editor, eControlButtons::VehicleDoor), nullptr);
    // Removal writes the places of the shown set back. The control without a sprite has to keep
    // its mark rather than get some default place.
    editor->onRemove();
    expectNear(stored(eControlButtons::Powerup), {-1.0f, -1.0f});
}

TEST_F(ControlsEditor, SwitchingSetsStoresTheMovesAndResetRestoresOnlyTheSetShown)
{
    cCustomizeControlsWindow* editor = open(&host);
    const sGuiVec2 throttleHome = stored(eControlButtons::Throttle);
    const sGuiVec2 kickHome = stored(eControlButtons::Kick);
    // Moves only the sprite. The progress still holds the old place until the switch below stores
    // it.
    control(editor, eControlButtons::Throttle)->setPosition({700.0f, 500.0f});

    auto* switchButton = editor->getChildByTag<Tovk::cButton>(cCustomizeControlsWindow::kTagSwitch);
    tapOn(switchButton);
    // The caption names the set now on screen, not the one that a press would lead to.
    EXPECT_EQ(switchButton->getLocalizedText(), "WALK");
    EXPECT_EQ(control(editor, eControlButtons::Throttle), nullptr);
    ASSERT_NE(control(editor, eControlButtons::Kick), nullptr);
    expectNear(stored(eControlButtons::Throttle), {700.0f, 500.0f});
    control(editor, eControlButtons::Kick)->setPosition({600.0f, 400.0f});

    tapOn(switchButton);
    EXPECT_EQ(switchButton->getLocalizedText(), "DRIVE");
    // The sprite is looked up again, since the earlier one went away with its set. The new one
    // must stand at the place that the first switch stored.
    expectNear(control(editor, eControlButtons::Throttle)->getPosition(), {700.0f, 500.0f});
    expectNear(stored(eControlButtons::Kick), {600.0f, 400.0f});

    // The reset acts on the sprites and on the progress at once, without waiting for a switch. The
    // walking set's Kick keeps its moved place.
    tapOn(editor->getChildByTag(cCustomizeControlsWindow::kTagReset));
    expectNear(control(editor, eControlButtons::Throttle)->getPosition(), throttleHome);
    expectNear(stored(eControlButtons::Throttle), throttleHome);
    expectNear(stored(eControlButtons::Kick), {600.0f, 400.0f});

    tapOn(switchButton);
    tapOn(editor->getChildByTag(cCustomizeControlsWindow::kTagReset));
    expectNear(control(editor, eControlButtons::Kick)->getPosition(), kickHome);
}

TEST_F(ControlsEditor, BackLeavesThroughTheHostWhichShowsTheTopBarAgainOnRemoval)
{
    cCustomizeControlsWindow* editor = open(&host);
    EXPECT_EQ(host.calls, std::vector<std::string>{"top bar off"});
    EXPECT_STREQ(editor->getOnBackPanelName(), "settings");
    pressKey(Tovk::eGuiKey::Back);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"top bar off", "back"}));
    // The host only records the request and does not remove the editor, so the editor is still
    // open to take this second way back.
    pressControllerButton(cCustomizeControlsWindow::kControllerBack);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"top bar off", "back", "back"}));
    // Drops the second "back" so that the list holds two entries. The removal adds "top bar on" as
    // the third, the count checked at the end of the test.
    host.calls.pop_back();
    control(editor, eControlButtons::SteerLeft)->setPosition({300.0f, 300.0f});
    editor->onRemove();
    EXPECT_EQ(host.calls.back(), "top bar on");
    expectNear(stored(eControlButtons::SteerLeft), {300.0f, 300.0f});

    // Without a host, back does nothing.
    cCustomizeControlsWindow* alone = open(nullptr);
    pressKey(Tovk::eGuiKey::Back);
    run(0.5f);
    // The editor is still in the widget tree after the key, and the host of the first editor has
    // received no further call.
    EXPECT_NE(alone->getParent(), nullptr);
    EXPECT_EQ(host.calls.size(), 3u);
}

TEST_F(ControlsEditor, Pictures)
{
    keepPicturesOf("controls", "controls-drive", [this] { new cCustomizeControlsWindow(&host); });
    keepPicturesOf("controls", "controls-walk",
                   [this]
                   {
                       auto* editor = new cCustomizeControlsWindow(&host);
                       // The press is handed straight to the handler, so the walking set is there
                       // without a touch or a frame in between.
                       editor->onButtonPressed(
                           editor->getChildByTag<Tovk::cButton>(cCustomizeControlsWindow::kTagSwitch));
                   });
}

} // namespace
