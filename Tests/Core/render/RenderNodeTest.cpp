/*
 * Drives the node wrappers over the r3d layer and checks them against what the layer's own
 * functions report for the same handles. Wrappers are found again through a map from handle to
 * wrapper; one made with a world is listed by that world and deleted with it, while one made with
 * a null world belongs to the test. Debug shapes come from pools in the world, whose frames end
 * when the fixture's afterRender queue is processed. The remaining tests cover transforms,
 * generated debug models, lights and ray picks, mostly on the fixture's square model.
 */
#include "RenderFixture.h"

#include "Core/render/cRenderNodeCamera.h"
#include "r3d-bgfx/geometry/GeometryResource.h"

#include <cmath>

namespace
{

using rendertest::RenderTest;
using Tovk::cRenderNode;
using Tovk::cRenderNodeModel;
using Tovk::cRenderWorld;
using Tovk::shared_ptr;

// Asks the layer by handle instead of reading state kept in the wrapper, so the pool test sees
// what the renderer itself would use. The node must still be alive.
bool drawn(const cRenderNode* node)
{
    return (r3dGetNodeFlags(node->getHandle()) & 1) != 0;
}

TEST_F(RenderTest, TheHandleMapFindsWrappersAndNothingElse)
{
    EXPECT_EQ(cRenderNode::getNode(0), nullptr);
    // The map has one slot per handle, counted from 1. With 5 slots the handles 1 to 5 are in
    // range and 6 is the first one outside, which must give null, not a read past the end.
    EXPECT_EQ(cRenderNode::getNode(int(cRenderNode::getNodeMapping().size()) + 1), nullptr);

    cRenderNode::registerNode(0, nullptr); // refused with a log line
    // An invented address that is only stored and compared. The map must not look inside the
    // wrappers it holds.
    cRenderNode* marker = reinterpret_cast<cRenderNode*>(0x10);
    const int handle = int(cRenderNode::getNodeMapping().size()) + 10;
    cRenderNode::registerNode(handle, marker);
    // Registering past the end grows the map just far enough: with 3 slots the handle is 13 and
    // the size becomes 13. The slots skipped on the way must read as null, which the lookup of
    // handle - 1 checks.
    EXPECT_EQ(cRenderNode::getNodeMapping().size(), size_t(handle));
    EXPECT_EQ(cRenderNode::getNode(handle), marker);
    EXPECT_EQ(cRenderNode::getNode(handle - 1), nullptr);
    cRenderNode::unregisterNode(handle);
    EXPECT_EQ(cRenderNode::getNode(handle), nullptr);
}

TEST_F(RenderTest, AWorldDeletesItsWrappersAndTheirNodes)
{
    Tovk::cRenderResModel model = squareModel();
    shared_ptr<cRenderWorld> world(new cRenderWorld());
    auto* a = new cRenderNodeModel(world.get(), model);
    auto* b = new cRenderNodeModel(world.get(), model);
    auto* light = new Tovk::cRenderNodeLight(world.get(), Tovk::cRenderResMaterial());
    EXPECT_EQ(world->getChildren(), (std::vector<cRenderNode*>{a, b, light}));
    EXPECT_EQ(cRenderNode::getNode(a->getHandle()), a);
    // Both models also have a mesh node, yet the count is 3: nodes that belong to a model are not
    // counted.
    EXPECT_EQ(r3dGetNodeCount(), 3);

    // Deleting a wrapper directly takes it out of its world's list as well as removing its node,
    // otherwise the world would delete it a second time at its own end.
    delete b;
    EXPECT_EQ(world->getChildren(), (std::vector<cRenderNode*>{a, light}));
    EXPECT_EQ(r3dGetNodeCount(), 2);

    shared_ptr<cRenderWorld> other(new cRenderWorld());
    // Adding a child that already has a world moves it. It has to leave the old list, because both
    // worlds delete whatever they list.
    other->addChild(light);
    EXPECT_EQ(light->getWorld(), other.get());
    EXPECT_EQ(world->getChildren(), std::vector<cRenderNode*>{a});

    // These are the last references, so each world goes here and takes its wrappers along: a with
    // the first world, light with the second.
    world = nullptr;
    other = nullptr;
    EXPECT_EQ(r3dGetNodeCount(), 0);
}

TEST_F(RenderTest, WrappersOfAModelsSubNodesDieQuietlyAfterTheModel)
{
    Tovk::cRenderResModel model = squareModel();
    auto* first = new cRenderNodeModel(nullptr, model);
    // The layer made this mesh node together with the model, so the wrapper refers to a node whose
    // life it does not control.
    cRenderNode* mesh = first->getChild(0);
    ASSERT_NE(mesh, nullptr);
    const int meshHandle = mesh->getHandle();
    EXPECT_EQ(r3dGetNodeType(meshHandle), 2);
    EXPECT_EQ(first->getMeshIDs(true), std::vector<int>{meshHandle});
    EXPECT_EQ(first->getChild(0), mesh) << "the recorded wrapper is found again";

    delete first;
    // The model's end reaches the mesh wrapper too: its handle becomes 0 and its map entry is
    // cleared. The object itself stays allocated and is still the test's to delete.
    EXPECT_EQ(mesh->getHandle(), 0);
    EXPECT_EQ(cRenderNode::getNode(meshHandle), nullptr);

    // The next model takes the freed handles; the stale mesh wrapper must neither remove its nodes
    // nor forget their wrappers.
    cRenderNodeModel second(nullptr, model);
    cRenderNode* newMesh = second.getChild(0);
    ASSERT_NE(newMesh, nullptr);
    const int reused = newMesh->getHandle();
    delete mesh;
    EXPECT_EQ(r3dGetNodeCount(), 1);
    EXPECT_EQ(r3dGetNodeType(second.getHandle()), 1);
    EXPECT_EQ(cRenderNode::getNode(reused), newMesh);
    EXPECT_EQ(cRenderNode::getNode(second.getHandle()), &second);
    delete newMesh; // a mesh wrapper's own removal leaves the mesh with its model
    EXPECT_EQ(r3dGetNodeChild(second.getHandle(), 0), reused);
}

TEST_F(RenderTest, TransformsTakeRadiansAndQuaternions)
{
    Tovk::cRenderResModel model = squareModel();
    cRenderNodeModel node(nullptr, model);
    const float quarter = 1.5707964f;
    node.setTransform(1, 2, 3, 0, quarter, 0, 1, 1, 1);
    float ry = 0;
    // Outputs that are not wanted are passed as null and skipped.
    node.getTransform(nullptr, nullptr, nullptr, nullptr, &ry, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NEAR(ry, quarter, 1e-4f);
    float degrees = 0;
    r3dGetNodeTransform(node.getHandle(), nullptr, nullptr, nullptr, nullptr, &degrees, nullptr, nullptr,
                        nullptr, nullptr);
    // The wrapper speaks radians and the layer degrees, so 1.5707964 must arrive as 90.
    EXPECT_NEAR(degrees, 90.0f, 1e-3f);

    // Twice the quaternion of a quarter turn about z, normalised before use.
    const float h = std::sqrt(0.5f);
    // Ten arguments select the quaternion form, x y z w between position and scale. (0, 0, 2h, 2h)
    // has length 2, so it is stored as (0, 0, h, h) with h about 0.7071.
    node.setTransform(4, 5, 6, 0, 0, 2 * h, 2 * h, 2, 2, 2);
    float v[10];
    node.getTransform(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9]);
    const float expected[10] = {4, 5, 6, 0, 0, h, h, 2, 2, 2};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-5f) << i;

