// The game's registration: each class under its parent, registered after it, made by name, and
// reached through registry casts once the tree is numbered; every class's properties and defaults
// against the hand-written class table.

#include "GameClassTable.h"
#include "LevelRig.h"

#include "Core/object/cClassManager.h"
#include "Core/object/cPropertyActorAction.h"
#include "Core/object/cPropertyActorEvent.h"
#include "Core/object/cPropertyActorLink.h"
#include "Core/object/cProperty_string.h"
#include "Core/object/cProperty_vec3.h"
#include "Core/object/dyn_cast.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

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

namespace tables
{

constexpr int kGameClassCount = 124;
/// The engine's actor classes. The table does not hold their defaults, so a game class below them must
/// read what a freshly made engine actor reads, except where the table says its constructor changes
/// a value. Below the GUI toolkit's widgets only the property names are held to the parent's.
constexpr const char* kEngineActorClasses[] = {"cActor", "cActorMesh", "cActorParticle"};

/// A default as text: exact, a number drawn in a range, or anything (a value the level sets).
struct sExpectedValue
{
    enum eForm
    {
        Exact,
        Range,
        Any,
    } form = Exact;
    std::string text;
    double low = 0.0;
    double high = 0.0;
};

struct sExpectedProperty
{
    std::string name;
    std::string kind;
    sExpectedValue value;
};

std::string printed(const char* format, double x, double y = 0.0, double z = 0.0)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, x, y, z);
    return text;
}

/// The text a default in the table's form reads as: "%f" for floats, three of them for a vector.
sExpectedValue expectedValue(const std::string& kind, const std::string& value)
{
    if (value == "unset")
        return {sExpectedValue::Any, ""};
    if (value == "-" || value == "empty")
        return {sExpectedValue::Exact, ""};
    if (value.rfind("rand ", 0) == 0)
    {
        sExpectedValue range{sExpectedValue::Range, ""};
        std::sscanf(value.c_str(), "rand %lf %lf", &range.low, &range.high);
        return range;
    }
    if (value.front() == '"')
        return {sExpectedValue::Exact, value.substr(1, value.size() - 2)};
    if (value.front() == '(')
    {
        double x = 0.0, y = 0.0, z = 0.0;
        EXPECT_EQ(std::sscanf(value.c_str(), "(%lf, %lf, %lf)", &x, &y, &z), 3) << value;
        return {sExpectedValue::Exact, printed("%f %f %f", x, y, z)};
    }
    if (kind == "float")
        return {sExpectedValue::Exact, printed("%f", std::strtod(value.c_str(), nullptr))};
    return {sExpectedValue::Exact, value};
}

void expectValue(const sExpectedValue& expected, const std::string& text)
{
    switch (expected.form)
    {
    case sExpectedValue::Exact:
        EXPECT_EQ(text, expected.text);
        break;
    case sExpectedValue::Range:
    {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        EXPECT_NE(end, text.c_str()) << text;
        // "%f" rounds to six decimals, so the top of a half-open range may print as its bound.
        EXPECT_GE(value, expected.low) << text;
        EXPECT_LE(value, expected.high + 1e-6) << text;
        break;
    }
    case sExpectedValue::Any:
        break;
    }
}

/// The kind of a registered property, from its class and type code.
std::string kindOf(Tovk::cProperty* property)
{
    if (dynamic_cast<Tovk::cPropertyActorAction*>(property))
        return "action";
    if (dynamic_cast<Tovk::cPropertyActorEvent*>(property))
        return "event";
    if (dynamic_cast<Tovk::cPropertyActorLink*>(property))
        return "link";
    switch (property->getType())
    {
    case Tovk::ePropertyType::String:
        return dynamic_cast<Tovk::cProperty_string*>(property) ? "string" : "text of another class";
    case Tovk::ePropertyType::Int:
        return "int";
    case Tovk::ePropertyType::Bool:
        return "bool";
    case Tovk::ePropertyType::Float:
        return "float";
    case Tovk::ePropertyType::Float3:
        return dynamic_cast<Tovk::cProperty_vec3*>(property) ? "vec3" : "float3";
    default:
        return "type " + std::to_string(property->getType());
    }
}

int typeCodeOf(const std::string& kind)
{
    const std::map<std::string, int> codes = {{"action", 0}, {"event", 0}, {"link", 1},  {"string", 1},
                                              {"int", 2},    {"bool", 3},  {"float", 4}, {"vec3", 6}};
    return codes.at(kind);
}

