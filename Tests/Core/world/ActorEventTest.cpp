// Level links: immediate and delayed actions, once links, and what a parameter becomes.

#include "WorldTestSupport.h"

#include "Core/object/cClassRegistration.h"
#include "Core/world/cActorEvent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tovk;
using namespace worldtest;

namespace
{
/// A link target whose action records each call.
class tLinkTarget : public cActor
{
    TOVK_OBJECT(tLinkTarget, cActor)
public:
    // The strings given here are the ones the tests look up later: link() asks for "open", and the
    // level property test asks for "Opened" and "Next". A renamed entry has to be changed there as
    // well.
    static void registerClass()
    {
        Reflect::begin();
        Reflect::action("open", &tLinkTarget::open);
        Reflect::event<&tLinkTarget::opened>("Opened");
        Reflect::link("Next", &tLinkTarget::addNext);
    }

    // Replaces the reference instead of collecting several, so the last "Next" written wins. Only
    // the id is carried over, and next finds its actor on its own first get().
    void addNext(const cActorRef& target) { next = target; }

    void open(int type, const void* parameter)
    {
        types.push_back(type);
        // The pointer is read as a C string whatever the type says, so this target may only be
        // raised with text or null. Null becomes "<null>", as a std::string can't be built from
        // it, and the text is copied so that the record outlives the raiser's buffer.
        texts.push_back(parameter ? static_cast<const char*>(parameter) : "<null>");
        if (journal)
            journal->push_back(name);
    }

    /// An action that adds links to the event being raised, and only then reads its parameter.
    void openAndGrow(int type, const void* parameter)
    {
        // The added links carry this same action, so without the grown flag each of them would add
        // 16 more and the raise would never run out of links.
        if (growing && !grown)
            for (int i = 0; i < 16; ++i)
                growing->add(growing->getLinks()[0]); // the list moves while its first link is raised
        grown = true;
        open(type, parameter);
    }

    std::vector<int> types;
    std::vector<std::string> texts;
    // Shared by all targets of a test and not owned; it gives the order of calls across targets,
    // which the separate types and texts lists can't show.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    cActorEvent opened;
    cActorRef next;
    cActorEvent* growing = nullptr;
    bool grown = false;
};

class Links : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registerClasses();
        // Suite setup runs again in the same process when gtest repeats the tests, and the flag
        // keeps tLinkTarget from being registered twice.
        static bool registered = false;
        if (!registered)
            tLinkTarget::registerClass();
        registered = true;
    }

    // The world takes the new target over, so tests never delete it; the pointer is good until the
    // target has been released and purged.
    tLinkTarget* addTarget(int uid, const char* name = "")
    {
        auto* target = new tLinkTarget();
        target->setUID(uid);
        target->name = name;
        target->journal = &mOrder;
        mWorld.addActor(target);
        return target;
    }

    static sActorLink link(int uid, const char* parameter = "", float delay = 0.0f, bool once = false)
    {
        sActorLink made(uid);
        // The downcast is unchecked and holds only because "open" was registered through
        // Reflect::action. It also needs registerClass() to have run first.
        made.action = static_cast<cPropertyActorAction*>(tLinkTarget::mClassInfo->getProperty("open"));
        made.parameter = parameter;
        made.delay = delay;
        made.once = once;
        return made;
    }

    tFrameRoad mRoad;
    tWorld mWorld{false};
    // Destroyed before mWorld, being declared after it, so a target must not write to its journal
    // from its destructor.
    std::vector<std::string> mOrder;
};
} // namespace

