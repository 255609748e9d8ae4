// Triggers, activity triggers, timers, the action camera and the relay in the real world of a drive:
// the player's vehicle on the test ground, level links to a counting target, frames stepped as the
// application steps them.

#include "Game/Actors/Triggers/cActorActionCamera.h"
#include "Game/Actors/Triggers/cActorActivityTrigger.h"
#include "Game/Actors/Triggers/cActorTimer.h"
#include "Game/Actors/Triggers/cActorTransmitter.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

#include "Core/gui/widgets/cLabel.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/object/weak_ptr.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/eGameCameraMode.h"
#include "Game/World/ePlayState.h"
#include "Support/ActionCounter.h"
#include "Support/ChallengeWorld.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using testsupport::ActionCounter;
using Tovk::vec3;

namespace
{

/// A vehicle-class look-alike: derived from the vehicle, so not the vehicle's exact class.
class tDerivedVehicle : public cActorVehicle
{
    TOVK_OBJECT(tDerivedVehicle, cActorVehicle)
public:
    // Adds no properties; the class is registered only so that it has class info of its own,
    // different from the vehicle's.
    static void registerClass() { Reflect::begin(); }
};

// Each test gets a fresh fixture and so a fresh world in the running play state. Tests drive
// triggers in two ways: touch() reports a contact by hand, while a trigger placed on the vehicle
// leaves that to the physics.
class Triggers : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("triggers");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        vehicle = world->getPlayerVehicle(0);
        // The class info is static and outlives a single test, so registration is guarded to
        // happen once per process. It has to come before link(), which looks up "count" through
        // it.
        if (!ActionCounter::mClassInfo)
            ActionCounter::registerClass();
        if (!tDerivedVehicle::mClassInfo)
            tDerivedVehicle::registerClass();
    }
    // The world and vehicle pointers refer into what the rig set up, so nothing may use them after
    // this.
    void TearDown() override { rig.reset(); }

    /// A counter with its own uid linked to the event of the source.
    ActionCounter* link(Tovk::cObject& source, const char* event)
    {
        auto* counter = new ActionCounter();
        // A link names its target by uid, so two counters in one test must differ: the first gets
        // 9001, the next 9002. The range also stays clear of the 4242 that one test assigns by
        // hand.
        counter->setUID(nextUid++);
        rig->addActor(counter);
        Tovk::sActorLink link(counter->getUID());
        link.action =
            static_cast<Tovk::cPropertyActorAction*>(ActionCounter::mClassInfo->getProperty("count"));
        // The event must be the exact name of a property of the source, because the lookup is used
        // without a check.
        source.getProperty(event)->set(&source, &link);
        return counter;
    }

    /// A trigger around a point far from the vehicle's start.
    template <class T> T* addTrigger(T* trigger, vec3 at = vec3(30.0f, 0.0f, 30.0f))
    {
        // The position is set before the actor is added, so the trigger never stands in the world
        // at another place. With the default point away from the vehicle, contacts come only from
        // touch().
        trigger->setPosition(at);
        rig->addActor(trigger);
        return trigger;
    }

    /// The world's contact pass telling the trigger that the actor touched it this frame.
    static void touch(Tovk::cActor& trigger, Tovk::cActor* other)
    {
        // A contact counts for one frame only, so a test that wants the actor to remain inside
        // calls this before each step.
        cCollisionInfo info;
        trigger.handleHit(info, other);
    }

    /// A level link calling the object's action.
    static void callAction(Tovk::cObject& object, const char* action)
    {
        // The cast gives null both for a missing property and for one that is not an action. The
        // assertion then leaves only this helper; the calling test carries on, already marked as
        // failed.
        auto* property = dynamic_cast<Tovk::cPropertyActorAction*>(object.getProperty(action));
        ASSERT_NE(property, nullptr);
        property->raise(&object, Tovk::eActorEventParamType::Plain, nullptr);
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    int nextUid = 9001;
};

