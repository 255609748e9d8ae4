// Self-moving units: the drive step's speed, heading, slope and fall rules, the push-outs, and units
// walking the real test ground of a drive.

#include "Core/render/cRenderNode.h"
#include "Game/Actors/Units/cActorMovingVhc.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

/// A unit that counts its hard landings.
class tLandingUnit : public cActorMovingVhc
{
public:
    void fallDamage() override { ++falls; }
    int falls = 0;
};

struct tSpeedCase
{
    const char* what;
    float speed;
    bool forward;
    bool backward;
    float dt;
    float expected;
};

TEST(MovingUnit, SpeedFollowsRequestsWithinTheLimits)
{
    // MaxVelocity 7, Acceleration 10, coast 25, brake 10, reverse 4 (the defaults).
    const tSpeedCase cases[] = {
        {"coasting stops at 0, not -2.2", 0.3f, false, false, 0.1f, 0.0f},
        {"coasting backwards stops at 0", -0.3f, false, false, 0.1f, 0.0f},
        {"coasting from 5 loses 2.5", 5.0f, false, false, 0.1f, 2.5f},
        {"accelerating adds 10 per second", 1.0f, true, false, 0.1f, 2.0f},
        {"accelerating is capped at 7", 6.5f, true, false, 0.1f, 7.0f},
        {"braking crosses 0 within the step", 0.2f, false, true, 0.1f, -0.8f},
        {"reversing loses 4 per second", -1.0f, false, true, 0.1f, -1.4f},
        {"reversing is capped at -7", -6.9f, false, true, 0.1f, -7.0f},
        {"forward wins over backward", 1.0f, true, true, 0.1f, 2.0f},
    };
    for (const tSpeedCase& c : cases)
    {
        tLandingUnit unit;
        unit.setFollowGround(false);
        unit.setSpeed(c.speed);
        unit.setRequests(c.forward, c.backward, false, false);
        unit.drive(c.dt);
        EXPECT_NEAR(unit.getSpeed(), c.expected, 1e-5f) << c.what;
    }
}

TEST(MovingUnit, SpeedLimitFollowsTheMaxSpeedFactor)
{
    tLandingUnit unit;
    unit.setFollowGround(false);
    unit.setMaxSpeedFactor(2.0f);
    unit.setSpeed(13.5f);
    unit.setRequests(true, false, false, false);
    unit.drive(0.1f);
    EXPECT_NEAR(unit.getSpeed(), 14.0f, 1e-5f);
    unit.setSpeed(-13.9f);
    unit.setRequests(false, true, false, false);
    unit.drive(0.1f);
    EXPECT_NEAR(unit.getSpeed(), -14.0f, 1e-5f);
}

TEST(MovingUnit, HeadingWrapsOnlyAbovePi)
{
    tLandingUnit unit;
    unit.setFollowGround(false);
    unit.setTurnSpeed(2.0f);
    unit.setRequests(false, false, false, true);
    for (int i = 0; i < 40; ++i)
        unit.drive(0.1f);
    // 40 steps of -0.2 rad: never wrapped below.
    EXPECT_NEAR(unit.getHeading(), -8.0f, 1e-4f);

    unit.setHeading(3.1f);
    unit.setRequests(false, false, true, false);
    unit.drive(0.1f); // 3.3 > 3.1415925
    EXPECT_NEAR(unit.getHeading(), 3.3f - 6.283185f, 1e-5f);
}

TEST(MovingUnit, MovesAlongItsHeadingWithoutAWorld)
{
    // Heading pi/2 faces +x; 10 units per second (Acceleration 100 reaches MaxVelocity 10 at once).
    tLandingUnit unit;
    unit.setFollowGround(false);
    unit.setMaxVelocity(10.0f);
    unit.setAcceleration(100.0f);
    unit.setHeading(1.5707963f);
    unit.setRequests(true, false, false, false);
    unit.drive(0.5f);
    const btVector3 origin = unit.getPhysicsTransform().getOrigin();
    EXPECT_NEAR(origin.x(), 5.0f, 1e-4f);
    EXPECT_NEAR(origin.z(), 0.0f, 1e-4f);
    EXPECT_NEAR(unit.getVelocity().x, 10.0f, 1e-4f);
    EXPECT_EQ(unit.getVelocity().y, 0.0f);
}

