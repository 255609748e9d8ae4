#include "SceneFixture.h"

#include "../animation/AnimationFixture.h"
#include "../geometry/GeometryFile.h"

#include "r3d-bgfx/r3d.h"
#include "r3d-bgfx/scene/CameraNode.h"

#include <cmath>

using geotest::GeometryFile;
using geotest::Stream;
using r3dBgfx::BoundingBox;
using r3dBgfx::JointNode;
using r3dBgfx::Matrix4f;
using r3dBgfx::ModelNode;
using r3dBgfx::Vec3f;
using r3dBgfx::Vec4f;

namespace
{

std::vector<float> translation(float x, float y, float z)
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
}

/// Two triangles: vertices 0 to 2 at (0, 0, 0), (1, 0, 0), (0, 1, 0) and vertices 3 to 5 the same
/// moved by 10 on x; every vertex is bound to joint 1 with full weight.
GeometryFile skinnedPair(const std::vector<std::vector<float>>& joints)
{
    GeometryFile file;
    file.joints = joints;
    file.vertexCount = 6;
    file.streams.push_back(geotest::positions({0, 0, 0, 1, 0, 0, 0, 1, 0, 10, 0, 0, 11, 0, 0, 10, 1, 0}));
    Stream jointIds{4, 4, {}};
    Stream weights{5, 4, {}};
    for (int v = 0; v < 6; ++v)
    {
        jointIds.elements.u8(1).u8(0).u8(0).u8(0);
        weights.elements.u8(255).u8(0).u8(0).u8(0);
    }
    file.streams.push_back(jointIds);
    file.streams.push_back(weights);
    file.indices = {0, 1, 2, 3, 4, 5};
    return file;
}

const char* kPairMeshes = "Mesh a { batchStart = 0 batchCount = 3 vertRStart = 0 vertREnd = 2 } "
                          "Mesh b { batchStart = 3 batchCount = 3 vertRStart = 3 vertREnd = 5 } ";

class ModelNodeTest : public scenetest::SceneTest
{
protected:
    static r3dBgfx::GeometryResource* geometry(const std::string& name, const GeometryFile& file)
    {
        auto* geo = add<r3dBgfx::GeometryResource>(r3dBgfx::ResourceTypes::Geometry, name);
        const geotest::Bytes bytes = file.write();
        if (!geo || !geo->load(bytes.chars(), bytes.size()))
            return nullptr;
        return geo;
    }

    /// Instances "Model m { geometry = geo body }" and brings it up to date.
    ModelNode* model(const std::string& name, const std::string& geo, const std::string& body)
    {
        auto* res = add<r3dBgfx::ModelResource>(r3dBgfx::ResourceTypes::Model, name);
        if (!res || !loadText(*res, "Model m { geometry = " + geo + " " + body + " }"))
            return nullptr;
        const int handle = ModelNode::addNodes(*res);
        scene().updateNodes();
        return static_cast<ModelNode*>(scene().resolveNodeHandle(handle));
    }

    static JointNode* joint(ModelNode& m, const std::string& name)
    {
        for (JointNode& j : m.getJoints())
            if (j.getName() == name)
                return &j;
        return nullptr;
    }

    static void expectRows(const ModelNode& m, unsigned joint, const float (&rows)[3][4])
    {
        const std::vector<Vec4f>& skin = m.getSkinMatRows();
        ASSERT_GE(skin.size(), 3 * joint + 3);
        for (unsigned r = 0; r < 3; ++r)
        {
            const Vec4f& row = skin[3 * joint + r];
            EXPECT_NEAR(row.x, rows[r][0], 1e-5f) << "joint " << joint << " row " << r;
            EXPECT_NEAR(row.y, rows[r][1], 1e-5f) << "joint " << joint << " row " << r;
            EXPECT_NEAR(row.z, rows[r][2], 1e-5f) << "joint " << joint << " row " << r;
            EXPECT_NEAR(row.w, rows[r][3], 1e-5f) << "joint " << joint << " row " << r;
        }
    }
};

