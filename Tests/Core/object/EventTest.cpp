/*
 * Checks cEvent, which keeps its handlers in slots and calls them in slot order from raiseNow. A
 * handler is normally tied to an owner derived from cSmartPtrBase, so the event can tell that the
 * owner has died and skip it. Several tests change the event or its owners from inside a handler,
 * because the raise has to cope with a list that moves and owners that vanish under it. The
 * listeners write to a shared log, which shows both who was called and in which order.
 */
#include "Core/object/cEvent.h"
#include "Core/object/shared_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Tovk;

namespace
{
/// A handler owner that records its calls into a shared log by its id.
struct tListener : cSmartPtrBase
{
    tListener(int id, std::vector<int>* log) : id(id), log(log) {}
    void onEvent() { log->push_back(id); }
    // Packs owner and argument into one number: listener 1 raised with 5 logs 105.
    void onValue(int value) { log->push_back(id * 100 + value); }
    int id;
    std::vector<int>* log;
};

// A plain function has no owner to carry a log, so it writes to this global, which a test must
// clear before use.
std::vector<int> gFunctionLog;
void plainHandler(int value)
{
    gFunctionLog.push_back(value);
}
} // namespace

TEST(Event, SkipsHandlersWhoseOwnerDied)
{
    std::vector<int> log;
    cEvent<int> event;
    auto first = std::make_unique<tListener>(1, &log);
    auto second = std::make_unique<tListener>(2, &log);
    event.addHandler(first.get(), &tListener::onValue);
    event.addHandler(second.get(), &tListener::onValue);
    second.reset();
    // The second owner is already dead, so only 105 is logged.
    event.raiseNow(5);
    EXPECT_EQ(log, (std::vector<int>{105}));
    first.reset();
    log.clear();
    event.raiseNow(6);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(event.empty());
}

TEST(Event, SkipsAnOwnerThatDiesDuringTheRaise)
{
    std::vector<int> log;
    cEvent<> event;
    struct tKiller : cSmartPtrBase
    {
        // Runs as the first handler and destroys the owner of the second, so the event has to
        // check each owner right before its call, not once at the start of the raise.
        void kill() { victim.reset(); }
        std::unique_ptr<tListener> victim;
    } killer;
    killer.victim = std::make_unique<tListener>(2, &log);
    // Needed only to add the handler; after the raise this pointer is dangling and must not be
    // followed.
    tListener* victim = killer.victim.get();
    event.addHandler(&killer, &tKiller::kill);
    event.addHandler(victim, &tListener::onEvent);
    event.raiseNow();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(killer.victim, nullptr);
}

TEST(Event, ADeadSlotIsReusedBeforeTheListGrows)
{
    std::vector<int> log;
    cEvent<> event;
    auto a = std::make_unique<tListener>(1, &log);
    auto b = std::make_unique<tListener>(2, &log);
    auto c = std::make_unique<tListener>(3, &log);
    auto d = std::make_unique<tListener>(4, &log);
    event.addHandler(a.get(), &tListener::onEvent);
    event.addHandler(b.get(), &tListener::onEvent);
    event.addHandler(c.get(), &tListener::onEvent);
    b.reset();
    // The new handler takes the slot that b left, so the count stays 3. Handlers therefore do not
    // always run in the order they were added.
    event.addHandler(d.get(), &tListener::onEvent);
    EXPECT_EQ(event.getSlotCount(), 3u);
    event.raiseNow();
    EXPECT_EQ(log, (std::vector<int>{1, 4, 3})); // the new handler sits in the middle slot
}

TEST(Event, HandlersAddedDuringTheRaiseRunInThatRaise)
{
    std::vector<int> log;
    cEvent<> event;
    tListener late(9, &log);
    struct tAdder : cSmartPtrBase
    {
        // The new handlers land behind the running one, and the same raise still reaches them,
        // unlike calls scheduled during a queue's process. They add nothing themselves, so the
        // raise comes to an end.
        void add()
        {
            // Enough handlers to make the list move while the raise walks it.
            for (int i = 0; i < 16; ++i)
                target->addHandler(late, &tListener::onEvent);
        }
        cEvent<>* target = nullptr;
        tListener* late = nullptr;
    } adder;
    adder.target = &event;
    adder.late = &late;
    event.addHandler(&adder, &tAdder::add);
    event.raiseNow();
    EXPECT_EQ(log, std::vector<int>(16, 9));
}

TEST(Event, NonManagedHandlersLiveUntilRemovedAndRemovalTakesTheFirstMatch)
{
    gFunctionLog.clear();
    cEvent<int> event;
    // The same function now sits in two slots, so one raise logs 3 twice and it takes two removals
    // to empty the event.
    event.addHandler(&plainHandler);
    event.addNonManagedHandler(cEvent<int>::tDelegate(&plainHandler));
    event.raiseNow(3);
    EXPECT_EQ(gFunctionLog, (std::vector<int>{3, 3}));
    event.removeHandler(cEvent<int>::tDelegate(&plainHandler));
    EXPECT_EQ(event.getSlotCount(), 1u);
    event.removeHandler(cEvent<int>::tDelegate(&plainHandler));
    event.removeHandler(cEvent<int>::tDelegate(&plainHandler)); // nothing left: no effect
    EXPECT_TRUE(event.empty());
    EXPECT_EQ(event.getSlotCount(), 0u);
}

TEST(Event, ACountedArgumentStaysAliveUntilTheLastHandler)
{
    struct tData : cSmartPtrBase
    {
        explicit tData(bool* deleted) : deleted(deleted) {}
        ~tData() override { *deleted = true; }
        bool* deleted;
    };
    struct tReader : cSmartPtrBase
    {
        // Gives up the reader's only count in the middle of the raise, so nothing but the event's
        // own count keeps the data for the next handler.
        void drop(tData*) { holder.reset(); }
        // Reads the flag through the argument itself, which is valid only while the object still
        // exists.
        void check(tData* data) { sawAlive = !*data->deleted; }
        shared_ptr<tData> holder;
        bool sawAlive = false;
    } reader;
    bool deleted = false;
    reader.holder = new tData(&deleted);
    tData* data = reader.holder.get();
    cEvent<tData*> event;
    event.addHandler(&reader, &tReader::drop);
    event.addHandler(&reader, &tReader::check);
    event.raiseNow(data);
    EXPECT_TRUE(reader.sawAlive);
    EXPECT_TRUE(deleted); // the event's own count was the last one

    // An argument that nobody counts (a widget not yet placed in the tree) must survive the raise.
    bool uncountedDeleted = false;
    auto uncounted = std::make_unique<tData>(&uncountedDeleted);
    cEvent<tData*> other;
    other.addHandler(&reader, &tReader::check);
    // The raise takes the count from 0 to 1 and back. Reaching 0 this way must not delete the
    // object, which the unique_ptr still owns and would delete again.
    other.raiseNow(uncounted.get());
    EXPECT_FALSE(uncountedDeleted);
    EXPECT_EQ(uncounted->getUseCount(), 0);
}