TEST_F(Triggers, TheVehicleDrivingInRaisesEnterOnceAndLeaveOnce)
{
    ASSERT_NE(vehicle, nullptr);
    auto* trigger = addTrigger(new cActorTrigger());
    ActionCounter* enter = link(*trigger, "Enter");
    ActionCounter* leave = link(*trigger, "Leave");

    // Five touched frames in a row are one visit: Enter comes with the first, and the other four
    // raise nothing.
    for (int frame = 0; frame < 5; ++frame)
    {
        touch(*trigger, vehicle);
        rig->step();
    }
    EXPECT_EQ(enter->calls, 1);
    EXPECT_EQ(leave->calls, 0);
    // The first frame without a touch ends the visit. The further frames show that Leave is not
    // repeated.
    rig->steps(3);
    EXPECT_EQ(enter->calls, 1);
    EXPECT_EQ(leave->calls, 1);
}

TEST_F(Triggers, TheVehicleStandingInsideThePhysicsBoxIsFoundByTheContactPass)
{
    ASSERT_NE(vehicle, nullptr);
    auto* trigger = new cActorTrigger();
    trigger->setScaleMod(vec3(12.0f, 12.0f, 12.0f));
    // No touch() in this test: the trigger sits on the vehicle's physics position, so Enter can
    // only come from the world finding the overlap itself.
    addTrigger(trigger, vehicle->getPhysicsPosition());
    ActionCounter* enter = link(*trigger, "Enter");
    rig->steps(10);
    EXPECT_EQ(enter->calls, 1);
}

