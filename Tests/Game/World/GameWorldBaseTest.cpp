// The garage world: where its camera starts, how dragging turns it and how it coasts to a stop,
// the camera targets and blends, the weapon stand, and the viewport it shows through.

#include "WorldTestClasses.h"

#include "Core/files/ChunkId.h"
#include "Core/files/cConfig.h"
#include "Core/files/cFileWatcher.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cViewport3D.h"
#include "Core/gui/widgets/cWidget.h"
#include "Core/gui/widgets/eWidgetFlags.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/world/cActorParticle.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Level/cNode_Actor.h"
#include "Game/Level/cNode_Mesh.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/cGameWorldBase.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Tovk::quat;
using Tovk::vec3;

namespace
{

constexpr float kPi = 3.14159265358979f;

/// Little-endian level-file bytes: chunks of {id, size, payload}, strings zero-ended and padded to 4.
class tBytes
{
public:
    // Writes the lowest byte first by shifting, so the result doesn't depend on the byte order of
    // the machine running the test: 0x01020304 becomes 04 03 02 01. Like the other writers it
    // returns the object itself, so a record can be written as one chain of calls.
    tBytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            mBytes.push_back(char((v >> (8 * i)) & 0xFF));
        return *this;
    }
    tBytes& i32(int32_t v) { return u32(uint32_t(v)); }
    // Copies the float's bits into an integer and writes that, so 1.0f (0x3F800000) is stored as
    // 00 00 80 3F. A plain conversion to an integer would lose the fraction.
    tBytes& f32(float v)
    {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return u32(bits);
    }
    // The ending zero is added even when the text already fills a multiple of 4: "none.env" is 8
    // characters, 9 with its zero, and takes 12 bytes.
    tBytes& str(const std::string& s)
    {
        mBytes += s;
        mBytes.push_back('\0');
        // The padding goes by the size of the whole buffer, not of the string. This comes to the
        // same thing only because the other writers add multiples of 4 bytes, so a string begins
        // on a 4-byte boundary. A writer of single bytes would break that.
        while (mBytes.size() % 4)
            mBytes.push_back('\0');
        return *this;
    }
    // The id is taken as an array of 5 characters, four letters and the ending zero, so an id
    // literal of another length doesn't compile.
    tBytes& chunk(const char (&id)[5], const tBytes& payload)
    {
        // The size counts the payload alone, without the 8 bytes of id and size: the "none.env"
        // chunk says 12 and takes 20 bytes of the file.
        u32(Tovk::chunkId(id)).u32(uint32_t(payload.mBytes.size()));
        mBytes += payload.mBytes;
        return *this;
    }
    const std::string& bytes() const { return mBytes; }

private:
    std::string mBytes;
};

/// A version-10 level of one "playerStartPos" node at `position`, turned by `yawDegrees` about the
/// vertical; without a node when `withStart` is false.
std::string garageLevel(bool withStart, const vec3& position, float yawDegrees)
{
    tBytes nodes;
    // The node block opens with the next free uid. It is 2 because the single start node below
    // takes uid 1.
    nodes.u32(2);
    if (withStart)
    {
        // The orientation is packed as x, y, z over |x| + |y| + |z| + |w|.
        const float half = yawDegrees * kPi / 360.0f;
        // The half angle in radians is degrees x pi / 360, as a quaternion needs. A yaw of 30
        // gives y = sin 15° = 0.2588 and w = cos 15° = 0.9659, so the sum is 1.2247 and the packed
        // y is 0.2113.
        const float y = std::sin(half), w = std::cos(half);
        const float sum = std::fabs(y) + std::fabs(w);
        // A group of nodes is a count, the name of their kind, then the nodes. The name has to
        // match a key in kNodes, which gives the kind its actor class.
        nodes.i32(1).str("playerStartPos");
        nodes.u32(1).f32(position.x).f32(position.y).f32(position.z);
        // w itself isn't written. It follows from the others as 1 - |x| - |y| - |z|, here 0.7887
        // of the sum, which holds as long as w isn't negative: yaws from -180 to 180.
        nodes.f32(0.0f).f32(y / sum).f32(0.0f).f32(1.0f).u32(0);
    }
    // A count of zero ends the groups, so it is written even when the level has no start node.
    nodes.i32(0);
    tBytes file;
    file.chunk("LVLH", tBytes().i32(10)).chunk("NODE", nodes).chunk("ENVI", tBytes().str("none.env"));
    return file.bytes();
}

// Gives the "playerStartPos" nodes written by garageLevel their actor class. SetUp has to store it
// before it makes the project.
const char* const kNodes = R"({"logic": {"playerStartPos": {"class": "cActorPlayerStart"}}})";

// Builds an event as the world expects it: the finger in slot 0, x and y in slots 1 and 2, and the
// mark of a finger source in slot 3.
Tovk::sGuiEvent touch(int type, int finger, float x, float y)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, finger);
    event.setFloat(1, x);
    event.setFloat(2, y);
    event.setInt(3, Tovk::sGuiEvent::kFingerSource);
    return event;
}

