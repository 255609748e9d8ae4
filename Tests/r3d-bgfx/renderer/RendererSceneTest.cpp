#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "RendererFixture.h"

#include "../animation/AnimationFixture.h"

#include "r3d-bgfx/scene/ModelNode.h"

#include <gtest/gtest.h>

namespace
{

using r3dBgfx::Vec3f;
using rendertest::Mesh;
using rendertest::Picture;

constexpr uint32_t kGrassLight = 0xFF4A8A5A; // ABGR bytes: R 0x5A, G 0x8A, B 0x4A
constexpr uint32_t kGrassDark = 0xFF427A50;

class RendererSceneTest : public rendertest::RendererTest
{
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NE(checker("textures/ground.png", 64, 8, kGrassLight, kGrassDark), 0);
        ASSERT_NE(
            loadContent(r3dBgfx::ResourceTypes::Material, "ground.material", "materials/ground.material"), 0);
        ASSERT_NE(
            loadContent(r3dBgfx::ResourceTypes::Material, "skinned.material", "materials/skinned.material"),
            0);
        ASSERT_NE(
            loadText(r3dBgfx::ResourceTypes::Material, "box.material",
                     "Shader = mesh.shader ShaderFlag _F16_DiffuseColor = true "
                     "ShaderFlag _F19_ReceiveShadow = true float4 matDiffuseCol = [ 0.7, 0.7, 0.75, 1 ]"),
            0);

        Mesh ground;
        ground.quad({-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, {-30, 0, -30}, {0, 1, 0}, 8.0f);
        ASSERT_NE(geometry("ground.geo", ground), 0);
        groundModel = model("ground.r3d", "ground.geo", ground, "ground.material");
        ASSERT_NE(groundModel, 0);
    }

    /// A floating box whose shadow the tests look for.
    int addBox(const Vec3f& lo, const Vec3f& hi, const std::string& name)
    {
        Mesh box;
        box.box(lo, hi);
        if (geometry(name + ".geo", box) == 0)
            return 0;
        const int res = model(name + ".r3d", name + ".geo", box, "box.material");
        return res ? r3dAddModel(1, res) : 0;
    }

    /// The ground point straight along the sun's direction from p.
    static Vec3f groundShadowOf(int sunNode, const Vec3f& p)
    {
        auto* light =
            static_cast<r3dBgfx::LightNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(sunNode));
        const Vec3f dir = light->getSpotDirection();
        return p + dir * (-p.y / dir.y);
    }

    static int brightnessAt(const Picture& picture, const std::array<int, 2>& pixel)
    {
        // A 3 x 3 average keeps texture and edge pixels from deciding alone.
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                sum += picture.brightness(pixel[0] + dx, pixel[1] + dy);
        return sum / 9;
    }

    int groundModel = 0;
};

/// A column of 15 segments along y whose vertices each follow the joint of their segment.
Mesh column()
{
    Mesh mesh;
    constexpr int kSegments = 15;
    for (int s = 0; s < kSegments; ++s)
    {
        const float y0 = 0.4f * float(s);
        const float y1 = y0 + 0.4f;
        const uint32_t base = uint32_t(mesh.vertices.size());
        mesh.quad({-0.5f, y0, 0.0f}, {0.5f, y0, 0.0f}, {0.5f, y1, 0.0f}, {-0.5f, y1, 0.0f}, {0, 0, 1});
        for (uint32_t v = base; v < base + 4; ++v)
            mesh.vertices[v].joints = {uint8_t(s), 0, 0, 0};
        // The top edge leans half on the next segment's joint, so weights are shared out too.
        if (s + 1 < kSegments)
            for (uint32_t v = base + 2; v < base + 4; ++v)
            {
                mesh.vertices[v].joints = {uint8_t(s), uint8_t(s + 1), 0, 0};
                mesh.vertices[v].weights = {128, 128, 0, 0};
            }
    }
    return mesh;
}

/// Bends the column: joint k is moved sideways by a growing amount and turned a little.
void bend(r3dBgfx::ModelNode& model, unsigned joints)
{
    for (unsigned k = 0; k < joints; ++k)
    {
        const float t = float(k) / 14.0f;
        r3dBgfx::Matrix4f m = r3dBgfx::Matrix4f::TransMat(2.5f * t * t, 0.0f, 0.0f) *
                              r3dBgfx::Matrix4f::RotMat(0.0f, 0.0f, -0.44f * t);
        model.setSkinningMat(k, m);
    }
}

