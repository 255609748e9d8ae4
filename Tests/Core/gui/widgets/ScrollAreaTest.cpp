/*
 * Drives a scroll area inside a widget tree with synthetic touches, wheel notches and timed
 * updates, then checks where its content ends up and which children see the input. The fixture
 * hangs the area under the root and places buttons by content coordinates, so an unscrolled
 * content point shows up 100 units further right and up in the window. Input enters through
 * send(), time passes through frames(), and results are read from the virtual position, the press
 * counter or the recorded draws. Glides, snaps and tweens advance only while updates run, so those
 * tests alternate input with frames.
 */
#include "WidgetDrawRig.h"

#include "Core/gui/widgets/cButton.h"
#include "Core/gui/widgets/cScrollArea.h"
#include "Core/gui/widgets/cSprite.h"

#include <algorithm>

namespace widgettest
{
namespace
{

using Tovk::cButton;
using Tovk::cScrollArea;
using Tovk::sGuiVec4;
namespace ev = Tovk::eGuiEventType;

/// A 300 x 200 area at (100, 100) onto content 1000 x 200: it scrolls across only.
class ScrollAreas : public WidgetDrawRig
{
protected:
    void SetUp() override
    {
        // Has to come first: the lines below already use the root and the manager of the rig.
        WidgetDrawRig::SetUp();
        area = new cScrollArea({300, 200});
        area->setPosition({100, 100});
        // The true asks for the scroll range to be recomputed: 1000 - 300 = 700 across and 200 -
        // 200 = 0 upwards.
        area->setVirtualContentSize({1000, 200}, true);
        root->addChild(area, 0);
        manager->update(0.0f); // the widget-state queue runs from the second update on
    }

    /// A 40 x 20 button centred at the content point.
    cButton* addButton(sGuiVec2 at)
    {
        cButton* button =
            new cButton(image("button.png", 40, 20), Tovk::cLocalizedString("", Tovk::FromFLOC), nullptr);
        button->setPosition(at);
        area->addChild(button, 0);
        // Buttons made here share one counter, so presses tells how many presses arrived but not
        // on which button.
        button->mOnPressed.addNonManagedHandler(
            Tovk::cEvent<cButton*>::tDelegate(this, &ScrollAreas::pressed));
        return button;
    }
    void pressed(cButton*) { ++presses; }

public:
    // Public because a test body forms &ScrollAreas::removeArea: its class derives from this one,
    // and C++ refuses a pointer to a protected member named through the base. The pointer to
    // pressed is taken inside this class, so that method can stay protected.
    void removeArea(cButton*) { area->removeFromParent(); }

protected:
    void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            manager->update(dt);
    }

    // The widget tree keeps the area alive once it is added to the root, so a test that removes it
    // must drop this pointer before the next update.
    cScrollArea* area = nullptr;
    int presses = 0;
};

// Two gestures bracket the drag threshold: 20 units from the start are still a tap, 35 are a drag.
TEST_F(ScrollAreas, TapReachesTheButtonButADragScrollsInstead)
{
    cButton* button = addButton({150, 100}); // at the window point (250, 200)
    EXPECT_TRUE(send(touch(ev::TouchBegin, 250, 200)));
    EXPECT_TRUE(send(touch(ev::TouchMove, 230, 200))) << "20 units: still a tap";
    EXPECT_TRUE(send(touch(ev::TouchEnd, 245, 200)));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(area->getVirtualPosition(), (sGuiVec2{0, 0}));

    send(touch(ev::TouchBegin, 250, 200));
    send(touch(ev::TouchMove, 240, 200));
    EXPECT_FALSE(area->isDragging());
    // The content moves by the last step, 240 - 215 = 25, and not by the 35 units since the touch
    // began, so it does not jump when the drag starts.
    send(touch(ev::TouchMove, 215, 200)); // 35 from the start
    EXPECT_TRUE(area->isDragging());
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 25.0f) << "the content follows the finger";
    send(touch(ev::TouchMove, 240, 200));
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 0.0f);
    // The move back to 240 returned the position to 0, so this step leaves it at 240 - 200 = 40
    // and the release adds nothing.
    send(touch(ev::TouchMove, 200, 200));
    // Kept in a local and handed to the tree directly, because the test reads back the coordinate
    // that the area overwrites in the event.
    sGuiEvent end = touch(ev::TouchEnd, 200, 200);
    EXPECT_TRUE(root->handleEventHier(end));
    EXPECT_EQ(end.getFloat(1), cScrollArea::kFarAway) << "the drag's end is no tap for the children";
    EXPECT_EQ(presses, 1) << "the drag began on the button and did not press it";
    EXPECT_FALSE(button->isHeld());
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 40.0f);
    EXPECT_FALSE(area->isDragging());
}

