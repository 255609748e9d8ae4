/*
 * Checks how a light's parameters and transform turn into its culling volume, its bounding box and
 * its rectangle on the screen. Each test adds a light to the scene, sets numbered parameters,
 * updates the scene and then reads the derived values. Several tests also collect lights through
 * the visibility scene, to show that the light's item there follows the node. The expected numbers
 * are worked by hand from small radii, right angles and simple matrices.
 */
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
        // The two context names given here are the starting values of parameters 510 and 511.
        return *static_cast<LightNode*>(
            scene().resolveNodeHandle(scene().addNode(new LightNode(nullptr, "LIGHTING", "SHADOWMAP"))));
    }
};

TEST_F(LightNodeTest, ParametersClampRefuseAndShareTheRadius)
{
    LightNode& l = light();
    // Out-of-range angles are clamped to 0 to 180 without a message, unlike the refused integers
    // further down.
    l.setParamF(504, 0, 360);
    EXPECT_EQ(l.getParamF(504, 0), 180);
    l.setParamF(504, 0, -5);
    EXPECT_EQ(l.getParamF(504, 0), 0);

    // 502 writes the radius to all three extents of 503; writing one extent afterwards leaves the
    // other two, giving (10, 2, 10).
    l.setParamF(502, 0, 10);
    l.setParamF(503, 1, 2);
    EXPECT_EQ(l.getParamF(502, 0), 10);
    EXPECT_EQ(l.getParamF(503, 0), 10);
    EXPECT_EQ(l.getParamF(503, 1), 2);
    EXPECT_EQ(l.getParamF(503, 2), 10);
    EXPECT_EQ(l.getParamF(515, 3), 32);

    l.setParamI(507, 4);
    // 5 and -1 are refused with one message each and 4 stays; the bad handle 77 adds the third
    // message counted below.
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
    // The light's box spans x from 8 to 12, so it reaches into a view that starts at 11 and ends
    // short of one that starts at 13.
    view.buildBoxFrustum(Matrix4f(), 11, 20, -1, 1, 1, -1);
    visScene().collectLights(view, 1, nullptr);
    EXPECT_EQ(visScene().getVisibleLights().size(), 1u);
    view.buildBoxFrustum(Matrix4f(), 13, 20, -1, 1, 1, -1);
    // Each collection replaces the list of the one before, otherwise the light found above would
    // still be in it.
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
    // at takes the column first, so this puts -1 into the z term of w, and the next line removes
    // the constant 1.
    projection.at(2, 3) = -1;
    projection.at(3, 3) = 0;
    l.calcScreenSpaceAABB(projection, x, y, w, h);
    // The near corners lie at z = -4.5, where 0.5 / 4.5 = 0.111 and half of that is taken from the
    // centre 0.5; the far corners at w 5.5 reach just 0.091.
    EXPECT_NEAR(x, 0.5f - 0.25f / 4.5f, 1e-5f) << "the near corners at w 4.5 reach furthest";
    l.setTransform(Vec3f(0, 0, 5), Vec3f(), Vec3f(1, 1, 1));
    scene().updateNodes();
    // With w negative a division would mirror the corners, so a light behind the viewer gets the
    // whole screen.
    l.calcScreenSpaceAABB(projection, x, y, w, h);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST_F(LightNodeTest, ASpotLightsVolumeOpensAlongItsDirectionWithOutwardPlanes)
{
    // Fov 90 and radius 10: the cone widens by 1 per unit of distance along -z.
    LightNode& l = light();
    l.setParamI(501, 2);
    l.setParamF(504, 0, 90);
    l.setParamF(502, 0, 10);
    scene().updateNodes();
    EXPECT_NEAR(l.getSpotDirection().z, -1.0f, 1e-6f);
    const r3dBgfx::BoundingBox box = l.getBBox();
    EXPECT_NEAR(box.min.z, -10.0f, 1e-4f);
    // The volume starts 0.1 in front of the light, not at the light itself.
    EXPECT_NEAR(box.max.z, -0.1f, 1e-4f);
    EXPECT_NEAR(box.min.x, -10.0f, 1e-4f);
    EXPECT_NEAR(box.max.y, 10.0f, 1e-4f);

    struct Case
    {
        // At z = -5 the half width is 5. The point (4, -4, -5) lies 5.66 off the axis and still
        // counts as inside, so the volume is a square pyramid and not a round cone.
        Vec3f point;
        bool inside;
    } cases[] = {{{0, 0, -5}, true},  {{4, -4, -5}, true},  {{0, 0, 5}, false},
                 {{6, 0, -5}, false}, {{0, -6, -5}, false}, {{0, 0, -11}, false}};
    for (const Case& c : cases)
    {
        const r3dBgfx::BoundingBox around(c.point - Vec3f(0.1f, 0.1f, 0.1f),
                                          c.point + Vec3f(0.1f, 0.1f, 0.1f));
        EXPECT_EQ(l.getVolume().cullBox(around), !c.inside)
            << c.point.x << " " << c.point.y << " " << c.point.z;
    }

    // Turned 90 degrees about y, it shines down -x; a view on its +x side does not collect it.
    l.setTransform(Vec3f(), Vec3f(0, 90, 0), Vec3f(1, 1, 1));
    scene().updateNodes();
    EXPECT_NEAR(l.getSpotDirection().x, -1.0f, 1e-6f);
    r3dBgfx::Frustum view;
    // The turned light covers x from -10 to -0.1, so this view misses it and the one from -8 to -2
    // lies within its range.
    view.buildBoxFrustum(Matrix4f(), 1, 20, -1, 1, 1, -1);
    visScene().collectLights(view, 1, nullptr);
    EXPECT_TRUE(visScene().getVisibleLights().empty());
    view.buildBoxFrustum(Matrix4f(), -8, -2, -1, 1, 1, -1);
    visScene().collectLights(view, 1, nullptr);
    EXPECT_EQ(visScene().getVisibleLights().size(), 1u);
}

TEST_F(LightNodeTest, ScreenRectanglesOfSpotAndBoxLights)
{
    // Under the identity x and y map from [-1, 1] to [0, 1].
    struct Case
    {
        // kind goes to parameter 501 and boxMode to 513; rect holds x, y, width and height.
        int kind;
        int boxMode;
        float rect[4];
    } cases[] = {
        // A spot of fov 90 and radius 0.5 reaches 0.5 to each side at its far end.
        {2, 0, {0.25f, 0.25f, 0.5f, 0.5f}},
        // A box of extents 0.5 hangs from y = 0 down to -0.5.
        {1, 1, {0.25f, 0.25f, 0.5f, 0.25f}},
    };
    for (const Case& c : cases)
    {
        // Each case adds a fresh light, so no parameter carries over from the case before.
        LightNode& l = light();
        l.setParamI(501, c.kind);
        l.setParamI(513, c.boxMode);
        l.setParamF(504, 0, 90);
        l.setParamF(502, 0, 0.5f);
        scene().updateNodes();
        float x, y, w, h;
        l.calcScreenSpaceAABB(Matrix4f(), x, y, w, h);
        EXPECT_NEAR(x, c.rect[0], 1e-6f) << c.kind << " " << c.boxMode;
        EXPECT_NEAR(y, c.rect[1], 1e-6f) << c.kind << " " << c.boxMode;
        EXPECT_NEAR(w, c.rect[2], 1e-6f) << c.kind << " " << c.boxMode;
        EXPECT_NEAR(h, c.rect[3], 1e-6f) << c.kind << " " << c.boxMode;
    }
}

TEST_F(LightNodeTest, OnlyVolumeParametersMoveTheVolume)
{
    LightNode& l = light();
    // This clears the flag a new node starts with, so isDirty below answers for the parameter
    // calls alone.
    scene().updateNodes();
    l.setParamF(505, 0, 0.5f);
    // Changing the kind does not mark the light dirty: its volume stays the old cube until a move
    // or a volume parameter flags it and the scene is updated.
    l.setParamI(501, 2);
    l.setParamF(515, 0, 2.0f);
    EXPECT_FALSE(l.isDirty());
    EXPECT_NEAR(l.getBBox().max.x, 100.0f, 1e-3f) << "still the default cube";
    l.setParamF(502, 0, 5.0f);
    EXPECT_TRUE(l.isDirty());
    // Clears the flag again, so that the next check shows what 513 does by itself.
    scene().updateNodes();
    l.setParamI(513, 1);
    EXPECT_TRUE(l.isDirty());
    scene().updateNodes();
    // Box mode: x and z within the extents, y from -5 up to the light.
    EXPECT_NEAR(l.getBBox().max.y, 0.0f, 1e-5f);
    // The kind is still 2 here, so box mode takes precedence over the spot's volume, which would
    // reach equally far above and below the light.
    EXPECT_NEAR(l.getBBox().min.y, -5.0f, 1e-5f);
}

} // namespace
