// The gameplay world's per-frame updaters on the real free-roam world: delayed damages, implosion
// areas, lightning lines and health bars; and the zombie's damage shield, which needs no zombie to
// keep its times.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cSlider.h"
#include "Core/gui/widgets/cSprite.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/Effects/cTeslaRenderer.h"
#include "Game/World/cComponentZombieSpecAB.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using Tovk::vec3;

namespace
{

// Lets a test put records straight into the world's own lists and timers and read them back, so
// that an updater can be run alone with a chosen time instead of through a whole frame.
class tUpdatersWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;

    void delay(cActorDestroyable* target, cActorDestroyable* attacker, int damage, float seconds, bool blast,
               bool strong)
    {
        // The list takes the raw pointer and nothing here keeps or deletes it, so a record is the
        // world's from the push on.
        auto* record = new sDelayedDamage();
        record->mTarget = target;
        record->mAttacker = attacker;
        record->mDamage = damage;
        record->mPosition = vec3(1, 2, 3);
        record->mDelay = seconds;
        record->mExplosion = blast;
        record->mStrongBlast = strong;
        mDelayedDamages.push_back(record);
    }
    size_t delayedDamages() const { return mDelayedDamages.size(); }

    void implode(const vec3& centre, float radius, float seconds)
    {
        auto* area = new sImplosionArea();
        area->mCentre = centre;
        area->mRadius = radius;
        area->mSeconds = seconds;
        mImplosionAreas.push_back(area);
    }
    size_t implosionAreas() const { return mImplosionAreas.size(); }

    void charge(Tovk::cActorMesh* a, Tovk::cActorMesh* b, float seconds)
    {
        cElectricCharge charge(a, b);
        charge.mSeconds = seconds;
        mElectricCharges.push_back(charge);
    }
    const std::vector<cElectricCharge>& charges() const { return mElectricCharges; }
    cTeslaRenderer* tesla() const { return mTeslaRenderer; }

    void showBar(cActorDestroyable* destroyable) { mHpBarList.push_back(destroyable); }
    float oxygen() const { return mOxygenSeconds; }
    void saveVehicle(int id, int hitPoints)
    {
        mSavedVehicle.mVehicleId = id;
        mSavedVehicle.mHitPoints = hitPoints;
        mSavedVehicle.mTurretId = -1;
    }
    void setCurrentVehicleId(int id) { mCurrentVehicleId = id; }
    int savedHitPoints() const { return mSavedVehicle.mHitPoints; }
    bool oxygenShown() const { return mOxygenShown; }
    Tovk::cSprite* oxygenGlow() const { return mOxygenGlow; }
    float getOxygenBarValue() const { return mOxygenBar ? mOxygenBar->getValue() : -1.0f; }
    size_t bars() const { return mHpBarList.size(); }
};

/// Keeps what reached it.
class tTarget : public cActorDestroyable
{
public:
    explicit tTarget(int sideCode = 0) { mSideCode = sideCode; }

    // Records the hit and reports it as taken in full without lowering any health, so a target
    // outlives the damage thrown at it. The source is kept as a bare pointer, for comparison only.
    int addDamage(int amount, vec3, cActorDestroyable* source, int&) override
    {
        hits.push_back({amount, source});
        return amount;
    }
    void inExplosionArea(vec3 centre, float radius, float distance, float force, int damage,
                         bool flag) override
    {
        blasts.push_back({centre, radius, distance, force, damage, flag});
    }
    void updateHpSlider(float) override { ++barUpdates; }

    struct sHit
    {
        int amount;
        cActorDestroyable* source;
    };
    struct sBlast
    {
        vec3 centre;
        float radius, distance, force;
        int damage;
        bool flag;
    };
    std::vector<sHit> hits;
    std::vector<sBlast> blasts;
    int barUpdates = 0;
};

class GameplayUpdaters : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("gameplayupdaters");
        world = &rig->makeWorldOf<tUpdatersWorld>();
    }
    void TearDown() override { rig.reset(); }

    // The position is set before the actor enters the world. The returned pointer is borrowed:
    // once the actor is released and purged, the test must not touch it again.
    tTarget* add(int sideCode = 0, vec3 position = vec3())
    {
        auto* target = new tTarget(sideCode);
        target->setPosition(position);
        rig->addActor(target);
        return target;
    }

    /// Released actors are purged at the frame's safe point.
    void purge() { rig->engineFrame(); }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    tUpdatersWorld* world = nullptr;
};

