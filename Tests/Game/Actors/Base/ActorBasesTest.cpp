// The actor bases: damage and a single death, contacts and the "Hit" event, the sizes taken from the
// model, the information properties, the areas and the logic objects, and their registration.

#include "ActorTestRig.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Base/cActorArea.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Base/cActorVirtualObject.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldHmap.h"
#include "Support/ActionCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using testsupport::ActionCounter;
using Tovk::vec3;

namespace
{

// Each test gets a fresh rig, while class registration outlives them all. Actors handed to a world
// are allocated with new and never deleted by the tests; those on the stack are never added to
// one.
class ActorBases : public testing::Test
{
protected:
    static void SetUpTestSuite() {}

    void SetUp() override
    {
        rig = std::make_unique<actortest::tActorRig>("actors");
        // This comes after the rig, whose constructor registers the base object classes. The class
        // info is static and stays set after the first test, so the check keeps later tests from
        // registering the class twice.
        if (!ActionCounter::mClassInfo)
            ActionCounter::registerClass();
    }
    void TearDown() override { rig.reset(); }

    // Returns the pointer with its own type, so a test can create, add and keep an actor in one
    // expression. Whatever has to be known when the actor enters the world, such as its model file
    // or scale, must be set before this call.
    template <class T> T* add(T* actor)
    {
        rig->world->addActor(actor);
        return actor;
    }

    /// A counter with uid 77 linked to the destroyable's event.
    ActionCounter* linkCounter(cActorDestroyable& source, const char* event)
    {
        // The link names its target by uid and not by pointer, so the counter and the link must
        // both carry 77. A second call in the same test would put two actors with that uid in the
        // world.
        ActionCounter* counter = add(new ActionCounter());
        counter->setUID(77);
        Tovk::sActorLink link(77);
        link.action =
            static_cast<Tovk::cPropertyActorAction*>(ActionCounter::mClassInfo->getProperty("count"));
        source.getProperty(event)->set(static_cast<Tovk::cObject*>(&source), &link);
        return counter;
    }

