// The actor base: its reflected properties, references by unique id and leaving the world.

#include "WorldTestSupport.h"

#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/world/cActorRef.h"

#include <gtest/gtest.h>

using namespace Tovk;
using namespace worldtest;

namespace
{
/// Overrides the position setter, so a property write shows whether it went through the override.
class tMovingActor : public cActor
{
public:
    void setPosition(const vec3& position) override
    {
        // The base setter still stores the position, so the test can check both the value and the
        // count.
        cActor::setPosition(position);
        ++moves;
    }
    int moves = 0;
};

class Actors : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerClasses(); }
    tFrameRoad mRoad;
    // Outlives the worlds that the tests create locally, so an actor can still write its "deleted"
    // entry when its world goes.
    std::vector<std::string> mJournal;
};
} // namespace

TEST_F(Actors, StartAtTheOriginOutsideAnyWorld)
{
    cActor actor;
    EXPECT_EQ(actor.getPosition().x, 0.0f);
    EXPECT_EQ(actor.getPosition().z, 0.0f);
    EXPECT_EQ(actor.getOrientation(), quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(actor.getScale(), 1.0f);
    EXPECT_EQ(actor.getUID(), 0);
    EXPECT_EQ(actor.getWorldState(), eActorWorldState::NotInWorld);
    EXPECT_EQ(actor.getWorld(), nullptr);
    EXPECT_EQ(actor.getComponent<cActor>(), nullptr);
}

TEST_F(Actors, ReflectTheirTransformAndIdThroughTheVirtualSetters)
{
    const cClassInfo* record = cActor::mClassInfo;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getName(), "cActor");
    ASSERT_NE(record->getParent(), nullptr);
    EXPECT_EQ(record->getParent()->getName(), "cObject");
    cObject* made = cClassManager::create("cActor");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClass(), record);
    // This actor was never given to a world, so the test has to delete it itself.
    delete made;

    tMovingActor actor;
    void* object = static_cast<cObject*>(&actor);
    for (const char* name : {"UID", "Position", "Orientation", "Scale"})
    {
        const cProperty* property = actor.getProperty(name);
        ASSERT_NE(property, nullptr) << name;
        // Masking and comparing with the whole constant demands every bit of kActorBase, where a
        // plain non-zero test would accept just one.
        EXPECT_EQ(property->getAttributes().flags & cAttributes::kActorBase, cAttributes::kActorBase) << name;
    }
    actor.getProperty("UID")->fromString(object, "42");
    actor.getProperty("Position")->fromString(object, "1.5 -2 3");
    actor.getProperty("Orientation")->fromString(object, "0 1 0 0");
    actor.getProperty("Scale")->fromString(object, "2.5");
    EXPECT_EQ(actor.getUID(), 42);
    // A property that wrote the field directly, or called the base setter without virtual
    // dispatch, would leave the count at 0.
    EXPECT_EQ(actor.moves, 1);
    EXPECT_EQ(actor.getPosition().x, 1.5f);
    EXPECT_EQ(actor.getPosition().y, -2.0f);
    EXPECT_EQ(actor.getOrientation(), quat(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(actor.getScale(), 2.5f);
    // Floats are written with six decimals, so the text read in as "2.5" comes back longer.
    EXPECT_EQ(actor.getProperty("Scale")->toString(object), "2.500000");
}

TEST_F(Actors, ReferenceWithANegativeIdNeverResolves)
{
    tWorld world(false);
    cActor* actor = new cActor();
    // With this actor in the world a plain search for -1 would have a match, so the null results
    // below show that the reference itself turns negative ids away.
    actor->setUID(-1);
    world.addActor(actor);
    cActorRef none;
    EXPECT_EQ(none.getUID(), cActorRef::kNone);
    EXPECT_EQ(none.get(&world), nullptr);
    EXPECT_EQ(cActorRef(-1).get(&world), nullptr);
}

TEST_F(Actors, ReferenceKeepsItsActorUntilItDiesThenLooksAgain)
{
    tWorld world(false);
    auto* first = new tJournalActor(&mJournal, "first");
    first->setUID(7);
    world.addActor(first);
    cActorRef reference(7);
    EXPECT_EQ(reference.get(nullptr), nullptr); // nothing cached yet, and no world to ask
    EXPECT_EQ(reference.get(&world), first);
    EXPECT_EQ(reference.get(nullptr), first); // cached

    const cActorRef copy = reference;
    cActorRef assigned;
    assigned = reference;
    EXPECT_EQ(copy.getUID(), 7);
    // Without a world, get() can only return what is cached, so null here means that the cached
    // actor was not copied along with id 7.
    EXPECT_EQ(cActorRef(copy).get(nullptr), nullptr); // copies carry the id alone
    EXPECT_EQ(assigned.get(nullptr), nullptr);

    auto* second = new tJournalActor(&mJournal, "second");
    second->setUID(7);
    world.addActor(second);
    // A fresh search isn't made while the cached actor lives, so a duplicate id can't switch the
    // reference to another actor.
    EXPECT_EQ(reference.get(&world), first); // still cached although the world now has two

    world.releaseActor(first);
    // Releasing only marks the actor; the purge deletes it, and the journal entry confirms that
    // before the reference is tried again.
    world.purgeActors();
    ASSERT_EQ(mJournal.back(), "first deleted");
    // The cache notices the death by itself and gives null, not a dangling pointer. Given a world,
    // it then searches by id again and finds the second actor.
    EXPECT_EQ(reference.get(nullptr), nullptr);
    EXPECT_EQ(reference.get(&world), second);
}

TEST_F(Actors, RemoveFromWorldReleasesThroughTheWorld)
{
    cActor loose;
    loose.removeFromWorld(); // no world: nothing to ask

    tWorld world(false);
    cActor* actor = new cActor();
    world.addActor(actor);
    actor->removeFromWorld();
    // The actor is only released and no purge has run, so the pointer is still good to read.
    EXPECT_EQ(actor->getWorldState(), eActorWorldState::Released);
    EXPECT_EQ(world.getReleasedActors().size(), 1u);
}
