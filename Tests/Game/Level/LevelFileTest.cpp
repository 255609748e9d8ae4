// The level file: its chunks read into nodes, groups, links, skydome, environment and components;
// damaged files load as far as they go, are reported and never hang or read past their bytes.

#include "LevelRig.h"

#include "Core/world/cActorEvent.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Group.h"
#include "Game/Level/cNode_ScriptLink.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{

using namespace leveltest;
using Tovk::vec3;

/// NODE payload of version >= 6: the next uid, then blocks of {count, template, records}, then 0.
tBytes nodeChunk(unsigned nextUid, const std::vector<std::pair<std::string, std::vector<tBytes>>>& blocks,
                 bool withUids = true)
{
    // With withUids false the leading counter is left out and nextUid goes unused: files of
    // version 5 have no such field, so the first block count must sit at the very start of the
    // payload.
    tBytes b;
    if (withUids)
        b.u32(nextUid);
    // The same template may appear in more than one block. Records are numbered across all blocks
    // in the order written here, and that running number is what links and groups use to name a
    // node.
    for (const auto& [name, records] : blocks)
    {
        b.i32(static_cast<int>(records.size())).str(name);
        for (const tBytes& record : records)
            b.append(record);
    }
    // A block count of zero takes the place of a further block and ends the payload. It has no
    // template name after it.
    return b.i32(0);
}

// LINK payload: the number of records, then the records back to back. The count written here
// matches the records, so a test that needs a false count builds its payload by hand.
tBytes links(const std::vector<tBytes>& records)
{
    tBytes b;
    b.u32(static_cast<uint32_t>(records.size()));
    for (const tBytes& record : records)
        b.append(record);
    return b;
}

class LevelFile : public LevelRig
{
protected:
    // Gives nullptr when the node is not an actor node, has no actor, or has an actor that is not
    // a lamp, since dynamic_cast passes a null pointer through. Callers assert on the result
    // before they use it.
    tLamp* lampOf(cLevel& level, int index)
    {
        auto* node = dynamic_cast<cNode_Actor*>(level.getNodeByIndex(index));
        return node ? dynamic_cast<tLamp*>(node->getActor()) : nullptr;
    }
};

