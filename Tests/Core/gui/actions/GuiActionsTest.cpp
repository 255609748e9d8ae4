/*
 * Drives timed widget actions frame by frame and checks the properties they write, the number of
 * actions the widget still holds and the entries left in the manager's schedule queue. The fixture
 * hangs a plain widget below the rig's root; a test hands it actions and then calls the manager's
 * update with a step in seconds, which is what advances them. Expected values follow from elapsed
 * time divided by duration, passed through the ease curve. Probe actions record their starts and
 * progress, and a test that reads one after its action was dropped takes its own shared_ptr before
 * handing it over.
 */
#include "../widgets/WidgetRig.h"

#include "Core/gui/actions/GuiEase.h"
#include "Core/gui/actions/GuiTweens.h"
#include "Core/gui/actions/cGuiActionCallback.h"
#include "Core/gui/actions/cGuiActionGroup.h"
#include "Core/gui/actions/cGuiEase.h"
#include "Core/gui/actions/cGuiRepeat.h"
#include "Core/gui/actions/cGuiSequence.h"
#include "Core/gui/actions/cGuiTimeline.h"

#include <cmath>

namespace widgettest
{
namespace
{

using Tovk::cGuiDelay;
using Tovk::cGuiFiniteTimeAction;
using Tovk::cGuiRemove;
using Tovk::GuiLinearBy;
using Tovk::GuiLinearFromTo;
using Tovk::GuiLinearTo;
using Tovk::GuiSet;
namespace eGuiEaseFunction = Tovk::eGuiEaseFunction;

constexpr eGuiEaseFunction::Enum kLinear = eGuiEaseFunction::Linear;

/// Counts its starts and keeps the last progress it was given.
class cProbe : public cGuiFiniteTimeAction
{
public:
    explicit cProbe(float duration) : cGuiFiniteTimeAction(duration) {}
    void start() override
    {
        cGuiFiniteTimeAction::start();
        ++starts;
    }
    void update(float progress) override { last = progress; }
    int starts = 0;
    // Lies outside the progress range 0 to 1, so a probe that was never updated differs from one
    // updated with 0.
    float last = -1.0f;
};

class GuiActions : public WidgetRig
{
protected:
    void SetUp() override
    {
        WidgetRig::SetUp();
        widget = new cWidget();
        root->addChild(widget, 0);
    }

    /// Live calls of the schedule queue that target the widget.
    int scheduledCalls() const
    {
        // Entries that target other objects add 0, so a result of 0 means that nothing in the
        // queue targets the widget, not that the queue is empty.
        int count = 0;
        const Tovk::cEventQueue& queue = manager->getScheduleQueue();
        for (std::size_t i = 0; i < queue.size(); ++i)
            count += queue.at(i).target.get() == widget ? 1 : 0;
        return count;
    }

