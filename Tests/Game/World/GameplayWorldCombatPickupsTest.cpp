// The gameplay world with the player's vehicle: crate pickups, weapon pickups, nitro, the knock-back
// of a zombie's blow, the ownership of rockets, and a zombie's death with its body and statistics.

#include "GameplayWorldCombatRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cUserData.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/ePlayState.h"

using namespace combattest;
using Tovk::vec3;

namespace
{
/// A zombie's stand-in that charges along +x.
class tCharger : public tProbe
{
public:
    // The side code makes this probe count as a zombie; the class does not derive from
    // cActorZombie, so code that looks for that class will not find it.
    tCharger() : tProbe(vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie) {}
    // A unit vector along x keeps the expected push simple: the impulse goes wholly into x, and
    // its size is not scaled by the zombie's speed.
    void getVelocityVector(vec3& velocity) override { velocity = vec3(1.0f, 0.0f, 0.0f); }
};

// An actor that has been released may still stand in the world's list, so the state is tested as
// well as the class.
template <class T> int countActors(Tovk::cGameWorld& world)
{
    int count = 0;
    for (const auto& actor : world.getActors())
        if (Tovk::dyn_cast<T>(actor.get()) && actor->getWorldState() == Tovk::eActorWorldState::InWorld)
            ++count;
    return count;
}

class GameplayWorldCombatVehicle : public GameplayWorldCombat
{
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since it makes the world that is asked for the vehicle
        // on the next line.
        GameplayWorldCombat::SetUp();
        vehicle = world->getPlayerVehicle(0);
    }

    // Borrowed from the world and never deleted here. Tests that use it assert first that it is
    // not null.
    cActorVehicle* vehicle = nullptr;
};
} // namespace

TEST_F(GameplayWorldCombatVehicle, ACrateFillsTheVehicleAndFliesToIt)
{
    ASSERT_NE(vehicle, nullptr);
    tProbe* crate = addProbe(vec3(4.0f, 3.0f, 5.0f));
    // The flying copies are recognised below by this file name, so it must be set before the first
    // pickup.
    crate->setRenderModelFilename("models/props/crate.r3d");

    const int ammo = vehicle->getAmmo();
    const int maxAmmo = vehicle->getMaxAmmo();
    // The pickup adds a share of the maximum, not of what is left, and stops at the maximum. With
    // a maximum of 100, 30 rounds become 80 and 70 become 100.
    world->ammoPickup(0.5f, crate);
    EXPECT_EQ(vehicle->getAmmo(), std::min(ammo + maxAmmo / 2, maxAmmo));

    vehicle->setHealth(1000);
    // Damage makes room for the health pickup. How much of the 400 gets through is left to the
    // vehicle, so the health is read back and merely has to be lower.
    world->addDamage(vehicle, nullptr, 400, vehicle->getPosition(), true);
    const int health = vehicle->getHealth();
    ASSERT_LT(health, 1000);
    // A quarter of 1000 is 250, so a health of 600 would become 850; above 750 the cap of 1000
    // takes over.
    world->healthPickup(0.25f, crate);
    EXPECT_EQ(vehicle->getHealth(), std::min(health + 250, 1000));

    int copies = 0;
    // The crate itself is a probe and not a cActorPickable, so what is counted here are the copies
    // made by the two pickups. They are found at the crate's z of 5, since no frame has moved them
    // yet.
    for (const auto& actor : world->getActors())
        if (auto* pickable = Tovk::dyn_cast<cActorPickable>(actor.get()))
        {
            ++copies;
            EXPECT_EQ(pickable->getRenderModelFilename(), "models/props/crate.r3d");
            EXPECT_FLOAT_EQ(pickable->getPosition().z, 5.0f);
        }
    EXPECT_EQ(copies, 2) << "one flying copy per pickup";
}

TEST_F(GameplayWorldCombatVehicle, APickedWeaponIsMountedOnTheVehicle)
{
    ASSERT_NE(vehicle, nullptr);
    // No frame runs before the check, so the call itself must mount the weapon, however far away
    // the position is.
    world->pickableWeaponPicked(2, vec3(900.0f, 0.0f, 900.0f));
    EXPECT_EQ(vehicle->getWeaponId(), 2);
}

TEST_F(GameplayWorldCombatVehicle, ANitroGivesItsLifeTimeOnlyToThePlayersOwnCar)
{
    ASSERT_NE(vehicle, nullptr);
    auto* nitro = new cActorNitro();
    nitro->setLifeTime(1.0f);
    nitro->setPosition(vec3(0.0f, 5.0f, 0.0f));
    world->addActor(nitro);
    tProbe* stranger = addProbe(vec3());

    // Starting from zero means that the 1.0 at the end can come from the nitro's life time alone.
    vehicle->setNitroTime(0.0f, 0);
    // The first argument is the trigger and the second is whoever entered it. Neither a stranger
    // in the nitro nor the same pair in reverse order may give nitro time.
    world->onTriggerHit(nitro, stranger);
    world->onTriggerHit(vehicle, nitro);
    EXPECT_FLOAT_EQ(vehicle->getNitroTime(), 0.0f) << "a nitro first, then the car itself";
    world->onTriggerHit(nitro, vehicle);
    EXPECT_FLOAT_EQ(vehicle->getNitroTime(), 1.0f);
}

