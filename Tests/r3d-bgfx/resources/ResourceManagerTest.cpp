/*
 * Exercises the resource manager with small resource types registered in place of real ones:
 * naming, handles, waiting for data, reference counts, cloning and release. A resource is kept by
 * two counts, user references and the internal ones a SmartResPtr holds. Dropping a reference only
 * lowers a count; releaseUnusedResources later deletes what has neither kind. Handles start at 1,
 * freed ones are reused, and 0 stands for failure. The fixture builds a new manager and zeroes the
 * static counters before each of its tests, so handle numbers and deletion counts can be stated
 * exactly.
 */
#include "r3d-bgfx/resources/ResourceManager.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/SmartResPtr.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace r3dBgfx;

namespace
{

constexpr int kHolderType = 50;
constexpr int kOtherType = 51;
constexpr int kNoQuery = static_cast<int>(ResourceFlags::NoQuery);
constexpr int kLoaded = static_cast<int>(ResourceFlags::Loaded);

/// A resource that holds internal references to others, as a model holds its geometry and materials.
class HolderResource : public Resource
{
public:
    HolderResource(int type, const std::string& name, int flags) : Resource(type, name, flags) {}
    // Counts objects on the stack too, so tests that compare this number leave all their holders
    // to the manager.
    ~HolderResource() override { ++deletions; }

    static Resource* factory(const std::string& name, int flags)
    {
        return new HolderResource(kHolderType, name, flags);
    }
    static Resource* otherFactory(const std::string& name, int flags)
    {
        return new HolderResource(kOtherType, name, flags);
    }

    // Copying held gives the clone an internal reference of its own to each resource the source
    // holds.
    Resource* clone() override { return new HolderResource(*this); }
    void release() override
    {
        // Clearing held drops the internal references, so what this holder alone kept becomes
        // unreferenced.
        ++releases;
        held.clear();
    }

    std::vector<SmartResPtr<Resource>> held;
    static inline int deletions = 0;
    static inline int releases = 0;
};

/// A type whose objects cannot be cloned.
class PlainResource : public Resource
{
public:
    using Resource::Resource;
    // The type leaves clone() to the base, which returns null; that is what makes cloneResource
    // fail for it.
    static Resource* factory(const std::string& name, int flags)
    {
        return new PlainResource(52, name, flags);
    }
};

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counters are static, and destroying the previous test's manager still adds to them,
        // so they must be zeroed before anything is created here.
        HolderResource::deletions = 0;
        HolderResource::releases = 0;
        mgr = std::make_unique<ResourceManager>();
        // The factory is how addResource builds an object of the type. The two null arguments are
        // the optional functions run at registration and when the manager is destroyed.
        mgr->registerResType(kHolderType, "Holder", nullptr, nullptr, HolderResource::factory);
        mgr->registerResType(kOtherType, "Other", nullptr, nullptr, HolderResource::otherFactory);
        mgr->registerResType(52, "Plain", nullptr, nullptr, PlainResource::factory);
    }

    // The cast is unchecked: pass only handles of the two types built as HolderResource, not of
    // type 52.
    HolderResource* holder(int handle) { return static_cast<HolderResource*>(mgr->resolveResHandle(handle)); }
    // With user false a new resource starts with no reference at all, so the next
    // releaseUnusedResources deletes it unless a holder has taken it.
    int add(const std::string& name, bool user = true)
    {
        return mgr->addResource(kHolderType, name, 0, user);
    }

    std::unique_ptr<ResourceManager> mgr;
};

} // namespace

// Names that compare equal must also hash alike, or a lookup by hash would miss one of the
// spellings.
TEST(ResourceName, HashAndEqualityIgnoreAsciiCase)
{
    // 5381 * 33 + ('A' | 0x20)
    EXPECT_EQ(hashCaseInsensitive("A"), 5381u * 33u + 0x61u);
    EXPECT_EQ(hashCaseInsensitive("Trees/Oak.GEO"), hashCaseInsensitive("trees/oak.geo"));
    EXPECT_EQ(hashCaseInsensitive(""), 5381u);
    EXPECT_TRUE(isEqual("Trees/Oak", "tREES/oAK"));
    // A common prefix is not enough, and neither is equal length: "tref" differs from "tree" only
    // in its last character.
    EXPECT_FALSE(isEqual("tree", "trees"));
    EXPECT_FALSE(isEqual("tree", "tref"));
}

