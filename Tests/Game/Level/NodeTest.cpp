// Level nodes in a real world: actors made by class name with their values set from text, script
// links wired from events to actions, meshes, groups, and the level's node bookkeeping.

#include "LevelRig.h"

#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderWorld.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Group.h"
#include "Game/Level/cNode_Mesh.h"
#include "Game/Level/cNode_ScriptLink.h"

#include <algorithm>

namespace
{

using namespace leveltest;
using Tovk::vec3;

// Lets a test lay out lamps and links first and create them later, since addLamp() and link() make
// no actors.
class Nodes : public LevelRig
{
protected:
    // Uid 0 asks the level for its next uid. The node has no actor until create() runs.
    cNode_Actor* addLamp(cLevel& level, const vec3& position = vec3())
    {
        auto* node = static_cast<cNode_Actor*>(level.addNode(templateId("lamp"), 0));
        node->setPosition(position, false);
        return node;
    }
    // Null both when the node has no actor and when its actor is not a tLamp.
    static tLamp* lampOf(const cNode_Actor* node) { return dynamic_cast<tLamp*>(node->getActor()); }

    /// A script link appended to the level and entered in both ends' link lists, as a game level's
    /// loader does.
    cNode_ScriptLink* link(cLevel& level, cNode* source, cNode* target, const char* event, const char* action,
                           const char* parameter = "", float delay = 0.0f, bool oneShot = false)
    {
        // The new link is handed to the level on the next line, so the test must not delete it.
        auto* made = new cNode_ScriptLink(&level, source, target, 0);
        level.addNode(made);
        made->setSourceEvent(event);
        made->setTargetAction(action);
        made->setParameter(parameter);
        made->setDelay(delay);
        made->setOneShot(oneShot);
        // addLink() takes the link's index in the level's node list, so it can only follow
        // addNode(): with lamps at 0 and 1, the first link is 2. Ends that are not actor nodes
        // have no link list and are skipped.
        for (cNode* end : {source, target})
            if (end->getType() == eNodeType::Actor)
                static_cast<cNode_Actor*>(end)->addLink(level.getNodeCount() - 1);
        return made;
    }

