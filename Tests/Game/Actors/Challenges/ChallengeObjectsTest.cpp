// The challenge objects on the real test ground: a pushed object that touches a challenge trigger
// tells the running mode once, shrinks for 0.75 s and goes; a crate to defend is a target of the
// player's team with a health bar and reaches no goal.

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/widgets/cSlider.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Challenges/cActorCHMovingObject.h"
#include "Game/Actors/Challenges/cActorChallengeDefObject.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/ChallengeWorld.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

namespace
{
using Tovk::vec3;
constexpr float kStep = 1.0f / 64.0f;

/// A running mode that counts the goals it is told of.
class tCountingMode : public cComponentGameMode
{
public:
    using cComponentGameMode::cComponentGameMode;
    void onMovingObjCollision() override { ++goals; }
    int goals = 0;
};

class ChallengeObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorldOf<testsupport::ChallengeWorld>();
        world->setVirtualizationOn(false);
        const vec3 at = world->getPlayerVehicle(0)->getPosition();
        home = vec3(at.x + 30.0f, world->getGroundHeight(at.x + 30.0f, at.z - 30.0f), at.z - 30.0f);
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-6f; t += kStep)
        {
            world->setPlayState(ePlayState::Running);
            rig.step(kStep);
        }
    }

    template <class T> T* object()
    {
        auto* o = new T();
        o->setRenderModelFilename("models/gameobjects/defend_crate.r3d");
        o->setPhysicsFilename("models/gameobjects/defend_crate.xml");
        o->setPosition(home);
        rig.addActor(o);
        return o;
    }

    static void touch(Tovk::cActor& actor, Tovk::cActor* other)
    {
        cCollisionInfo info;
        actor.handleHit(info, other);
    }

    testsupport::GameplayWorldRig rig{"challenge-objects"};
    testsupport::ChallengeWorld* world = nullptr;
    vec3 home;
};

TEST_F(ChallengeObject, APushedObjectReachingItsGoalTellsTheModeOnceShrinksAndGoes)
{
    auto* mode = new tCountingMode(world, sChallengeData{8, 1, 0, 0, 0, -1.0f, -1.0f});
    world->setRunning(mode);
    auto* goal = new cActorChallengeTrigger();
    goal->setPosition(home + vec3(0.0f, 0.0f, 20.0f));
    rig.addActor(goal);
    cActorCHMovingObject* ball = object<cActorCHMovingObject>();
    play(kStep);
    EXPECT_FALSE(ball->getVirtualizationEnabled());
    ASSERT_NE(ball->getArrowNode(), nullptr) << "the spinner marks it";

    touch(*ball, world->getPlayerVehicle(0));
    play(kStep);
    EXPECT_EQ(mode->goals, 0) << "only a challenge trigger is a goal";
    EXPECT_TRUE(ball->isArmed());

    touch(*ball, goal);
    play(kStep);
    touch(*ball, goal);
    play(0.25f);
    EXPECT_EQ(mode->goals, 1);
    EXPECT_FALSE(ball->isArmed());
    EXPECT_LT(ball->getScale(), 1.0f);
    EXPECT_GT(ball->getScale(), 0.0f);
    EXPECT_EQ(ball->getWorldState(), Tovk::eActorWorldState::InWorld);
    const Tovk::weak_ptr<Tovk::cActor> held(ball); // The world may delete it once it has gone.
    play(0.5f);
    EXPECT_TRUE(!held || held->getWorldState() != Tovk::eActorWorldState::InWorld)
        << "gone 0.75 s after the goal";
}

TEST_F(ChallengeObject, ACrateToDefendIsATargetOfThePlayersTeamWithAHealthBar)
{
    auto* mode = new tCountingMode(world, sChallengeData{2, 1, 0, 0, 0, -1.0f, -1.0f});
    world->setRunning(mode);
    auto* goal = new cActorChallengeTrigger();
    goal->setPosition(home);
    rig.addActor(goal);
    cActorChallengeDefObject* crate = object<cActorChallengeDefObject>();
    crate->setHealth(1000);
    play(kStep);
    EXPECT_EQ(crate->getSide(), 1);
    EXPECT_TRUE(crate->getTargetable());
    EXPECT_FALSE(crate->getSpinnerEnabled());
    EXPECT_EQ(crate->getArrowNode(), nullptr);
    EXPECT_NE(Tovk::dyn_cast<Tovk::cSlider>(crate->getHpSlider()), nullptr);

    touch(*crate, goal);
    play(1.0f);
    EXPECT_EQ(mode->goals, 0);
    EXPECT_EQ(crate->getWorldState(), Tovk::eActorWorldState::InWorld);

    int bonus = 0;
    const Tovk::weak_ptr<Tovk::cActor> held(crate); // The world may delete it once it has fallen.
    crate->addDamage(1000, home, nullptr, bonus);
    play(kStep * 2);
    EXPECT_TRUE(!held || held->getWorldState() != Tovk::eActorWorldState::InWorld)
        << "a crate at no health falls";
}
// The bar stands over the crate on the screen: its place in the window is where the camera shows the
// top of the crate, whatever widget it hangs from.
TEST_F(ChallengeObject, ACrateHealthBarStandsOverTheCrateOnTheScreen)
{
    Tovk::cRenderNodeCamera* camera = world->getCamera();
    ASSERT_NE(camera, nullptr);
    play(kStep);
    // Twelve units in front of the camera, on the ground.
    const float* view = nullptr;
    camera->getTransformMatrices(nullptr, &view);
    ASSERT_NE(view, nullptr);
    const vec3 eye(view[12], view[13], view[14]);
    vec3 ahead(-view[8], 0.0f, -view[10]);
    ahead.normalize();
    const vec3 spot = eye + ahead * 12.0f;
    home = vec3(spot.x, world->getGroundHeight(spot.x, spot.z), spot.z);
    cActorChallengeDefObject* crate = object<cActorChallengeDefObject>();
    play(0.25f);
    Tovk::cWidget* bar = crate->getHpSlider();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->getParent(), nullptr);

    const vec3 at = crate->getPosition();
    float sx = 0.0f;
    float sy = 0.0f;
    ASSERT_TRUE(camera->project(at.x, at.y + crate->getBoxSize().y, at.z, &sx, &sy))
        << "in front of the camera";
    const Tovk::sGuiVec2 window = Tovk::cGuiManager::mSingleton->getWindowSize();
    ASSERT_GT(sx, 0.1f);
    ASSERT_LT(sx, 0.9f);
    ASSERT_GT(sy, 0.1f);
    ASSERT_LT(sy, 0.9f);
    const Tovk::sGuiVec2 shown = bar->getParent()->convertToWorldSpace(bar->getPosition());
    EXPECT_NEAR(shown.x, sx * window.x, 1.0f);
    EXPECT_NEAR(shown.y, sy * window.y, 1.0f);
}
} // namespace