// Each delay is 0.15 s against steps of 0.1 s: the first leaves 0.05 s, the second passes zero and
// everything still queued lands. The five records cover a plain hit, a lost attacker, two blast
// strengths and a lost target.
TEST_F(GameplayUpdaters, DelayedDamagesLandWhenTheirTimeComes)
{
    tTarget* direct = add();
    tTarget* orphaned = add();
    tTarget* blasted = add();
    tTarget* strongly = add();
    tTarget* doomed = add();
    tTarget* attacker = add();
    tTarget* goneAttacker = add();
    world->delay(direct, attacker, 30, 0.15f, false, false);
    world->delay(orphaned, goneAttacker, 40, 0.15f, false, false);
    world->delay(blasted, attacker, 50, 0.15f, true, false);
    world->delay(strongly, attacker, 60, 0.15f, true, true);
    world->delay(doomed, attacker, 70, 0.15f, false, false);
    // Both go before any time has passed. Losing the attacker must not cost the target its hit,
    // while losing the target leaves nothing to hit, so four of the five records remain.
    world->releaseActor(goneAttacker);
    world->releaseActor(doomed);
    purge();

    world->handleDelayedDamages(0.1f);
    EXPECT_EQ(world->delayedDamages(), 4u) << "the one whose target died is dropped at once";
    EXPECT_TRUE(direct->hits.empty());

    world->handleDelayedDamages(0.1f);
    EXPECT_EQ(world->delayedDamages(), 0u);
    ASSERT_EQ(direct->hits.size(), 1u);
    EXPECT_EQ(direct->hits[0].amount, 30);
    EXPECT_EQ(direct->hits[0].source, attacker);
    ASSERT_EQ(orphaned->hits.size(), 1u);
    EXPECT_EQ(orphaned->hits[0].source, nullptr) << "applied with no attacker";
    // A blast reaches the target through inExplosionArea and not through addDamage, so it is not
    // counted twice. The radius of 30 and distance of 29 come out although the target stands at
    // the origin and the blast at (1, 2, 3): they are fixed, not measured.
    ASSERT_EQ(blasted->blasts.size(), 1u);
    EXPECT_TRUE(blasted->hits.empty());
    EXPECT_FLOAT_EQ(blasted->blasts[0].radius, 30.0f);
    EXPECT_FLOAT_EQ(blasted->blasts[0].distance, 29.0f);
    EXPECT_FLOAT_EQ(blasted->blasts[0].force, 150.0f);
    EXPECT_EQ(blasted->blasts[0].damage, 50);
    EXPECT_FLOAT_EQ(blasted->blasts[0].centre.z, 3.0f);
    ASSERT_EQ(strongly->blasts.size(), 1u);
    EXPECT_FLOAT_EQ(strongly->blasts[0].force, 300.0f);
}

// There is one target for each reason to be left alone: 15 away is outside the radius of 10, and
// side code 0 is no zombie even at 5 away.
TEST_F(GameplayUpdaters, ImplosionAreasPullZombiesInUntilTheirTimeRunsOut)
{
    tTarget* pulled = add(cGameWorldHmap::kSideCodeZombie, vec3(5, 0, 0));
    tTarget* outside = add(cGameWorldHmap::kSideCodeZombie, vec3(0, 0, 15));
    tTarget* notAZombie = add(0, vec3(0, 0, 5));
    world->collectDestroyables();
    world->implode(vec3(0, 0, 0), 10.0f, 0.15f);

    world->handleImplosionAreas(0.1f); // 10 units a second toward the centre
    EXPECT_NEAR(pulled->getPosition().x, 4.0f, 1e-5f);
    EXPECT_FLOAT_EQ(outside->getPosition().z, 15.0f);
    EXPECT_FLOAT_EQ(notAZombie->getPosition().z, 5.0f);
    world->handleImplosionAreas(0.1f); // 0.15 s are over: the area goes before it pulls
    EXPECT_EQ(world->implosionAreas(), 0u);
    EXPECT_NEAR(pulled->getPosition().x, 4.0f, 1e-5f);
}