TEST_F(Links, ALinkNeedsAnActionToBeKept)
{
    const sActorLink bare(3);
    EXPECT_EQ(bare.target.getUID(), 3);
    EXPECT_EQ(bare.action, nullptr);
    EXPECT_EQ(bare.parameter, "");
    EXPECT_EQ(bare.delay, 0.0f);
    EXPECT_FALSE(bare.once);

    cActorEvent event;
    event.add(bare);
    EXPECT_TRUE(event.getLinks().empty());
    event.add(link(3, "a"));
    cActorEvent other;
    other.add(link(4, "b"));
    other.addLinks(event);
    // The list goes from b, a to b, a, b, a. Adding an event to itself must copy only the links it
    // had at the start, or it would chase its own growing end.
    other.addLinks(other); // its own links, each once more
    ASSERT_EQ(other.getLinks().size(), 4u);
    EXPECT_EQ(other.getLinks()[1].parameter, "a");
    EXPECT_EQ(other.getLinks()[3].parameter, "a");
}

TEST_F(Links, LevelPropertiesAddLinksAndSetReferences)
{
    tLinkTarget* source = addTarget(1);
    tLinkTarget* target = addTarget(2);
    // The property takes an untyped pointer, so the cast to cObject has to come first: a void*
    // made straight from another type would not be adjusted to that base.
    void* object = static_cast<cObject*>(source);
    sActorLink toTarget = link(2, "via level");
    // Setting an event property appends a link, while setting "Next" below goes through addNext.
    source->getProperty("Opened")->set(object, &toTarget);
    cActorRef reference(2);
    source->getProperty("Next")->set(object, &reference);
    EXPECT_EQ(source->next.get(&mWorld), target);
    ASSERT_EQ(source->opened.getLinks().size(), 1u);
    source->opened.raise(&mWorld);
    EXPECT_EQ(target->texts, (std::vector<std::string>{"via level"}));
}

TEST_F(Links, AnActionMayAddLinksToTheEventThatCallsIt)
{
    tLinkTarget* target = addTarget(4);
    cActorEvent event;
    sActorLink growing = link(4, "still readable");
    // openAndGrow isn't among the registered actions, so the test builds one by hand. It is static
    // because the links keep only a pointer to it.
    static cPropertyActorAction grow(
        "openAndGrow", cPropertyActorAction::tAction::of<tLinkTarget>(&tLinkTarget::openAndGrow));
    growing.action = &grow;
    event.add(growing);
    target->growing = &event;
    event.raise(&mWorld); // the links added are raised in this same pass
    EXPECT_EQ(target->texts, std::vector<std::string>(17, "still readable"));
    EXPECT_EQ(event.getLinks().size(), 17u);
}

TEST_F(Links, AnImmediateActionGetsTheLinkTextUnlessTheRaiserGivesOne)
{
    tLinkTarget* target = addTarget(5);
    cActorEvent event;
    event.add(link(5, "from link"));
    event.raise(&mWorld);
    const char text[] = "from raiser";
    event.raise(&mWorld, eActorEventParamType::Text, text);
    EXPECT_EQ(target->types, (std::vector<int>{eActorEventParamType::Text, eActorEventParamType::Text}));
    EXPECT_EQ(target->texts, (std::vector<std::string>{"from link", "from raiser"}));
    EXPECT_EQ(event.getLinks().size(), 1u);
}

TEST_F(Links, AOnceLinkMakesWayForTheLastWithinTheSameRaise)
{
    addTarget(1, "one");
    addTarget(2, "two");
    addTarget(3, "three");
    cActorEvent event;
    event.add(link(1, "", 0.0f, true));
    event.add(link(2));
    event.add(link(3));
    // Link 1 is called and removed, and the last link, 3, moves into slot 0. That slot is then
    // raised again before going on, which gives one, three, two and leaves 3, 2. Moving on at once
    // would skip 3.
    event.raise(&mWorld);
    EXPECT_EQ(mOrder, (std::vector<std::string>{"one", "three", "two"}));
    ASSERT_EQ(event.getLinks().size(), 2u);
    EXPECT_EQ(event.getLinks()[0].target.getUID(), 3);
    EXPECT_EQ(event.getLinks()[1].target.getUID(), 2);

    mOrder.clear();
    event.raise(&mWorld);
    EXPECT_EQ(mOrder, (std::vector<std::string>{"three", "two"}));
}

