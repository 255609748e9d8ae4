// Pickups in the world of a drive: collected by touch and remembered per map, a full chest
// inventory, crates broken by the vehicle, the gem's first second and the gem spawner.

#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Pickups/cActorGemSpawner.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Pickups/cActorSupplyCrate.h"

#include "Core/object/dyn_cast.h"
#include "Core/object/weak_ptr.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <LinearMath/btVector3.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using Tovk::vec3;

namespace
{
// A sixteenth of a second is exact in binary floating point, so repeated steps add up without
// rounding: 16 steps make exactly 1 s and 8 make exactly 0.5 s. The tests below that look at an
// age of exactly 1 s or a timer of exactly 0 depend on this.
constexpr float kFrame = 0.0625f;

// Each test gets a running drive of its own. The usual path is to put a pickup into the world with
// add, hold it by a weak pointer, hand it a contact with touch, step the rig and then ask inWorld
// what became of it.
class Pickups : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<testsupport::GameplayWorldRig>("pickups");
        world = &rig->makeWorld();
        world->setPlayState(ePlayState::Running);
        // May be null, so the tests that use the vehicle assert it first. Like the world, it is
        // borrowed from the rig and must not be used after TearDown.
        vehicle = world->getPlayerVehicle(0);
        map = rig->userData->getCurrentMap();
    }
    void TearDown() override { rig.reset(); }

    // Type, model, UID and position have to be set before the actor enters the world: a
    // collectable is expected to know right after this call, without a step, whether its UID was
    // collected before. The pointer comes back with its own type, so a new actor can be passed in
    // directly.
    template <class T> T* add(T* pickup, const char* model, int uid = 0)
    {
        pickup->setRenderModelFilename(model);
        pickup->setUID(uid);
        pickup->setVirtualizationEnabled(false);
        pickup->setPosition(vec3(30.0f, world->getGroundHeight(30.0f, 30.0f), 30.0f));
        rig->addActor(pickup);
        return pickup;
    }

    // Calls the hit handler directly with an empty collision info, so no test has to drive the car
    // onto the pickup. A gem or collectable shows the outcome only after the next step.
    void touch(Tovk::cActor& pickup)
    {
        cCollisionInfo info;
        pickup.handleHit(info, vehicle);
    }

    // A pickup that is gone may be deleted already or still be held in another world state; both
    // count as gone, and the pointer is tested first.
    static bool inWorld(const Tovk::weak_ptr<Tovk::cActor>& actor)
    {
        return actor.get() && actor->getWorldState() == Tovk::eActorWorldState::InWorld;
    }

    // Compares the name of the actor's own class, so actors of derived classes are not counted.
    int count(const char* className)
    {
        int n = 0;
        for (const auto& actor : world->getActors())
            if (actor && actor->getWorldState() == Tovk::eActorWorldState::InWorld && actor->getClass() &&
                actor->getClass()->getName() == className)
                ++n;
        return n;
    }

    std::unique_ptr<testsupport::GameplayWorldRig> rig;
    cGameWorldFreeRoam* world = nullptr;
    cActorVehicle* vehicle = nullptr;
    int map = 0;
};

TEST_F(Pickups, AGemIsCollectedByTouchOnlyAfterItsFirstSecond)
{
    ASSERT_NE(vehicle, nullptr);
    auto* gem = new cActorGem();
    // Otherwise the gem would go by itself after its first second and the touches would prove
    // nothing.
    gem->setAutoCollect(false);
    add(gem, "models/gameobjects/gem.r3d");
    Tovk::weak_ptr<Tovk::cActor> alive(gem);
    // The last touch in this loop meets an age of 14/16 s; the step after it brings the gem to
    // 15/16 s.
    for (int frame = 0; frame < 15; ++frame) // 15/16 s
    {
        touch(*gem);
        rig->step(kFrame);
    }
    ASSERT_TRUE(inWorld(alive));
    touch(*gem);
    rig->step(kFrame); // the touch meets an age of 15/16 s
    ASSERT_TRUE(inWorld(alive));
    touch(*gem);
    rig->step(kFrame); // an age of exactly 1 s: not above it yet
    ASSERT_TRUE(inWorld(alive));
    touch(*gem);
    rig->step(kFrame); // collected; its death follows in the same update
    EXPECT_FALSE(inWorld(alive));
}

