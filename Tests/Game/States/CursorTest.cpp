// The focus cursor on a real GUI manager: which neighbour a direction reaches, what a modal layer
// hides, what happens without a controller, and the pulse on the focused widget.

#include "../../Core/gui/widgets/WidgetRig.h"

#include "Core/shell/ControllerDispatcher.h"
#include "Game/Gui/cCursor.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Tovk::cWidget;
namespace eGuiEventType = Tovk::eGuiEventType;
namespace eWidgetFlags = Tovk::eWidgetFlags;
using Tovk::sGuiEvent;

constexpr float kWindowWidth = 1280.0f;
constexpr float kWindowHeight = 720.0f;
// The id is deliberately different from the index: the dispatcher lists its first controller at
// index 0, while events carry this id in their first word.
constexpr int kControllerId = 7;

/// A widget that may take the direction keys itself, as a slider does.
class cKeyTaker : public cWidget
{
public:
    bool handleEvent(sGuiEvent& event) override
    {
        // Takes a KeyDown of any code, not just the directions. KeyUp is passed on even while
        // takesKeys is set, so one press counts once.
        if (takesKeys && event.type == eGuiEventType::KeyDown)
        {
            ++taken;
            return true;
        }
        return false;
    }
    bool takesKeys = false;
    int taken = 0;
};

class Cursor : public widgettest::WidgetRig
{
protected:
    void SetUp() override
    {
        WidgetRig::SetUp();
        testsupport::JavaVm::env();
        shell::ControllerDispatcher::create();
        controllers = shell::ControllerDispatcher::sharedControllerDispatcher();
        ASSERT_NE(controllers, nullptr);
        // The dispatcher is shared by the whole process, so controllers left from before are
        // removed first; otherwise a test without a controller would start with one.
        disconnectAll();
        manager->setWindow({kWindowWidth, kWindowHeight}, {}, 160);
        root->setContentSize({kWindowWidth, kWindowHeight});
    }

    void TearDown() override
    {
        disconnectAll();
        WidgetRig::TearDown();
    }

    void disconnectAll()
    {
        // Removes the entry at index 0 until none is left. The loop relies on onDisconnected
        // shrinking the list.
        while (controllers->getControllerCount() > 0)
            controllers->onDisconnected(controllers->getControllerID(0));
    }

    /// The cursor on top of the root, as the splash installs it.
    cCursor* makeCursor(bool withController)
    {
        // The controller is connected before the cursor is constructed, so tests that ask for one
        // need not send a ControllerConnected event themselves.
        if (withController)
            controllers->onConnected(kControllerId, 0);
        auto* cursor = new cCursor();
        // Makes the cursor the manager's focus handler, which is how a widget's own focus() call
        // reaches it.
        manager->setFocusHandler(cursor);
        root->addChild(cursor, 16777216);
        return cursor;
    }

    /// A focusable 100 x 50 widget with its lower-left corner at (x, y).
    cKeyTaker* button(float x, float y, int z = 0, cWidget* parent = nullptr)
    {
        auto* widget = new cKeyTaker();
        widget->setContentSize({100.0f, 50.0f});
        widget->setPosition({x, y});
        widget->setStateEnabled(eWidgetFlags::Focusable, true);
        (parent ? parent : root)->addChild(widget, z);
        return widget;
    }

    // The key code goes into the event's first word.
    static sGuiEvent key(int type, int code)
    {
        sGuiEvent event;
        event.type = type;
        event.setInt(0, code);
        return event;
    }

    // Controller events use two words: the controller's id first, then the button.
    static sGuiEvent controllerButton(int type, int buttonId)
    {
        sGuiEvent event;
        event.type = type;
        event.setInt(0, kControllerId);
        event.setInt(1, buttonId);
        return event;
    }

    // Sends the press through the root, so it takes the real route past the cursor and the
    // widgets. The result tells whether something on that route took the key.
    bool press(int code)
    {
        sGuiEvent down = key(eGuiEventType::KeyDown, code);
        return root->handleEventHier(down);
    }

    shell::ControllerDispatcher* controllers = nullptr;
};

