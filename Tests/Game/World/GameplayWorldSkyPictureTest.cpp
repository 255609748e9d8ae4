// The sky over the drive on the test ground, drawn by the gameplay world's own camera and pipeline into
// a target with an alpha channel, as a phone's screen has: looking across the map from its sunward
// edge, away from the low sun. The picture goes to <build>/Tests/pictures/drive_sky.png.

#include "Support/GameplayWorldRig.h"

#include "Core/math/matrix4.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Game/Level/cLevel.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/r3d.h"

#include "Support/CameraPicture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{

using testsupport::GameplayWorldRig;

constexpr int kWidth = 480;
constexpr int kHeight = 320;

// The test ground's dusk: fog c88a6a, ambient top 5e5468.
constexpr std::array<float, 3> kFog = {200.0f, 138.0f, 106.0f};
constexpr std::array<float, 3> kAmbientTop = {94.0f, 84.0f, 104.0f};

/// The camera at `eye` looking level along the horizontal direction (dx, dz); it looks along its own -z.
Tovk::matrix4 levelView(float x, float y, float z, float dx, float dz)
{
    const float length = std::sqrt(dx * dx + dz * dz);
    dx /= length;
    dz /= length;
    const float m[16] = {-dz, 0.0f, dx, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, -dx, 0.0f, -dz, 0.0f, x, y, z, 1.0f};
    return Tovk::matrix4(m);
}

float channelDistance(const std::array<int, 4>& pixel, const std::array<float, 3>& colour)
{
    float worst = 0.0f;
    for (int c = 0; c < 3; ++c)
        worst = std::max(worst, std::fabs(float(pixel[c]) - colour[c]));
    return worst;
}

} // namespace

TEST(GameplaySkyPicture, TheDrivesSkyIsAnOpaqueDuskThatTheFarGroundFadesInto)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    GameplayWorldRig rig("sky-picture");
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    rig.steps(5);
    Tovk::cRenderNodeCamera* camera = world.getCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(world.getLevel(), nullptr);
    Tovk::cRenderNodeLight* sun = world.getLevel()->getSunRenderNode();
    ASSERT_NE(sun, nullptr) << "the level's environment is set up";

    // The sun shines along its node's -z, so the node's z axis points at it.
    const float* absolute = nullptr;
    sun->getTransformMatrices(nullptr, &absolute);
    ASSERT_NE(absolute, nullptr);
    const float toSunX = absolute[8];
    const float toSunZ = absolute[10];
    const float across = std::sqrt(toSunX * toSunX + toSunZ * toSunZ);
    ASSERT_GT(across, 0.5f) << "a low sun";
    // From 240 out on the sun's side and 60 above the ground, over every hill, across the map: the far
    // side of the dome lies 1040 away, beyond the camera's far plane.
    const float eyeX = 240.0f * toSunX / across;
    const float eyeZ = 240.0f * toSunZ / across;
    const float eyeY = world.getGroundHeight(eyeX, eyeZ) + 60.0f;
    camera->setViewTransform(levelView(eyeX, eyeY, eyeZ, -toSunX, -toSunZ));
    const testsupport::CameraPicture picture = testsupport::drawCamera(*camera, "drive-sky", kWidth, kHeight);
    picture.writePng("drive_sky");
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);

    int clear = 0;
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] != 255)
            ++clear;
    EXPECT_EQ(clear, 0) << "every pixel reaches the screen opaque, the sky's too";

    // The top row looks 30 degrees up, half-way up the dome: the fog colour blended towards the ambient
    // top by 0.5^0.45 = 0.732, away from the sun's glow.
    std::array<float, 3> high{};
    for (int c = 0; c < 3; ++c)
        high[c] = kFog[c] + 0.732f * (kAmbientTop[c] - kFog[c]);
    const std::array<int, 4> top = picture.at(kWidth / 2, kHeight - 1);
    EXPECT_LT(channelDistance(top, high), 6.0f)
        << "high sky: " << int(top[0]) << " " << int(top[1]) << " " << int(top[2]);
    EXPECT_GT(int(top[0]), int(top[1])) << "a warm dusk";

    // Level with the eye the dome takes the fog colour, the colour that the ground fades into at the fog's
    // distance: the row just under the horizon line, all the way across, since from 60 up the ground
    // lies lower.
    int off = 0;
    for (int x = 0; x < kWidth; ++x)
        if (channelDistance(picture.at(x, kHeight / 2 - 1), kFog) > 4.0f)
            ++off;
    EXPECT_EQ(off, 0) << "the horizon: " << int(picture.at(0, kHeight / 2 - 1)[0]) << " "
                      << int(picture.at(0, kHeight / 2 - 1)[1]) << " "
                      << int(picture.at(0, kHeight / 2 - 1)[2]);
}
