// A picture of a tracer in flight across the drive on the test ground, drawn by the gameplay world's own
// camera and pipeline; it goes to <build>/Tests/pictures/tracer.png.

#include "Support/GameplayWorldRig.h"

#include "Core/render/cRenderNodeCamera.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/RigPicture.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using testsupport::GameplayWorldRig;
using Tovk::vec3;

/// Pixels within a few steps of an 8-bit colour.
int countNear(const testsupport::ScreenPixels& pixels, int r, int g, int b)
{
    int count = 0;
    for (std::size_t i = 0; i + 3 < pixels.rgba.size(); i += 4)
        if (std::abs(int(pixels.rgba[i]) - r) <= 6 && std::abs(int(pixels.rgba[i + 1]) - g) <= 6 &&
            std::abs(int(pixels.rgba[i + 2]) - b) <= 6)
            ++count;
    return count;
}

} // namespace

// The vehicle weapon's tracer colour (1, 0.74, 0) is drawn unlit, so its pixels read (255, 189, 0)
// and not black.
TEST(GameplayCombatPicture, ATracerDrawsInTheColourItWasGiven)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("tracer-picture");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    rig.steps(30);

    const testsupport::ScreenPixels before = testsupport::shootRig(rig, "tracer_before");
    ASSERT_FALSE(before.rgba.empty());

    Tovk::cRenderNodeCamera* camera = world.getCamera();
    ASSERT_NE(camera, nullptr);
    const vec3 forward = (vec3() - camera->getEyeDir()).normalized();
    const vec3 side = forward.cross(camera->getEyeUpDir()).normalized();
    const vec3 centre = camera->getEyePos() + 12.0f * forward;
    // A tracer that has flown and gone before, as in a drive where the weapon keeps firing.
    world.addBulletTrail(centre - 6.0f * side, centre + 6.0f * side, 0.0f, vec3(1.0f, 0.74f, 0.0f));
    rig.steps(30);
    // Long enough that it is still crossing the view when the screenshot's frame is drawn.
    world.addBulletTrail(centre - 6.0f * side, centre + 80.0f * side, 0.0f, vec3(1.0f, 0.74f, 0.0f));

    const testsupport::ScreenPixels after = testsupport::shootRig(rig, "tracer");
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    const int orange = countNear(after, 255, 189, 0) - countNear(before, 255, 189, 0);
    const int black = countNear(after, 0, 0, 0) - countNear(before, 0, 0, 0);
    // A prism 1.5 long and 0.25 wide 12 units away covers well over a thousand pixels.
    EXPECT_GT(orange, 400) << "black pixels gained: " << black;
    EXPECT_LT(black, 100);
}