// Loads one file with a chunk of each kind this test checks, plus one of an unknown kind, and
// checks each stored field. The unknown JUNK chunk must neither fail the load nor add anything to
// the level.
TEST_F(LevelFile, ReadsNodesLinksSkydomeAndEnvironment)
{
    // Written field by field to fix the exact values: uid, position, packed rotation, scale,
    // property count, then one name and value pair.
    tBytes turned;
    // Packed (0, 0.5, 0): w is rebuilt as 0.5, so the node turns a quarter about y.
    turned.u32(40)
        .f32(1.0f)
        .f32(2.0f)
        .f32(3.0f)
        .f32(0.0f)
        .f32(0.5f)
        .f32(0.0f)
        .f32(2.0f)
        .u32(1)
        .str("Charges")
        .str("12abc");
    const tBytes chunks =
        tBytes()
            .chunk("NODE", nodeChunk(50, {{"lamp", {turned, nodeRecord(10, 41, 5, 0, 0)}},
                                          {"rock", {nodeRecord(10, 42, 0, 0, 9)}}}))
            .chunk("LINK", links({linkRecord(10, 0, 1, 43, "Switched", "light", "hi", 0.25f, true)}))
            .chunk("SKYD", tBytes().f32(1.0f).f32(2.0f).f32(3.0f).f32(4.0f))
            .chunk("ENVI", tBytes().str("dusk.env"))
            .chunk("JUNK", tBytes().u32(7));
    cLevel level(world.get(), false);
    ASSERT_TRUE(load(level, levelFile(10, chunks)));

    // Two lamps, one rock and one link make four: a link is a node too and comes after the nodes
    // of the NODE chunk.
    ASSERT_EQ(level.getNodeCount(), 4);
    // The counter is taken from the file. Counting on from the highest uid in use, 43, would give
    // 44.
    EXPECT_EQ(level.getNextNodeUid(), 50u);
    const cNode* first = level.getNodeByIndex(0);
    EXPECT_EQ(first->getUid(), 40u);
    EXPECT_EQ(first->getPosition(), vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(first->getScale(), 2.0f);
    // The rebuilt (0, 0.5, 0, 0.5) has length sqrt(0.5), about 0.7071, so normalising it makes y
    // and w 0.5 / 0.7071 = 0.7071. The division rounds, hence the tolerance.
    EXPECT_NEAR(first->getOrientation().y, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(first->getOrientation().w, std::sqrt(0.5f), 1e-6f);
    // The value is kept as the text in the file. Turning it into a number on loading would lose
    // the "abc".
    EXPECT_STREQ(static_cast<const cNode_Actor*>(first)->getPropertyValue("Charges", ""), "12abc");
    EXPECT_EQ(level.getNodeByIndex(2)->getType(), eNodeType::Mesh);

    auto* link = nodeAt<cNode_ScriptLink>(level, 3);
    ASSERT_EQ(link->getType(), eNodeType::ScriptLink);
    EXPECT_EQ(link->getUid(), 43u);
    // The file names both ends by record number, 0 and 1; loading turns these into pointers to the
    // nodes.
    EXPECT_EQ(link->getSource(), first);
    EXPECT_EQ(link->getTarget(), level.getNodeByIndex(1));
    EXPECT_EQ(link->getSourceEvent(), "Switched");
    EXPECT_EQ(link->getTargetAction(), "light");
    EXPECT_EQ(link->getParameter(), "hi");
    EXPECT_EQ(link->getDelay(), 0.25f);
    EXPECT_TRUE(link->isOneShot());
    // The link sits halfway between its ends: (1, 2, 3) and (5, 0, 0) give (6 / 2, 2 / 2, 3 / 2) =
    // (3, 1, 1.5).
    EXPECT_EQ(link->getPosition(), vec3(3.0f, 1.0f, 1.5f));

    EXPECT_EQ(level.getSkydomePos(), vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(level.getSkydomeScale(), 4.0f);
    EXPECT_EQ(level.getEnvironmentName(), "dusk.env");
}

// A version 5 file carries neither a counter nor uids, so both zeros passed below stand for
// nothing that is stored. The nodes are numbered in reading order instead, and the link draws from
// the same counter after them.
TEST_F(LevelFile, OlderVersionsTakeUidsFromTheCounter)
{
    const tBytes chunks =
        tBytes()
            .chunk("NODE", nodeChunk(0,
                                     {{"lamp", {nodeRecord(5, 0, 0, 0, 0), nodeRecord(5, 0, 1, 0, 0)}},
                                      {"crate", {nodeRecord(5, 0, 2, 0, 0)}}},
                                     false))
            .chunk("LINK", links({linkRecord(5, 0, 1, 0, "Switched", "light")}));
    cLevel level(world.get(), false);
    ASSERT_TRUE(load(level, levelFile(5, chunks)));
    ASSERT_EQ(level.getNodeCount(), 4);
    // The three nodes take uids 1 to 3 and the link takes 4, which leaves 5 as the next one.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(level.getNodeByIndex(i)->getUid(), static_cast<unsigned>(i + 1)) << i;
    EXPECT_EQ(level.getNextNodeUid(), 5u);
}

// The part before the colon is dropped only as a second attempt, so the node ends up with the same
// template id as one stored under the plain name.
TEST_F(LevelFile, TemplateNameAfterAColonIsFoundWhenTheWholeNameIsNot)
{
    const tBytes chunks =
        tBytes().chunk("NODE", nodeChunk(9, {{"oldpack:lamp", {nodeRecord(10, 3, 0, 0, 0)}}}));
    cLevel level(world.get(), false);
    ASSERT_TRUE(load(level, levelFile(10, chunks)));
    ASSERT_EQ(level.getNodeCount(), 1);
    EXPECT_EQ(level.getNodeByIndex(0)->getTemplateId(), templateId("lamp"));
}

// An unknown template is logged; its records keep their places, so the links after them still
// point at the right nodes and fire, and only the links that name its nodes are refused.
TEST_F(LevelFile, UnknownTemplateIsLoggedAndTheOtherLinksStillFire)
{
    // The records are numbered 0 (lamp), 1 and 2 (retired), 3 (lamp). Of the links, 0 to 3 and 3
    // to 0 are good, 0 to 1 ends at a retired node, and 7 and -1 name no record. The first retired
    // record carries a property, so a reader that skipped it by a fixed size would lose its place
    // before the last lamp.
    const tBytes chunks =
        tBytes()
            .chunk(
                "NODE",
                nodeChunk(20, {{"lamp", {nodeRecord(10, 1, 0, 0, 0)}},
                               {"retired",
                                {nodeRecord(10, 2, 0, 0, 0, {{"Charges", "3"}}), nodeRecord(10, 3, 0, 0, 0)}},
                               {"lamp", {nodeRecord(10, 4, 0, 0, 0)}}}))
            .chunk("LINK", links({linkRecord(10, 0, 1, 5, "Switched", "light", "to the retired"),
                                  linkRecord(10, 0, 3, 6, "Switched", "light", "first"),
                                  linkRecord(10, 7, 0, 7, "Switched", "light", "out of range"),
                                  linkRecord(10, 0, -1, 8, "Switched", "light", "negative"),
                                  linkRecord(10, 3, 0, 9, "Switched", "light", "second")}));
    cLevel level(world.get(), false);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(level, levelFile(10, chunks)));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("invalid node template in file levels/test.lvl name:retired"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Invalid nodes in link"), std::string::npos) << log;
    EXPECT_NE(log.find("Invalid node Idx in link"), std::string::npos) << log;

    // Two lamps and the two links between them.
    ASSERT_EQ(level.getNodeCount(), 4);
    // The checks below need the lamp actors themselves, so each node is created before lampOf()
    // looks for them.
    for (const auto& node : level.getNodes())
        node->create();
    tLamp* first = lampOf(level, 0);
    // The second lamp was record 3 in the file but is node 1 in the level, because the retired
    // records leave no node behind. Its uid of 4 shows that it is the lamp from the last block.
    tLamp* second = lampOf(level, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getUID(), 4);
    first->mSwitched.raise(world.get());
    second->mSwitched.raise(world.get());
    // Each lamp lists the parameters it was lit with. Exactly one entry in each shows that the
    // good links fired once and that no refused link, such as the one with "out of range", was
    // wired to either lamp.
    EXPECT_EQ(second->mLit, std::vector<std::string>{"first"});
    EXPECT_EQ(first->mLit, std::vector<std::string>{"second"});
}

// Loads the same chunks under three pairings of version and level kind. A group is made only for
// version 10 in an editor level, and the link is wired to its two actors only in the game level.
TEST_F(LevelFile, GroupsAreReadAndLinksWiredByLevelKindAndVersion)
{
    struct Case
    {
        int version;
        bool editor;
        int groups;
        size_t wiredLinks;
    } cases[] = {{9, true, 0, 0}, {10, false, 0, 1}, {10, true, 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "version " << c.version << (c.editor ? " editor" : " game"));
        testing::internal::CaptureStderr();
        // Only the version in the file's header changes between the cases; the records are built
        // for version 10 each time. The group claims three members: records 0 and 1, and 99, which
        // does not exist.
        const tBytes chunks =
            tBytes()
                .chunk("NODE",
                       nodeChunk(9, {{"lamp", {nodeRecord(10, 1, 0, 0, 0), nodeRecord(10, 2, 4, 2, 0)}}}))
                .chunk("GRUP", tBytes().u32(3).u32(0).u32(1).u32(99).u32(0))
                .chunk("LINK", links({linkRecord(10, 0, 1, 3, "Switched", "light")}));
        cLevel level(world.get(), c.editor);
        ASSERT_TRUE(load(level, levelFile(c.version, chunks)));
        const std::string log = testing::internal::GetCapturedStderr();
        int groups = 0;
        // The link is in the node list as well, so groups are told apart by type and not by the
        // node count.
        for (const auto& node : level.getNodes())
            groups += node->getType() == eNodeType::Group;
        EXPECT_EQ(groups, c.groups);
        // The complaint about member 99 must appear exactly when the group is read. In the other
        // two cases the chunk has to be passed over without looking at its members.
        EXPECT_EQ(log.find("Invalid node ID in group") != std::string::npos, c.groups == 1);
        // A wired link is listed by both of its ends, so source and target are each expected to
        // hold one.
        EXPECT_EQ(nodeAt<cNode_Actor>(level, 0)->getLinks().size(), c.wiredLinks);
        EXPECT_EQ(nodeAt<cNode_Actor>(level, 1)->getLinks().size(), c.wiredLinks);
        if (c.groups)
        {
            // Members without actors stand for a unit box at the origin: the group sits on its top.
            auto* group = nodeAt<cNode_Group>(level, 2);
            // Member 99 is dropped without giving up the group, which keeps the two valid ones.
            EXPECT_EQ(group->getNodeCount(), 2);
            EXPECT_EQ(group->getPosition(), vec3(0.0f, 0.5f, 0.0f));
        }
    }
}

// Each COMP chunk holds one class name. The four cover a component that is made, a second one of
// the same singleton class, a class that is not registered, and a registered class that is no
// component. The last three are each logged and skipped, and the load still succeeds.
TEST_F(LevelFile, ComponentsAreMadeByClassNameAndASecondSingletonIsRefused)
{
    const tBytes chunks = tBytes()
                              .chunk("COMP", tBytes().str("cLevelComponent"))
                              .chunk("COMP", tBytes().str("cLevelComponent"))
                              .chunk("COMP", tBytes().str("tNoSuchComponent"))
                              .chunk("COMP", tBytes().str("tLamp"));
    cLevel level(world.get(), false);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(level, levelFile(10, chunks)));
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(level.getComponents().size(), 1u);
    // The component must know its level, and the lookup by type must find the very object in the
    // list.
    EXPECT_EQ(level.getComponents()[0]->getLevel(), &level);
    EXPECT_EQ(level.getComponent<cLevelComponent>(), level.getComponents()[0]);
    EXPECT_NE(log.find("cLevelComponent is singleton component and the level already has one"),
              std::string::npos);
    EXPECT_NE(log.find("invalid component class name:tNoSuchComponent"), std::string::npos);
    EXPECT_NE(log.find("object tLamp is not a subclass of cLevelComponent"), std::string::npos);
}

TEST_F(LevelFile, SkydomeOfFourBytesMovesOnlyItsX)
{
    // The values are set before loading so that the test can tell a field that was read from one
    // left alone. The chunk holds a single float: x becomes -5, while y, z and the scale keep 8, 9
    // and 3. Loading must therefore not reset the skydome first.
    cLevel level(world.get(), false);
    level.setSkydomePos(vec3(7.0f, 8.0f, 9.0f));
    level.setSkydomeScale(3.0f);
    ASSERT_TRUE(load(level, levelFile(10, tBytes().chunk("SKYD", tBytes().f32(-5.0f)))));
    EXPECT_EQ(level.getSkydomePos(), vec3(-5.0f, 8.0f, 9.0f));
    EXPECT_EQ(level.getSkydomeScale(), 3.0f);
}

TEST_F(LevelFile, MissingOrHeaderlessFileKeepsTheLevel)
{
    // The level is filled first, so that the node count at the end can show whether a failed load
    // emptied it.
    cLevel level(world.get(), false);
    ASSERT_TRUE(
        load(level,
             levelFile(10, tBytes().chunk("NODE", nodeChunk(2, {{"lamp", {nodeRecord(10, 1, 0, 0, 0)}}})))));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(level.loadFromFile("levels/none.lvl"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("File not found:levels/none.lvl"),
              std::string::npos);
    // Three bytes are too few for a header. This has to be noticed before the old nodes are
    // cleared, or the level would lose its lamp.
    EXPECT_FALSE(load(level, tBytes().raw("LVL"), "levels/short.lvl"));
    EXPECT_EQ(level.getNodeCount(), 1);
}

// A file cut anywhere after its version loads what it holds and is reported; a template, property or
// environment name that the cut takes away reads as empty text.
TEST_F(LevelFile, CutOffFileIsReportedAndLoadsWhatItHolds)
{
    // The cuts fall inside each of these chunks in turn: in the middle of node records with and
    // without a property, of a link with its texts, and of a lone name.
    const tBytes chunks[] = {
        tBytes().chunk(
            "NODE",
            nodeChunk(
                9, {{"lamp", {nodeRecord(10, 1, 0, 0, 0, {{"Charges", "2"}}), nodeRecord(10, 2, 1, 0, 0)}}})),
        tBytes().chunk("LINK", links({linkRecord(10, 0, 1, 3, "Switched", "light", "cut")})),
        tBytes().chunk("ENVI", tBytes().str("night.env")),
    };
    // Starts as a bare header, which is a complete file by itself. The loop below adds the chunks
    // one by one and notes the length after each.
    tBytes whole = levelFile(10, tBytes());
    // A cut between two chunks leaves a whole file of fewer chunks.
    std::vector<size_t> chunkEnds = {whole.data.size()};
    for (const tBytes& chunk : chunks)
        chunkEnds.push_back(whole.append(chunk).data.size());
    // Tries each length from one byte past the header to one byte short of the whole file.
    for (size_t length = chunkEnds.front() + 1; length < whole.data.size(); ++length)
    {
        // At these lengths the file simply ends after a chunk, so there is nothing to report and
        // the check for the message would fail.
        if (std::find(chunkEnds.begin(), chunkEnds.end(), length) != chunkEnds.end())
            continue;
        SCOPED_TRACE(length);
        tBytes cut;
        cut.data.assign(whole.data.begin(), whole.data.begin() + static_cast<long>(length));
        cLevel level(world.get(), false);
        testing::internal::CaptureStderr();
        ASSERT_TRUE(load(level, cut));
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("Level file levels/test.lvl is cut off"), std::string::npos);
        // Two lamps and one link are all the file holds. A cut may lose some of them but must not
        // add any.
        EXPECT_LE(level.getNodeCount(), 3);
    }
    // The uncut file is the counter-check: no report, and all the content is there.
    cLevel level(world.get(), false);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load(level, whole));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("cut off"), std::string::npos);
    EXPECT_EQ(level.getNodeCount(), 3);
    EXPECT_EQ(level.getEnvironmentName(), "night.env");
}