    const float* relative = nullptr;
    // Starts as a non-null value that is never followed, so a null afterwards proves that the call
    // wrote it. A wrapper over an empty model resource has no matrix to point to.
    const float* absolute = reinterpret_cast<const float*>(0x1);
    cRenderNodeModel empty(nullptr, Tovk::cRenderResModel());
    empty.getTransformMatrices(&relative, &absolute);
    EXPECT_EQ(absolute, nullptr);
}

TEST_F(RenderTest, DebugShapesStayOneFrameAfterTheirLastDrawAndThePoolNeverShrinks)
{
    shared_ptr<cRenderWorld> world(new cRenderWorld());
    // The world's end-of-frame work hangs on this queue, which the fixture installs before any
    // world is made. Nothing else processes it in this test, so a frame ends exactly when this is
    // called.
    const auto endFrame = [this] { afterRender.process(0.016f); };

    world->cube(Tovk::vec3(0, 0, 0), Tovk::vec3(1, 1, 1), Tovk::quat(), Tovk::vec3(1, 0, 0));
    ASSERT_EQ(world->getCubePool().nodes.size(), 1u);
    cRenderNodeModel* cube = world->getCubePool().nodes[0];
    // Both start at the opposite of the expected values, so a call that leaves them untouched
    // fails the checks.
    float r = 0, g = 1;
    EXPECT_TRUE(cube->getMaterial().getUniform("diffuseColor", &r, &g, nullptr, nullptr));
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 0.0f);
    endFrame(); // frame N
    EXPECT_TRUE(drawn(cube)) << "still drawn in frame N + 1";
    endFrame(); // frame N + 1 without a cube
    // The first end closes the frame that asked for the cube, the second closes one that did not,
    // and only then is it hidden. Its node stays in the pool.
    EXPECT_FALSE(drawn(cube));

    // Five lines in one frame make the pool five nodes long. The next frame asks for two, which
    // reuse the nodes 0 and 1; its end hides 2, 3 and 4 without deleting them.
    for (int i = 0; i < 5; ++i)
        world->line(Tovk::vec3(0, 0, 0), Tovk::vec3(0, float(i + 1), 0), 0.1f, Tovk::vec3(0, 1, 0));
    endFrame();
    world->line(Tovk::vec3(0, 0, 0), Tovk::vec3(1, 0, 0), 0.1f, Tovk::vec3(0, 1, 0));
    world->line(Tovk::vec3(0, 0, 0), Tovk::vec3(2, 0, 0), 0.1f, Tovk::vec3(0, 1, 0));
    endFrame();
    const std::vector<cRenderNodeModel*>& lines = world->getLinePool().nodes;
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(drawn(lines[i]), i < 2) << "line " << i;
    // One cube and five lines: pooled nodes are children of the world even while hidden.
    EXPECT_EQ(world->getChildren().size(), 6u);

    world->cube(Tovk::vec3(0, 0, 0), Tovk::vec3(1, 1, 1), Tovk::quat(), Tovk::vec3(0, 0, 1));
    EXPECT_EQ(world->getCubePool().nodes.size(), 1u);
    EXPECT_TRUE(drawn(cube)) << "a pooled cube is shown again";
}