r3dBgfx::ModelNode* modelNode(int handle)
{
    return static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(handle));
}

TEST_F(RendererSceneTest, SunShadowFallsWhereTheBoxBlocksTheSunAndLampsLightTheGround)
{
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    ASSERT_NE(addBox({-1.5f, 4.0f, -1.5f}, {1.5f, 6.0f, 1.5f}, "box"), 0);

    // The skinned column, bent by an animation of its 15 joints halfway through.
    const Mesh figure = column();
    ASSERT_NE(geometry("figure.geo", figure, 15), 0);
    std::string joints;
    for (int k = 0; k < 15; ++k)
        joints += " Joint j" + std::to_string(k) + " { jointIndex = " + std::to_string(k) + " }";
    const int figureRes = loadText(r3dBgfx::ResourceTypes::Model, "figure.r3d",
                                   "Model m { geometry = figure.geo Mesh body { material = skinned.material "
                                   "batchStart = 0 batchCount = " +
                                       std::to_string(figure.indices.size()) + " vertRStart = 0 vertREnd = " +
                                       std::to_string(figure.vertices.size() - 1) + " }" + joints + " }");
    ASSERT_NE(figureRes, 0);
    const int figureNode = r3dAddModel(1, figureRes);
    ASSERT_NE(figureNode, 0);
    r3dSetNodeTransform(figureNode, -7.0f, 0.0f, -4.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    r3dBgfx::Modules::sceneMan().updateNodes();
    ASSERT_TRUE(modelNode(figureNode)->getMeshes()[0].isGpuSkinned());
    animtest::AnimationFile bendFile;
    bendFile.frameCount = 2;
    for (int k = 0; k < 15; ++k)
    {
        const float t = float(k) / 14.0f;
        animtest::Key bent = animtest::atX(5.0f * t * t);
        bent.rot[2] = std::sin(-0.44f * t);
        bent.rot[3] = std::cos(-0.44f * t);
        bendFile.entities.push_back({"j" + std::to_string(k), {animtest::Key(), bent}});
    }
    const animtest::Bytes bendBytes = bendFile.write();
    const int bendAnim = r3dAddResource(r3dBgfx::ResourceTypes::Animation, "bend.anim", 0);
    ASSERT_TRUE(r3dLoadResource(bendAnim, bendBytes.chars(), bendBytes.size()));
    auto* bendResource =
        static_cast<r3dBgfx::AnimationResource*>(r3dBgfx::Modules::resMan().resolveResHandle(bendAnim));
    ASSERT_TRUE(modelNode(figureNode)->setupAnimStage(0, bendResource, 0, "", false));
    ASSERT_TRUE(modelNode(figureNode)->setAnimParams(0, 0.5f, 1.0f));
    r3dBgfx::Modules::sceneMan().updateNodes();
    // Flag 8 keeps the pose between the frames rather than snapping to one.
    modelNode(figureNode)->update(1 | 8);
    // Halfway from 0 to 5: the top joint stands 2.5 to the side.
    ASSERT_GE(modelNode(figureNode)->getSkinMatRows().size(), 3u * 15u);
    EXPECT_NEAR(modelNode(figureNode)->getSkinMatRows()[3 * 14].w, 2.5f, 1e-3f);

    const int sunNode = sun(-55.0f, 30.0f);
    pointLight(9.0f, 1.0f, 6.0f, 5.0f, 1.0f, 0.1f, 0.1f);
    pointLight(-9.0f, 1.0f, 8.0f, 5.0f, 0.1f, 0.2f, 1.0f);
    const int cam = camera(0.0f, 14.0f, 26.0f, -28.0f);

    const Picture picture = draw(cam);
    picture.writePng(picturePath("sun-shadow-lamps"));
    EXPECT_TRUE(messages().empty());

    // The box's shadow: its centre along the sun's direction onto the ground.
    const std::array<int, 2> shadow = project(cam, groundShadowOf(sunNode, {0.0f, 5.0f, 0.0f}));
    // Straight under the box and as far again on the sun's side: open ground in sunlight.
    const std::array<int, 2> under = project(cam, {0.0f, 0.0f, 0.0f});
    const Vec3f shadowPoint = groundShadowOf(sunNode, {0.0f, 5.0f, 0.0f});
    const std::array<int, 2> sunSide = project(cam, {-shadowPoint.x, 0.0f, -shadowPoint.z});
    const int shaded = brightnessAt(picture, shadow);
    const int lit = brightnessAt(picture, under);
    const int litOtherSide = brightnessAt(picture, sunSide);
    EXPECT_LT(shaded * 10, lit * 6) << "shadow " << shaded << " lit " << lit;
    EXPECT_LT(shaded * 10, litOtherSide * 6) << "shadow " << shaded << " lit " << litOtherSide;
    // Ambient light still reaches the shadow.
    EXPECT_GT(shaded, 60);

    // Under each lamp the ground takes the lamp's colour; between them it does not.
    const std::array<int, 4> underRed =
        picture.at(project(cam, {9.0f, 0.0f, 6.0f})[0], project(cam, {9.0f, 0.0f, 6.0f})[1]);
    const std::array<int, 4> underBlue =
        picture.at(project(cam, {-9.0f, 0.0f, 8.0f})[0], project(cam, {-9.0f, 0.0f, 8.0f})[1]);
    const std::array<int, 4> between =
        picture.at(project(cam, {0.0f, 0.0f, 8.0f})[0], project(cam, {0.0f, 0.0f, 8.0f})[1]);
    EXPECT_GT(underRed[0], between[0] + 40);
    EXPECT_GT(underBlue[2], between[2] + 40);
    EXPECT_LT(std::abs(underRed[2] - between[2]), 25);
}

TEST_F(RendererSceneTest, ACasterOutsideTheViewStillShadowsTheGroundInIt)
{
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    // High above the camera's upper edge, between the sun and the ground the camera sees.
    const int sunNode = sun(-50.0f, 0.0f);
    const int cam = camera(0.0f, 3.0f, 12.0f, -20.0f);
    const Vec3f lo{-2.0f, 14.0f, -3.0f};
    const Vec3f hi{2.0f, 16.0f, 1.0f};
    ASSERT_NE(addBox(lo, hi, "high"), 0);
    r3dBgfx::Modules::sceneMan().updateNodes();

    const Vec3f centre{0.0f, 15.0f, -1.0f};
    const std::array<int, 2> top = project(cam, centre);
    ASSERT_GT(top[1], kHeight) << "the caster must lie above the picture";
    const Vec3f shadowPoint = groundShadowOf(sunNode, centre);
    const std::array<int, 2> shadow = project(cam, shadowPoint);
    ASSERT_TRUE(shadow[0] > 2 && shadow[0] < kWidth - 3 && shadow[1] > 2 && shadow[1] < kHeight - 3)
        << "the shadow must lie inside the picture";

    const Picture picture = draw(cam);
    picture.writePng(picturePath("caster-outside-view"));
    const int shaded = brightnessAt(picture, shadow);
    const int lit = brightnessAt(picture, project(cam, {shadowPoint.x + 6.0f, 0.0f, shadowPoint.z}));
    EXPECT_LT(shaded * 10, lit * 6) << "shadow " << shaded << " lit " << lit;
}

TEST_F(RendererSceneTest, ASunOfOneTwoOrFourCascadesShadowsTheGroundUnderEachCasterAtEveryDistance)
{
    // Floating boxes further and further from a camera looking down the field, each in a cascade
    // of its own when the sun has four, larger with distance so that their shadows stay some pixels
    // across. The sun shines from the side, so each shadow lies beside its box's foot.
    Mesh field;
    field.quad({-60, 0, 20}, {60, 0, 20}, {60, 0, -110}, {-60, 0, -110}, {0, 1, 0}, 16.0f);
    ASSERT_NE(geometry("field.geo", field), 0);
    const int fieldModel = model("field.r3d", "field.geo", field, "ground.material");
    ASSERT_NE(fieldModel, 0);
    struct Caster
    {
        float z;    ///< Of the box's middle.
        float size; ///< Of each side; the box floats 1.5 over the ground.
    };
    constexpr Caster kCasters[] = {{-5.0f, 1.5f}, {-18.0f, 2.5f}, {-37.0f, 4.0f}, {-62.0f, 7.0f}};
    constexpr float kCasterX = -8.0f;
    constexpr float kFloat = 1.5f;
    struct Case
    {
        int cascades;
        float splits[4];
    };
    // The view depths the boxes' shadows lie at are some 27, 35, 50 and 70: with four cascades
    // each lies in another.
    const Case cases[] = {
        {1, {120.0f, 0, 0, 0}}, {2, {40.0f, 120.0f, 0, 0}}, {4, {30.0f, 45.0f, 60.0f, 120.0f}}};
    const int cam = camera(0.0f, 25.0f, 10.0f, -40.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.cascades) + " cascades");
        const int fieldNode = r3dAddModel(1, fieldModel);
        ASSERT_NE(fieldNode, 0);
        std::vector<int> boxes;
        for (const Caster& caster : kCasters)
        {
            const float h = caster.size * 0.5f;
            boxes.push_back(addBox(
                {kCasterX - h, kFloat, caster.z - h}, {kCasterX + h, kFloat + caster.size, caster.z + h},
                "caster" + std::to_string(c.cascades) + "-" + std::to_string(boxes.size())));
            ASSERT_NE(boxes.back(), 0);
        }
        const int sunNode = sun(-45.0f, -90.0f, c.cascades, c.splits);
        const Picture picture = draw(cam);
        picture.writePng(picturePath("sun-cascades-" + std::to_string(c.cascades)));
        EXPECT_TRUE(messages().empty());

        for (const Caster& caster : kCasters)
        {
            SCOPED_TRACE("the box at z " + std::to_string(caster.z));
            // The shadow of the box's middle and of points a quarter of its size to either side;
            // the ground as far on the sun's side of the box's foot is in full sun.
            const Vec3f middle{kCasterX, kFloat + caster.size * 0.5f, caster.z};
            const Vec3f shadow = groundShadowOf(sunNode, middle);
            const Vec3f foot{kCasterX, 0.0f, caster.z};
            const Vec3f sunSide = foot + (foot - shadow);
            const int lit = brightnessAt(picture, project(cam, sunSide));
            EXPECT_GT(lit, 60) << "the sun lights the open ground";
            for (const float side : {-0.25f, 0.0f, 0.25f})
            {
                const Vec3f inner = shadow + Vec3f(0.0f, 0.0f, side * caster.size);
                const int shaded = brightnessAt(picture, project(cam, inner));
                EXPECT_LT(shaded * 10, lit * 7) << "shadow " << shaded << " lit " << lit << " at " << side;
            }
        }
        for (const int box : boxes)
            r3dRemoveNode(box);
        r3dRemoveNode(fieldNode);
        r3dRemoveNode(sunNode);
    }
}

