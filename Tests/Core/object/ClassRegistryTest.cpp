/*
 * Checks the class records behind reflection: the order and sharing of inherited properties,
 * lookup and creation by name, and the casts that dyn_cast makes from the records' cast numbers.
 * The suite setup registers the shared test classes once, and the tests then read the static
 * mClassInfo records, which stay for the whole program. The last test registers three more classes
 * itself, which leaves the numbering out of date until generateCastInfo runs again. For that
 * reason the tests depend on their order, and a new test that needs current numbers has to stand
 * before it.
 */
#include "ReflectedTestClasses.h"

#include "Core/object/cClassManager.h"
#include "Core/object/cProperty.h"
#include "Core/object/dyn_cast.h"
#include "Core/object/imguiPropertyEditor.h"
#include "Core/object/shared_ptr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Tovk;
using namespace reflected;

namespace
{
// Two unrelated classes without properties, left unregistered until the last test so that they
// first meet dyn_cast without cast numbers.
struct tLateA : cObject
{
    TOVK_OBJECT(tLateA, cObject)
};
struct tLateB : cObject
{
    TOVK_OBJECT(tLateB, cObject)
};
/// An abstract base can be registered; it has no instances to make.
struct tAbstract : cObject
{
    TOVK_OBJECT(tAbstract, cObject)
public:
    virtual void act() = 0;
};
/// Declared for reflection but never registered: its record stays null.
struct tNeverRegistered : tBase
{
    TOVK_OBJECT(tNeverRegistered, tBase)
};

class ClassRegistry : public testing::Test
{
protected:
    // googletest runs this once before the suite's first test, so the records exist before a test
    // body reads mClassInfo.
    static void SetUpTestSuite() { registerTestClasses(); }

    // Keeps the order of the record's list, because positions in it carry meaning: inherited
    // entries come first, and getPropertyDefClass is asked by index.
    static std::vector<std::string> propertyNames(const cClassInfo* record)
    {
        std::vector<std::string> names;
        for (const cProperty* property : record->getProperties())
            names.push_back(property->getName());
        return names;
    }
};
} // namespace

TEST_F(ClassRegistry, ChildrenListTheirParentsPropertiesFirst)
{
    using Names = std::vector<std::string>;
    EXPECT_EQ(propertyNames(tBase::mClassInfo), (Names{"Health", "Name", "Ratio"}));
    // Three entries come from tBase, Speed comes from tDerived at index 3, and tLeaf adds only
    // Size at index 4.
    EXPECT_EQ(propertyNames(tLeaf::mClassInfo), (Names{"Health", "Name", "Ratio", "Speed", "Size"}));
    EXPECT_EQ(propertyNames(tTwoBases::mClassInfo), (Names{"Health", "Name", "Ratio", "Weight", "Tag"}));
    // Counts the entries of all ancestors, not just the direct parent, so it is also the index of
    // the first property the class declares itself.
    EXPECT_EQ(tLeaf::mClassInfo->getInheritedPropertyCount(), 4);
    // The inherited entries are the very objects of the parent: one property serves the whole tree.
    EXPECT_EQ(tLeaf::mClassInfo->getProperties()[0], tBase::mClassInfo->getProperties()[0]);
}

// Being linked and inheriting are separate: the parent's record is found although it came later,
// but the child's list does not pick up the parent's Level. Registering a parent after its child
// therefore loses properties without any error.
TEST_F(ClassRegistry, AClassRegisteredBeforeItsParentIsLinkedButInheritsNothing)
{
    EXPECT_EQ(tEarlyChild::mClassInfo->getParent(), tLateParent::mClassInfo);
    EXPECT_EQ(propertyNames(tEarlyChild::mClassInfo), (std::vector<std::string>{"Flag"}));
    EXPECT_EQ(tEarlyChild::mClassInfo->getInheritedPropertyCount(), 0);
    EXPECT_EQ(cObject::mClassInfo->getParent(), nullptr); // "_" names no class
    EXPECT_EQ(cObject::mClassInfo->getParentName(), "_");
}

TEST_F(ClassRegistry, PropertyDefClassNamesTheDeclaringClass)
{
    cClassInfo* leaf = tLeaf::mClassInfo;
    // Indexes 0 and 2 are both ends of tBase's share, 3 and 4 are the single entries of tDerived
    // and tLeaf. 5 is one past the end and -1 lies before the start, and both must give null
    // rather than a read outside the list.
    struct Case
    {
        int index;
        const cClassInfo* declaring;
    } cases[] = {{0, tBase::mClassInfo}, {2, tBase::mClassInfo}, {3, tDerived::mClassInfo},
                 {4, tLeaf::mClassInfo}, {5, nullptr},           {-1, nullptr}};
    for (const Case& c : cases)
        EXPECT_EQ(leaf->getPropertyDefClass(c.index), c.declaring) << c.index;
}

