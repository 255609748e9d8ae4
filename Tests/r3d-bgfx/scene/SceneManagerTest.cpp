/*
 * Checks how the scene manager hands out and reuses node handles, what removal does to models and
 * their sub-nodes, and how ray casts order and limit their hits. The tests share one table in
 * which handle h stands for slot h - 1 and the root holds handle 1. A ray query takes two steps:
 * castRay returns the number of hits and keeps them, then getCastRayResult reads them by index
 * until the next cast replaces them.
 */
#include "SceneFixture.h"

#include "r3d-bgfx/scene/LightNode.h"

#include <set>

using r3dBgfx::CastRayResult;
using r3dBgfx::LightNode;
using r3dBgfx::ModelNode;
using r3dBgfx::SceneNode;
using r3dBgfx::Vec3f;

namespace
{

class SceneManagerTest : public scenetest::SceneTest
{
protected:
    // The scene takes over the new light and deletes it on removal, so callers keep the handle
    // rather than the pointer.
    static int addLight() { return scene().addNode(new LightNode(nullptr, nullptr, nullptr)); }
};

TEST_F(SceneManagerTest, HandlesSkipTheRootAndFreedSlotsComeBackLastFreedFirst)
{
    EXPECT_EQ(scene().addNode(nullptr), 0);
    EXPECT_EQ(addLight(), 2) << "handle 1 is the root";
    EXPECT_EQ(addLight(), 3);
    EXPECT_EQ(addLight(), 4);
    EXPECT_EQ(scene().resolveNodeHandle(1), nullptr);

    // Handle 3 is freed before 2, so reuse gives 2, then 3, and only then the fresh handle 5. That
    // leaves 4, 2, 3 and 5 for removeAllNodes to count.
    scene().removeNode(*scene().resolveNodeHandle(3));
    scene().removeNode(*scene().resolveNodeHandle(2));
    EXPECT_EQ(scene().getNodeCount(), 1);
    EXPECT_EQ(addLight(), 2);
    EXPECT_EQ(addLight(), 3);
    EXPECT_EQ(addLight(), 5);
    EXPECT_EQ(scene().removeAllNodes(), 4);
    EXPECT_EQ(scene().getNodeCount(), 0);
}

TEST_F(SceneManagerTest, RemovingADirtyNodeBeforeTheUpdateLeavesNothingToUpdate)
{
    const int handle = addLight();
    SceneNode* light = scene().resolveNodeHandle(handle);
    scene().updateNodes();
    // The transform marks the light dirty again after the update above, so it is waiting for the
    // next update when it is removed.
    light->setTransform(Vec3f(1, 2, 3), Vec3f(), Vec3f(1, 1, 1));
    scene().removeNode(*light);
    scene().updateNodes(); // would touch the deleted light
    EXPECT_EQ(scene().resolveNodeHandle(handle), nullptr);
}

TEST_F(SceneManagerTest, AModelCountsAloneAndItsSubNodesAreNoRootNodes)
{
    // The three meshes take handles 2 to 4 and the model 5, yet only the model counts as a root
    // node.
    ModelNode* model = instance({"tx = 0", "tx = 3", "tx = 6"});
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(scene().getNodeCount(), 1);
    EXPECT_EQ(scene().getNextNode(2, 0), nullptr);
    EXPECT_EQ(scene().getNextNode(0, 0), model);
    EXPECT_EQ(model->getHandle(), 5) << "sub-nodes first, in template order";
    EXPECT_EQ(scene().resolveNodeHandle(2)->getType(), 2);
}

TEST_F(SceneManagerTest, ASubNodeRemovedBeforeItsModelFreesItsSlotOnce)
{
    ModelNode* model = instance({"tx = 0", "tx = 3"});
    ASSERT_NE(model, nullptr);
    SceneNode* mesh = scene().resolveNodeHandle(2);
    ASSERT_NE(mesh, nullptr);
    // This unlists the mesh without deleting it, since the model still owns the object. That is
    // why its handle can be read as 0 and it can be passed to removeNode again, but only until the
    // model itself goes.
    scene().removeNode(*mesh);
    EXPECT_EQ(mesh->getHandle(), 0);
    scene().removeNode(*mesh); // not listed any more: nothing happens
    scene().removeNode(*model);

    // Slots 1, 2, 3 were freed once each, so three new nodes get three distinct handles.
    std::set<int> handles;
    // A slot freed twice would be handed out twice, and the set would then hold fewer than four
    // handles. The fourth light finds no free slot and gets 5.
    for (int i = 0; i < 4; ++i)
        handles.insert(addLight());
    EXPECT_EQ(handles, (std::set<int>{2, 3, 4, 5}));
    for (int handle : handles)
        EXPECT_EQ(scene().resolveNodeHandle(handle)->getType(), 4);
    // The renderable entries of both meshes are empty, the first released by its own removal and
    // the second along with the model.
    EXPECT_TRUE(visScene().getRenderables()[0].node == nullptr);
    EXPECT_TRUE(visScene().getRenderables()[1].node == nullptr);
}

TEST_F(SceneManagerTest, ModelsStillListedAtShutdownTakeTheirSubNodesOnce)
{
    // TearDown releases the modules with both models in the table; under the address sanitizer a
    // sub-node deleted or unlisted a second time fails this test.
    ASSERT_NE(instance({"tx = 0", "tx = 3"}, "a.r3d"), nullptr);
    ASSERT_NE(instance({"tx = 0"}, "b.r3d"), nullptr);
    EXPECT_EQ(scene().getNodeCount(), 2);
}

// Two models of one square each, facing the ray along -z: the near one at z = -5, the far one at
// z = -10, both centred on the ray.
class RayTest : public SceneManagerTest
{
protected:
    void SetUp() override
    {
        SceneManagerTest::SetUp();
        // The far one first, so that table order differs from distance order.
        far = instance({"tz = -10"}, "far.r3d");
        near = instance({"tz = -5"}, "near.r3d");
        // A fatal failure in SetUp makes the framework skip the test body, so the ray tests can
        // use both pointers unchecked.
        ASSERT_NE(far, nullptr);
        ASSERT_NE(near, nullptr);
    }