TEST(MovingUnit, FallsWithGravityAndHurtsOnlyBelowMinusTen)
{
    // Without a world the ground is at 0. verticalSpeed falls by 15 x dt each step and the height by
    // verticalSpeed x dt; a landing just below -10 calls fallDamage, exactly -10 does not.
    struct tCase
    {
        float height;
        float speed;
        int falls;
    };
    // One step of 0.01 s from 0.05 up: speed - 0.15, then the height drops below 0 and it lands.
    const tCase cases[] = {{0.05f, -9.85f, 0}, {0.05f, -9.86f, 1}, {0.05f, -5.0f, 0}, {0.05f, -20.0f, 1}};
    for (const tCase& c : cases)
    {
        tLandingUnit unit;
        unit.setPosition(Tovk::vec3(0.0f, c.height, 0.0f));
        unit.setVerticalSpeed(c.speed);
        unit.drive(0.01f);
        EXPECT_EQ(unit.falls, c.falls) << c.speed;
        EXPECT_EQ(unit.getPhysicsTransform().getOrigin().y(), 0.0f);
        EXPECT_EQ(unit.getVerticalSpeed(), 0.0f);
    }

    // From 20 up it takes about sqrt(2 x 20 / 15) = 1.63 s and lands at about -24 units per second.
    tLandingUnit high;
    high.setPosition(Tovk::vec3(0.0f, 20.0f, 0.0f));
    float seconds = 0.0f;
    while (high.getPhysicsTransform().getOrigin().y() > 0.0f && seconds < 5.0f)
    {
        high.drive(0.01f);
        seconds += 0.01f;
    }
    EXPECT_NEAR(seconds, 1.63f, 0.02f);
    EXPECT_EQ(high.falls, 1);
}

TEST(MovingUnit, CirclesPushApartHalfEach)
{
    struct tCase
    {
        float otherX;
        float otherY;
        bool moves;
        float push; // each side moves this far
    };
    // Radii 1 and 0.5: circles overlap below 1.5 apart.
    const tCase cases[] = {
        {1.0f, 0.0f, true, 0.25f},   {1.5f, 0.0f, false, 0.0f},
        {1.49f, 0.0f, true, 0.005f}, {0.0005f, 0.0f, false, 0.0f}, // too close to tell a direction
        {1.0f, 4.5f, false, 0.0f},                                 // more than 4 apart in height
    };
    for (const tCase& c : cases)
    {
        tLandingUnit unit;
        tLandingUnit other;
        other.setPosition(Tovk::vec3(c.otherX, c.otherY, 0.0f));
        Tovk::vec3 pos(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(unit.collideToCircle(pos, 1.0f, &other, 0.5f), c.moves) << c.otherX;
        EXPECT_NEAR(pos.x, -c.push, 1e-5f);
        EXPECT_NEAR(other.getPosition().x, c.otherX + c.push, 1e-5f);
    }
}

TEST(MovingUnit, AnOtherStraightAheadBlocksTheWay)
{
    // Heading 0 faces +z once the pose is set; the other unit dead ahead blocks, one to the side not.
    tLandingUnit unit;
    unit.setFollowGround(false);
    unit.drive(0.0f);
    unit.updateRenderNode();
    tLandingUnit side;
    side.setPosition(Tovk::vec3(1.0f, 0.0f, 0.0f));
    Tovk::vec3 pos(0.0f, 0.0f, 0.0f);
    unit.collideToCircle(pos, 1.0f, &side, 0.5f);
    EXPECT_FALSE(unit.isBlockedAhead());
    tLandingUnit ahead;
    ahead.setPosition(Tovk::vec3(0.0f, 0.0f, 1.0f));
    pos = Tovk::vec3(0.0f, 0.0f, 0.0f);
    unit.collideToCircle(pos, 1.0f, &ahead, 0.5f);
    EXPECT_TRUE(unit.isBlockedAhead());
}

TEST(MovingUnit, WalksToItsGoalOnTheTestGroundAndTurnsToIt)
{
    testsupport::GameplayWorldRig rig("unitwalk");
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.setPlayState(ePlayState::Running);

    auto* zombie = new cActorZombie();
    zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    zombie->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
    // Away from the player's car, which stands near the origin.
    zombie->setPosition(Tovk::vec3(0.0f, world.getGroundHeight(0.0f, 30.0f) + 1.0f, 30.0f));
    zombie->setMaxVelocity(3.0f);
    rig.addActor(zombie);
    zombie->setSeeRadius(0.0f); // it walks, whatever stands near
    // 12 units to the east: heading pi/2 when it walks straight there.
    const Tovk::vec3 goal(12.0f, 0.0f, 30.0f);
    // It starts facing west, away from its goal, and must turn round to face it.
    zombie->setHeading(-1.5707963f);
    zombie->startHiking(goal);
    float seconds = 0.0f;
    bool facedGoal = false;
    const auto wrap = [](float a) { return std::fmod(a + 6.283185f * 8.0f, 6.283185f); };
    while (zombie->getState() == eZombieState::Hiking && seconds < 20.0f)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
        seconds += testsupport::GameplayWorldRig::kFrame;
        const Tovk::vec3 p = zombie->getPosition();
        const float toGoal = std::atan2(goal.x - p.x, goal.z - p.z);
        facedGoal = facedGoal || std::fabs(wrap(zombie->getHeading()) - wrap(toGoal)) < 0.01f;
    }
    EXPECT_EQ(zombie->getState(), eZombieState::Idle);
    EXPECT_FALSE(zombie->isHiking());
    const Tovk::vec3 at = zombie->getPosition();
    EXPECT_LT((at.x - goal.x) * (at.x - goal.x) + (at.z - goal.z) * (at.z - goal.z), 4.0f);
    EXPECT_TRUE(facedGoal);
    // Its last leg runs roughly east (heading pi/2).
    EXPECT_LT(std::fabs(wrap(zombie->getHeading()) - 1.5707963f), 0.35f);
    // At 3 units per second at most, 10 units take at least 3.3 s.
    EXPECT_GT(seconds, 3.3f);
    // It keeps to the ground.
    EXPECT_NEAR(at.y - world.getGroundHeight(at.x, at.z), zombie->getGroundOffset(), 0.05f);
}

} // namespace