TEST_F(ModelNodeTest, SkinningModeFollowsTheSkeletonSize)
{
    struct Case
    {
        int joints;
        bool gpu;
        bool software;
    } cases[] = {{1, false, false}, {2, true, false}, {15, true, false}, {16, false, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.joints);
        const std::string tag = std::to_string(c.joints);
        r3dBgfx::GeometryResource* geo =
            geometry("skin" + tag + ".geo",
                     skinnedPair(std::vector<std::vector<float>>(size_t(c.joints), translation(0, 0, 0))));
        ASSERT_NE(geo, nullptr);
        ModelNode* m = model("skin" + tag + ".r3d", "skin" + tag + ".geo", kPairMeshes);
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->getMeshes().size(), 2u);
        EXPECT_EQ(m->getSkeletonJointCount(), unsigned(c.joints));
        for (const r3dBgfx::MeshNode& mesh : m->getMeshes())
        {
            EXPECT_EQ(mesh.isGpuSkinned(), c.gpu);
            EXPECT_EQ(mesh.isSoftwareSkinned(), c.software);
        }
        // Only CPU skinning of a mesh that starts past vertex 0 needs indices rebased per mesh.
        EXPECT_EQ(geo->getMeshRanges().size(), c.software ? 2u : 0u);
    }
}

TEST_F(ModelNodeTest, AMeshWithoutSkinningDataIsNotSkinned)
{
    GeometryFile file = skinnedPair({translation(0, 0, 0), translation(0, 0, 0), translation(0, 0, 0)});
    file.streams.resize(1); // positions only: every vertex keeps joint 0 at full weight
    ASSERT_NE(geometry("plain.geo", file), nullptr);
    ModelNode* m = model("plain.r3d", "plain.geo", kPairMeshes);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->getMeshes()[0].isGpuSkinned());
    EXPECT_FALSE(m->getMeshes()[0].isSoftwareSkinned());
}

// Joint 1 binds at (1, 2, 3) (its inverse bind matrix moves by -(1, 2, 3)); joint 2 binds at the
// origin. In the model, joint j1 (index 1) stands at (1, 0, 0) and its child j2 (index 2) 5 above.
class SkeletonTest : public ModelNodeTest
{
protected:
    void SetUp() override
    {
        ModelNodeTest::SetUp();
        ASSERT_NE(geometry("bones.geo", skinnedPair({translation(0, 0, 0), translation(-1, -2, -3),
                                                     translation(0, 0, 0)})),
                  nullptr);
        m = model("bones.r3d", "bones.geo",
                  std::string(kPairMeshes) +
                      "Joint j1 { jointIndex = 1 tx = 1 Joint j2 { jointIndex = 2 ty = 5 } }");
        ASSERT_NE(m, nullptr);
        ASSERT_NE(joint(*m, "j1"), nullptr);
        ASSERT_NE(joint(*m, "j2"), nullptr);
    }

    ModelNode* m = nullptr;
};

TEST_F(SkeletonTest, JointsWriteModelSpaceTimesInverseBind)
{
    // Placing the model elsewhere moves the world transforms but not the skinning matrices.
    m->setTransform(Vec3f(100, 0, 0), Vec3f(), Vec3f(1, 1, 1));
    scene().updateNodes();
    EXPECT_NEAR(joint(*m, "j2")->getTransform()[12], 101.0f, 1e-5f);
    EXPECT_NEAR(joint(*m, "j2")->getTransform()[13], 5.0f, 1e-5f);

    const float identity[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // T(1, 0, 0) T(-1, -2, -3) = T(0, -2, -3).
    const float first[3][4] = {{1, 0, 0, 0}, {0, 1, 0, -2}, {0, 0, 1, -3}};
    // T(1, 0, 0) T(0, 5, 0), bound at the origin.
    const float second[3][4] = {{1, 0, 0, 1}, {0, 1, 0, 5}, {0, 0, 1, 0}};
    expectRows(*m, 0, identity);
    expectRows(*m, 1, first);
    expectRows(*m, 2, second);
}

TEST_F(SkeletonTest, SkinningFollowsEveryJointChangeBetweenMovesOfTheModel)
{
    // Each step ends with a move of the whole model and a scene update; the skinning matrices of
    // joints 1 and 2 must show the joints' relative transforms of that moment.
    struct Step
    {
        const char* what;
        float j1x; ///< j1's relative x after the step
        bool outsideWrite;
    } steps[] = {
        {"a move alone", 1, false},        {"j1 moved, then the model", 3, false},
        {"a second move alone", 3, false}, {"an outside write to joint 1, then a move", 3, true},
        {"j1 moved back", 1, false},
    };
    float x = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.j1x != joint(*m, "j1")->getRelTransform()[12])
            joint(*m, "j1")->setTransform(Matrix4f::TransMat(step.j1x, 0, 0));
        if (step.outsideWrite)
        {
            scene().updateNodes();
            m->setSkinningMat(1, Matrix4f::TransMat(50, 50, 50));
        }
        x += 100.0f;
        m->setTransform(Vec3f(x, 0, 0), Vec3f(), Vec3f(1, 1, 1));
        scene().updateNodes();
        EXPECT_NEAR(joint(*m, "j2")->getTransform()[12], x + step.j1x, 1e-4f);
        // T(j1x, 0, 0) T(-1, -2, -3), and j2 at T(j1x, 5, 0) bound at the origin.
        const float first[3][4] = {{1, 0, 0, step.j1x - 1}, {0, 1, 0, -2}, {0, 0, 1, -3}};
        const float second[3][4] = {{1, 0, 0, step.j1x}, {0, 1, 0, 5}, {0, 0, 1, 0}};
        expectRows(*m, 1, first);
        expectRows(*m, 2, second);
    }
}