TEST_F(Cursor, DirectionsReachTheNearestNeighbourWithinTheAngle)
{
    // Two rows: A B C along the bottom, D above B and E above and a little right of C, so that up
    // from C (an angle of about 34 degrees to E's nearest point is beyond the limit) stays.
    cCursor* cursor = makeCursor(true);
    cKeyTaker* a = button(100, 100);
    cKeyTaker* b = button(300, 100);
    cKeyTaker* c = button(500, 100);
    cKeyTaker* d = button(300, 300);
    cKeyTaker* e = button(800, 300);
    (void)e;

    struct sStep
    {
        int key;
        cWidget* expected;
    };
    cursor->setFocusedWidgetNow(a);
    // Each step starts from the focus the step before left: a, b, c, then up stays on c, left to
    // b, up to d, down to b, left to a, and the last left finds no neighbour and stays on a.
    const sStep steps[] = {
        {Tovk::eGuiKey::Right, b}, {Tovk::eGuiKey::Right, c}, {cCursor::kKeyUp, c},
        {Tovk::eGuiKey::Left, b},  {cCursor::kKeyUp, d},      {cCursor::kKeyDown, b},
        {Tovk::eGuiKey::Left, a},  {Tovk::eGuiKey::Left, a},
    };
    for (const sStep& step : steps)
    {
        // The key counts as taken even when the focus cannot move, as in the third and the last
        // step.
        EXPECT_TRUE(press(step.key));
        EXPECT_EQ(cursor->getFocusedWidget(), step.expected) << "key " << step.key;
    }
    // The flag has to move along with the focus: b was left in the last but one step and may not
    // keep it.
    EXPECT_TRUE(b->isStateEnabled(eWidgetFlags::Focused) == false);
    EXPECT_TRUE(a->isStateEnabled(eWidgetFlags::Focused));
}

TEST_F(Cursor, EqualScoresGoToTheTopMostWidget)
{
    cCursor* cursor = makeCursor(true);
    cKeyTaker* from = button(100, 100);
    cKeyTaker* lower = button(400, 100, 1);
    cKeyTaker* upper = button(400, 100, 2); // the same rectangle, drawn above
    cursor->setFocusedWidgetNow(from);
    std::vector<cWidget*> list;
    cursor->collectFocusable(list, root);
    // The cursor is itself a child of the root but is not collected. The list holds upper, lower
    // and from, by falling z order 2, 1, 0.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], upper); // routing order: top-most first
    EXPECT_EQ(list[1], lower);
    // Both candidates have the same rectangle, so distance and angle cannot separate them and the
    // place in the list decides.
    press(Tovk::eGuiKey::Right);
    EXPECT_EQ(cursor->getFocusedWidget(), upper);
}

TEST_F(Cursor, AModalLayerHidesWhatLiesBelowIt)
{
    cCursor* cursor = makeCursor(true);
    cKeyTaker* below = button(100, 100);
    auto* box = new cWidget();
    box->setContentSize({kWindowWidth, kWindowHeight});
    // The box fills the window at z order 50 and has an event handler of its own, so nothing gets
    // past it to `below` at z order 0.
    box->setEventHandlerNonManaged(cWidget::tEventHandler(&Tovk::WidgetEventHandler_ReturnTrue));
    root->addChild(box, 50);
    cKeyTaker* ok = button(300, 100, 0, box);
    cKeyTaker* cancel = button(500, 100, 0, box);

    std::vector<cWidget*> list;
    cursor->collectFocusable(list, root);
    // Both buttons have z order 0 inside the box, so the one added later counts as top-most and
    // comes first. `below` is not in the list at all.
    EXPECT_EQ(list, (std::vector<cWidget*>{cancel, ok}));
    EXPECT_FALSE(cursor->isWidgetFocusable(below, true));
    EXPECT_TRUE(cursor->isWidgetFocusable(ok, true));

    cursor->setFocusedWidgetNow(ok);
    // Without the box this press would find a neighbour: the distance is the same as from b to a
    // in the test of the directions.
    press(Tovk::eGuiKey::Left); // `below` lies to the left, behind the box
    EXPECT_EQ(cursor->getFocusedWidget(), ok);
    press(Tovk::eGuiKey::Right);
    EXPECT_EQ(cursor->getFocusedWidget(), cancel);
}

