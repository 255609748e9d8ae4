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
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace
{

TEST(ZombieRegistration, EachClassStandsUnderItsParentWithItsOwnProperties)
{
    testsupport::GameplayWorldRig rig("zombieclasses"); // registers the game's classes
    struct tCase
    {
        const char* name;
        const char* parent;
        // How many properties the class adds itself. Inherited ones aren't counted, so 0 means
        // that its list equals its parent's.
        size_t own;
    };
    // The counts add up along the chain: a zombie has 3 + 16 = 19 properties more than
    // cActorDestroyable, and the mother, whose two charger ancestors add none, has 22. A property
    // added to a class changes its own row alone, as the rows below compare with the parent's
    // current list.
    const tCase cases[] = {
        {"cActorMovingVhc", "cActorDestroyable", 3},
        {"cActorZombie", "cActorMovingVhc", 16},
        {"cActorRagdoll", "cActorMesh", 0},
        {"cActorZombieSpawnerArea", "cActorArea", 11},
        {"cActorZombieTrigger", "cActorArea", 2},
        {"cActorSurvivalSpawnArea", "cActorArea", 1},
        {"cActorZombieCharger", "cActorZombie", 0},
        {"cActorZombieCorrosive", "cActorZombie", 0},
        {"cActorZombieExploder", "cActorZombie", 0},
        {"cActorZombieGrenadier", "cActorZombieCorrosive", 0},
        {"cActorZombieHidden", "cActorZombie", 0},
        {"cActorZombieThrower", "cActorZombie", 0},
        {"cActorZombieBoss", "cActorZombie", 0},
        {"cActorZombieYeti", "cActorZombieBoss", 0},
        {"cActorZombieBossCharger", "cActorZombieCharger", 0},
        {"cActorZombieBossCorrosive", "cActorZombieCorrosive", 1},
        {"cActorZombieBossMother", "cActorZombieBossCharger", 3},
        {"cActorZombieBossThrower", "cActorZombieThrower", 0},
        {"cActorMine", "cActorDestroyable", 4},
        {"cActorExplosion", "cActorVirtualObject", 5},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(c.name);
        ASSERT_NE(record, nullptr);
        // Fatal checks, because the lines below dereference both the record and its parent.
        ASSERT_NE(record->getParent(), nullptr);
        EXPECT_EQ(record->getParent()->getName(), c.parent);
        const auto& inherited = record->getParent()->getProperties();
        const auto& properties = record->getProperties();
        // Must come before the comparison below: std::equal takes its length from the inherited
        // list and would read past the end of a shorter one.
        ASSERT_EQ(properties.size(), inherited.size() + c.own);
        // The parent's properties come first and in the same order, so the class's own ones are
        // always the tail of the list.
        EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), properties.begin()));
        // The factory returns a plain pointer that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(c.name));
        ASSERT_NE(made, nullptr);
        // Asks the object itself, which would reveal a factory that builds a different class, such
        // as the parent, under this name.
        EXPECT_STREQ(made->getClassName(), c.name);
    }
    // The corpse offers none of the game mesh's properties.
    std::unique_ptr<Tovk::cObject> corpse(Tovk::cClassManager::create("cActorRagdoll"));
    // The table above shows that the corpse adds nothing to cActorMesh, so these names must be
    // missing from that parent's list too.
    EXPECT_EQ(corpse->getProperty("Floats"), nullptr);
    EXPECT_EQ(corpse->getProperty("DynamicBatching"), nullptr);
}

