#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "../../r3d-bgfx/renderer/RendererFixture.h"

#include "r3d-bgfx/animation/AnimationResource.h"
#include "r3d-bgfx/scene/JointNode.h"
#include "r3d-bgfx/scene/ModelNode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace
{

namespace fs = std::filesystem;
using r3dBgfx::Vec3f;

const fs::path kData = fs::path(DT_BINARY_DIR) / "data";
/// What the build packs into the game's archive (a model's own material, say).
const fs::path kArchived = fs::path(DT_BINARY_DIR) / "content";

/// The models the build wrote, drawn by the renderer from the files in the data folder.
class BuiltModels : public rendertest::RendererTest
{
protected:
    /// A file of the data folder or of the archive; the engine's own resources (the pipeline's
    /// materials) are found in their folders, as the game's search paths find them.
    static std::string readData(const std::string& name)
    {
        for (const char* folder : {"", "engine/r3d-bgfx/materials/", "engine/r3d-bgfx/shaders/"})
        {
            std::ifstream in(kData / (folder + name), std::ios::binary);
            if (in)
                return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::ifstream archived(kArchived / name, std::ios::binary);
        if (archived)
            return std::string(std::istreambuf_iterator<char>(archived), std::istreambuf_iterator<char>());
        return std::string();
    }

    /// Loads a model text and everything it queued (geometry, palette) from the data folder; 0 when
    /// something is missing or refused.
    static int load(const std::string& name)
    {
        const std::string text = readData(name);
        const int handle = r3dAddResource(r3dBgfx::ResourceTypes::Model, name.c_str(), 0);
        if (text.empty() || !r3dLoadResource(handle, text.c_str(), int(text.size())))
            return 0;
        std::set<int> attempted;
        for (int i = 0;;)
        {
            const int queued = r3dQueryUnloadedResource(i);
            if (queued == 0)
                break;
            if (attempted.count(queued))
            {
                ++i;
                continue;
            }
            attempted.insert(queued);
            const std::string data = readData(r3dGetResName(queued));
            EXPECT_FALSE(data.empty()) << name << " needs " << r3dGetResName(queued);
            if (data.empty() || !r3dLoadResource(queued, data.c_str(), int(data.size())))
                return 0;
        }
        return handle;
    }

    static int animation(const std::string& name)
    {
        const std::string bytes = readData(name);
        const int handle = r3dAddResource(r3dBgfx::ResourceTypes::Animation, name.c_str(), 0);
        return !bytes.empty() && r3dLoadResource(handle, bytes.c_str(), int(bytes.size())) ? handle : 0;
    }

    static r3dBgfx::ModelNode* node(int handle)
    {
        return static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(handle));
    }

    static const r3dBgfx::JointNode* joint(r3dBgfx::ModelNode* model, const std::string& name)
    {
        for (const r3dBgfx::JointNode& j : model->getJoints())
            if (j.getName() == name)
                return &j;
        return nullptr;
    }

    static std::set<std::string> meshNames(r3dBgfx::ModelNode* model)
    {
        std::set<std::string> names;
        for (const r3dBgfx::MeshNode& mesh : model->getMeshes())
            names.insert(mesh.getName());
        return names;
    }

    /// Plays frame `time` of the animation on the model and brings its joints up to date.
    static void pose(int model, int anim, float time)
    {
        ASSERT_TRUE(r3dSetupModelAnimStage(model, 0, anim, 0, "", false));
        ASSERT_TRUE(r3dSetModelAnimParams(model, 0, time, 1.0f));
        r3dBgfx::Modules::sceneMan().updateNodes();
        // Flag 8 blends between frames rather than snapping to one.
        node(model)->update(1 | 8);
        r3dBgfx::Modules::sceneMan().updateNodes();
    }

    /// A camera drawing into a target of its own size, and the picture it reads back.
    rendertest::Picture photograph(float x, float y, float z, float pitch, float yaw, int width, int height)
    {
        const std::string n = std::to_string(++mPhotographs);
        const int cam = r3dAddCameraNode(1, ("camera " + n).c_str(), pipeline);
        const int out = r3dCreateTexture(("target " + n).c_str(), width, height, 1, 1, 0x20 | 0x200, nullptr);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, out);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportWidthI, width);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportHeightI, height);
        r3dSetupCameraView(cam, 40.0f, float(width) / float(height), 0.3f, 200.0f);
        r3dSetNodeTransform(cam, x, y, z, pitch, yaw, 0.0f, 1.0f, 1.0f, 1.0f);
        r3dRender(cam);
        r3dFinalizeFrame();
        rendertest::Picture picture;
        picture.rgba.resize(size_t(width) * size_t(height) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(out, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                                   int(picture.rgba.size())));
        bgfx::frame();
        bgfx::frame();
        return picture;
    }

    /// Warm ground under a low sun, as the game's dusk.
    void stage()
    {
        ASSERT_NE(checker("textures/ground.png", 64, 8, 0xFF3A5A7A, 0xFF34506E), 0);
        ASSERT_NE(
            loadContent(r3dBgfx::ResourceTypes::Material, "ground.material", "materials/ground.material"), 0);
        rendertest::Mesh ground;
        ground.quad({-30, 0, 30}, {30, 0, 30}, {30, 0, -30}, {-30, 0, -30}, {0, 1, 0}, 8.0f);
        ASSERT_NE(geometry("ground.geo", ground), 0);
        ASSERT_NE(r3dAddModel(1, model("ground.r3d", "ground.geo", ground, "ground.material")), 0);
        sun(-35.0f, 40.0f);
    }

    int mPhotographs = 0;

    static int place(int res, float x, float z, float yaw)
    {
        const int handle = r3dAddModel(1, res);
        r3dSetNodeTransform(handle, x, 0.0f, z, 0.0f, yaw, 0.0f, 1.0f, 1.0f, 1.0f);
        return handle;
    }
};