TEST_F(ResourceManagerTest, NamesDifferingInCaseAreOneResource)
{
    const int h = add("Trees/Oak");
    ASSERT_NE(h, 0);
    EXPECT_EQ(add("TREES/oak"), h);
    EXPECT_EQ(mgr->resolveResHandle(h)->getUserRefCount(), 2);
    // An internal caller adds no user reference.
    EXPECT_EQ(add("trees/OAK", false), h);
    EXPECT_EQ(mgr->resolveResHandle(h)->getUserRefCount(), 2);
    // The first spelling stays; adding the name again in another case does not rename the
    // resource.
    EXPECT_EQ(mgr->resolveResHandle(h)->getName(), "Trees/Oak");
}

TEST_F(ResourceManagerTest, ANameCountsToItsLengthAndANewResourceKeepsItsOwnCopy)
{
    // The handle outlives the buffer below, so the name is read back after the characters it was
    // made from are gone.
    int h = 0;
    {
        const std::string buffer = "Trees/Oak.geo|and what follows";
        h = mgr->addResource(kHolderType, std::string_view(buffer.data(), 13), 0, true);
        ASSERT_NE(h, 0);
        // The first 13 characters are "Trees/Oak.geo"; the first 9 are "Trees/Oak", a different
        // name although it starts at the same address.
        EXPECT_EQ(mgr->findResource(kHolderType, std::string_view(buffer.data(), 9)), nullptr);
        EXPECT_EQ(mgr->addResource(kHolderType, std::string_view(buffer.data(), 13), 0, true), h);
    }
    EXPECT_EQ(mgr->resolveResHandle(h)->getName(), "Trees/Oak.geo");
    EXPECT_EQ(mgr->addResource(kHolderType, "TREES/OAK.GEO", 0, true), h);
    // One reference from each of the three successful adds, whichever spelling was used.
    EXPECT_EQ(mgr->resolveResHandle(h)->getUserRefCount(), 3);
}

TEST_F(ResourceManagerTest, SameNameInTwoTypesIsTwoResources)
{
    const int a = mgr->addResource(kHolderType, "shared", 0, true);
    const int b = mgr->addResource(kOtherType, "SHARED", 0, true);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(mgr->findResource(kHolderType, "Shared")->getHandle(), a);
    EXPECT_EQ(mgr->findResource(kOtherType, "shared")->getHandle(), b);
    // Looking in an unregistered type finds nothing, and adding to one fails with 0.
    EXPECT_EQ(mgr->findResource(53, "shared"), nullptr);

    EXPECT_EQ(mgr->addResource(99, "unknown", 0, true), 0);
}

TEST_F(ResourceManagerTest, OnlyNamedUnloadedResourcesWaitForData)
{
    const int unnamed = add("");
    ASSERT_NE(unnamed, 0);
    // The manager sets the flag itself: nobody could supply data for a resource that has no name
    // to ask for.
    EXPECT_TRUE(mgr->resolveResHandle(unnamed)->getFlags() & kNoQuery);
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 0);
    EXPECT_EQ(mgr->queryUnloadedResource(0), 0);

    // Anonymous: whatever name is given, it has none and is never found by it.
    const int anon1 = mgr->addResource(kHolderType, "ghost", 0x1001, true);
    const int anon2 = mgr->addResource(kHolderType, "ghost", 0x1001, true);
    // With no name to match, the same arguments give a new resource each time.
    EXPECT_NE(anon1, anon2);
    EXPECT_EQ(mgr->resolveResHandle(anon1)->getName(), "");
    EXPECT_EQ(mgr->findResource(kHolderType, "ghost"), nullptr);

    const int first = add("first");
    const int second = add("second");
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 2);
    EXPECT_EQ(mgr->queryUnloadedResource(0), first);
    EXPECT_EQ(mgr->queryUnloadedResource(1), second);
    // An index past the last waiting resource gives 0, which is how a caller's loop can end.
    EXPECT_EQ(mgr->queryUnloadedResource(2), 0);

    // Loaded, it stops waiting; missing data stops it for good; unloading brings it back.
    const char data[] = "x";
    Resource* res = mgr->resolveResHandle(first);
    EXPECT_TRUE(res->load(data, 1));
    EXPECT_TRUE(res->isLoaded());
    // A loaded resource refuses further data until it is unloaded.
    EXPECT_FALSE(res->load(data, 1));
    EXPECT_EQ(mgr->queryUnloadedResource(0), second);
    res->unload();
    EXPECT_FALSE(res->isLoaded());
    // It returns to index 0, ahead of the one that waited all along: the order follows the
    // handles, not the time the wait began.
    EXPECT_EQ(mgr->queryUnloadedResource(0), first);

    Resource* missing = mgr->resolveResHandle(second);
    EXPECT_FALSE(missing->load(nullptr, 0));
    EXPECT_TRUE(missing->getFlags() & kNoQuery);
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 1);
    // A failed load does not remove the resource; its handle still resolves to the same object.
    EXPECT_EQ(mgr->resolveResHandle(second), missing);
}