TEST_F(Links, AOnceLinkGoesEvenWhenItsTargetIsMissing)
{
    cActorEvent event;
    event.add(link(99, "", 0.0f, true));
    // No actor has id 99, so removal can't depend on the target being found or the action being
    // called.
    event.raise(&mWorld);
    EXPECT_TRUE(event.getLinks().empty());
}

TEST_F(Links, ADelayedActionFiresOnceItsDelayHasPassed)
{
    tLinkTarget* target = addTarget(8);
    cActorEvent event;
    event.add(link(8, "later", 0.45f, true));
    event.raise(&mWorld);
    EXPECT_TRUE(event.getLinks().empty()); // a once link goes when it is scheduled
    event.raise(&mWorld);                  // so raising again schedules nothing more
    EXPECT_EQ(mWorld.getEventQueue().size(), 1u);
    EXPECT_TRUE(target->types.empty());

    for (int frame = 0; frame < 4; ++frame) // 0.4 s: not yet past the delay
        mRoad.frame(mWorld, 0.1f);
    EXPECT_TRUE(target->types.empty());
    // The fifth frame brings the time to 0.5 s, past the 0.45 s delay.
    mRoad.frame(mWorld, 0.1f);
    EXPECT_EQ(target->types, (std::vector<int>{eActorEventParamType::Text}));
    EXPECT_EQ(target->texts, (std::vector<std::string>{"later"}));
    for (int frame = 0; frame < 10; ++frame)
        mRoad.frame(mWorld, 0.1f);
    EXPECT_EQ(target->types.size(), 1u);
}

TEST_F(Links, ADelayedActionKeepsACopyOfTheRaisersText)
{
    tLinkTarget* target = addTarget(8);
    cActorEvent event;
    event.add(link(8, "link text", 0.1f));
    {
        auto text = std::make_unique<std::string>("raiser text");
        event.raise(&mWorld, eActorEventParamType::Text, text->c_str());
        // The text is changed here and freed at the end of the block, both before the call is due,
        // so a queue holding just the pointer could not deliver the original words.
        text->assign("overwritten before it fires");
    }
    mRoad.frame(mWorld, 0.1f);
    mRoad.frame(mWorld, 0.1f);
    EXPECT_EQ(target->texts, (std::vector<std::string>{"raiser text"}));
    EXPECT_EQ(event.getLinks().size(), 1u);
}

TEST_F(Links, ADelayedActionOnATargetThatDiedMeanwhileDoesNothing)
{
    tLinkTarget* target = addTarget(8, "dead");
    cActorEvent event;
    event.add(link(8, "", 0.2f));
    event.raise(&mWorld);
    // Watches the target without keeping it alive, so the test can tell that it was really deleted
    // and not merely released.
    const weak_ptr<cActor> watch = target;
    mWorld.releaseActor(target);
    // One frame of 0.1 s is short of the 0.2 s delay, so the call is still waiting when its target
    // goes.
    mRoad.frame(mWorld, 0.1f); // purged and deleted at the safe point
    ASSERT_TRUE(watch.expired());
    for (int frame = 0; frame < 3; ++frame) // the call comes due on a dead target
        mRoad.frame(mWorld, 0.1f);
    // Checked through the fixture's journal because the target's own lists were deleted with it.
    EXPECT_TRUE(mOrder.empty());
    EXPECT_EQ(mWorld.getEventQueue().size(), 0u);
}

TEST_F(Links, WithoutAWorldNothingIsScheduled)
{
    tLinkTarget* target = addTarget(8);
    cActorEvent event;
    event.add(link(8, "", 0.2f));
    event.raise(&mWorld, eActorEventParamType::Plain, nullptr); // resolves and caches the target
    ASSERT_EQ(mWorld.getEventQueue().size(), 1u);
    // The target is already cached, so a missing actor can't be the reason that nothing is queued.
    event.raise(nullptr);
    EXPECT_EQ(mWorld.getEventQueue().size(), 1u);
    // No frame has run, so the first call is still waiting; an empty list also shows that a raise
    // without a world doesn't call a delayed action at once instead.
    EXPECT_TRUE(target->types.empty());
}