TEST_F(ScrollAreas, ButtonMayRemoveTheAreaInItsHandler)
{
    cButton* button = addButton({150, 100});
    // Runs in addition to the counting handler from addButton, so the press is still counted
    // although the area leaves the tree during it.
    button->mOnPressed.addNonManagedHandler(
        Tovk::cEvent<cButton*>::tDelegate(this, &ScrollAreas::removeArea));
    send(touch(ev::TouchBegin, 250, 200));
    EXPECT_TRUE(send(touch(ev::TouchEnd, 250, 200)));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(button->isHeld()) << "the press ended after the removal";
    EXPECT_EQ(root->getChildCount(), 0);
    EXPECT_EQ(area->getChildCount(), 1) << "kept until the GUI update";
    // Cleared before the update, since the removed area is kept only until then.
    area = nullptr;
    manager->update(0.016f);
}

// Children are stored by rising z, so the list is b, a, c and the touch visits it from the back.
// When c removes index 1, c itself slides down to that index; a loop that merely counted down
// would visit c again instead of going on to b.
TEST_F(ScrollAreas, ChildRemovingALowerSiblingNeitherRepeatsNorSkipsOne)
{
    add(area, "a", 0);
    add(area, "b", -1);
    cLogWidget* c = add(area, "c", 0);
    c->onEvent = [](cLogWidget* self, sGuiEvent&)
    {
        self->getParent()->removeChild(self->getParent()->getChildren()[1].widget.get()); // "a"
        return false;
    };
    send(touch(ev::TouchBegin, 250, 200));
    EXPECT_EQ(names(), (std::vector<std::string>{"c", "b"})) << "children of every z after the area";
}

TEST_F(ScrollAreas, NoDragAlongAnAxisWithoutRange)
{
    EXPECT_EQ(area->getVirtualPositionMax(), (sGuiVec2{700, 0}));
    send(touch(ev::TouchBegin, 250, 150));
    // Goes as far as 140 units from the start, well past the drag threshold, so only the missing
    // vertical range can hold the drag back.
    for (float y : {180.0f, 250.0f, 290.0f, 120.0f})
        send(touch(ev::TouchMove, 250, y));
    EXPECT_FALSE(area->isDragging());
    EXPECT_EQ(area->getVirtualPosition(), (sGuiVec2{0, 0}));

    area->setVirtualPositionMinMax({0, 0}, {0.01f, 0});
    send(touch(ev::TouchBegin, 250, 150));
    send(touch(ev::TouchMove, 150, 150));
    EXPECT_FALSE(area->isDragging()) << "a range of 0.01 is none";
    area->setVirtualPositionMinMax({0, 0}, {-5, 0});
    EXPECT_EQ(area->getVirtualPositionMax(), (sGuiVec2{0, 0})) << "max raised to min";
}

TEST_F(ScrollAreas, FlickGlidesAndSlowsDown)
{
    send(touch(ev::TouchBegin, 350, 200));
    for (int i = 1; i <= 5; ++i)
    {
        // Five steps of 20 units with a frame of 0.016 s after each spread the motion over time,
        // which gives the area a speed to keep at release.
        send(touch(ev::TouchMove, 350.0f - 20.0f * float(i), 200));
        frames(1, 0.016f);
    }
    send(touch(ev::TouchEnd, 250, 200));
    const float released = area->getVelocity().x;
    EXPECT_GT(released, 0.0f) << "the content moved left: the position grows";
    float position = area->getVirtualPosition().x;
    float speed = released;
    int moving = 0;
    // The cap of 200 frames ends the loop even if the glide never stops; the check for zero
    // velocity after it then fails instead of the test hanging.
    for (int i = 0; i < 200 && area->getVelocity().x > 0.0f; ++i)
    {
        frames(1, 0.016f);
        EXPECT_GE(area->getVirtualPosition().x, position);
        EXPECT_LE(area->getVelocity().x, std::max(0.0f, speed - 10.0f * 0.016f) + 1e-4f)
            << "damped by at least 10 a second";
        position = area->getVirtualPosition().x;
        speed = area->getVelocity().x;
        ++moving;
    }
    EXPECT_GT(moving, 3);
    EXPECT_EQ(area->getVelocity().x, 0.0f);

    // A slow glide is damped by 10 a second: 2 units a second last 0.2 s and cover 0.1 + 0.
    area->setVirtualPosition({100, 0});
    // Starts a glide towards 101 at the given speed without setting a target, so it may stop short
    // of 101.
    area->setVirtualPositionAnimated({101, 0}, 2.0f);
    EXPECT_FALSE(area->isMovingToTarget());
    // Damping comes before the move within a frame: 2 - 10 x 0.1 = 1 unit a second moves 0.1 in
    // the first frame, and the second frame brings the speed to 0.
    frames(3, 0.1f);
    EXPECT_NEAR(area->getVirtualPosition().x, 100.1f, 1e-4f);
}

