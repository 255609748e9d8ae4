// The controls, cameras and HUD of the gameplay world on a real drive: the free-roam world on the test
// ground with the player's car.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/text/cLocalizedString.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cNode.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace
{

using testsupport::GameplayWorldRig;

// Opens protected fields of the free-roam world to the tests, so they can hold pedals, place the
// eye or set the water level without going through the GUI. It adds no state of its own and
// inherits the constructors, so the rig can build it like the plain world.
class tDriveWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;
    using cGameWorldFreeRoam::mActionCameraTime;
    using cGameWorldFreeRoam::mBrakeId;
    using cGameWorldFreeRoam::mCameraMode;
    using cGameWorldFreeRoam::mEyePosition;
    using cGameWorldFreeRoam::mGarageWeaponNode;
    using cGameWorldFreeRoam::mGemLabel;
    using cGameWorldFreeRoam::mMinimapRoot;
    using cGameWorldFreeRoam::mPreviousCameraMode;
    using cGameWorldFreeRoam::mShakeDecay;
    using cGameWorldFreeRoam::mShakeStrength;
    using cGameWorldFreeRoam::mSteerLeftId;
    using cGameWorldFreeRoam::mSteerRightId;
    using cGameWorldFreeRoam::mSteerValue;
    using cGameWorldFreeRoam::mThrottleId;
    using cGameWorldFreeRoam::mWaterLevel;

    /// Makes the counts see a map with nothing to find: no totals, and the level's own chests,
    /// flags and challenges already found.
    void forgetFinds()
    {
        // These are the totals that the progress is divided by, so zero here is the case under
        // test.
        mLootChestCount = 0;
        mExploreFlagCount = 0;
        mGameModePortalCount = 0;
        cUserData* progress = cUserData::mSingleton;
        // Every node is marked, whatever its kind, because the loop does not sort chests from
        // flags or challenges. The marks go into the user data under the current map and the
        // node's uid; the level itself is not changed.
        for (const Tovk::shared_ptr<cNode>& node : mLevel->getNodes())
        {
            progress->addActorToSet(progress->getCurrentMap(), int(node->getUid()));
            progress->setChallengeResults(progress->getCurrentMap(), int(node->getUid()), 1.0f, 1, true);
        }
    }
};

class GameplayDrive : public testing::Test
{
protected:
    GameplayDrive() : rig("hud-drive")
    {
        // Done before the world is made, so that any button position it reads from the Custom
        // scheme is already the reset one.
        rig.userData->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
        world = &rig.makeWorldOf<tDriveWorld>();
        world->onLoadingFinished();
        rig.steps(3);
        // The pedals do nothing before play, so a test that drives the car needs the world to be
        // running. Tests about the start set PreStart again themselves.
        world->setPlayState(ePlayState::Running);
    }

    GameplayWorldRig rig;
    // Points to the world made through the rig; the fixture does not delete it.
    tDriveWorld* world = nullptr;
};

// The text a label shows. A widget of another kind gives a marker string, so the comparison fails
// with a readable message.
std::string text(Tovk::cWidget* widget)
{
    auto* label = dyn_cast<Tovk::cLabel>(widget);
    return label ? label->getText() : std::string("<no label>");
}

} // namespace

TEST_F(GameplayDrive, SteeringAgainstTheTurnIsFasterAndLettingGoReturnsExactlyToStraight)
{
    ASSERT_NE(world->getDrivenVehicle(), nullptr);
    // Steering left makes the steer value positive, although the left key sets the stick's x axis
    // to -1.
    world->mSteerLeftId = 1;
    world->updateControlsVehicle(0.1f); // 1.5 per second from straight.
    EXPECT_NEAR(world->mSteerValue, 0.15f, 1e-5f);
    world->mSteerLeftId = -1;
    world->mSteerRightId = 1;
    // 1.5 * 2.5 * 0.1 = 0.375 the other way, which takes 0.15 to -0.225.
    world->updateControlsVehicle(0.1f); // Against the turn: 2.5 times as fast.
    EXPECT_NEAR(world->mSteerValue, 0.15f - 0.375f, 1e-5f);
    world->mSteerRightId = -1;
    // 4 * 0.05 = 0.2 back towards straight: -0.225 becomes -0.025.
    world->updateControlsVehicle(0.05f); // Back at 4 per second...
    EXPECT_NEAR(world->mSteerValue, -0.025f, 1e-5f);
    // A full step of 0.2 would overshoot to 0.175. The value has to stop at exactly zero, hence
    // the exact comparison.
    world->updateControlsVehicle(0.05f); // ...and not past straight.
    EXPECT_EQ(world->mSteerValue, 0.0f);
}