TEST_F(SkeletonTest, MarkingTheModelTwiceStillFlagsEverySubNode)
{
    const int j1 = joint(*m, "j1")->getHandle();
    const int mesh = m->getMeshes()[1].getHandle();
    ASSERT_NE(j1, 0);
    ASSERT_NE(mesh, 0);
    EXPECT_TRUE(r3dCheckNodeTransFlag(j1, true));
    EXPECT_TRUE(r3dCheckNodeTransFlag(mesh, true));

    // Two marks in one frame, the flag of one sub-node read and cleared between them.
    m->setTransform(Vec3f(5, 0, 0), Vec3f(), Vec3f(1, 1, 1));
    EXPECT_TRUE(r3dCheckNodeTransFlag(j1, true));
    m->setTransform(Vec3f(6, 0, 0), Vec3f(), Vec3f(1, 1, 1));
    EXPECT_TRUE(r3dCheckNodeTransFlag(j1, false)) << "the second mark flags it again";
    EXPECT_TRUE(r3dCheckNodeTransFlag(mesh, false));
    EXPECT_TRUE(joint(*m, "j1")->isDirty());
    EXPECT_TRUE(m->getMeshes()[0].isDirty());

    scene().updateNodes();
    EXPECT_FALSE(joint(*m, "j1")->isDirty());
    EXPECT_NEAR(m->getMeshes()[1].getTransform()[12], 6.0f, 1e-5f);
    // After the update a new mark walks the sub-nodes again.
    EXPECT_TRUE(r3dCheckNodeTransFlag(mesh, true));
    m->setTransform(Vec3f(7, 0, 0), Vec3f(), Vec3f(1, 1, 1));
    EXPECT_TRUE(r3dCheckNodeTransFlag(mesh, false));
    EXPECT_TRUE(m->getMeshes()[1].isDirty());
}

TEST_F(SkeletonTest, AnOutsideSkeletonMeetsTheBindPoseTurnedAboutX)
{
    const char* names[] = {"j1", "nobody"};
    m->setupAnimSkeleton(names, 2);
    const Matrix4f one = Matrix4f::TransMat(1, 0, 0);
    r3dBgfx::Modules::getError();
    EXPECT_FALSE(m->updateAnimSkeleton(&one, 1));
    EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid numjoints"}));

    const Matrix4f matrices[2] = {Matrix4f::TransMat(1, 0, 0), Matrix4f::TransMat(7, 7, 7)};
    ASSERT_TRUE(m->updateAnimSkeleton(matrices, 2));
    scene().updateNodes();
    // The inverse bind T(-1, -2, -3) with every column (x, y, z, w) taken to (x, -z, y, w) has
    // rows (1 0 0 -1), (0 0 -1 3), (0 1 0 -2); T(1, 0, 0) before it adds 1 to the first row's end.
    const float turned[3][4] = {{1, 0, 0, 0}, {0, 0, -1, 3}, {0, 1, 0, -2}};
    expectRows(*m, 1, turned);
}