    std::unique_ptr<actortest::tActorRig> rig;
};

// The rows fix the order of the arithmetic: bonus, truncation, armour, then the minimum of 1. With
// amount 7, bonus 1 and armour 2, 8.4 becomes 8, 6 is dealt and 94 of 100 health is left. The
// minimum does not apply to an actor whose health is already 0 or below.
TEST_F(ActorBases, DamageTakesArmourAndBonusAndNeverLessThanOne)
{
    struct
    {
        int health, armour, amount, bonus;
        // What addDamage must return, and the health it must leave behind.
        int dealt, healthAfter;
    } const cases[] = {
        {100, 10, 5, 0, 1, 99}, // armour above the hit: still 1
        {100, 0, 7, 1, 8, 92},  // 7 x 1.2 = 8.4, truncated
        {100, 2, 7, 1, 6, 94},  // the bonus comes before the armour
        {3, 0, 10, 0, 10, 0},   // the full hit is reported, the health stops at 0
        {0, 0, 10, 0, 0, 0},    // already dead
        {-1000, 0, 10, 0, 0, -1000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "health " << c.health << " armour " << c.armour << " amount "
                                        << c.amount << " bonus " << c.bonus);
        cActorDestroyable actor;
        actor.setHealth(c.health);
        actor.setArmour(c.armour);
        // The rows are const and addDamage is given a modifiable variable, so each row gets its
        // own copy.
        int bonus = c.bonus;
        EXPECT_EQ(actor.addDamage(c.amount, vec3(), nullptr, bonus), c.dealt);
        EXPECT_EQ(actor.getHealth(), c.healthAfter);
        // The maximum follows setHealth and not the damage: in the first row health drops to 99
        // while the maximum stays 100.
        EXPECT_EQ(actor.getMaxHealth(), c.health);
    }
}

// Death takes two steps. The hit only brings the health to 0; the next update raises "Destroyed"
// and stores kDeathHandled as the health, which keeps further updates from raising the event
// again.
TEST_F(ActorBases, LethalHitDiesOnceInTheNextUpdate)
{
    cActorDestroyable* actor = add(new cActorDestroyable());
    ActionCounter* destroyed = linkCounter(*actor, "Destroyed");
    // Health read from text must set the maximum too, as setHealth does.
    actor->getProperty("Health")->fromString(static_cast<Tovk::cObject*>(actor), "3");
    EXPECT_EQ(actor->getMaxHealth(), 3);
    int bonus = 0;
    EXPECT_EQ(actor->addDamage(10, vec3(), nullptr, bonus), 10);
    EXPECT_EQ(actor->getHealth(), 0);
    // The event must not fire from inside addDamage.
    EXPECT_EQ(destroyed->calls, 0);
    actor->update(0.01f);
    EXPECT_EQ(actor->getHealth(), cActorDestroyable::kDeathHandled);
    EXPECT_EQ(destroyed->calls, 1);
    actor->update(0.01f);
    EXPECT_EQ(destroyed->calls, 1);
    // The death marker counts as dead, so a later hit deals nothing, not even the minimum of 1.
    EXPECT_EQ(actor->addDamage(10, vec3(), nullptr, bonus), 0);
}

// The action takes the same path as a lethal hit: it sets the health to 0 and leaves the event to
// the next update. It is looked up in the class info and raised on one instance, as a link from
// another actor names it.
TEST_F(ActorBases, RemoveActionKillsAtTheNextUpdate)
{
    cActorDestroyable* actor = add(new cActorDestroyable());
    ActionCounter* destroyed = linkCounter(*actor, "Destroyed");
    auto* remove =
        static_cast<Tovk::cPropertyActorAction*>(cActorDestroyable::mClassInfo->getProperty("remove"));
    ASSERT_NE(remove, nullptr);
    remove->raise(static_cast<Tovk::cObject*>(actor), Tovk::eActorEventParamType::Plain, nullptr);
    EXPECT_EQ(actor->getHealth(), 0);
    actor->update(0.01f);
    EXPECT_EQ(destroyed->calls, 1);
}

// Both conditions are needed: enough force and another actor. The rows place the limit between
// 8500 and 9000, and even 20000 raises nothing when the other actor is null.
TEST_F(ActorBases, OnlyAHardContactWithAnActorRaisesHit)
{
    cActorDestroyable* actor = add(new cActorDestroyable());
    ActionCounter* hit = linkCounter(*actor, "Hit");
    // Never added to the world; it only serves as a non-null partner for the contact.
    ActionCounter other;
    struct
    {
        float force;
        bool withOther;
        int raised;
    } const cases[] = {{9000.0f, true, 1}, {8500.0f, true, 0}, {20000.0f, false, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "force " << c.force << " other " << c.withOther);
        // One counter serves all the rows, so the count of the previous row has to go.
        hit->calls = 0;
        cCollisionInfo info;
        info.mForce = c.force;
        actor->handleHit(info, c.withOther ? &other : nullptr);
        actor->update(0.01f);
        // The second update shows that one contact raises the event once and is not raised again.
        actor->update(0.01f);
        EXPECT_EQ(hit->calls, c.raised);
    }
}

// handleHit may run on a physics thread, where event handlers must not run. It therefore only
// records the contact, and update, called on the main thread, raises it.
TEST_F(ActorBases, ContactFromThePhysicsWorkerIsRaisedOnTheMainThread)
{
    cActorDestroyable* actor = add(new cActorDestroyable());
    ActionCounter* hit = linkCounter(*actor, "Hit");
    ActionCounter other;
    std::thread worker(
        [&]
        {
            cCollisionInfo info;
            info.mForce = 10000.0f;
            actor->handleHit(info, &other);
        });
    // The join also orders the memory accesses, so the main thread can read the counter and the
    // recorded contact without a race.
    worker.join();
    EXPECT_EQ(hit->calls, 0); // recorded only
    actor->update(0.01f);
    EXPECT_EQ(hit->calls, 1);
    // Raising the event clears the record, which makes room for the next contact.
    EXPECT_FALSE(actor->isHitPending());
}

// An actor without a model reports a unit box, a radius of 1 and empty size texts. With a model,
// the sizes come from its bounds times the actor's scale.
TEST_F(ActorBases, SizesComeFromTheScaledModel)
{
    cActorDestroyable* bare = add(new cActorDestroyable());
    EXPECT_FALSE(bare->hasModelNode());
    EXPECT_EQ(bare->getBoxSize(), vec3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(bare->getBoxCenter(), vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(bare->getRadius(), 1.0f);
    EXPECT_EQ(bare->getBBC(), "");
    EXPECT_EQ(bare->getBBS(), "");

    auto* box = new cActorDestroyable();
    box->setRenderModelFilename("box.r3d");
    box->setScale(2.0f);
    // A position away from the origin shows that the box centre is relative to the actor: it must
    // stay at zero below.
    box->setPosition(vec3(1.0f, 2.0f, 3.0f));
    add(box);
    ASSERT_TRUE(box->hasModelNode());
    // The box is 2 x 1 x 4 around the origin; doubled, its farthest corner is (2, 1, 4).
    EXPECT_EQ(box->getBoxSize(), vec3(4.0f, 2.0f, 8.0f));
    EXPECT_EQ(box->getBoxCenter(), vec3(0.0f, 0.0f, 0.0f));
    // The radius reaches the farthest corner: 4 + 1 + 16 = 21 under the root, about 4.58, and not
    // half of the longest side, which is 4.
    EXPECT_FLOAT_EQ(box->getRadius(), std::sqrt(21.0f));
    EXPECT_FLOAT_EQ(box->getVirtualRadius(), std::sqrt(21.0f));
    // The exact text matters: two decimals, and a comma after the second number only.
    EXPECT_EQ(box->getBBC(), "0.00 0.00, 0.00");
    EXPECT_EQ(box->getBBS(), "4.00 2.00, 8.00");
    EXPECT_TRUE(box->hasRenderNode(box->getNode()));
    EXPECT_FALSE(box->hasRenderNode(nullptr));
}

// The debris system exists only between create and destroy, so the pointer is null before the
// actor is added and again after destroy.
TEST_F(ActorBases, DebrisParticlesAreMadeAtCreateInTheActorsScaleAndGoAtDestroy)
{
    auto* actor = new cActorDestroyable();
    // Set before the actor is added, because the debris type takes its scale at creation.
    actor->setScale(2.0f);
    EXPECT_EQ(actor->getMeshParticles(), nullptr);
    add(actor);
    cMeshParticleSystem* debris = actor->getMeshParticles();
    ASSERT_NE(debris, nullptr);
    EXPECT_FLOAT_EQ(debris->getSinkTime(), 2.0f);
    const cMeshParticleType* voxel = debris->getTypeByID(0);
    ASSERT_NE(voxel, nullptr);
    EXPECT_EQ(voxel->mModel, "particles/voxel.r3d");
    EXPECT_EQ(voxel->mPhysics, "particles/voxel.xml");
    EXPECT_FLOAT_EQ(voxel->mScale, 2.0f);
    debris->emitParticle(vec3(0.0f, 1.0f, 0.0f), vec3(0.0f, 0.0f, 0.0f), 0, 10.0f);
    ASSERT_EQ(debris->getParticles().size(), 1u);
    // The actor's own update steps its debris.
    actor->update(0.25f);
    // Two updates of 0.25 must give an age of exactly 0.5; debris stepped twice per update would
    // reach 1.0.
    actor->update(0.25f);
    EXPECT_FLOAT_EQ(debris->getParticles().front()->mAge, 0.5f);
    actor->destroy();
    EXPECT_EQ(actor->getMeshParticles(), nullptr);
}

// The shadow factor is written to a material that belongs to this one actor, so actors sharing a
// model can be lit differently. The node must use that same material, or the value would never
// reach the drawing.
TEST_F(ActorBases, ModelCarriesTheSunShadowInItsOwnMaterial)
{
    auto* actor = new cActorDestroyable();
    actor->setRenderModelFilename("box.r3d");
    actor->setRenderModel2Filename("box.r3d");
    add(actor);
    ASSERT_NE(actor->getSecondModelNode(), nullptr);
    EXPECT_TRUE(actor->hasRenderNode(actor->getSecondModelNode()));
    actor->update(0.01f);
    // Starts at 0 so that the 1 expected below can only come from the uniform.
    float shadow = 0.0f;
    ASSERT_TRUE(
        actor->getInstanceMaterial().getUniform("sunShadowFactor", &shadow, nullptr, nullptr, nullptr));
    EXPECT_FLOAT_EQ(shadow, 1.0f); // no terrain: full sun
    EXPECT_EQ(actor->getNode()->getMaterial().getHandle(), actor->getInstanceMaterial().getHandle());
    actor->destroy();
    EXPECT_EQ(actor->getSecondModelNode(), nullptr);
    // Destroy must release the material as well as the nodes; a handle of 0 means that none is
    // held.
    EXPECT_EQ(actor->getInstanceMaterial().getHandle(), 0);
}

// Each side is scale times scaleMod, centred on the position. In the first row x runs over 10 ± 2
// x 3 / 2, from 7 to 13, and z over 20 ± 2 x 4 / 2, from 16 to 24. The y part of scaleMod, 5 here,
// has no effect: both corners keep the actor's height.
TEST_F(ActorBases, AreaIsAnAxisAlignedRectangleAtTheActorsHeight)
{
    struct
    {
        vec3 position;
        float scale;
        vec3 scaleMod;
        vec3 min, max;
    } const cases[] = {
        {vec3(10, 0, 20), 2.0f, vec3(3, 5, 4), vec3(7, 0, 16), vec3(13, 0, 24)},
        {vec3(-1, 4, 0), 1.0f, vec3(1, 1, 1), vec3(-1.5f, 4, -0.5f), vec3(-0.5f, 4, 0.5f)},
    };
    for (const auto& c : cases)
    {
        cActorArea area;
        area.setPosition(c.position);
        area.setScale(c.scale);
        area.setScaleMod(c.scaleMod);
        const Tovk::quat before = area.getOrientation();
        // An area ignores being turned, which is what keeps it axis aligned. A turn about the y
        // axis would change y and w of the quaternion, so those two are compared.
        area.setOrientation(Tovk::quat(vec3(0, 1, 0), 0.7f));
        EXPECT_EQ(area.getOrientation().y, before.y);
        EXPECT_EQ(area.getOrientation().w, before.w);
        vec3 min;
        vec3 max;
        area.getArea(min, max);
        EXPECT_EQ(min, c.min);
        EXPECT_EQ(max, c.max);
    }
}

TEST_F(ActorBases, LogicObjectsDrawMarkersOnlyWhereEditorModelsAreShown)
{
    for (bool shown : {false, true})
    {
        SCOPED_TRACE(shown ? "editor models" : "play");
        // Must come before the actors are added, since that is when the marker is made or left
        // out.
        rig->world->setShowEditorModels(shown);
        auto* point = new cActorVirtualObject();
        point->setRenderFileName("box.r3d");
        auto* area = new cActorArea();
        add(point);
        add(area);
        EXPECT_EQ(point->getMarkerNode() != nullptr, shown);
        // In play the marker is null, so this also checks that an actor without a marker does not
        // claim a null node as its own.
        EXPECT_EQ(point->hasRenderNode(point->getMarkerNode()), shown);
        EXPECT_FALSE(point->hasRenderNode(nullptr));
        EXPECT_FALSE(area->hasRenderNode(nullptr));
        point->setPosition(vec3(1, 2, 3));
        // The marker follows the actor even when no time has passed.
        point->update(0.0f);
        if (Tovk::cRenderNodeModel* marker = point->getMarkerNode())
        {
            float x = 0, y = 0, z = 0;
            marker->getTransform(&x, &y, &z, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(vec3(x, y, z), vec3(1, 2, 3));
        }
    }
}

// The list holds the parent's properties first, then the class's own in order of declaration. With
// M properties in cActorMesh, "Floats" is at M, "Health" at M + 6 and "remove" at M + 19.
// cActorTargetable adds none, so the total is M + 20.
TEST_F(ActorBases, PropertyListsInheritThenDeclareInOrder)
{
    const std::vector<std::string> cubic = {
        "Floats", "DynamicBatching", "ShadowCasterTemplate", "RenderModel2Filename", "BBC", "BBS"};
    const std::vector<std::string> destroyable = {"Health",
                                                  "Side",
                                                  "Targetable",
                                                  "NonWalkableArea",
                                                  "CanBeCarried",
                                                  "ExplodeOnScriptRemove",
                                                  "AnimFile",
                                                  "SpawnChance",
                                                  "HpBarYOffset",
                                                  "BulletStopper",
                                                  "VirtualizationEnabled",
                                                  "Hit",
                                                  "Destroyed",
                                                  "remove"};
    const Tovk::cClassInfo* info = cActorTargetable::mClassInfo;
    ASSERT_NE(info, nullptr);
    const auto& properties = info->getProperties();
    const size_t mesh = Tovk::cActorMesh::mClassInfo->getProperties().size();
    // Has to stop the test on a mismatch, because the loops below index by these sizes.
    ASSERT_EQ(properties.size(), mesh + cubic.size() + destroyable.size());
    for (size_t i = 0; i < cubic.size(); ++i)
        EXPECT_EQ(properties[mesh + i]->getName(), cubic[i]);
    for (size_t i = 0; i < destroyable.size(); ++i)
        EXPECT_EQ(properties[mesh + cubic.size() + i]->getName(), destroyable[i]);

    cActorDestroyable defaults;
    auto text = [&](const char* name)
    { return defaults.getProperty(name)->toString(static_cast<Tovk::cObject*>(&defaults)); };
    EXPECT_EQ(text("Health"), "100000000");
    EXPECT_EQ(text("SpawnChance"), "100");
    EXPECT_EQ(text("VirtualizationEnabled"), "true");
    EXPECT_EQ(text("BulletStopper"), "false");
    // The box texts are worked out from the model, so they can be read but not set.
    EXPECT_TRUE(defaults.getProperty("BBC")->getAttributes().isReadOnly());
    EXPECT_EQ(defaults.getProperty("Health")->getAttributes().groupName, "GameLogic");

    cActorArea area;
    EXPECT_EQ(area.getProperty("ScaleMod")->toString(static_cast<Tovk::cObject*>(&area)),
              "1.000000 1.000000 1.000000");
    // The parent is cActor itself, so logic objects do not inherit the mesh properties.
    EXPECT_EQ(cActorVirtualObject::mClassInfo->getParent(), Tovk::cActor::mClassInfo);
}

} // namespace

namespace
{

// The scan goes by type, so the area and the virtual object are left out while a cActorTargetable
// counts as a destroyable. The lists keep the order in which the actors were added, and an actor
// with the default side lands among the others.
TEST_F(ActorBases, WorldScanFindsOnlyDestroyablesAndSplitsThemBySide)
{
    // The scan belongs to this world class and the rig's world is a plain cGameWorld, so the test
    // makes its own and must destroy it at the end.
    cGameWorldHmap world;
    auto* friendly = new cActorDestroyable();
    friendly->setSide(1);
    auto* other = new cActorTargetable();
    world.addActor(friendly);
    world.addActor(new cActorArea());
    world.addActor(other);
    world.addActor(new cActorVirtualObject());
    world.collectDestroyables();
    EXPECT_EQ(world.mDestroyables, (std::vector<cActorDestroyable*>{friendly, other}));
    EXPECT_EQ(world.mSide1Destroyables, (std::vector<cActorDestroyable*>{friendly}));
    EXPECT_EQ(world.mOtherDestroyables, (std::vector<cActorDestroyable*>{other}));
    world.destroy();
}

TEST_F(ActorBases, WorldScanFollowsTheActorListAndTheSidesAsTheyChange)
{
    using tList = std::vector<cActorDestroyable*>;
    cGameWorldHmap world;
    auto* first = new cActorDestroyable();
    auto* area = new cActorArea();
    auto* second = new cActorTargetable();
    world.addActor(first);
    world.addActor(area);
    world.addActor(second);
    world.collectDestroyables();
    EXPECT_EQ(world.mDestroyables, (tList{first, second}));

    // The same list, read again: a side changed since is seen.
    second->setSide(1);
    world.collectDestroyables();
    EXPECT_EQ(world.mSide1Destroyables, (tList{second}));
    EXPECT_EQ(world.mOtherDestroyables, (tList{first}));

    // A destroyable added and one released, in place of the area that goes as well: the new list is
    // cast afresh, and no actor takes the place of another.
    auto* third = new cActorDestroyable();
    third->setSide(1);
    world.releaseActor(first);
    world.releaseActor(area);
    world.addActor(new cActorVirtualObject());
    world.addActor(third);
    // Removes the released actors and also brings the lists up to date, with no call to
    // collectDestroyables. Two actors went and two came, so there are three as before: a check of
    // the count alone would miss the change. From here on first and area must not be used.
    world.purgeActors();
    EXPECT_EQ(world.mDestroyables, (tList{second, third}));
    EXPECT_EQ(world.mSide1Destroyables, (tList{second, third}));
    EXPECT_TRUE(world.mOtherDestroyables.empty());
    world.destroy();
    // The lists hold plain pointers, so they must be emptied along with the actors.
    EXPECT_TRUE(world.mDestroyables.empty());
}

} // namespace