TEST_F(GameplayDrive, WithBothPedalsHeldTheThrottleWins)
{
    cActorVehicle* car = world->getDrivenVehicle();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getPhysicsVehicle(), nullptr);
    // With fuel in the tank, a throttle of zero below can only come from the pedals or the play
    // state.
    ASSERT_GT(car->getFuelNormalized(), 0.0f);
    struct Case
    {
        bool throttle, brake;
        float expectThrottle, expectBrake;
    } cases[] = {{true, true, 1.0f, 0.0f},
                 {false, true, 0.0f, 1.0f},
                 {true, false, 1.0f, 0.0f},
                 {false, false, 0.0f, 0.0f}};
    for (const Case& c : cases)
    {
        // The ids are written directly because touches cannot set up the first case: pressing one
        // pedal takes the id away from the other.
        world->mThrottleId = c.throttle ? 1 : -1;
        world->mBrakeId = c.brake ? 2 : -1;
        world->updateControlsVehicle(0.016f);
        EXPECT_EQ(car->getPhysicsVehicle()->getThrottle(), c.expectThrottle) << c.throttle << c.brake;
        EXPECT_EQ(car->getPhysicsVehicle()->getBrake(), c.expectBrake) << c.throttle << c.brake;
    }
    // The last row left the throttle at zero, so this checks that a held pedal does not raise it.
    world->setPlayState(ePlayState::PreStart); // Before play the pedals do nothing.
    world->mThrottleId = 1;
    world->updateControlsVehicle(0.016f);
    EXPECT_EQ(car->getPhysicsVehicle()->getThrottle(), 0.0f);
}

TEST_F(GameplayDrive, AnEyeUnderTheGroundRisesAboveTheHighestGroundAroundIt)
{
    cActorVehicle* car = world->getDrivenVehicle();
    ASSERT_NE(car, nullptr);
    const Tovk::vec3 at = car->getPosition();
    // The action camera keeps the eye where it was put; 8 to the side of the car, deep underground.
    const Tovk::vec3 eye{at.x + 8.0f, at.y - 40.0f, at.z};
    // Five seconds outlast all the updates in this test, so the action camera stays in charge
    // throughout.
    world->activateActionCam(eye, 5.0f);
    world->updateCamera(0.016f);
    // Behind is away from the car (+x), the sides are along z.
    float ground = world->getGroundHeight(eye.x, eye.z);
    // Four points count: the eye's own, one 2 units behind it and one 2 units to each side. The
    // eye is on the car's +x side, so behind is further along +x; the side towards the car is not
    // sampled.
    for (const Tovk::vec3& p : {Tovk::vec3{eye.x + 2.0f, 0, eye.z}, Tovk::vec3{eye.x, 0, eye.z + 2.0f},
                                Tovk::vec3{eye.x, 0, eye.z - 2.0f}})
        ground = std::max(ground, world->getGroundHeight(p.x, p.z));
    // Two floors apply, 2 above the highest ground and 2.5 above the water, and the higher one
    // wins.
    const float expected = std::max(ground + 2.0f, world->mWaterLevel + 2.5f);
    EXPECT_NEAR(world->mEyePosition.y, expected, 1e-3f);
    // The rise is purely vertical, so x stays where the shot put it.
    EXPECT_NEAR(world->mEyePosition.x, eye.x, 1e-4f);

    // Straight above the car there is no behind: the eye's own ground decides, and the eye stays finite.
    const Tovk::vec3 above{at.x, at.y - 40.0f, at.z};
    // The eye is moved by hand while the shot still runs. Its horizontal distance to the car is
    // now zero, so normalising that direction without a check would give NaN.
    world->mEyePosition = above;
    world->updateCamera(0.016f);
    ASSERT_TRUE(std::isfinite(world->mEyePosition.y));
    // Only a lower bound, because the water or a neighbouring point may lift the eye further.
    EXPECT_GE(world->mEyePosition.y, world->getGroundHeight(above.x, above.z) + 2.0f - 1e-3f);
    EXPECT_EQ(world->mEyePosition.x, above.x);

    // The ground value is still the highest around the first eye, so the eye goes back there. The
    // water floor is ground + 10 + 2.5, well over the ground floor of ground + 2.
    world->mWaterLevel = ground + 10.0f; // Deep water: 2.5 above its surface.
    world->mEyePosition = eye;
    world->updateCamera(0.016f);
    EXPECT_NEAR(world->mEyePosition.y, ground + 12.5f, 1e-3f);
}