unsigned scriptFlagsOf(const std::string& kind)
{
    if (kind == "action")
        return 0x12;
    if (kind == "event")
        return 0x0A;
    if (kind == "link")
        return 0x22;
    return 0;
}

/// The attributes written the way the table lists them.
std::string editorText(const Tovk::cAttributes& attributes)
{
    std::vector<std::string> parts;
    if (!attributes.groupName.empty())
        parts.push_back("group \"" + attributes.groupName + "\"");
    if (attributes.enumItems)
    {
        std::string items = "enum ";
        for (size_t i = 0; i < attributes.enumItems->size(); ++i)
        {
            const auto& item = (*attributes.enumItems)[i];
            items += (i ? ", " : "") + item.name + "=" + std::to_string(item.value);
        }
        parts.push_back(items);
    }
    if (attributes.templateSelector)
        parts.push_back("template \"" + *attributes.templateSelector + "\"");
    if (attributes.flags & Tovk::cAttributes::kActorBase)
        parts.push_back("flag 0x04");
    if (attributes.flags & Tovk::cAttributes::kReadOnly)
        parts.push_back("read-only");
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    return text;
}

/// What a class outside the table gives its subclasses: its properties, with the defaults of a
/// freshly made object for the engine's actors and unchecked ones for the GUI toolkit's widgets.
std::vector<sExpectedProperty> engineList(const char* className)
{
    std::vector<sExpectedProperty> list;
    const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(className);
    EXPECT_NE(record, nullptr) << className << " is not registered before the game's classes";
    if (!record)
        return list;
    const bool actor = std::any_of(std::begin(kEngineActorClasses), std::end(kEngineActorClasses),
                                   [&](const char* name) { return record->getName() == name; });
    std::unique_ptr<Tovk::cObject> made(actor ? record->create() : nullptr);
    for (Tovk::cProperty* property : record->getProperties())
    {
        sExpectedValue value{sExpectedValue::Any, ""};
        if (made)
            value = {sExpectedValue::Exact, property->toString(static_cast<Tovk::cObject*>(made.get()))};
        list.push_back({property->getName(), kindOf(property), value});
    }
    return list;
}

/// Each class's whole expected list: its parent's, with the changed defaults, then its own.
std::map<std::string, std::vector<sExpectedProperty>> expectedLists()
{
    std::map<std::string, std::vector<sExpectedProperty>> lists;
    for (const sClassRow& row : gameClasses())
    {
        auto parent = lists.find(row.parent);
        std::vector<sExpectedProperty> list = parent != lists.end() ? parent->second : engineList(row.parent);
        for (const auto& [name, value] : row.changed)
        {
            auto inherited = std::find_if(list.begin(), list.end(),
                                          [&](const sExpectedProperty& p) { return p.name == name; });
            EXPECT_NE(inherited, list.end())
                << row.name << " changes " << name << ", which it does not inherit";
            if (inherited != list.end())
                inherited->value = expectedValue(inherited->kind, value);
        }
        for (const sOwnProperty& own : row.own)
            list.push_back({own.name, own.kind, expectedValue(own.kind, own.value)});
        lists[row.name] = list;
    }
    return lists;
}

} // namespace tables

// The 124 calls run back to back in the table's order, nothing else joins in between, and the tree is
// numbered after the last of them.
TEST_F(GameClasses, AreRegisteredOnceEachInTheTablesOrder)
{
    const std::vector<sClassRow>& rows = gameClasses();
    ASSERT_EQ(rows.size(), static_cast<size_t>(tables::kGameClassCount));
    const unsigned count = Tovk::cClassManager::getClassCount();
    std::map<std::string, std::vector<unsigned>> indicesOf;
    for (unsigned i = 0; i < count; ++i)
        indicesOf[Tovk::cClassManager::getClassInfo(i)->getName()].push_back(i);
    ASSERT_EQ(indicesOf[rows.front().name].size(), 1u);
    const unsigned first = indicesOf[rows.front().name].front();
    ASSERT_GE(count - first, rows.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        SCOPED_TRACE(rows[i].name);
        const unsigned index = first + static_cast<unsigned>(i);
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(index);
        EXPECT_EQ(record->getName(), rows[i].name);
        EXPECT_EQ(record->getParentName(), rows[i].parent);
        EXPECT_EQ(indicesOf[rows[i].name].size(), 1u) << "registered more than once";
        ASSERT_FALSE(indicesOf[rows[i].parent].empty());
        EXPECT_LT(indicesOf[rows[i].parent].front(), index);
    }
    // Anything after the game's classes can only be the engine's own registering again for a second
    // engine in the same process, never a further game class.
    for (unsigned i = first + static_cast<unsigned>(rows.size()); i < count; ++i)
    {
        const std::string& name = Tovk::cClassManager::getClassInfo(i)->getName();
        EXPECT_LT(indicesOf[name].front(), first) << name << " is registered after the game's classes";
    }
    EXPECT_TRUE(Tovk::cClassManager::isCastInfoCurrent());
}

