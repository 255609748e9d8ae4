// Pictures of the world's effects in the dusk yard of the garage level, drawn by the game's own
// renderer and content: tyre marks on the sand, a lightning ribbon, a tracer in flight, red debris and
// an explosion of glowing cubes. They go to the build's Tests/pictures.

#include "EffectsRig.h"

#include "Core/object/cObject.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Level/GameClasses.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/Effects/cMeshExplosionParticleSystem.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/Effects/cSkidmarkRenderer.h"
#include "Game/World/Effects/cTeslaRenderer.h"
#include "Game/World/Effects/sObjectiveView.h"
#include "Game/World/cGameWorldBase.h"
#include "r3d-bgfx/r3d.h"

#include "Support/CameraPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Tovk::vec3;

// The world is built from this text: the test writes it out, has levelwrite turn it into yard.lvl,
// and loads that. The flat disc of sand has radius 9 around the origin at height 0.5, the same
// height as the player start, and the skid marks laid below (z from -7 to 7) rely on staying
// inside it.
const char* const kYardLevel = R"({
    "environment": "default.env",
    "nodes": [ { "template": "playerStartPos", "position": [0, 0.5, 0], "yaw": 20 } ],
    "terrain": {
        "size": 65,
        "cell": 1.0,
        "base": 0.0,
        "hills": [ { "x": -14, "z": -12, "radius": 12, "height": 5 } ],
        "flats": [ { "x": 0, "z": 0, "radius": 9, "margin": 3, "height": 0.5, "material": "sand" } ],
        "materials": {
            "grass": { "tile": 0, "colour": [86, 122, 52] },
            "sand": { "tile": 1, "colour": [196, 176, 128] }
        },
        "paint": { "ground": "grass" },
        "water": -2.0
    }
})";

// The texture path lies under levels, one of the trees the test copies into its data folder.
const char* const kCubeMaterial =
    "Shader = mesh.shader\nSampler albedoMap { map = \"levels/textures/white.tga\" }\n";

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// Repeats until loadResources returns true. There is no limit on the passes, so a load that never
// completes would hang the test here.
void loadEverything()
{
    while (!Tovk::cRenderRoot::mSingleton->loadResources(1.0f))
    {
    }
}