TEST(ZombieRegistration, TheEditorGroupsTheMinesAndTheMothersSettingsAndOffersTheirChoices)
{
    testsupport::GameplayWorldRig rig("zombiehints");
    // Looks a property up through the class record, without creating an object. An unknown class
    // or property gives null; otherwise the pointer refers to the attributes held by the property
    // itself.
    const auto attributes = [](const char* className, const char* property) -> const Tovk::cAttributes*
    {
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(className);
        const Tovk::cProperty* found = record ? record->getProperty(property) : nullptr;
        return found ? &found->getAttributes() : nullptr;
    };
    struct tCase
    {
        const char* className;
        const char* property;
        // The group expected in the editor; an empty text stands for a property outside any group.
        const char* group;
    } cases[] = {
        {"cActorMine", "Damage", "LandMineParams"},
        {"cActorMine", "ProxyRadius", "LandMineParams"},
        {"cActorMine", "ExplosionRadius", "LandMineParams"},
        {"cActorMine", "SetOffTime", "LandMineParams"},
        {"cActorZombieBossMother", "SpawnTemplate", "SpawnParams"},
        {"cActorZombieBossMother", "ChildLimit", "SpawnParams"},
        {"cActorZombieBossMother", "NumberOfSpawns", "SpawnParams"},
        {"cActorZombieBossCorrosive", "NumProjectiles", ""},
        {"cActorExplosion", "Radius", ""},
    };
    for (const tCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + "." + c.property);
        const Tovk::cAttributes* hints = attributes(c.className, c.property);
        // Fatal, so a misspelt name ends the test here. Later lines can then rely on the
        // properties listed in the table being there.
        ASSERT_NE(hints, nullptr);
        EXPECT_EQ(hints->groupName, c.group);
        EXPECT_FALSE(hints->isReadOnly());
    }

    // The mother's template is picked among the enemies'; her counts pick none.
    const Tovk::cAttributes* spawnTemplate = attributes("cActorZombieBossMother", "SpawnTemplate");
    ASSERT_NE(spawnTemplate, nullptr);
    // The selector is optional and held by pointer: null means that the property offers no
    // templates, so it is checked before its text is read.
    ASSERT_NE(spawnTemplate->templateSelector, nullptr);
    EXPECT_EQ(*spawnTemplate->templateSelector, "Enemies");
    // Dereferenced without a check of its own, since the loop above has already found ChildLimit.
    EXPECT_EQ(attributes("cActorZombieBossMother", "ChildLimit")->templateSelector, nullptr);

    // The scripted explosion's effect is one of three named sizes, and a level link sets it off.
    const Tovk::cAttributes* size = attributes("cActorExplosion", "ExplosionSize");
    ASSERT_NE(size, nullptr);
    ASSERT_NE(size->enumItems, nullptr);
    // Compared by position, so the order of the choices matters as well as their names and values.
    const std::pair<const char*, int> expected[] = {{"Small", 0}, {"Medium", 1}, {"Smoke", 2}};
    // Equal sizes are required first, because the loop indexes both lists with the same counter.
    ASSERT_EQ(size->enumItems->size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ((*size->enumItems)[i].name, expected[i].first);
        EXPECT_EQ((*size->enumItems)[i].value, expected[i].second);
    }
    // The action is looked up by name in the same way as a property.
    const Tovk::cAttributes* activate = attributes("cActorExplosion", "activate");
    ASSERT_NE(activate, nullptr);
    // Tests a single bit, so the action may carry other flags as well.
    EXPECT_NE(activate->flags & Tovk::cAttributes::kActorAction, 0u);
}

