// The game's registration: each class under its parent, registered after it, made by name, and
// reached through registry casts once the tree is numbered.

#include "LevelRig.h"

#include "Core/object/cClassManager.h"
#include "Core/object/dyn_cast.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <algorithm>
#include <memory>

namespace
{

using namespace leveltest;

using GameClasses = LevelRig;

TEST_F(GameClasses, LevelComponentsAreRegisteredUnderTheirParents)
{
    struct Case
    {
        const char* name;
        const char* parent;
    } cases[] = {
        {"cLevelComponent", "cObject"},
        {"cLevelComponent_Heightmap", "cLevelComponent"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(c.name);
        ASSERT_NE(record, nullptr);
        ASSERT_NE(record->getParent(), nullptr);
        EXPECT_EQ(record->getParent()->getName(), c.parent);
        // The parent's whole list came first; these classes declare nothing of their own.
        EXPECT_EQ(record->getProperties(), record->getParent()->getProperties());
        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(c.name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), c.name);
        EXPECT_NE(Tovk::dyn_cast<cLevelComponent>(made.get()), nullptr);
        EXPECT_TRUE(static_cast<cLevelComponent*>(made.get())->isSingleton());
    }
    // A registry cast answers by the numbered tree: the base is no terrain.
    cLevelComponent base;
    EXPECT_EQ(Tovk::dyn_cast<cLevelComponent_Heightmap>(&base), nullptr);
    EXPECT_GE(cLevelComponent::mClassInfo->getCastRange(), 1);
}

// Each class joins the registry after its parent, so its list starts with the parent's whole list (the
// same property objects) and then holds exactly the properties it declares itself.
TEST_F(GameClasses, EveryClassInheritsItsParentsWholeListFirst)
{
    struct Case
    {
        const char* name;
        const char* parent;
        size_t own;
    } cases[] = {
        {"cActorArea", "cActor", 1},
        {"cActorCubicMesh", "cActorMesh", 6},
        {"cActorDestroyable", "cActorCubicMesh", 14},
        {"cActorTargetable", "cActorDestroyable", 0},
        {"cActorVirtualObject", "cActor", 1},
        {"cLevelComponent", "cObject", 0},
        {"cLevelComponent_Heightmap", "cLevelComponent", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(c.name);
        ASSERT_NE(record, nullptr);
        const Tovk::cClassInfo* parent = record->getParent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->getName(), c.parent);
        const auto& inherited = parent->getProperties();
        const auto& properties = record->getProperties();
        EXPECT_EQ(record->getInheritedPropertyCount(), static_cast<int>(inherited.size()));
        ASSERT_EQ(properties.size(), inherited.size() + c.own);
        EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), properties.begin()));
        // A registry cast reaches the parent from the child, never the child from the parent.
        EXPECT_GE(record->getCastId(), 0);
        EXPECT_GT(record->getCastId(), parent->getCastId());
        EXPECT_LE(record->getCastId(), parent->getCastId() + parent->getCastRange());
    }
}

} // namespace