TEST_F(RendererSceneTest, ASpotLightsShadowMapDarkensTheGroundBehindACasterAndNoMapDarkensNothing)
{
    ASSERT_NE(r3dAddModel(1, groundModel), 0);
    ASSERT_NE(addBox({-1.0f, 4.0f, -1.0f}, {1.0f, 6.0f, 1.0f}, "box"), 0);
    // Straight down from 12 units up, its cone reaching some 6.9 units out on the ground.
    const int spot = r3dAddLightNode(1, "spot", 0, "LIGHTING", "SHADOWMAP");
    r3dSetNodeParamI(spot, r3dBgfx::LightNodeParams::KindI, r3dBgfx::LightKinds::Spot);
    r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::RadiusF, 0, 20.0f);
    r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::FovF, 0, 60.0f);
    r3dSetNodeParamI(spot, r3dBgfx::LightNodeParams::ShadowMapCountI, 1);
    r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::ShadowSplitsF, 0, 40.0f);
    r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::ShadowBiasF, 0, 0.001f);
    for (int c = 0; c < 3; ++c)
        r3dSetNodeParamF(spot, r3dBgfx::LightNodeParams::ColorF, c, 1.0f);
    r3dSetNodeTransform(spot, 0.0f, 12.0f, 0.0f, -90.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    pipeline =
        loadText(r3dBgfx::ResourceTypes::Pipeline, "spot.pipeline",
                 "View shadow { Target = FRAMEBUFFER_SHADOWMAP DrawShadowMap { context = SHADOWMAP } } "
                 "View clear { Clear { depth = true color = true colorValue = { 0, 0, 0, 1 } } } "
                 "View lit { DoForwardLightLoop { context = LIGHTING } }");
    ASSERT_NE(pipeline, 0);
    const int cam = camera(0.0f, 14.0f, 16.0f, -40.0f);

    r3dBgfx::Renderer& renderer = r3dBgfx::Modules::renderer();
    for (const bool withMap : {true, false})
    {
        // This device has no comparing samplers, so only a direct request makes the map.
        if (withMap)
            ASSERT_TRUE(renderer.createShadowFB(1024, 1024));
        else
            renderer.releaseShadowFB();
        const Picture picture = draw(cam);
        if (withMap)
            picture.writePng(picturePath("spot-shadow"));
        EXPECT_TRUE(messages().empty());
        // The box's shadow falls straight under it, since the light is straight above.
        const int under = brightnessAt(picture, project(cam, {0.0f, 0.0f, 0.0f}));
        const int lit = brightnessAt(picture, project(cam, {3.5f, 0.0f, 0.0f}));
        const int outside = brightnessAt(picture, project(cam, {9.0f, 0.0f, 0.0f}));
        EXPECT_GT(lit, 25) << "the cone lights the ground beside the box";
        EXPECT_LT(outside * 10, lit * 3) << "outside the cone " << outside << " lit " << lit;
        if (withMap)
            EXPECT_LT(under * 10, lit * 3) << "shadow " << under << " lit " << lit;
        else
            EXPECT_GT(under * 10, lit * 8) << "no map, no shadow: " << under << " lit " << lit;
    }
}

