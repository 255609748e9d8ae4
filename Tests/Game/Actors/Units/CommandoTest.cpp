// The commando on the real test ground: which zombie draws its grenade, its weapon values from the
// game's weapon data at level 0, shots that hurt a zombie in range, and the leave when its shots are
// spent. A picture shows it firing.

#include "Core/object/dyn_cast.h"
#include "Core/render/cRenderNodeCamera.h"
#include "Game/Actors/Units/cActorCommando.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;
using Tovk::vec3;

class Commando : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        const vec3 car = world->getPlayerVehicle(0)->getPosition();
        home = ground(car.x + 60.0f, car.z + 60.0f);
        for (cActorDestroyable* actor : world->mDestroyables)
            if (actor && actor->getSideCode() == eSideCode::Zombie)
                world->releaseActor(actor);
        play(0.1f);
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            world->setPlayState(ePlayState::Running);
            rig.step();
        }
    }

    vec3 ground(float x, float z) const { return vec3(x, world->getGroundHeight(x, z), z); }

    /// A still zombie `distance` from home, in its own direction.
    cActorZombie* zombieAt(float distance, float angle, int health = 100000)
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setTargetable(true);
        z->setMaxVelocity(0.0f);
        z->setHealth(health);
        z->setPosition(ground(home.x + distance * std::sin(angle), home.z + distance * std::cos(angle)));
        rig.addActor(z);
        return z;
    }

    cActorCommando* commando(int weaponType)
    {
        auto* c = new cActorCommando();
        c->setRenderModelFilename("models/Units/commando.r3d");
        c->setPhysicsFilename("models/zombies/walker.xml");
        c->setAnimFile("models/Units/commando.clips.json");
        c->setWeaponType(weaponType);
        c->setWeaponLevel(0);
        c->setPosition(home);
        rig.addActor(c);
        return c;
    }

    testsupport::GameplayWorldRig rig{"commando"};
    cGameWorldFreeRoam* world = nullptr;
    vec3 home;
};

struct sGrenadeCase
{
    const char* what;
    float distances[3];
    int healths[3];
    int count;
    int grenadeTarget; ///< Index of the zombie that gets the grenade; -1 none.
    int target;        ///< Index of the zombie targeted without a grenade.
};

// Zombies within 15 count toward a grenade only while each is nearer than the one before; the third
// such, or any one of 1000 health, gets it.
TEST_F(Commando, TheGrenadeGoesToTheThirdSuccessivelyNearerZombieOrAStrongOne)
{
    const sGrenadeCase cases[] = {
        {"14, 12, 10", {14.0f, 12.0f, 10.0f}, {500, 500, 500}, 3, 2, -1},
        {"10, 12, 14", {10.0f, 12.0f, 14.0f}, {500, 500, 500}, 3, -1, 0},
        {"one strong", {12.0f, 0.0f, 0.0f}, {1000, 0, 0}, 1, 0, -1},
    };
    for (const sGrenadeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<cActorZombie*> zombies;
        for (int i = 0; i < c.count; ++i)
            zombies.push_back(zombieAt(c.distances[i], 2.1f * static_cast<float>(i), c.healths[i]));
        play(0.1f);
        cActorCommando* soldier = commando(0);
        play(0.1f);
        if (c.grenadeTarget >= 0)
        {
            EXPECT_EQ(soldier->getState(), eZombieState::AttackSpecial);
            EXPECT_EQ(soldier->getTarget(), zombies[c.grenadeTarget]);
            EXPECT_GT(soldier->getWindUpTimer(), 0.0f);
        }
        else
        {
            EXPECT_EQ(soldier->getState(), eZombieState::Attack);
            EXPECT_EQ(soldier->getTarget(), zombies[c.target]);
            EXPECT_EQ(soldier->getGrenades(), 1);
        }
        world->releaseActor(soldier);
        for (cActorZombie* z : zombies)
            world->releaseActor(z);
        play(0.1f);
    }
}

// At weapon level 0 the commando fires at the weapon's minimum rate, twice over, with 0.3 of its
// minimum damage; a zombie in range loses health and the shots count down.
TEST_F(Commando, ShootsAZombieInRangeWithTheWeaponsLevelZeroValues)
{
    const cWeaponData* gun = rig.gameData->getWeaponByType(0);
    ASSERT_NE(gun, nullptr);
    cActorZombie* zombie = zombieAt(std::min(6.0f, gun->mRange * 0.5f), 0.0f);
    play(0.1f);
    cActorCommando* soldier = commando(0);
    play(2.0f);
    EXPECT_FLOAT_EQ(soldier->getRange(), gun->mRange);
    EXPECT_EQ(soldier->getShotDamage(),
              static_cast<int>(0.3f * static_cast<float>(gun->mUpgrade.mDamage[0])));
    EXPECT_NEAR(soldier->getAttackInterval(), 60.0f / (2.0f * static_cast<float>(gun->mUpgrade.mRpm[0])),
                1e-4f);
    EXPECT_FLOAT_EQ(soldier->getSeeRadius(), cActorCommando::kSeeRadius);
    EXPECT_EQ(soldier->getTarget(), zombie);
    EXPECT_LT(soldier->getAmmo(), cActorCommando::kAmmo);
    EXPECT_LT(zombie->getHealth(), 100000);
}