TEST_F(SkeletonTest, MovedJointsWidenTheModelBoxButNotTheCulledOnes)
{
    // Bind-pose joints (with the origin) span (0, 0, 0)-(1, 2, 3); the placed joints at (1, 0, 0)
    // and (1, 5, 0) stray 3 above it, so every mesh box grows 3 upward. Mesh a spans
    // (0, 0, 0)-(1, 1, 1e-6), mesh b the same at x + 10.
    const BoundingBox box = m->getBBox();
    EXPECT_NEAR(box.min.x, 0.0f, 1e-5f);
    EXPECT_NEAR(box.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(box.max.x, 11.0f, 1e-5f);
    EXPECT_NEAR(box.max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(box.max.z, 1e-6f, 1e-5f);
    const r3dBgfx::MeshNode& a = m->getMeshes()[0];
    EXPECT_NEAR(a.getWorldBox().max.y, 4.0f, 1e-5f);
    EXPECT_NEAR(visScene().getRenderables()[a.getRenderableHandle() - 1].bbox.max.y, 1.0f, 1e-5f);
}

TEST_F(SkeletonTest, AJointsWorldTransformIsCurrentHoweverManyFramesWentUnread)
{
    // The same skeleton with mesh c hanging 2 ahead of j2; the model is scaled by 2, so j2 stands at
    // (modelX + 2 j1x, 10, 0) and mesh c at (modelX + 2 j1x, 10, 4).
    ModelNode* hung =
        model("hung.r3d", "bones.geo",
              "Mesh a { batchStart = 0 batchCount = 3 vertRStart = 0 vertREnd = 2 } "
              "Joint j1 { jointIndex = 1 tx = 1 Joint j2 { jointIndex = 2 ty = 5 "
              "Mesh c { batchStart = 3 batchCount = 3 vertRStart = 3 vertREnd = 5 tz = 2 } } }");
    ASSERT_NE(hung, nullptr);
    JointNode& j1 = *joint(*hung, "j1");
    JointNode& j2 = *joint(*hung, "j2");
    const r3dBgfx::MeshNode* c = nullptr;
    for (const r3dBgfx::MeshNode& mesh : hung->getMeshes())
        if (mesh.getName() == "c")
            c = &mesh;
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->getParentSubNode(), &j2);

    enum class Read
    {
        None,
        Direct, ///< getTransform on the joint
        Query,  ///< the absolute matrix through the node interface
        Box,    ///< the joint's box through the node interface
    };
    struct Step
    {
        const char* what;
        float modelX;
        float j1x; ///< j1's relative x in this frame
        Read read; ///< how j2 is read after the frame's update, if at all
    } steps[] = {
        {"a move, nobody reads", 10, 1, Read::None},
        {"a second move, nobody reads", 20, 1, Read::None},
        {"j1 moved with the model, read as a query", 30, 3, Read::Query},
        {"a move, read directly", 40, 3, Read::Direct},
        {"j1 moved alone, nobody reads", 40, 1, Read::None},
        {"j1 moved back alone, read as a box", 40, 3, Read::Box},
        {"a move after the read", 50, 3, Read::Direct},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.j1x != j1.getRelTransform()[12])
            j1.setTransform(Matrix4f::TransMat(step.j1x, 0, 0));
        if (step.modelX != hung->getTransform()[12])
            hung->setTransform(Vec3f(step.modelX, 0, 0), Vec3f(), Vec3f(2, 2, 2));
        scene().updateNodes();

        const float x = step.modelX + 2.0f * step.j1x;
        // The drawing reads the mesh, which reaches its joint's world transform through its parents.
        EXPECT_NEAR(c->getTransform()[12], x, 1e-4f);
        EXPECT_NEAR(c->getTransform()[13], 10.0f, 1e-4f);
        EXPECT_NEAR(c->getTransform()[14], 4.0f, 1e-4f);
        Vec3f at;
        switch (step.read)
        {
        case Read::None:
            continue;
        case Read::Direct:
            at = j2.getTransform().getTrans();
            break;
        case Read::Query:
        {
            const float* absolute = nullptr;
            ASSERT_TRUE(r3dGetNodeTransMats(j2.getHandle(), nullptr, &absolute));
            ASSERT_NE(absolute, nullptr);
            at = Vec3f(absolute[12], absolute[13], absolute[14]);
            break;
        }
        case Read::Box:
        {
            float maxX = 0, maxY = 0, maxZ = 0;
            ASSERT_TRUE(r3dGetNodeAABB(j2.getHandle(), &at.x, &at.y, &at.z, &maxX, &maxY, &maxZ, false));
            EXPECT_EQ(Vec3f(maxX, maxY, maxZ), at) << "a joint's box is its point";
            break;
        }
        }
        EXPECT_NEAR(at.x, x, 1e-4f);
        EXPECT_NEAR(at.y, 10.0f, 1e-4f);
        EXPECT_NEAR(at.z, 0.0f, 1e-4f);
        EXPECT_NEAR(j1.getTransform()[12], step.modelX + 2.0f * step.j1x, 1e-4f) << "the parent on the way";
        // T(j1x, 0, 0) T(-1, -2, -3), whatever the world transforms did.
        EXPECT_NEAR(hung->getSkinMatRows()[3].w, step.j1x - 1.0f, 1e-5f);
    }
}