TEST_F(GameplayDrive, TheShakeMovesTheLookAtPointButNeverTheEye)
{
    cActorVehicle* car = world->getDrivenVehicle();
    ASSERT_NE(car, nullptr);
    const Tovk::vec3 at = car->getPosition();
    // At this height neither the ground nor the water floor should lift the eye, so any change in
    // it would come from the shake.
    const Tovk::vec3 eye{at.x + 8.0f, at.y + 60.0f, at.z}; // High above any ground.
    world->activateActionCam(eye, 5.0f);
    world->mShakeStrength = 1.0f;
    world->mShakeDecay = 2.0f;
    world->updateCamera(0.1f);
    EXPECT_EQ(world->mEyePosition, eye);
    // The strength falls by decay times time: 1 - 2 * 0.1 = 0.8.
    EXPECT_NEAR(world->mShakeStrength, 0.8f, 1e-5f);
}

TEST_F(GameplayDrive, AnActionShotReturnsToTheModeBeforeItEvenWhenASecondShotInterrupts)
{
    cActorVehicle* car = world->getDrivenVehicle();
    ASSERT_NE(car, nullptr);
    const Tovk::vec3 at = car->getPosition();
    world->mCameraMode = eGameCameraMode::FarChase;
    world->activateActionCam({at.x + 8.0f, at.y + 60.0f, at.z}, 2.0f);
    EXPECT_EQ(world->mCameraMode, eGameCameraMode::Action);
    EXPECT_EQ(world->mPreviousCameraMode, eGameCameraMode::FarChase);
    // A second shot during the first starts its own time but keeps the mode to return to.
    const Tovk::vec3 second{at.x - 8.0f, at.y + 60.0f, at.z};
    // If this shot saved the current mode it would save Action, and the camera would then return
    // to Action instead of FarChase.
    world->activateActionCam(second, 1.5f);
    EXPECT_EQ(world->mPreviousCameraMode, eGameCameraMode::FarChase);
    EXPECT_EQ(world->mActionCameraTime, 1.5f);

    // 1.5 - 1.0 leaves 0.5, so the shot still holds the eye at its second place.
    world->updateCameraVehicle(1.0f); // 0.5 s left.
    EXPECT_EQ(world->mCameraMode, eGameCameraMode::Action);
    EXPECT_EQ(world->mEyePosition, second);
    // The time lands exactly on zero, and zero already ends the shot.
    world->updateCameraVehicle(0.5f); // None left.
    EXPECT_EQ(world->mCameraMode, eGameCameraMode::FarChase);
}

TEST_F(GameplayDrive, TheGemCounterPulsesOnlyWhenItsValueChanges)
{
    Tovk::cLabel* gems = world->mGemLabel;
    ASSERT_NE(gems, nullptr);
    const int before = rig.userData->getCurrency(eCurrencyType::Gems);
    // The label is the character with code 1 followed by the amount in decimal.
    EXPECT_EQ(gems->getText(), std::string(1, '\x01') + std::to_string(before));
    EXPECT_EQ(gems->getActionCount(), 0); // The first display does not pulse.
    // Showing the same amount again must not add an action to the label.
    world->updatePremium();
    EXPECT_EQ(gems->getActionCount(), 0);
    rig.userData->addCurrency(eCurrencyType::Gems, 7, 0.0f);
    // The new amount need not be readable at once, so a few engine frames are allowed for it. The
    // loop stops as soon as the amount changes, and the assert below ends the test if it never
    // does.
    for (int frame = 0; frame < 5 && rig.userData->getCurrency(eCurrencyType::Gems) == before; ++frame)
        rig.engineFrame();
    ASSERT_EQ(rig.userData->getCurrency(eCurrencyType::Gems), before + 7);
    world->updatePremium();
    EXPECT_EQ(gems->getText(), std::string(1, '\x01') + std::to_string(before + 7));
    // Counted straight after the update, with no frame in between, so the pulse cannot have run
    // out yet.
    EXPECT_EQ(gems->getActionCount(), 1);
}

