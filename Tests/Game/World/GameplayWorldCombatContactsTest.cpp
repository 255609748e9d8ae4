// The gameplay world's contact reports, bullet time, camera shake, lightning links, the health-bar
// list and the tuning of zombies to the map, on the real free-roam world.

#include "GameplayWorldCombatRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sMapData.h"

#include <btBulletDynamicsCommon.h>

#include <map>

using namespace combattest;
using Tovk::vec3;

namespace
{
constexpr const char* kBoxBody = R"(<Body><Shape type="box" mass="1" a="1" b="1" c="1"/></Body>)";

/// The contact points between two bodies as the physics world holds them: force = impulse / step.
std::vector<float> contactForces(Tovk::PhysicsWorld& physics, const Tovk::BulletRigidBody* a,
                                 const Tovk::BulletRigidBody* b, float step)
{
    std::vector<float> forces;
    btCollisionDispatcher* dispatcher = physics.mDispatcher;
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        const bool pair = (manifold->getBody0() == a->getBody() && manifold->getBody1() == b->getBody()) ||
                          (manifold->getBody0() == b->getBody() && manifold->getBody1() == a->getBody());
        if (!pair)
            continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            forces.push_back(manifold->getContactPoint(p).getAppliedImpulse() / step);
    }
    return forces;
}
} // namespace

TEST_F(GameplayWorldCombat, EveryContactPointReachesBothActorsOnceWithTheSameForce)
{
    rig->writeData("physics/box.xml", kBoxBody);
    auto makeBox = [&](vec3 at)
    {
        auto* box = new tProbe();
        box->setPhysicsFilename("physics/box.xml");
        box->setPosition(at);
        world->addActor(box);
        box->getBone()->wake();
        return box;
    };
    // Two boxes just touching, high above the ground, flying into each other.
    tProbe* lower = makeBox(vec3(0.0f, 80.0f, 0.0f));
    tProbe* upper = makeBox(vec3(0.0f, 80.95f, 0.0f));
    lower->getBone()->setLinearVelocity(btVector3(0.0f, 10.0f, 0.0f));
    upper->getBone()->setLinearVelocity(btVector3(0.0f, -10.0f, 0.0f));
    Tovk::PhysicsWorld* physics = world->getPhysicsWorld();
    ASSERT_NE(physics, nullptr);
    physics->step(2.0f / 60.0f, 2);
    lower->contacts.clear();
    upper->contacts.clear();

    // A step of no time: the force is taken over 0.015 s instead of dividing by zero.
    world->handlePhysicsContacts(0.0f);
    const std::vector<float> expected = contactForces(*physics, lower->getBone(), upper->getBone(), 0.015f);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(lower->contacts.size(), expected.size());
    ASSERT_EQ(upper->contacts.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_FLOAT_EQ(lower->contacts[i].mForce, upper->contacts[i].mForce);
        EXPECT_EQ(lower->contacts[i].mOther, upper);
        EXPECT_EQ(upper->contacts[i].mOther, lower);
    }
    float sum = 0.0f;
    float reported = 0.0f;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        sum += expected[i];
        reported += lower->contacts[i].mForce;
    }
    EXPECT_FLOAT_EQ(reported, sum);
    EXPECT_GT(sum, 0.0f);
}

TEST_F(GameplayWorldCombat, AContactWithGroundThatBelongsToNoActorNamesNoOther)
{
    rig->writeData("physics/box.xml", kBoxBody);
    auto* box = new tProbe();
    box->setPhysicsFilename("physics/box.xml");
    box->setPosition(vec3(0.0f, 60.0f, 0.0f));
    world->addActor(box);
    Tovk::PhysicsWorld* physics = world->getPhysicsWorld();
    ASSERT_NE(physics, nullptr);
    // A bare body of no actor under the box.
    btBoxShape slabShape(btVector3(4.0f, 0.5f, 4.0f));
    btRigidBody slab(0.0f, nullptr, &slabShape);
    slab.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 59.2f, 0.0f)));
    physics->mDynamicsWorld->addRigidBody(&slab);
    box->getBone()->wake();
    physics->step(1.0f / 60.0f, 1);
    box->contacts.clear();

    world->handlePhysicsContacts(1.0f / 60.0f);
    physics->mDynamicsWorld->removeRigidBody(&slab);
    ASSERT_FALSE(box->contacts.empty());
    for (const sContact& contact : box->contacts)
        EXPECT_EQ(contact.mOther, nullptr);
}

