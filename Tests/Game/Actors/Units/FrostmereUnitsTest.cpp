// The units of map 5 on its own level: the sentry by the start, its reload spot and the garage's
// guard, the commando, the survivors and the person to rescue, and the raiders' gun truck with its
// patrol points and soldiers all stand on the ground where the level puts them; in play the sentry
// fires at the walkers on the shore. A picture from the start goes to
// <build>/Tests/pictures/frostmere_units.png.

#include "Core/object/dyn_cast.h"
#include "Game/Actors/Npcs/cActorNpc.h"
#include "Game/Actors/Npcs/cActorRescueNpc.h"
#include "Game/Actors/Turrets/cActorConvoyTurret.h"
#include "Game/Actors/Turrets/cActorProtectorTurret.h"
#include "Game/Actors/Turrets/cActorTurret.h"
#include "Game/Actors/Units/cActorAiVehicle.h"
#include "Game/Actors/Units/cActorCommando.h"
#include "Game/Actors/Units/cActorEnemySoldier.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/OwnProcess.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

constexpr int kFrostmere = 5;

/// The rig's data folder gets the map's level files beside the test ground's.
void copyLevel(GameplayWorldRig& rig, const char* level)
{
    const fs::path built = fs::path(DT_BINARY_DIR) / "levels";
    for (const fs::directory_entry& entry : fs::directory_iterator(built))
        if (entry.is_regular_file() && entry.path().filename().string().rfind(level, 0) == 0)
            fs::copy_file(entry.path(), rig.folders->data() / "levels" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
}

/// The live and the virtual actors of the world.
std::vector<Tovk::cActor*> everyActor(cGameWorldFreeRoam& world)
{
    std::vector<Tovk::cActor*> actors;
    for (cActorDestroyable* actor : world.mDestroyables)
        if (actor)
            actors.push_back(actor);
    for (const sVirtualActor& entry : world.getVirtualActors())
        if (entry.mActive && entry.mActor.get())
            actors.push_back(entry.mActor.get());
    return actors;
}

void placedUnitsStandOnTheGround()
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    GameplayWorldRig rig("frostmere-units");
    bgfx::reset(GameplayWorldRig::kWindowWidth, GameplayWorldRig::kWindowHeight);
    copyLevel(rig, "frostmere");
    rig.userData->enterMap(kFrostmere);
    cGameWorldFreeRoam& world = rig.makeWorld();
    ASSERT_FALSE(rig.callback.exitsToBase) << "the map's level did not load";
    world.onLoadingFinished();
    rig.steps(5);

    std::map<std::string, int> counts;
    cActorTurret* sentry = nullptr;
    for (Tovk::cActor* actor : everyActor(world))
    {
        const char* name = actor->getClass()->getName().c_str();
        auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(actor);
        const bool unit = Tovk::dyn_cast<cActorAiVehicle>(actor) || Tovk::dyn_cast<cActorCommando>(actor) ||
                          Tovk::dyn_cast<cActorNpc>(actor) || Tovk::dyn_cast<cActorRescueNpc>(actor) ||
                          Tovk::dyn_cast<cActorTurret>(actor);
        if (!unit || !destroyable)
            continue;
        ++counts[name];
        const vec3 p = actor->getPosition();
        const float ground = world.getGroundHeight(p.x, p.z);
        std::printf("%s at %.1f %.2f %.1f, ground %.2f\n", name, p.x, p.y, p.z, ground);
        EXPECT_NEAR(p.y, ground, 0.5f) << name << " at " << p.x << ", " << p.z;
        if (actor->getClass() == cActorTurret::mClassInfo)
            sentry = static_cast<cActorTurret*>(actor);
    }
    EXPECT_EQ(counts["cActorAiVehicle"], 1);
    EXPECT_EQ(counts["cActorEnemySoldier"], 3);
    EXPECT_EQ(counts["cActorTurret"], 1);
    EXPECT_EQ(counts["cActorProtectorTurret"], 1);
    EXPECT_EQ(counts["cActorCommando"], 1);
    EXPECT_EQ(counts["cActorNpc"], 2);
    EXPECT_EQ(counts["cActorRescueNpc"], 1);
    ASSERT_NE(sentry, nullptr);
    EXPECT_TRUE(sentry->getActive());

    for (int i = 0; i < 8 * 60; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    EXPECT_LT(sentry->getTurretAmmo(), 150) << "the sentry fired at the walkers";
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "frostmere_units");
    EXPECT_FALSE(picture.rgba.empty());
}
} // namespace

// A game started afresh on map 5, with a screen of its own.
TEST(FrostmereUnits, PlacedUnitsStandOnTheGroundAndTheSentryFires)
{
    if (!testsupport::ranInOwnProcess(false))
        placedUnitsStandOnTheGround();
}