TEST_F(ModelNodeTest, MorphersTakeWeightsByNameOrAll)
{
    GeometryFile file = skinnedPair({translation(0, 0, 0)});
    file.morphTargets = {{"smile", {}, {}}, {"blink", {}, {}}};
    ASSERT_NE(geometry("face.geo", file), nullptr);
    ModelNode* m = model("face.r3d", "face.geo", kPairMeshes);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->getMorphers().size(), 2u);
    EXPECT_EQ(m->getMorphers()[1].name, "blink");
    EXPECT_EQ(m->getMorphers()[1].index, 1);

    scene().updateNodes();
    EXPECT_TRUE(m->setMorphParam("", 0.5f));
    EXPECT_EQ(m->getMorphers()[0].weight, 0.5f);
    EXPECT_EQ(m->getMorphers()[1].weight, 0.5f);
    EXPECT_TRUE(m->isMorphActive());
    EXPECT_TRUE(m->isDirty());
    EXPECT_TRUE(m->setMorphParam("", 0.0f));
    EXPECT_FALSE(m->isMorphActive());

    EXPECT_TRUE(m->setMorphParam("blink", 1.0f));
    EXPECT_EQ(m->getMorphers()[0].weight, 0.0f);
    EXPECT_TRUE(m->isMorphActive());
    EXPECT_FALSE(m->setMorphParam("frown", 1.0f)) << "no morpher of that name";
    EXPECT_TRUE(m->isMorphActive()) << "blink still weighs 1";

    ModelNode* plain = instance({"tx = 0"});
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->setMorphParam("", 1.0f)) << "a geometry without morph targets";
}

TEST_F(ModelNodeTest, ParametersOfModelsAndMeshes)
{
    ModelNode* m = instance({"tx = 0"});
    ASSERT_NE(m, nullptr);
    r3dBgfx::MeshNode& mesh = m->getMeshes()[0];

    for (int i = 0; i < 4; ++i)
        m->setParamF(208, i, float(i + 1));
    m->setParamF(209, 0, 9.0f);
    m->setParamF(208, 4, -1.0f); // above 3: nothing
    EXPECT_EQ(m->getParamF(208, 3), 4.0f);
    EXPECT_EQ(m->getParamF(208, 5), 9.0f) << "an index above 3 reads the sort offset";
    EXPECT_EQ(m->getShaderParams()[0], 1.0f);
    EXPECT_EQ(m->getSortDepthOffset(), 9.0f);

    mesh.setParamI(306, 0);
    EXPECT_EQ(mesh.getParamI(306), 0);
    mesh.setParamI(306, 2);
    EXPECT_EQ(mesh.getParamI(306), 1);

    scene().updateNodes();
    mesh.setParamI(301, 6);
    mesh.setParamI(304, 7);
    EXPECT_EQ(mesh.getParamI(301), 6);
    EXPECT_EQ(mesh.getParamI(304), 7);
    EXPECT_FALSE(mesh.isDirty()) << "ranges do not move the mesh";
    EXPECT_STREQ(mesh.getParamStr(1), "mesh0");

    const int geo = find(r3dBgfx::ResourceTypes::Geometry, "quads.geo")->getHandle();
    messages();
    mesh.setParamI(300, 0);
    mesh.setParamI(300, geo);
    m->setParamI(200, m->getHandle()); // a node handle is no geometry
    m->setParamI(206, geo);
    m->setParamF(208, -1, 0.0f);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Invalid handle in r3dSetNodeParamI for R3DMesh::MatResI",
                                        "Invalid handle in r3dSetNodeParamI for R3DMesh::MatResI",
                                        "Invalid handle in r3dSetNodeParamI for R3DModel::GeoResI",
                                        "Invalid handle in r3dSetNodeParamI for R3DMesh::MatResI",
                                        "Invalid param in r3dSetNodeParamF"}));
    EXPECT_EQ(m->getParamI(200), geo) << "the refused handle left the geometry";
    EXPECT_EQ(m->getParamI(206), 0);
}