// Sets up an engine with a data folder, two small levels and the project that knows their node
// kinds. The tests make their garages as local variables, so a garage is gone before TearDown
// takes the project and the engine away.
class Garage : public testing::Test
{
protected:
    void SetUp() override
    {
        rig = std::make_unique<worldtest::tEngineRig>("garage");
        ASSERT_NE(rig->gl, nullptr);
        rig->writeData("levels/nodes.json", kNodes);
        rig->writeData("levels/plain.lvl", garageLevel(false, vec3(), 0.0f));
        rig->writeData("levels/turned.lvl", garageLevel(true, vec3(3.0f, 1.0f, -2.0f), 30.0f));
        // Made only after nodes.json is in the data folder. A test that changes the node kinds has
        // to make the project again.
        project = std::make_unique<cResourceProject>("levels/");
    }

    void TearDown() override
    {
        // The reverse order of SetUp, so the project goes while the engine is still there. If
        // SetUp stopped at its assertion, both resets still run, and resetting an empty pointer
        // does nothing.
        project.reset();
        rig.reset();
    }

    std::unique_ptr<cGameWorldBase> makeGarage(const char* level = "levels/plain.lvl")
    {
        // The last argument is how far the lightmap's square reaches from the camera target; the
        // lightmap test passes 12 there to see it apart from the other one.
        return std::make_unique<cGameWorldBase>(level, 34.0f, 34.0f);
    }

    // Also expects the garage to report the event as handled, even when it turns nothing, such as
    // a move before a touch or one of a second finger.
    void send(cGameWorldBase& garage, Tovk::sGuiEvent event)
    {
        EXPECT_TRUE(garage.eventHandler(nullptr, event));
    }

    /// A drag of the first finger from (x0, y0) to (x1, y1), still held.
    void drag(cGameWorldBase& garage, float x0, float y0, float x1, float y1)
    {
        send(garage, touch(Tovk::eGuiEventType::TouchBegin, 0, x0, y0));
        // The move turns the camera at once, in the event handler. The turning speed is worked out
        // only in the next update, so a test that checks the speed calls update after this.
        send(garage, touch(Tovk::eGuiEventType::TouchMove, 0, x1, y1));
    }

    /// The engine's shaders and our default environment, saved in the data folder as `name`.
    void copyEnvironment(const char* name)
    {
        const std::filesystem::path content = std::filesystem::path(DT_SOURCE_DIR) / "Content";
        const std::filesystem::path built = std::filesystem::path(DT_BINARY_DIR) / "content";
        // Also makes "levels", which has to exist before the trees below are copied into it: a
        // recursive copy makes its target folder, but not that folder's parents.
        std::filesystem::create_directories(rig->folders->data() / "levels/environments");
        for (const char* tree : {"engine", "levels/materials", "levels/textures"})
            std::filesystem::copy(built / tree, rig->folders->data() / tree,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        // The file is the default environment whatever the name, so a test can save it under the
        // garage's own environment name and have a valid file with a sun in it.
        std::filesystem::copy(content / "levels/environments/default.env",
                              rig->folders->data() / "levels/environments" / name,
                              std::filesystem::copy_options::overwrite_existing);
    }

    std::unique_ptr<worldtest::tEngineRig> rig;
    std::unique_ptr<cResourceProject> project;
};

} // namespace

// The start point's yaw is taken off the camera's own 35 degrees: the turned level faces 30, which
// leaves 5. The level without a start node falls back to (0, 0.5, 0) and no turn.
TEST_F(Garage, TheCameraStartsTenAwayAtFifteenDegreesFacingTheStartPoint)
{
    struct Case
    {
        const char* level;
        vec3 start;
        float yaw; ///< 35 less the start point's own yaw.
    };
    const Case cases[] = {
        {"levels/plain.lvl", vec3(0.0f, 0.5f, 0.0f), 35.0f},
        {"levels/turned.lvl", vec3(3.0f, 1.0f, -2.0f), 5.0f},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<cGameWorldBase> garage = makeGarage(c.level);
        EXPECT_FLOAT_EQ(garage->getCameraDistance(), 10.0f) << c.level;
        EXPECT_FLOAT_EQ(garage->getCameraPitch(), 15.0f) << c.level;
        EXPECT_NEAR(garage->getCameraYaw(), c.yaw, 1e-3f) << c.level;
        EXPECT_EQ(garage->getCameraYawVelocity(), 0.0f);
        EXPECT_NEAR(garage->getStartPosition().x, c.start.x, 1e-6f);
        EXPECT_NEAR(garage->getStartPosition().y, c.start.y, 1e-6f);
        EXPECT_NEAR(garage->getStartPosition().z, c.start.z, 1e-6f);
        EXPECT_NEAR(garage->getCameraTarget().y, c.start.y + 2.0f, 1e-6f) << "two above the start point";
        EXPECT_NEAR(garage->getCameraTarget().x, c.start.x, 1e-6f);
        EXPECT_EQ(garage->getCameraOffsetX(), 0.0f);
        EXPECT_FLOAT_EQ(garage->getCameraOffsetY(), -0.1f);
        ASSERT_NE(garage->getCamera(), nullptr);
        EXPECT_FLOAT_EQ(garage->getCamera()->getFov(), 60.0f) << "until the first frame";
        // A frame of no time is enough to pass the field of view and the shift on to the camera
        // node, and it moves nothing else.
        garage->update(0.0f);
        EXPECT_FLOAT_EQ(garage->getCamera()->getFov(), 45.0f);
        EXPECT_FLOAT_EQ(garage->getCamera()->getShiftY(), -0.1f);
        EXPECT_EQ(garage->getVehicle(), nullptr) << "nothing shows a vehicle until the menus ask";
    }
}

