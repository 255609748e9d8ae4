// The world's actor life cycle: adding, updating, releasing, reviving, the purge at the frame's safe
// point, and the end of the world.

#include "WorldTestSupport.h"

#include "Core/engine/cLogger.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Tovk;
using namespace worldtest;

namespace
{
using tJournal = std::vector<std::string>;

// Fixture of the tests below. A world made inside a test body dies before the fixture's members,
// so the journal that actors write to and the queues in mRoad are still there when the world and
// its actors go.
class Worlds : public testing::Test
{
protected:
    static void SetUpTestSuite() { registerClasses(); }

    // Makes an actor that writes to the shared journal and gives it to the world. The id is set
    // before the actor is added. The raw pointer returned holds nothing alive: once the actor is
    // purged it is valid only if the test also keeps a shared_ptr.
    tJournalActor* add(tWorld& world, const char* name, int uid = 0)
    {
        auto* actor = new tJournalActor(&mJournal, name);
        actor->setUID(uid);
        world.addActor(actor);
        return actor;
    }

    tFrameRoad mRoad;
    tJournal mJournal;
};
} // namespace

TEST_F(Worlds, AWorldIsReflectedButNeverMadeByName)
{
    tWorld world(false);
    ASSERT_NE(world.getClass(), nullptr);
    EXPECT_EQ(world.getClass()->getName(), "cGameWorld");
    EXPECT_EQ(world.getClass()->getParentName(), "cObject");
    // Creating by this name gives neither a world nor null but a plain cObject, as the class check
    // below shows. The caller owns it and deletes it.
    cObject* made = cClassManager::create("cGameWorld");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getClass(), cObject::mClassInfo);
    delete made;
    EXPECT_EQ(world.getWorldBox().halfSize.x, 5000.0f);
    EXPECT_EQ(world.getWorldBox().centre.y, 0.0f);
    // The constructor's false leaves the physics world out, so this pointer may be null and needs
    // a check in worlds made that way.
    EXPECT_EQ(world.getPhysicsWorld(), nullptr);
}

TEST_F(Worlds, AnAddedActorIsCreatedInTheWorldAndUpdatedInListOrder)
{
    tWorld world(false);
    tJournalActor* first = add(world, "first");
    tJournalActor* second = add(world, "second");
    // Creation happens inside addActor, so both entries are there before any frame has run.
    EXPECT_EQ(mJournal, (tJournal{"first create", "second create"}));
    EXPECT_EQ(first->getWorld(), &world);
    EXPECT_EQ(first->getWorldState(), eActorWorldState::InWorld);
    world.setTimeScale(0.5f);
    mRoad.frame(world, 0.02f);
    // Each actor gets 0.02 * 0.5 = 0.01 s. The expected value is written as the product because
    // the vectors are compared exactly, with no tolerance.
    EXPECT_EQ(first->updates, (std::vector<float>{0.02f * 0.5f}));
    EXPECT_EQ(second->updates, first->updates);
}

TEST_F(Worlds, ALongFrameIsCutToATenth)
{
    tWorld world(false);
    tJournalActor* actor = add(world, "actor");
    world.setTimeScale(2.0f);
    world.update(0.5f);
    // The 0.5 s is cut to 0.1 before the time scale applies: the physics accumulator takes the
    // unscaled 0.1, while the actor gets 0.1 * 2 = 0.2. Were the cut made after scaling, the actor
    // would see only 0.1.
    EXPECT_EQ(world.getLastDeltaTime(), 0.1f);
    EXPECT_EQ(world.mPhysicsAccumulator, 0.1f);
    EXPECT_EQ(actor->updates, (std::vector<float>{0.1f * 2.0f}));
}