TEST_F(ResourceManagerTest, DeletedHandlesAreReusedLastFreedFirst)
{
    std::vector<int> handles;
    for (int i = 1; i <= 8; ++i)
        handles.push_back(add("r" + std::to_string(i)));
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 8);

    // This only takes the user count to 0. The handle becomes free in releaseUnusedResources.
    mgr->removeResource(*mgr->resolveResHandle(7), true);
    mgr->releaseUnusedResources();
    EXPECT_EQ(mgr->resolveResHandle(7), nullptr);
    EXPECT_EQ(mgr->findResource(kHolderType, "r7"), nullptr);
    EXPECT_EQ(add("new"), 7);

    mgr->removeResource(*mgr->resolveResHandle(3), true);
    mgr->removeResource(*mgr->resolveResHandle(5), true);
    mgr->releaseUnusedResources();
    // Handles 3 and 5 are freed in one pass and come back as 5, then 3. With none left to reuse,
    // the next add gets 9, one past the highest so far.
    EXPECT_EQ(add("a"), 5);
    EXPECT_EQ(add("b"), 3);
    EXPECT_EQ(add("c"), 9);
    // The names of the deleted ones are gone from the index; the reused handles are found by theirs.
    EXPECT_EQ(mgr->findResource(kHolderType, "r3"), nullptr);
    EXPECT_EQ(mgr->findResource(kHolderType, "b")->getHandle(), 3);
}

TEST_F(ResourceManagerTest, ReleasingAHolderDeletesWhatOnlyItReferencedInAnyHandleOrder)
{
    // Handles: 1 leaf, 2 top holder, 3 middle holder, 4 leaf, 5 leaf held by the middle one.
    const int leafLow = add("leafLow", false);
    const int top = add("top");
    const int middle = add("middle", false);
    const int leafHigh = add("leafHigh", false);
    const int leafOfMiddle = add("leafOfMiddle", false);
    const int kept = add("kept");

    // leafLow is held twice, by top and by middle, so it may go only after both. Its handle is
    // also lower than theirs, so a single pass in ascending order would leave it behind.
    holder(top)->held = {mgr->resolveResHandle(leafLow), mgr->resolveResHandle(middle),
                         mgr->resolveResHandle(leafHigh)};
    holder(middle)->held = {mgr->resolveResHandle(leafOfMiddle), mgr->resolveResHandle(leafLow)};

    // Nothing is unreferenced yet: each one is held by a user or a holder.
    mgr->releaseUnusedResources();
    EXPECT_EQ(HolderResource::deletions, 0);

    EXPECT_EQ(mgr->removeResource(*mgr->resolveResHandle(top), true), 0);
    mgr->releaseUnusedResources();
    // One call must follow the whole chain: deleting top frees middle and leafHigh, and deleting
    // middle frees leafOfMiddle and, at last, leafLow. With top itself that makes five.
    EXPECT_EQ(HolderResource::deletions, 5);
    for (int h : {leafLow, top, middle, leafHigh, leafOfMiddle})
        EXPECT_EQ(mgr->resolveResHandle(h), nullptr) << h;
    EXPECT_NE(mgr->resolveResHandle(kept), nullptr);
}

TEST_F(ResourceManagerTest, SmartResPtrHoldsOneInternalReference)
{
    // Added without a user reference, so both counts start at 0 and every change below comes from
    // the smart pointers.
    Resource* res = mgr->resolveResHandle(add("r", false));
    {
        SmartResPtr<Resource> a(res);
        SmartResPtr<Resource> b = a;
        EXPECT_EQ(res->getRefCount(), 2);
        b = nullptr;
        EXPECT_EQ(res->getRefCount(), 1);
        b = a;
        b = b; // self-assignment keeps the reference
        EXPECT_EQ(res->getRefCount(), 2);
        SmartResPtr<Resource> moved = std::move(b);
        // A move hands over the reference instead of adding one: the two are now held by a and
        // moved.
        EXPECT_EQ(res->getRefCount(), 2);
        EXPECT_EQ(moved.get(), res);
    }
    // The last pointer is gone but the object is not, since deletion waits for
    // releaseUnusedResources; until then res may still be read.
    EXPECT_EQ(res->getRefCount(), 0);
    EXPECT_EQ(mgr->getResourceState(res->getHandle()) & ResourceState::Unreferenced,
              ResourceState::Unreferenced);
    mgr->releaseUnusedResources();
    EXPECT_EQ(HolderResource::deletions, 1);
}