TEST(ZombieRegistration, DefaultsReadByName)
{
    testsupport::GameplayWorldRig rig("zombiedefaults");
    struct tCase
    {
        const char* className;
        const char* property;
        // The value as toString writes it: floats with six decimals, so 7 becomes 7.000000,
        // booleans as words, and an unset template as an empty text.
        const char* text;
    };
    // Bosses don't all share an ancestor. cActorZombieBossCharger comes from the charger and not
    // from cActorZombieBoss, so its 25 coins and type 5 must be set in its own line of classes,
    // and changing cActorZombieBoss won't change them. The spitting boss differs from the others
    // in keeping a bar offset of 0 and the basic ragdoll file.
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
        // The kinds keep the unit's health of 100; the yeti has 100000.
        {"cActorZombieCharger", "CoinsWorth", "5"},
        {"cActorZombieCharger", "ZombieType", "2"},
        {"cActorZombieCharger", "Health", "100"},
        {"cActorZombieCorrosive", "CoinsWorth", "5"},
        {"cActorZombieCorrosive", "ZombieType", "4"},
        {"cActorZombieCorrosive", "AttackInterval", "1.500000"},
        {"cActorZombieExploder", "CoinsWorth", "5"},
        {"cActorZombieExploder", "ZombieType", "3"},
        {"cActorZombieGrenadier", "CoinsWorth", "6"},
        {"cActorZombieGrenadier", "ZombieType", "7"},
        {"cActorZombieGrenadier", "AttackInterval", "2.000000"},
        {"cActorZombieHidden", "MaxVelocity", "5.000000"},
        {"cActorZombieHidden", "CoinsWorth", "4"},
        {"cActorZombieHidden", "ZombieType", "8"},
        {"cActorZombieHidden", "AttackInterval", "0.400000"},
        {"cActorZombieThrower", "MaxVelocity", "3.500000"},
        {"cActorZombieThrower", "TurnSpeed", "4.000000"},
        {"cActorZombieThrower", "CoinsWorth", "6"},
        {"cActorZombieThrower", "ZombieType", "6"},
        {"cActorZombieBoss", "HpBarYOffset", "-2.000000"},
        {"cActorZombieBoss", "CoinsWorth", "25"},
        {"cActorZombieBoss", "ZombieType", "5"},
        {"cActorZombieBoss", "ImBoss", "true"},
        {"cActorZombieBoss", "RespawnTime", "720.000000"},
        {"cActorZombieBoss", "RagdollPhysicsFilename", "models/enemies/Zombies/zombie_boss.xml"},
        {"cActorZombieBoss", "Health", "100"},
        {"cActorZombieYeti", "Health", "100000"},
        {"cActorZombieYeti", "ImBoss", "true"},
        {"cActorZombieBossCharger", "HpBarYOffset", "-2.000000"},
        {"cActorZombieBossCharger", "MaxVelocity", "2.000000"},
        {"cActorZombieBossCharger", "CoinsWorth", "25"},
        {"cActorZombieBossCharger", "ZombieType", "5"},
        {"cActorZombieBossCharger", "RagdollPhysicsFilename", "models/enemies/Zombies/zombie_boss.xml"},
        {"cActorZombieBossCorrosive", "NumProjectiles", "5"},
        {"cActorZombieBossCorrosive", "AttackDamage", "50"},
        {"cActorZombieBossCorrosive", "CoinsWorth", "25"},
        {"cActorZombieBossCorrosive", "ZombieType", "5"},
        {"cActorZombieBossCorrosive", "ImBoss", "true"},
        {"cActorZombieBossCorrosive", "RespawnTime", "720.000000"},
        {"cActorZombieBossCorrosive", "HpBarYOffset", "0.000000"},
        {"cActorZombieBossCorrosive", "RagdollPhysicsFilename", "models/enemies/Zombies/zombie_basic.xml"},
        {"cActorZombieBossMother", "SpawnTemplate", ""},
        {"cActorZombieBossMother", "ChildLimit", "0"},
        {"cActorZombieBossMother", "NumberOfSpawns", "0"},
        {"cActorZombieBossMother", "MaxVelocity", "2.000000"},
        {"cActorZombieBossThrower", "HpBarYOffset", "-2.000000"},
        {"cActorZombieBossThrower", "MaxVelocity", "4.000000"},
        {"cActorZombieBossThrower", "AttackDamage", "40"},
        {"cActorZombieBossThrower", "CoinsWorth", "25"},
        {"cActorZombieBossThrower", "ZombieType", "5"},
        {"cActorZombieBossThrower", "RagdollPhysicsFilename", "models/enemies/Zombies/zombie_boss.xml"},
        {"cActorMine", "Damage", "500"},
        {"cActorMine", "ProxyRadius", "1.500000"},
        {"cActorMine", "ExplosionRadius", "3.000000"},
        {"cActorMine", "SetOffTime", "0.000000"},
        {"cActorMine", "Health", "2"},
        {"cActorExplosion", "Radius", "20.000000"},
        {"cActorExplosion", "Force", "300.000000"},
        {"cActorExplosion", "Damage", "500"},
        {"cActorExplosion", "ExplosionSize", "1"},
        {"cActorExplosion", "RenderFileName", "editor/models/explosion.r3d"},
    };
    for (const tCase& c : cases)
    {
        // A new object for each row, so what is read is the state left by construction alone.
        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(c.className));
        ASSERT_NE(made, nullptr);
        // The name is resolved on the object, so a row may also name an inherited property, such
        // as Health on a charger.
        Tovk::cProperty* property = made->getProperty(c.property);
        ASSERT_NE(property, nullptr) << c.className << "." << c.property;
        // The property doesn't hold the value itself; it is handed the object to read from. The
        // message names the row, since the loop sets no trace.
        EXPECT_EQ(property->toString(made.get()), c.text) << c.className << "." << c.property;
    }

    // A level's texts reach the zombie's fields.
    std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create("cActorZombie"));
    // A typed view of the same object, which the unique_ptr goes on owning. It lets the test write
    // through the property by name and read back through the class's own getter, proving that both
    // use the same field.
    auto* zombie = static_cast<cActorZombie*>(made.get());
    made->getProperty("TextureVariance")->fromString(made.get(), "3");
    EXPECT_EQ(zombie->getTextureVariance(), 3) << "an unknown variance is logged and kept";
    made->getProperty("ImBoss")->fromString(made.get(), "true");
    EXPECT_TRUE(zombie->getImBoss());
    made->getProperty("ZombieType")->fromString(made.get(), "2");
    // The text is parsed into a number: "2" is the type that the table above lists for the
    // charger, here set on a plain zombie.
    EXPECT_EQ(zombie->getZombieType(), 2);

    // The drawn speeds of the kinds that keep them, and the spitting boss's turn.
    for (const char* name : {"cActorZombieCharger", "cActorZombieExploder", "cActorZombieCorrosive"})
    {
        std::unique_ptr<Tovk::cObject> kind(Tovk::cClassManager::create(name));
        // The cast holds because all three classes descend from cActorZombie, as the first test
        // checks.
        const float speed = static_cast<cActorZombie*>(kind.get())->getMaxVelocity();
        // These speeds are drawn for each object, so they have no fixed row in the table and just
        // their range is checked: 2.8 is allowed, 3.7 is not.
        EXPECT_GE(speed, 2.8f) << name;
        EXPECT_LT(speed, 3.7f) << name;
    }
    std::unique_ptr<Tovk::cObject> spitter(Tovk::cClassManager::create("cActorZombieBossCorrosive"));
    // The turn speed is drawn in the same way, from 1.2 up to but not including 2.2, so it too is
    // missing from the table.
    const float turn = static_cast<cActorZombie*>(spitter.get())->getTurnSpeed();
    EXPECT_GE(turn, 1.2f);
    EXPECT_LT(turn, 2.2f);
}

} // namespace