    ModelNode* near = nullptr;
    ModelNode* far = nullptr;
};

TEST_F(RayTest, TheNearerModelComesFirst)
{
    // The point lies inside both squares and off their diagonal, and its x and y differ so that
    // swapped axes would show.
    const Vec3f origin(0.25f, 0.5f, 0.0f);
    ASSERT_EQ(scene().castRay(origin, Vec3f(0, 0, -100), 0), 2);
    CastRayResult first, second;
    ASSERT_TRUE(scene().getCastRayResult(0, first));
    ASSERT_TRUE(scene().getCastRayResult(1, second));
    EXPECT_EQ(first.node, near);
    EXPECT_FLOAT_EQ(first.distance, 5.0f);
    EXPECT_NEAR(first.intersection.x, 0.25f, 1e-5f);
    EXPECT_NEAR(first.intersection.y, 0.5f, 1e-5f);
    EXPECT_NEAR(first.intersection.z, -5.0f, 1e-5f);
    EXPECT_EQ(second.node, far);
    EXPECT_FLOAT_EQ(second.distance, 10.0f);

    // Index 2 is past the two hits, so the call returns false and leaves the -1 distance as it
    // was.
    CastRayResult untouched{nullptr, -1.0f, Vec3f()};
    EXPECT_FALSE(scene().getCastRayResult(2, untouched));
    EXPECT_EQ(untouched.distance, -1.0f);

    // A limit of 1 keeps the nearest hit, not the first one found: the far model comes first in
    // the table. A limit of 0 means no limit.
    EXPECT_EQ(scene().castRay(origin, Vec3f(0, 0, -100), 1), 1);
    ASSERT_TRUE(scene().getCastRayResult(0, first));
    EXPECT_EQ(first.node, near);
}

TEST_F(RayTest, TheSegmentEndsAtItsDirectionAndNeedsBothQueryFlags)
{
    const Vec3f origin(0, 0, 0);
    EXPECT_EQ(scene().castRay(origin, Vec3f(0, 0, -4.9f), 0), 0) << "short of the near square";
    // The direction vector is the whole segment, not just a heading: ending at z = -7 it crosses
    // the square at -5 but not the one at -10.
    EXPECT_EQ(scene().castRay(origin, Vec3f(0, 0, -7), 0), 1);
    EXPECT_EQ(scene().castRay(origin, Vec3f(0, 0, 100), 0), 0) << "behind the origin";

    // Clearing bit 2 on the near model hides it from castRay and from checkIntersection alike,
    // though its geometry is unchanged.
    near->setFlags(2, false, false);
    ASSERT_EQ(scene().castRay(origin, Vec3f(0, 0, -100), 0), 1);
    CastRayResult hit;
    ASSERT_TRUE(scene().getCastRayResult(0, hit));
    EXPECT_EQ(hit.node, far);
    EXPECT_FALSE(scene().checkIntersection(*near, origin, Vec3f(0, 0, -100)));

    // The node list form sees only the listed nodes.
    near->setFlags(2, true, false);
    // The near model can be hit again here, so only its absence from the list keeps the count at 1
    // instead of 2.
    const std::vector<SceneNode*> onlyFar{far};
    EXPECT_EQ(scene().castRay(origin, Vec3f(0, 0, -100), 0, &onlyFar), 1);
}

} // namespace
