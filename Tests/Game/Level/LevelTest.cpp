// The level container's life: creating and destroying its components, nodes and environment, and
// what a full destroy empties.

#include "LevelRig.h"

#include "Core/render/cRenderNode.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Level/cNode_Actor.h"

namespace
{

using namespace leveltest;
using Tovk::vec3;

/// A component that counts what the level does to it.
class tCountingComponent : public cLevelComponent
{
public:
    // The counter belongs to the test and must outlive the component, whose destructor writes to
    // it.
    explicit tCountingComponent(int* deleted) : mDeleted(deleted) {}
    ~tCountingComponent() override { ++*mDeleted; }
    void create() override { ++creates; }
    // Full and partial destroys are counted apart, so a test can tell which one the level asked
    // for.
    void destroy(bool full) override { full ? ++fullDestroys : ++destroys; }
    // Lets one level hold two components of this class at the same time.
    bool isSingleton() const override { return false; }

    int creates = 0;
    int destroys = 0;
    int fullDestroys = 0;

private:
    int* mDeleted;
};

using Level = LevelRig;

TEST_F(Level, DestroyTakesContentOutOfTheWorldAndAFullOneEmptiesTheLevel)
{
    int deleted = 0;
    // Declared after the counter, so the level and the components it still owns go first.
    cLevel level(world.get(), false);
    auto* component = new tCountingComponent(&deleted);
    ASSERT_TRUE(level.addComponent(component));
    ASSERT_TRUE(level.addComponent(new tCountingComponent(&deleted))); // not a singleton
    auto* lamp = static_cast<cNode_Actor*>(level.addNode(templateId("lamp"), 0));
    level.create();
    EXPECT_EQ(component->creates, 1);
    ASSERT_NE(lamp->getActor(), nullptr);

    // A partial destroy takes the actor away but keeps the node, which is why resetNodes() below
    // can give the lamp an actor again.
    level.destroy(false);
    EXPECT_EQ(component->destroys, 1);
    EXPECT_EQ(lamp->getActor(), nullptr);
    EXPECT_EQ(level.getNodeCount(), 1);
    level.resetNodes();
    EXPECT_NE(lamp->getActor(), nullptr);

    // Removing hands ownership back without deleting. The full destroy then deletes just the
    // second component, leaving the count at 1 until the test deletes this one itself.
    level.removeComponent(component);
    EXPECT_EQ(level.getComponents().size(), 1u);
    level.destroy(true);
    EXPECT_EQ(deleted, 1); // the removed one is the caller's again
    EXPECT_EQ(level.getNodeCount(), 0);
    EXPECT_TRUE(level.getComponents().empty());
    // The uid counter starts over as well, as in a level that never held a node.
    EXPECT_EQ(level.getNextNodeUid(), 1u);
    delete component;
}

TEST_F(Level, EnvironmentMakesTheSunAndPlacesTheSkydome)
{
    // The file has to be there before createEnvironment() looks it up by the name set below.
    writeData("levels/environments/dusk.env", R"({"sunLight": {"altitude": 45, "color": "ff8000"},
                                                 "skydomeMesh": {"filename": "box.r3d"}})");
    cLevel level(world.get(), false);
    level.setEnvironmentName("dusk.env");
    // Position and scale are set while there is no skydome yet, so creation has to pick them up.
    level.setSkydomePos(vec3(0.0f, -5.0f, 0.0f));
    level.setSkydomeScale(10.0f);
    level.createEnvironment();
    ASSERT_NE(level.getSunRenderNode(), nullptr);
    Tovk::cRenderNodeModel* skydome = level.getSkydomeRenderNode();
    ASSERT_NE(skydome, nullptr);
    vec3 low;
    vec3 high;
    skydome->getWorldAABB(&low.x, &low.y, &low.z, &high.x, &high.y, &high.z);
    // The 2 x 1 x 4 box ten times over, centred 5 below the origin.
    EXPECT_NEAR(high.x - low.x, 20.0f, 1e-3f);
    EXPECT_NEAR(high.z - low.z, 40.0f, 1e-3f);
    EXPECT_NEAR((high.y + low.y) * 0.5f, -5.0f, 1e-3f);

    // With the skydome already made, a new position moves it at once, without creating the
    // environment again.
    level.setSkydomePos(vec3(0.0f, 3.0f, 0.0f));
    skydome->getWorldAABB(&low.x, &low.y, &low.z, &high.x, &high.y, &high.z);
    EXPECT_NEAR((high.y + low.y) * 0.5f, 3.0f, 1e-3f);

    // Switching the fog off must leave the sun and the skydome standing.
    level.setFogEnabled(false);
    EXPECT_FALSE(level.isFogEnabled());
    EXPECT_NE(level.getSunRenderNode(), nullptr);
    EXPECT_NE(level.getSkydomeRenderNode(), nullptr);
    // The two render nodes are independent: deleting the sun keeps the skydome.
    level.deleteSunRenderNode();
    EXPECT_EQ(level.getSunRenderNode(), nullptr);
    EXPECT_NE(level.getSkydomeRenderNode(), nullptr);

    // A missing file still clears the old environment. The sun was deleted above, so it is the
    // skydome's going that shows this.
    level.setEnvironmentName("nowhere.env");
    testing::internal::CaptureStderr();
    level.createEnvironment();
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Invalid env:nowhere.env"), std::string::npos);
    EXPECT_EQ(level.getSunRenderNode(), nullptr);
    EXPECT_EQ(level.getSkydomeRenderNode(), nullptr);
}

} // namespace