TEST_F(ClassRegistry, LooksUpAndCreatesByName)
{
    EXPECT_EQ(cClassManager::getClassInfo("tSibling"), tSibling::mClassInfo);
    // The unsigned argument asks by position in the registry, where cObject is first.
    EXPECT_EQ(cClassManager::getClassInfo(0u), cObject::mClassInfo);
    // The count is one past the last valid index, so it finds nothing.
    EXPECT_EQ(cClassManager::getClassInfo(cClassManager::getClassCount()), nullptr);
    // Names must match exactly, case included: "tsibling" does not find tSibling. A name that
    // finds no record creates no object either.
    for (const char* missing : {"tsibling", "", "cNoSuchClass"})
    {
        EXPECT_EQ(cClassManager::getClassInfo(missing), nullptr) << missing;
        EXPECT_EQ(cClassManager::create(missing), nullptr) << missing;
    }
    EXPECT_EQ(cClassManager::getClassInfo(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(cClassManager::create(nullptr), nullptr);

    // A created object has a use count of 0, so nobody owns it yet. The unique_ptr deletes it at
    // the end of the test, which works only as long as no counted pointer takes it as well.
    std::unique_ptr<cObject> made(cClassManager::create("tLeaf"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getUseCount(), 0);
    EXPECT_EQ(made->getClass(), tLeaf::mClassInfo);
    EXPECT_STREQ(made->getClassName(), "tLeaf");
    // The class name could be right on an object of the wrong type, so the real C++ type is
    // checked too.
    EXPECT_NE(dynamic_cast<tLeaf*>(made.get()), nullptr);
}

TEST_F(ClassRegistry, ObjectsFindTheirPropertiesByExactName)
{
    tLeaf leaf;
    EXPECT_EQ(leaf.getPropertyCount(), 5);
    // The object's lookup gives the very property held by the class record, not a copy.
    EXPECT_EQ(leaf.getProperty("Speed"), tLeaf::mClassInfo->getProperties()[3]);
    EXPECT_EQ(leaf.getProperty("speed"), nullptr);
    EXPECT_EQ(leaf.getProperty(nullptr), nullptr);
    EXPECT_EQ(tLeaf::mClassInfo->getProperty("Size"), tLeaf::mClassInfo->getProperties()[4]);

    // An object whose class was never registered has no record and so no properties.
    struct tUnregistered : cObject
    {
        cClassInfo* getClass() const override { return nullptr; }
    } unregistered;
    EXPECT_EQ(unregistered.getPropertyCount(), 0);
    EXPECT_EQ(unregistered.getProperty("Health"), nullptr);
    EXPECT_STREQ(unregistered.getClassName(), "");
    EXPECT_FALSE(imguiPropertyEditor(&leaf));
}

// A range is the number of a class's descendants, so a class covers the ids from its own up to id
// + range. tDerived with id 2 and range 1 covers tLeaf at 3 but not tSibling at 4; tBase covers 1
// to 5.
TEST_F(ClassRegistry, CastNumberingIsDepthFirstInRegistrationOrder)
{
    // From the tree in ReflectedTestClasses.h: children are visited in registration order.
    const int root = cObject::mClassInfo->getCastId();
    struct Case
    {
        const cClassInfo* record;
        int id;
        int range;
    } cases[] = {{cObject::mClassInfo, 0, 7},     {tBase::mClassInfo, 1, 4},
                 {tDerived::mClassInfo, 2, 1},    {tLeaf::mClassInfo, 3, 0},
                 {tSibling::mClassInfo, 4, 0},    {tTwoBases::mClassInfo, 5, 0},
                 {tLateParent::mClassInfo, 6, 1}, {tEarlyChild::mClassInfo, 7, 0}};
    for (const Case& c : cases)
    {
        // Ids are taken relative to the root's, so the table holds whatever number the root itself
        // has.
        EXPECT_EQ(c.record->getCastId() - root, c.id) << c.record->getName();
        EXPECT_EQ(c.record->getCastRange(), c.range) << c.record->getName();
    }
}

TEST_F(ClassRegistry, DynCastAcceptsOwnClassAndAncestorsOnly)
{
    tLeaf leaf;
    cObject* object = &leaf;
    // tLeaf has id 3, which lies within tLeaf (3 to 3), tDerived (2 to 3), tBase (1 to 5) and
    // cObject (0 to 7), but outside tSibling (4) and tLateParent (6 to 7).
    EXPECT_EQ(dyn_cast<tLeaf>(object), &leaf);
    EXPECT_EQ(dyn_cast<tDerived>(object), &leaf);
    EXPECT_EQ(dyn_cast<tBase>(object), &leaf);
    EXPECT_EQ(dyn_cast<cObject>(object), &leaf);
    EXPECT_EQ(dyn_cast<tSibling>(object), nullptr);
    EXPECT_EQ(dyn_cast<tLateParent>(object), nullptr);
    EXPECT_EQ(dyn_cast<tLeaf>(static_cast<cObject*>(nullptr)), nullptr);

    tDerived derived;
    EXPECT_EQ(dyn_cast<tLeaf>(static_cast<cObject*>(&derived)), nullptr); // a descendant
    EXPECT_EQ(dyn_cast<tTwoBases>(static_cast<cObject*>(&derived)), nullptr);

    // The cast returns the address of the target's part, which differs with two bases.
    tTwoBases two;
    cObject* twoObject = &two;
    // Makes sure the cObject part really lies at another address; otherwise the next two checks
    // would pass even if the cast never adjusted the pointer.
    ASSERT_NE(static_cast<void*>(twoObject), static_cast<void*>(&two));
    EXPECT_EQ(dyn_cast<tTwoBases>(twoObject), &two);
    EXPECT_EQ(dyn_cast<tBase>(twoObject), static_cast<tBase*>(&two));
}

TEST_F(ClassRegistry, DynCastWithoutAClassRecordUsesTheLanguageCast)
{
    struct tUnregisteredLeaf : tLeaf
    {
        // With no record there is no id to test against a range, although the object is a real
        // tLeaf.
        cClassInfo* getClass() const override { return nullptr; }
    } unregistered;
    cObject* object = &unregistered;
    EXPECT_EQ(dyn_cast<tDerived>(object), &unregistered);
    EXPECT_EQ(dyn_cast<tSibling>(object), nullptr);

    // A target without a record cannot be range-tested either.
    tLeaf leaf;
    tNeverRegistered never;
    EXPECT_EQ(dyn_cast<tNeverRegistered>(static_cast<cObject*>(&leaf)), nullptr);
    EXPECT_EQ(dyn_cast<tNeverRegistered>(static_cast<cObject*>(&never)), &never);
    // Here the target has a record and the object has none, the reverse of the first case, so the
    // language's cast has to decide again.
    EXPECT_EQ(dyn_cast<tBase>(static_cast<cObject*>(&never)), &never);
}

// Must run last in this program's registry tests: it registers classes after the numbering.
TEST_F(ClassRegistry, ZZ_ClassesRegisteredAfterTheNumberingAreCastSoundly)
{
    // begin alone is enough to make a record; these classes have no properties to add.
    tLateA::Reflect::begin();
    tLateB::Reflect::begin();
    tAbstract::Reflect::begin();
    EXPECT_EQ(cClassManager::create("tAbstract"), nullptr);
    // The casts below are meant to run on outdated numbers, so the test stops here if registering
    // left the numbering marked as current.
    ASSERT_FALSE(cClassManager::isCastInfoCurrent());
    // Unnumbered records would all read as the same class; the language's cast answers instead.
    tLateA a;
    EXPECT_EQ(dyn_cast<tLateB>(static_cast<cObject*>(&a)), nullptr);
    EXPECT_EQ(dyn_cast<tLateA>(static_cast<cObject*>(&a)), &a);
    tLeaf leaf;
    // Classes that were numbered earlier must keep casting correctly while the numbering is out of
    // date.
    EXPECT_EQ(dyn_cast<tBase>(static_cast<cObject*>(&leaf)), &leaf);
    EXPECT_EQ(dyn_cast<tSibling>(static_cast<cObject*>(&leaf)), nullptr);
    // After the renumbering the same two casts are repeated, since they can now be answered from
    // the ranges and must not change.
    cClassManager::generateCastInfo();
    EXPECT_TRUE(cClassManager::isCastInfoCurrent());
    EXPECT_EQ(dyn_cast<tLateB>(static_cast<cObject*>(&a)), nullptr);
    EXPECT_EQ(dyn_cast<tLateA>(static_cast<cObject*>(&a)), &a);
}
