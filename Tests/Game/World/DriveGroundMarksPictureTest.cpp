// The marks on the ground of a drive, through the world's own pipeline: the scorch an explosion
// leaves in the terrain's lightmap and a blood stain among the decals, each where the world put it,
// beside the car's own blob shadow. No walkers stand about: they wander, and one that reaches the
// car knocks it, and the camera with it, aside. The pictures before and after go to
// <build>/Tests/pictures/.

#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/eExplosionParticleType.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using testsupport::GameplayWorldRig;
using testsupport::ScreenPixels;
using Tovk::vec3;

constexpr int kPatch = 3;        ///< Pixels on each side of a mark whose mean brightness is compared.
constexpr int kFadeFrames = 300; ///< The blast's fire and smoke are gone after five seconds.
/// Mean brightness (0..255) the scorch takes off the ground: the lightmap puts the ground in its baked
/// shade, about a third darker than in the sun here.
constexpr int kDarker = 15;
/// How far blood's red outweighs the green of the grass under it (0..255).
constexpr int kRedder = 20;
constexpr int kSameGround = 8;      ///< How far open ground may drift between the two pictures.
constexpr unsigned kRed = 0xA02020; ///< Blood's colour, 0xRRGGBB.

/// Where a world point shows in the rig's picture, rows from the top; false off the picture.
bool onScreen(cGameWorldFreeRoam& world, const vec3& point, int& x, int& y)
{
    float sx = 0.0f;
    float sy = 0.0f;
    if (!world.getCamera()->project(point.x, point.y, point.z, &sx, &sy))
        return false;
    x = int(sx * float(GameplayWorldRig::kWindowWidth));
    y = int((1.0f - sy) * float(GameplayWorldRig::kWindowHeight));
    return x >= kPatch && y >= kPatch && x < int(GameplayWorldRig::kWindowWidth) - kPatch &&
           y < int(GameplayWorldRig::kWindowHeight) - kPatch;
}

/// The mean of `value` (of a pixel's red, green and blue) over the patch around (x, y).
template <class Value> int patchMean(const ScreenPixels& picture, int x, int y, Value value)
{
    int sum = 0;
    int count = 0;
    for (int dy = -kPatch; dy <= kPatch; ++dy)
        for (int dx = -kPatch; dx <= kPatch; ++dx)
        {
            const unsigned char* p =
                &picture.rgba[(std::size_t(y + dy) * picture.width + std::size_t(x + dx)) * 4];
            sum += value(p[0], p[1], p[2]);
            ++count;
        }
    return sum / count;
}

/// The mean of red, green and blue over the patch around (x, y).
int patchBrightness(const ScreenPixels& picture, int x, int y)
{
    return patchMean(picture, x, y, [](int r, int g, int b) { return (r + g + b) / 3; });
}

/// The mean of red less green over the patch around (x, y): below 0 on grass, above on blood.
int patchRedness(const ScreenPixels& picture, int x, int y)
{
    return patchMean(picture, x, y, [](int r, int g, int) { return r - g; });
}

/// A point of the ground `ahead` units in front of the camera and `aside` units to its right.
vec3 groundBeforeCamera(cGameWorldFreeRoam& world, float ahead, float aside)
{
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    vec3 flat(axes.forward.x, 0.0f, axes.forward.z);
    flat = flat.normalized();
    const vec3 right(-flat.z, 0.0f, flat.x);
    const vec3 car = world.getPlayerVehicle(0)->getPosition();
    const vec3 at = car + flat * ahead + right * aside;
    return vec3(at.x, world.getGroundHeight(at.x, at.z), at.z);
}

/// Frames of the game, each handed to the graphics layer as the game's loop does.
void drawFrames(GameplayWorldRig& rig, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        rig.step();
        bgfx::frame();
    }
}

} // namespace

// The scorch lies off the lightmap's middle, so a map read upside down or shifted would darken other
// ground than the blast's; the stain tests the decals' own pass. Open ground between them must look
// as it did, which also shows that the camera stood still.
TEST(DriveGroundMarksPicture, AScorchDarkensAndABloodStainReddensTheGroundWhereTheyLie)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("groundmarks");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    ASSERT_NE(world.getPlayerVehicle(0), nullptr);
    ASSERT_NE(world.getCamera(), nullptr);
    ASSERT_NE(cLightmapper::mSingleton, nullptr);
    drawFrames(rig, 60);

    const vec3 scorch = groundBeforeCamera(world, -1.0f, -5.0f);
    const vec3 stain = groundBeforeCamera(world, -1.0f, 4.0f);
    const vec3 open = groundBeforeCamera(world, -3.0f, 0.0f);
    int marks[3][2];
    // The stain lies a little above the ground it is given, where it shows.
    const vec3 points[3] = {scorch, stain + vec3(0.0f, cLightmapper::kDecalLift, 0.0f), open};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(onScreen(world, points[i], marks[i][0], marks[i][1])) << "mark " << i;
    const ScreenPixels before = testsupport::shootRig(rig, "groundmarks_before");
    ASSERT_FALSE(before.rgba.empty());

    world.explosionOccured(scorch, 0.0f, 0.0f, 0, eExplosionParticleType::Small, true);
    const int blood = cLightmapper::mSingleton->createDecal("Blood_A", kRed);
    ASSERT_GE(blood, 0);
    cLightmapper::mSingleton->updateDecal(blood, stain, vec3(0.0f, 0.0f, 1.0f), 1.0f);
    drawFrames(rig, kFadeFrames);
    const ScreenPixels after = testsupport::shootRig(rig, "groundmarks_after");
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    EXPECT_LT(patchBrightness(after, marks[0][0], marks[0][1]) + kDarker,
              patchBrightness(before, marks[0][0], marks[0][1]))
        << "the scorch";
    EXPECT_LT(patchRedness(before, marks[1][0], marks[1][1]), 0) << "grass before the stain";
    EXPECT_GT(patchRedness(after, marks[1][0], marks[1][1]), kRedder) << "the stain, red as it was made";
    EXPECT_NEAR(patchBrightness(after, marks[2][0], marks[2][1]),
                patchBrightness(before, marks[2][0], marks[2][1]), kSameGround)
        << "open ground between them";
    cLightmapper::mSingleton->destroyDecal(blood);
}
