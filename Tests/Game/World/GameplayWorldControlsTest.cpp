/*
 * Sends touch and key events to a gameplay world whose buttons sit at known places, then reads the
 * world's fields back. A press within reach of a button stores the touch's id in that button's
 * field, and -1 means that nothing holds it. Later moves and ends are matched by that id, so the
 * tests choose distinct ids to tell fingers apart. The same presses may also start play or end the
 * intro, which the play state and camera mode show.
 */
#include "GameplayWorldTestWorld.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"

#include <gtest/gtest.h>

#include <cmath>

using Tovk::sGuiVec2;
using worldtest::tGameplayRig;
namespace ev = Tovk::eGuiEventType;

namespace
{

// The two steering pedals are 200 apart, as are brake and throttle, while a pedal reaches 150. A
// touch on one pedal's centre is therefore out of reach of its neighbour.
constexpr sGuiVec2 kSteerLeft{100.0f, 100.0f};
constexpr sGuiVec2 kSteerRight{300.0f, 100.0f};
constexpr sGuiVec2 kBrake{1100.0f, 100.0f};
constexpr sGuiVec2 kThrottle{1300.0f, 100.0f};
constexpr sGuiVec2 kStick{200.0f, 200.0f};

class GameplayControls : public testing::Test
{
protected:
    GameplayControls() : rig("controls")
    {
        place(eControlButtons::SteerLeft, kSteerLeft);
        place(eControlButtons::SteerRight, kSteerRight);
        place(eControlButtons::Brake, kBrake);
        place(eControlButtons::Throttle, kThrottle);
        place(eControlButtons::Stick, kStick);
        rig.world->createControls(); // Reads the positions again.
    }

    // Stores the position in the Custom scheme only; the world picks it up at the next
    // createControls.
    void place(eControlButtons::Enum button, sGuiVec2 at)
    {
        rig.progress->setControlButtonPosition(eControlScheme::Custom, button, {at.x, at.y});
    }

    tGameplayRig rig;
};

} // namespace

TEST_F(GameplayControls, EachPedalKeepsTheTouchThatHoldsIt)
{
    worldtest::tGameplayWorld& w = *rig.world;
    // About 11 units from the throttle's centre, so well within its reach.
    rig.touch(ev::TouchBegin, 7, {1310.0f, 105.0f});
    EXPECT_EQ(w.mThrottleId, 7);
    rig.touch(ev::TouchBegin, 8, kBrake); // The last pedal pressed wins.
    EXPECT_EQ(w.mBrakeId, 8);
    EXPECT_EQ(w.mThrottleId, -1);
    // Steering is held apart from the pedals: the brake keeps touch 8 through all the steering
    // below.
    rig.touch(ev::TouchBegin, 3, {110.0f, 90.0f});
    EXPECT_EQ(w.mSteerLeftId, 3);
    rig.touch(ev::TouchBegin, 4, kSteerRight);
    EXPECT_EQ(w.mSteerRightId, 4);
    EXPECT_EQ(w.mSteerLeftId, -1);

    // Touch 7 lost the throttle when touch 8 took the brake, so its end must not release anything.
    // The ends come at (0, 0), far from the pedals, because a release goes by id and not by place.
    rig.touch(ev::TouchEnd, 7, {0.0f, 0.0f}); // Holds nothing any more.
    EXPECT_EQ(w.mBrakeId, 8);
    rig.touch(ev::TouchCancel, 8, {0.0f, 0.0f});
    EXPECT_EQ(w.mBrakeId, -1);
    rig.touch(ev::TouchEnd, 4, {0.0f, 0.0f});
    EXPECT_EQ(w.mSteerRightId, -1);
}

TEST_F(GameplayControls, APedalTakesTouchesStrictlyWithinItsReach)
{
    struct Case
    {
        float dx;
        // The id expected to hold the throttle. Where that is -1 the touch is sent as id 9, so a
        // wrongly accepted touch would show up as 9.
        int id;
    } cases[] = {{0.0f, 1}, {149.0f, 2}, {150.0f, -1}, {-149.9f, 4}};
    for (const Case& c : cases)
    {
        // The touches are never ended, so without this the case at 150 would still find id 2 from
        // the case before.
        rig.world->mThrottleId = -1;
        // Straight up from the throttle pedal: far from the others.
        rig.touch(ev::TouchBegin, c.id == -1 ? 9 : c.id, {kThrottle.x, kThrottle.y + std::fabs(c.dx)});
        EXPECT_EQ(rig.world->mThrottleId, c.id) << c.dx;
    }
}

