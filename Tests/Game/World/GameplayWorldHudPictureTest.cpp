// Pictures of the drive on the test ground: the HUD over the driving car, and the pause menu over the
// paused world; both go to <build>/Tests/pictures/.

#include "Support/GameplayWorldRig.h"

#include "Core/gui/fonts/cFont.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/render/cGuiMaterial.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cWidget.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenPixels.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using testsupport::GameplayWorldRig;

} // namespace

TEST(GameplayHudPicture, TheHudStandsOverTheDriveAndThePauseMenuOverThePausedWorld)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("hud-picture");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    const testsupport::GuiLook look;
    // The default layout, as a first start's progress has it.
    rig.userData->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    rig.steps(5);
    rig.key(Tovk::eGuiEventType::KeyDown, 293); // Up: the car drives off.
    rig.steps(240);
    rig.key(Tovk::eGuiEventType::KeyUp, 293);
    EXPECT_EQ(world.getPlayState(), ePlayState::Running);

    Tovk::cDockLayout* hud = rig.hud();
    ASSERT_NE(hud, nullptr);
    Tovk::cWidget* pause = hud->getChildByTag(cGameWorldApocalypse::kTagPauseButton);
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isVisibleRec());

    const testsupport::ScreenPixels drive = testsupport::shootRig(rig, "hud_drive");
    ASSERT_EQ(drive.width, GameplayWorldRig::kWindowWidth);
    ASSERT_EQ(drive.height, GameplayWorldRig::kWindowHeight);
    // The brake pedal's red face, left of its cream glyph, where the player's layout puts the brake.
    const Tovk::vec2 brake =
        cUserData::mSingleton->getControlButtonPosition(eControlScheme::Custom, eControlButtons::Brake);
    const Tovk::sGuiVec2 onFace = hud->convertToWorldSpace({brake.x - 40.0f, brake.y});
    ASSERT_TRUE(onFace.x >= 0.0f && onFace.x < float(drive.width) && onFace.y >= 0.0f &&
                onFace.y < float(drive.height))
        << onFace.x << ", " << onFace.y;
    const unsigned char* face = drive.at(onFace);
    EXPECT_GT(int(face[0]), int(face[1]) + 60) << int(face[0]) << " " << int(face[1]) << " " << int(face[2]);
    EXPECT_GT(int(face[0]), int(face[2]) + 60);

    world.pauseGame(true);
    rig.steps(20);
    EXPECT_TRUE(world.isPaused());
    const testsupport::ScreenPixels menu = testsupport::shootRig(rig, "pause_menu");
    ASSERT_EQ(menu.rgba.size(), drive.rgba.size());
    // The menu covers the drive: the picture differs from the one before.
    int differing = 0;
    for (std::size_t i = 0; i + 4 <= menu.rgba.size(); i += 4 * 613)
        if (std::memcmp(&menu.rgba[i], &drive.rgba[i], 3) != 0)
            ++differing;
    EXPECT_GT(differing, 200);

    world.resumeGame();
    EXPECT_FALSE(world.isPaused());
}