TEST_F(BuiltModels, EveryModelLoadsThroughTheRenderersLoadersWithTheNamesTheGameAsksFor)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kData / "models"))
        if (entry.path().extension() == ".r3d" && entry.path().parent_path().filename() != "sky")
            names.push_back(fs::relative(entry.path(), kData).generic_string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 4u);
    for (const std::string& name : names)
    {
        const int res = load(name);
        ASSERT_NE(res, 0) << name;
        const int handle = r3dAddModel(1, res);
        ASSERT_NE(handle, 0) << name;
        r3dBgfx::Modules::sceneMan().updateNodes();
        EXPECT_FALSE(node(handle)->getMeshes().empty()) << name;
        EXPECT_EQ(messages(), std::vector<std::string>()) << name;
    }

    r3dBgfx::ModelNode* car =
        node(place(r3dFindResource(r3dBgfx::ResourceTypes::Model, "models/vehicles/car.r3d"), 0, 0, 0));
    ASSERT_NE(car, nullptr);
    r3dBgfx::Modules::sceneMan().updateNodes();
    const std::set<std::string> carMeshes = meshNames(car);
    for (const char* mesh :
         {"body", "cabin", "wheel_fl", "wheel_fr", "wheel_rl", "wheel_rr", "weapon_holder"})
        EXPECT_EQ(carMeshes.count(mesh), 1u) << mesh;
    // The wheels turn with their bones on the GPU; the body follows the model alone.
    for (const r3dBgfx::MeshNode& mesh : car->getMeshes())
        EXPECT_EQ(mesh.isGpuSkinned(), mesh.getName().rfind("wheel_", 0) == 0) << mesh.getName();
    ASSERT_NE(joint(car, "bone_wheel_fl"), nullptr);
    EXPECT_NEAR(joint(car, "bone_wheel_fl")->getModelSpaceTransform().x[14], 1.3f, 1e-6f);

    r3dBgfx::ModelNode* gun =
        node(place(r3dFindResource(r3dBgfx::ResourceTypes::Model, "models/weapons/machinegun.r3d"), 0, 0, 0));
    ASSERT_NE(gun, nullptr);
    const std::set<std::string> gunMeshes = meshNames(gun);
    for (const char* mesh : {"gun", "muzzle_flash", "bulletpos"})
        EXPECT_EQ(gunMeshes.count(mesh), 1u) << mesh;

    r3dBgfx::ModelNode* walker = node(place(
        r3dFindResource(r3dBgfx::ResourceTypes::Model, "models/Enemies/Zombies/zombie_basic.r3d"), 0, 0, 0));
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->getMeshes()[0].isGpuSkinned());
    EXPECT_EQ(walker->getSkeletonJointCount(), 12u);
    for (const char* name : {"hips", "torso", "head", "l_arm", "r_arm", "l_leg", "r_leg"})
        EXPECT_NE(joint(walker, name), nullptr) << name;
    const int anim = animation("models/Enemies/Zombies/zombie_basic.anim");
    ASSERT_NE(anim, 0);
    auto* clips = static_cast<r3dBgfx::AnimationResource*>(r3dBgfx::Modules::resMan().resolveResHandle(anim));
    EXPECT_EQ(clips->getElemCount(300), 11);
    // walk: 1.2 s at 15 frames a second is 18 steps, frames 0 to 18; attack's 0.9 s rounds to 14 steps,
    // frames 19 to 33; attack_special's 0.8 s is 12 steps, frames 34 to 46.
    EXPECT_EQ(clips->getFrameCount(), 47);
    EXPECT_EQ(messages(), std::vector<std::string>());
}