TEST_F(Worlds, AnActorReleasedInItsUpdateIsPurgedAtTheSafePoint)
{
    tWorld world(false);
    tJournalActor* leaving = add(world, "leaving");
    add(world, "staying");
    leaving->releaseInUpdate = true;
    // A weak pointer, so that watching the actor does not keep it alive through the purge.
    const weak_ptr<cActor> watch = leaving;

    // Only update runs here. The purge waits in the after-tasks queue, so the released actor can
    // still be inspected through its raw pointer.
    world.update(0.016f);
    EXPECT_EQ(leaving->getWorldState(), eActorWorldState::Released);
    EXPECT_EQ(world.getActors().size(), 2u); // still listed until the purge
    EXPECT_EQ(world.getReleasedActors().size(), 1u);
    EXPECT_EQ(mJournal, (tJournal{"leaving create", "staying create"}));

    mRoad.afterTasks.process(0.016f); // the frame's safe point
    EXPECT_EQ(mJournal, (tJournal{"leaving create", "staying create", "leaving destroy", "leaving deleted"}));
    EXPECT_TRUE(watch.expired());
    ASSERT_EQ(world.getActors().size(), 1u);
    EXPECT_TRUE(world.getReleasedActors().empty());
}

TEST_F(Worlds, APurgedActorHeldElsewhereLivesOnOutsideTheWorld)
{
    tWorld world(false);
    // This second owner keeps the actor alive: the purge still calls destroy and detaches it, but
    // the journal gets no "held deleted" entry.
    const shared_ptr<cActor> held = add(world, "held");
    world.releaseActor(held.get());
    world.releaseActor(held.get()); // listed once
    EXPECT_EQ(world.getReleasedActors().size(), 1u);
    mRoad.frame(world, 0.016f);
    EXPECT_EQ(held->getWorldState(), eActorWorldState::Purged);
    EXPECT_EQ(held->getWorld(), nullptr);
    EXPECT_TRUE(world.getActors().empty());
    EXPECT_EQ(mJournal, (tJournal{"held create", "held destroy"}));
}

TEST_F(Worlds, ReviveTakesAnActorBackOnlyBeforeThePurge)
{
    tWorld world(false);
    tJournalActor* actor = add(world, "revived");
    world.releaseActor(actor);
    world.reviveActor(actor);
    EXPECT_EQ(actor->getWorldState(), eActorWorldState::InWorld);
    EXPECT_TRUE(world.getReleasedActors().empty());
    mRoad.frame(world, 0.016f);
    EXPECT_EQ(world.getActors().size(), 1u);

    // The purge drops the world's hold on the actor, so without this owner the calls after it
    // would use a deleted object.
    const shared_ptr<cActor> held = actor;
    world.releaseActor(actor);
    world.purgeActors();
    // Too late: the purge has already detached the actor, so reviving leaves both its state and
    // the empty list as they are.
    world.reviveActor(actor);
    EXPECT_EQ(actor->getWorldState(), eActorWorldState::Purged);
    EXPECT_TRUE(world.getActors().empty());
}

TEST_F(Worlds, AnActorDestroyingAnotherTakesItAlongInTheSamePurge)
{
    // Releases another actor from within its own destroy, so the list of released actors grows
    // while the purge is working through it.
    struct tTakesAlong : tJournalActor
    {
        using tJournalActor::tJournalActor;
        void destroy() override
        {
            // The base class writes its journal entry first, which puts "first destroy" ahead of
            // whatever the release below leads to. The world must still be attached at this point,
            // as getWorld() is used next; detaching has to come after destroy.
            tJournalActor::destroy();
            getWorld()->releaseActor(other);
        }
        cActor* other = nullptr;
    };
    tWorld world(false);
    auto* first = new tTakesAlong(&mJournal, "first");
    world.addActor(first);
    // The second actor must exist before the first is destroyed, since destroy passes this pointer
    // on without a check.
    first->other = add(world, "second");
    world.releaseActor(first);
    world.purgeActors();
    EXPECT_TRUE(world.getActors().empty());
    // Two creations, two destroys and two deletions make six entries. Cutting the list to four
    // leaves the part whose order is fixed.
    ASSERT_EQ(mJournal.size(), 6u); // the two deletions follow, in no set order
    mJournal.resize(4);
    EXPECT_EQ(mJournal, (tJournal{"first create", "second create", "first destroy", "second destroy"}));
}

TEST_F(Worlds, TheFirstActorWithAnIdIsFound)
{
    tWorld world(false);
    add(world, "none", 1);
    tJournalActor* first = add(world, "first", 2);
    add(world, "second", 2);
    // Two actors share id 2, and the one added earlier wins. An id that nobody has gives null.
    EXPECT_EQ(world.getActorByUID(2), first);
    EXPECT_EQ(world.getActorByUID(3), nullptr);
}