TEST_F(Cursor, AWidgetThatTakesTheDirectionKeepsTheFocus)
{
    cCursor* cursor = makeCursor(true);
    cKeyTaker* slider = button(100, 100);
    button(300, 100);
    slider->takesKeys = true;
    cursor->setFocusedWidgetNow(slider);
    // This press is the telling one, since a neighbour waits on the right. The left press has
    // nowhere to go in either case.
    press(Tovk::eGuiKey::Right);
    press(Tovk::eGuiKey::Left);
    EXPECT_EQ(cursor->getFocusedWidget(), slider);
    // One count for each press: the focused widget is offered a key exactly once, although the
    // cursor lies above it.
    EXPECT_EQ(slider->taken, 2);
}

TEST_F(Cursor, InputsItMapsAreConsumedAndOthersPassOn)
{
    cCursor* cursor = makeCursor(false);
    struct sCase
    {
        sGuiEvent event;
        bool handled;
    };
    // No widget is focused and no controller is connected, so the answers depend on the mapping
    // alone. Releases of mapped inputs are taken as well as presses.
    const sCase cases[] = {
        {key(eGuiEventType::KeyDown, Tovk::eGuiKey::Left), true},
        {key(eGuiEventType::KeyUp, cCursor::kKeyDown), true},
        {key(eGuiEventType::KeyDown, Tovk::eGuiKey::Confirm), true},
        {key(eGuiEventType::KeyDown, Tovk::eGuiKey::Back), false},
        {controllerButton(eGuiEventType::ControllerButtonDown, cCursor::kButtonUp), true},
        {controllerButton(eGuiEventType::ControllerButtonUp, cCursor::kButtonSelect), true},
        {controllerButton(eGuiEventType::ControllerButtonDown, 2), false}, // the screens' back button
        {key(eGuiEventType::Character, 'a'), false},
    };
    for (const sCase& c : cases)
    {
        // handleEvent takes a changeable reference, so it gets a copy and the failure message
        // still shows the event as it was sent.
        sGuiEvent event = c.event;
        EXPECT_EQ(cursor->handleEvent(event), c.handled)
            << "type " << c.event.type << " code " << c.event.words[0] << "/" << c.event.words[1];
    }
    cursor->setEnabled(false);
    sGuiEvent left = key(eGuiEventType::KeyDown, Tovk::eGuiKey::Left);
    // The same event was taken in the first row of the table, so the different answer comes from
    // disabling the cursor.
    EXPECT_FALSE(cursor->handleEvent(left));
}

TEST_F(Cursor, WithoutAControllerTheFocusIsOnlyRememberedUntilOneConnects)
{
    cCursor* cursor = makeCursor(false);
    cKeyTaker* a = button(100, 100);
    a->focus(true); // through the manager's focus handler
    EXPECT_EQ(cursor->getRequestedWidget(), a);
    EXPECT_TRUE(cursor->getRequestFlag());
    cursor->setFocusedWidgetNow(a);
    // Neither the direct call nor an update gives a widget the focus while no controller is
    // present.
    EXPECT_EQ(cursor->getFocusedWidget(), nullptr);
    cursor->update(0.1f);
    EXPECT_EQ(cursor->getFocusedWidget(), nullptr);

    // Connecting takes two steps here: the dispatcher learns of the controller first, then the
    // event tells the cursor, which finds it there.
    controllers->onConnected(kControllerId, 0);
    sGuiEvent connected;
    connected.type = eGuiEventType::ControllerConnected;
    connected.setInt(0, kControllerId);
    EXPECT_FALSE(root->handleEventHier(connected)); // other widgets see it too
    EXPECT_TRUE(cursor->isControllerPresent());
    // The remembered widget gets the focus while the event is handled; no update runs in between.
    EXPECT_EQ(cursor->getFocusedWidget(), a);
}