// The models the drive warms up and the sentries, crates and stands show, with the meshes, clips and
// materials their actors look for by name (a name containing the word, as the actors match).
TEST_F(BuiltModels, DriveModelsCarryTheMeshesClipsAndMaterialsTheirActorsLookFor)
{
    const auto meshContaining = [](r3dBgfx::ModelNode* model, const std::string& word)
    {
        for (const r3dBgfx::MeshNode& mesh : model->getMeshes())
            if (mesh.getName().find(word) != std::string::npos)
                return true;
        return false;
    };
    struct Case
    {
        std::string model;
        std::vector<std::string> meshes; ///< Words some mesh's name contains.
        std::vector<std::string> clips;  ///< Clip names of the clip list; none without one.
    };
    const std::vector<std::string> zombieMeshes = {"head",  "left_eye", "right_eye", "l_arm",
                                                   "r_arm", "l_leg",    "r_leg"};
    const std::vector<std::string> zombieClips = {"walk", "attack", "attack_special"};
    std::vector<Case> cases = {
        {"particles/voxel.r3d", {"voxel"}, {}},
        {"particles/shell.r3d", {"shell"}, {}},
        {"particles/shotgun_shell.r3d", {"shell"}, {}},
        {"particles/explosion_cube.r3d", {"cube"}, {}},
        {"particles/Shockwave.r3d", {"ring"}, {}},
        {"models/Resources/ammo.r3d", {"ammo"}, {}},
        {"models/gameobjects/sentry_machine_gun.r3d", {"base", "head", "muzzle_flash", "bulletpos"}, {}},
        {"models/gameobjects/sentry_machine_gun_big.r3d", {"base", "head", "muzzle_flash", "bulletpos"}, {}},
        {"models/Garage/Garage_Big.r3d", {"ground", "shed"}, {}},
    };
    for (const char* weapon : {"machine_gun", "rocket_launcher", "shotgun", "tesla"})
        cases.push_back({std::string("vehicles/Weapons/") + weapon + "_mk3_ghost.r3d", {"ghost"}, {}});
    for (const char* size : {"small", "large"})
        for (int piece = 1; piece <= 4; ++piece)
            cases.push_back(
                {"models/Resources/box_" + std::string(size) + "_part_" + std::to_string(piece) + ".r3d",
                 {"piece"},
                 {}});
    for (const char* kind : {"armored", "basic", "corrosive", "exploding", "heavy", "mortar", "thrower"})
        cases.push_back(
            {std::string("models/Enemies/Zombies/zombie_") + kind + ".r3d", zombieMeshes, zombieClips});
    cases.back().clips.push_back("carry");

    for (const Case& c : cases)
    {
        const int res = load(c.model);
        ASSERT_NE(res, 0) << c.model;
        r3dBgfx::ModelNode* model = node(place(res, 0, 0, 0));
        ASSERT_NE(model, nullptr) << c.model;
        r3dBgfx::Modules::sceneMan().updateNodes();
        for (const std::string& word : c.meshes)
            EXPECT_TRUE(meshContaining(model, word)) << c.model << ": " << word;
        if (c.clips.empty())
            continue;
        const std::string list = readData(c.model.substr(0, c.model.size() - 4) + ".clips.json");
        for (const std::string& clip : c.clips)
            EXPECT_NE(list.find("\"" + clip + "\": {"), std::string::npos) << c.model << ": " << clip;
    }

    // The garage world switches shader flags on these two by name.
    const int garage = r3dFindResource(r3dBgfx::ResourceTypes::Model, "models/Garage/Garage_Big.r3d");
    std::set<std::string> materials;
    for (const r3dBgfx::MeshNode& mesh : node(place(garage, 0, 0, 0))->getMeshes())
        materials.insert(mesh.getMaterial()->getName());
    EXPECT_EQ(materials, (std::set<std::string>{"models/Garage/Garage_Big.r3d#Ground_Receive_Shadow",
                                                "models/Garage/Garage_Big.r3d#Metal_Receive_Shadow"}));
    EXPECT_EQ(messages(), std::vector<std::string>());
}