    void frames(int count, float dt)
    {
        // Fixed steps make the time that passes exact enough for delays: 60 steps of 0.01 are 0.6
        // seconds.
        for (int i = 0; i < count; ++i)
            world->update(dt);
    }
};

TEST_F(Nodes, TemplateThenNodeValuesReachTheActorByName)
{
    cLevel level(world.get(), false);
    cNode_Actor* node = addLamp(level, vec3(3.0f, 4.0f, 5.0f));
    node->setScale(2.0f, false);
    // Text is read as a number up to the first character that does not fit, so "12abc" gives 12.
    node->setProperty("Charges", "12abc");
    node->setProperty("Charges", "12abc"); // replaced, not appended
    node->create();

    tLamp* lamp = lampOf(node);
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(node->getProperties().size(), 1u);
    EXPECT_EQ(lamp->getWorld(), world.get());
    // The actor carries its node's uid, which is how the world and the links find it.
    EXPECT_EQ(world->getActorByUID(static_cast<int>(node->getUid())), lamp);
    EXPECT_EQ(lamp->getPosition(), vec3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(lamp->getScale(), 2.0f);
    // "0x1F" from the template is 31 until the node's "12abc" makes it 12.
    EXPECT_EQ(lamp->mCharges, 12);
    EXPECT_EQ(lamp->mGlow, 2.5f);
    EXPECT_TRUE(lamp->mBright);
    // The template's "1.5 2" holds two numbers, and the missing third is 0.
    EXPECT_EQ(lamp->mTint, vec3(1.5f, 2.0f, 0.0f));
    EXPECT_EQ(lamp->getRenderModelFilename(), "box.r3d");
    // The template file gives no such value: the actor is handed the name of its own template.
    EXPECT_EQ(lamp->mShadowCasterTemplate, "lamp");

    // A second lamp without values of its own shows that the first node's "12abc" did not change
    // the shared template: 0x1F is 31.
    cNode_Actor* plain = addLamp(level);
    plain->create();
    EXPECT_EQ(lampOf(plain)->mCharges, 31);
}

TEST_F(Nodes, OnlyATemplatePropertyThatTheClassLacksIsLogged)
{
    cLevel level(world.get(), false);
    auto* node = static_cast<cNode_Actor*>(level.addNode(templateId("bigLamp"), 0));
    // The node takes the template's scale when it is added, before there is any actor.
    EXPECT_EQ(node->getScale(), 2.5f);
    // tLamp has no Volume either, but this value sits on the node and not in the template, so it
    // is passed over in silence.
    node->setProperty("Volume", "11");
    testing::internal::CaptureStderr();
    node->create();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Invalid node property name:Wattage"), std::string::npos) << log;
    EXPECT_EQ(log.find("Volume"), std::string::npos) << log;
    ASSERT_NE(lampOf(node), nullptr);
    EXPECT_EQ(lampOf(node)->getScale(), 2.5f);
}

TEST_F(Nodes, CreatingAgainResetsTheLivingActorAndDestroyReleasesIt)
{
    cLevel level(world.get(), false);
    cNode_Actor* node = addLamp(level);
    node->create();
    tLamp* first = lampOf(node);
    // A second create() keeps the actor and calls reset() on it. The count of 1 shows that the
    // first create() does not reset.
    node->create();
    EXPECT_EQ(lampOf(node), first);
    EXPECT_EQ(first->mResets, 1);
    EXPECT_EQ(world->getActors().size(), 1u);

    node->destroy();
    EXPECT_EQ(node->getActor(), nullptr);
    // The actor goes to the world's released list. Only its address is compared here; nothing is
    // read through it.
    const auto& released = world->getReleasedActors();
    EXPECT_NE(std::find(released.begin(), released.end(), first), released.end());

    // The flag is static and shared by all nodes, so it is put back right after the call; left on,
    // it would keep later tests from getting actors.
    cNode::mAllHidden = true;
    node->create();
    cNode::mAllHidden = false;
    EXPECT_EQ(node->getActor(), nullptr);
    // The node's own flag has the same effect as the shared one, with the shared one off again.
    node->setHidden(true);
    node->create();
    EXPECT_EQ(node->getActor(), nullptr);
}

// Templates are data: a class that is not registered, or is registered but is no actor, makes no actor.
TEST_F(Nodes, ClassesThatAreNoActorsMakeNothing)
{
    struct Case
    {
        const char* templateName;
        const char* logged;
    } cases[] = {
        {"ghost", "cNode_Actor::create() unregistered class name: tNoSuchClass"},
        {"notAnActor", "cNode_Actor::create() class cLevelComponent is no actor"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.templateName);
        // Each case has its own level, but both use one world, so the check for no actors also
        // covers what the case before left behind.
        cLevel level(world.get(), false);
        auto* node = static_cast<cNode_Actor*>(level.addNode(templateId(c.templateName), 0));
        testing::internal::CaptureStderr();
        node->create();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.logged), std::string::npos);
        EXPECT_EQ(node->getActor(), nullptr);
        EXPECT_TRUE(world->getActors().empty());
    }
}