TEST_F(ModelNodeTest, NeverCulledModelsAreSeenFromAnyCamera)
{
    ModelNode* culled = instance({"tx = 0", "tx = 3"}, "a.r3d");
    ModelNode* always = instance({"tx = 0", "tx = 3"}, "b.r3d");
    ASSERT_NE(culled, nullptr);
    ASSERT_NE(always, nullptr);
    always->setFlags(4, true, false);
    always->setParamI(200, always->getParamI(200));

    // Both stand behind a camera that looks down -z, one turned so that its boxes are rotated.
    culled->setTransform(Vec3f(0, 0, 50), Vec3f(), Vec3f(1, 1, 1));
    always->setTransform(Vec3f(0, 0, 50), Vec3f(0, 45, 0), Vec3f(1, 1, 1));
    auto* camera = new r3dBgfx::CameraNode(nullptr);
    scene().addNode(camera);
    scene().updateNodes();

    ASSERT_EQ(scene().frustumTest(*camera, false, false), 2);
    EXPECT_EQ(scene().getFrustumTestResult(0), &always->getMeshes()[0]);
    EXPECT_EQ(scene().getFrustumTestResult(1), &always->getMeshes()[1]);
    EXPECT_EQ(scene().checkNodeVisibility(*culled, *camera, false, false), -1);
    EXPECT_EQ(scene().checkNodeVisibility(*always, *camera, false, false), 0);
}

TEST_F(ModelNodeTest, AMeshRayStopsAtTheGeometrysIndices)
{
    ModelNode* m = instance({"tz = -5"});
    ASSERT_NE(m, nullptr);
    r3dBgfx::MeshNode& mesh = m->getMeshes()[0];
    const Vec3f origin(0.25f, 0.5f, 0.0f);
    const Vec3f down(0, 0, -10);
    Vec3f point;

    // quads.geo holds four squares, 24 indices: a range reaching far past them is cut at 24.
    mesh.setParamI(301, 18);
    mesh.setParamI(302, 1000);
    ASSERT_TRUE(mesh.checkIntersection(origin, down, point));
    EXPECT_NEAR(point.z, -5.0f, 1e-5f);
    mesh.setParamI(301, 24);
    EXPECT_FALSE(mesh.checkIntersection(origin, down, point)) << "starts at the end of the indices";
    mesh.setParamI(301, 100000);
    EXPECT_FALSE(mesh.checkIntersection(origin, down, point));

    mesh.setParamI(301, 0);
    mesh.setParamI(302, 6);
    EXPECT_FALSE(mesh.checkIntersection(origin, Vec3f(0, 0, -4.9f), point)) << "short of the square";
    EXPECT_TRUE(scene().checkIntersection(*m, origin, down));
}