TEST_F(ResourceManagerTest, CloneWithoutNameIsNamedAfterItsHandle)
{
    const int tree = add("tree");
    // Together with tree these take handles 1 to 39, so the clone gets 40, a number that shows in
    // its name.
    for (int i = 2; i < 40; ++i)
        add("filler" + std::to_string(i));
    Resource* source = mgr->resolveResHandle(tree);
    const char data[] = "x";
    source->load(data, 1);
    // With a count of 1 on the source, a clone that copied the counts would be caught by the check
    // for 0 below.
    source->addRef();

    const int clone = mgr->cloneResource(*source, "");
    EXPECT_EQ(clone, 40);
    Resource* copy = mgr->resolveResHandle(clone);
    EXPECT_EQ(copy->getName(), "tree|40");
    EXPECT_EQ(copy->getRefCount(), 0);
    // The clone belongs to the caller who asked for it, hence one user reference, whatever the
    // source has.
    EXPECT_EQ(copy->getUserRefCount(), 1);
    EXPECT_TRUE(copy->isLoaded());
    EXPECT_EQ(mgr->findResource(kHolderType, "TREE|40"), copy);
    // The source keeps its own counts.
    EXPECT_EQ(source->getRefCount(), 1);

    // A taken name refuses the clone and uses up no handle: the next one, "oak", gets 41.
    EXPECT_EQ(mgr->cloneResource(*source, "filler7"), 0);
    EXPECT_EQ(mgr->cloneResource(*source, "oak"), 41);
    EXPECT_EQ(mgr->cloneResource(*mgr->resolveResHandle(mgr->addResource(52, "plain", 0, true)), "copy"), 0);
}

TEST_F(ResourceManagerTest, ReferenceBookkeeping)
{
    const int h = add("r");
    Resource& res = *mgr->resolveResHandle(h);
    EXPECT_EQ(mgr->removeResource(res, true), 0);
    // Already at 0: it stays there.
    EXPECT_EQ(mgr->removeResource(res, true), 0);
    EXPECT_EQ(res.getUserRefCount(), 0);

    // These are user references. Removing a non-user one leaves them alone and returns 2; removing
    // a user one returns the 1 that remains.
    mgr->addResourceRef(res);
    mgr->addResourceRef(res);
    EXPECT_EQ(mgr->removeResource(res, false), 2);
    EXPECT_EQ(mgr->removeResource(res, true), 1);

    // A caller-built object whose name is taken is refused and stays the caller's.
    HolderResource taken(kHolderType, "R", 0);
    EXPECT_EQ(mgr->addNonExistingResource(taken, true), 0);
    EXPECT_EQ(taken.getHandle(), 0);
    EXPECT_EQ(taken.getUserRefCount(), 0);

    // Allocated with new because the manager owns, and later deletes, an object it accepts. The
    // refused one above could stay on the stack.
    auto* fresh = new HolderResource(kHolderType, "fresh", 0);
    const int freshHandle = mgr->addNonExistingResource(*fresh, true);
    // The refusal took no handle, so this is the next one after h.
    EXPECT_EQ(freshHandle, h + 1);
    EXPECT_EQ(fresh->getUserRefCount(), 1);
    EXPECT_EQ(mgr->findResource(kHolderType, "FRESH"), fresh);

    EXPECT_EQ(mgr->resolveResHandle(0), nullptr);
    EXPECT_EQ(mgr->resolveResHandle(-1), nullptr);
    EXPECT_EQ(mgr->resolveResHandle(1000), nullptr);
    mgr->setResourceState(0, ResourceState::Waiting, true);
    mgr->setResourceState(1000, ResourceState::Waiting, true);
    // Only "r" and "fresh" wait; setting the state on handles that name no resource did nothing.
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 2);
}

