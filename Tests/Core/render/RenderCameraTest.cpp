/*
 * Checks the camera wrapper against the renderer node it drives: settings go in through the
 * wrapper and are read back as node parameters by handle, or as the sizes of created frame
 * buffers. The fixture supplies one pipeline for the cameras that need no special one, while the
 * buffer test loads its own. From there the tests cover viewport and aspect, the near plane
 * rectangle, projection and pick rays in both projection modes, rectangle tests over a small
 * world, and wrapping an existing node. Expected values are worked out by hand from simple
 * set-ups, often a 90 degree view with near plane 1 and far plane 100.
 */
#include "RenderFixture.h"

#include "Core/render/cRenderNodeCamera.h"
#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/pipelines/PipelineResource.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <array>
#include <cmath>

namespace
{

using rendertest::RenderTest;
using Tovk::cRenderNodeCamera;
using Tovk::cRenderNodeModel;
using Tovk::cRenderWorld;
using Tovk::shared_ptr;

// Holds the pipeline shared by the tests and two readers of raw node parameters, so that results
// are compared with what the renderer node holds rather than with the wrapper's own getters.
class CameraTest : public RenderTest
{
protected:
    // Returns x, y, width and height in whole pixels, whatever units the camera's own viewport was
    // given in.
    std::array<int, 4> viewport(const cRenderNodeCamera& camera) const
    {
        const int h = camera.getHandle();
        return {r3dGetNodeParamI(h, 608), r3dGetNodeParamI(h, 609), r3dGetNodeParamI(h, 610),
                r3dGetNodeParamI(h, 611)};
    }
    // Returns the near plane rectangle in the order left, right, bottom, top, in view space units.
    static std::array<float, 4> planes(const cRenderNodeCamera& camera)
    {
        const int h = camera.getHandle();
        return {r3dGetNodeParamF(h, 602, 0), r3dGetNodeParamF(h, 603, 0), r3dGetNodeParamF(h, 604, 0),
                r3dGetNodeParamF(h, 605, 0)};
    }

    // The base set-up comes first, as the pipeline resource is created within the environment it
    // prepares.
    void SetUp() override
    {
        RenderTest::SetUp();
        pipeline = Tovk::cRenderResPipeline("p.pipeline", 0);
    }
    // Assigning an empty resource lets go of the pipeline before the base tear-down. Left to the
    // member's destructor, the release would come after it.
    void TearDown() override
    {
        pipeline = Tovk::cRenderResPipeline();
        RenderTest::TearDown();
    }