TEST_F(Pickups, AGemThatAutoCollectsGoesByItselfAfterASecond)
{
    auto* gem = add(new cActorGem(), "models/gameobjects/gem.r3d");
    Tovk::weak_ptr<Tovk::cActor> alive(gem);
    rig->steps(15, kFrame);
    EXPECT_TRUE(inWorld(alive));
    // 18 steps in all, 18/16 = 1.125 s, and no touch at any point.
    rig->steps(3, kFrame);
    EXPECT_FALSE(inWorld(alive));
}

TEST_F(Pickups, ACollectedGemStaysGoneOnItsMapAndTimeBonusesComeBack)
{
    ASSERT_NE(vehicle, nullptr);
    struct
    {
        int type;
        bool remembered;
    } const cases[] = {
        {eCollectableType::Gem, true},
        {eCollectableType::Time1min, false},
    };
    // Raised before each case, giving 701 and 702, so what is remembered of the gem cannot affect
    // the time bonus.
    int uid = 700;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto* collectable = new cActorCollectable();
        collectable->setCollectableType(c.type);
        add(collectable, "models/gameobjects/gem.r3d", ++uid);
        Tovk::weak_ptr<Tovk::cActor> alive(collectable);
        touch(*collectable);
        rig->steps(2, kFrame);
        EXPECT_FALSE(inWorld(alive));
        EXPECT_EQ(rig->userData->isActorInSet(map, uid), c.remembered);

        // The map loaded again: the same actor from the level.
        auto* again = new cActorCollectable();
        again->setCollectableType(c.type);
        // The same UID as before, since the set of collected actors is looked up by map and UID.
        add(again, "models/gameobjects/gem.r3d", uid);
        EXPECT_EQ(again->isCollectedBefore(), c.remembered);
        // A remembered collectable does not even get a render node.
        EXPECT_EQ(again->getNode() == nullptr, c.remembered);
        Tovk::weak_ptr<Tovk::cActor> second(again);
        rig->steps(2, kFrame);
        EXPECT_EQ(inWorld(second), !c.remembered);
    }
}

TEST_F(Pickups, ALootChestWaitsWhileEveryChestSlotIsTaken)
{
    ASSERT_NE(vehicle, nullptr);
    // Fills the slots first; each of the three chests must find room.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig->userData->addChest(sChestSlot::Normal, 0.0f));
    auto* chest = add(new cActorLootChest(), "models/gameobjects/loot_chest.r3d", 801);
    Tovk::weak_ptr<Tovk::cActor> alive(chest);
    touch(*chest);
    rig->steps(2, kFrame);
    EXPECT_TRUE(inWorld(alive));
    // Health and the remembered set are both untouched, so the refused chest can still be
    // collected later.
    EXPECT_EQ(chest->getHealth(), cActorGem::kPickupHealth);
    EXPECT_FALSE(rig->userData->isActorInSet(map, 801));
}