// Counts come from the file: one that the chunk cannot hold ends the reading of that chunk at once.
TEST_F(LevelFile, CountsBeyondTheChunkEndTheChunk)
{
    // Claims 2147483647 nodes but holds one record, which must still be kept.
    const tBytes hugeNodes = tBytes().u32(9).i32(0x7FFFFFFF).str("lamp").append(nodeRecord(10, 1, 0, 0, 0));
    // The same layout as a normal record up to the scale; the property count then claims
    // 4294967295 pairs with no byte behind it. The node itself is complete and stays in the level.
    const tBytes hugeProperties =
        tBytes().u32(9).i32(1).str("lamp").u32(2).f32(0).f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).u32(
            0xFFFFFFFF);
    const tBytes hugeLinks = tBytes().u32(0xFFFFFFFF).append(linkRecord(10, 0, 0, 3, "Switched", "light"));
    // 0x40000000 members of four bytes each need 0x100000000 bytes, which wraps to 0 in 32 bits. A
    // size check that multiplied in 32 bits would let this count through.
    const tBytes hugeGroup = tBytes().u32(0x40000000).u32(0);
    // A name that never ends: the failed read must not leave the next records on the same bytes.
    const tBytes endlessName = tBytes()
                                   .u32(9)
                                   .i32(1)
                                   .str("lamp")
                                   .u32(2)
                                   .f32(0)
                                   .f32(0)
                                   .f32(0)
                                   .f32(0)
                                   .f32(0)
                                   .f32(0)
                                   .f32(1)
                                   .u32(0x7FFFFFFF)
                                   .raw("abcdefghijklmnop");
    // The expected node counts include links: "link count" gives 2, the lamp and the one link
    // whose record is present. "group size" gives 1, as no group is made from a member list that
    // does not fit.
    struct Case
    {
        const char* name;
        tBytes chunks;
        int nodes;
    } cases[] = {
        {"node count", tBytes().chunk("NODE", hugeNodes), 1},
        {"property count", tBytes().chunk("NODE", hugeProperties), 1},
        {"link count",
         tBytes()
             .chunk("NODE", nodeChunk(9, {{"lamp", {nodeRecord(10, 1, 0, 0, 0)}}}))
             .chunk("LINK", hugeLinks),
         2},
        {"unterminated property name", tBytes().chunk("NODE", endlessName), 1},
        {"group size",
         tBytes()
             .chunk("NODE", nodeChunk(9, {{"lamp", {nodeRecord(10, 1, 0, 0, 0)}}}))
             .chunk("GRUP", hugeGroup),
         1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // An editor level is needed here, because a game level does not read groups and would pass
        // over the damaged group size.
        cLevel level(world.get(), true);
        const auto start = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        ASSERT_TRUE(load(level, levelFile(10, c.chunks)));
        const std::string log = testing::internal::GetCapturedStderr();
        // A loop that trusted one of these counts would run up to billions of rounds, so a
        // generous limit is enough to catch it. The steady clock is not moved by changes to the
        // system time.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_NE(log.find("is cut off"), std::string::npos) << log;
        EXPECT_EQ(level.getNodeCount(), c.nodes);
    }
}