namespace
{

const char* const kCrateBody =
    R"(<Body friction="0.6"><Shape type="box" mass="10" a="1" b="1" c="1"/></Body>)";

class MovingUnitInWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.writeData("models/tests/crate.xml", kCrateBody);
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
    }

    cActorMovingVhc* unitAt(float x, float z)
    {
        auto* unit = new cActorMovingVhc();
        unit->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        rig.addActor(unit);
        return unit;
    }

    /// A loose crate of mass 10 (bounding radius 1 without a model), resting on the ground.
    cActorDestroyable* crateAt(float x, float z)
    {
        auto* crate = new cActorDestroyable();
        crate->setPhysicsFilename("models/tests/crate.xml");
        crate->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z) + 0.5f, z));
        rig.addActor(crate);
        return crate;
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += testsupport::GameplayWorldRig::kFrame)
        {
            world->setPlayState(ePlayState::Running);
            rig.step();
        }
    }

    testsupport::GameplayWorldRig rig{"unitworld"};
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(MovingUnitInWorld, SlowsOnRisingGround)
{
    // Ramps of the walk map well above the terrain: rise 1 and 2 per unit toward +x.
    struct tCase
    {
        float rise;
        float expected; // 1 - rise x 0.5, at least 0.05
    };
    const tCase cases[] = {{1.0f, 0.5f}, {0.5f, 0.75f}, {2.0f, 0.05f}, {-1.0f, 1.0f}};
    float z = 40.0f;
    for (const tCase& c : cases)
    {
        const float base = world->getGroundHeight(0.0f, z) + 30.0f;
        world->addWalkMapRect(Tovk::vec3(-5.0f, base, z - 2.0f), Tovk::vec3(10.0f, 10.0f * c.rise, 0.0f),
                              Tovk::vec3(0.0f, 0.0f, 4.0f));
        tLandingUnit unit;
        unit.setWorld(world);
        unit.setPosition(Tovk::vec3(0.0f, world->getGroundHeight(0.0f, z), z));
        unit.setHeading(1.5707963f);
        unit.drive(0.01f);
        EXPECT_NEAR(unit.getSlopeFactor(), c.expected, 1e-3f) << c.rise;
        z += 10.0f;
    }
}