// Checks that only the finger that began the drag turns the camera, and that the pitch stays from
// 0 to 90. No update is called between the steps, so the angles have to change in the event
// handler itself.
TEST_F(Garage, DraggingTurnsTheCameraByAFifthOfADegreePerUnit)
{
    struct Step
    {
        const char* what;
        int type;
        int finger;
        float x, y;
        float yaw, pitch; ///< After the step.
    };
    using T = Tovk::eGuiEventType::Enum;
    // The steps share one garage, and each goes on from the state the last one left. A fall in y
    // raises the pitch: y from 80 to -500 would add 116 degrees to 19, which is held at 90. The
    // overshoot isn't remembered: after y = 5000 has held the pitch at 0, going back 25 units
    // gives 5 degrees straight away.
    const Step steps[] = {
        {"a move before any touch", T::TouchMove, 0, 500, 500, 35, 15},
        {"touch", T::TouchBegin, 0, 100, 100, 35, 15},
        {"right 50, down 20", T::TouchMove, 0, 150, 80, 45, 19},
        {"a second finger", T::TouchMove, 1, 900, 900, 45, 19},
        {"left 100", T::TouchMove, 0, 50, 80, 25, 19},
        {"down past the top", T::TouchMove, 0, 50, -500, 25, 90},
        {"up past the bottom", T::TouchMove, 0, 50, 5000, 25, 0},
        {"a second finger lifts", T::TouchEnd, 1, 0, 0, 25, 0},
        {"still held: up 25", T::TouchMove, 0, 50, 4975, 25, 5},
        {"release", T::TouchEnd, 0, 50, 4975, 25, 5},
        {"a move after release", T::TouchMove, 0, 500, 500, 25, 5},
    };
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    for (const Step& s : steps)
    {
        send(*garage, touch(s.type, s.finger, s.x, s.y));
        EXPECT_NEAR(garage->getCameraYaw(), s.yaw, 1e-4f) << s.what;
        EXPECT_NEAR(garage->getCameraPitch(), s.pitch, 1e-4f) << s.what;
    }
    EXPECT_FALSE(garage->isDragging());
}

TEST_F(Garage, ReleasedTheCameraCoastsAndSlowsAtFiftyDegreesPerSecondSquared)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    drag(*garage, 100, 100, 150, 100); // 10 degrees in a frame of 0.1 s: 100 degrees per second
    // A frame of 0.1 s takes on the drag's speed in full, while the shorter frames of the
    // slow-frame test take only a part of it.
    garage->update(0.1f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), 100.0f, 1e-3f);
    const float released = garage->getCameraYaw();
    send(*garage, touch(Tovk::eGuiEventType::TouchEnd, 0, 150, 100));

    // Each frame of 0.1 s turns by the speed then slows it by 5: 100, 95, ... 5, then it stands.
    garage->update(0.1f);
    // The turn uses the speed from before the slowing, so the first free frame adds 100 x 0.1 = 10
    // degrees and not 9.5.
    EXPECT_NEAR(garage->getCameraYaw(), released + 10.0f, 1e-3f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), 95.0f, 1e-3f);
    // With the frame above this makes 25. The speed is used up after 20 of them, and the last 5
    // show that the camera then stays still.
    for (int frame = 1; frame < 25; ++frame)
        garage->update(0.1f);
    // 0.1 x (100 + 95 + ... + 5) = 105.
    EXPECT_NEAR(garage->getCameraYaw(), released + 105.0f, 1e-2f);
    EXPECT_EQ(garage->getCameraYawVelocity(), 0.0f);

    // A touch stops it at once; a fast drag is held to 200 degrees per second, either way.
    drag(*garage, 0, 0, -200, 0);
    // 200 units are 40 degrees, which in 0.1 s would be -400 degrees per second, so this reaches
    // the limit.
    garage->update(0.1f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), -200.0f, 1e-3f);
    send(*garage, touch(Tovk::eGuiEventType::TouchEnd, 0, -200, 0));
    // Half the frame time slows by half as much, 2.5, and towards zero: a negative speed goes up.
    garage->update(0.05f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), -197.5f, 1e-3f)
        << "slowing never crosses over to the other side";
}