TEST_F(Cursor, UpdatePicksTheDefaultFocusElseTheNearestAndFollowsIt)
{
    cCursor* cursor = makeCursor(true);
    cKeyTaker* a = button(100, 100);
    cKeyTaker* b = button(600, 100);
    cKeyTaker* c = button(900, 100);
    a->setStateEnabled(eWidgetFlags::DefaultFocus, true);
    c->setStateEnabled(eWidgetFlags::DefaultFocus, true);
    cursor->update(0.0f);
    // Routing order is top-most first, so the last collected default is the first added.
    EXPECT_EQ(cursor->getFocusedWidget(), a);

    // A focused widget that leaves the screen loses the focus to the one nearest its last place.
    a->setStateEnabled(eWidgetFlags::DefaultFocus, false);
    c->setStateEnabled(eWidgetFlags::DefaultFocus, false);
    // c is centred at x 950. Once it is hidden, b with its centre at 650 is 300 away and a at 150
    // is 800 away, so b is next. The default flags were cleared first because they would win over
    // distance.
    cursor->setFocusedWidgetNow(c);
    c->setVisible(false);
    cursor->update(0.1f);
    EXPECT_EQ(cursor->getFocusedWidget(), b);

    // The cursor stands at the focused widget's right edge, halfway up, swaying by 5 sin(bob angle).
    const float bob = cursor->getBobAngle();
    // The two updates add up to 0.1 seconds, so the angle grows by ten per second.
    EXPECT_FLOAT_EQ(bob, 1.0f);
    // The right edge of b is 600 + 100 = 700 and the sway adds 5 sin(1), about 4.21. Half of the
    // height 50 above y 100 gives 125.
    EXPECT_NEAR(cursor->getPosition().x, 700.0f + 5.0f * std::sin(1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(cursor->getPosition().y, 125.0f);
    // The remembered point is the widget's middle, 600 + 50, and does not sway with the cursor.
    EXPECT_FLOAT_EQ(cursor->getLastFocusPoint().x, 650.0f);
}

TEST_F(Cursor, ThePulseRestoresColoursAndOutlivesDisabling)
{
    cCursor* cursor = makeCursor(true);
    cKeyTaker* a = button(100, 100);
    cKeyTaker* b = button(300, 100);
    auto* label = new cWidget();
    a->addChild(label, 0);
    // The colours are set before the focus arrives, because these are the values the cursor has to
    // bring back later.
    a->setColor({0.5f, 0.25f, 1.0f});
    label->setColor({0.2f, 0.4f, 0.6f});

    cursor->setFocusedWidgetNow(a);
    for (cWidget* w : {static_cast<cWidget*>(a), label})
    {
        // The pulse covers the focused widget and its child. No update has run yet, so this is the
        // colour set at the moment of focusing.
        EXPECT_EQ(w->getColor(), (Tovk::sGuiColor3f{1.5f, 1.5f, 1.5f}));
        EXPECT_NE(w->getActionByTag(cCursor::kFocusActionTag), nullptr);
    }

    cursor->setEnabled(false);
    EXPECT_EQ(cursor->getRequestedWidget(), nullptr);
    // Disabling drops the pending request but leaves the focused widget as it is, with its flag
    // and its running pulse.
    EXPECT_TRUE(a->isStateEnabled(eWidgetFlags::Focused));
    EXPECT_NE(a->getActionByTag(cCursor::kFocusActionTag), nullptr);

    cursor->setEnabled(true);
    cursor->setFocusedWidgetNow(b);
    // Moving the focus to b ends the pulse on a. Both widgets return from 1.5 to their own
    // different colours, so these were kept per widget and survived disabling and enabling.
    EXPECT_EQ(a->getColor(), (Tovk::sGuiColor3f{0.5f, 0.25f, 1.0f}));
    EXPECT_EQ(label->getColor(), (Tovk::sGuiColor3f{0.2f, 0.4f, 0.6f}));
    EXPECT_EQ(a->getActionByTag(cCursor::kFocusActionTag), nullptr);
    EXPECT_FALSE(a->isStateEnabled(eWidgetFlags::Focused));
    EXPECT_TRUE(b->isStateEnabled(eWidgetFlags::Focused));
}

} // namespace