TEST_F(Pickups, CratesBreakOnlyForAMovingVehicleAndTheAmmoCrateOnlyBelowFullAmmunition)
{
    ASSERT_NE(vehicle, nullptr);
    vehicle->createTurretById(0);
    Tovk::BulletRigidBody* chassis = vehicle->getBone();
    ASSERT_NE(chassis, nullptr);
    struct
    {
        const char* what;
        bool healthCrate;
        float speed;
        bool fullAmmo;
        bool broken;
    } const cases[] = {
        {"ammo, full load", false, 3.0f, true, false},
        {"ammo, half load", false, 3.0f, false, true},
        {"ammo, half load, crawling", false, 0.5f, false, false},
        {"health", true, 3.0f, true, true},
        {"health, crawling", true, 0.5f, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Tops up first, because the crate of the case before may have changed the load; half a
        // load is then taken off where the case asks for it.
        vehicle->addAmmo(vehicle->getMaxAmmo());
        if (!c.fullAmmo)
            vehicle->addAmmo(-vehicle->getMaxAmmo() / 2);
        // The casts give both branches one common pointer type, which the conditional operator
        // needs.
        cActorDestroyable* crate = c.healthCrate ? static_cast<cActorDestroyable*>(new cActorHpCrate())
                                                 : static_cast<cActorDestroyable*>(new cActorAmmoCrate());
        add(crate, "models/props/crate.r3d");
        Tovk::weak_ptr<Tovk::cActor> alive(crate);
        // (0.6, 0.8) has length 1, so the horizontal speed is exactly c.speed: 3 gives (1.8, 2.4).
        chassis->setLinearVelocity(btVector3(c.speed * 0.6f, 0.0f, c.speed * 0.8f));
        cCollisionInfo info;
        crate->handleHit(info, vehicle);
        // The speed matters only during the hit; stopping the chassis keeps the car from driving
        // on during the steps.
        chassis->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
        rig->steps(2, kFrame);
        EXPECT_EQ(!inWorld(alive), c.broken);
        // An unbroken crate is taken out by hand, as the next case puts its crate on the same
        // spot.
        if (inWorld(alive))
            world->releaseActor(crate);
        rig->step(kFrame);
    }
}

TEST_F(Pickups, TheSpawnerThrowsItsGemsEveryTimeItIsCalledAndTheyMustBeTouched)
{
    auto* spawner = new cActorGemSpawner();
    spawner->setGems(3);
    spawner->setUID(900);
    spawner->setPosition(vec3(30.0f, world->getGroundHeight(30.0f, 30.0f) + 1.0f, 30.0f));
    rig->addActor(spawner);
    const int before = count("cActorGem");
    spawner->activate(0, nullptr);
    // Counted without a step in between: the gems are in the world as soon as activate returns.
    EXPECT_EQ(count("cActorGem"), before + 3);
    EXPECT_TRUE(spawner->isUsed());
    EXPECT_TRUE(rig->userData->isActorInSet(map, 900));
    // Being used and remembered does not stop the spawner from throwing again.
    spawner->activate(0, nullptr);
    EXPECT_EQ(count("cActorGem"), before + 6);
    rig->steps(32, kFrame); // 2 s: thrown gems do not collect themselves
    EXPECT_EQ(count("cActorGem"), before + 6);
}

TEST_F(Pickups, ACrateCopyFliesToTheVehicleShrinkingAndGoes)
{
    ASSERT_NE(vehicle, nullptr);
    auto* copy = new cActorPickable();
    copy->setRenderModelFilename("models/props/crate.r3d");
    copy->setPosition(vec3(30.0f, world->getGroundHeight(30.0f, 30.0f), 30.0f));
    rig->addActor(copy);
    Tovk::weak_ptr<Tovk::cActor> alive(copy);
    copy->startMoving(0, nullptr);
    copy->startMoving(0, nullptr); // once: the second call changes nothing
    rig->steps(9, kFrame);
    // Placed by the progress before each step: 8/16 at the ninth frame, scale 1 - 0.8 x 0.25.
    EXPECT_FLOAT_EQ(copy->getProgress(), 9.0f / 16.0f);
    EXPECT_FLOAT_EQ(copy->getScale(), 0.8f);
    // 9 + 7 = 16 steps complete the progress of 1/16 a step. The flight is then over, and the
    // copy's removal is checked one step later.
    rig->steps(7, kFrame);
    EXPECT_FALSE(copy->isMoving());
    rig->step(kFrame);
    EXPECT_FALSE(inWorld(alive));
}

TEST_F(Pickups, ANitroCanisterHidesAndComesBack)
{
    ASSERT_NE(vehicle, nullptr);
    auto* nitro = new cActorNitro();
    nitro->setRenderModelFilename("models/gameobjects/nitro.r3d");
    nitro->setPhysicsFilename("models/gameobjects/gem.xml");
    nitro->setReturnTime(0.5f); // a whole number of frames: the timer lands on exactly 0
    nitro->setPosition(vec3(30.0f, world->getGroundHeight(30.0f, 30.0f), 30.0f));
    rig->addActor(nitro);
    cCollisionInfo info;
    nitro->handleHit(info, vehicle);
    rig->step(kFrame);
    EXPECT_FLOAT_EQ(nitro->getReturnTimer(), 0.5f - kFrame);
    ASSERT_NE(nitro->getBone(), nullptr);
    // While hidden, the canister keeps its body and parks it far below the ground.
    EXPECT_FLOAT_EQ(nitro->getBone()->getMatrixNow().getOrigin().y(), -5000.0f);
    // Seven of these steps run the remaining 0.4375 s down to 0; the eighth shows that the timer
    // stays there instead of going negative.
    rig->steps(8, kFrame);
    EXPECT_FLOAT_EQ(nitro->getReturnTimer(), 0.0f);
    EXPECT_FLOAT_EQ(nitro->getBone()->getMatrixNow().getOrigin().y(), nitro->getBaseHeight());
}

} // namespace
