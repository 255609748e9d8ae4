/*
 * Exercises camera nodes by setting numbered parameters and transforms, then reading back the
 * frustum, the projections and the output frame buffer. The first three tests use a bare scene and
 * update it before reading a frustum, since moves and parameters reach the frustum through that
 * update. The last one draws through the whole renderer, tears bgfx down and up again, and
 * compares the pictures from before and after. Refused values are checked through the logged
 * messages as well as through the state they must leave alone.
 */
#include "../renderer/RendererFixture.h"
#include "SceneFixture.h"

#include "r3d-bgfx/scene/CameraNode.h"

using r3dBgfx::BoundingBox;
using r3dBgfx::CameraNode;
using r3dBgfx::TextureResource;
using r3dBgfx::Vec3f;

namespace
{

class CameraNodeTest : public scenetest::SceneTest
{
protected:
    CameraNode& camera()
    {
        // The cast is unchecked and holds because the handle comes from the CameraNode added in
        // the same expression.
        return *static_cast<CameraNode*>(scene().resolveNodeHandle(scene().addNode(new CameraNode(nullptr))));
    }

    static int texture(const std::string& name, int flags)
    {
        auto* tex = new TextureResource(name, 64, 32, 1, bgfx::TextureFormat::RGBA8, flags, nullptr);
        return manager().addNonExistingResource(*tex, true);
    }

    static BoundingBox around(float x, float y, float z)
    {
        return BoundingBox(Vec3f(x - 0.05f, y - 0.05f, z - 0.05f), Vec3f(x + 0.05f, y + 0.05f, z + 0.05f));
    }
};

TEST_F(CameraNodeTest, TheDefaultFrustumCullsAgainstHandWorkedBounds)
{
    CameraNode& cam = camera();
    scene().updateNodes();
    // Default: 45 degrees vertical at 4:3, near 0.1, far 1000, looking down -z. At z = -10 the
    // half height is 10 tan(22.5) = 4.142 and the half width 5.523 (boxes are 0.1 wide). The far
    // plane is tested well clear of 1000, since a far plane taken from a projection matrix in
    // floats lies within about a unit of it.
    struct Case
    {
        // The box edges decide, not the centre: around(5.65, 0, -10) starts at x = 5.6, outside
        // the half width even at its far face (5.55 at z = -10.05), while 5.4 ends at 5.45 and is
        // inside.
        BoundingBox box;
        bool visible;
    } cases[] = {
        {around(0, 0, -10), true},    {around(0, 0, 10), false},      {around(5.65f, 0, -10), false},
        {around(5.4f, 0, -10), true}, {around(0, 4.25f, -10), false}, {around(0, 4.0f, -10), true},
        {around(0, 0, -990), true},   {around(0, 0, -1010), false},
    };
    // cullBox returns true for a box outside the frustum, hence the negation.
    for (const Case& c : cases)
        EXPECT_EQ(cam.getFrustum().cullBox(c.box), !c.visible)
            << c.box.min.x << " " << c.box.min.y << " " << c.box.min.z;

    // Turned 90 degrees about y it looks down -x.
    cam.setTransform(Vec3f(), Vec3f(0, 90, 0), Vec3f(1, 1, 1));
    scene().updateNodes();
    EXPECT_FALSE(cam.getFrustum().cullBox(around(-10, 0, 0)));
    // The turn takes (0, 0, -1) to (-1, 0, 0), so the box that was straight ahead now lies beside
    // the camera.
    EXPECT_TRUE(cam.getFrustum().cullBox(around(0, 0, -10)));
}

TEST_F(CameraNodeTest, AnInfiniteFarPlaneIsOnlyForDrawing)
{
    CameraNode& cam = camera();
    // This changes the matrix used for drawing alone; culling still ends at 1000, so boxes at -990
    // and -1010 fare as they do by default.
    cam.setParamI(616, 1);
    scene().updateNodes();
    EXPECT_FALSE(cam.getFrustum().cullBox(around(0, 0, -990)));
    EXPECT_TRUE(cam.getFrustum().cullBox(around(0, 0, -1010)));
    // An infinite -1..1 projection: m[10] = -1 and m[14] = -2 near.
    EXPECT_NEAR(cam.getRenderProjection()[10], -1.0f, 1e-5f);
    EXPECT_NEAR(cam.getRenderProjection()[14], -0.2f, 1e-5f);
    // The finite form is -(far + near) / (far - near), here with 1000 and 0.1.
    EXPECT_NEAR(cam.getCullProjection()[10], -1000.1f / 999.9f, 1e-5f);

    cam.setParamI(612, 2);
    EXPECT_EQ(cam.getParamI(612), 0) << "only 1 makes it orthographic";
    cam.setParamF(614, 0, 1.0f);
    // The whole list is compared, so this also shows that the integer value 2 above was turned
    // into 0 without a message.
    EXPECT_EQ(messages(), (std::vector<std::string>{"Invalid param in r3dSetNodeParamF"}));
}

TEST_F(CameraNodeTest, ARefusedOutputTextureChangesNothing)
{
    CameraNode& cam = camera();
    // The two textures differ in their flags but not in size or format, so the flags decide which
    // one is accepted as a target.
    const int target = texture("rt", 0x20 | 0x200);
    const int plain = texture("plain", 0);
    cam.setParamI(601, target);
    EXPECT_EQ(cam.getParamI(601), target);
    // Kept to show that the refused call leaves the camera on the same frame buffer.
    const bgfx::FrameBufferHandle frameBuffer = cam.getOutputFrameBuffer();
    ASSERT_TRUE(bgfx::isValid(frameBuffer));

    cam.setParamI(601, plain);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "Invalid 2D texture resource in r3dSetNodeParamI for R3DCamera::OutTexResI"}));
    EXPECT_EQ(cam.getParamI(601), target);
    EXPECT_EQ(cam.getOutputFrameBuffer().idx, frameBuffer.idx);

    // Zero is no error here: it detaches the texture and leaves the camera without a frame buffer
    // of its own.
    cam.setParamI(601, 0);
    EXPECT_EQ(cam.getParamI(601), 0);
    EXPECT_FALSE(bgfx::isValid(cam.getOutputFrameBuffer()));
}