TEST_F(GameplayWorldCombat, BulletTimeSlowsTheWorldForItsSecondsThenEnds)
{
    world->bulletTimeStart(0.25f);
    EXPECT_TRUE(world->isBulletTime());
    EXPECT_FLOAT_EQ(world->getTimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(world->mBulletTimeScale, 0.1f);
    rig->steps(2, 0.1f);
    EXPECT_TRUE(world->isBulletTime());
    rig->step(0.1f);
    EXPECT_FALSE(world->isBulletTime());
    EXPECT_FLOAT_EQ(world->getTimeScale(), 1.0f);

    world->bulletTimeStartSchedule(0.016f);
    EXPECT_FLOAT_EQ(world->mBulletTimeRemaining, 3.0f) << "the scheduled one lasts 3 s";
    world->bulletTimeEnd();
    EXPECT_FALSE(world->isBulletTime());
    EXPECT_FLOAT_EQ(world->mBulletTimeRemaining, 0.0f);
    EXPECT_FLOAT_EQ(world->mBulletTimeScale, 1.0f);
    EXPECT_FLOAT_EQ(world->getTimeScale(), 1.0f);
}

TEST_F(GameplayWorldCombat, TheCameraShakesOnlyForWhatIsInView)
{
    world->mShakeStrength = 0.0f;
    world->mShakeDecay = 0.0f;
    // Thousands of units away a blast is too small to see from anywhere.
    vec3 far = world->mViewTestPosition + vec3(5000.0f, 0.0f, 5000.0f);
    EXPECT_FALSE(world->cameraShake(2.0f, 7.0f, far));
    EXPECT_FLOAT_EQ(world->mShakeStrength, 0.0f);
    EXPECT_FLOAT_EQ(world->mShakeDecay, 0.0f);

    vec3 near = world->mViewTestPosition;
    EXPECT_TRUE(world->cameraShake(2.0f, 7.0f, near));
    EXPECT_FLOAT_EQ(world->mShakeStrength, 2.0f);
    EXPECT_FLOAT_EQ(world->mShakeDecay, 7.0f);
}

TEST_F(GameplayWorldCombat, AnExplosionShakesByItsLevelWhereverItIs)
{
    const struct
    {
        int level;
        float strength;
        float decay;
    } cases[] = {{2, 1.5f, 9.0f}, {3, 2.5f, 12.0f}, {4, 3.5f, 15.0f}, {1, 1.0f, 6.0f}, {5, 1.0f, 6.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        world->mShakeStrength = 0.0f;
        world->explosion(vec3(9000.0f, 0.0f, 9000.0f), c.level, 0.0f);
        EXPECT_FLOAT_EQ(world->mShakeStrength, c.strength);
        EXPECT_FLOAT_EQ(world->mShakeDecay, c.decay);
    }
}

TEST_F(GameplayWorldCombat, ASecondChargeBetweenTheSameMeshesOnlyRefreshesItsTime)
{
    tProbe* a = addProbe(vec3());
    tProbe* b = addProbe(vec3(3.0f, 0.0f, 0.0f));
    tProbe* c = addProbe(vec3(6.0f, 0.0f, 0.0f));
    world->createElectricCharge(a, b, 1.0f);
    world->createElectricCharge(b, a, 2.5f);
    ASSERT_EQ(world->mElectricCharges.size(), 1u);
    EXPECT_FLOAT_EQ(world->mElectricCharges[0].mSeconds, 2.5f);
    world->createElectricCharge(a, c, 1.0f);
    EXPECT_EQ(world->mElectricCharges.size(), 2u);
}

TEST_F(GameplayWorldCombat, ADestroyableIsOnTheHealthBarListOnce)
{
    tProbe* a = addProbe(vec3());
    const size_t before = world->mHpBarList.size();
    world->addToHpComponentUpdateList(a);
    world->addToHpComponentUpdateList(a);
    world->addToHpComponentUpdateList(nullptr);
    size_t entries = 0;
    for (const auto& entry : world->mHpBarList)
        entries += entry.get() == a ? 1u : 0u;
    EXPECT_EQ(entries, 1u);
    EXPECT_LE(world->mHpBarList.size(), before + 1);
}

TEST_F(GameplayWorldCombat, ZombiesAreTunedToTheZombieDifficultyOfTheCurrentMap)
{
    // The map is found by its place in the list, which the current map's id names.
    rig->userData->enterMap(0);
    sMapData* map = rig->gameData->getMapByIndex(0);
    ASSERT_NE(map, nullptr);
    // Attack damage 20 and health 100; factors applied as x + x * (factor - 1), truncated.
    const struct
    {
        int difficulty;
        int damage;
        int health;
    } cases[] = {{0, 20, 100}, {1, 30, 125}, {2, 50, 270}, {3, 57, 270}, {4, 20, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.difficulty);
        map->mZombieDifficulty = c.difficulty;
        auto* zombie = new cActorZombie();
        zombie->setAttackDamage(20);
        zombie->setHealth(100);
        world->tuneActorForDifficulty(zombie);
        EXPECT_EQ(zombie->getAttackDamage(), c.damage);
        EXPECT_EQ(zombie->getHealth(), c.health);
        EXPECT_EQ(zombie->getMaxHealth(), c.health);
        delete zombie;
    }
    map->mZombieDifficulty = 3;
    auto* prop = new tProbe();
    prop->setHealth(100);
    world->tuneActorForDifficulty(prop);
    EXPECT_EQ(prop->getHealth(), 100) << "only zombies";
    delete prop;
}

// A ball and a grenade of the bullet factory fly into a wall of no actor in the world's own frames:
// the contact on the physics worker finishes each, the world applies its impact and releases it in
// the body's step, and the frames after it go on with later shots that do the same.
TEST_F(GameplayWorldCombat, ABallOrGrenadeThatHitsAWallIsReleasedAndTheFramesGoOn)
{
    rig->writeData("models/Projectiles/ball.xml",
                   R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    Tovk::PhysicsWorld* physics = world->getPhysicsWorld();
    ASSERT_NE(physics, nullptr);
    btBoxShape wallShape(btVector3(0.5f, 6.0f, 6.0f));
    btRigidBody wall(0.0f, nullptr, &wallShape);
    wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(6.0f, 30.0f, 0.0f)));
    physics->mDynamicsWorld->addRigidBody(&wall);

    tProbe* shooter = addProbe(vec3(-10.0f, 30.0f, 0.0f));
    int ints[2] = {12, 1};
    float floats[2] = {60.0f, 4.0f};
    const eBulletTypes::Enum types[] = {eBulletTypes::Slow, eBulletTypes::Grenade, eBulletTypes::Slow,
                                        eBulletTypes::Grenade};
    for (eBulletTypes::Enum type : types)
    {
        SCOPED_TRACE(type);
        world->mPlayState = ePlayState::Running;
        // 5.8 units to the wall's face at 20 units a second: about 0.3 s.
        world->createBullet(type, shooter, vec3(0.0f, 30.0f, 0.0f), vec3(-1.0f, 0.0f, 0.0f), 20.0f, ints,
                            floats);
        ASSERT_FALSE(world->mProjectiles.empty());
        const Tovk::weak_ptr<cActorProjectile> shot = world->mProjectiles.back();
        ASSERT_NE(shot.get(), nullptr);
        ASSERT_NE(shot->getBone(), nullptr);
        int frames = 0;
        while (shot.get() && frames < 120)
        {
            rig->step();
            ++frames;
        }
        EXPECT_EQ(shot.get(), nullptr) << "still flying after " << frames << " frames";
        // Well before its range of 60 or its fuse of 5 s would end a ball that missed.
        EXPECT_LT(frames, 40);
        rig->steps(30);
    }
    world->mExplosionQueue.clear();
    physics->mDynamicsWorld->removeRigidBody(&wall);
    EXPECT_TRUE(shooter->hits.empty()) << "the wall was hit, not the shooter";
}
