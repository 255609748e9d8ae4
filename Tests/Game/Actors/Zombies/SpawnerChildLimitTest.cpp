// A spawner on the real test ground makes as many zombies as its child limit and no more, whatever
// else stands in the world.

#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

std::vector<cActorZombie*> zombiesOf(cGameWorldFreeRoam& world)
{
    std::vector<cActorZombie*> zombies;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : world.getActors())
        if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor.get()))
            zombies.push_back(zombie);
    return zombies;
}

TEST(SpawnerChildLimit, ALimitOfThreeMakesThreeAndNoMore)
{
    testsupport::GameplayWorldRig rig("childlimit");
    cGameWorldFreeRoam* world = &rig.makeWorld();
    world->setVirtualizationOn(false);
    // The map's own spawners make their zombies in the first frame; only the spawner added here counts.
    world->setPlayState(ePlayState::PreStart);
    rig.step();
    const std::vector<cActorZombie*> before = zombiesOf(*world);
    auto madeHere = [&]
    {
        int count = 0;
        for (cActorZombie* zombie : zombiesOf(*world))
            count += std::find(before.begin(), before.end(), zombie) == before.end() ? 1 : 0;
        return count;
    };

    auto* area = new cActorZombieSpawnerArea();
    area->setPosition(Tovk::vec3(0.0f, world->getGroundHeight(0.0f, 30.0f), 30.0f));
    area->setScaleMod(Tovk::vec3(20.0f, 1.0f, 8.0f));
    area->setSpawnTemplate("ZombieWalker");
    area->setChildLimit(3);
    rig.addActor(area);
    world->setPlayState(ePlayState::PreStart);
    rig.step();
    EXPECT_EQ(madeHere(), 3);

    // Enabled again and run for two seconds of play, a spent spawner makes nothing more.
    area->activate(0, nullptr);
    for (int frame = 0; frame < 120; ++frame)
    {
        world->setPlayState(ePlayState::Running);
        rig.step();
    }
    EXPECT_EQ(madeHere(), 3);
}

} // namespace