// The speed follows the drag gradually, so a finger held still before it lifts lets the speed die
// down, and the camera coasts less far.
TEST_F(Garage, ASlowFrameFollowsTheDragOnlyPartly)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    // Frames of 0.02 s: the speed goes a fifth of the way to the drag's 1 degree / 0.02 s = 50 per second.
    drag(*garage, 0, 0, 5, 0); // 1 degree
    garage->update(0.02f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), 0.2f * 50.0f, 1e-3f);
    garage->update(0.02f); // no movement: (0 - 10) x 0.2 more
    EXPECT_NEAR(garage->getCameraYawVelocity(), 8.0f, 1e-3f);
}

TEST_F(Garage, AFrameOfNoTimeNeverMakesTheYawNotANumber)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    drag(*garage, 100, 100, 150, 100);
    // Dividing the movement by the frame time would give 10 / 0, infinity, in this frame, and 0 /
    // 0, not a number, in the next one, which has no movement. Either would stay in the yaw from
    // then on.
    garage->update(0.0f);
    garage->update(0.0f);
    EXPECT_TRUE(std::isfinite(garage->getCameraYawVelocity()));
    // The frames of no time have used up the movement, so this one sees none and its speed is 0,
    // not 100.
    garage->update(0.1f);
    EXPECT_NEAR(garage->getCameraYawVelocity(), 0.0f, 1e-3f)
        << "the drag happened before the timed frame began";
    send(*garage, touch(Tovk::eGuiEventType::TouchMove, 0, 200, 100));
    garage->update(0.0f);
    send(*garage, touch(Tovk::eGuiEventType::TouchEnd, 0, 200, 100));
    garage->update(0.0f);
    garage->update(0.1f);
    EXPECT_TRUE(std::isfinite(garage->getCameraYaw()));
    // The start's 35 plus 10 for each of the two drags of 50 units. Coasting after the release
    // would have added more.
    EXPECT_NEAR(garage->getCameraYaw(), 55.0f, 1e-3f);
}

// A target sets its distance at once, while setCameraParams starts a blend from the current
// distance and offset that only update moves on.
TEST_F(Garage, CameraTargetsSwitchAtOnceAndParametersBlendOverHalfASecond)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage("levels/turned.lvl");
    garage->setCameraTarget(ePanelCameraTarget::WeaponStand);
    EXPECT_FLOAT_EQ(garage->getCameraDistance(), 8.0f);
    EXPECT_FLOAT_EQ(garage->getCameraTarget().x, -17.1f);
    EXPECT_FLOAT_EQ(garage->getCameraTarget().y, 5.53f);
    EXPECT_FLOAT_EQ(garage->getCameraTarget().z, -11.84f);
    // Sent while the stand is the target, so a fall back to the vehicle would show as a distance
    // of 10.
    garage->setCameraTarget(static_cast<ePanelCameraTarget::Enum>(7));
    EXPECT_FLOAT_EQ(garage->getCameraDistance(), 8.0f) << "any other value is the stand";
    garage->setCameraTarget(ePanelCameraTarget::Vehicle);
    EXPECT_FLOAT_EQ(garage->getCameraDistance(), 10.0f);
    // The vehicle's target follows the start point, 1 + 2 = 3 up in this level, while the stand's
    // is a fixed place.
    EXPECT_NEAR(garage->getCameraTarget().y, 3.0f, 1e-6f);

    // Eased in and out: s = 2 t / 0.5; s^2 / 2 up to the middle, 1 - (2 - s)^2 / 2 after it.
    garage->setCameraParams(20.0f, 0.3f);
    struct Frame
    {
        float dt;
        float eased;
    };
    // The times add up to 0.125, 0.25, 0.375 and 0.5 s, so s is 0.5, 1, 1.5 and 2. The distance
    // goes from 10 to 20 through 11.25, 15 and 18.75. The last frame runs past the end and has to
    // stay at 20.
    const Frame frames[] = {{0.125f, 0.125f}, {0.125f, 0.5f}, {0.125f, 0.875f}, {0.125f, 1.0f}, {0.5f, 1.0f}};
    for (const Frame& f : frames)
    {
        garage->update(f.dt);
        EXPECT_NEAR(garage->getCameraDistance(), 10.0f + 10.0f * f.eased, 1e-4f);
        EXPECT_NEAR(garage->getCameraOffsetY(), -0.1f + 0.4f * f.eased, 1e-5f);
    }
    EXPECT_NEAR(garage->getCamera()->getShiftY(), 0.3f, 1e-5f);
    garage->setCameraTarget(ePanelCameraTarget::WeaponStand);
    // If the finished blend still wrote its end value, this frame would put the distance back to
    // 20.
    garage->update(0.1f);
    EXPECT_FLOAT_EQ(garage->getCameraDistance(), 8.0f) << "a finished blend leaves the distance alone";
}

