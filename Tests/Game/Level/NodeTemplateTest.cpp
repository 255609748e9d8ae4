// Node templates and prefabs from the project's two packages: names, ids, groups, values and the
// faults a package file may hold.

#include "LevelRig.h"

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Game/Level/cNodeTemplate.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace leveltest;
using Tovk::vec3;

class NodeTemplates : public LevelRig
{
protected:
    /// Makes the project again over package files of the test's own.
    void reload(const char* nodes, const char* prefabs)
    {
        // Both files are replaced, so nothing of the rig's own packages is left in the new
        // project.
        writeData("levels/nodes.json", nodes);
        writeData("levels/prefabs.json", prefabs);
        // The old project has to go first: make_unique would otherwise build the new one while the
        // old still existed, and cNodeTemplate::get() looks names up without being told a project.
        project.reset();
        // The capture spans only the construction, so the log holds what loading the packages
        // printed and nothing from the rest of the test.
        testing::internal::CaptureStderr();
        project = std::make_unique<cResourceProject>("levels/");
        log = testing::internal::GetCapturedStderr();
    }

    // What the last reload() printed to stderr; empty before the first.
    std::string log;
};

// Node ids run on from one group to the next: lights takes 1 and 2, and props goes on at 3. A
// template with no "type" counts as an actor, whether or not its class exists, so ghost and
// notAnActor load like the others.
TEST_F(NodeTemplates, PackagesNumberGroupAndNameTheirTemplates)
{
    struct Case
    {
        const char* name;
        unsigned id;
        eNodeTemplateType::Enum type;
        const char* group;
    } cases[] = {
        {"lamp", 1, eNodeTemplateType::Actor, "lights"},
        {"bigLamp", 2, eNodeTemplateType::Actor, "lights"},
        {"crate", 3, eNodeTemplateType::Actor, "props"},
        {"rock", 4, eNodeTemplateType::Mesh, "props"},
        {"notAnActor", 5, eNodeTemplateType::Actor, "props"},
        {"ghost", 6, eNodeTemplateType::Actor, "props"},
        {"pf/pair", cNodeTemplatePackage::kFirstPrefabId, eNodeTemplateType::Prefab, "sets"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        cNodeTemplate* found = cNodeTemplate::get(c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getId(), c.id);
        EXPECT_EQ(found->getType(), c.type);
        // The id and the name must lead to the same object, not to two equal ones.
        EXPECT_EQ(cNodeTemplate::get(c.id), found);
        // A group id has a meaning only within its own package, so the package is chosen by the
        // template's type.
        cNodeTemplatePackage& package =
            c.type == eNodeTemplateType::Prefab ? project->getPrefabPackage() : project->getNodePackage();
        EXPECT_STREQ(package.getGroupName(found->getGroupId()), c.group);
    }
    // The prefix is part of the name used for lookup but not of the name the template reports, so
    // plain "pair" finds nothing.
    EXPECT_STREQ(cNodeTemplate::get("pf/pair")->getName(), "pair");
    EXPECT_EQ(cNodeTemplate::get("pair"), nullptr);
    // Groups are numbered from 0 in file order: lights 0, props 1. An unknown name gives -1, or
    // with true is added under the next number, 2. An index past the end reads as "uncategorized".
    EXPECT_EQ(project->getNodePackage().getGroupID("props", false), 1);
    EXPECT_EQ(project->getNodePackage().getGroupID("weather", false), -1);
    EXPECT_EQ(project->getNodePackage().getGroupID("weather", true), 2);
    EXPECT_STREQ(project->getNodePackage().getGroupName(99), "uncategorized");

    const auto* bigLamp = static_cast<cNodeTemplate_Actor*>(cNodeTemplate::get("bigLamp"));
    EXPECT_EQ(bigLamp->mClassName, "tLamp");
    EXPECT_EQ(bigLamp->mScale, 2.5f);
    // Scale is taken into mScale and is not kept as a property, so the fallback comes back.
    // Wattage has no field of its own and stays in the list as text.
    EXPECT_STREQ(bigLamp->getPropertyValue("Scale", "absent"), "absent");
    EXPECT_STREQ(bigLamp->getPropertyValue("Wattage", ""), "60");
    const auto* lamp = static_cast<cNodeTemplate_Actor*>(cNodeTemplate::get("lamp"));
    // Five of the lamp's six entries are properties, in file order; the class is held apart.
    ASSERT_EQ(lamp->mProperties.size(), 5u);
    EXPECT_EQ(lamp->mProperties[0].name, "RenderModelFilename");
    // A JSON number is kept as text, just like a quoted one.
    EXPECT_STREQ(lamp->getPropertyValue("Glow", ""), "2.5");
    EXPECT_EQ(static_cast<cNodeTemplate_Mesh*>(cNodeTemplate::get("rock"))->mRenderModelFilename, "box.r3d");
}

TEST_F(NodeTemplates, PrefabsHoldTheirNodesAndLinks)
{
    const auto* pair = static_cast<cNodeTemplate_Prefab*>(cNodeTemplate::get("pf/pair"));
    // The entry that names a missing template is dropped, leaving two nodes.
    ASSERT_EQ(pair->mNodes.size(), 2u);
    const auto& first = pair->mNodes[0];
    EXPECT_EQ(first.templateId, templateId("lamp"));
    EXPECT_EQ(first.position, vec3(1.0f, 2.0f, 3.0f));
    // A node that gives no orientation or scale gets the identity rotation and scale 1.
    EXPECT_EQ(first.orientation, Tovk::quat(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(first.scale, 1.0f);
    // A key that is not one of the node's own, here Charges, becomes a property of the placed
    // node.
    ASSERT_EQ(first.properties.size(), 1u);
    EXPECT_EQ(first.properties[0].name, "Charges");
    EXPECT_EQ(first.properties[0].value, "4");
    const auto& second = pair->mNodes[1];
    EXPECT_EQ(second.position, vec3()); // two numbers are no position
    // The four numbers are taken in the order x, y, z, w, so [0, 1, 0, 0] has its 1 in y.
    EXPECT_EQ(second.orientation, Tovk::quat(0.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(second.scale, 3.0f);
    ASSERT_EQ(pair->mLinks.size(), 1u);
    const auto& link = pair->mLinks[0];
    // The ends are indices into the prefab's node list, not template ids or uids: 0 is the first
    // lamp and 1 the second.
    EXPECT_EQ(link.source, 0u);
    EXPECT_EQ(link.target, 1u);
    EXPECT_EQ(link.sourceEvent, "Switched");
    EXPECT_EQ(link.targetAction, "light");
    EXPECT_EQ(link.parameter, "on");
    EXPECT_EQ(link.delay, 0.5f);
    EXPECT_TRUE(link.oneShot);
}

TEST_F(NodeTemplates, FaultsInPackagesAreLoggedAndTheRestIsKept)
{
    // Ids in file order: n:first 1, noClass 2, later 3 and the mesh in group b 4. The second
    // package has no prefix, so its "n:later" meets the node template's full name.
    reload(R"({
      "name_prefix": "n:",
      "a": {
        "first": {"class": "tLamp"},
        "noClass": {"class": ""},
        "light": {"type": "light"},
        "later": {"class": "tLamp", "Flag": true, "Count": 3, "List": [1, 2]}
      },
      "b": {"first": {"type": "mesh", "RenderModelFilename": "other.r3d"}}
    })",
           R"({
      "s": {
        "n:later": [{"node": "n:first"}, {"node": "nowhere"}],
        "chain": [{"node": "n:later"}, {"node": "n:later"}]
      }
    })");
    // For a node template the message gives the name without its prefix; the prefab's "n:" is part
    // of the name as written.
    EXPECT_NE(log.find("template name redefinition: 'first' in levels/nodes.json"), std::string::npos) << log;
    EXPECT_NE(log.find("template name redefinition: 'n:later' in levels/prefabs.json"), std::string::npos)
        << log;
    EXPECT_NE(log.find("prefab error. template not found:nowhere"), std::string::npos) << log;

    // The first of two equal names wins, so the node template comes before the prefab.
    EXPECT_EQ(cNodeTemplate::get("n:first")->getType(), eNodeTemplateType::Actor);
    EXPECT_EQ(cNodeTemplate::get("n:later")->getType(), eNodeTemplateType::Actor);
    // The rejected prefab "n:later" still used the first prefab id, so chain gets the one after
    // it.
    EXPECT_EQ(cNodeTemplate::get("chain")->getId(), cNodeTemplatePackage::kFirstPrefabId + 1);
    // The template without a class used up id 2; the unknown type used none.
    EXPECT_EQ(cNodeTemplate::get("n:noClass"), nullptr);
    EXPECT_EQ(cNodeTemplate::get("n:later")->getId(), 3u);
    // The second "first" lost its name to the actor template but is kept, and its id still finds
    // it.
    EXPECT_EQ(cNodeTemplate::get(4u)->getType(), eNodeTemplateType::Mesh);
    const auto* later = static_cast<cNodeTemplate_Actor*>(cNodeTemplate::get("n:later"));
    // A boolean or a list is stored as empty text: the property is found, so the fallback "x" is
    // not used. An integer becomes its digits.
    EXPECT_STREQ(later->getPropertyValue("Flag", "x"), "");
    EXPECT_STREQ(later->getPropertyValue("Count", "x"), "3");
    EXPECT_STREQ(later->getPropertyValue("List", "x"), "");
    // Both entries name "n:later", which leads to the node template, so neither is dropped.
    EXPECT_EQ(static_cast<cNodeTemplate_Prefab*>(cNodeTemplate::get("chain"))->mNodes.size(), 2u);

    // The text stops before its last two braces, so the parser reaches the end with objects still
    // open.
    reload("{ \"a\": { \"x\": {\"class\": \"tLamp\"} ", "");
    EXPECT_NE(log.find("Error in parsing levels/nodes.json. In line"), std::string::npos) << log;
}

TEST_F(NodeTemplates, PrefabIdsStartAboveTheNodeTemplatesWhateverTheirNumber)
{
    std::string nodes = R"({"g": {)";
    // The templates are t0 to t299 with ids from 1, so t299 has id 300.
    for (int i = 0; i < 300; ++i)
        nodes += (i ? "," : "") + std::string("\"t") + std::to_string(i) + R"(": {"class": "tLamp"})";
    nodes += "}}";
    reload(nodes.c_str(), R"({"g": {"p": []}})");
    EXPECT_EQ(cNodeTemplate::get("t299")->getId(), 300u);
    // Prefab ids do not follow on from the node ids, and a prefab with an empty list still takes
    // one.
    EXPECT_EQ(cNodeTemplate::get("p")->getId(), cNodeTemplatePackage::kFirstPrefabId);

    // A prefab made in code takes the next id after those loaded and can be found by it at once;
    // after removePrefab() that id finds nothing.
    cNodeTemplate_Prefab* made = project->getPrefabPackage().addPrefab();
    EXPECT_EQ(made->getId(), cNodeTemplatePackage::kFirstPrefabId + 1);
    EXPECT_EQ(cNodeTemplate::get(made->getId()), made);
    project->getPrefabPackage().removePrefab(made);
    EXPECT_EQ(cNodeTemplate::get(cNodeTemplatePackage::kFirstPrefabId + 1), nullptr);
}

} // namespace