// The line a-b has 0.25 s and so survives two steps of 0.1 s, with 0.05 s left, and goes in the
// third. The line a-c has 5 s but has already lost its end c, so it goes in the first step.
TEST_F(GameplayUpdaters, LightningLinesLastWhileBothEndsLiveAndTimeRemains)
{
    tTarget* a = add(0, vec3(0, 0, 0));
    tTarget* b = add(0, vec3(0, 0, 10));
    tTarget* c = add(0, vec3(10, 0, 0));
    world->charge(a, b, 0.25f);
    world->charge(a, c, 5.0f);
    world->releaseActor(c);
    purge();

    world->handleElectricCharges(0.1f);
    EXPECT_EQ(world->charges().size(), 1u);
    // The quads are those of the lines left after this step, one line's worth and not a running
    // total; with no line left the count falls to zero.
    EXPECT_EQ(world->tesla()->getQuadCount(), cTeslaRenderer::kQuadsPerLine);
    world->handleElectricCharges(0.1f);
    EXPECT_EQ(world->charges().size(), 1u);
    world->handleElectricCharges(0.1f);
    EXPECT_TRUE(world->charges().empty());
    EXPECT_EQ(world->tesla()->getQuadCount(), 0);
}

TEST_F(GameplayUpdaters, HealthBarsOfDeadActorsLeaveTheList)
{
    tTarget* lives = add();
    tTarget* dies = add();
    const size_t shown = world->bars(); // the set-up's own, such as the vehicle's
    // The dead actor stands before the living one in the list, so removing it must neither skip
    // the next entry nor update it twice: the living one counts exactly one update per call.
    world->showBar(dies);
    world->showBar(lives);
    world->releaseActor(dies);
    purge();
    world->updateHpComponents(0.1f);
    EXPECT_EQ(world->bars(), shown + 1);
    EXPECT_EQ(lives->barUpdates, 1);
    world->updateHpComponents(0.1f);
    EXPECT_EQ(lives->barUpdates, 2);
}

TEST_F(GameplayUpdaters, TargetablesWithinThirtyOfTheVehicleAreTargeted)
{
    cActorVehicle* vehicle = world->getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    const vec3 at = vehicle->getPhysicsPosition();
    struct Case
    {
        float distance;
        bool targetable;
        bool targeted;
    };
    const Case cases[] = {{29.9f, true, true}, {30.1f, true, false}, {5.0f, false, false}};
    std::vector<cActorTargetable*> actors;
    for (const Case& c : cases)
    {
        auto* actor = new cActorTargetable();
        actor->setPosition(at + vec3(0.0f, 0.0f, c.distance));
        actor->setTargetable(c.targetable);
        rig->addActor(actor);
        actors.push_back(actor);
    }
    world->collectDestroyables();
    world->updateTargetables();
    for (size_t i = 0; i < actors.size(); ++i)
        EXPECT_EQ(actors[i]->isTargeted(), cases[i].targeted) << cases[i].distance;
    // Every frame starts from untargeted: one that moved away is let go.
    actors[0]->setPosition(at + vec3(0.0f, 0.0f, 40.0f));
    // No second collectDestroyables is needed: the gathered list holds the actors themselves, so
    // the new distance of 40 is seen at once.
    world->updateTargetables();
    EXPECT_FALSE(actors[0]->isTargeted());
}