TEST_F(RendererSceneTest, GpuAndCpuSkinningDrawTheSamePicture)
{
    const Mesh figure = column();
    // The same column over a skeleton of 15 joints (skinned on the GPU) and of 16 (on the CPU);
    // the sixteenth joint moves nothing.
    ASSERT_NE(geometry("gpu.geo", figure, 15), 0);
    ASSERT_NE(geometry("cpu.geo", figure, 16), 0);
    const int gpuRes = model("gpu.r3d", "gpu.geo", figure, "skinned.material");
    const int cpuRes = model("cpu.r3d", "cpu.geo", figure, "skinned.material");
    const int cam = camera(1.0f, 3.0f, 9.0f, 0.0f);
    sun(-40.0f, 20.0f);

    auto drawAlone = [&](int res, unsigned joints, bool bent, bool& gpuSkinned)
    {
        const int node = r3dAddModel(1, res);
        r3dBgfx::Modules::sceneMan().updateNodes();
        r3dBgfx::ModelNode* m = modelNode(node);
        gpuSkinned = m->getMeshes()[0].isGpuSkinned();
        if (bent)
            bend(*m, joints);
        Picture picture = draw(cam);
        r3dRemoveNode(node);
        return picture;
    };
    bool gpu = false;
    bool cpu = true;
    const Picture onGpu = drawAlone(gpuRes, 15, true, gpu);
    const Picture onCpu = drawAlone(cpuRes, 16, true, cpu);
    bool straightGpu = false;
    const Picture straight = drawAlone(gpuRes, 15, false, straightGpu);
    onGpu.writePng(picturePath("skinned-gpu"));
    onCpu.writePng(picturePath("skinned-cpu"));
    ASSERT_TRUE(gpu);
    ASSERT_FALSE(cpu);
    EXPECT_TRUE(messages().empty());

    int differing = 0;
    int bentAway = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::array<int, 4> a = onGpu.at(x, y);
            const std::array<int, 4> b = onCpu.at(x, y);
            if (std::abs(a[0] - b[0]) > 3 || std::abs(a[1] - b[1]) > 3 || std::abs(a[2] - b[2]) > 3)
                ++differing;
            if (std::abs(a[0] - straight.at(x, y)[0]) > 30)
                ++bentAway;
        }
    // Edge pixels may round differently; the pictures agree elsewhere.
    EXPECT_LT(differing, kWidth * kHeight / 200) << differing << " pixels differ";
    // The pose really moved the column, so agreement is not that of two unposed pictures.
    EXPECT_GT(bentAway, kWidth * kHeight / 50);
}

} // namespace