TEST_F(GameplayWorldCombatVehicle, AZombiesBlowThrowsTheVehicleButTheVehiclesBlowsThrowNothing)
{
    ASSERT_NE(vehicle, nullptr);
    Tovk::BulletRigidBody* chassis = vehicle->getBone();
    ASSERT_NE(chassis, nullptr);
    auto* zombie = new tCharger();
    // The zombie stands 2 units on the -x side, so its charge along +x points at the vehicle.
    zombie->setPosition(vehicle->getPosition() - vec3(2.0f, 0.0f, 0.0f));
    world->addActor(zombie);
    vehicle->setHealth(100000);

    // The chassis must be at rest, because the check at the end takes its whole velocity as
    // impulse over mass.
    chassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // The target comes first and the attacker second: here the car strikes the zombie and must
    // feel no recoil.
    world->addDamage(zombie, vehicle, 5, zombie->getPosition(), true);
    EXPECT_FLOAT_EQ(chassis->getLinearVelocity().x(), 0.0f);

    // An impulse of 250 along the zombie's charge.
    world->addDamage(vehicle, zombie, 1, vehicle->getPosition(), true);
    // A chassis of mass 1000 would move at 0.25. The damage of 1 does not enter the expected
    // speed.
    EXPECT_NEAR(chassis->getLinearVelocity().x(), 250.0f / chassis->getMass(), 1e-3f);
}