    // The tree keeps the widget alive, not this raw pointer: once a test removes the widget from
    // its parent, the pointer must not be used again.
    cWidget* widget = nullptr;
};

TEST(GuiEase, CurvesByHand)
{
    struct sRow
    {
        eGuiEaseFunction::Enum type;
        float t, k, expected;
    };
    // By hand with k = 2: Power gives 0.5 squared = 0.25, InversePower the root of 0.25 = 0.5.
    // InOutPower gives half of (2 * 0.25) squared = 0.125 in the first half and mirrors it in the
    // second, 1 - 0.125 = 0.875. Linear ignores k, and a type outside the enum returns t
    // unchanged.
    const sRow rows[] = {
        {eGuiEaseFunction::Linear, 0.3f, 5.0f, 0.3f},
        {eGuiEaseFunction::Power, 0.5f, 2.0f, 0.25f},
        {eGuiEaseFunction::InversePower, 0.25f, 2.0f, 0.5f},
        {eGuiEaseFunction::InOutPower, 0.25f, 2.0f, 0.125f},
        {eGuiEaseFunction::InOutPower, 0.75f, 2.0f, 0.875f},
        {static_cast<eGuiEaseFunction::Enum>(9), 0.4f, 2.0f, 0.4f},
    };
    for (const sRow& row : rows)
        EXPECT_FLOAT_EQ(Tovk::easeFunction(row.type, row.t, row.k), row.expected)
            << static_cast<int>(row.type);
}

TEST_F(GuiActions, OpacityTweenHalfwayThenFinishedAndDropped)
{
    widget->runAction(GuiLinearTo(0.5f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 1.0f));
    manager->update(0.25f);
    EXPECT_FLOAT_EQ(widget->getOpacity(), 0.5f);
    EXPECT_EQ(widget->getActionCount(), 1);
    // The total of 0.6 s overshoots the 0.5 s tween. Progress stops at 1, so the opacity ends on
    // the target 0 and not at -0.2.
    manager->update(0.35f);
    EXPECT_FLOAT_EQ(widget->getOpacity(), 0.0f);
    EXPECT_EQ(widget->getActionCount(), 0);
    EXPECT_EQ(scheduledCalls(), 0) << "the widget's action update is unscheduled with its last action";
}

TEST_F(GuiActions, ZeroDurationActionsFinishOnAFrameOfZeroLength)
{
    // The first frame after a resume has a step of 0: 0 seconds of 0 must not give NaN.
    widget->setPosition({3, 4});
    widget->runAction(GuiLinearTo(0.0f, cWidget::getPropertyPosition(), sGuiVec2{10, 20}, kLinear, 1.0f));
    widget->runAction(GuiSet(cWidget::getPropertyVisible(), false));
    manager->update(0.0f);
    EXPECT_EQ(widget->getPosition(), (sGuiVec2{10, 20}));
    EXPECT_FALSE(widget->getVisible());
    EXPECT_EQ(widget->getActionCount(), 0);

    // Stepped by hand without a widget, so start has to be called before step, and the shared_ptr
    // is what owns the probe.
    const Tovk::shared_ptr<cProbe> probe(new cProbe(0.0f));
    probe->start();
    EXPECT_TRUE(probe->step(0.0f));
    EXPECT_EQ(probe->last, 1.0f) << "complete, not 0/0";
}

TEST_F(GuiActions, SequenceFinishesTweenDelayAndRemovalInTheSameFrame)
{
    // Taken before the target exists, so the count returns to this value only if the target is
    // really deleted and not just detached.
    const int before = cLogWidget::sAlive;
    cLogWidget* target = add(root, "target", 0);
    // The child list is variadic and ends at the nullptr.
    target->runAction(
        new Tovk::cGuiSequence(GuiLinearTo(1.0f, cWidget::getPropertyScale(), 3.0f, kLinear, 1.0f),
                               new cGuiDelay(0.0f), new cGuiRemove(), nullptr));
    // Halfway through the tween from scale 1 to 3 gives 2, and the removal has not run yet.
    manager->update(0.5f);
    EXPECT_FLOAT_EQ(target->getScale(), 2.0f);
    EXPECT_EQ(target->getParent(), root);
    // Reaches the tween's end exactly, with no time left over. The delay of length 0 and the
    // removal must still run in this same step.
    manager->update(0.5f);
    EXPECT_EQ(cLogWidget::sAlive, before) << "removed in the frame the tween ended, and deleted";
}

TEST_F(GuiActions, AStepLongerThanTheSequenceRunsEveryChildToItsEnd)
{
    widget->runAction(new Tovk::cGuiSequence(
        GuiLinearTo(0.2f, cWidget::getPropertyPosition(), sGuiVec2{10, 0}, kLinear, 1.0f),
        GuiLinearTo(0.3f, cWidget::getPropertyPosition(), sGuiVec2{10, 5}, eGuiEaseFunction::Power, 2.0f),
        nullptr));
    manager->update(0.1f); // halfway through the first child: a fifth of the whole
    EXPECT_NEAR(widget->getPosition().x, 5, 1e-5);
    // One step passes the ends of both children. The position must stop at the last target and the
    // sequence must be dropped at once.
    manager->update(5.0f);
    EXPECT_EQ(widget->getPosition(), (sGuiVec2{10, 5}));
    EXPECT_EQ(widget->getActionCount(), 0);
}

TEST_F(GuiActions, TimelineStartsChildrenAtTheirTimesAndNegativeTimesAtZero)
{
    cProbe* early = new cProbe(1.0f);
    cProbe* late = new cProbe(0.5f);
    const Tovk::shared_ptr<cProbe> keep[] = {early, late}; // read after the timeline is dropped
    Tovk::cGuiTimeline* timeline = Tovk::GuiTimeline();
    // The start time -1 is raised to 0, so this child ends at 1.0 and the other at 1.0 + 0.5. The
    // later end, 1.5, is the timeline's duration.
    timeline->add(-1.0f, early);
    timeline->add(1.0f, late);
    EXPECT_FLOAT_EQ(timeline->getDuration(), 1.5f);
    widget->runAction(timeline);

    manager->update(0.25f);
    EXPECT_FLOAT_EQ(early->last, 0.25f);
    EXPECT_EQ(late->starts, 0);
    // The first child is past its end and held at 1. The second is 0.25 s into its 0.5 s, so one
    // step both starts it and brings it to 0.5.
    manager->update(1.0f); // t = 1.25
    EXPECT_FLOAT_EQ(early->last, 1.0f);
    EXPECT_EQ(late->starts, 1);
    EXPECT_FLOAT_EQ(late->last, 0.5f);
    manager->update(0.25f);
    EXPECT_FLOAT_EQ(late->last, 1.0f);
    EXPECT_EQ(widget->getActionCount(), 0);
}

TEST_F(GuiActions, LinearByKeepsChangesMadeMeanwhile)
{
    // Both tweens write the same property in the same frames, so each must add its own change
    // since the last step. If one wrote absolute positions, it would wipe out the other's
    // component.
    widget->runAction(GuiLinearBy(1.0f, cWidget::getPropertyPosition(), sGuiVec2{10, 0}, kLinear, 1.0f));
    widget->runAction(GuiLinearBy(0.5f, cWidget::getPropertyPosition(), sGuiVec2{0, 5}, kLinear, 1.0f));
    // The first has done a quarter of x = 10 and the second half of y = 5, so both components are
    // 2.5.
    manager->update(0.25f);
    EXPECT_NEAR(widget->getPosition().x, 2.5, 1e-5);
    EXPECT_NEAR(widget->getPosition().y, 2.5, 1e-5);
    // Three more steps bring the total to 1.0 s. The second tween ended at 0.5 s, and its y = 5
    // must survive the steps that the first still makes.
    for (int i = 0; i < 3; ++i)
        manager->update(0.25f);
    EXPECT_NEAR(widget->getPosition().x, 10, 1e-5);
    EXPECT_NEAR(widget->getPosition().y, 5, 1e-5);
}

TEST_F(GuiActions, FromToAndColoursGoComponentByComponent)
{
    widget->runAction(GuiLinearFromTo(2.0f, cWidget::getPropertyColor(), Tovk::sGuiColor3f{0, 1, 0.5f},
                                      Tovk::sGuiColor3f{1, 0, 0.5f}, kLinear, 1.0f));
    // Progress is 0.5 / 2 = 0.25: red rises from 0 to 0.25, green falls from 1 to 0.75, and blue
    // stays put because both ends are equal.
    manager->update(0.5f);
    const Tovk::sGuiColor3f colour = widget->getColor();
    EXPECT_FLOAT_EQ(colour.r, 0.25f);
    EXPECT_FLOAT_EQ(colour.g, 0.75f);
    EXPECT_FLOAT_EQ(colour.b, 0.5f);
}

TEST_F(GuiActions, RepeatLastsCountTimesItsChildAndStartsItThatOften)
{
    cProbe* probe = new cProbe(0.5f);
    const Tovk::shared_ptr<cProbe> keep(probe);
    Tovk::cGuiRepeat* repeat = new Tovk::cGuiRepeat(3, probe);
    EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
    widget->runAction(repeat);
    // Five frames make 1.25 s, which is two whole runs of 0.5 s and half of the third: three
    // starts and a progress of 0.5.
    for (int frame = 0; frame < 5; ++frame)
        manager->update(0.25f);
    EXPECT_EQ(probe->starts, 3);
    EXPECT_FLOAT_EQ(probe->last, 0.5f);
    EXPECT_EQ(widget->getActionCount(), 1);
    // Reaches 1.5 s, the end of the third run. The child must finish at progress 1 and not be
    // started a fourth time.
    manager->update(0.25f);
    EXPECT_EQ(probe->starts, 3);
    EXPECT_FLOAT_EQ(probe->last, 1.0f);
    EXPECT_EQ(widget->getActionCount(), 0);
}

TEST_F(GuiActions, RepeatForeverNeverFinishesUntilStopped)
{
    cProbe* probe = new cProbe(0.125f);
    Tovk::cGuiAction* forever = widget->runAction(7, new Tovk::cGuiRepeatForever(probe));
    // Two frames make one run of 0.125 s, so 50 frames complete 25 runs and the last of them
    // starts the 26th. The steps are powers of two, so their sums are exact in float and no
    // restart slips by a frame.
    for (int frame = 0; frame < 50; ++frame)
        manager->update(0.0625f);
    EXPECT_EQ(widget->getActionCount(), 1);
    EXPECT_EQ(probe->starts, 26) << "the first start and one after every second frame";

    // No action has tag 8, so this must leave the running one alone.
    widget->stopActionByTag(8);
    EXPECT_EQ(widget->getActionCount(), 1);
    EXPECT_EQ(widget->getActionByTag(7), forever);
    widget->stopActionByTag(7);
    EXPECT_EQ(widget->getActionCount(), 0);
    manager->update(0.0625f);
    EXPECT_EQ(scheduledCalls(), 0);
}

TEST_F(GuiActions, EaseShapesTheChildsProgress)
{
    widget->runAction(new Tovk::cGuiEase(
        2.0f, GuiLinearFromTo(1.0f, cWidget::getPropertyRotation(), 0.0f, 10.0f, kLinear, 1.0f)));
    widget->runAction(new Tovk::cGuiEaseInOut(
        2.0f, GuiLinearFromTo(1.0f, cWidget::getPropertyOpacityHier(), 0.0f, 10.0f, kLinear, 1.0f)));
    // At t = 0.25 the power curve gives 0.0625 and the in-out curve 0.125. On tweens from 0 to 10
    // that makes 0.625 and 1.25.
    manager->update(0.25f);
    EXPECT_FLOAT_EQ(widget->getRotation(), 0.625f);
    EXPECT_FLOAT_EQ(widget->getOpacityHier(), 1.25f);
}

TEST_F(GuiActions, SeveralActionsRunAsOneGroupThatEndsWithTheLast)
{
    cProbe* shortOne = new cProbe(0.1f);
    cProbe* longOne = new cProbe(0.3f);
    const Tovk::shared_ptr<cProbe> keep[] = {shortOne, longOne};
    // The two probes are wrapped into one action, so the widget counts 1 and not 2.
    widget->runActions(shortOne, longOne);
    EXPECT_EQ(widget->getActionCount(), 1);
    // The short child is past its 0.1 s and held at 1, while the group goes on for the 0.3 s of
    // the long one.
    manager->update(0.2f);
    EXPECT_EQ(shortOne->last, 1.0f);
    EXPECT_EQ(widget->getActionCount(), 1);
    manager->update(0.2f);
    EXPECT_EQ(longOne->last, 1.0f);
    EXPECT_EQ(widget->getActionCount(), 0);
}

// Receives the callback as a member function and keeps its last arguments and the number of calls.
struct sCallbackLog
{
    void call(cWidget* target, float progress)
    {
        lastTarget = target;
        lastProgress = progress;
        ++calls;
    }
    cWidget* lastTarget = nullptr;
    float lastProgress = -1.0f;
    int calls = 0;
};

TEST_F(GuiActions, CallbacksRunWhileTheirOwnerLives)
{
    sCallbackLog calls;
    // This widget is not in the tree and runs nothing. It serves only as the callback's owner, and
    // this pointer is the one thing that keeps it alive.
    Tovk::shared_ptr<cWidget> owner(new cWidget());
    widget->runAction(new Tovk::cGuiActionCallback(
        "tick", Tovk::cGuiActionCallback::tCallback(&calls, &sCallbackLog::call), owner.get(), 1.0f));
    manager->update(0.5f);
    EXPECT_EQ(calls.calls, 1);
    EXPECT_EQ(calls.lastTarget, widget);
    EXPECT_FLOAT_EQ(calls.lastProgress, 0.5f);

    // Destroys the owner. From now on the callback is skipped, but the action still runs towards
    // its 1 s and stands at 0.75 s after the next update.
    owner = nullptr;
    manager->update(0.25f);
    EXPECT_EQ(calls.calls, 1);
    EXPECT_EQ(widget->getActionCount(), 1) << "the action still takes its time";
}

TEST_F(GuiActions, ActionsStoppedFromInsideAStepStayStopped)
{
    cProbe* victim = new cProbe(1.0f);
    const Tovk::shared_ptr<cProbe> keep(victim);
    // Added before its victim, so it steps first and removes the action behind it while the widget
    // is still going through its actions.
    widget->runAction(new Tovk::cGuiActionCallback(
        "stop the next", [](cWidget* target, float) { target->stopActionByTag(5); }, 1.0f));
    widget->runAction(5, victim);
    manager->update(0.1f);
    manager->update(0.1f);
    EXPECT_EQ(victim->last, -1.0f) << "stopped before its first step";
    EXPECT_EQ(widget->getActionCount(), 1);

    widget->runAction(new Tovk::cGuiActionCallback(
        "stop all", [](cWidget* target, float) { target->stopAllActions(); }, 1.0f));
    // Both callback actions are still running here. The second one stops everything, itself
    // included, from inside its own step.
    manager->update(0.1f);
    EXPECT_EQ(widget->getActionCount(), 0);
    EXPECT_EQ(scheduledCalls(), 0);
    widget->runAction(GuiLinearTo(0.5f, cWidget::getPropertyOpacity(), 0.0f, kLinear, 1.0f));
    manager->update(0.25f);
    EXPECT_FLOAT_EQ(widget->getOpacity(), 0.5f) << "the widget runs actions again afterwards";
}

TEST_F(GuiActions, AnActionThatRemovesItsWidgetKeepsItAliveUntilTheStepEnds)
{
    const int before = cLogWidget::sAlive;
    cLogWidget* target = add(root, "target", 0);
    // The removal comes first in the group, and the tween of length 0 then writes the scale in the
    // same step. The widget must therefore outlive its removal until the step is over, and be gone
    // once update returns.
    target->runActions(new cGuiRemove(), GuiLinearTo(0.0f, cWidget::getPropertyScale(), 4.0f, kLinear, 1.0f));
    manager->update(0.016f);
    EXPECT_EQ(cLogWidget::sAlive, before);
}

TEST_F(GuiActions, DestroyingAWidgetStopsItsActions)
{
    cProbe* probe = new cProbe(1.0f);
    const Tovk::shared_ptr<cProbe> watch(probe);
    widget->runAction(probe);
    // The tree held the widget, so this destroys it, and its reference to the probe has to go with
    // it.
    widget->removeFromParent();
    manager->update(0.1f);
    EXPECT_EQ(probe->getUseCount(), 1) << "only the test holds the action now";
    // Compared after another update, to show that no later frame reaches the probe.
    const float last = probe->last;
    manager->update(0.1f);
    EXPECT_EQ(probe->last, last);
}

} // namespace
} // namespace widgettest