TEST_F(Triggers, OnlyTheExactVehicleClassAndAnActivePlayingTriggerCount)
{
    ASSERT_NE(vehicle, nullptr);
    struct
    {
        const char* what;
        int playState;
        bool walkOnly, active, oneHit, derived;
        // Expected Enter count after three touched frames, so 1 means once per visit and 0 means
        // the trigger ignored the touches.
        int enters;
        bool activeAfter;
    } const cases[] = {
        {"playing", ePlayState::Running, false, true, false, false, 1, true},
        {"results", ePlayState::WaitResults, false, true, false, false, 1, true},
        {"garage", ePlayState::Garage, false, true, false, false, 1, true},
        {"countdown", ePlayState::PreStart, false, true, false, false, 0, true},
        {"countdown one hit: off though nothing was raised", ePlayState::PreStart, false, true, true, false,
         0, false},
        {"walk only: the vehicle is ignored", ePlayState::Running, true, true, false, false, 0, true},
        {"inactive", ePlayState::Running, false, false, false, false, 0, false},
        {"a class derived from the vehicle", ePlayState::Running, false, true, false, true, 0, true},
        {"one hit", ePlayState::Running, false, true, true, false, 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The play state belongs to the world and not to the trigger, so each row has to set it
        // again or it would run in the state of the row before.
        world->setPlayState(c.playState);
        auto* trigger = new cActorTrigger();
        trigger->setWalkOnly(c.walkOnly);
        trigger->setActive(c.active);
        trigger->setOneHit(c.oneHit);
        addTrigger(trigger);
        ActionCounter* enter = link(*trigger, "Enter");
        ActionCounter* leave = link(*trigger, "Leave");
        // Never added to the world; it serves only as the touching actor. It lives to the end of
        // the loop body, past the last step that could still refer to it.
        tDerivedVehicle derived;
        for (int frame = 0; frame < 3; ++frame)
        {
            touch(*trigger, c.derived ? static_cast<Tovk::cActor*>(&derived) : vehicle);
            rig->step();
        }
        rig->steps(2);
        EXPECT_EQ(enter->calls, c.enters);
        // Leave normally pairs with Enter, as 1 and 1 for "playing" or 0 and 0 for "countdown". A
        // one-hit trigger has switched itself off by the time the touches stop, so it raises no
        // Leave.
        EXPECT_EQ(leave->calls, c.oneHit ? 0 : c.enters);
        EXPECT_EQ(trigger->getActive(), c.activeAfter);
        // All rows use the same spot, so the old trigger is released and a frame passes before the
        // next one is placed there.
        world->releaseActor(trigger);
        rig->step();
    }
}

TEST_F(Triggers, ActivateRearmsAOneHitTriggerAndDeactivateSilencesIt)
{
    ASSERT_NE(vehicle, nullptr);
    auto* trigger = addTrigger(new cActorTrigger());
    trigger->setOneHit(true);
    ActionCounter* enter = link(*trigger, "Enter");
    touch(*trigger, vehicle);
    rig->step();
    ASSERT_EQ(enter->calls, 1);
    ASSERT_FALSE(trigger->getActive());

    // No untouched frame lies between the two hits, so the second Enter is due to the activation
    // and not to the vehicle leaving and returning.
    callAction(*trigger, "activate");
    touch(*trigger, vehicle);
    rig->step();
    EXPECT_EQ(enter->calls, 2);

    // The second hit switched the trigger off again. It is armed first so that the silence that
    // follows is the work of "deactivate".
    callAction(*trigger, "activate");
    callAction(*trigger, "deactivate");
    touch(*trigger, vehicle);
    rig->step();
    EXPECT_EQ(enter->calls, 2);
}

TEST_F(Triggers, ScaleModSizesTheBoxOfATriggerInTheWorld)
{
    auto* trigger = addTrigger(new cActorTrigger());
    Tovk::cProperty* scaleMod = trigger->getProperty("ScaleMod");
    ASSERT_NE(scaleMod, nullptr);
    Tovk::cObject* object = trigger;
    EXPECT_EQ(scaleMod->toString(object), "2.000000 2.000000 2.000000");
    // Three different numbers, so that mixed-up axes would show: y must be the middle one, 6.
    scaleMod->fromString(object, "4 6 8");
    EXPECT_EQ(trigger->getScaleMod().y, 6.0f);
}

TEST_F(Triggers, AnActivityTriggerRaisesProgressAndFinishesOnAccumulatedPresence)
{
    ASSERT_NE(vehicle, nullptr);
    auto* activity = new cActorActivityTrigger();
    // With 4 s to stay and progress at 50 percent, Progress is due at 2 s, which is frame 32 of
    // 1/16 s, and the finish at frame 64.
    activity->setStayTimerEventDelay(4.0f);
    activity->setProgressEventPercent(50);
    activity->setActivityName("SEARCHING");
    addTrigger(activity);
    ActionCounter* progress = link(*activity, "Progress");
    ActionCounter* finished = link(*activity, "StayTimerFinished");

    // Frames of 1/16 s (exact in binary): 2 s inside, then away, then back for 2 s more.
    const float dt = 0.0625f;
    for (int frame = 0; frame < 32; ++frame)
    {
        touch(*activity, vehicle);
        rig->step(dt);
        if (frame == 30)
        {
            EXPECT_EQ(progress->calls, 0); // 31/64 of the time: 48 %
        }
    }
    EXPECT_EQ(progress->calls, 1); // the frame that reached 50 %
    EXPECT_FLOAT_EQ(activity->getRemaining(), 2.0f);
    ASSERT_NE(activity->getActivityLabel(), nullptr);
    EXPECT_EQ(activity->getActivityLabel()->getText(), "SEARCHING 50%");

    // 20 frames are 1.25 s of absence, during which the remaining time neither runs down nor is
    // reset.
    rig->steps(20, dt); // away: the time stays
    EXPECT_FLOAT_EQ(activity->getRemaining(), 2.0f);
    EXPECT_EQ(finished->calls, 0);

    // 31 more frames make 63 of 64, or 3.9375 s: one frame short of the finish. Progress must not
    // be raised again on the way.
    for (int frame = 0; frame < 31; ++frame)
    {
        touch(*activity, vehicle);
        rig->step(dt);
    }
    EXPECT_EQ(finished->calls, 0);
    EXPECT_EQ(progress->calls, 1);
    // Taken before the finishing step, since that step may destroy the trigger and leave the plain
    // pointer dangling.
    Tovk::weak_ptr<Tovk::cActor> alive(activity);
    touch(*activity, vehicle);
    rig->step(dt); // the 64th frame inside: 4 s in all
    EXPECT_EQ(finished->calls, 1);
    // Destroyed or merely out of the world both count as removed. The null test comes first so
    // that the state is read only from a living actor.
    EXPECT_TRUE(!alive.get() || alive->getWorldState() != Tovk::eActorWorldState::InWorld);
}

TEST_F(Triggers, AnActivityTriggerDoneOnceIsGoneOnTheNextLoadOfItsMap)
{
    ASSERT_NE(vehicle, nullptr);
    auto* activity = new cActorActivityTrigger();
    activity->setUID(4242);
    activity->setOperateOnce(true);
    // Shorter than the single frame of 0.0625 s below, so one touched frame completes the
    // activity.
    activity->setStayTimerEventDelay(0.05f);
    addTrigger(activity);
    touch(*activity, vehicle);
    rig->step(0.0625f);
    const int map = rig->userData->getCurrentMap();
    EXPECT_TRUE(rig->userData->isActorInSet(map, 4242));

    auto* again = new cActorActivityTrigger();
    // Completion is stored by map and uid, so a new object with the same uid counts as done. It is
    // completed as soon as it is added and leaves the world in the next step.
    again->setUID(4242);
    addTrigger(again);
    EXPECT_TRUE(again->isCompleted());
    Tovk::weak_ptr<Tovk::cActor> alive(again);
    rig->step();
    EXPECT_TRUE(!alive.get() || alive->getWorldState() != Tovk::eActorWorldState::InWorld);
}

TEST_F(Triggers, AReloadTriggerThatStaysStartsItsTimeAgain)
{
    ASSERT_NE(vehicle, nullptr);
    auto* activity = new cActorActivityTrigger();
    // Without this the trigger would leave the world at its first finish and could not count a
    // second time.
    activity->setRemoveWhenFinished(false);
    activity->setStayTimerEventDelay(0.5f);
    addTrigger(activity);
    ActionCounter* finished = link(*activity, "StayTimerFinished");
    for (int frame = 0; frame < 16; ++frame) // 1 s inside in frames of 1/16 s
    {
        touch(*activity, vehicle);
        rig->step(0.0625f);
    }
    // 0.5 s is 8 frames of 1/16 s, so 16 frames inside give two full rounds.
    EXPECT_EQ(finished->calls, 2);
    EXPECT_EQ(activity->getWorldState(), Tovk::eActorWorldState::InWorld);
}

TEST_F(Triggers, TheMarkBlinksEveryHalfSecond)
{
    auto* activity = addTrigger(new cActorActivityTrigger());
    ASSERT_NE(activity->getGroundMarkNode(), nullptr);
    // Blink clock after each quarter second: 0.25, 0.5, 0.75, 0 -> localTime.x 0, 0.5, 0.5, 0.
    const float expected[] = {0.0f, 0.5f, 0.5f, 0.0f};
    for (float x : expected)
    {
        rig->steps(4, 0.0625f);
        // Starts at a value that is not among the expected ones, so a uniform left unwritten fails
        // the comparison.
        float a = -1.0f;
        ASSERT_TRUE(activity->getGroundMarkMaterial().getUniform("localTime", &a, nullptr, nullptr, nullptr));
        EXPECT_FLOAT_EQ(a, x);
    }
}

TEST_F(Triggers, ATimerFiresOncePerActivationAndOnlyInPlay)
{
    struct
    {
        float timer;
        int playState;
        // Frames of 0.1 s, which is not exact in binary; the 0.5 s rows therefore stop at 0.4 s
        // and 0.6 s, clear of the limit on either side.
        int framesOf01;
        int fired;
    } const cases[] = {
        {0.0f, ePlayState::Running, 1, 1},  // fires in its first running frame
        {0.5f, ePlayState::Running, 4, 0},  // 0.4 s
        {0.5f, ePlayState::Running, 6, 1},  // 0.6 s
        {0.5f, ePlayState::Running, 20, 1}, // once
        {0.5f, ePlayState::PreStart, 20, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " frames " << c.framesOf01);
        world->setPlayState(c.playState);
        auto* timer = new cActorTimer();
        timer->setTimer(c.timer);
        rig->addActor(timer);
        ActionCounter* done = link(*timer, "TimerFinished");
        rig->steps(c.framesOf01, 0.1f);
        EXPECT_EQ(done->calls, c.fired);
        world->releaseActor(timer);
    }
    // The last row left the world in PreStart, where a timer does not fire.
    world->setPlayState(ePlayState::Running);
    auto* timer = new cActorTimer();
    timer->setTimer(0.3f);
    rig->addActor(timer);
    ActionCounter* done = link(*timer, "TimerFinished");
    rig->steps(5, 0.1f);
    // The first 0.5 s runs past the 0.3 s and fires once; activating starts the time anew, and
    // another 0.5 s gives the second call.
    callAction(*timer, "activate");
    rig->steps(5, 0.1f);
    EXPECT_EQ(done->calls, 2);
}

TEST_F(Triggers, TheRelayPassesItsParameterOn)
{
    auto* relay = new cActorTransmitter();
    rig->addActor(relay);
    ActionCounter* target = link(*relay, "Event0");
    static const int payload = 5;
    relay->action0(2, &payload);
    EXPECT_EQ(target->calls, 1);
    EXPECT_EQ(target->lastType, 2);
    // Compares addresses, not values: the relay must hand on the very pointer it was given.
    EXPECT_EQ(target->lastParameter, &payload);
}

TEST_F(Triggers, TheActionCameraWorksOnce)
{
    auto* camera = new cActorActionCamera();
    camera->setPosition(vec3(5.0f, 2.0f, 5.0f));
    camera->setTime(2.0f);
    rig->addActor(camera);
    camera->activate(0, nullptr);
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::Action);
    rig->steps(150, 1.0f / 30.0f); // 5 s: back to the chase camera
    EXPECT_NE(world->getCameraMode(), eGameCameraMode::Action);
    // The single use is spent, so this call must leave the camera mode as it is.
    camera->activate(0, nullptr);
    EXPECT_NE(world->getCameraMode(), eGameCameraMode::Action);
}

