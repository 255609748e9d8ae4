#include "SceneFixture.h"

#include <climits>
#include <cmath>

using r3dBgfx::Matrix4f;
using r3dBgfx::SceneNode;
using r3dBgfx::Vec3f;

namespace
{

class SceneNodeTest : public scenetest::SceneTest
{
};

TEST_F(SceneNodeTest, TransformsTurnAboutYThenXThenZInDegrees)
{
    // Columns worked by hand: with R = Ry Rx Rz, each column is R applied to an axis, scaled.
    struct Case
    {
        Vec3f rotation;
        float columns[3][3];
    } cases[] = {
        // Rx(90) takes x to x, y to z, z to -y; Ry(90) then takes x to -z and z to x.
        {{90, 90, 0}, {{0, 0, -2}, {3, 0, 0}, {0, -4, 0}}},
        // Rz(90) takes x to y, y to -x; Ry(90) takes -x to z and z to x.
        {{0, 90, 90}, {{0, 2, 0}, {0, 0, 3}, {4, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SceneNode node(4);
        node.setTransform(Vec3f(5, 6, 7), c.rotation, Vec3f(2, 3, 4));
        const Matrix4f& m = node.getTransform();
        for (unsigned col = 0; col < 3; ++col)
            for (unsigned row = 0; row < 3; ++row)
                EXPECT_NEAR(m.at(col, row), c.columns[col][row], 1e-5f)
                    << "rotation " << c.rotation.x << " " << c.rotation.y << " " << c.rotation.z << " col "
                    << col;
        EXPECT_FLOAT_EQ(m[12], 5);
        EXPECT_FLOAT_EQ(m[13], 6);
        EXPECT_FLOAT_EQ(m[14], 7);
        EXPECT_FLOAT_EQ(m[15], 1);
        EXPECT_TRUE(node.isDirty());
        EXPECT_TRUE(node.isTransformed());
    }
}

TEST_F(SceneNodeTest, UnknownParametersReportAndReturnNeutralValues)
{
    SceneNode node(4);
    r3dBgfx::Modules::getError(); // forget what earlier tests left
    EXPECT_EQ(node.getParamI(999), INT_MIN);
    EXPECT_TRUE(r3dBgfx::Modules::getError());
    EXPECT_TRUE(std::isnan(node.getParamF(999, 0)));
    EXPECT_STREQ(node.getParamStr(999), "");
    node.setParamStr(999, "x");
    const std::vector<std::string> logged = messages();
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0], "Invalid param in r3dGetNodeParamI");
    EXPECT_EQ(logged[3], "Invalid param in r3dSetNodeParamStr");
    EXPECT_EQ(node.getFlags(), 3);
    node.setFlags(0x30, true, false);
    node.setFlags(1, false, false);
    EXPECT_EQ(node.getFlags(), 0x32);
}

TEST_F(SceneNodeTest, SubNodesFollowTheirModelAndParent)
{
    r3dBgfx::ModelNode* model = instance({"tx = 2"});
    ASSERT_NE(model, nullptr);
    model->setTransform(Vec3f(10, 0, 0), Vec3f(0, 90, 0), Vec3f(1, 1, 1));
    scene().updateNodes();
    r3dBgfx::MeshNode& first = model->getMeshes()[0];
    // Ry(90) takes the mesh's x offset 2 to z -2, then the model moves it to x 10.
    EXPECT_NEAR(first.getTransform()[12], 10.0f, 1e-5f);
    EXPECT_NEAR(first.getTransform()[14], -2.0f, 1e-5f);
    // Square x, y in [-1, 1] at z 0, turned about y: x spans z, so the world box is x 10, y and z around -2.
    const r3dBgfx::BoundingBox& box = first.getWorldBox();
    EXPECT_NEAR(box.min.z, -3.0f, 1e-5f);
    EXPECT_NEAR(box.max.z, -1.0f, 1e-5f);
    EXPECT_NEAR(box.min.y, -1.0f, 1e-5f);
    EXPECT_EQ(visScene().getRenderables()[first.getRenderableHandle() - 1].bbox.min.z, box.min.z);

    const float* relative = nullptr;
    const float* absolute = nullptr;
    first.setTransform(Vec3f(0, 1, 0), Vec3f(), Vec3f(1, 1, 1));
    first.getTransMatrices(&relative, &absolute);
    EXPECT_FLOAT_EQ(relative[13], 1.0f);
    EXPECT_NEAR(absolute[13], 1.0f, 1e-5f) << "brought up to date on request";
    EXPECT_NEAR(absolute[12], 10.0f, 1e-5f);
}

} // namespace