// With its shots spent it leaves 0.75 s later, without the "disappear" clip, and the world counts it.
TEST_F(Commando, LeavesSoonAfterItsLastShot)
{
    cActorCommando* soldier = commando(1);
    play(0.2f);
    Tovk::weak_ptr<cActorCommando> alive(soldier);
    soldier->setAmmo(0);
    float gone = 0.0f;
    for (; gone < 2.0f && alive.get(); gone += kFrame)
    {
        if (alive.get())
        {
            EXPECT_NE(alive.get()->getState(), cActorCommando::kStateLeaving);
        }
        play(kFrame);
    }
    EXPECT_EQ(alive.get(), nullptr);
    EXPECT_NEAR(gone, cActorCommando::kVanishSeconds, 0.1f);
}

// Three commandos among zombies, seen from the car; the picture goes to
// <build>/Tests/pictures/commando_firing.png.
TEST(CommandoPicture, CommandosFireAtZombies)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen;
    ASSERT_TRUE(screen.valid()) << SDL_GetError();
    testsupport::GameplayWorldRig rig("commando-picture");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    const testsupport::CameraAxes axes = testsupport::cameraAxes(world);
    ASSERT_FALSE(HasFailure());
    const vec3 eye = axes.eye;
    const vec3 forward = axes.forward;
    const vec3 side = axes.side;
    auto at = [&](float ahead, float across)
    {
        vec3 p = eye + forward * ahead + side * across;
        p.y = world.getGroundHeight(p.x, p.z);
        return p;
    };
    std::vector<cActorCommando*> commandos;
    for (float across : {-4.0f, 0.0f, 4.0f})
    {
        auto* c = new cActorCommando();
        c->setRenderModelFilename("models/Units/commando.r3d");
        c->setPhysicsFilename("models/zombies/walker.xml");
        c->setAnimFile("models/Units/commando.clips.json");
        c->setPosition(at(12.0f, across));
        rig.addActor(c);
        commandos.push_back(c);
    }
    for (float across : {-6.0f, -1.0f, 5.0f})
    {
        auto* z = new cActorZombie();
        z->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        z->setPhysicsFilename("models/zombies/walker.xml");
        z->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
        z->setTargetable(true);
        z->setHealth(100000);
        z->setMaxVelocity(0.5f);
        z->setPosition(at(24.0f, across));
        rig.addActor(z);
    }
    for (int i = 0; i < 120; ++i)
    {
        world.setPlayState(ePlayState::Running);
        rig.step();
    }
    int firing = 0;
    for (cActorCommando* c : commandos)
        firing += c->getAmmo() < cActorCommando::kAmmo ? 1 : 0;
    EXPECT_GT(firing, 0);
    const testsupport::ScreenPixels picture = testsupport::shootRig(rig, "commando_firing");
    EXPECT_FALSE(picture.rgba.empty());
}
} // namespace

namespace
{
// The commando power-up calls one in from its templates at level 0; when it leaves, the world counts
// one fewer.
TEST_F(Commando, ThePowerupCallsOneInAndTheWorldCountsItOut)
{
    auto commandos = [&]
    {
        std::vector<cActorCommando*> found;
        for (const Tovk::shared_ptr<Tovk::cActor>& actor : world->getActors())
            if (auto* c = Tovk::dyn_cast<cActorCommando>(actor.get()))
                found.push_back(c);
        return found;
    };
    ASSERT_TRUE(commandos().empty());
    world->activatePowerup(ePowerups::Commando, home);
    play(0.1f);
    const std::vector<cActorCommando*> called = commandos();
    ASSERT_EQ(called.size(), 1u);
    EXPECT_EQ(called[0]->getPowerupLevel(), 0);
    EXPECT_EQ(world->getCommandoCount(), 1);
    called[0]->setAmmo(0);
    play(1.0f);
    EXPECT_TRUE(commandos().empty());
    EXPECT_EQ(world->getCommandoCount(), 0);
}
} // namespace