/// A challenge whose state the test sets, in a drive that can run one.
class tStateMode : public cComponentGameMode
{
public:
    using cComponentGameMode::cComponentGameMode;
    // Lets a test put the challenge in a given state directly, without playing up to it.
    void setStateTo(int state) { mState = state; }
};

TEST(ActionCamera, WaitsArmedOnlyWhileAChallengeIsInPlay)
{
    testsupport::GameplayWorldRig rig("actioncamchallenge");
    testsupport::ChallengeWorld& world = rig.makeWorldOf<testsupport::ChallengeWorld>();
    world.setPlayState(ePlayState::Running);
    auto* mode = new tStateMode(&world, sChallengeData{});
    world.setRunning(mode);
    auto* camera = new cActorActionCamera();
    camera->setPosition(vec3(5.0f, 2.0f, 5.0f));
    rig.addActor(camera);

    // An activation refused in this state must not use up the camera's single use; the later one,
    // during the countdown, depends on that.
    mode->setStateTo(cComponentGameMode::StateRunning);
    camera->activate(0, nullptr);
    EXPECT_NE(world.getCameraMode(), eGameCameraMode::Action) << "a challenge in play owns the camera";
    mode->setStateTo(cComponentGameMode::StateCountdown);
    camera->activate(0, nullptr);
    EXPECT_EQ(world.getCameraMode(), eGameCameraMode::Action)
        << "it stayed armed, and a countdown does not hold it";
}