TEST_F(SkeletonTest, AnimationMovesTheJointsAtOnceOnUpdate)
{
    // Joint j1 travels along x from 0 at frame 0 to 10 at frame 1.
    animtest::AnimationFile file;
    file.frameCount = 2;
    file.entities = {{"j1", {animtest::atX(0), animtest::atX(10)}}};
    auto* anim = add<r3dBgfx::AnimationResource>(r3dBgfx::ResourceTypes::Animation, "walk.anim");
    ASSERT_NE(anim, nullptr);
    const animtest::Bytes bytes = file.write();
    ASSERT_TRUE(anim->load(bytes.chars(), bytes.size()));

    m->update(1);
    EXPECT_EQ(m->getAnimController(), nullptr) << "no controller before the first animation call";
    ASSERT_TRUE(m->setupAnimStage(0, anim, 0, "", false));
    ASSERT_NE(m->getAnimController(), nullptr);
    ASSERT_TRUE(m->setAnimParams(0, 0.5f, 1.0f));
    scene().updateNodes();

    // Flag 8 refuses whole frames even where the renderer may snap to them.
    r3dBgfx::Modules::config().SnapAnimation = true;
    m->update(1 | 8);
    // Halfway between the frames; the update brought the transforms up to date without a scene update.
    JointNode& j1 = *joint(*m, "j1");
    EXPECT_FALSE(m->isDirty());
    EXPECT_NEAR(j1.getRelTransform()[12], 5.0f, 1e-5f);
    EXPECT_NEAR(j1.getTransform()[12], 5.0f, 1e-5f);
    EXPECT_NEAR(joint(*m, "j2")->getTransform()[12], 5.0f, 1e-5f) << "the child follows";
    // T(5, 0, 0) T(-1, -2, -3).
    const float first[3][4] = {{1, 0, 0, 4}, {0, 1, 0, -2}, {0, 0, 1, -3}};
    expectRows(*m, 1, first);

    // Without flag 8 a snapping renderer takes whole frame 0 for time 0.25.
    ASSERT_TRUE(m->setAnimParams(0, 0.25f, 1.0f));
    m->update(1);
    EXPECT_NEAR(j1.getTransform()[12], 0.0f, 1e-5f);
    r3dBgfx::Modules::config().SnapAnimation = false;
    ASSERT_TRUE(m->setAnimParams(0, 0.75f, 1.0f));
    m->update(1);
    EXPECT_NEAR(j1.getTransform()[12], 7.5f, 1e-5f);
}

TEST_F(SkeletonTest, AJointSetFromOutsideIsPosedAgainOnTheFrameTheModelHolds)
{
    // Joint j1 stands at x = 0, 10 and 20 in frames 0 to 2; whole frames are taken.
    animtest::AnimationFile file;
    file.frameCount = 3;
    file.entities = {{"j1", {animtest::atX(0), animtest::atX(10), animtest::atX(20)}}};
    auto* anim = add<r3dBgfx::AnimationResource>(r3dBgfx::ResourceTypes::Animation, "steps.anim");
    ASSERT_NE(anim, nullptr);
    const animtest::Bytes bytes = file.write();
    ASSERT_TRUE(anim->load(bytes.chars(), bytes.size()));
    r3dBgfx::Modules::config().SnapAnimation = true;
    ASSERT_TRUE(m->setupAnimStage(0, anim, 0, "", false));
    const char* names[] = {"j1"};
    m->setupAnimSkeleton(names, 1);
    JointNode& j1 = *joint(*m, "j1");

    enum class Write
    {
        None,
        Joint,    ///< j1's own transform
        Skeleton, ///< the outside skeleton
    };
    struct Step
    {
        const char* what;
        Write write; ///< before the time is given, j1 is set to x = 3
        float time;
        float x; ///< j1's relative and world x after the update, and its skinning row's
    } steps[] = {
        {"the first frame", Write::None, 1.25f, 10},
        {"a later time on the same frame", Write::None, 1.75f, 10},
        {"the joint set on that frame", Write::Joint, 1.8f, 10},
        {"the skeleton set on that frame", Write::Skeleton, 1.9f, 10},
        {"the next frame", Write::None, 2.0f, 20},
        {"wrapped round to frame 1", Write::None, 4.5f, 10},
    };
    const Matrix4f outside = Matrix4f::TransMat(3, 0, 0);
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.write == Write::Joint)
            j1.setTransform(outside);
        if (step.write == Write::Skeleton)
        {
            ASSERT_TRUE(m->updateAnimSkeleton(&outside, 1));
        }
        if (step.write != Write::None)
        {
            scene().updateNodes();
            ASSERT_NEAR(j1.getTransform()[12], 3.0f, 1e-5f);
        }
        ASSERT_TRUE(m->setAnimParams(0, step.time, 1.0f));
        m->update(1);
        scene().updateNodes();
        EXPECT_NEAR(j1.getRelTransform()[12], step.x, 1e-5f);
        EXPECT_NEAR(j1.getTransform()[12], step.x, 1e-5f);
        EXPECT_NEAR(joint(*m, "j2")->getTransform()[12], step.x, 1e-5f) << "the child follows";
        // T(x, 0, 0) T(-1, -2, -3) turned about x for the outside skeleton: the row ends x - 1.
        EXPECT_NEAR(m->getSkinMatRows()[3].w, step.x - 1.0f, 1e-5f);
    }
}