TEST_F(ScrollAreas, ReleaseSettlesOnTheSnapGrid)
{
    // {grid offset} -> where a still release at 530 settles, at 100 units a second.
    const std::pair<float, float> cases[] = {{0, 600}, {50, 550}};
    for (const auto& [offset, settled] : cases)
    {
        area->setVirtualPosition({530, 0});
        // The offset is subtracted from the grid: with 50 the snap points are 150, 350, 550, and
        // 530 goes to 550. With 0 they are 400 and 600, and 600 is nearer.
        area->setSnapGridOptions({200, 0}, {offset, 0}, 100);
        send(touch(ev::TouchBegin, 250, 200));
        send(touch(ev::TouchEnd, 250, 200));
        EXPECT_TRUE(area->isMovingToTarget());
        frames(1, 0.1f);
        EXPECT_NEAR(area->getVirtualPosition().x, 530 + (settled > 530 ? 10 : -10), 1e-3f) << offset;
        // Twenty frames could carry the content 200 units, far more than is left to go, so ending
        // on the exact value shows that it stops at the snap point.
        frames(20, 0.1f);
        EXPECT_FLOAT_EQ(area->getVirtualPosition().x, settled) << offset;
    }
    area->setSnapGridOptions({200, 0}, {0, 0}, 100);
    area->setVirtualPosition({400, 0});
    send(touch(ev::TouchBegin, 250, 200));
    send(touch(ev::TouchEnd, 250, 200));
    EXPECT_FALSE(area->isMovingToTarget()) << "a tap on a snap point moves nothing";
    frames(5, 0.1f);
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 400.0f);
    // The middle between two snap points, 300, goes to the upper one. A spacing of 0 leaves that
    // axis alone, hence the unchanged 77.
    EXPECT_EQ(area->getNearestSnapPosition({299, 77}), (sGuiVec2{200, 77}));
    EXPECT_EQ(area->getNearestSnapPosition({300, 77}), (sGuiVec2{400, 77}));
}

TEST_F(ScrollAreas, ContentSmallerThanTheAreaDoesNotScroll)
{
    area->setVirtualContentSize({100, 50}, true);
    // The plain difference would be 100 - 300 = -200; the maximum is held at the minimum, which
    // pins the content at 0.
    EXPECT_EQ(area->getVirtualPositionMin(), (sGuiVec2{0, 0}));
    EXPECT_EQ(area->getVirtualPositionMax(), (sGuiVec2{0, 0}));
    area->setVirtualPosition({50, 50});
    EXPECT_EQ(area->getVirtualPosition(), (sGuiVec2{0, 0}));
    area->setVirtualContentSize({2000, 50}, false);
    EXPECT_EQ(area->getVirtualPositionMax(), (sGuiVec2{0, 0})) << "kept without recompute";
}

TEST_F(ScrollAreas, VirtualPositionMovesTheAnchor)
{
    // The anchor is the position divided by the area's size, 150 / 300 = 0.5. Scrolling thus
    // shifts the children and leaves the area's own position as it was.
    area->setVirtualPosition({150, 0});
    EXPECT_EQ(area->getAnchorPoint(), (sGuiVec2{0.5f, 0}));
    EXPECT_EQ(area->getAnchorPointInPoints(), (sGuiVec2{150, 0}));
    cButton* button = addButton({200, 100});
    // Content x 200 is shown 50 right of the area's left edge.
    EXPECT_EQ(button->convertToWorldSpace({20, 10}), (sGuiVec2{150, 200}));
    area->setVirtualPosition({-50, 0});
    EXPECT_EQ(area->getVirtualPosition(), (sGuiVec2{0, 0})) << "clamped";
}