TEST_F(GameplayControls, ASteeringKeyLeavesThePreStartWhileTheUpKeyStartsPlayAndEndsTheIntro)
{
    worldtest::tGameplayWorld& w = *rig.world;
    w.mCameraMode = eGameCameraMode::Intro;
    // A key holds its pedal under id 1. Key 291 steers left and 293 is the throttle.
    rig.send(worldtest::keyEvent(ev::KeyDown, 291));
    EXPECT_EQ(w.getPlayState(), ePlayState::PreStart);
    EXPECT_EQ(w.mSteerLeftId, 1);
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::Intro);
    rig.send(worldtest::keyEvent(ev::KeyDown, 293));
    EXPECT_EQ(w.getPlayState(), ePlayState::Running);
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::Chase);
}

TEST_F(GameplayControls, ASteeringPedalStartsPlayQuietly)
{
    worldtest::tGameplayWorld& w = *rig.world;
    // Unlike the steering key, a touch on the steering pedal starts play by itself.
    rig.touch(ev::TouchBegin, 1, kSteerRight);
    EXPECT_EQ(w.getPlayState(), ePlayState::Running);
}

TEST_F(GameplayControls, ATouchDuringTheIntroOnlyCutsTheFlightShort)
{
    worldtest::tGameplayWorld& w = *rig.world;
    w.mCameraMode = eGameCameraMode::Intro;
    // Out of reach of every pedal, so nothing but the intro can react. A second press would be
    // needed to start play.
    rig.touch(ev::TouchBegin, 1, {750.0f, 600.0f});
    EXPECT_EQ(w.mCameraMode, eGameCameraMode::Chase);
    EXPECT_EQ(w.getPlayState(), ePlayState::PreStart);
}

TEST_F(GameplayControls, PedalsAndTheirKeysDoNotRestartAnEndedDrive)
{
    worldtest::tGameplayWorld& w = *rig.world;
    for (int state : {ePlayState::WaitResults, ePlayState::Garage, ePlayState::MissionFailed})
    {
        // Set again for each state, so that one round cannot hide a change made by the round
        // before.
        w.mPlayState = state;
        rig.touch(ev::TouchBegin, 1, kThrottle);
        rig.send(worldtest::keyEvent(ev::KeyDown, 's'));
        EXPECT_EQ(w.getPlayState(), state);
    }
}

TEST_F(GameplayControls, OnlyATouchAboveTheThrottleDragsTheCameraWhileDriving)
{
    worldtest::tGameplayWorld& w = *rig.world;
    rig.touch(ev::TouchBegin, 1, {kThrottle.x, kThrottle.y + 30.0f}); // On the pedal's edge: no drag.
    EXPECT_EQ(w.mCameraDragId, -1);
    // The height alone decides here: y must be more than 30 above the throttle's centre, so 131
    // drags where 130 did not. At x = 700 no pedal is in reach.
    rig.touch(ev::TouchBegin, 2, {700.0f, kThrottle.y + 31.0f});
    EXPECT_EQ(w.mCameraDragId, 2);
    rig.touch(ev::TouchMove, 2, {734.0f, kThrottle.y + 48.0f}); // 34 and 17 HUD units: 2 and 1.
    // One unit of drag is 17 HUD units on both axes.
    EXPECT_FLOAT_EQ(w.mCameraDragX, 2.0f);
    EXPECT_FLOAT_EQ(w.mCameraDragY, 1.0f);
    rig.touch(ev::TouchMove, 1, {900.0f, 900.0f}); // Another touch's move drags nothing.
    EXPECT_FLOAT_EQ(w.mCameraDragX, 2.0f);
    // The end clears the drag amount along with the id, so the camera does not go on turning.
    rig.touch(ev::TouchEnd, 2, {734.0f, kThrottle.y + 48.0f});
    EXPECT_EQ(w.mCameraDragId, -1);
    EXPECT_EQ(w.mCameraDragX, 0.0f);

    w.mControlMode = 0; // On foot every touch that misses the stick turns the camera.
    // The same spot would press the throttle while driving. On foot it is 1100 to the side of the
    // stick, so it counts as a miss.
    rig.touch(ev::TouchBegin, 5, kThrottle);
    EXPECT_EQ(w.mCameraDragId, 5);
}