// The environment name becomes a path under the environments folder: one that leaves the folder or
// outgrows the path is refused and the level keeps the name it had.
TEST_F(LevelFile, EnvironmentNameIsBoundedAndStaysInsideTheFolder)
{
    // A subfolder is allowed. "a/../../secret.env" starts inside the folder, but its second ".."
    // climbs out of it, so looking at the start of the name alone is not enough. The 300 letters
    // are too long for the path, and an empty name also changes nothing.
    struct Case
    {
        std::string name;
        std::string kept;
    } cases[] = {
        {"night.env", "night.env"},
        {"seasons/winter.env", "seasons/winter.env"},
        {"../../../etc/passwd", "default.env"},
        {"/etc/passwd", "default.env"},
        {"a/../../secret.env", "default.env"},
        {std::string(300, 'e'), "default.env"},
        {"", "default.env"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new level for each case, so a refused name leaves the starting "default.env" and not
        // the name accepted by the case before.
        cLevel level(world.get(), false);
        testing::internal::CaptureStderr();
        // Refusing the name does not fail the load.
        ASSERT_TRUE(load(level, levelFile(10, tBytes().chunk("ENVI", tBytes().str(c.name)))));
        // The text is not checked, but the capture has to be ended: GoogleTest allows one capture
        // of stderr at a time, and the next round starts another.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(level.getEnvironmentName(), c.kept);
    }
}

// Saves a level with nodes, a link, a skydome, an environment and a component, loads the file into
// a second level and compares the two.
TEST_F(LevelFile, SavedLevelReadsBackTheSame)
{
    cLevel level(world.get(), false);
    // The rock is put between the two lamps on purpose: saving groups nodes by template, so the
    // order in the file differs from the order in this level.
    cNode* lamp = level.addNode(templateId("lamp"), 11);
    cNode* rock = level.addNode(templateId("rock"), 0);
    cNode* other = level.addNode(templateId("lamp"), 12);
    lamp->setPosition(vec3(1.0f, -2.0f, 3.0f), false);
    // A half turn about x with a negative w packs with the sign flipped and reads back as the same turn.
    lamp->setOrientation(Tovk::quat(-std::sqrt(0.5f), 0.0f, 0.0f, -std::sqrt(0.5f)), false);
    lamp->setScale(1.5f, false);
    static_cast<cNode_Actor*>(lamp)->setProperty("Charges", "0x1F");
    auto* link = new cNode_ScriptLink(&level, other, lamp, 30);
    level.addNode(link);
    link->setSourceEvent("Switched");
    link->setTargetAction("light");
    link->setParameter("go");
    link->setDelay(2.0f);
    link->setOneShot(false);
    level.setSkydomePos(vec3(0.0f, -10.0f, 0.0f));
    level.setSkydomeScale(50.0f);
    level.setEnvironmentName("night.env");
    level.addComponent(new cLevelComponent());
    // Saving takes the full path, while loading takes the name relative to the data folder; both
    // lead to the same file.
    const std::filesystem::path path = folders->data() / "levels/saved.lvl";
    ASSERT_TRUE(level.saveToFile(path.c_str(), false));

    cLevel back(world.get(), true);
    ASSERT_TRUE(back.loadFromFile("levels/saved.lvl"));
    // Nodes come back grouped by template in order of first use: both lamps, then the rock.
    ASSERT_EQ(back.getNodeCount(), 4);
    EXPECT_EQ(back.getNextNodeUid(), level.getNextNodeUid());
    // The rock was added with uid 0, so the test asks it for the uid it really has instead of
    // assuming a number.
    const unsigned uids[] = {11, 12, rock->getUid()};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back.getNodeByIndex(i)->getUid(), uids[i]) << i;
    const cNode* lampBack = back.getNodeByIndex(0);
    // Position and scale come back exactly, while the rotation is packed and rebuilt and so is
    // compared with a tolerance.
    EXPECT_EQ(lampBack->getPosition(), lamp->getPosition());
    EXPECT_EQ(lampBack->getScale(), 1.5f);
    EXPECT_NEAR(lampBack->getOrientation().x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(lampBack->getOrientation().w, std::sqrt(0.5f), 1e-6f);
    // The hexadecimal text must survive as written and not come back as "31".
    EXPECT_STREQ(static_cast<const cNode_Actor*>(lampBack)->getPropertyValue("Charges", ""), "0x1F");
    auto* linkBack = nodeAt<cNode_ScriptLink>(back, 3);
    ASSERT_EQ(linkBack->getType(), eNodeType::ScriptLink);
    // The source was node 2 when saved and is node 1 now. The link must be stored with the numbers
    // of the regrouped order; with the old number 2 it would start at the rock.
    EXPECT_EQ(linkBack->getSource(), back.getNodeByIndex(1));
    EXPECT_EQ(linkBack->getTarget(), lampBack);
    EXPECT_EQ(linkBack->getUid(), 30u);
    EXPECT_EQ(linkBack->getParameter(), "go");
    EXPECT_EQ(linkBack->getDelay(), 2.0f);
    EXPECT_FALSE(linkBack->isOneShot());
    EXPECT_EQ(back.getSkydomePos(), vec3(0.0f, -10.0f, 0.0f));
    EXPECT_EQ(back.getSkydomeScale(), 50.0f);
    EXPECT_EQ(back.getEnvironmentName(), "night.env");
    EXPECT_EQ(back.getComponents().size(), 1u);
}

} // namespace