TEST_F(GameplayUpdaters, TheOxygenBarCountsDownUnderWaterAndTheGlowBlinksOncePerDive)
{
    cActorVehicle* vehicle = world->getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    rig->step();
    ASSERT_NE(world->oxygenGlow(), nullptr) << "made by the first frame";
    EXPECT_FALSE(world->oxygenShown());
    // The bottom of the test ground's lake, held there.
    const vec3 lake(70.0f, 0.0f, 30.0f);
    const float bottom = world->getGroundHeight(lake.x, lake.z);
    ASSERT_LT(bottom + vehicle->getBoxSize().y + 0.5f, world->getWaterLevel());
    // Dives in whole steps of 0.1 s, rounding up, so 0.3 s takes three steps. The 1e-4 keeps the
    // rounding error of the summed t from adding a step.
    auto dive = [&](float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f)
        {
            // Put back before each step, since the physics would otherwise move the vehicle off
            // the bottom.
            vehicle->setMatrix(vec3(lake.x, bottom + 0.2f, lake.z), Tovk::quat());
            rig->step(0.1f);
        }
    };
    // The vehicle learns where it is from the step after it was put there.
    for (int frame = 0; frame < 5 && !vehicle->isUnderwater(); ++frame)
        dive(0.1f);
    ASSERT_TRUE(vehicle->isUnderwater());
    EXPECT_TRUE(world->oxygenShown());
    const float start = world->oxygen();
    EXPECT_LT(start, 7.0f);
    EXPECT_GT(start, 6.5f);
    // Whole steps explain the tolerance below: from 6.9 s the dive asks for 4.75 s, takes 48 steps
    // or 4.8 s, and leaves 2.1 s, which is 0.05 s off but still above the 2 s where the glow
    // starts.
    dive(start - 2.15f); // 2.15 s left
    EXPECT_NEAR(world->oxygen(), 2.15f, 0.051f);
    EXPECT_EQ(world->oxygenGlow()->getActionCount(), 0);
    EXPECT_NEAR(world->getOxygenBarValue(), world->oxygen() / 7.0f, 1e-5f);
    dive(0.3f); // across 2 s: the glow starts
    EXPECT_EQ(world->oxygenGlow()->getActionCount(), 1);
    // Thirty more steps use up more than is left, so the time stops at zero instead of going
    // negative, and the single action shows that the glow was not started again on a later frame.
    dive(3.0f);
    EXPECT_EQ(world->oxygenGlow()->getActionCount(), 1) << "once per dive";
    EXPECT_EQ(world->oxygen(), 0.0f);

    // Out of the water the bar goes and the time is full again.
    for (int frame = 0; frame < 5 && vehicle->isUnderwater(); ++frame)
    {
        vehicle->setMatrix(vec3(-60.0f, world->getGroundHeight(-60.0f, -50.0f) + 1.5f, -50.0f), Tovk::quat());
        rig->step(0.1f);
    }
    ASSERT_FALSE(vehicle->isUnderwater());
    EXPECT_FALSE(world->oxygenShown());
    EXPECT_EQ(world->oxygen(), 7.0f);
    EXPECT_EQ(world->oxygenGlow()->getActionCount(), 0);
    EXPECT_EQ(world->oxygenGlow()->getOpacity(), 0.0f);
}

TEST_F(GameplayUpdaters, ChangingTheVehicleAndBackRestoresTheSavedHitPoints)
{
    cActorVehicle* first = world->getDrivenVehicle();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->getVehicleId(), 0);
    world->setCurrentVehicleId(0);
    // The saved 5 is a decoy: leaving vehicle 0 must overwrite it with the current 123, so finding
    // 5 later would mean that nothing was saved.
    world->saveVehicle(0, 5);
    first->setCurrentHealth(123);
    const vec3 at = first->getPhysicsPosition();

    world->changePlayerVehicle(1);
    EXPECT_EQ(world->savedHitPoints(), 123) << "the driven vehicle's hit points are saved as it goes";
    cActorVehicle* second = world->getDrivenVehicle();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getVehicleId(), 1);
    // The old vehicle can still be read here because released actors are purged by a frame, and
    // this test runs none.
    EXPECT_EQ(first->getWorldState(), Tovk::eActorWorldState::Released);
    ASSERT_EQ(world->getPlayerVehicles().size(), 1u);
    EXPECT_EQ(world->getSelectedVehicle(), 1);
    const float spawnHeight = rig->gameData->getVehicleByID(1)->mSpawnHeight;
    EXPECT_NEAR(second->getPosition().x, at.x, 1e-3f);
    EXPECT_NEAR(second->getPosition().z, at.z, 1e-3f);
    EXPECT_NEAR(second->getPosition().y, world->getGroundHeight(at.x, at.y, at.z) + spawnHeight, 1e-3f);
    // Read now, because the next change releases this vehicle.
    const int secondFull = second->getHealth();

    // There is one saved slot and it belongs to vehicle 0. Leaving vehicle 1 does not write to it,
    // so the 123 is still there for the new vehicle 0 to take.
    world->changePlayerVehicle(0);
    EXPECT_EQ(world->savedHitPoints(), 123) << "vehicle 1 was not the saved one";
    cActorVehicle* back = world->getDrivenVehicle();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getVehicleId(), 0);
    EXPECT_EQ(back->getHealth(), 123);
    EXPECT_GT(secondFull, 0);
}