TEST_F(BuiltModels, ContactSheetAndTheWalkerAtThreeMomentsOfItsWalk)
{
    stage();
    const int car = load("models/vehicles/car.r3d"), walker = load("models/Enemies/Zombies/zombie_basic.r3d");
    const int crate = load("models/props/crate.r3d"), tree = load("models/props/tree.r3d");
    const int gun = load("models/weapons/machinegun.r3d");
    ASSERT_TRUE(car && walker && crate && tree && gun);
    // The gun stands on the car's roof mount at (0, 1.83, -0.5), turned a little off the car's heading;
    // turned with the car by 35 degrees, the mount lies at -0.5 sin 35 and -0.5 cos 35 from its centre.
    place(car, -3.0f, 0.0f, 35.0f);
    const int gunNode = r3dAddModel(1, gun);
    const float yaw = 35.0f * 3.14159265f / 180.0f;
    r3dSetNodeTransform(gunNode, -3.0f - 0.5f * std::sin(yaw), 1.83f, -0.5f * std::cos(yaw), 0.0f, 20.0f,
                        0.0f, 1.0f, 1.0f, 1.0f);
    const int figure = place(walker, 0.6f, 1.2f, -20.0f);
    const int walk = animation("models/Enemies/Zombies/zombie_basic.anim");
    ASSERT_NE(walk, 0);
    pose(figure, walk, 3.0f);
    place(crate, 2.2f, 0.2f, 15.0f);
    place(crate, 2.9f, -0.9f, 40.0f);
    place(tree, 4.6f, -3.0f, 0.0f);
    const rendertest::Picture sheet = photograph(0.6f, 2.6f, 9.5f, -10.0f, 0.0f, 640, 400);
    sheet.writePng(picturePath("models-contact-sheet"));
    // The car closer, from its front left and from behind on the right.
    photograph(0.4f, 2.0f, 3.6f, -14.0f, 43.0f, 480, 300).writePng(picturePath("models-car-front"));
    photograph(-6.5f, 2.4f, -4.5f, -14.0f, -150.0f, 480, 300).writePng(picturePath("models-car-back"));
    EXPECT_EQ(messages(), std::vector<std::string>());
}

TEST_F(BuiltModels, WalkerSwingsItsLegsAgainstEachOtherAndItsArmsAgainstItsLegs)
{
    stage();
    const int res = load("models/Enemies/Zombies/zombie_basic.r3d");
    const int anim = animation("models/Enemies/Zombies/zombie_basic.anim");
    ASSERT_TRUE(res && anim);
    // Three walkers facing +z, seen from their left, at 0, 0.3 and 0.6 s into the walk (frames 0,
    // 4.5 and 9 at 15 frames a second).
    const float times[3] = {0.0f, 4.5f, 9.0f};
    int walkers[3];
    for (int i = 0; i < 3; ++i)
    {
        walkers[i] = place(res, 0.0f, -2.2f + 2.2f * float(i), 0.0f);
        pose(walkers[i], anim, times[i]);
    }
    auto at = [&](int w, const char* name, const Vec3f& offset)
    {
        const r3dBgfx::JointNode* j = joint(node(walkers[w]), name);
        return j ? j->getModelSpaceTransform() * offset : Vec3f(0, -100, 0);
    };
    const Vec3f foot(0.0f, -0.43f, 0.04f), hand(0.0f, -0.32f, 0.0f);
    // At the start the left foot is ahead and the right behind; half a cycle later the other way round.
    EXPECT_GT(at(0, "l_shin", foot).z, at(0, "r_shin", foot).z + 0.3f);
    EXPECT_GT(at(2, "r_shin", foot).z, at(2, "l_shin", foot).z + 0.3f);
    // The left arm reaches furthest while the left leg is back, and the right arm the other way round.
    EXPECT_GT(at(2, "l_forearm", hand).z, at(0, "l_forearm", hand).z + 0.1f);
    EXPECT_GT(at(0, "r_forearm", hand).z, at(2, "r_forearm", hand).z + 0.1f);
    // Feet stay on or near the ground, never below it by more than a sole.
    for (int w = 0; w < 3; ++w)
        for (const char* leg : {"l_shin", "r_shin"})
            EXPECT_GT(at(w, leg, Vec3f(0.0f, -0.48f, 0.0f)).y, -0.08f) << leg << " at " << times[w];

    const rendertest::Picture picture = photograph(6.0f, 1.1f, 0.0f, -3.0f, 90.0f, 480, 300);
    picture.writePng(picturePath("walker-walk-three-moments"));
    EXPECT_EQ(messages(), std::vector<std::string>());
}

} // namespace
