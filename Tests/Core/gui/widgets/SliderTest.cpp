/*
 * Feeds touches, keys and controller buttons to a slider under the root and checks its value, its
 * notifications and the quads it draws. The fixture records both callbacks as strings in one list,
 * so a test can compare their order as well as their content. Touches give window coordinates,
 * which addSlider's placement turns into node x by subtracting 100. Held steps repeat only while
 * the manager updates, so those tests spend one frame first to get past the update that skips the
 * widget-state queue.
 */
#include "WidgetDrawRig.h"

#include "Core/gui/widgets/cSlider.h"

namespace widgettest
{
namespace
{

using Tovk::cSlider;
namespace ev = Tovk::eGuiEventType;
namespace flags = Tovk::eWidgetFlags;
namespace types = Tovk::eSliderType;

class Sliders : public WidgetDrawRig
{
protected:
    /// A 200 x 20 track centred at (200, 100): node x is window x - 100. The 256 x 64 image holds the
    /// track at the top, the fill below it and the thumb at the right.
    cSlider* addSlider(types::Enum type)
    {
        cSlider* slider = new cSlider(image("slider.png", 256, 64), {0, 0, 200, 20}, {0, 20, 180, 20}, type);
        slider->setPosition({200, 100});
        root->addChild(slider, 0);
        slider->mOnValueChanged.addNonManagedHandler(
            Tovk::cEvent<cSlider*>::tDelegate(this, &Sliders::changed));
        slider->mOnChangeEnded.addNonManagedHandler(Tovk::cEvent<cSlider*>::tDelegate(this, &Sliders::ended));
        return slider;
    }
    // std::to_string writes six decimals, which is why the expected strings read like 0.500000.
    void changed(cSlider* slider) { events.push_back("changed " + std::to_string(slider->getValue())); }
    void ended(cSlider*) { events.push_back("ended"); }
    /// Frames of the GUI manager; the first update of a run skips the widget-state queue.
    void frames(int count, float dt)
    {
        for (int i = 0; i < count; ++i)
            manager->update(dt);
    }
    std::vector<std::string> events;
};

TEST_F(Sliders, TouchPicksTheValueAlongTheTrackInsideItsBorders)
{
    cSlider* slider = addSlider(types::Fill);
    // The value runs over the track without its borders: (x - 10) / (200 - 20). So x 55 gives 45 /
    // 180 = 0.25, and positions in the border or the touch extend clamp to 0 or 1.
    slider->setBaseBorder(10);
    slider->setTouchExtend({60, 60, 0, 0});
    EXPECT_EQ(slider->getContentSize(), (sGuiVec2{200, 20}));
    // {node x} -> value, each from a touch of its own.
    const std::pair<float, float> cases[] = {{10, 0.0f}, {100, 0.5f}, {250, 1.0f}, {-50, 0.0f}, {55, 0.25f}};
    for (const auto& [x, value] : cases)
    {
        EXPECT_TRUE(send(touch(ev::TouchBegin, 100 + x, 100)));
        EXPECT_FLOAT_EQ(slider->getValue(), value) << x;
        send(touch(ev::TouchEnd, 100 + x, 100));
    }
    // The extend reaches 60 past the track's end at 200, so node x 260 is the limit on the right.
    // Vertically it is 0, and the track's top edge lies at window y 110.
    EXPECT_FALSE(send(touch(ev::TouchBegin, 100 + 270, 100))) << "beyond the extend";
    EXPECT_FALSE(send(touch(ev::TouchBegin, 200, 111))) << "above the track";
}

TEST_F(Sliders, TrackNoWiderThanItsBordersGivesValueZero)
{
    cSlider* slider = addSlider(types::Fill);
    // Two borders of 100 use up the whole width of 200, so the division for the value would be 0 /
    // 0.
    slider->setBaseBorder(100);
    // A start value other than 0 shows that the touch itself wrote the 0.
    slider->setValue(0.5f);
    send(touch(ev::TouchBegin, 150, 100));
    EXPECT_EQ(slider->getValue(), 0.0f) << "no positions to choose from, and no NaN";
    send(touch(ev::TouchEnd, 150, 100));
    slider->setup({0, 0, 0, 20}, {0, 20, 180, 20}, types::Fill);
    slider->setValue(1);
    const auto& calls = drawQuads();
    // The empty fill is still sent as a quad, so the count stays at two and only its width drops
    // to 0.
    ASSERT_EQ(calls[0].quads.size(), 2u);
    EXPECT_EQ(calls[0].quads[1].x1, 0.0f) << "a track without width has no fill";
}

TEST_F(Sliders, CapturedTouchFollowsTheFingerAndEndsTheChange)
{
    cSlider* slider = addSlider(types::Fill);
    // Without borders the value is node x / 200: window 200, 150 and 250 give 0.5, 0.25 and 0.75.
    send(touch(ev::TouchBegin, 200, 100));
    EXPECT_TRUE(slider->isStateEnabled(flags::FrameChange1));
    EXPECT_FALSE(send(touch(ev::TouchBegin, 150, 100, 1))) << "one touch at a time";
    EXPECT_FALSE(send(touch(ev::TouchMove, 150, 100, 1)));
    EXPECT_TRUE(send(touch(ev::TouchMove, 150, 100)));
    EXPECT_FALSE(slider->isStateEnabled(flags::FrameChange0));
    // The release sets the value at its own position before the change ends, so "changed" with
    // 0.75 comes ahead of "ended".
    EXPECT_TRUE(send(touch(ev::TouchEnd, 250, 100)));
    EXPECT_TRUE(slider->isStateEnabled(flags::FrameChange0));
    EXPECT_EQ(events, (std::vector<std::string>{"changed 0.500000", "changed 0.250000", "changed 0.750000",
                                                "ended"}));
    EXPECT_FALSE(send(touch(ev::TouchMove, 200, 100))) << "released";
}

TEST_F(Sliders, SetValueClampsAndRaisesNothing)
{
    cSlider* slider = addSlider(types::Fill);
    slider->setValue(1.7f);
    EXPECT_EQ(slider->getValue(), 1.0f);
    slider->setValue(-3);
    EXPECT_EQ(slider->getValue(), 0.0f);
    // Only input reports through the callbacks, so code may set the value from inside a handler
    // without calling itself again.
    EXPECT_TRUE(events.empty());
}

TEST_F(Sliders, StepTouchBeyondTheTrackStepsThenKeepsMoving)
{
    cSlider* slider = addSlider(types::FillStep);
    slider->setTouchExtend({0, 60, 0, 0});
    frames(1, 0.1f); // the widget-state queue starts with the second update
    // Node x 230 lies past the track's 200 but inside the extend of 60, which makes it a step of
    // 0.01 instead of a jump to 1.
    send(touch(ev::TouchBegin, 100 + 230, 100));
    EXPECT_NEAR(slider->getValue(), 0.01f, 1e-6f);
    EXPECT_EQ(slider->getRepeatDirection(), 1);
    frames(5, 0.1f);
    EXPECT_NEAR(slider->getValue(), 0.01f, 1e-6f) << "half a second of waiting";
    // Five frames of 0.1 s use up the wait; these two move 0.1 x 0.3 = 0.03 each, from 0.01 to
    // 0.07.
    frames(2, 0.1f);
    EXPECT_NEAR(slider->getValue(), 0.01f + 2 * 0.1f * 0.3f, 1e-5f);
    send(touch(ev::TouchMove, 100 + 20, 100));
    EXPECT_NEAR(slider->getValue(), 0.07f, 1e-5f) << "moves do not set the value while stepping";
    // Node x 20 would mean 0.1 on the track. A touch that began as a step ends without taking a
    // value from its position.
    send(touch(ev::TouchEnd, 100 + 20, 100));
    EXPECT_EQ(slider->getRepeatDirection(), 0);
    frames(3, 0.1f);
    EXPECT_NEAR(slider->getValue(), 0.07f, 1e-5f);

    send(touch(ev::TouchBegin, 100 + 150, 100));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f) << "inside the track it jumps";
    send(touch(ev::TouchEnd, 100 + 150, 100));
    EXPECT_FLOAT_EQ(slider->getValue(), 0.75f);
}

TEST_F(Sliders, FocusedKeysStepAndLosingTheFocusEndsTheChange)
{
    cSlider* slider = addSlider(types::Fill);
    slider->setValue(0.5f);
    EXPECT_TRUE(slider->isStateEnabled(flags::Focusable));
    EXPECT_FALSE(send(key(ev::KeyDown, Tovk::eGuiKey::Right))) << "needs the focus";
    slider->setStateEnabled(flags::Focused, true);
    // Spends the update that skips the queue, so that the frames counted below all reach the
    // slider.
    frames(1, 0.1f);
    EXPECT_TRUE(send(key(ev::KeyDown, Tovk::eGuiKey::Right)));
    EXPECT_NEAR(slider->getValue(), 0.51f, 1e-6f);
    EXPECT_TRUE(slider->isStateEnabled(flags::FrameChange0 | flags::FrameChange1));
    // A key step reports its end at once, unlike a touch, which reports it at release.
    EXPECT_EQ(events, (std::vector<std::string>{"changed 0.510000", "ended"}));
    EXPECT_TRUE(send(key(ev::KeyUp, Tovk::eGuiKey::Right)));
    EXPECT_EQ(slider->getRepeatDirection(), 0);

    EXPECT_TRUE(send(controller(ev::ControllerButtonDown, cSlider::kControllerLeft)));
    EXPECT_NEAR(slider->getValue(), 0.50f, 1e-6f);
    // Five frames are the wait and the sixth moves by 0.03, from 0.50 to 0.47.
    frames(6, 0.1f);
    EXPECT_NEAR(slider->getValue(), 0.50f - 0.1f * 0.3f, 1e-5f) << "held past half a second";
    events.clear();
    // The button is still held here. Losing the focus has to stop the repeat by itself, because
    // the later button release no longer reaches the slider.
    slider->setStateEnabled(flags::Focused, false);
    EXPECT_EQ(events, (std::vector<std::string>{"ended"}));
    const float stopped = slider->getValue();
    frames(3, 0.1f);
    EXPECT_EQ(slider->getValue(), stopped);
    EXPECT_FALSE(send(controller(ev::ControllerButtonUp, cSlider::kControllerLeft))) << "no focus any more";
}

TEST_F(Sliders, PartsAreCutFromTheImage)
{
    cSlider* fill = addSlider(types::Fill);
    fill->setValue(0.25f);
    auto calls = drawQuads();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].quads.size(), 2u);
    expectQuad(calls[0].quads[0], 0, 0, 200, 20, 0, 0, 200.0f / 256, 20.0f / 64);
    // The fill is 45 wide and shows the left quarter of its 180-pixel picture.
    expectQuad(calls[0].quads[1], 0, 0, 45, 20, 0, 20.0f / 64, 45.0f / 256, 40.0f / 64);

    root->removeAllChildren();
    cSlider* thumb = addSlider(types::Thumb);
    // The second rectangle now cuts out a thumb of 30 x 30. It is centred on p and on the track's
    // middle at y 10, hence 85..115 and -5..25.
    thumb->setup({0, 0, 200, 20}, {200, 0, 30, 30}, types::Thumb);
    thumb->setBaseBorder(10);
    thumb->setValue(0.5f);
    calls = drawQuads();
    ASSERT_EQ(calls[0].quads.size(), 2u);
    // p = 10 + 0.5 x 180 = 100.
    expectQuad(calls[0].quads[1], 85, -5, 115, 25, 200.0f / 256, 0, 230.0f / 256, 30.0f / 64);
    // This is node (-14, 34), 14 units outside the 200 x 20 track both ways and less than half the
    // thumb's 30.
    EXPECT_TRUE(send(touch(ev::TouchBegin, 100 - 14, 100 + 24))) << "the thumb widens the hit rectangle";

    root->removeAllChildren();
    cSlider* both = addSlider(types::FillThumb);
    // With both parts, the second rectangle of the constructor stays the fill and the thumb comes
    // from this extra one. Its height of 40 raises the content height, and the 20 high track moves
    // to the middle, 10..30.
    both->setExtraRect(1, {200, 0, 30, 40});
    EXPECT_EQ(both->getContentSize(), (sGuiVec2{200, 40}));
    // The thumb follows the track's width and the fill its own picture: p = 1 x 200 puts the thumb
    // at 185..215, while the fill ends at 180.
    both->setValue(1);
    calls = drawQuads();
    ASSERT_EQ(calls[0].quads.size(), 3u);
    expectQuad(calls[0].quads[0], 0, 10, 200, 30, 0, 0, 200.0f / 256, 20.0f / 64);
    expectQuad(calls[0].quads[1], 0, 10, 180, 30, 0, 20.0f / 64, 180.0f / 256, 40.0f / 64);
    expectQuad(calls[0].quads[2], 185, -10, 215, 30, 200.0f / 256, 0, 230.0f / 256, 40.0f / 64);
}

} // namespace
} // namespace widgettest
