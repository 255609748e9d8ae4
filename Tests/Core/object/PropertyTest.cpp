/*
 * Checks the properties that classes register: their types and flags, reading and writing as text
 * or as typed values, and copying from one object to another. A property holds no object, only
 * accessors, and is given the object on each call as a pointer to its cObject part. The tests
 * therefore pass every object through asObject and use classes with two bases, where that part
 * lies at another address than the object. tKinds adds the value kinds the shared test classes
 * lack and the script kinds action, event and link, whose members only record what they were
 * given.
 */
#include "ReflectedTestClasses.h"

#include "Core/object/cClassRegistration.h"
#include "Core/object/cProperty_typed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Tovk;
using namespace reflected;

namespace
{
/// Stands in for an actor's event list: it only records which link it was given.
struct tLinkList
{
    void add(const sActorLink& link) { last = &link; }
    const sActorLink* last = nullptr;
};

/// A class with every kind of value and the three script kinds, registered in this file only.
class tKinds : public tMixin, public cObject
{
    // tMixin stands first among the bases, so the cObject part does not begin at the object's own
    // address. Accessors that skipped the pointer adjustment would hit the wrong fields.
    TOVK_OBJECT(tKinds, cObject)
public:
    static void registerClass()
    {
        // Makes the class record that the calls after it fill, so it has to come first.
        Reflect::begin();
        Reflect::property("Position", &tKinds::getPosition, &tKinds::setPosition);
        Reflect::property("Turn", &tKinds::getTurn, &tKinds::setTurn);
        Reflect::property("Colour", &tKinds::getColour, &tKinds::setColour);
        Reflect::property("Rect", &tKinds::getRect, &tKinds::setRect);
        Reflect::property("Point", &tKinds::getPoint, &tKinds::setPoint);
        // The last argument marks the property read-only although it has a setter, while Count
        // below becomes read-only by having none. The difference matters: text can still be
        // written to Quad.
        Reflect::property("Quad", &tKinds::getQuad, &tKinds::setQuad, true);
        Reflect::property("Count", &tKinds::getCount, nullptr);
        Reflect::action("open", &tKinds::open);
        Reflect::event<&tKinds::opened>("Opened");
        Reflect::link("Next", &tKinds::addNext);
    }

    vec3 getPosition() const { return position; }
    void setPosition(const vec3& value) { position = value; }
    quat getTurn() const { return turn; }
    void setTurn(const quat& value) { turn = value; }
    sGuiColor3f getColour() const { return colour; }
    void setColour(const sGuiColor3f& value) { colour = value; }
    sGuiVec4 getRect() const { return rect; }
    void setRect(const sGuiVec4& value) { rect = value; }
    sGuiVec2 getPoint() const { return point; }
    void setPoint(const sGuiVec2& value) { point = value; }
    float4 getQuad() const { return quad; }
    void setQuad(const float4& value) { quad = value; }
    int getCount() const { return 7; }
    void open(int type, const void* parameter)
    {
        openedWith = type;
        openParameter = parameter;
    }
    void addNext(const cActorRef& target) { next = &target; }