// The brake takes a share of the speed, larger the slower the vehicle goes, with a floor of 5 %.
// At 1 the share is 1 - 0.5 = 0.5, leaving 0.5; at 3 it would be 0 but for the floor, leaving 3 x
// 0.95 = 2.85.
TEST_F(GameplayUpdaters, TheHoldBeforeTheStartBrakesByHowFastTheVehicleGoes)
{
    cActorVehicle* vehicle = world->getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    Tovk::BulletVehicle* physics = vehicle->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    // Set down level on the ground of the yard and left to settle.
    const vec3 yard(-60.0f, 0.0f, -50.0f);
    vehicle->setMatrix(vec3(yard.x, world->getGroundHeight(yard.x, yard.z) + 1.0f, yard.z), Tovk::quat());
    for (int frame = 0; frame < 240 && physics->getWheelsOnGround() < vehicle->getWheelCount(); ++frame)
        rig->step();
    rig->steps(30);
    ASSERT_EQ(physics->getWheelsOnGround(), vehicle->getWheelCount()) << "standing on the test ground";
    struct Case
    {
        float speed;
        float after; ///< speed x (1 - max(1 - min(speed / 2, 1), 0.05))
    };
    for (const Case& c : {Case{1.0f, 0.5f}, Case{3.0f, 2.85f}, Case{0.0f, 0.0f}})
    {
        physics->getChassis()->setLinearVelocity(btVector3(c.speed, 0.0f, 0.0f));
        // Called directly, with no physics step between setting and reading the velocity, so
        // gravity, friction and contacts have no part in the result.
        world->updateVehicleStopped();
        const btVector3 velocity = physics->getChassis()->getLinearVelocity();
        EXPECT_NEAR(velocity.x(), c.after, 1e-3f) << c.speed;
        EXPECT_NEAR(velocity.z(), 0.0f, 1e-3f) << c.speed;
    }
}

TEST_F(GameplayUpdaters, TheGarageHealsOnceATenthOfASecondAtMost)
{
    cActorVehicle* vehicle = world->getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    const int full = vehicle->getMaxHealth();
    ASSERT_GT(full, 0);
    vehicle->setCurrentHealth(full / 2);
    // 0.35 s would be worth three steps of 0.1 s, but one call heals once and keeps the other 0.25
    // s. With a full health of 1000 the expected value goes from 500 to 512, the 12.5 being cut to
    // a whole number.
    world->updateGarage(0.35f);
    const int once = full / 2 + static_cast<int>(full * 0.0125f);
    EXPECT_NEAR(vehicle->getHealth(), once, 1) << "one step of 1.25 %, however long the frame";
    world->updateGarage(0.05f); // 0.25 + 0.05 left over: one more step
    EXPECT_NEAR(vehicle->getHealth(), once + static_cast<int>(full * 0.0125f), 2);
    vehicle->setCurrentHealth(0);
    // About 0.2 s is still left over from the calls before, so a healing step is due even in this
    // short frame; the result of one is not for want of a step.
    world->updateGarage(0.01f);
    EXPECT_EQ(vehicle->getHealth(), 1) << "a wreck is not healed by share but kept at one";
}