TEST_F(Garage, AWeaponWithoutDataLeavesTheStandEmpty)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    EXPECT_EQ(garage->getWeaponId(), -1) << "no weapon data in this program";
    EXPECT_EQ(garage->getWeaponModel(), nullptr);
    garage->changeWeapon(3);
    EXPECT_EQ(garage->getWeaponId(), -1);
    EXPECT_EQ(garage->getWeaponModel(), nullptr);
}

TEST_F(Garage, TheWeaponStandShowsTheWeaponsModelWithoutItsMuzzleFlashAndBulletMarker)
{
    rig->writeData(cGameData::kWeaponsFile, R"({
        "gun": {"id": 0, "type": "machinegun", "mks": [{"meshname": "gun.r3d", "level": 0}]},
        "bare": {"id": 2, "type": "shotgun"}
    })");
    // The garage isn't handed this object but finds it by itself, and it picks its first weapon
    // while it is made, so the data has to be loaded before makeGarage.
    cGameData data;
    ASSERT_TRUE(data.loadWeapons(cGameData::kWeaponsFile));
    // One box drawn by three meshes of the model, a third of its triangles each.
    float box[] = {-1, -1, -1, 1, -1, -1, 1, 1, -1, -1, 1, -1, -1, -1, 1, 1, -1, 1, 1, 1, 1, -1, 1, 1};
    unsigned indices[] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                          3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2};
    Tovk::cRenderResGeometry geometry("gun.geo", 0);
    geometry.load(8, 36, box, indices, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The meshes start at indices 0, 12 and 24 and take 12 indices, four triangles, each. The two
    // fx and marker names are what the garage has to recognise.
    Tovk::sRenderResModelMeshDesc meshes[] = {
        {"barrel", "", 0, 12, 0, 7, Tovk::eRenderPrimitiveType::Triangles},
        {"fx_muzzle_flash_01", "", 12, 12, 0, 7, Tovk::eRenderPrimitiveType::Triangles},
        {"bulletpos", "", 24, 12, 0, 7, Tovk::eRenderPrimitiveType::Triangles}};
    // Loaded from memory under the same name as the weapon's "meshname", which is how the garage
    // comes to this model. It is declared before the garage, so it outlives it.
    Tovk::cRenderResModel gun("gun.r3d", 0);
    gun.load("gun.geo", meshes, 3);
    ASSERT_TRUE(gun.isLoaded());

    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    EXPECT_EQ(garage->getWeaponId(), 0) << "the first weapon is on the stand from the start";
    auto* model = static_cast<Tovk::cRenderNodeModel*>(garage->getWeaponModel());
    ASSERT_NE(model, nullptr);
    const float* relative = nullptr;
    const float* absolute = nullptr;
    model->getTransformMatrices(&relative, &absolute);
    ASSERT_NE(absolute, nullptr);
    // The matrix keeps its translation in elements 12 to 14. They are the same numbers as the
    // camera's weapon stand target, so the camera looks at the weapon's origin.
    EXPECT_FLOAT_EQ(absolute[12], -17.1f);
    EXPECT_FLOAT_EQ(absolute[13], 5.53f);
    EXPECT_FLOAT_EQ(absolute[14], -11.84f);
    EXPECT_FLOAT_EQ(absolute[0], 1.0f) << "unturned and unscaled";
    std::map<std::string, bool> visible;
    // The extra meshes are hidden, not removed: the model still lists three, and the lowest flag
    // bit tells which are shown.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model->getHandle(), true))
        visible[model->getMeshName(mesh)] = (r3dGetNodeFlags(mesh) & 1) != 0;
    using tVisible = std::map<std::string, bool>;
    EXPECT_EQ(visible, (tVisible{{"barrel", true}, {"fx_muzzle_flash_01", false}, {"bulletpos", false}}));

    // A known weapon without "mks" keeps its id but has no model, so the gun's has to go. The
    // unknown id 9 further down resets the id to -1 as well.
    garage->changeWeapon(2);
    EXPECT_EQ(garage->getWeaponId(), 2) << "a weapon without models still stands";
    EXPECT_EQ(garage->getWeaponModel(), nullptr);
    garage->changeWeapon(9);
    EXPECT_EQ(garage->getWeaponId(), -1);
    EXPECT_EQ(garage->getWeaponModel(), nullptr);
}