TEST_F(MovingUnitInWorld, PushesLooseCratesWithinReachOnly)
{
    // Reach: squared distance below 0.81 + 1 (the crate's radius squared), so 1.345 units.
    cActorMovingVhc* unit = unitAt(0.0f, 40.0f);
    cActorDestroyable* near = crateAt(1.2f, 40.0f);
    cActorDestroyable* far = crateAt(-1.4f, 40.0f);
    // A crate exactly over the unit has no direction to be pushed in: it is left alone, not sent off
    // along a direction made of a zero vector.
    cActorMovingVhc* under = unitAt(10.0f, 40.0f);
    cActorDestroyable* over = crateAt(10.0f, 40.0f);
    play(0.2f);
    const float nearX = near->getPosition().x;
    const float farX = far->getPosition().x;
    const Tovk::vec3 overAt = over->getPosition();
    play(0.6f);
    EXPECT_GT(near->getPosition().x - nearX, 0.2f) << "pushed away along +x";
    EXPECT_NEAR(far->getPosition().x, farX, 0.05f) << "out of reach";
    const Tovk::vec3 overNow = over->getPosition();
    EXPECT_TRUE(std::isfinite(overNow.x) && std::isfinite(overNow.z));
    EXPECT_NEAR(overNow.x, overAt.x, 0.05f);
    EXPECT_NEAR(overNow.z, overAt.z, 0.05f);
    (void)unit;
    (void)under;
}

TEST_F(MovingUnitInWorld, AUnitWithItsOwnBodyPushesNothing)
{
    auto* unit = new cActorMovingVhc();
    unit->setPhysicsFilename("models/zombies/walker.xml");
    unit->setPosition(Tovk::vec3(20.0f, world->getGroundHeight(20.0f, 40.0f), 40.0f));
    rig.addActor(unit);
    ASSERT_NE(unit->getBone(), nullptr);
    cActorDestroyable* crate = crateAt(21.2f, 40.0f); // clear of the capsule, inside the reach
    play(0.2f);
    const float x = crate->getPosition().x;
    play(0.6f);
    EXPECT_NEAR(crate->getPosition().x, x, 0.05f);
}

TEST_F(MovingUnitInWorld, ItsMaterialCarriesTheSunShadowWhereItStandsAndAfterItIsMadeAgain)
{
    // A sunlit place and one in the terrain's shadow.
    Tovk::vec3 sun, shade;
    bool sunFound = false, shadeFound = false;
    for (float z = -200.0f; z <= 200.0f && !(sunFound && shadeFound); z += 2.0f)
        for (float x = -200.0f; x <= 200.0f; x += 2.0f)
        {
            const float factor = world->getSunShadowFactor(x, z);
            if (!sunFound && factor == 1.0f)
                sun = Tovk::vec3(x, world->getGroundHeight(x, z), z), sunFound = true;
            if (!shadeFound && factor < 0.75f)
                shade = Tovk::vec3(x, world->getGroundHeight(x, z), z), shadeFound = true;
        }
    ASSERT_TRUE(sunFound && shadeFound);

    auto* unit = new cActorMovingVhc();
    unit->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    unit->setPosition(sun);
    rig.addActor(unit);
    ASSERT_TRUE(unit->hasModelNode());
    const auto uniform = [&]
    {
        float factor = -1.0f;
        EXPECT_TRUE(
            unit->getInstanceMaterial().getUniform("sunShadowFactor", &factor, nullptr, nullptr, nullptr));
        return factor;
    };
    const Tovk::vec3 road[] = {sun, sun, shade, shade, sun};
    for (const Tovk::vec3& at : road)
    {
        unit->setPosition(at);
        unit->updateRenderNode();
        EXPECT_EQ(uniform(), world->getSunShadowFactor(at.x, at.z)) << at.x << ", " << at.z;
    }

    // Made again, it has a new material, which gets the factor in its first frame.
    unit->destroy();
    unit->create(world);
    ASSERT_TRUE(unit->hasModelNode());
    unit->setPosition(sun);
    unit->updateRenderNode();
    EXPECT_EQ(uniform(), 1.0f);
}