TEST_F(SkeletonTest, EverySubNodeFollowsItsParentsWhicheverOfThemMoved)
{
    // A chain that mixes the kinds: j1 (x 1), under it mesh a (y 2), under a joint j2 (z 3), under
    // it mesh b (x 4). Each step moves one link, and every node below it must follow, in its world
    // transform and in the visibility scene's box (a mesh's local box is its square, from (0, 0, 0)
    // to (1, 1, 0) at the node, b's 10 further along x).
    ModelNode* chain = model("chain.r3d", "bones.geo",
                             "Joint j1 { jointIndex = 1 tx = 1 "
                             "Mesh a { batchStart = 0 batchCount = 3 vertRStart = 0 vertREnd = 2 ty = 2 "
                             "Joint j2 { jointIndex = 2 tz = 3 "
                             "Mesh b { batchStart = 3 batchCount = 3 vertRStart = 3 vertREnd = 5 tx = -6 } "
                             "} } }");
    ASSERT_NE(chain, nullptr);
    r3dBgfx::ModelSubNode* nodes[4] = {joint(*chain, "j1"), nullptr, joint(*chain, "j2"), nullptr};
    for (r3dBgfx::MeshNode& mesh : chain->getMeshes())
        nodes[mesh.getName() == "a" ? 1 : 3] = &mesh;
    for (r3dBgfx::ModelSubNode* node : nodes)
        ASSERT_NE(node, nullptr);
    ASSERT_EQ(nodes[3]->getParentSubNode(), nodes[2]);

    struct Step
    {
        const char* what;
        int moved;         ///< 0 to 3: the link given a new relative transform; -1: the model
        Vec3f to;          ///< its new translation
        Vec3f expected[4]; ///< then the world translations of j1, a, j2 and b
    } steps[] = {
        {"the model", -1, {10, 0, 0}, {{11, 0, 0}, {11, 2, 0}, {11, 2, 3}, {5, 2, 3}}},
        {"the first joint", 0, {2, 0, 0}, {{12, 0, 0}, {12, 2, 0}, {12, 2, 3}, {6, 2, 3}}},
        {"the mesh between the joints", 1, {0, 5, 0}, {{12, 0, 0}, {12, 5, 0}, {12, 5, 3}, {6, 5, 3}}},
        {"the second joint", 2, {0, 0, 7}, {{12, 0, 0}, {12, 5, 0}, {12, 5, 7}, {6, 5, 7}}},
        {"the last mesh", 3, {-8, 0, 0}, {{12, 0, 0}, {12, 5, 0}, {12, 5, 7}, {4, 5, 7}}},
        {"the model again", -1, {20, 0, 0}, {{22, 0, 0}, {22, 5, 0}, {22, 5, 7}, {14, 5, 7}}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.moved < 0)
            chain->setTransform(step.to, Vec3f(), Vec3f(1, 1, 1));
        else
            nodes[step.moved]->setTransform(Matrix4f::TransMat(step.to.x, step.to.y, step.to.z));
        scene().updateNodes();
        for (int n = 0; n < 4; ++n)
        {
            EXPECT_EQ(nodes[n]->getTransform().getTrans(), step.expected[n]) << "node " << n;
            EXPECT_FALSE(nodes[n]->isDirty()) << "node " << n;
        }
        for (int n : {1, 3})
        {
            const auto& mesh = static_cast<const r3dBgfx::MeshNode&>(*nodes[n]);
            const BoundingBox& box = visScene().getRenderables()[mesh.getRenderableHandle() - 1].bbox;
            const Vec3f min = step.expected[n] + Vec3f(n == 3 ? 10.0f : 0.0f, 0, 0);
            for (unsigned axis = 0; axis < 3; ++axis)
            {
                EXPECT_NEAR(box.min[axis], min[axis], 1e-5f) << "node " << n << " axis " << axis;
                EXPECT_NEAR(box.max[axis], min[axis] + (axis < 2 ? 1.0f : 0.0f), 1e-5f)
                    << "node " << n << " axis " << axis;
            }
        }
    }
}

} // namespace