// Waiting is kept apart from the flags and updated only by certain calls, so the two can disagree,
// as each step here shows.
TEST_F(ResourceManagerTest, OnlyTheNoQueryOrLoadedFlagAloneRecomputesWaiting)
{
    Resource& res = *mgr->resolveResHandle(add("r"));
    // Given together with another bit, the flag is stored but the waiting state is left alone.
    res.setFlag(kNoQuery | 0x40, true);
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 1);
    // The bit is already set, yet passing it alone brings the waiting state up to date, and the
    // count falls from 1 to 0.
    res.setFlag(kNoQuery, true);
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 0);
    // Replacing all flags does not recompute it either.
    res.setFlags(0);
    EXPECT_EQ(res.getFlags(), 0);
    EXPECT_EQ(mgr->getUnloadedResourceCount(), 0);
    // Loaded was not set, so no flag changes; the call only triggers the update, which finds
    // nothing against waiting and lists the resource again.
    res.setFlag(kLoaded, false);
    EXPECT_EQ(mgr->queryUnloadedResource(0), res.getHandle());
}

TEST_F(ResourceManagerTest, IterationInHandleOrderSkipsDeletedHandles)
{
    const int a = add("a");
    const int b = mgr->addResource(kOtherType, "b", 0, true);
    const int c = add("c");
    // Type 0 matches every type, and the search starts after the given handle, so 0 begins at the
    // first resource.
    EXPECT_EQ(mgr->getNextResource(0, 0)->getHandle(), a);
    EXPECT_EQ(mgr->getNextResource(0, a)->getHandle(), b);
    // Asked for one type, the search passes over b, which is of the other.
    EXPECT_EQ(mgr->getNextResource(kHolderType, a)->getHandle(), c);
    EXPECT_EQ(mgr->getNextResource(0, c), nullptr);

    mgr->removeResource(*mgr->resolveResHandle(a), true);
    mgr->releaseUnusedResources();
    EXPECT_EQ(mgr->getNextResource(0, 0)->getHandle(), b);
}

TEST_F(ResourceManagerTest, TypeFunctionsRunAtRegistrationAndAtDestruction)
{
    // Being static, the counters can be used in the lambdas without a capture. They also keep
    // their values if the test is repeated, so they are set to 0 again.
    static int inits = 0, releases = 0;
    inits = releases = 0;
    mgr->registerResType(
        60, "Counted", [] { ++inits; }, [] { ++releases; }, HolderResource::factory);
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(releases, 0);

    add("one");
    add("two");
    // Destroying the manager releases and deletes both resources although users still reference
    // them, and runs the type's release function once.
    mgr.reset();
    EXPECT_EQ(HolderResource::releases, 2);
    EXPECT_EQ(HolderResource::deletions, 2);
    EXPECT_EQ(releases, 1);
}

TEST(Resource, BaseOperationsReportMisuse)
{
    PlainResource res(52, "plain", 0);
    // Clears an error that an earlier test may have left, so the first check sees only its own.
    Modules::getError();

    EXPECT_EQ(res.getElemCount(1), 0);
    EXPECT_TRUE(Modules::getError());
    // The second read is false because reading the flag resets it; every pair of lines below
    // depends on that.
    EXPECT_FALSE(Modules::getError());
    EXPECT_EQ(res.getParamI(1, 0), INT_MIN);
    EXPECT_TRUE(Modules::getError());
    EXPECT_TRUE(std::isnan(res.getParamF(1, 0, 0)));
    EXPECT_TRUE(Modules::getError());
    EXPECT_STREQ(res.getParamStr(1, 0), "");
    EXPECT_TRUE(Modules::getError());
    EXPECT_EQ(res.mapStream(1, 0, true, false), nullptr);
    EXPECT_TRUE(Modules::getError());
    res.unmapStream();
    EXPECT_TRUE(Modules::getError());

    float out[4];
    EXPECT_FALSE(res.getParamFV(1, 0, out, 4));
    // A float vector that the type lacks is reported by the false result alone.
    EXPECT_FALSE(Modules::getError());
    EXPECT_EQ(res.clone(), nullptr);

    // Flags given by callers cannot claim the resource is loaded.
    PlainResource flagged(52, "f", kLoaded | 0x40);
    EXPECT_FALSE(flagged.isLoaded());
    EXPECT_EQ(flagged.getFlags(), 0x40);
    flagged.setFlags(kLoaded | 0x8);
    // setFlags replaces the old value, so 0x40 is gone, and it drops the loaded bit just as the
    // constructor does.
    EXPECT_EQ(flagged.getFlags(), 0x8);
}