// A jump counts once, for the longest achievement it reaches: from 20 short, from 50 medium, from
// 80 long. The counters add up over the cases, so the 50.5 jump raises only the medium one and
// leaves the short one at 1.
TEST_F(GameplayUpdaters, AJumpCountsForTheAchievementOfItsLengthInWholeUnits)
{
    std::unique_ptr<cAchievementData> achievements;
    const auto counter = [&](eAchievementTypes::Enum type)
    {
        for (const cAchievement& achievement : achievements->getAchievements())
            if (achievement.mType == type)
                return achievement.mCounter;
        ADD_FAILURE() << "no achievement of type " << type;
        return -1;
    };
    cActorVehicle* vehicle = world->getDrivenVehicle();
    ASSERT_NE(vehicle, nullptr);
    Tovk::BulletVehicle* physics = vehicle->getPhysicsVehicle();
    ASSERT_NE(physics, nullptr);
    const auto setDown = [&](float x, float z, float above)
    {
        vehicle->setMatrix(vec3(x, world->getGroundHeight(x, z) + above, z), Tovk::quat());
        // Clears the speed from the last fall or roll, which could carry the vehicle on and change
        // the length of the jump.
        physics->getChassis()->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    };
    // The frame road sees the wheels of the step before; one frame more lets it see the change.
    const auto stepUntil = [&](bool airborne)
    {
        // The wait works both ways: true runs until no wheel touches, false until at least one
        // does. After 240 frames it gives up, and the caller's assertion reports the state that
        // was not reached.
        for (int frame = 0; frame < 240 && (physics->getWheelsOnGround() == 0) != airborne; ++frame)
            rig->step();
        const bool reached = (physics->getWheelsOnGround() == 0) == airborne;
        rig->step();
        return reached;
    };

    // Lifted straight up off the yard, set down `length` further on: the length is floored, so half a
    // unit of margin keeps each case clear of the next whole number.
    struct Case
    {
        float length;
        int shortJumps, mediumJumps, longJumps; ///< Counters after the jump.
    };
    const Case cases[] = {
        {19.5f, 0, 0, 0}, // 19: no achievement
        {20.5f, 1, 0, 0},
        {50.5f, 1, 1, 0},
        {80.5f, 1, 1, 1},
    };
    const float x = -60.0f;
    const float z = -50.0f;
    // The drop from the start point onto the yard is a jump of its own: counting begins after it.
    setDown(x, z, 1.0f);
    ASSERT_TRUE(stepUntil(false));
    rig->steps(10);
    achievements = std::make_unique<cAchievementData>(nullptr);
    achievements->setupAchievements();
    for (const Case& c : cases)
    {
        setDown(x, z, 1.0f);
        ASSERT_TRUE(stepUntil(false)) << "standing before the jump of " << c.length;
        rig->steps(10);
        // Thirty up leaves time to see all wheels off the ground. The vehicle is then moved while
        // still in the air, so leaving the ground at x and landing at x + length make one jump.
        setDown(x, z, 30.0f);
        ASSERT_TRUE(stepUntil(true)) << "in the air for the jump of " << c.length;
        setDown(x + c.length, z, 1.0f);
        ASSERT_TRUE(stepUntil(false)) << "landed from the jump of " << c.length;
        EXPECT_EQ(counter(eAchievementTypes::ShortJump), c.shortJumps) << c.length;
        EXPECT_EQ(counter(eAchievementTypes::MediumJump), c.mediumJumps) << c.length;
        EXPECT_EQ(counter(eAchievementTypes::LongJump), c.longJumps) << c.length;
    }
}

// The shield lets a twentieth of a hit through, cut to a whole number: 19 gives 0.95 and so 0, 20
// gives 1, 100 gives 5.
TEST(ZombieShield, TakesAllButAFifthOfATenthOfEachHitForFiveSeconds)
{
    cComponentZombieSpecAB abilities(nullptr, cComponentZombieSpecAB::LifeDrain);
    int extra = 0;
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 100);

    // The first shield waits for its cool-down of 3 s; right after a drain it may come up to 10 s early.
    abilities.castShield(nullptr, nullptr, false);
    // Full damage shows that the cast was refused, with 3 s still to wait. The next cast passes
    // true, and 3 is within the 10 s allowed early, so it works.
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 100);
    abilities.castShield(nullptr, nullptr, true);
    struct Case
    {
        int hit;
        int taken;
    };
    for (const Case& c : {Case{19, 0}, Case{20, 1}, Case{100, 5}})
        EXPECT_EQ(abilities.getDamage(c.hit, vec3(), nullptr, extra), c.taken) << c.hit;

    abilities.update(4.0f, nullptr, 0);
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 5);
    abilities.update(1.5f, nullptr, 0);
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 100) << "the shield lasts 5 s";

    // A shield puts the next one 20 s away, even after a drain (which allows 10).
    abilities.castShield(nullptr, nullptr, true);
    // 5.5 s have passed since the last shield went up, so 14.5 s are left, more than the 10 s that
    // the flag forgives.
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 100);
    abilities.update(10.0f, nullptr, 0); // 4.5 s of the 20 left
    abilities.castShield(nullptr, nullptr, false);
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 100);
    abilities.castShield(nullptr, nullptr, true);
    EXPECT_EQ(abilities.getDamage(100, vec3(), nullptr, extra), 5);
    EXPECT_FALSE(abilities.isSpecAbilityActivated(cComponentZombieSpecAB::BloodLust));
}

} // namespace