TEST_F(Garage, ItsViewportTakesInputInTheGuiTreeUntilTheWorldGoes)
{
    auto* root = new Tovk::cWidget();
    // The root has to be in place before the garage is made, because the garage hangs its viewport
    // under it then; the count of children shows this.
    Tovk::cGuiManager::mSingleton->setRootWidget(root);
    const size_t before = root->getChildren().size();
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    Tovk::cViewport3D* viewport = garage->getViewport();
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->getCamera(), garage->getCamera());
    EXPECT_TRUE(viewport->isStateEnabled(Tovk::eWidgetFlags::Active));
    ASSERT_EQ(root->getChildren().size(), before + 1);

    Tovk::sGuiEvent begin = touch(Tovk::eGuiEventType::TouchBegin, 0, 10, 10);
    Tovk::sGuiEvent move = touch(Tovk::eGuiEventType::TouchMove, 0, 60, 10);
    EXPECT_TRUE(viewport->_handleEvent(begin));
    EXPECT_TRUE(viewport->_handleEvent(move));
    // 50 units to the right are 10 degrees on top of the starting 35. The events went in through
    // the viewport, not through the garage's own handler.
    EXPECT_NEAR(garage->getCameraYaw(), 45.0f, 1e-4f) << "the viewport's events reach the world";

    Tovk::cFileWatcher* watcher = rig->engine->getFileWatcher();
    ASSERT_NE(watcher, nullptr);
    // Counted while the garage is still listening, so its end has to bring the number down by
    // exactly one.
    const size_t listeners = watcher->getChangedFileDelegateCount();
    garage.reset();
    EXPECT_EQ(root->getChildren().size(), before);
    EXPECT_EQ(watcher->getChangedFileDelegateCount(), listeners - 1)
        << "no reload reaches a world that is gone";
}

// Has no expectation after the last step: it passes if the garage can be destroyed after the root
// that held its viewport was replaced. Deleting the viewport twice would crash here.
TEST_F(Garage, AViewportTheGuiTreeDroppedFirstIsLeftAlone)
{
    Tovk::cGuiManager::mSingleton->setRootWidget(new Tovk::cWidget());
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    ASSERT_NE(garage->getViewport(), nullptr);
    Tovk::cGuiManager::mSingleton->setRootWidget(new Tovk::cWidget());
    garage.reset(); // the viewport went with the old tree, or goes now: either way only once
}

TEST_F(Garage, ANewLevelOfDetailRebuildsTheEnvironmentAndTakesItsSun)
{
    copyEnvironment("default.env");
    // Declared before the garage, which reads "LevelOfDetail" from it without being given it.
    Tovk::cConfig config("garage-config.dat", "garage");
    config.setInt("LevelOfDetail", 1);

    std::unique_ptr<cGameWorldBase> garage = makeGarage(); // its level names an environment that is missing
    EXPECT_EQ(garage->getSunLight(), nullptr);
    // Naming the environment builds nothing yet. This lets the next update show that an unchanged
    // level of detail leaves the environment alone.
    garage->getLevel()->setEnvironmentName("default.env");
    garage->update(0.1f);
    EXPECT_EQ(garage->getSunLight(), nullptr) << "the same level of detail: nothing is rebuilt";

    config.setInt("LevelOfDetail", 3);
    garage->update(0.1f);
    ASSERT_NE(garage->getLevel()->getSunRenderNode(), nullptr) << "the environment was made again";
    // The rebuild gives the level a new sun node, so the garage has to take over that pointer
    // instead of keeping its earlier one.
    EXPECT_EQ(garage->getSunLight(), garage->getLevel()->getSunRenderNode());
}

TEST_F(Garage, TheEffectBurstsThreeAboveTheStartPointAndGoesWhenPlayed)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage("levels/turned.lvl");
    const size_t before = garage->getActors().size();
    garage->spawnEffect();
    ASSERT_EQ(garage->getActors().size(), before + 1);
    // A new actor is added at the end of the list, so the last one is the effect.
    auto* effect = dynamic_cast<Tovk::cActorParticle*>(garage->getActors().back().get());
    ASSERT_NE(effect, nullptr);
    EXPECT_NEAR(effect->getPosition().x, 3.0f, 1e-6f);
    EXPECT_NEAR(effect->getPosition().y, 4.0f, 1e-6f);
    EXPECT_NEAR(effect->getPosition().z, -2.0f, 1e-6f);
    EXPECT_EQ(effect->getEffectFilename(), "particles/demolution.mote");
    EXPECT_EQ(effect->getMaterialFilename(), "particle.material");
    EXPECT_TRUE(effect->getRemoveOnFinish());
}