TEST_F(Nodes, NodesTakeTheLevelsNextUidUnlessTheyHaveOne)
{
    cLevel level(world.get(), false);
    // The first lamp asks with 0 and gets 7, moving the counter to 8. The second brings its own
    // 42, and the counter stays at 8.
    level.setNextNodeUid(7);
    EXPECT_EQ(level.addNode(templateId("lamp"), 0)->getUid(), 7u);
    EXPECT_EQ(level.getNextNodeUid(), 8u);
    EXPECT_EQ(level.addNode(templateId("lamp"), 42)->getUid(), 42u);
    EXPECT_EQ(level.getNextNodeUid(), 8u);

    testing::internal::CaptureStderr();
    // An id that belongs to no template gives null and a message. Neither this nor the prefab
    // below adds to the list, so the count stays 2.
    EXPECT_EQ(level.addNode(12345, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("addNode invalid templateID"), std::string::npos);
    EXPECT_EQ(level.addNode(templateId("pf/pair"), 0), nullptr); // a prefab places no node of its own
    EXPECT_EQ(level.getNodeCount(), 2);
}

TEST_F(Nodes, EventLinksCallTheTargetsActionAtOnceOrLater)
{
    cLevel level(world.get(), false);
    cNode_Actor* source = addLamp(level);
    cNode_Actor* target = addLamp(level);
    // Five links from one event: one immediate, one delayed, one that fires once, one with no
    // action and one whose action does not exist.
    link(level, source, target, "Switched", "light", "now");
    link(level, source, target, "Switched", "light", "later", 0.5f);
    link(level, source, target, "Switched", "light", "once", 0.0f, true);
    link(level, source, target, "Switched", "", "no action");
    link(level, source, target, "Switched", "noSuchAction", "unknown action");
    target->create();
    source->create();

    tLamp* from = lampOf(source);
    tLamp* to = lampOf(target);
    // The link without an action is not added; one naming an action the class lacks is added and
    // dropped by the event, which keeps only links with an action.
    EXPECT_EQ(from->mSwitched.getLinks().size(), 3u);
    // Both lamps have the links in their node lists, but only the source's event is wired.
    EXPECT_TRUE(to->mSwitched.getLinks().empty());
    from->mSwitched.raise(world.get());
    // The delayed link is still waiting, so just the two immediate ones have called light().
    EXPECT_EQ(to->mLit, (std::vector<std::string>{"now", "once"}));
    // 0.6 seconds in all, enough to pass the delay of 0.5.
    frames(60, 0.01f);
    EXPECT_EQ(to->mLit, (std::vector<std::string>{"now", "once", "later"}));
    from->mSwitched.raise(world.get());
    // The second raise adds only "now": "once" has been used up and "later" is waiting again, so
    // three entries become four.
    EXPECT_EQ(to->mLit.size(), 4u);
    EXPECT_EQ(to->mLit.back(), "now");
}

TEST_F(Nodes, LinkPropertiesPointAtTheTargetsUid)
{
    cLevel level(world.get(), false);
    cNode_Actor* source = addLamp(level);
    cNode_Actor* target = addLamp(level);
    // Next is registered as a link, not an event, so the target is stored in the source's
    // reference and no action is needed.
    link(level, source, target, "Next", "");
    target->create();
    source->create();
    EXPECT_EQ(lampOf(source)->mNext.getUID(), static_cast<int>(target->getUid()));
    // The reference holds a uid and finds the actor through the world it is given.
    EXPECT_EQ(lampOf(source)->mNext.get(world.get()), lampOf(target));
}

TEST_F(Nodes, LinksToMeshNodesAreWarnedAndNeverWired)
{
    cLevel level(world.get(), false);
    cNode_Actor* lamp = addLamp(level);
    cNode* rock = level.addNode(templateId("rock"), 0);
    // The capture starts before the link is made, because the log is searched for messages from
    // setting the link up as well as from create().
    testing::internal::CaptureStderr();
    // The list now holds the lamp at 0, the mesh at 1 and this link at 2.
    link(level, lamp, rock, "Switched", "light");
    lamp->addLink(0); // the lamp's own node: no script link
    lamp->create();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("link must be between two actor node. this link will probably do nothing"),
              std::string::npos);
    EXPECT_NE(log.find("link source/target invalid type should be Actor"), std::string::npos);
    EXPECT_NE(log.find("Link ID, invalid type should be ScriptLink"), std::string::npos);
    // The faulty links are only reported: the lamp still gets its actor, with nothing wired to its
    // event.
    EXPECT_TRUE(lampOf(lamp)->mSwitched.getLinks().empty());
}