TEST(GameplayStick, GivesItsDeflectionOverNinetyAndKeepsTheKnobWithinReach)
{
    tGameplayRig hud("controls-stick");
    hud.progress->setControlButtonPosition(eControlScheme::Custom, eControlButtons::Stick,
                                           {kStick.x, kStick.y});
    worldtest::tGameplayWorld& w = *hud.world;
    w.mControlMode = 0;
    // Called after the stick's position is stored and the mode is set to on foot, since it reads
    // the positions again.
    w.createControls();

    hud.touch(ev::TouchBegin, 4, {kStick.x + 160.0f, kStick.y}); // Beyond the reach of 150.
    EXPECT_EQ(w.mStickId, -1);
    hud.touch(ev::TouchBegin, 4, {kStick.x + 9.0f, kStick.y});
    // 9 units over 90 gives 0.1.
    EXPECT_NEAR(w.mStickX, 0.1f, 1e-3f);
    hud.touch(ev::TouchMove, 4, {kStick.x + 180.0f, kStick.y});
    // The deflection is not capped at 1: 180 / 90 = 2. Only the knob is held back, at 90 from the
    // centre.
    EXPECT_NEAR(w.mStickX, 2.0f, 1e-3f);
    EXPECT_NEAR(w.mStickY, 0.0f, 1e-3f);
    EXPECT_EQ(w.mStickId, 4);
    EXPECT_EQ(w.getPlayState(), ePlayState::Running);
    Tovk::cWidget* knob = w.mStickGroup->getChildByTag(cGameWorldApocalypse::kTagStickKnob);
    ASSERT_NE(knob, nullptr);
    EXPECT_NEAR(knob->getPosition().x, kStick.x + 90.0f, 1e-2f);
    EXPECT_NEAR(knob->getPosition().y, kStick.y, 1e-2f);

    // -45 / 90 = -0.5. This is within the knob's 90, so the knob sits right under the finger.
    hud.touch(ev::TouchMove, 4, {kStick.x, kStick.y - 45.0f});
    EXPECT_NEAR(w.mStickX, 0.0f, 1e-3f);
    EXPECT_NEAR(w.mStickY, -0.5f, 1e-3f);
    EXPECT_NEAR(knob->getPosition().y, kStick.y - 45.0f, 1e-2f);

    hud.touch(ev::TouchEnd, 4, kStick);
    EXPECT_EQ(w.mStickId, -1);
    EXPECT_EQ(w.mStickX, 0.0f);
    EXPECT_EQ(w.mStickY, 0.0f);
    EXPECT_NEAR(knob->getPosition().x, kStick.x, 1e-2f);
}

TEST_F(GameplayControls, KeysDriveLikeThePedals)
{
    worldtest::tGameplayWorld& w = *rig.world;
    struct Case
    {
        int key;
        // The id and axis point into the world's own fields, so each row reads the live value
        // after its key. The pedals' keys write the same two axes as the stick.
        int* id;
        float* axis;
        float value;
    } cases[] = {
        {293, &w.mThrottleId, &w.mStickY, 1.0f},   {'w', &w.mThrottleId, &w.mStickY, 1.0f},
        {294, &w.mBrakeId, &w.mStickY, -1.0f},     {'s', &w.mBrakeId, &w.mStickY, -1.0f},
        {291, &w.mSteerLeftId, &w.mStickX, -1.0f}, {'a', &w.mSteerLeftId, &w.mStickX, -1.0f},
        {292, &w.mSteerRightId, &w.mStickX, 1.0f}, {'d', &w.mSteerRightId, &w.mStickX, 1.0f},
    };
    for (const Case& c : cases)
    {
        rig.send(worldtest::keyEvent(ev::KeyDown, c.key));
        EXPECT_EQ(*c.id, 1) << c.key;
        EXPECT_EQ(*c.axis, c.value) << c.key;
        // The release has to clear both the id and the axis; the next row relies on starting from
        // nothing held.
        rig.send(worldtest::keyEvent(ev::KeyUp, c.key));
        EXPECT_EQ(*c.id, -1) << c.key;
        EXPECT_EQ(*c.axis, 0.0f) << c.key;
    }
}

TEST_F(GameplayControls, TheYawOffsetReturnsAfterTheDragAndStopsAtZero)
{
    worldtest::tGameplayWorld& w = *rig.world;
    w.mYawOffset = 0.5f;
    w.updateCamera(0.1f); // Idle for 1.5 s already: back at 3 radians a second.
    // 0.5 - 3 * 0.1 = 0.2. The next step would reach -0.1, so it must stop at exactly zero and end
    // the return.
    EXPECT_NEAR(w.mYawOffset, 0.2f, 1e-5f);
    w.updateCamera(0.1f);
    EXPECT_EQ(w.mYawOffset, 0.0f);
    EXPECT_FALSE(w.mYawReturning);

    struct Case
    {
        float yaw;
    } kept[] = {{0.7f}, {-0.9f}, {0.04f}}; // Meant turns and tiny ones stay.
    for (const Case& c : kept)
    {
        w.mYawOffset = c.yaw;
        w.updateCamera(0.1f);
        EXPECT_EQ(w.mYawOffset, c.yaw);
    }

    w.mYawOffset = 0.5f;
    // Set only after the table above; otherwise its offsets would stay put because of the recent
    // drag and not because of their size.
    w.mIdleTime = 1.0f; // Dragged half a second ago.
    w.updateCamera(0.1f);
    EXPECT_EQ(w.mYawOffset, 0.5f);
}