// A unit cube around the origin with a normal per face, under the name the explosions load.
Tovk::cRenderResModel cubeModel()
{
    std::vector<float> positions;
    std::vector<short> normals;
    std::vector<float> uvs;
    std::vector<unsigned> indices;
    // Each row holds the two axes that span a face and then the axis of its normal, in cyclic
    // order, so that the first crossed with the second points along the third. Each row appears
    // twice, for the positive and the negative side.
    const int axes[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
    for (int face = 0; face < 6; ++face)
    {
        const float sign = face % 2 ? -1.0f : 1.0f;
        // Vertices so far, at three floats each: face 2 starts with 24 floats, so its indices
        // count from 8.
        const unsigned base = unsigned(positions.size() / 3);
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
        for (const auto& c : corners)
        {
            float p[3];
            // Mirroring one in-plane axis on the negative faces keeps the corner order
            // counter-clockwise seen from outside. Without the sign those three faces would wind
            // the other way.
            p[axes[face][0]] = c[0] * sign;
            p[axes[face][1]] = c[1];
            p[axes[face][2]] = 0.5f * sign;
            positions.insert(positions.end(), p, p + 3);
            short n[3] = {0, 0, 0};
            // Normals are signed 16-bit, so a unit length is 32767.
            n[axes[face][2]] = short(32767 * int(sign));
            normals.insert(normals.end(), n, n + 3);
            uvs.insert(uvs.end(), {0.5f, 0.5f});
        }
        // Two triangles that share the diagonal from corner 0 to corner 2; face 1 gives 4, 5, 6
        // and 4, 6, 7.
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    Tovk::cRenderResGeometry geometry("fx_cube.geo", 0);
    // Six faces of four corners make 24 vertices, and six indices per face make 36. Corners are
    // not shared between faces, because each face needs its own normal.
    geometry.load(24, 36, positions.data(), indices.data(), normals.data(), nullptr, nullptr, uvs.data(),
                  nullptr);
    Tovk::sRenderResModelMeshDesc mesh("cube", "fx/cube.material", 0, 36, 0, 23,
                                       Tovk::eRenderPrimitiveType::Triangles);
    Tovk::cRenderResModel model(cMeshExplosionParticleSystem::kCubeModel, 0);
    model.load("fx_cube.geo", &mesh, 1);
    return model;
}

} // namespace

TEST(EffectsPicture, TheYardAfterAFight)
{
    effectstest::tEffectsRig rig("effects-picture");
    ASSERT_NE(rig.gl, nullptr);
    // The registration must run once per process, even when the test is repeated within it.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       Tovk::cObject::registerClass();
                       Tovk::cGameWorld::registerClasses();
                       registerGameClasses();
                   });
    const fs::path content = fs::path(DT_BINARY_DIR) / "content";
    for (const char* tree : {"engine", "levels", "models", "particles", "vehicles"})
        fs::copy(content / tree, rig.folders->data() / tree,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // The model writer's models stand in the data folder the build makes.
    fs::copy(fs::path(DT_BINARY_DIR) / "data" / "models", rig.folders->data() / "models",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    rig.writeData("fx/cube.material", kCubeMaterial);
    const fs::path description = rig.folders->root() / "yard.level.json";
    // The path climbs out of the data folder so that the file lands where `description` points.
    rig.writeData("../yard.level.json", kYardLevel);
    const std::string command = std::string(DT_BINARY_DIR) + "/Tools/levelwrite " + description.string() +
                                " " + (rig.folders->data() / "levels/yard.lvl").string();
    // Stops here if the tool fails, before the world tries to load a level that was not written.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    cResourceProject project("levels/");
    cGameWorldBase yard("levels/yard.lvl", 34.0f, 34.0f);
    // Declared before the debris and the explosion, so it is destroyed after them; both look the
    // model up by name.
    const Tovk::cRenderResModel cube = cubeModel();
    // Updating before loading means that whatever one update requests is in place for the next.
    for (int frame = 0; frame < 3; ++frame)
    {
        yard.update(1.0f / 60.0f);
        loadEverything();
    }
    Tovk::cRenderNodeCamera& camera = *yard.getCamera();
    const vec3 eye = camera.getEyePos();
    const vec3 target = yard.getCameraTarget();

    // Two wheels that swerved across the sand, 0.15 above it as the vehicle lays them.
    cSkidmarkRenderer skid(2, 100, 0.18f, 2.0f);
    // 41 points 0.35 apart run from z = -7 to 7, while x swings 2.5 either side of -1. The wheels
    // sit 0.8 to each side of that line, and each takes the ground height at its own x.
    for (int i = 0; i <= 40; ++i)
    {
        const float z = -7.0f + 0.35f * float(i);
        const float x = 2.5f * std::sin(z * 0.45f) - 1.0f;
        for (int wheel = 0; wheel < 2; ++wheel)
        {
            const float wx = x + (wheel ? 0.8f : -0.8f);
            skid.updateWheelPos(wheel, vec3(wx, yard.getGroundHeight(wx, z) + 0.15f, z), vec3(), 1);
        }
    }
    skid.endUpdate();

    cTeslaRenderer tesla(100);
    tesla.beginUpdate(0.37f, eye);
    tesla.addLine(target + vec3(-3.5f, 1.0f, 1.0f), target + vec3(2.5f, 2.4f, 2.0f));
    tesla.endUpdate();

    cBulletTrail trail;
    trail.create(&yard, target + vec3(-8.0f, 1.4f, -1.0f), target + vec3(9.0f, 0.8f, 3.0f),
                 vec3(1.0f, 0.85f, 0.4f));
    trail.update(0.06f);

    cMeshParticleSystem debris(&yard);
    // Type 1 has to exist before the loop emits particles of it.
    debris.addType(1, cMeshExplosionParticleSystem::kCubeModel, "", 0.18f);
    // A fixed seed makes anything drawn from drand48 repeat from run to run.
    srand48(7);
    for (int i = 0; i < 24; ++i)
    {
        // 2.4 radians is close to the golden angle, so successive cubes fan out around the circle
        // without lining up. For i = 7 the angle is 16.8 and the upward speed 2 + 2 = 4.
        const float a = float(i) * 2.4f;
        debris.emitParticleColor(target + vec3(1.5f, 1.2f, -1.0f),
                                 vec3(3.0f * std::cos(a), 2.0f + float(i % 5), 3.0f * std::sin(a)), vec3(),
                                 vec3(0.55f, 0.05f, 0.04f), 1, 5.0f, false, true, 0.3f * float(i % 3));
    }
    for (int step = 0; step < 10; ++step)
        debris.update(0.05f);

    // The flag is static and outlives a world, so it is cleared before the explosion is made;
    // templates loaded earlier in the process must not count as loaded here.
    cMeshExplosionParticleSystem::mLoadedTemplates = false;
    cMeshExplosionParticleSystem boom(target + vec3(2.0f, 0.6f, 0.0f), vec3(),
                                      eExplosionParticleType::Normal);
    for (int step = 0; step < 8; ++step)
        boom.update(0.03f);
    // The objective arrow near the top of the view, pointing from the vehicle to a place on the right.
    sObjectiveView view;
    view.renderWorld = yard.getRenderWorld();
    view.camera = &camera;
    view.vehiclePosition = target;
    cComponent3dArrow arrow;
    arrow.setNextPos(target + vec3(20.0f, 0.0f, 5.0f));
    arrow.create(view, "models/gameobjects/Arrow.r3d");
    arrow.update(view, 0.016f, true);
    ASSERT_NE(arrow.getModelNode(), nullptr);
    // The effects were made after the yard's loading rounds, so their models and materials need a
    // pass of their own before the picture is drawn.
    loadEverything();

    testsupport::CameraPicture picture = testsupport::drawCamera(camera, "effects-picture", kWidth, kHeight);
    // Written before the check, so the picture is there to look at when the count fails.
    picture.writePng("effects-yard");
    // Somewhere in the middle band of the picture something glows hot: the explosion's orange.
    int hot = 0;
    // Rows 80 to 239 of 320.
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            const std::array<int, 4> p = picture.at(x, y);
            // An orange of (255, 160, 60) counts, since 60 is below 120. The sand's own colour
            // (196, 176, 128) fails on red, and a near-white (255, 255, 220) fails on blue.
            if (p[0] > 200 && p[1] > 80 && p[2] < p[1] * 3 / 4)
                ++hot;
        }
    EXPECT_GT(hot, 20);
}
