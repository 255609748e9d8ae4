// The free-roam world keeps far actors of the test ground as virtual records: the pack of walkers west
// of the start leaves the live world once the car is far away and comes back, the same actors with
// the same state, when the car returns.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/physics/BulletRigidBody.h"
#include "Core/world/eActorWorldState.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cVehicleData.h"
#include "Game/World/ePlayState.h"

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <map>
#include <vector>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

const Tovk::vec3 kPackCentre(-66.0f, 0.0f, 28.0f); ///< The middle of the pack's square on the map.
constexpr float kPackRadius = 20.0f;               ///< Around the middle; the pack stands within 13.
const Tovk::vec3 kFarAway(180.0f, 0.0f, 180.0f);   ///< Over 300 units from the pack.

void putCar(tWorld& world, Tovk::vec3 at)
{
    cActorVehicle* car = world.getPlayerVehicle(0);
    const float lift = car->getVehicleData() ? car->getVehicleData()->mSpawnHeight : 1.0f;
    car->setMatrix(Tovk::vec3(at.x, world.getGroundHeight(at.x, at.z) + lift, at.z),
                   Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
    if (Tovk::BulletRigidBody* body = car->getBone())
        body->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
}

bool inPack(const cActorZombie* zombie)
{
    const Tovk::vec3 d = zombie->getPosition() - kPackCentre;
    return zombie && d.x * d.x + d.z * d.z < kPackRadius * kPackRadius;
}

/// The pack's walkers, live or virtual.
std::vector<cActorZombie*> walkers(tWorld& world)
{
    std::vector<cActorZombie*> found;
    for (const auto& actor : world.getActors())
        if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get());
            zombie && actor->getWorldState() == Tovk::eActorWorldState::InWorld && inPack(zombie))
            found.push_back(zombie);
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (auto* zombie = entry.mActive ? Tovk::dyn_cast<cActorZombie>(entry.mActor.get()) : nullptr;
            zombie && inPack(zombie))
            found.push_back(zombie);
    return found;
}

const sVirtualActor* entryOf(const tWorld& world, const Tovk::cActor* actor)
{
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (entry.mActive && entry.mActor.get() == actor)
            return &entry;
    return nullptr;
}

/// What a virtual record must give back.
struct tKept
{
    Tovk::vec3 position;
    int health;
    int maxHealth;
    cNodeTemplate* nodeTemplate;
    int zombieType;
};

} // namespace

TEST(FreeRoamVirtualActors, FarWalkersTurnVirtualAndComeBackUnchanged)
{
    GameplayWorldRig rig("freeroam-virtual");
    tWorld& world = rig.makeWorldOf<tWorld>();
    ASSERT_TRUE(world.isVirtualizationOn());
    ASSERT_NE(world.getPlayerVehicle(0), nullptr);
    world.setPlayState(ePlayState::Running);

    // Beside the pack every walker is live.
    putCar(world, kPackCentre + Tovk::vec3(16.0f, 0.0f, 0.0f));
    rig.steps(3);
    std::vector<cActorZombie*> pack = walkers(world);
    ASSERT_FALSE(pack.empty()) << "the test ground's pack west of the start";
    for (cActorZombie* zombie : pack)
        ASSERT_EQ(zombie->getWorldState(), Tovk::eActorWorldState::InWorld) << zombie->getUID();
    int bonus = 0;
    pack[0]->addDamage(30, pack[0]->getPosition(), nullptr, bonus);
    ASSERT_EQ(pack[0]->getHealth(), pack[0]->getMaxHealth() - 30);

    // Far away, each leaves the world as it stands for a record that remembers where it was.
    putCar(world, kFarAway);
    std::map<cActorZombie*, tKept> kept;
    for (int frame = 0; frame < 600 && kept.size() < pack.size(); ++frame)
    {
        rig.step();
        // Its check ends its update, so the actor stands as it was when the record was made.
        for (cActorZombie* zombie : pack)
            if (!kept.count(zombie) && entryOf(world, zombie))
                kept[zombie] = {zombie->getPosition(), zombie->getHealth(), zombie->getMaxHealth(),
                                zombie->getSpawnTemplate(), zombie->getZombieType()};
    }
    ASSERT_EQ(kept.size(), pack.size()) << "every walker turns virtual within 10 s";
    rig.steps(2); // The world's purge has taken them out.
    for (cActorZombie* zombie : pack)
    {
        const sVirtualActor* entry = entryOf(world, zombie);
        ASSERT_NE(entry, nullptr) << zombie->getUID();
        EXPECT_NE(zombie->getWorldState(), Tovk::eActorWorldState::InWorld) << zombie->getUID();
        const Tovk::vec3 at = kept[zombie].position;
        EXPECT_FLOAT_EQ(entry->mPosition.x, at.x);
        EXPECT_FLOAT_EQ(entry->mPosition.z, at.z);
        EXPECT_GT(entry->mRadius, 0.5f) << "the walker's sphere, not a point";
        EXPECT_EQ(world.getActorByUID(zombie->getUID()), zombie) << "found among the virtual actors";
    }

    // Back beside them, the same walkers return where they were with what they had.
    putCar(world, kPackCentre + Tovk::vec3(16.0f, 0.0f, 0.0f));
    std::map<cActorZombie*, bool> back;
    for (int frame = 0; frame < 10 && back.size() < pack.size(); ++frame)
    {
        rig.step();
        for (cActorZombie* zombie : pack)
        {
            if (back.count(zombie) || entryOf(world, zombie))
                continue;
            back[zombie] = true;
            const tKept& was = kept[zombie];
            EXPECT_EQ(zombie->getWorldState(), Tovk::eActorWorldState::InWorld) << zombie->getUID();
            const Tovk::vec3 at = zombie->getPosition();
            EXPECT_NEAR(at.x, was.position.x, 1e-3f) << zombie->getUID();
            EXPECT_NEAR(at.z, was.position.z, 1e-3f) << zombie->getUID();
            EXPECT_NEAR(at.y, was.position.y, 0.05f) << zombie->getUID();
            EXPECT_EQ(zombie->getHealth(), was.health) << zombie->getUID();
            EXPECT_EQ(zombie->getMaxHealth(), was.maxHealth) << zombie->getUID();
            EXPECT_EQ(zombie->getSpawnTemplate(), was.nodeTemplate) << zombie->getUID();
            EXPECT_EQ(zombie->getZombieType(), was.zombieType) << zombie->getUID();
        }
    }
    EXPECT_EQ(back.size(), pack.size()) << "every walker is back";
    EXPECT_EQ(pack[0]->getHealth(), pack[0]->getMaxHealth() - 30) << "the hit it took is kept";
    EXPECT_EQ(walkers(world).size(), pack.size()) << "none made twice";
}
