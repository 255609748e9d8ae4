// A contact sheet of every model the build writes from its descriptions, each drawn alone by the
// game's renderer with its own materials under the dusk's sun, the camera fitted to the model's
// bounds. It fails only when a model does not load or draws nothing; how the models look is for the
// person who opens the sheet.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "ContactSheet.h"

#include "Game/Level/Environment/sEnvironmentParams.h"

#include <cmath>
#include <set>

namespace
{

using namespace contactsheet;

constexpr int kCell = 256;
constexpr float kFieldOfView = 40.0f; ///< Degrees, top to bottom.
constexpr float kCameraPitch = -22.0f;
/// From the model's front left, so a vehicle or a figure shows its face and one flank.
constexpr float kCameraYaw = 35.0f;
/// The sun stands over the camera's left shoulder, so the faces the camera sees are lit.
constexpr float kSunYawFromCamera = 40.0f;
constexpr float kPoseFrame = 3.0f;
constexpr const char* kDusk = "levels/environments/dusk.env";

class ModelSheet : public rendertest::RendererTest
{
protected:
    /// A model of the data and everything it asks for (geometry, materials, the palette), loaded
    /// through the renderer's loaders; 0 when a file is missing or refused.
    int load(BuiltData& data, const std::string& name)
    {
        const int handle = r3dAddResource(r3dBgfx::ResourceTypes::Model, name.c_str(), 0);
        const std::string text = data.read(name);
        if (text.empty() || !r3dLoadResource(handle, text.c_str(), int(text.size())))
            return 0;
        std::set<int> attempted;
        for (int i = 0;;)
        {
            const int queued = r3dQueryUnloadedResource(i);
            if (queued == 0)
                return handle;
            if (!attempted.insert(queued).second)
            {
                ++i;
                continue;
            }
            // The engine's own materials and shaders live in their folders, as the game's search
            // paths find them.
            std::string bytes;
            for (const char* folder : {"", "engine/r3d-bgfx/materials/", "engine/r3d-bgfx/shaders/"})
                if (bytes.empty())
                    bytes = data.read(folder + std::string(r3dGetResName(queued)));
            EXPECT_FALSE(bytes.empty()) << name << " needs " << r3dGetResName(queued);
            if (bytes.empty() || !r3dLoadResource(queued, bytes.c_str(), int(bytes.size())))
                return 0;
        }
    }

    /// A model with clips stands a few frames into its first one (a walker mid-stride), as the game
    /// shows it moving; false when the model has no animation.
    bool strideInto(BuiltData& data, const std::string& name, int node)
    {
        const std::string animName = name.substr(0, name.size() - 4) + ".anim";
        const std::string bytes = data.read(animName);
        if (bytes.empty())
            return false;
        const int anim = r3dAddResource(r3dBgfx::ResourceTypes::Animation, animName.c_str(), 0);
        EXPECT_TRUE(r3dLoadResource(anim, bytes.c_str(), int(bytes.size()))) << animName;
        EXPECT_TRUE(r3dSetupModelAnimStage(node, 0, anim, 0, "", false)) << name;
        EXPECT_TRUE(r3dSetModelAnimParams(node, 0, kPoseFrame, 1.0f)) << name;
        r3dBgfx::Modules::sceneMan().updateNodes();
        // Flag 8 blends between frames rather than snapping to one.
        static_cast<r3dBgfx::ModelNode*>(r3dBgfx::Modules::sceneMan().resolveNodeHandle(node))->update(1 | 8);
        r3dBgfx::Modules::sceneMan().updateNodes();
        return true;
    }

    /// The dusk's sun, its colour and height from the game's dusk environment.
    void duskSun(BuiltData& data)
    {
        std::string text = data.read(kDusk);
        sEnvironmentParams dusk;
        ASSERT_TRUE(!text.empty() && dusk.parse(text.data(), unsigned(text.size()))) << kDusk;
        mSun = sun(-dusk.mSunAltitude, kCameraYaw + kSunYawFromCamera);
        const float colour[3] = {dusk.mSunColor.r, dusk.mSunColor.g, dusk.mSunColor.b};
        for (int c = 0; c < 3; ++c)
            r3dSetNodeParamF(mSun, r3dBgfx::LightNodeParams::ColorF, c, colour[c] * dusk.mSunColorIntensity);
    }

    /// A warm checkered ground, one unit each way, scaled under each model.
    void ground()
    {
        ASSERT_NE(checker("textures/ground.png", 64, 8, 0xFF3A5A7A, 0xFF34506E), 0);
        ASSERT_NE(
            loadContent(r3dBgfx::ResourceTypes::Material, "ground.material", "materials/ground.material"), 0);
        rendertest::Mesh plane;
        plane.quad({-1, 0, 1}, {1, 0, 1}, {1, 0, -1}, {-1, 0, -1}, {0, 1, 0}, 8.0f);
        ASSERT_NE(geometry("ground.geo", plane), 0);
        mGround = r3dAddModel(1, model("ground.r3d", "ground.geo", plane, "ground.material"));
        ASSERT_NE(mGround, 0);
    }