// A template value that is neither text nor a number is read as an empty text, so a JSON true in
// the game's own templates would quietly turn its property off: the game writes 1 or "true".
TEST(GameNodeTemplates, HoldNoValueThatReadsAsEmpty)
{
    // Reads the game's own package from the source tree, not from the data folder the rig writes.
    std::ifstream file(std::filesystem::path(DT_SOURCE_DIR) / "Content/levels/nodes.json", std::ios::binary);
    ASSERT_TRUE(file.good());
    // Declared ahead of doc and root, so the buffer that is parsed in place outlives both.
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    json_doc doc;
    json_node root(doc.parse_buffer_inplace(text.data(), unsigned(text.size())));
    ASSERT_EQ(doc.error_pos(), nullptr);
    int templates = 0;
    for (json_node group = root.first_child(); group; group = group.next_sibling())
        for (json_node member = group.first_child(); member; member = member.next_sibling())
        {
            // Only objects are templates; another kind of member in a group is passed over and not
            // counted.
            if (member.type() != JSON_OBJECT)
                continue;
            ++templates;
            for (json_node value = member.first_child(); value; value = value.next_sibling())
                EXPECT_TRUE(value.type() == JSON_STRING || value.type() == JSON_INT ||
                            value.type() == JSON_FLOAT)
                    << group.name() << "." << member.name() << "." << value.name();
        }
    // Without this the test would pass on a package in which the loops found nothing to check.
    EXPECT_GT(templates, 20);
}