TEST_F(RenderTest, APrismTransformStretchesBetweenItsEnds)
{
    float m[16];
    Tovk::cRenderPrimitives::transformPrism(Tovk::vec3(0, 0, 0), Tovk::vec3(0, 10, 0), 2, m);
    // Four floats per axis. With d = +y the first is s = +z times the width 2, the second d x s =
    // +x times 2, the third the full step between the ends (0, 10, 0), and the last the start
    // point.
    const float expected[16] = {0, 0, 2, 0, 2, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], expected[i]) << i;

    // Along x the reference axis is y: s = y x d = -z, d x s = y.
    Tovk::cRenderPrimitives::transformPrism(Tovk::vec3(1, 1, 1), Tovk::vec3(4, 1, 1), 1, m);
    // The third axis is (4, 1, 1) - (1, 1, 1) = (3, 0, 0), so length comes from the ends and the
    // width scales just the other two.
    const float alongX[16] = {0, 0, -1, 0, 0, 1, 0, 0, 3, 0, 0, 0, 1, 1, 1, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(m[i], alongX[i]) << i;
}

TEST_F(RenderTest, SharedDebugModelsAreBuiltOnceAndKept)
{
    Tovk::cRenderResModel cube = Tovk::cRenderPrimitives::cube();
    ASSERT_TRUE(cube.isLoaded());
    EXPECT_EQ(cube.getName(), "wire_cube_model");
    Tovk::cRenderResGeometry geometry = cube.getGeometry();
    EXPECT_EQ(geometry.getVertexCount(), 8);
    // A wire cube has 12 edges of two indices each, over 8 shared corners.
    EXPECT_EQ(geometry.getIndexCount(), 24);
    auto* xyz =
        static_cast<float*>(geometry.mapStream(Tovk::eRenderResGeometryStream::Positions, true, false));
    // Vertex 5 has bits 0 and 2 set: (-0.5, 0.5, -0.5).
    EXPECT_EQ(xyz[15], -0.5f);
    EXPECT_EQ(xyz[16], 0.5f);
    EXPECT_EQ(xyz[17], -0.5f);
    geometry.unmapStream();
    EXPECT_EQ(r3dGetResParamI(cube.getHandle(), 102, 0, 104), 24);

    Tovk::cRenderResModel prism = Tovk::cRenderPrimitives::prism();
    EXPECT_EQ(prism.getGeometry().getIndexCount(), 60);
    EXPECT_EQ(prism.getGeometry().getVertexCount(), 12);
    const int handle = prism.getHandle();
    // Dropping the test's references leaves only those held by the primitives themselves. The
    // prism must survive the release under the same handle.
    cube = Tovk::cRenderResModel();
    prism = Tovk::cRenderResModel();
    root->releaseUnusedResources();
    EXPECT_EQ(r3dFindResource(1, "flat_prism"), handle);
    EXPECT_EQ(Tovk::cRenderPrimitives::prism().getHandle(), handle);

    // A debug mesh of two triangles sharing an edge, normals averaged to +z.
    const float vertices[16] = {0, 0, 0, 9, 1, 0, 0, 9, 1, 1, 0, 9, 0, 1, 0, 9};
    const unsigned indices[7] = {0, 1, 2, 0, 2, 3, 1};
    Tovk::cRenderResModel physics = Tovk::cRenderPrimitives::physicsMesh("phys", vertices, 16, 4, indices, 7);
    ASSERT_TRUE(physics.isLoaded());
    Tovk::cRenderResGeometry physicsGeometry = physics.getGeometry();
    EXPECT_EQ(physicsGeometry.getName(), "phys_geom");
    auto* frames = static_cast<r3dBgfx::VertexDataTan*>(
        physicsGeometry.mapStream(Tovk::eRenderResGeometryStream::TangentData, true, false));
    // Vertex 2 lies on the edge shared by both triangles. Either sign of z is accepted.
    EXPECT_NEAR(std::fabs(frames[2].normal.z), 1.0f, 1e-3f);
    physicsGeometry.unmapStream();
    auto* physicsXyz = static_cast<float*>(
        physicsGeometry.mapStream(Tovk::eRenderResGeometryStream::Positions, true, false));
    // Packed, float 6 is the x of vertex 2, which is 1. In the padded input float 6 is the z of
    // vertex 1, which is 0, so an unpacked copy would show.
    EXPECT_EQ(physicsXyz[6], 1.0f) << "a stride of 16 is packed to three floats";
    physicsGeometry.unmapStream();
}