// Every class, made from its name, holds its parent's list (the same property objects) and then the
// properties of its table in order, each of its kind with its editor attributes; and every property in
// the list reads back the default the table gives, inherited ones included.
TEST_F(GameClasses, EveryClassHasTheTablesPropertiesAndDefaults)
{
    const auto expected = tables::expectedLists();
    for (const sClassRow& row : gameClasses())
    {
        SCOPED_TRACE(row.name);
        const Tovk::cClassInfo* record = Tovk::cClassManager::getClassInfo(row.name);
        ASSERT_NE(record, nullptr);
        const Tovk::cClassInfo* parent = record->getParent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->getName(), row.parent);

        const auto& inherited = parent->getProperties();
        const auto& properties = record->getProperties();
        EXPECT_EQ(record->getInheritedPropertyCount(), static_cast<int>(inherited.size()));
        ASSERT_EQ(properties.size(), inherited.size() + row.own.size());
        EXPECT_TRUE(std::equal(inherited.begin(), inherited.end(), properties.begin()));

        for (size_t i = 0; i < row.own.size(); ++i)
        {
            const sOwnProperty& own = row.own[i];
            Tovk::cProperty* property = properties[inherited.size() + i];
            SCOPED_TRACE(own.name);
            EXPECT_EQ(property->getName(), own.name);
            EXPECT_EQ(tables::kindOf(property), own.kind);
            EXPECT_EQ(property->getType(), tables::typeCodeOf(own.kind));
            const Tovk::cAttributes& attributes = property->getAttributes();
            EXPECT_EQ(tables::editorText(attributes), own.editor);
            const std::string editor = own.editor;
            const unsigned flags = tables::scriptFlagsOf(own.kind) |
                                   (editor.find("flag 0x04") != std::string::npos ? 0x04u : 0u) |
                                   (editor.find("read-only") != std::string::npos ? 0x01u : 0u);
            EXPECT_EQ(attributes.flags, flags);
            EXPECT_EQ(attributes.rangeMin, -100.0f);
            EXPECT_EQ(attributes.rangeMax, 100.0f);
        }

        std::unique_ptr<Tovk::cObject> made(Tovk::cClassManager::create(row.name));
        ASSERT_NE(made, nullptr);
        EXPECT_STREQ(made->getClassName(), row.name);
        const std::vector<tables::sExpectedProperty>& list = expected.at(row.name);
        ASSERT_EQ(properties.size(), list.size());
        for (size_t i = 0; i < list.size(); ++i)
        {
            SCOPED_TRACE(list[i].name);
            EXPECT_EQ(properties[i]->getName(), list[i].name);
            tables::expectValue(list[i].value, properties[i]->toString(made.get()));
        }
    }
}

// Lookup takes the first property of a name: the building's own Destroyed flag is hidden by the
// inherited event, whose text form ignores what is written.
TEST_F(GameClasses, AnInheritedPropertyHidesAnOwnOneOfTheSameName)
{
    std::unique_ptr<Tovk::cObject> building(Tovk::cClassManager::create("cActorDestroyableBuilding"));
    ASSERT_NE(building, nullptr);
    Tovk::cProperty* found = building->getProperty("Destroyed");
    ASSERT_NE(found, nullptr);
    EXPECT_NE(dynamic_cast<Tovk::cPropertyActorEvent*>(found), nullptr);
    found->fromString(building.get(), "true");

    const auto& properties = building->getClass()->getProperties();
    auto own = std::find_if(properties.begin() + building->getClass()->getInheritedPropertyCount(),
                            properties.end(), [](Tovk::cProperty* p) { return p->getName() == "Destroyed"; });
    ASSERT_NE(own, properties.end());
    EXPECT_EQ((*own)->toString(building.get()), "false");
}

} // namespace