    Tovk::cRenderResPipeline pipeline;
};

TEST_F(CameraTest, ARelativeViewportFollowsTheWindow)
{
    root->setViewportSize(1280, 720);
    cRenderNodeCamera camera(nullptr, pipeline,
                             cRenderNodeCamera::RelativeViewport | cRenderNodeCamera::AspectFollowsViewport);
    // With no viewport set yet, the camera already covers the whole window.
    EXPECT_EQ(viewport(camera), (std::array<int, 4>{0, 0, 1280, 720}));
    // Fractions of the window: 0.25 * 1280 = 320 and 0.5 * 1280 = 640, with the full height of
    // 720.
    camera.setViewport(0.25f, 0, 0.5f, 1);
    EXPECT_EQ(viewport(camera), (std::array<int, 4>{320, 0, 640, 720}));
    EXPECT_FLOAT_EQ(camera.getAspect(), 640.0f / 720.0f);

    // The stored fractions are applied again to the new size without another setViewport: 0.25 *
    // 1920 = 480 and 0.5 * 1920 = 960.
    root->setViewportSize(1920, 1080);
    EXPECT_EQ(viewport(camera), (std::array<int, 4>{480, 0, 960, 1080}));

    // Without the relative flag the camera still starts with the window's size, but later values
    // are pixels.
    cRenderNodeCamera pixels(nullptr, pipeline, 0);
    EXPECT_EQ(viewport(pixels), (std::array<int, 4>{0, 0, 1920, 1080}));
    pixels.setViewport(10.7f, 0, 100.9f, 50);
    root->setViewportSize(640, 480);
    EXPECT_EQ(viewport(pixels), (std::array<int, 4>{10, 0, 100, 50})) << "pixels, truncated, not following";
}

TEST_F(CameraTest, TheAspectIsKeptOrFollowsTheViewport)
{
    root->setViewportSize(800, 400);
    cRenderNodeCamera fixed(nullptr, pipeline, cRenderNodeCamera::RelativeViewport);
    fixed.setProjection(60, 2, 1, 100, 0, 0);
    // The viewport becomes 200 by 400, a ratio of 0.5, yet the aspect given to setProjection
    // stays.
    fixed.setViewport(0, 0, 0.25f, 1);
    EXPECT_EQ(fixed.getAspect(), 2.0f);

    cRenderNodeCamera following(
        nullptr, pipeline, cRenderNodeCamera::RelativeViewport | cRenderNodeCamera::AspectFollowsViewport);
    following.setProjection(60, 3, 1, 100, 0, 0);
    EXPECT_EQ(following.getAspect(), 2.0f) << "800 / 400, whatever the argument";
    // An explicit setAspect wins even with the following flag set, unlike the aspect argument of
    // setProjection.
    following.setAspect(5);
    EXPECT_EQ(following.getAspect(), 5.0f);
}

TEST_F(CameraTest, NearPlaneRectangleFromFieldOfViewAndLensShift)
{
    cRenderNodeCamera camera(nullptr, pipeline, 0);
    // Half the height is near * tan(90 / 2) = 1, and an aspect of 1 makes half the width 1 as
    // well.
    camera.setProjection(90, 1, 1, 100, 0, 0);
    std::array<float, 4> p = planes(camera);
    EXPECT_NEAR(p[0], -1, 1e-6f);
    EXPECT_NEAR(p[1], 1, 1e-6f);
    EXPECT_NEAR(p[2], -1, 1e-6f);
    EXPECT_NEAR(p[3], 1, 1e-6f);
    EXPECT_EQ(r3dGetNodeParamF(camera.getHandle(), 607, 0), 100.0f);

    // The lens shift moves both edges of an axis together: x goes from -1..1 to -0.5..1.5 and y to
    // -2..0, so the size stays 2 by 2.
    camera.setProjection(90, 1, 1, 100, 0.5f, -1);
    p = planes(camera);
    EXPECT_NEAR(p[0], -0.5f, 1e-6f);
    EXPECT_NEAR(p[1], 1.5f, 1e-6f);
    EXPECT_NEAR(p[2], -2, 1e-6f);
    EXPECT_NEAR(p[3], 0, 1e-6f);

    // The camera node has no plane offsets: the call only reports it.
    camera.setFrustumPlaneOffset(0, 1);
    EXPECT_TRUE(r3dGetError());
}

TEST_F(CameraTest, ProjectionAndPickRayOfACameraAtTheOrigin)
{
    cRenderNodeCamera camera(nullptr, pipeline, 0);
    camera.setProjection(90, 1, 1, 100, 0, 0);

    // Starting from -1 shows that a failed projection writes zeros instead of leaving the outputs
    // alone.
    float sx = -1, sy = -1;
    EXPECT_FALSE(camera.project(0, 0, 5, &sx, &sy)) << "behind the camera";
    EXPECT_EQ(sx, 0.0f);
    EXPECT_EQ(sy, 0.0f);
    // At depth 10 the view spans x from -10 to 10: x 5 lands three quarters across.
    EXPECT_TRUE(camera.project(5, -5, -10, &sx, &sy));
    // Screen points run from 0 to 1 with y counted upwards: (5 / 10 + 1) / 2 = 0.75 and (-5 / 10 +
    // 1) / 2 = 0.25.
    EXPECT_NEAR(sx, 0.75f, 1e-5f);
    EXPECT_NEAR(sy, 0.25f, 1e-5f);
    EXPECT_FALSE(camera.project(0, 0, -0.5f, &sx, &sy)) << "before the near plane";

    float o[3], d[3];
    // The direction is not normalised; its length carries the distance between the planes, here
    // 100 - 1 = 99 along -z.
    camera.pickRay(0.5f, 0.5f, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
    EXPECT_NEAR(o[0], 0, 1e-5f);
    EXPECT_NEAR(o[2], 0, 1e-5f);
    EXPECT_NEAR(d[0], 0, 1e-3f);
    EXPECT_NEAR(d[1], 0, 1e-3f);
    EXPECT_NEAR(d[2], -99, 1e-2f) << "from the near plane to the far one";
    // The corner ray ends at the far plane's corner (100, 100, -100) and starts at (1, 1, -1).
    camera.pickRay(1, 1, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
    EXPECT_NEAR(d[0], 99, 1e-2f);
    EXPECT_NEAR(d[1], 99, 1e-2f);

    // Moved to (0, 0, 10) and turned a quarter about y it looks along -x.
    Tovk::matrix4 m;
    Tovk::matrix4SetLookAtTransform(m, 0, 0, 10, -5, 0, 10, 0, 1, 0);
    camera.setViewTransform(m);
    EXPECT_NEAR(camera.getEyePos().z, 10, 1e-6f);
    EXPECT_NEAR(camera.getEyeDir().x, 1, 1e-6f) << "the camera's z points away from where it looks";
    EXPECT_NEAR(camera.getEyeUpDir().y, 1, 1e-6f);
    float vx, vy, vz;
    // Relative to the eye the point is (-4, 2, 0). The camera's z axis is world x, so it lies at
    // view depth -4, and clip w below is that depth negated.
    camera.transform(-4, 2, 10, &vx, &vy, &vz);
    EXPECT_NEAR(vx, 0, 1e-5f);
    EXPECT_NEAR(vy, 2, 1e-5f);
    EXPECT_NEAR(vz, -4, 1e-5f);
    const Tovk::vec4 clip = camera.project(-4, 2, 10);
    EXPECT_NEAR(clip.w, 4, 1e-4f);
}

TEST_F(CameraTest, AnOrthographicRayStartsAtItsPointOfTheViewPlane)
{
    cRenderNodeCamera camera(nullptr, pipeline, 0);
    camera.setProjection(90, 1, 1, 100, 0, 0); // the planes at -1 and 1 both ways
    // Switches the node to orthographic projection; the plane rectangle set above now gives the
    // view's extent at every depth.
    r3dSetNodeParamI(camera.getHandle(), 612, 1);
    // At (0, 0, 10) looking along -x: the camera's x axis is -z, its y axis y.
    Tovk::matrix4 m;
    Tovk::matrix4SetLookAtTransform(m, 0, 0, 10, -5, 0, 10, 0, 1, 0);
    camera.setViewTransform(m);

    struct Case
    {
        float sx, sy;
        std::array<float, 3> origin;
    };
    // A screen x of 1 is one unit along the camera's x axis, which is world -z, so z falls from 10
    // to 9. A screen y of 0 is one unit down. The origin's x stays at the eye's 0.
    for (const Case& c : {Case{0.5f, 0.5f, {0, 0, 10}}, Case{1, 0.5f, {0, 0, 9}}, Case{0.5f, 0, {0, -1, 10}}})
    {
        float o[3], d[3];
        camera.pickRay(c.sx, c.sy, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(o[i], c.origin[size_t(i)], 1e-4f)
                << "point " << c.sx << ", " << c.sy << " axis " << i;
        // Every ray runs along the view from the near plane to the far one.
        EXPECT_NEAR(d[0], -99, 1e-2f);
        EXPECT_NEAR(d[1], 0, 1e-3f);
        EXPECT_NEAR(d[2], 0, 1e-3f);
    }
}

TEST_F(CameraTest, PipelineBuffersTakeTheViewportSizeWithTheirFlag)
{
    writeFile("buffers.pipeline", "FrameBuffer scene { depthBuf = true } "
                                  "View v { Target = scene Clear { depth = true } }");
    const Tovk::cRenderResPipeline buffers("buffers.pipeline", 0);
    // The resource has to be loaded before its frame buffers can be looked at.
    root->loadResources(-1.0f);
    ASSERT_TRUE(buffers.isLoaded());
    auto* resource = static_cast<r3dBgfx::PipelineResource*>(
        r3dBgfx::Modules::resMan().resolveResHandle(buffers.getHandle()));
    // Looks the buffer up on each call, so a size changed by a later viewport or window change is
    // seen.
    const auto size = [&]
    {
        const r3dBgfx::PipelineFrameBuffer& buffer = resource->getFrameBuffers()[0];
        return std::array<uint32_t, 2>{buffer.createdWidth, buffer.createdHeight};
    };

    root->setViewportSize(400, 200);
    cRenderNodeCamera following(
        nullptr, buffers, cRenderNodeCamera::RelativeViewport | cRenderNodeCamera::BuffersFollowViewport);
    following.setViewport(0, 0, 0.5f, 1);
    EXPECT_EQ(size(), (std::array<uint32_t, 2>{200, 200}));
    root->setViewportSize(800, 300);
    EXPECT_EQ(size(), (std::array<uint32_t, 2>{400, 300})) << "the window's change reaches the buffers";

    cRenderNodeCamera fixed(nullptr, buffers, cRenderNodeCamera::RelativeViewport);
    // A quarter by half of the window would be 200 by 150; the size left by the other camera shows
    // that nothing was recreated.
    fixed.setViewport(0, 0, 0.25f, 0.5f);
    EXPECT_EQ(size(), (std::array<uint32_t, 2>{400, 300})) << "without the flag the buffers stay";
}

TEST_F(CameraTest, OrbitTransformCircleTheTarget)
{
    Tovk::matrix4 m;
    // Elements 12 to 14 hold the translation, that is the eye position: 1 - 10 = -9 in x, with y
    // and z as in the target.
    Tovk::matrix4SetObjectViewTransform(m, 1, 2, 3, 10, 90, 0);
    // T(target) R(y, -90) T(0, 0, 10): the eye goes to target + (-10, 0, 0).
    EXPECT_NEAR(m.m[12], -9, 1e-4f);
    EXPECT_NEAR(m.m[13], 2, 1e-4f);
    EXPECT_NEAR(m.m[14], 3, 1e-4f);
    Tovk::matrix4SetObjectViewTransform(m, 0, 0, 0, 10, 0, 90);
    EXPECT_NEAR(m.m[13], 10, 1e-4f) << "pitching by -90 about x lifts the eye above the target";
}

TEST_F(CameraTest, ScreenRectanglesTestTheirPartOfTheView)
{
    shared_ptr<cRenderWorld> world(new cRenderWorld());
    Tovk::cRenderResModel model = squareModel();
    auto* left = new cRenderNodeModel(world.get(), model);
    auto* right = new cRenderNodeModel(world.get(), model);
    // Half-unit squares at depth 10 centred at screen x 0.25 and 0.75.
    left->setTransform(-5, 0, -10, 0, 0, 0, 0.5f, 0.5f, 0.5f);
    right->setTransform(5, 0, -10, 0, 0, 0, 0.5f, 0.5f, 0.5f);
    cRenderNodeCamera camera(world.get(), pipeline, 0);
    camera.setProjection(90, 1, 1, 100, 0, 0);
    // Compared again after the rectangle tests, which must leave the camera's own projection as it
    // was.
    const std::array<float, 4> before = planes(camera);

    EXPECT_EQ(camera.frustumTest(0, 0, 1, 1), 2);
    // The bounds may come in either order: 0.5 and -3 become the range 0 to 0.5, which holds the
    // left square alone.
    EXPECT_EQ(camera.frustumTest(0.5f, 0, -3, 1), 1) << "the lower bound is clamped to 0";
    EXPECT_EQ(camera.getFrustumTestResult(0), left) << "the result mesh gives its model's wrapper";
    // From 0.3 to 0.8 in x and 0.2 to 0.9 in y: the right square only.
    EXPECT_EQ(camera.frustumTest(0.8f, 0.2f, 0.3f, 0.9f), 1);
    EXPECT_EQ(camera.getFrustumTestResultR3D(0), right->getHandle());
    // An index past the number of results gives null.
    EXPECT_EQ(camera.getFrustumTestResult(1), nullptr);
    EXPECT_EQ(planes(camera), before);

    EXPECT_EQ(camera.pickNode(0.75f, 0.5f, nullptr, nullptr, nullptr), right);
    float hx = 0;
    // The hit outputs are optional. Screen x 0.25 at depth 10 is (0.25 * 2 - 1) * 10 = -5.
    EXPECT_EQ(camera.pickR3DNode(0.25f, 0.5f, &hx, nullptr, nullptr), left->getHandle());
    EXPECT_NEAR(hx, -5, 1e-3f);
    cRenderNodeCamera loose(nullptr, pipeline, 0);
    EXPECT_EQ(loose.pickNode(0.75f, 0.5f, nullptr, nullptr, nullptr), nullptr) << "no world, no pick";
}

TEST_F(CameraTest, WrappedCamerasAndPixelPoints)
{
    root->setViewportSize(200, 100);
    // The node is made through the C interface first, so the wrapper has to take its settings from
    // defaults: it fills the window and follows its aspect, giving 200 / 100 = 2 below instead of
    // the 1 passed in.
    const int handle = r3dAddCameraNode(1, nullptr, pipeline.getHandle());
    cRenderNodeCamera* wrapped = static_cast<cRenderNodeCamera*>(Tovk::cRenderNode::getOrCreate(handle));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getFlags(), 6);
    EXPECT_EQ(viewport(*wrapped), (std::array<int, 4>{0, 0, 200, 100}));
    wrapped->setProjection(90, 1, 1, 100, 0, 0);
    EXPECT_EQ(wrapped->getAspect(), 2.0f);

    float o[3], d[3], p[6];
    wrapped->setViewport(0.5f, 0, 0.5f, 1); // pixels 100 to 200
    // Pixel 150 is (150 - 100) / 100 = 0.5 across the viewport and pixel 50 is 0.5 up, so both
    // calls must give the same direction.
    wrapped->unprojectP(150, 50, &o[0], &o[1], &o[2], &d[0], &d[1], &d[2]);
    wrapped->unproject(0.5f, 0.5f, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d[i], p[3 + i], 1e-4f);
    // Deleting the wrapper removes the renderer node too, even though the wrapper did not create
    // it; the handle then reports type 0.
    delete wrapped;
    EXPECT_EQ(r3dGetNodeType(handle), 0);
    root->setViewportSize(300, 100); // the deleted camera no longer listens
}

} // namespace