TEST_F(GameplayDrive, AMapWithNothingToFindShowsNoProgressRatherThanDividingByZero)
{
    world->forgetFinds();
    // Starts at -1 so that the zero below has to be written by the count itself.
    int total = -1;
    const int chests = world->calcNumChests(total);
    ASSERT_EQ(total, 0) << "the test ground holds loot chests; this test wants a map without";
    ASSERT_EQ(chests, 0);
    world->calcNumFlags(total);
    ASSERT_EQ(total, 0);
    world->calcNumChallenges(total);
    ASSERT_EQ(total, 0);

    // The collapsed map carries the word Progress. Building it and refreshing it go through
    // separate calls, so the text is checked after both.
    world->collapseMinimap();
    Tovk::cWidget* box = world->mMinimapRoot->getChildByTag(cGameWorldApocalypse::kTagMinimapInfo);
    ASSERT_NE(box, nullptr);
    // The percent sign is text, not a format.
    EXPECT_EQ(text(box->getChildByTag(13)), "Progress 0%");
    world->refreshMinimapInfoLabels();
    EXPECT_EQ(text(box->getChildByTag(13)), "Progress 0%");
    world->expandMinimap();
    // Looked up again after expanding, because the pointer from the collapsed map may no longer be
    // the box on show.
    box = world->mMinimapRoot->getChildByTag(cGameWorldApocalypse::kTagMinimapInfo);
    EXPECT_EQ(text(box->getChildByTag(13)), "0%");
    world->refreshMinimapInfoLabels();
    // The expanded map's refresh writes a different text from the one it was built with, and the
    // test holds both as they are.
    EXPECT_EQ(text(box->getChildByTag(13)), "0 perc");
    EXPECT_EQ(text(box->getChildByTag(10)), "0");
}

TEST_F(GameplayDrive, TheGarageShowsWeaponFiveAsWeaponZero)
{
    world->changeWeapon(0);
    ASSERT_NE(world->mGarageWeaponNode, nullptr);
    // The model is told by the geometry it draws.
    auto shown = [&] { return world->mGarageWeaponNode->getGeometry().getName(); };
    // Kept as a copy for the comparisons further down. The lambda reads the node anew each time,
    // so every call to it follows a check that the node is there.
    const std::string first = shown();
    EXPECT_FALSE(first.empty());
    world->changeWeapon(1);
    ASSERT_NE(world->mGarageWeaponNode, nullptr);
    EXPECT_NE(shown(), first);
    // Index 5 has to show the very model of index 0. Weapon 1 was shown in between, so an ignored
    // call would be noticed.
    world->changeWeapon(5);
    ASSERT_NE(world->mGarageWeaponNode, nullptr);
    EXPECT_EQ(shown(), first);
    // A negative index takes the model away and leaves the pointer null.
    world->changeWeapon(-1);
    EXPECT_EQ(world->mGarageWeaponNode, nullptr);
}

TEST_F(GameplayDrive, TheArrowKeysAndWasdReachTheCarThroughTheGui)
{
    cActorVehicle* car = world->getDrivenVehicle();
    ASSERT_NE(car, nullptr);
    // Set once, before the loop. The order of the rows matters: the first key is the up key, which
    // starts play, while a steering key in its place would leave the world in PreStart and fail
    // the check on the play state.
    world->setPlayState(ePlayState::PreStart);
    struct Case
    {
        int key;
        float throttle, brake;
        bool left, right;
    } cases[] = {{293, 1.0f, 0.0f, false, false}, {'w', 1.0f, 0.0f, false, false},
                 {294, 0.0f, 1.0f, false, false}, {'s', 0.0f, 1.0f, false, false},
                 {291, 0.0f, 0.0f, true, false},  {'a', 0.0f, 0.0f, true, false},
                 {292, 0.0f, 0.0f, false, true},  {'d', 0.0f, 0.0f, false, true}};
    for (const Case& c : cases)
    {
        Tovk::sGuiEvent down;
        down.type = Tovk::eGuiEventType::KeyDown;
        // Slot 0 of the event carries the key code, for key down and key up alike.
        down.setInt(0, c.key);
        Tovk::GuiPushEvent(down);
        // The event is only queued by the push. This one step has to deliver it and also run the
        // controls, since the car's throttle and brake are read right after it.
        rig.step();
        EXPECT_EQ(world->getPlayState(), ePlayState::Running)
            << c.key; // Up and down start play; the rest run on.
        EXPECT_EQ(car->getPhysicsVehicle()->getThrottle(), c.throttle) << c.key;
        EXPECT_EQ(car->getPhysicsVehicle()->getBrake(), c.brake) << c.key;
        EXPECT_EQ(world->mSteerLeftId != -1, c.left) << c.key;
        EXPECT_EQ(world->mSteerRightId != -1, c.right) << c.key;
        Tovk::sGuiEvent up;
        up.type = Tovk::eGuiEventType::KeyUp;
        up.setInt(0, c.key);
        Tovk::GuiPushEvent(up);
        // The release needs its own step for the same reason, and it lets the next row begin with
        // no pedal held.
        rig.step();
        EXPECT_EQ(world->mThrottleId, -1) << c.key;
        EXPECT_EQ(world->mBrakeId, -1) << c.key;
    }
}