    vec3 position;
    quat turn;
    sGuiColor3f colour;
    sGuiVec4 rect;
    sGuiVec2 point;
    float4 quad;
    // A value that the test never passes, so a call that did not arrive cannot look like one that
    // did.
    int openedWith = -1;
    const void* openParameter = nullptr;
    tLinkList opened;
    const cActorRef* next = nullptr;
};

class Properties : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        registerTestClasses();
        // The record lasts for the whole program, while the suite setup can run again when tests
        // are repeated, so the class must not be registered twice.
        if (!tKinds::mClassInfo)
            tKinds::registerClass();
    }

    /// Objects reach properties as their cObject part, as the level loader holds them.
    template <class T> static void* asObject(T& object) { return static_cast<cObject*>(&object); }

    // Finds a property by name and casts it to the expected kind, so a test also fails when the
    // name leads to a property of another type.
    template <class P> static P* property(cObject& object, const char* name)
    {
        auto* found = dynamic_cast<P*>(object.getProperty(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
};
} // namespace

TEST_F(Properties, AccessorsRunOnTheObjectGiven)
{
    tDerived first;
    tDerived second;
    // The property is looked up on the first object but used on both, since the object is chosen
    // anew by the argument of each call.
    auto* speed = property<cProperty_float>(first, "Speed");
    speed->set(asObject(first), 1.5f);
    speed->set(asObject(second), -4.0f);
    EXPECT_EQ(first.speed, 1.5f);
    EXPECT_EQ(second.speed, -4.0f);
    EXPECT_EQ(speed->get(asObject(second)), -4.0f);
}

TEST_F(Properties, AccessorsReachTheRightPartOfAClassWithTwoBases)
{
    tTwoBases object;
    // Without two different addresses the checks below would prove nothing about pointer
    // adjustment.
    ASSERT_NE(asObject(object), static_cast<void*>(&object));
    property<cProperty_float>(object, "Weight")->fromString(asObject(object), "2.5");
    property<cProperty_int>(object, "Tag")->fromString(asObject(object), "41");    // declared in tMixin
    property<cProperty_int>(object, "Health")->fromString(asObject(object), "-3"); // inherited from tBase
    // The fields are read directly, not through the properties, so a wrong address used for both
    // writing and reading cannot hide.
    EXPECT_EQ(object.weight, 2.5f);
    EXPECT_EQ(object.tag, 41);
    EXPECT_EQ(object.health, -3);
    EXPECT_EQ(property<cProperty_int>(object, "Tag")->toString(asObject(object)), "41");
}

TEST_F(Properties, VirtualAccessorsDispatchOnTheObjectsClass)
{
    tBase base;
    tDerived derived;
    cProperty* ratio = tBase::mClassInfo->getProperty("Ratio");
    ASSERT_EQ(ratio, derived.getProperty("Ratio")); // one property object for both classes
    ratio->fromString(asObject(base), "3");
    ratio->fromString(asObject(derived), "3");
    EXPECT_EQ(base.ratio, 3.0f);
    EXPECT_EQ(derived.ratio, 6.0f); // tDerived::setRatio stores twice the value
    // Reading goes through tDerived as well: 6 is stored, yet the text shows the 3 that was
    // written.
    EXPECT_EQ(ratio->toString(asObject(derived)), "3.000000");
}

TEST_F(Properties, TypesFlagsAndTextOfEachKind)
{
    tKinds kinds;
    tLeaf leaf;
    struct Case
    {
        cObject* object;
        const char* name;
        ePropertyType::Enum type;
        // The exact flags are compared, so an unexpected extra bit fails too. The three script
        // kinds share the bit 0x2 and each adds one of its own: 0x10 for the action, 0x8 for the
        // event and 0x20 for the link.
        unsigned flags;
    } cases[] = {
        {&leaf, "Health", ePropertyType::Int, 0},
        {&leaf, "Name", ePropertyType::String, 0},
        {&leaf, "Speed", ePropertyType::Float, 0},
        {&leaf, "Size", ePropertyType::Float3, 0},
        {&kinds, "Position", ePropertyType::Float3, 0},
        {&kinds, "Turn", ePropertyType::Float4, 0},
        {&kinds, "Colour", ePropertyType::Float3, 0},
        {&kinds, "Rect", ePropertyType::Float4, 0},
        {&kinds, "Point", ePropertyType::Float2, 0},
        {&kinds, "Quad", ePropertyType::Float4, cAttributes::kReadOnly},
        {&kinds, "Count", ePropertyType::Int, cAttributes::kReadOnly},
        {&kinds, "open", ePropertyType::ActorSignal, 0x12},
        {&kinds, "Opened", ePropertyType::ActorSignal, 0xA},
        {&kinds, "Next", ePropertyType::String, 0x22},
    };
    // The table mixes two objects, because no single class has every kind. A missing name ends the
    // test at once, since the property is used right after.
    for (const Case& c : cases)
    {
        const cProperty* found = c.object->getProperty(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->getType(), c.type) << c.name;
        EXPECT_EQ(found->getAttributes().flags, c.flags) << c.name;
    }
    EXPECT_TRUE(tEarlyChild::mClassInfo->getProperties().empty() ||
                !tEarlyChild::mClassInfo->getProperty("Flag")->isReadOnly());
    // Level was registered without a setter, which is enough to make it read-only.
    EXPECT_TRUE(tLateParent::mClassInfo->getProperty("Level")->isReadOnly());
}

TEST_F(Properties, TextRoundTripsThroughEachValueKind)
{
    tKinds kinds;
    tLeaf leaf;
    struct Case
    {
        cObject* object;
        const char* name;
        const char* text;
        // The text expected when reading back, which need not equal the input: "0x1F" is read as
        // hexadecimal and written as 31, floats come out with six decimals, and the Size given as
        // "1 2" reads back with 0 as its third number.
        const char* written;
    } cases[] = {
        {&leaf, "Health", "0x1F", "31"},
        {&leaf, "Name", "hello world", "hello world"},
        {&leaf, "Speed", "-0.25", "-0.250000"},
        {&leaf, "Size", "1 2", "1.000000 2.000000 0.000000"},
        {&kinds, "Position", "1.5 -2 3", "1.500000 -2.000000 3.000000"},
        {&kinds, "Turn", "0 0 0.5 1", "0.000000 0.000000 0.500000 1.000000"},
        {&kinds, "Colour", "0.25 0.5 1", "0.250000 0.500000 1.000000"},
        {&kinds, "Rect", "1 2 3 4", "1.000000 2.000000 3.000000 4.000000"},
        {&kinds, "Point", "640 360", "640.000000 360.000000"},
        {&kinds, "Quad", "1 1 1 1", "1.000000 1.000000 1.000000 1.000000"}, // read-only for editors only
    };
    for (const Case& c : cases)
    {
        cProperty* found = c.object->getProperty(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        found->fromString(asObject(*c.object), c.text);
        EXPECT_EQ(found->toString(asObject(*c.object)), c.written) << c.name;
    }
    // The components are checked directly as well, because two of them swapped in both reading and
    // writing would still give the right text.
    EXPECT_EQ(kinds.position.y, -2.0f);
    EXPECT_EQ(kinds.turn.w, 1.0f);
    EXPECT_EQ(kinds.colour.g, 0.5f);
    EXPECT_EQ(kinds.point.x, 640.0f);
}

TEST_F(Properties, WrappersCopyValuesBitForBit)
{
    tKinds kinds;
    auto* turn = property<cProperty_quat>(kinds, "Turn");
    // A negative zero and a NaN payload survive only a copy of the bits, not an arithmetic conversion.
    float4 floats{-0.0f, 1.0f, 2.0f, 3.0f};
    // The bits of a quiet NaN with a payload. They are copied in with memcpy, as no float literal
    // could set them.
    const unsigned nanBits = 0x7fc01234u;
    std::memcpy(&floats.y, &nanBits, sizeof(nanBits));
    turn->set(asObject(kinds), floats);
    // Compares bytes, since == would call -0 and 0 equal and would never find a NaN equal to
    // itself.
    EXPECT_EQ(std::memcmp(&kinds.turn, &floats, sizeof(floats)), 0);
    const float4 back = turn->get(asObject(kinds));
    // The way back through the getter has to keep the bits as well.
    EXPECT_EQ(std::memcmp(&back, &floats, sizeof(floats)), 0);
}

TEST_F(Properties, UntypedSetCopiesFromSourceToDestinationUnlessReadOnly)
{
    tLeaf source;
    tLeaf destination;
    source.health = 12;
    source.name = "copied";
    source.size = {1.0f, 2.0f, 3.0f};
    // The destination comes first and the source second. For these value properties both are whole
    // objects, and the property reads from one and writes to the other. The three names cover an
    // int, a string and a vector.
    for (const char* name : {"Health", "Name", "Size"})
        source.getProperty(name)->set(asObject(destination), asObject(source));
    EXPECT_EQ(destination.health, 12);
    EXPECT_EQ(destination.name, "copied");
    EXPECT_EQ(destination.size.z, 3.0f);

    tLateParent withoutSetter;
    tLateParent other;
    cProperty* level = withoutSetter.getProperty("Level");
    level->set(asObject(other), asObject(withoutSetter)); // no setter: nothing happens
    level->fromString(asObject(other), "5");
    // Neither the copy nor the text "5" got through, so Level still reads 0.
    EXPECT_EQ(level->toString(asObject(other)), "0");
}

TEST_F(Properties, NullTextReadsAsEmpty)
{
    tLeaf leaf;
    // Starts with some text, so that a null which was merely ignored would be noticed.
    leaf.name = "before";
    leaf.getProperty("Name")->fromString(asObject(leaf), nullptr);
    property<cProperty_string>(leaf, "Name")->set(asObject(leaf), static_cast<const char*>(nullptr));
    EXPECT_EQ(leaf.name, "");
    // For a number, null text counts as empty input and gives 0.
    leaf.getProperty("Health")->fromString(asObject(leaf), nullptr);
    EXPECT_EQ(leaf.health, 0);
}

TEST_F(Properties, ScriptPropertiesCallTheirMemberOnTheObject)
{
    tKinds kinds;
    ASSERT_NE(asObject(kinds), static_cast<void*>(&kinds));
    const char text[] = "go";
    // The action passes the type and the pointer on as they are, so the member must see the
    // address of this very array and not a copy of its text.
    property<cPropertyActorAction>(kinds, "open")
        ->raise(asObject(kinds), static_cast<eActorEventParamType::Enum>(2), text);
    EXPECT_EQ(kinds.openedWith, 2);
    EXPECT_EQ(kinds.openParameter, text);

    // The links are only passed along here, so any storage stands for them.
    int linkStorage = 0;
    int referenceStorage = 0;
    // For an event or a link the second argument is the link or reference itself, not a source
    // object as with value properties. Only its address is stored here and nothing reads through
    // it.
    kinds.getProperty("Opened")->set(asObject(kinds), &linkStorage);
    kinds.getProperty("Next")->set(asObject(kinds), &referenceStorage);
    EXPECT_EQ(static_cast<const void*>(kinds.opened.last), &linkStorage);
    EXPECT_EQ(static_cast<const void*>(kinds.next), &referenceStorage);

    kinds.getProperty("Opened")->set(asObject(kinds), nullptr); // a missing link is ignored
    EXPECT_EQ(static_cast<const void*>(kinds.opened.last), &linkStorage);
    // Script kinds have no value to show as text: writing text to them is accepted without effect,
    // and reading gives an empty string.
    for (const char* name : {"open", "Opened", "Next"})
    {
        kinds.getProperty(name)->fromString(asObject(kinds), "ignored");
        EXPECT_EQ(kinds.getProperty(name)->toString(asObject(kinds)), "") << name;
    }
}

TEST_F(Properties, AttributesKeepEditorHints)
{
    cAttributes hints;
    // The items are pairs of name and value, ended by a null name. The end is not told by a value,
    // so -1 is allowed and "Auto" keeps it. The call returns the attributes, which lets the next
    // hint be chained.
    hints.editorEnum("Off", 0, "On", 1, "Auto", -1, nullptr).editorTemplateSelector("Enemies");
    hints.groupName = "Spawning";
    // Made before the list is replaced below, to show that a later change to the hints does not
    // reach copies.
    const cAttributes copy = hints;
    ASSERT_NE(copy.enumItems, nullptr);
    ASSERT_EQ(copy.enumItems->size(), 3u);
    EXPECT_EQ((*copy.enumItems)[2].name, "Auto");
    EXPECT_EQ((*copy.enumItems)[2].value, -1);
    EXPECT_EQ(*copy.templateSelector, "Enemies");
    // No range was set, so these are the defaults.
    EXPECT_EQ(copy.rangeMin, -100.0f);
    EXPECT_EQ(copy.rangeMax, 100.0f);
    hints.editorEnum("Only", 5, nullptr); // replaces, and the copy keeps its own list
    EXPECT_EQ(hints.enumItems->size(), 1u);
    EXPECT_EQ(copy.enumItems->size(), 3u);

    // Built directly, without a class record. Both accessors are empty, which is enough for the
    // attributes since no value is read. The property reports itself read-only although the hints
    // never asked for it.
    cProperty_int registered("Mode", {}, {}, hints);
    EXPECT_EQ(registered.getAttributes().groupName, "Spawning");
    EXPECT_TRUE(registered.isReadOnly()); // no setter
}