TEST_F(ScrollAreas, ScrollToBringsAWidgetIntoView)
{
    // The first two values pad the left and right sides, as the targets below show.
    area->setFocusPadding({5, 10, 0, 0});
    cButton* near = addButton({150, 100});
    cButton* far = addButton({800, 100}); // 780..820
    area->scrollTo(near, true);
    EXPECT_EQ(area->getActionCount(), 0) << "already in view: no tween";
    area->scrollTo(far, false);
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 820 + 10 - 300);
    area->scrollTo(near, true); // 130..170: left 130 - 5
    EXPECT_EQ(area->getActionCount(), 1);
    // One frame covers 0.35714287 of the 405 units from 530 to 125, which gives about 385.4; the
    // next two frames finish the tween.
    frames(1, 0.05f);
    EXPECT_NEAR(area->getVirtualPosition().x, 530 + (125 - 530) * 0.35714287f, 1e-2f);
    frames(2, 0.05f);
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 125.0f);
    EXPECT_EQ(area->getActionCount(), 0);
    cButton loose;
    area->scrollTo(&loose, false);
    EXPECT_FLOAT_EQ(area->getVirtualPosition().x, 125.0f) << "a widget without parent is ignored";
}

TEST_F(ScrollAreas, WheelScrollsAcrossWhenTheContentIsWiderEvenIfTaller)
{
    area->setVirtualContentSize({1000, 1000}, true);
    area->setVirtualPosition({500, 500});
    sGuiEvent pointer;
    pointer.type = ev::MouseMoved;
    pointer.setInt(0, 250);
    pointer.setInt(1, 768 - 200); // the manager turns y upwards in the 768-pixel window
    // The wheel event below carries no position, so the area is picked by where the pointer was
    // last reported.
    manager->pushEvent(pointer);
    EXPECT_TRUE(send(key(ev::MouseWheel, 1)));
    frames(10, 0.05f);
    EXPECT_EQ(area->getVirtualPosition(), (sGuiVec2{300, 500}));

    area->setVirtualContentSize({300, 1000}, true);
    // The horizontal range is now 300 - 300 = 0, so the wheel turns to the vertical axis. Its sign
    // is reversed there: a notch of -1 lowers y, while +1 lowered x above.
    EXPECT_TRUE(send(key(ev::MouseWheel, -1)));
    frames(10, 0.05f);
    EXPECT_EQ(area->getVirtualPosition().x, 0.0f);
    EXPECT_NEAR(area->getVirtualPosition().y, 350.0f, 1e-3f);

    pointer.setInt(0, 50);
    manager->pushEvent(pointer);
    EXPECT_FALSE(send(key(ev::MouseWheel, 1))) << "outside the area";
}

TEST_F(ScrollAreas, ScissorKeepsTouchesOutsideTheWindowFromTheChildren)
{
    cButton* outside = addButton({800, 100}); // at the window point (900, 200)
    EXPECT_TRUE(send(touch(ev::TouchBegin, 900, 200)));
    EXPECT_TRUE(outside->isHeld()) << "without the scissor the children see every touch";
    // Lets go of the button, so that the later isHeld() check speaks about the second touch alone.
    send(touch(ev::TouchCancel, 0, 0));
    area->setScissorEnabled(true);
    EXPECT_TRUE(area->isStateEnabled(Tovk::eWidgetFlags::ClipChildren));
    EXPECT_FALSE(send(touch(ev::TouchBegin, 900, 200)));
    EXPECT_FALSE(outside->isHeld());
}

TEST_F(ScrollAreas, ClippedChildrenOutsideTheWindowAreNotDrawn)
{
    // Sprites 40 x 20 centred at content x 0, 150, 290, 360 and 800; the window shows 0..300.
    Tovk::cImage* picture = image("tile.png", 40, 20);
    for (float x : {0.0f, 150.0f, 290.0f, 360.0f, 800.0f})
    {
        Tovk::cSprite* sprite = new Tovk::cSprite(picture);
        sprite->setPosition({x, 100});
        area->addChild(sprite, 0);
    }
    EXPECT_EQ(drawQuads().size(), 5u);
    // Only the sprites whose extent meets 0..300 remain: -20..20, 130..170 and 270..310. Partly
    // visible ones are still drawn.
    area->setClipChildX(true);
    EXPECT_EQ(drawQuads().size(), 3u) << "360 starts at 340, 800 at 780";
    area->setVirtualPosition({305, 0});
    EXPECT_EQ(drawQuads().size(), 2u) << "0 and 150 end left of 305; 290 reaches 310";
    area->setClipChildY(true);
    EXPECT_EQ(drawQuads().size(), 2u);
    // Index 2 is the sprite at 290, as equal z keeps the order of adding. Without it, only the
    // sprite at 360 is left in the window 305..605.
    area->getChildren()[2].widget->setPosition({290, 300}); // 290..310 above the window's 200
    EXPECT_EQ(drawQuads().size(), 1u);
}

} // namespace
} // namespace widgettest