TEST_F(Garage, AChangedGarageEnvironmentRemakesTheSunOnlyFromTheThirdLevelOfDetailOn)
{
    copyEnvironment("garage.env");
    Tovk::cConfig config("garage-config.dat", "garage");
    struct Case
    {
        int levelOfDetail;
        bool sun;
    };
    // 2 and 3 are the two sides of the limit. Below it the reload leaves no sun at all, neither
    // the level's nor one of the garage's own.
    const Case cases[] = {{0, false}, {2, false}, {3, true}, {4, true}};
    for (const Case& c : cases)
    {
        config.setInt("LevelOfDetail", c.levelOfDetail);
        std::unique_ptr<cGameWorldBase> garage = makeGarage();
        garage->getLevel()->setEnvironmentName("garage.env");
        // Builds the level's sun first, so that the check after the reload can see it go.
        garage->getLevel()->createEnvironment();
        ASSERT_NE(garage->getLevel()->getSunRenderNode(), nullptr);

        garage->reloadResource("levels/environments/garage.env");
        EXPECT_EQ(garage->getLevel()->getSunRenderNode(), nullptr)
            << "the level's sun makes way; level of detail " << c.levelOfDetail;
        EXPECT_EQ(garage->getSunLight() != nullptr, c.sun) << "level of detail " << c.levelOfDetail;
        garage->update(0.1f); // the sun it shows is drawn with, or the missing one skipped
    }
}

TEST_F(Garage, AChangedCarStandsOnTheStartPointAndTakesThePlaceOfTheOneBefore)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage("levels/turned.lvl");
    garage->changeCar(4, true);
    cActorGarageVehicle* first = garage->getVehicle();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(garage->getVehicleId(), 4);
    // Without a wheel description the wheel bottoms lie 0.8 x a rest length of 1 plus a radius of 1
    // below the body, so the body stands 1.8 above the start point (3, 1, -2).
    const vec3 at = first->getPosition();
    EXPECT_NEAR(at.x, 3.0f, 1e-5f);
    EXPECT_NEAR(at.y, 1.0f + 1.8f, 1e-5f);
    EXPECT_NEAR(at.z, -2.0f, 1e-5f);
    const quat turn = first->getOrientation();
    const quat start = garage->getStartOrientation();
    // A quaternion and its negative are the same turn, so the dot product of equal orientations is
    // 1 or -1, and the absolute value accepts both.
    EXPECT_NEAR(std::fabs(turn.x * start.x + turn.y * start.y + turn.z * start.z + turn.w * start.w), 1.0f,
                1e-5f)
        << "facing the way the start point faces";

    garage->changeCar(5, false);
    cActorGarageVehicle* second = garage->getVehicle();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    bool released = false;
    // The old car isn't destroyed at once but kept among the released actors. Only the pointers
    // are compared, and this is done before the next update.
    for (const auto& actor : garage->getReleasedActors())
        released = released || actor.get() == first;
    EXPECT_TRUE(released) << "the car shown before leaves the world";
    garage->applyCarTuning(true);
    garage->update(1.0f / 60.0f);
    // Neither the tuning nor the frame may put another vehicle in place of the one just chosen.
    EXPECT_EQ(garage->getVehicle(), second);
}

// Sends paths that the garage doesn't show, an empty one and a null pointer, and expects them to
// change nothing. Then it sends two that the garage does follow and checks that each remakes only
// its own part.
TEST_F(Garage, ReloadsFollowOnlyTheFilesTheGarageShows)
{
    std::unique_ptr<cGameWorldBase> garage = makeGarage("levels/turned.lvl");
    const float yaw = garage->getCameraYaw();
    for (const char* path :
         {"vehicles/weapons.json", "levels/environments/default.env", "models/other.r3d", ""})
        garage->reloadResource(path);
    garage->reloadResource(nullptr);
    EXPECT_EQ(garage->getGarageModel(), nullptr);
    EXPECT_EQ(garage->getSunLight(), nullptr);

    garage->reloadResource("vehicles/vehicles.json");
    EXPECT_EQ(garage->getVehicleId(), 0) << "the same vehicle is shown again";
    EXPECT_EQ(garage->getWeaponId(), -1) << "and nothing else changes";
    EXPECT_FLOAT_EQ(garage->getCameraYaw(), yaw);

    garage->reloadResource("models/garage/garage.r3d");
    EXPECT_NE(garage->getGarageModel(), nullptr) << "the garage model is made from the changed file";
}

TEST_F(Garage, SaysWhichOfItsShadowReceivingMaterialsIsMissing)
{
    // Started before the garage is made, because the messages come while it is being made.
    testing::internal::CaptureStderr();
    std::unique_ptr<cGameWorldBase> garage = makeGarage();
    const std::string logged = testing::internal::GetCapturedStderr();
    // Both lines have to be there: the first missing material mustn't end the search for the
    // second.
    for (const char* line :
         {"'Ground_Receive_Shadow' material is not found in 'models/Garage/Garage_Big.r3d'",
          "'Metal_Receive_Shadow' material is not found in 'models/Garage/Garage_Big.r3d'"})
        EXPECT_NE(logged.find(line), std::string::npos) << logged;
}

