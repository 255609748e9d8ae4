// A picture of the garage scene: a small level written by the level tool, with a sandy yard round
// the start point between two hills, seen through the garage camera as the first frames leave it.

#include "WorldTestClasses.h"

#include "Core/gui/manager/sGuiEvent.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Game/Level/cResourceProject.h"
#include "Game/World/cGameWorldBase.h"
#include "r3d-bgfx/r3d.h"

#include "Support/CameraPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

const char* const kGarageLevel = R"({
    "environment": "default.env",
    "nodes": [ { "template": "playerStartPos", "position": [0, 0.5, 0], "yaw": 20 } ],
    "terrain": {
        "size": 65,
        "cell": 1.0,
        "base": 0.0,
        "hills": [
            { "x": -14, "z": -12, "radius": 12, "height": 5 },
            { "x": 16, "z": 8, "radius": 9, "height": 3 }
        ],
        "flats": [ { "x": 0, "z": 0, "radius": 6, "margin": 3, "height": 0.5, "material": "sand" } ],
        "materials": {
            "grass": { "tile": 0, "colour": [86, 122, 52] },
            "sand": { "tile": 1, "colour": [196, 176, 128] }
        },
        "paint": { "ground": "grass" },
        "water": -2.0
    }
})";

constexpr int kWidth = 480;
constexpr int kHeight = 320;

} // namespace

TEST(GaragePicture, TheCameraLooksDownAtTheYardFromTenAway)
{
    worldtest::tEngineRig rig("garage-picture");
    ASSERT_NE(rig.gl, nullptr);
    const fs::path content = fs::path(DT_BINARY_DIR) / "content";
    // The renderer's content and the game's levels and models as the build makes them, where the game's
    // data folder has them.
    for (const char* tree : {"engine", "levels", "models"})
        fs::copy(content / tree, rig.folders->data() / tree,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path description = rig.folders->root() / "garage.level.json";
    rig.writeData("../garage.level.json", kGarageLevel);
    const std::string command = std::string(DT_BINARY_DIR) + "/Tools/levelwrite " + description.string() +
                                " " + (rig.folders->data() / "levels/garage.lvl").string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    cResourceProject project("levels/");
    cGameWorldBase garage("levels/garage.lvl", 34.0f, 34.0f);
    EXPECT_NEAR(garage.getCameraYaw(), 15.0f, 1e-3f);
    for (int frame = 0; frame < 3; ++frame)
    {
        garage.update(1.0f / 60.0f);
        // The engine's frame loads what was asked for since the last one.
        while (!Tovk::cRenderRoot::mSingleton->loadResources(1.0f))
        {
        }
    }

    testsupport::CameraPicture picture =
        testsupport::drawCamera(*garage.getCamera(), "garage-picture", kWidth, kHeight);
    picture.writePng("garage-yard");
    // Looking down at 15 degrees from ten away, the camera sees the sandy yard below the target
    // across the bottom, the grass beyond it and, above the far edge of the map, the blue of the sky.
    const std::array<int, 4> yard = picture.at(kWidth / 2, kHeight / 8);
    const std::array<int, 4> grass = picture.at(kWidth / 2, kHeight * 65 / 100);
    const std::array<int, 4> sky = picture.at(kWidth / 2, kHeight - 4);
    EXPECT_GT(yard[0] + yard[1] + yard[2], grass[0] + grass[1] + grass[2])
        << "sand: " << yard[0] << " " << yard[1] << " " << yard[2];
    EXPECT_GT(yard[0], yard[2]) << "yellowish";
    EXPECT_GT(grass[1], grass[0]) << "grass: " << grass[0] << " " << grass[1] << " " << grass[2];
    EXPECT_GT(grass[1], grass[2]);
    EXPECT_GT(sky[2], sky[0]) << "sky: " << sky[0] << " " << sky[1] << " " << sky[2];
    EXPECT_NE(sky, grass);

    // Dragged 450 units to the right the camera has gone a quarter round the yard, to its west
    // side, and looks east at the smaller hill.
    Tovk::sGuiEvent begin;
    begin.type = Tovk::eGuiEventType::TouchBegin;
    begin.setFloat(1, 0.0f);
    garage.eventHandler(nullptr, begin);
    Tovk::sGuiEvent move = begin;
    move.type = Tovk::eGuiEventType::TouchMove;
    move.setFloat(1, 450.0f);
    garage.eventHandler(nullptr, move);
    EXPECT_NEAR(garage.getCameraYaw(), 105.0f, 1e-3f);
    garage.update(1.0f / 60.0f);
    testsupport::CameraPicture turned =
        testsupport::drawCamera(*garage.getCamera(), "garage-picture-turned", kWidth, kHeight);
    turned.writePng("garage-yard-turned");
    EXPECT_NE(turned.rgba, picture.rgba);
}