TEST_F(Nodes, MeshNodesDrawTheirModelWhereTheyStand)
{
    cLevel level(world.get(), false);
    cNode* rock = level.addNode(templateId("rock"), 0);
    ASSERT_EQ(rock->getType(), eNodeType::Mesh);
    rock->setPosition(vec3(10.0f, 0.0f, -4.0f), false);
    rock->setScale(2.0f, false);
    vec3 centre(9.0f, 9.0f, 9.0f);
    vec3 size(9.0f, 9.0f, 9.0f);
    rock->getWorldBB(centre, size); // nothing drawn yet: left as it was
    EXPECT_EQ(centre, vec3(9.0f, 9.0f, 9.0f));

    rock->create();
    Tovk::cRenderNodeModel* model = static_cast<cNode_Mesh*>(rock)->getRenderNode();
    ASSERT_NE(model, nullptr);
    // The level can find a node by what it draws, and null matches no node.
    EXPECT_EQ(level.getNode(model), rock);
    EXPECT_EQ(level.getNode(nullptr), nullptr);
    // The 2 x 1 x 4 box at scale 2.
    rock->getWorldBB(centre, size);
    EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
    EXPECT_NEAR(centre.z, -4.0f, 1e-4f);
    EXPECT_NEAR(size.x, 4.0f, 1e-4f);
    EXPECT_NEAR(size.y, 2.0f, 1e-4f);
    EXPECT_NEAR(size.z, 8.0f, 1e-4f);

    // With true the model already drawn moves along, so the box is at its new height without
    // another create().
    rock->setPosition(vec3(0.0f, 1.0f, 0.0f), true);
    rock->getWorldBB(centre, size);
    EXPECT_NEAR(centre.y, 1.0f, 1e-4f);
    rock->destroy();
    EXPECT_EQ(static_cast<cNode_Mesh*>(rock)->getRenderNode(), nullptr);
    // After destroy() the old render node no longer leads to the mesh node.
    EXPECT_EQ(level.getNode(model), nullptr);
}

TEST_F(Nodes, GroupsSitOnTopOfTheirMembersAndEmptyWhenTheyLeave)
{
    cLevel level(world.get(), true);
    cNode_Actor* left = addLamp(level, vec3(-4.0f, 0.0f, 0.0f));
    cNode_Actor* right = addLamp(level, vec3(6.0f, 0.0f, 2.0f));
    left->create();
    right->create();
    // The 2 x 1 x 4 boxes span x -5..7, y -0.5..0.5 and z -2..4 together.
    auto* group = new cNode_Group(&level, {left, right});
    level.addNode(group);
    // The group stands at the middle of the shared box in x and z and at its top in y: (-5 + 7) /
    // 2 = 1, 0.5 and (-2 + 4) / 2 = 1.
    EXPECT_EQ(group->getPosition(), vec3(1.0f, 0.5f, 1.0f));
    vec3 centre;
    vec3 size;
    group->getLocalBB(centre, size);
    // The local box is centred on zero, with the whole span as its size: 12 by 1 by 6.
    EXPECT_EQ(centre, vec3());
    EXPECT_EQ(size, vec3(12.0f, 1.0f, 6.0f));
    EXPECT_EQ(group->getNode(1), right);
    // An index past the last member gives null.
    EXPECT_EQ(group->getNode(2), nullptr);

    level.removeNode(left);
    EXPECT_EQ(group->getNode(0), nullptr); // the level held the only reference
    EXPECT_FALSE(group->empty());
    // The right lamp is still in the level's list, but a member without a level no longer counts
    // for the group.
    right->setLevel(nullptr);
    EXPECT_TRUE(group->empty());
    group->getWorldBB(centre, size);
    // With no members left, the box shrinks to a point at the group's position.
    EXPECT_EQ(centre, group->getPosition());
    EXPECT_EQ(size, vec3());
}