    /// The picture of the scene through a camera that fits a sphere around the box, the ground just
    /// under the box.
    rendertest::Picture photograph(const r3dBgfx::Vec3f& lo, const r3dBgfx::Vec3f& hi)
    {
        const r3dBgfx::Vec3f centre = (lo + hi) * 0.5f;
        const float radius = std::max(0.05f, (hi - lo).length() * 0.5f);
        const float distance = radius / std::sin(kFieldOfView * 0.5f * kRadians) * 1.05f;
        const float pitch = kCameraPitch * kRadians, yaw = kCameraYaw * kRadians;
        const r3dBgfx::Vec3f forward(-std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                                     -std::cos(yaw) * std::cos(pitch));
        const r3dBgfx::Vec3f eye = centre - forward * distance;
        r3dSetNodeTransform(mGround, centre.x, lo.y, centre.z, 0.0f, 0.0f, 0.0f, radius * 4.0f, 1.0f,
                            radius * 4.0f);

        const int cam = r3dAddCameraNode(1, "sheet camera", pipeline);
        if (mTarget == 0)
            mTarget = r3dCreateTexture("sheet target", kCell, kCell, 1, 1, 0x20 | 0x200, nullptr);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::OutTexResI, mTarget);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportWidthI, kCell);
        r3dSetNodeParamI(cam, r3dBgfx::CameraNodeParams::ViewportHeightI, kCell);
        r3dSetupCameraView(cam, kFieldOfView, 1.0f, std::max(0.01f, distance - radius * 3.0f),
                           distance + radius * 6.0f);
        r3dSetNodeTransform(cam, eye.x, eye.y, eye.z, kCameraPitch, kCameraYaw, 0.0f, 1.0f, 1.0f, 1.0f);
        r3dRender(cam);
        r3dFinalizeFrame();
        rendertest::Picture picture;
        picture.rgba.resize(size_t(kCell) * size_t(kCell) * 4);
        int format = 0;
        EXPECT_TRUE(r3dReadTexture(mTarget, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                                   int(picture.rgba.size())));
        bgfx::frame();
        bgfx::frame();
        r3dRemoveNode(cam);
        return picture;
    }

    static constexpr float kRadians = 3.14159265f / 180.0f;
    int mSun = 0;
    int mGround = 0;
    int mTarget = 0;
};

/// Pixels that differ by more than the renderer's rounding between two pictures of one size.
int differingPixels(const rendertest::Picture& a, const rendertest::Picture& b)
{
    int count = 0;
    for (size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > 8)
            {
                ++count;
                break;
            }
    return count;
}

TEST_F(ModelSheet, EveryModelLoadsDrawsAndLandsOnTheSheet)
{
    // The models the build writes from their descriptions, by the names it writes them under; a file
    // left in the data folder by a description since moved is no model of this build. The sky dome
    // is made by another step and is drawn from inside, around the camera.
    const fs::path sources = fs::path(DT_SOURCE_DIR) / "Content";
    std::vector<std::string> names;
    for (const char* folder : {"models", "vehicles"})
        for (const std::string& description : namesUnder(sources, folder, {".json"}))
        {
            const std::string suffix = ".model.json";
            if (description.size() > suffix.size() &&
                description.compare(description.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(description.substr(0, description.size() - suffix.size()) + ".r3d");
        }
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 4u);
    Gui gui;
    BuiltData& data = gui.data();
    duskSun(data);
    ground();
    if (HasFatalFailure())
        return;

    constexpr int kColumns = 8;
    Sheet sheet(int(names.size()), kColumns, kCell, kCell, 1);
    Legend legend;
    for (size_t i = 0; i < names.size(); ++i)
    {
        const std::string& name = names[i];
        const int res = load(data, name);
        ASSERT_NE(res, 0) << name << " does not load";
        const int node = r3dAddModel(1, res);
        ASSERT_NE(node, 0) << name;
        r3dBgfx::Modules::sceneMan().updateNodes();
        const bool moving = strideInto(data, name, node);
        r3dBgfx::Vec3f lo, hi;
        ASSERT_TRUE(r3dGetNodeAABB(node, &lo.x, &lo.y, &lo.z, &hi.x, &hi.y, &hi.z, true)) << name;
        ASSERT_TRUE(lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z) << name << " has no bounds";
        const rendertest::Picture picture = photograph(lo, hi);
        r3dRemoveNode(node);
        const rendertest::Picture without = photograph(lo, hi);
        EXPECT_GT(differingPixels(picture, without), 0) << name << " draws nothing";
        EXPECT_EQ(messages(), std::vector<std::string>()) << name;

        const int number = int(i) + 1;
        std::string shortName = fs::path(name).replace_extension().string();
        shortName = shortName.substr(shortName.find('/') + 1);
        sheet.picture(int(i), Pixels::fromBottomUp(picture), false);
        sheet.label(int(i), gui.text(std::to_string(number) + " " + shortName));
        const r3dBgfx::Vec3f size = hi - lo;
        char note[96];
        std::snprintf(note, sizeof note, "%.2f x %.2f x %.2f m", double(size.x), double(size.y),
                      double(size.z));
        legend.add(number, name, std::string(note) + (moving ? ", posed in its first clip" : ""));
    }
    const fs::path png = sheetFolder() / "models.png";
    ASSERT_TRUE(sheet.writePng(png));
    ASSERT_TRUE(legend.write(sheetFolder() / "models.txt"));
    std::cout << "Models' contact sheet: " << png.string() << " (legend beside it)\n";
}

} // namespace
