#include "SceneFixture.h"

#include "r3d-bgfx/scene/LightNode.h"

using r3dBgfx::LightNode;
using r3dBgfx::Matrix4f;
using r3dBgfx::Vec3f;

namespace
{

class LightNodeTest : public scenetest::SceneTest
{
protected:
    LightNode& light()
    {
        return *static_cast<LightNode*>(
            scene().resolveNodeHandle(scene().addNode(new LightNode(nullptr, "LIGHTING", "SHADOWMAP"))));
    }
};

TEST_F(LightNodeTest, ParametersClampRefuseAndShareTheRadius)
{
    LightNode& l = light();
    l.setParamF(504, 0, 360);
    EXPECT_EQ(l.getParamF(504, 0), 180);
    l.setParamF(504, 0, -5);
    EXPECT_EQ(l.getParamF(504, 0), 0);

    l.setParamF(502, 0, 10);
    l.setParamF(503, 1, 2);
    EXPECT_EQ(l.getParamF(502, 0), 10);
    EXPECT_EQ(l.getParamF(503, 0), 10);
    EXPECT_EQ(l.getParamF(503, 1), 2);
    EXPECT_EQ(l.getParamF(503, 2), 10);
    EXPECT_EQ(l.getParamF(515, 3), 32);

    l.setParamI(507, 4);
    l.setParamI(507, 5);
    l.setParamI(507, -1);
    EXPECT_EQ(l.getParamI(507), 4);
    l.setParamI(500, 77);
    EXPECT_EQ(l.getParamI(500), 0);
    const std::vector<std::string> logged = messages();
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], "Invalid value in r3dSetNodeParamI for R3DLight::ShadowMapCountI");
    EXPECT_EQ(logged[2], "Invalid handle in r3dSetNodeParamI for R3DLight::MatResI");

    EXPECT_STREQ(l.getParamStr(510), "LIGHTING");
    l.setParamStr(511, "");
    EXPECT_STREQ(l.getParamStr(511), "");
    EXPECT_EQ(l.getShadowContext(), 0);
}

TEST_F(LightNodeTest, APointLightsVolumeIsACubeAroundIt)
{
    LightNode& l = light();
    l.setParamI(501, 1);
    l.setParamF(502, 0, 2);
    l.setTransform(Vec3f(10, 0, 0), Vec3f(), Vec3f(1, 1, 1));
    scene().updateNodes();
    const r3dBgfx::BoundingBox box = l.getBBox();
    EXPECT_NEAR(box.min.x, 8, 1e-5f);
    EXPECT_NEAR(box.max.x, 12, 1e-5f);
    EXPECT_NEAR(box.min.y, -2, 1e-5f);
    EXPECT_NEAR(box.max.z, 2, 1e-5f);
    // The light item follows: a view of x in [11, 20] sees it, one of x in [13, 20] does not.
    r3dBgfx::Frustum view;
    view.buildBoxFrustum(Matrix4f(), 11, 20, -1, 1, 1, -1);
    visScene().collectLights(view, 1, nullptr);
    EXPECT_EQ(visScene().getVisibleLights().size(), 1u);
    view.buildBoxFrustum(Matrix4f(), 13, 20, -1, 1, 1, -1);
    visScene().collectLights(view, 1, nullptr);
    EXPECT_TRUE(visScene().getVisibleLights().empty());
}

TEST_F(LightNodeTest, ScreenRectangleOfAPointLight)
{
    LightNode& l = light();
    l.setParamI(501, 1);
    l.setParamF(502, 0, 0.5f);
    l.setTransform(Vec3f(0, 0, -5), Vec3f(), Vec3f(1, 1, 1));
    scene().updateNodes();

    // The identity keeps w at 1: x and y map from [-0.5, 0.5] to [0.25, 0.75].
    float x, y, w, h;
    l.calcScreenSpaceAABB(Matrix4f(), x, y, w, h);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FLOAT_EQ(w, 0.5f);
    EXPECT_FLOAT_EQ(h, 0.5f);

    // w = -z: a light at z = -5 is in front, one at z = +5 behind the viewer.
    Matrix4f projection;
    projection.at(2, 3) = -1;
    projection.at(3, 3) = 0;
    l.calcScreenSpaceAABB(projection, x, y, w, h);
    EXPECT_NEAR(x, 0.5f - 0.25f / 4.5f, 1e-5f) << "the near corners at w 4.5 reach furthest";
    l.setTransform(Vec3f(0, 0, 5), Vec3f(), Vec3f(1, 1, 1));
    scene().updateNodes();
    l.calcScreenSpaceAABB(projection, x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

} // namespace