TEST(TriggerProperties, DefaultsAsTheLevelsExpect)
{
    // Not named again, but declared first so that it outlives the objects made and deleted below.
    testsupport::GameplayWorldRig rig("triggerprops");
    struct
    {
        Tovk::cObject* object;
        const char* property;
        const char* text;
    } const cases[] = {
        {new cActorTrigger(), "OneHit", "false"},
        {new cActorTrigger(), "Active", "true"},
        {new cActorActivityTrigger(), "StayTimerEventDelay", "1.000000"},
        {new cActorActivityTrigger(), "ProgressEventPercent", "50"},
        {new cActorActivityTrigger(), "GroundMarkHeightOffset", "0.100000"},
        {new cActorActivityTrigger(), "PortalID", "-1"},
        {new cActorTimer(), "Timer", "1.000000"},
        {new cActorTimer(), "RenderFileName", "editor/models/trigger.r3d"},
        {new cActorActionCamera(), "Time", "4.000000"},
        {new cActorTransmitter(), "RenderFileName", "editor/models/mission.r3d"},
    };
    // The objects never enter a world, so the loop deletes each one itself; this is why every row
    // creates its own, even for the same class.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.property);
        Tovk::cProperty* property = c.object->getProperty(c.property);
        ASSERT_NE(property, nullptr);
        EXPECT_EQ(property->toString(c.object), c.text);
        delete c.object;
    }
}

} // namespace