using CameraTargetResetTest = rendertest::RendererTest;

TEST_F(CameraTargetResetTest, ACameraDrawsTheSamePictureIntoItsTextureAfterTheContextIsLost)
{
    ASSERT_NE(loadText(r3dBgfx::ResourceTypes::Material, "plate.material",
                       "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                       "float4 matDiffuseCol = [ 0.8, 0.5, 0.3, 1 ]"),
              0);
    rendertest::Mesh plate;
    plate.quad({-2, 0, 2}, {2, 0, 2}, {2, 0, -2}, {-2, 0, -2}, {0, 1, 0});
    ASSERT_NE(geometry("plate.geo", plate), 0);
    const int plateModel = model("plate.r3d", "plate.geo", plate, "plate.material");
    ASSERT_NE(r3dAddModel(1, plateModel), 0);
    pointLight(0.0f, 3.0f, 0.0f, 20.0f, 1.0f, 1.0f, 1.0f);
    // From (0, 6, 6) a pitch of -45 degrees looks straight at the origin, the centre of the plate.
    const int cam = camera(0.0f, 6.0f, 6.0f, -45.0f);

    const rendertest::Picture before = draw(cam);
    // The plate fills the middle of the picture and the clear colour its top corners.
    ASSERT_NE(before.at(kWidth / 2, kHeight / 2), before.at(2, kHeight - 3));

    ASSERT_TRUE(gl->recreate());
    // The order matters: bgfx::shutdown ends the life of every handle, so the call with true runs
    // while bgfx is still up, and the call with false waits until init and reset have made it
    // usable at the context's size.
    r3dHandleBgfxReset(true);
    bgfx::shutdown();
    ASSERT_TRUE(bgfx::init());
    bgfx::reset(uint32_t(gl->width()), uint32_t(gl->height()));
    r3dHandleBgfxReset(false);

    auto* node = static_cast<CameraNode*>(scene().resolveNodeHandle(cam));
    ASSERT_TRUE(bgfx::isValid(node->getOutputFrameBuffer()));
    // A restarted bgfx hands out the same small indices again, so a stale handle can pass isValid
    // and yet name another buffer, such as the shadow one.
    EXPECT_NE(node->getOutputFrameBuffer().idx, r3dBgfx::Modules::renderer().getShadowFrameBuffer().idx);
    EXPECT_EQ(r3dGetResParamI(target, 701, 0, 705), kWidth);
    EXPECT_EQ(r3dGetResParamI(target, 701, 0, 706), kHeight);

    const rendertest::Picture after = draw(cam);
    // The sizes must match first, as the loop below indexes both pictures by the length of the
    // first.
    ASSERT_EQ(after.width, before.width);
    ASSERT_EQ(after.height, before.height);
    // Counts channel bytes, not pixels; a difference of up to 2 is allowed for the new context.
    int differing = 0;
    for (size_t i = 0; i < before.rgba.size(); ++i)
        differing += std::abs(int(before.rgba[i]) - int(after.rgba[i])) > 2 ? 1 : 0;
    EXPECT_EQ(differing, 0);

    // The handles it holds are its own again: dropping and taking the texture once more destroys and
    // makes them cleanly, and the picture stays.
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, 0);
    r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, target);
    ASSERT_TRUE(bgfx::isValid(r3dBgfx::Modules::renderer().getShadowFrameBuffer()));
    const rendertest::Picture again = draw(cam);
    // Both pictures come from the same context, so they must match to the byte.
    EXPECT_EQ(again.rgba, after.rgba);
}

} // namespace