TEST_F(Garage, OfTheLevelsNodesOnlyTheActorsAreMade)
{
    // The project holds the node kinds it read earlier, so it is dropped and made again around the
    // new nodes.json. That file no longer knows "playerStartPos", and the level below has no such
    // node.
    project.reset();
    rig->writeData("levels/nodes.json", R"({"name_prefix": "t/", "props": {
        "crate": {"type": "mesh", "RenderModelFilename": "box.r3d"},
        "post": {"class": "cActorMesh", "RenderModelFilename": "tall.r3d"}}})");
    project = std::make_unique<cResourceProject>("levels/");
    // Next uid 3; one crate (uid 1) at (4, 0, 0) and one post (uid 2) at (-4, 0, 0), unturned.
    tBytes nodes;
    nodes.u32(3);
    // The kind is named with its prefix, "t/" and "crate". The three zeros after the position are
    // the packed x, y and z, which leave 1 for w: no turn.
    nodes.i32(1).str("t/crate").u32(1).f32(4).f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).u32(0);
    nodes.i32(1).str("t/post").u32(2).f32(-4).f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).u32(0);
    nodes.i32(0);
    tBytes file;
    file.chunk("LVLH", tBytes().i32(10)).chunk("NODE", nodes).chunk("ENVI", tBytes().str("none.env"));
    rig->writeData("levels/yard.lvl", file.bytes());

    std::unique_ptr<cGameWorldBase> garage = makeGarage("levels/yard.lvl");
    ASSERT_EQ(garage->getLevel()->getNodeCount(), 2);
    cNode_Mesh* crate = nullptr;
    cNode_Actor* post = nullptr;
    for (const Tovk::shared_ptr<cNode>& node : garage->getLevel()->getNodes())
    {
        // The type decides the cast, since a static_cast checks nothing at run time.
        if (node->getType() == eNodeType::Mesh)
            crate = static_cast<cNode_Mesh*>(node.get());
        else if (node->getType() == eNodeType::Actor)
            post = static_cast<cNode_Actor*>(node.get());
    }
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(post, nullptr);
    // The mesh node is still loaded and counted, but it gets nothing to draw, while the actor
    // node's actor is made and belongs to this world.
    EXPECT_EQ(crate->getRenderNode(), nullptr) << "the garage draws its own set";
    ASSERT_NE(post->getActor(), nullptr);
    EXPECT_EQ(post->getActor()->getWorld(), garage.get());
    EXPECT_EQ(garage->getStartPosition().x, 0.0f) << "no start point: the default one";
    EXPECT_FLOAT_EQ(garage->getStartPosition().y, 0.5f);
    EXPECT_NEAR(garage->getCameraYaw(), 35.0f, 1e-4f);
}

TEST_F(Garage, EachFrameFitsTheLightmapAroundTheTargetAndAdvancesTheSceneTime)
{
    copyEnvironment("default.env");
    // Made before the garage, which fits it in update without being handed it.
    cLightmapper lightmapper;
    std::unique_ptr<cGameWorldBase> garage =
        std::make_unique<cGameWorldBase>("levels/turned.lvl", 34.0f, 12.0f);
    garage->getLevel()->setEnvironmentName("default.env");
    garage->getLevel()->createEnvironment(); // loads the scene's global material

    // The target stands 2 above the start point (3, 1, -2); the square reaches 12 from it each way.
    garage->update(0.1f);
    // The order is least x, least z, greatest x, greatest z: -9, -14, 15 and 10. The pointer is
    // fetched once and read again after the second frame, so it has to point at the lightmapper's
    // live values.
    const float* area = lightmapper.getArea();
    EXPECT_NEAR(area[0], 3.0f - 12.0f, 1e-5f);
    EXPECT_NEAR(area[1], -2.0f - 12.0f, 1e-5f);
    EXPECT_NEAR(area[2], 3.0f + 12.0f, 1e-5f);
    EXPECT_NEAR(area[3], -2.0f + 12.0f, 1e-5f);
    garage->setCameraTarget(ePanelCameraTarget::WeaponStand);
    garage->update(0.25f);
    EXPECT_NEAR(area[0], -17.1f - 12.0f, 1e-4f) << "it follows the target";
    EXPECT_NEAR(area[3], -11.84f + 12.0f, 1e-4f);

    // Opens the global material by name, and so sees the values the garage's frames have written
    // to it.
    Tovk::cRenderResMaterial global("renderWorldGlobal.material", 0);
    ASSERT_TRUE(global.isLoaded());
    // The last three start at 1, so finding 0 in them proves that getUniform filled them in.
    float time = 0.0f, b = 1.0f, c = 1.0f, d = 1.0f;
    ASSERT_TRUE(global.getUniform("uview_time", &time, &b, &c, &d));
    // The frame times are added up, 0.1 + 0.25; a time set from the last frame alone would be
    // 0.25.
    EXPECT_NEAR(time, 0.35f, 1e-6f) << "the seconds of both frames";
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(d, 0.0f);
}