TEST_F(Worlds, TheEndOfTheWorldDestroysEveryActorOnceAndLeavesNoneAttached)
{
    // Declared outside the inner scope so that this actor outlives its world.
    shared_ptr<cActor> held;
    {
        tWorld world(false);
        add(world, "released");
        held = add(world, "held");
        // Released but not purged, this actor is in both the actor list and the released list when
        // the world ends, and must still be destroyed only once.
        world.releaseActor(world.getActors()[0].get());
        // Ended by hand here, and the destructor follows at the end of the scope. The journal is
        // compared after both, so a second round of destroy calls would show up as extra entries.
        EXPECT_TRUE(world.destroy());
        EXPECT_TRUE(world.isDestroyed());
        EXPECT_TRUE(world.getActors().empty());
    }
    EXPECT_EQ(mJournal, (tJournal{"released create", "held create", "released destroy", "released deleted",
                                  "held destroy"}));
    EXPECT_EQ(held->getWorld(), nullptr);
    EXPECT_EQ(held->getWorldState(), eActorWorldState::Purged);
    held->removeFromWorld(); // its world is gone: nothing to ask
}

TEST_F(Worlds, AnEndedWorldRefusesAddingRevivingUpdatingAndPhysics)
{
    cLogger logger;
    // Made with physics, so the two physics calls below are refused because the world has ended
    // and not for want of a physics world.
    tWorld world(true);
    world.destroy();
    auto* actor = new tJournalActor(&mJournal, "late");
    // Keeps the actor valid through both refused calls, and alive past the check that the journal
    // is empty; its deletion would otherwise add an entry.
    const shared_ptr<cActor> keep = actor;
    testing::internal::CaptureStderr();
    world.addActor(actor);
    world.reviveActor(actor);
    world.update(0.016f);
    world.physicsTask(0);
    world.physicsUpdate(0.01f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(mJournal.empty());
    EXPECT_TRUE(world.getActors().empty());
    for (const char* message :
         {"Cannot add actor: GameWorld already destroyed", "Cannot revive actor: GameWorld already destroyed",
          "Cannot update: GameWorld already destroyed", "Cannot do physicsTask: GameWorld already destroyed",
          "Cannot do physicsUpdate: GameWorld already destroyed"})
        EXPECT_NE(log.find(message), std::string::npos) << message;
}

TEST_F(Worlds, ADeadWorldLeavesTheAfterTasksQueue)
{
    {
        tWorld world(false);
        // A new world queues one call for itself, the one through which the purge reaches the
        // frame's safe point.
        EXPECT_EQ(mRoad.afterTasks.size(), 1u);
    }
    mRoad.afterTasks.process(0.016f); // the call's target died: dropped, never called
    EXPECT_EQ(mRoad.afterTasks.size(), 0u);
}

TEST_F(Worlds, AnActorAtANonFinitePositionIsLoggedEachFrameItStandsThere)
{
    cLogger logger;
    tWorld world(false);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    add(world, "finite")->setPosition(vec3(1.0f, -2.0f, 3.0f));
    tJournalActor* lost = add(world, "nan");
    lost->setPosition(vec3(nan, 0.0f, 0.0f));
    add(world, "far")->setPosition(vec3(0.0f, 0.0f, -inf));
    // Runs one frame and counts the reports in what it wrote to stderr. Each search starts one
    // character after the last hit, so the loop moves on and ends at npos.
    auto reports = [&]()
    {
        testing::internal::CaptureStderr();
        mRoad.frame(world, 0.02f);
        const std::string log = testing::internal::GetCapturedStderr();
        int count = 0;
        for (size_t at = log.find("at a non-finite position"); at != std::string::npos;
             at = log.find("at a non-finite position", at + 1))
            ++count;
        return count;
    };
    // The NaN in x and the infinity in z each give one report; the negative but finite coordinate
    // gives none.
    EXPECT_EQ(reports(), 2);
    lost->setPosition(vec3(0.0f, 0.0f, 0.0f));
    // Only the actor still at infinity is left, and it is reported again: the message comes with
    // each frame, not once per actor.
    EXPECT_EQ(reports(), 1);
}
