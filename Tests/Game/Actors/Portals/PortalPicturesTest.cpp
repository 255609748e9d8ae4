// Pictures of the portals and mission spots in the drive, written to <build>/Tests/pictures/portals/:
// a challenge circle and a mission spot seen from the car, the challenge panel with its first-time
// hint, the mission spot's panel, the TRAVEL panel of a locked and of an unlocked map, and the car
// stopped in the challenge circle.

#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Missions/cActorMissionSpot.h"
#include "Game/Actors/Portals/cActorPortal.h"

#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"
#include "Support/GlContext.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using Tovk::vec3;

namespace
{

template <class T> T* firstOf(cGameWorldFreeRoam& world)
{
    for (const auto& actor : world.getActors())
        if (auto* found = Tovk::dyn_cast<T>(actor.get()))
            return found;
    return nullptr;
}

TEST(PortalPictures, CirclesSpotsAndPanels)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "portals");
    testsupport::GameplayWorldRig rig("portal-pictures");
    const testsupport::GuiLook look;
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    world.setPlayState(ePlayState::Running);
    cActorVehicle* vehicle = world.getPlayerVehicle(0);
    ASSERT_NE(vehicle, nullptr);

    // A challenge circle ahead of the car, and a mission spot beside it.
    auto onGround = [&](float ahead, float aside)
    {
        vec3 p = axes.eye + axes.forward * ahead + axes.side * aside;
        p.y = world.getGroundHeight(p.x, p.z);
        return p;
    };
    auto* portal = new cActorGameModePortal();
    portal->setUID(9501);
    portal->setGameMode(eMapGameMode::CheckpointHunt);
    portal->setDifficulty(1);
    portal->setPosition(onGround(16.0f, -8.0f));
    rig.addActor(portal);
    auto* spot = new cActorMissionSpot();
    spot->setUID(9502);
    spot->setRenderModelFilename("models/gameobjects/mission_spot.r3d");
    spot->setPosition(onGround(22.0f, 9.0f));
    rig.addActor(spot);
    rig.steps(5);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/from_the_car").rgba.empty());

    // The first challenge panel, with its hint over the dimmed drive.
    portal->activate(0, nullptr);
    rig.steps(40);
    ASSERT_NE(portal->getPanel(), nullptr);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/challenge_panel").rgba.empty());
    portal->deactivate(0, nullptr);
    rig.steps(80);
    ASSERT_EQ(portal->getPanel(), nullptr);

    spot->activate(0, nullptr);
    rig.steps(5);
    ASSERT_NE(spot->getPanel(), nullptr);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/mission_panel").rgba.empty());
    spot->deactivate(0, nullptr);
    rig.steps(5);

    cActorPortal* travel = firstOf<cActorPortal>(world);
    ASSERT_NE(travel, nullptr);
    travel->activate(0, nullptr);
    rig.steps(5);
    ASSERT_NE(travel->getPanel(), nullptr);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/travel_locked").rgba.empty());
    travel->deactivate(0, nullptr);
    rig.steps(10);
    ASSERT_EQ(travel->getPanel(), nullptr);
    cUserData::mSingleton->unlockFreeroamMap(travel->getMapId());
    cUserData::mSingleton->setTutorialFlags(cUserData::mSingleton->getTutorialFlags() |
                                            cActorPortal::kTutorialFlag);
    rig.step();
    travel->activate(0, nullptr);
    rig.steps(5);
    ASSERT_NE(travel->getPanel(), nullptr);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/travel_unlocked").rgba.empty());
    travel->deactivate(0, nullptr);
    rig.steps(10);

    // The car stopped in the challenge circle, whose panel opens over the drive.
    cUserData::mSingleton->setTutorialFlags(cUserData::mSingleton->getTutorialFlags() |
                                            cActorGameModePortal::kTutorialFlag);
    vehicle->setMatrix(portal->getPosition() + vec3(0.0f, 1.5f, 0.0f), world.getStartOrientation());
    rig.steps(30);
    ASSERT_NE(portal->getPanel(), nullptr);
    EXPECT_FALSE(testsupport::shootRig(rig, "portals/in_the_circle").rgba.empty());
}

} // namespace