TEST_F(GameplayWorldCombatVehicle, ARocketAtThePlayersVehicleIsNobodysAndOneAimedElsewhereNeverHitsIt)
{
    ASSERT_NE(vehicle, nullptr);
    rig->writeData("models/gameobjects/ball.xml",
                   R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    // createBullet makes nothing in states such as PreStart or Garage, so the state is set before
    // the rockets are asked for.
    world->mPlayState = ePlayState::Running;
    tProbe* zombie = addProbe(vec3(20.0f, 60.0f, 0.0f), vec3(1.0f, 1.0f, 1.0f), eSideCode::Zombie);
    int ints[2] = {50, 0};
    float floats[2] = {100.0f, 4.0f};
    // The second argument is the target, not the shooter, and the direction points away from it,
    // back along the flight.
    world->createBullet(eBulletTypes::Rocket, vehicle, vec3(20.0f, 60.0f, 0.0f), vec3(1.0f, 0.0f, 0.0f),
                        60.0f, ints, floats);
    world->createBullet(eBulletTypes::Rocket, zombie, vec3(0.0f, 60.0f, 0.0f), vec3(-1.0f, 0.0f, 0.0f), 60.0f,
                        ints, floats);
    // Projectiles are kept in the order of their creation, which is what ties index 0 to the
    // vehicle's rocket and index 1 to the zombie's.
    ASSERT_EQ(world->mProjectiles.size(), 2u);
    cActorProjectile* atVehicle = world->mProjectiles[0].get();
    cActorProjectile* atZombie = world->mProjectiles[1].get();
    // The owner follows from the target: a rocket at the player's vehicle has none, and one at
    // anything else belongs to the vehicle.
    EXPECT_EQ(atVehicle->mOwner.get(), nullptr);
    EXPECT_EQ(atZombie->mOwner.get(), static_cast<cActorDestroyable*>(vehicle));

    const int health = vehicle->getHealth();
    // The rocket meets its own owner here, so neither direct damage nor an explosion may follow.
    world->bulletImpact(atZombie, vehicle);
    EXPECT_EQ(vehicle->getHealth(), health);
    EXPECT_TRUE(world->mExplosionQueue.empty()) << "no blast either";
}

TEST_F(GameplayWorldCombatVehicle, AZombieKilledWithoutARagdollStillCountsAndLeavesNoBody)
{
    world->mPlayState = ePlayState::Running;
    auto* zombie = new cActorZombie();
    zombie->setPosition(vec3(10.0f, 0.0f, 10.0f));
    world->addActor(zombie);
    // Both numbers are baselines, so the test does not depend on what the level starts with.
    const int kills = world->getKillCount();
    const int ragdolls = countActors<cActorRagdoll>(*world);

    // The last two flags are true here and false in the second call, and the ragdoll appears with
    // the second call alone.
    world->zombieDied(zombie, false, true, true);
    EXPECT_EQ(world->getKillCount(), kills + 1);
    EXPECT_EQ(countActors<cActorRagdoll>(*world), ragdolls);

    // Reporting the same zombie again raises the count again: the kill count goes by calls and
    // does not look for duplicates.
    world->zombieDied(zombie, false, false, false);
    EXPECT_EQ(world->getKillCount(), kills + 2);
    EXPECT_EQ(countActors<cActorRagdoll>(*world), ragdolls + 1);
}

TEST_F(GameplayWorldCombatVehicle, AZombieThatHurtsTheCarOnlyDoesSoWhenTheCarKillsIt)
{
    ASSERT_NE(vehicle, nullptr);
    auto* zombie = new cActorZombie();
    zombie->setHitDamage(7);
    zombie->setPosition(vec3(10.0f, 0.0f, 10.0f));
    world->addActor(zombie);
    vehicle->setHealth(1000);

    // The two calls differ in the first flag alone, which says whether the car made the kill. The
    // zombie's hit damage reaches the car just when it is true.
    world->zombieDied(zombie, false, true, false);
    EXPECT_EQ(vehicle->getHealth(), 1000);
    world->zombieDied(zombie, true, true, false);
    EXPECT_LT(vehicle->getHealth(), 1000);
}

TEST_F(GameplayWorldCombatVehicle, APortalToAnOpenMapKeepsTheDriveAndTravels)
{
    ASSERT_NE(vehicle, nullptr);
    const int from = rig->userData->getCurrentMap();
    // A negative number and a map that is not unlocked are both refused without a trace: the
    // current map stays and no level change is reported.
    world->enterPortal(-1);
    world->enterPortal(77);
    EXPECT_EQ(rig->userData->getCurrentMap(), from) << "no such map is open";
    EXPECT_EQ(rig->callback.nextLevels, 0);

    rig->userData->unlockFreeroamMap(77);
    // An unusual health makes the saved value easy to tell from a default when it is read back
    // below.
    vehicle->setHealth(345);
    world->enterPortal(77);
    EXPECT_EQ(rig->userData->getCurrentMap(), 77);
    EXPECT_EQ(rig->callback.nextLevels, 1);
    int health = 0;
    eWeaponTypes::Enum weapon = eWeaponTypes::MachineGun;
    int ammo = 0;
    rig->userData->getFreeroamState(health, weapon, ammo);
    EXPECT_EQ(health, 345);
    EXPECT_EQ(ammo, vehicle->getAmmo());
}

TEST_F(GameplayWorldCombatVehicle, ATeslaOrbShocksTheZombieItHitsAndASplashThrowsFourDrops)
{
    rig->writeData("physics/ball.xml", R"(<Body><Shape type="sphere" mass="1" radius="0.2"/></Body>)");
    auto* zombie = new cActorZombie();
    zombie->setPosition(vec3(3.0f, 60.0f, 3.0f));
    world->addActor(zombie);
    auto* orb = new cActorTeslaProjectile();
    orb->setPhysicsFilename("physics/ball.xml");
    orb->setPosition(vec3(3.0f, 60.0f, 2.0f));
    world->addActor(orb);
    // The orb is built by hand instead of by createBullet, so the fields that bulletImpact reads
    // have to be filled here.
    orb->mKind = eImpactKind::Tesla;
    orb->mDamage = 12;
    orb->mExtraValue = 3;
    world->bulletImpact(orb, zombie);
    // The orb's damage of 12 becomes the shock's damage and its extra value of 3 the shock's
    // level, while the generation is 0 for the zombie that the orb hits directly.
    EXPECT_FLOAT_EQ(zombie->mShockTime, 0.1f);
    EXPECT_FLOAT_EQ(zombie->mShockDuration, 0.1f);
    EXPECT_EQ(zombie->mShockDamage, 12);
    EXPECT_EQ(zombie->mShockLevel, 3);
    EXPECT_EQ(zombie->mShockGeneration, 0);

    cMeshParticleSystem* particles = world->getMeshParticles();
    ASSERT_NE(particles, nullptr);
    const size_t drops = particles->getParticles().size();
    auto* ball = new cActorSlowProjectile();
    ball->setPhysicsFilename("physics/ball.xml");
    ball->setPosition(vec3(9.0f, 60.0f, 9.0f));
    world->addActor(ball);
    ball->mKind = eImpactKind::Ball;
    // The owner is an ordinary zombie, so the impact must splash without hatching anything.
    ball->mOwner = zombie;
    // Counted after the ball has been added, so that the ball itself does not show up as a
    // difference.
    const size_t actors = world->getActors().size();
    // A null second argument stands for an impact on something that is no actor; the four drops
    // are thrown all the same.
    world->bulletImpact(ball, nullptr);
    EXPECT_EQ(particles->getParticles().size(), drops + 4);
    EXPECT_EQ(world->getActors().size(), actors) << "only a corrosive boss's ball may hatch a zombie";
}