TEST_F(MovingUnitInWorld, APushedUnitIsDrawnWhereItStandsFacingItsHeading)
{
    // The pushed unit was spawned facing +z and has turned since; its own update placed it already,
    // and the push comes later in the frame, from a unit after it.
    const auto walker = [&](float x, float z)
    {
        auto* unit = new cActorMovingVhc();
        unit->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        unit->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        unit->setOrientation(Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
        rig.addActor(unit);
        return unit;
    };
    cActorMovingVhc* pusher = walker(0.0f, 0.0f);
    cActorMovingVhc* pushed = walker(0.5f, 0.0f);
    ASSERT_TRUE(pushed->hasModelNode());
    pushed->setHeading(1.2f);
    pushed->updateRenderNode();

    Tovk::vec3 at = pusher->getPosition();
    ASSERT_TRUE(pusher->collideToCircle(at, 1.0f, pushed, 1.0f));
    const auto drawn = [&]
    {
        const float* absolute = nullptr;
        pushed->getNode()->getTransformMatrices(nullptr, &absolute);
        return std::vector<float>(absolute, absolute + 16);
    };
    const std::vector<float> afterPush = drawn();
    EXPECT_FLOAT_EQ(afterPush[12], pushed->getPosition().x);
    EXPECT_FLOAT_EQ(afterPush[14], pushed->getPosition().z);
    // Just as its next update will place it.
    pushed->updateRenderNode();
    EXPECT_EQ(afterPush, drawn());
}

TEST_F(MovingUnitInWorld, ItsNodeStandsWhereItsPosePlacesItWhateverMovedTheNodeMeanwhile)
{
    auto* unit = new cActorMovingVhc();
    unit->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
    unit->setPosition(Tovk::vec3(3.0f, world->getGroundHeight(3.0f, -2.0f), -2.0f));
    rig.addActor(unit);
    ASSERT_TRUE(unit->hasModelNode());
    const auto drawn = [&]
    {
        const float* absolute = nullptr;
        unit->getNode()->getTransformMatrices(nullptr, &absolute);
        return std::vector<float>(absolute, absolute + 16);
    };
    unit->setHeading(0.7f);
    unit->updateRenderNode();
    const std::vector<float> placed = drawn();
    EXPECT_NEAR(placed[8], std::sin(0.7f), 1e-6f);
    EXPECT_NEAR(placed[10], std::cos(0.7f), 1e-6f);
    EXPECT_FLOAT_EQ(placed[12], 3.0f);
    EXPECT_FLOAT_EQ(placed[14], -2.0f);

    unit->updateRenderNode();
    EXPECT_EQ(placed, drawn()) << "standing still";

    // Moved from outside, as the mesh actor places it by its orientation: the next update puts it back.
    const std::vector<float> elsewhere = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 9, 9, 9, 1};
    unit->getNode()->setTransformMatrix(elsewhere.data());
    ASSERT_EQ(elsewhere, drawn());
    unit->updateRenderNode();
    EXPECT_EQ(placed, drawn()) << "placed again after an outside move";

    // A turn and a step each place it anew.
    unit->setHeading(2.0f);
    unit->updateRenderNode();
    EXPECT_NEAR(drawn()[8], std::sin(2.0f), 1e-6f);
    EXPECT_NEAR(drawn()[10], std::cos(2.0f), 1e-6f);
    unit->setPosition(Tovk::vec3(4.0f, unit->getPosition().y, -2.0f));
    unit->updateRenderNode();
    EXPECT_FLOAT_EQ(drawn()[12], 4.0f);
}

/// The free-roam world with a water level of the test's choosing.
class tWaterWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;
    void setWater(float level) { mWaterLevel = level; }
};

TEST(MovingUnitWater, WalksOnFrozenWaterAndWadesThroughAnyOther)
{
    testsupport::GameplayWorldRig rig("unitwater");
    tWaterWorld& world = rig.makeWorldOf<tWaterWorld>();
    world.setVirtualizationOn(false);
    sMapData* map = rig.gameData->getMapByID(rig.userData->getCurrentMap());
    ASSERT_NE(map, nullptr);
    const float ground = world.getGroundHeight(0.0f, 60.0f);
    struct tCase
    {
        bool iceWater;
        float water;    // above the ground
        float expected; // above the ground, after one step
    };
    const tCase cases[] = {
        {true, 3.0f, 3.0f},  // on the surface
        {false, 3.0f, 0.0f}, // under it, on the ground
        {true, -1.0f, 0.0f}, // water below the ground holds nothing up
    };
    for (const tCase& c : cases)
    {
        map->mIceWater = c.iceWater;
        world.setWater(ground + c.water);
        tLandingUnit unit;
        unit.setWorld(&world);
        unit.setPosition(Tovk::vec3(0.0f, ground, 60.0f));
        unit.drive(0.01f);
        EXPECT_NEAR(unit.getPhysicsTransform().getOrigin().y(), ground + c.expected, 1e-3f)
            << c.iceWater << " " << c.water;
        EXPECT_EQ(unit.falls, 0);
    }
}

} // namespace
