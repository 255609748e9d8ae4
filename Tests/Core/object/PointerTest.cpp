/*
 * Checks the counted and weak pointers over cSmartPtrBase. An object keeps its own use count,
 * while its weak pointers share a separate record that tells whether the object is alive and can
 * outlast it. The tests watch both numbers through assignments, copies and deletion, and tCounted
 * reports deletions made through deleteThis.
 */
#include "Core/object/cSmartPtrBase.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"

#include <gtest/gtest.h>

using namespace Tovk;

namespace
{
/// Counts its deletions through deleteThis, as widgets defer theirs.
struct tCounted : cSmartPtrBase
{
    explicit tCounted(int* deletions) : deletions(deletions) {}
    // The last release calls this instead of deleting directly, so the counter shows that the
    // override was used.
    void deleteThis() override
    {
        ++*deletions;
        delete this;
    }
    int* deletions;
};
} // namespace

TEST(Pointers, WeakPointerReadsNullAfterTheLastRelease)
{
    int deletions = 0;
    weak_ptr<tCounted> early;
    weak_ptr_ref* record = nullptr;
    {
        shared_ptr<tCounted> owner(new tCounted(&deletions));
        early = owner.get();
        // Kept as a bare pointer to look at the record after the object is gone; it stays valid
        // only because `early` still holds the record.
        record = early.getRef();
        EXPECT_EQ(record->mUseCount, 2); // the object and one weak pointer
        weak_ptr<tCounted> copy = early;
        EXPECT_EQ(record->mUseCount, 3);
        EXPECT_EQ(copy.get(), owner.get());
    }
    // At the end of the block `copy` goes first and then the object, so the record's count falls
    // from 3 to 2 to 1.
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(early.get(), nullptr);
    EXPECT_EQ(record->mAlive, 0);
    EXPECT_EQ(record->mUseCount, 1); // only `early` holds the record now
    weak_ptr<tCounted> late = early; // copying a dead pointer is safe and stays null
    EXPECT_EQ(late.get(), nullptr);
    EXPECT_EQ(record->mUseCount, 2);
    late = weak_ptr<tCounted>();
    EXPECT_EQ(record->mUseCount, 1);
}

TEST(Pointers, AssigningTheHeldObjectKeepsItAlive)
{
    int deletions = 0;
    auto* object = new tCounted(&deletions);
    shared_ptr<tCounted> owner(object);
    // The count is 1 here, so letting go of the old object before taking the new one would delete
    // the very object being assigned.
    owner = object;
    const shared_ptr<tCounted>& same = owner; // through a reference, as self-assignment happens in practice
    owner = same;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(object->getUseCount(), 1);
    shared_ptr<tCounted> second = owner;
    EXPECT_EQ(object->getUseCount(), 2);
    owner = nullptr;
    EXPECT_EQ(deletions, 0);
    second.reset();
    EXPECT_EQ(deletions, 1);
}

TEST(Pointers, WeakSelfAssignmentAndReassignmentKeepCountsRight)
{
    int deletions = 0;
    shared_ptr<tCounted> first(new tCounted(&deletions));
    shared_ptr<tCounted> second(new tCounted(&deletions));
    weak_ptr<tCounted> watcher = first.get();
    weak_ptr_ref* firstRecord = watcher.getRef();
    const weak_ptr<tCounted>& sameWatcher = watcher;
    watcher = sameWatcher;
    // Still the object and one weak pointer: assigning the watcher to itself neither adds nor
    // loses a count.
    EXPECT_EQ(firstRecord->mUseCount, 2);
    EXPECT_EQ(watcher.get(), first.get());
    watcher = second.get();
    EXPECT_EQ(firstRecord->mUseCount, 1);
    EXPECT_EQ(watcher.get(), second.get());
    watcher = static_cast<tCounted*>(nullptr);
    EXPECT_EQ(watcher.getRef(), nullptr);
}

TEST(Pointers, DestroyingAnUncountedObjectAlsoMarksWeakPointersDead)
{
    auto* object = new cSmartPtrBase();
    weak_ptr<cSmartPtrBase> watcher = object;
    // No counted pointer was involved, so the object's destructor has to mark the record dead.
    delete object;
    EXPECT_EQ(watcher.get(), nullptr);
    EXPECT_TRUE(watcher.expired());
}

TEST(Pointers, ACopiedObjectStartsWithItsOwnCountAndRecord)
{
    int deletions = 0;
    shared_ptr<tCounted> original(new tCounted(&deletions));
    weak_ptr<tCounted> watcher = original.get();
    // The copy takes over neither the count of 1 nor the weak record. If it shared the record,
    // destroying the copy would make the original's watchers read null.
    tCounted copy(*original);
    EXPECT_EQ(copy.getUseCount(), 0);
    EXPECT_NE(copy.get_weak_ref(), watcher.getRef());
}