TEST_F(RenderTest, LightsHoldTheirMaterialAndSetItsAttenuation)
{
    Tovk::cRenderResMaterial material("light.material", 0);
    // Zeroed first, so the values read back later can only come from setAttenuation.
    material.setUniform("attenuation", 0, 0, 0, 0, true);
    shared_ptr<cRenderWorld> world(new cRenderWorld());
    auto* light = new Tovk::cRenderNodeLight(world.get(), material);
    EXPECT_EQ(r3dGetNodeParamF(light->getHandle(), 502, 0), 10.0f);
    EXPECT_EQ(light->getFov(), 180.0f) << "360 is stored as the layer's limit";

    light->setAttenuation(1, 11);
    EXPECT_EQ(r3dGetNodeParamF(light->getHandle(), 502, 0), 11.0f);
    float x = 0, y = 0, z = 1, w = 1;
    EXPECT_TRUE(material.getUniform("attenuation", &x, &y, &z, &w));
    // The uniform holds a line over distance: x = -1 / (11 - 1) = -0.1 and y = 11 / (11 - 1) =
    // 1.1. At distance 1 it gives 1, at 11 it gives 0.
    EXPECT_FLOAT_EQ(x, -0.1f);
    EXPECT_FLOAT_EQ(y, 1.1f);
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(w, 0.0f);
    float start = 0, end = 0;
    light->getAttenuation(start, end);
    EXPECT_EQ(start, 1.0f);
    EXPECT_EQ(end, 11.0f);

    light->setColor(0.25f, 0.5f, 1.0f);
    float r, g, b;
    light->getColor(r, g, b);
    EXPECT_EQ(g, 0.5f);
    light->setDecalMode(true);
    EXPECT_TRUE(light->getDecalMode());
    const float splits[2] = {5, 50};
    light->setShadowParams(2, splits, 0.01f, true, 2);
    EXPECT_EQ(r3dGetNodeParamI(light->getHandle(), 507), 2);
    EXPECT_EQ(r3dGetNodeParamF(light->getHandle(), 515, 1), 50.0f);

    r3dBgfx::Resource* res = r3dBgfx::Modules::resMan().resolveResHandle(material.getHandle());
    // One reference is the local material's and one the light's, which it must give back when
    // deleted.
    EXPECT_EQ(res->getUserRefCount(), 2);
    delete light;
    EXPECT_EQ(res->getUserRefCount(), 1);
}