TEST_F(Nodes, ReplacingANodeRepointsLinksAndGroups)
{
    cLevel level(world.get(), false);
    cNode_Actor* source = addLamp(level);
    cNode_Actor* old = addLamp(level, vec3(2.0f, 0.0f, 0.0f));
    cNode_ScriptLink* wire = link(level, source, old, "Switched", "light", "fresh");
    auto* group = new cNode_Group(&level, {old});
    level.addNode(group);
    // Made outside any level: it gets its uid and its level only when it takes the old node's
    // place.
    auto* replacement = static_cast<cNode_Actor*>(cNode::create(templateId("lamp"), 0));

    level.replaceNode(old, replacement);
    EXPECT_EQ(wire->getTarget(), replacement);
    EXPECT_EQ(group->getNode(0), replacement);
    // The replacement takes over index 1, so the positions of the other nodes in the list do not
    // shift. The old node is not used after this.
    EXPECT_EQ(level.getNodeByIndex(1), replacement);
    EXPECT_EQ(replacement->getLevel(), &level);
    ASSERT_NE(lampOf(replacement), nullptr); // created in its new place
    EXPECT_EQ(replacement->getUid(), 5u);    // after the lamps, the link and the group

    // Swapping the ends also clears the event and the action, whose names were chosen for the
    // former source and target.
    wire->swapNodes();
    EXPECT_EQ(wire->getSource(), replacement);
    EXPECT_EQ(wire->getTarget(), source);
    EXPECT_TRUE(wire->getSourceEvent().empty());
    EXPECT_TRUE(wire->getTargetAction().empty());
    EXPECT_FALSE(wire->empty());
    // After the swap this lamp is the target. Losing one end is enough to make the link empty, and
    // its target position then reads as zero.
    level.removeNode(source);
    EXPECT_TRUE(wire->empty());
    EXPECT_EQ(wire->getTargetPos(), vec3());
}

} // namespace

namespace
{

using namespace leveltest;
using Tovk::vec3;

using EditorNodes = Nodes;

TEST_F(EditorNodes, LinksShowALineOnlyInAnEditorWorld)
{
    cLevel level(world.get(), true);
    cNode_Actor* source = addLamp(level, vec3(0.0f, 0.0f, 0.0f));
    cNode_Actor* target = addLamp(level, vec3(4.0f, -2.0f, 6.0f));
    cNode_ScriptLink* wire = link(level, source, target, "Switched", "light");
    // The world is not in editor mode yet, so create() draws nothing, although both ends are in
    // place.
    wire->create();
    // The link has no line at this point, and null must not count as a match for that.
    EXPECT_FALSE(wire->hasRenderNode(nullptr));
    EXPECT_EQ(level.getNode(nullptr), nullptr);
    for (const auto& renderNode : world->getRenderWorld()->getChildren())
        EXPECT_FALSE(wire->hasRenderNode(renderNode));

    world->setEditorMode(true);
    // Counted after the switch to editor mode, so the one node added below can only come from the
    // link's create().
    const size_t before = world->getRenderWorld()->getChildren().size();
    wire->create();
    ASSERT_EQ(world->getRenderWorld()->getChildren().size(), before + 1);
    // New children go to the end of the list, so the last one is the line.
    Tovk::cRenderNode* line = world->getRenderWorld()->getChildren().back();
    EXPECT_TRUE(wire->hasRenderNode(line));
    EXPECT_EQ(level.getNode(line), wire);
    vec3 centre;
    vec3 size;
    wire->getWorldBB(centre, size);
    // The line runs from the origin to (4, -2, 6), so its middle is (2, -1, 3). The size is
    // positive on each axis, also in y, where the line goes down.
    EXPECT_EQ(centre, vec3(2.0f, -1.0f, 3.0f));
    EXPECT_EQ(size, vec3(4.0f, 2.0f, 6.0f));
    wire->destroy();
    EXPECT_EQ(world->getRenderWorld()->getChildren().size(), before);

    // A hidden link, or every node hidden, draws nothing even in an editor world.
    for (bool allHidden : {true, false})
    {
        SCOPED_TRACE(allHidden ? "all hidden" : "link hidden");
        cNode::mAllHidden = allHidden;
        // Each pass sets exactly one of the two flags, so each is shown to be enough by itself.
        wire->setHidden(!allHidden);
        wire->create();
        // The shared flag is cleared before the check, so a failure there cannot leave nodes
        // hidden for other tests.
        cNode::mAllHidden = false;
        EXPECT_EQ(world->getRenderWorld()->getChildren().size(), before);
    }
    wire->setHidden(false);
    world->setEditorMode(false);
}

} // namespace
