// The registration of the units, zombies, corpses and spawning areas: parents, own properties after the
// parent's whole list, and the defaults that levels read and write by name.

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

TEST(ZombieRegistration, EachClassStandsUnderItsParentWithItsOwnProperties)
{
    testsupport::GameplayWorldRig rig("zombieclasses"); // registers the game's classes
    struct tCase
    {
        const char* name;
        const char* parent;
        size_t own;
    };
    const tCase cases[] = {
        {"cActorMovingVhc", "cActorDestroyable", 3}, {"cActorZombie", "cActorMovingVhc", 16},
        {"cActorRagdoll", "cActorMesh", 0},          {"cActorZombieSpawnerArea", "cActorArea", 11},
        {"cActorZombieTrigger", "cActorArea", 2},    {"cActorSurvivalSpawnArea", "cActorArea", 1},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(c.name);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->getParent(), nullptr);
        EXPECT_EQ(record->getParent()->getName(), c.parent);
        const auto& inherited = record->getParent()->getProperties();
        const auto& properties = record->getProperties();
        ASSERT_EQ(properties.size(), inherited.size() + c.own);
        EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), properties.begin()));
        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), c.name);
    }
    // The corpse offers none of the game mesh's properties.
    std::unique_ptr<Tovk::cObject> corpse(Tovk::cClassManager::create("cActorRagdoll"));
    EXPECT_EQ(corpse->getProperty("Floats"), nullptr);
    EXPECT_EQ(corpse->getProperty("DynamicBatching"), nullptr);
}

TEST(ZombieRegistration, DefaultsReadByName)
{
    testsupport::GameplayWorldRig rig("zombiedefaults");
    struct tCase
    {
        const char* className;
        const char* property;
        const char* text;
    };
    const tCase cases[] = {
        {"cActorZombie", "HitDamage", "0"},
        {"cActorZombie", "AttackDamage", "15"},
        {"cActorZombie", "CoinsWorth", "2"},
        {"cActorZombie", "PortalID", "-1"},
        {"cActorZombie", "AttackInterval", "1.000000"},
        {"cActorZombie", "RespawnTime", "180.000000"},
        {"cActorZombie", "RagdollPhysicsFilename", "models/enemies/Zombies/zombie_basic.xml"},
        {"cActorZombie", "Health", "100"},
        {"cActorZombie", "NonWalkableArea", "true"},
        {"cActorMovingVhc", "MaxVelocity", "7.000000"},
        {"cActorMovingVhc", "Acceleration", "10.000000"},
        {"cActorMovingVhc", "TurnSpeed", "1.700000"},
        {"cActorZombieSpawnerArea", "ChildLimit", "1"},
        {"cActorZombieSpawnerArea", "SpawnChance", "100"},
        {"cActorZombieSpawnerArea", "CircleSpawn", "true"},
        {"cActorZombieSpawnerArea", "SpawnEnabled", "false"},
        {"cActorZombieSpawnerArea", "PortalID", "-1"},
        {"cActorZombieTrigger", "PortalID", "-1"},
        {"cActorSurvivalSpawnArea", "PortalID", "-1"},
    };
    for (const tCase& c : cases)
    {
        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(c.className));
        ASSERT_NE(made, nullptr);
        Tovk::cProperty* property = made->getProperty(c.property);
        ASSERT_NE(property, nullptr) << c.className << "." << c.property;
        EXPECT_EQ(property->toString(made.get()), c.text) << c.className << "." << c.property;
    }

    // A level's texts reach the zombie's fields.
    std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create("cActorZombie"));
    auto* zombie = static_cast<cActorZombie*>(made.get());
    made->getProperty("TextureVariance")->fromString(made.get(), "3");
    EXPECT_EQ(zombie->getTextureVariance(), 3) << "an unknown variance is logged and kept";
    made->getProperty("ImBoss")->fromString(made.get(), "true");
    EXPECT_TRUE(zombie->getImBoss());
    made->getProperty("ZombieType")->fromString(made.get(), "2");
    EXPECT_EQ(zombie->getZombieType(), 2);
}

} // namespace