TEST_F(RenderTest, APickThroughTwoModelsReturnsTheNearerModel)
{
    Tovk::cRenderResModel model = squareModel();
    shared_ptr<cRenderWorld> world(new cRenderWorld());
    auto* farther = new cRenderNodeModel(world.get(), model);
    auto* nearer = new cRenderNodeModel(world.get(), model);
    // The farther square is made first, so returning the first hit in creation order would fail.
    farther->setTransform(0, 0, -8, 0, 0, 0, 1, 1, 1);
    nearer->setTransform(0, 0, -3, 0, 0, 0, 1, 1, 1);

    float distance = -1, hx = -1, hy = -1, hz = -1;
    EXPECT_EQ(world->pickNode(0.5f, 0.25f, 10, 0, 0, -100, &distance, &hx, &hy, &hz), nearer);
    // The ray starts at z 10 and meets the square at z -3 after 13 units; the other one would be
    // at 18.
    EXPECT_FLOAT_EQ(distance, 13);
    EXPECT_FLOAT_EQ(hx, 0.5f);
    EXPECT_FLOAT_EQ(hy, 0.25f);
    EXPECT_FLOAT_EQ(hz, -3);

    // A node that answers no ray queries lets the ray through to the one behind.
    nearer->setFlags(2, false);
    EXPECT_EQ(world->pickR3DNode(0.5f, 0.25f, 10, 0, 0, -100, nullptr, nullptr, nullptr, nullptr),
              farther->getHandle());
    // The ray at (5, 5) passes outside both squares, which span -1 to 1. A miss must write zeros
    // over the 13 and 0.5 left from the earlier hit.
    EXPECT_EQ(world->pickNode(5, 5, 10, 0, 0, -100, &distance, &hx, nullptr, nullptr), nullptr);
    EXPECT_EQ(distance, 0.0f);
    EXPECT_EQ(hx, 0.0f);
    // The square is still on this ray, so the single-node test must obey the same flag as the
    // pick.
    EXPECT_TRUE(nearer->checkIntersection(0, 0, 10, 0, 0, -100) == false);
    EXPECT_TRUE(farther->checkIntersection(0, 0, 10, 0, 0, -100));
}

} // namespace