namespace
{

class ZombieAbilities : public GameplayUpdaters
{
protected:
    cActorZombie* zombie(const vec3& position, bool boss = false)
    {
        auto* made = new cActorZombie();
        made->setPosition(position);
        made->setImBoss(boss);
        rig->addActor(made);
        return made;
    }
};

TEST_F(ZombieAbilities, ADrainTakesAtMostSixOrdinaryZombiesInRangeAndTheirHealth)
{
    cActorZombie* drainer = zombie(vec3(0, 0, 0));
    std::vector<cActorZombie*> near;
    for (int i = 0; i < 7; ++i)
        near.push_back(zombie(vec3(5.0f + 4.0f * i, 0, 0))); // 5 to 29 away
    cActorZombie* boss = zombie(vec3(0, 0, 8), true);
    cActorZombie* far = zombie(vec3(0, 0, 40)); // 40 is not below 40
    world->collectDestroyables();
    const int full = drainer->getMaxHealth();
    drainer->setCurrentHealth(full / 10);

    cComponentZombieSpecAB abilities(drainer, cComponentZombieSpecAB::LifeDrain);
    // Starts the drain: the caller goes into its ability state and an arc is added for each
    // target. The updateSpecialAbilities call below completes it and takes the caller out of that
    // state.
    abilities.reloadHP(world);
    EXPECT_EQ(drainer->getState(), eZombieState::Ability);
    EXPECT_FLOAT_EQ(drainer->getAttackCooldown(), 2.0f);
    // A step of zero seconds builds the quads of the arcs without using up any of their time.
    world->handleElectricCharges(0.0f);
    EXPECT_EQ(world->tesla()->getQuadCount(), 6 * cTeslaRenderer::kQuadsPerLine) << "one arc per target";

    // Six of the seven, never the boss nor the one 40 away.
    std::vector<int> before;
    for (cActorZombie* other : near)
        before.push_back(other->getMaxHealth());
    abilities.updateSpecialAbilities(0.1f, world);
    int healed = full / 10;
    int drained = 0;
    for (size_t i = 0; i < near.size(); ++i)
        if (near[i]->getHealth() <= 0)
        {
            ++drained;
            // Each victim gives at least 300: one with 100 health heals 300, one with 500 heals
            // 500. The sum is capped at the drainer's maximum.
            healed += std::max(300, before[i]);
        }
    EXPECT_EQ(drained, 6);
    EXPECT_GT(boss->getHealth(), 0);
    EXPECT_GT(far->getHealth(), 0);
    EXPECT_EQ(drainer->getHealth(), std::min(full, healed));
    EXPECT_NE(drainer->getState(), eZombieState::Ability) << "back to idle";
}

// 149 and 151 bracket the range of 150. The boss at 10 and the caller at 0 are well inside it, so
// it is not distance that keeps them out.
TEST_F(ZombieAbilities, BloodLustBuffsOrdinaryZombiesWithinAHundredAndFifty)
{
    cActorZombie* caller = zombie(vec3(0, 0, 0));
    cActorZombie* near = zombie(vec3(149, 0, 0));
    cActorZombie* far = zombie(vec3(151, 0, 0));
    cActorZombie* boss = zombie(vec3(10, 0, 0), true);
    world->collectDestroyables();
    cComponentZombieSpecAB abilities(caller, cComponentZombieSpecAB::BloodLust);
    abilities.castBloodLust(world);
    EXPECT_NE(near->getBuffs() & eZombieBuff::BloodLust, 0);
    EXPECT_EQ(far->getBuffs() & eZombieBuff::BloodLust, 0);
    EXPECT_EQ(boss->getBuffs() & eZombieBuff::BloodLust, 0);
    EXPECT_EQ(caller->getBuffs() & eZombieBuff::BloodLust, 0) << "not the caller itself";
}

} // namespace
