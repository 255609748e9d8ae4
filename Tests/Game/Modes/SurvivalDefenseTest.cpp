// The survival and defence challenges on the test ground, entered through their portals or through the
// world's portal entry: the first wave of five a second after the start, failing after 3 s outside the
// area but not after 2.9 s, winning by holding out; the defence turret aimed by dragging, firing while
// held and throwing grenades, won with a crate standing after 60 s and lost with none; and the world
// back to normal after each. Pictures show each mode's HUD while it runs.

#include "Support/GameplayWorldRig.h"
#include "Support/GuiLook.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/gui/widgets/cDockLayout.h"
#include "Core/gui/widgets/cLabel.h"
#include "Core/gui/widgets/cMultiLabel.h"
#include "Core/gui/widgets/cSprite.h"
#include "Game/Actors/Challenges/cActorChallengeDefObject.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Turrets/cActorTDefenseTurret.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Modes/cComponentGMSurvival.h"
#include "Game/Modes/cComponentGMTowerDefense.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Platform/bgfx/bgfx.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Tovk::vec3;
constexpr float kStep = 1.0f / 64.0f; ///< A binary fraction: whole seconds are whole frames.
constexpr int kPerSecond = 64;

std::string textOf(const Tovk::cWidget* widget)
{
    if (auto* label = dynamic_cast<const Tovk::cLabel*>(widget))
        return label->getText();
    if (auto* multi = dynamic_cast<const Tovk::cMultiLabel*>(widget))
        return multi->getLocalizedText();
    return "";
}

int countText(const Tovk::cWidget* root, const std::string& text)
{
    if (!root)
        return 0;
    int count = textOf(root) == text ? 1 : 0;
    for (const auto& child : root->getChildren())
        count += countText(child.widget.get(), text);
    return count;
}

class Challenge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
        world->onLoadingFinished();
        frames(8);
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (world->getPlayState() == ePlayState::PreStart)
                world->setPlayState(ePlayState::Running);
            rig.step(kStep);
        }
    }

    cActorGameModePortal* portalOf(int gameMode) const
    {
        for (const auto& actor : world->getActors())
            if (auto* portal = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
                if (portal->getGameMode() == gameMode)
                    return portal;
        return nullptr;
    }

    /// Waits for the mode that the portal entry makes, then through its countdown to the start.
    template <class M> M* waitForStart()
    {
        for (int i = 0; i < 4 * kPerSecond && !world->getRunningChallenge(); ++i)
            frames(1);
        auto* mode = dynamic_cast<M*>(world->getRunningChallenge());
        if (!mode)
            return nullptr;
        for (int i = 0; i < 6 * kPerSecond && mode->getState() == cComponentGameMode::StateCountdown; ++i)
            frames(1);
        return mode->getState() == cComponentGameMode::StateRunning ? mode : nullptr;
    }

    /// Frames until the running challenge is over and deleted.
    void waitForEnd(int seconds)
    {
        for (int i = 0; i < seconds * kPerSecond && world->getRunningChallenge(); ++i)
            frames(1);
    }

    void placeCar(const vec3& at)
    {
        cActorVehicle* car = world->getPlayerVehicle(0);
        const vec3 ground(at.x, world->getGroundHeight(at.x, at.z) + 1.0f, at.z);
        car->setMatrix(ground, car->getOrientation());
    }

    testsupport::GameplayWorldRig rig{"survival-defense"};
    cGameWorldFreeRoam* world = nullptr;
};

// ---- survival -------------------------------------------------------------------------------------

// Through the portal on the map: five zombies come out of a spawn area one second after the start.
TEST_F(Challenge, SurvivalSendsTheFirstFiveZombiesOneSecondAfterTheStart)
{
    cActorGameModePortal* portal = portalOf(1);
    ASSERT_NE(portal, nullptr);
    portal->play();
    auto* mode = waitForStart<cComponentGMSurvival>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getSpawnAreas().size(), 2u);
    ASSERT_NE(mode->getChallengeArea(), nullptr);
    EXPECT_EQ(mode->getMaxZombies(), 40) << "difficulty 0";
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::FarChase);
    frames(kPerSecond * 9 / 10);
    EXPECT_EQ(mode->calculateZombieNum(), 0);
    frames(kPerSecond / 4);
    EXPECT_EQ(mode->calculateZombieNum(), 5);
    EXPECT_EQ(countText(rig.hud(), "#0077FFTIME LEFT"), 1);
}

// Outside the area the warning blinks; coming back within 2.9 s stops it, staying out 3 s fails.
TEST_F(Challenge, SurvivalFailsAfterThreeSecondsOutsideButNotAfterTwoPointNine)
{
    portalOf(1)->play();
    auto* mode = waitForStart<cComponentGMSurvival>();
    ASSERT_NE(mode, nullptr);
    const vec3 centre = mode->getChallengeArea()->getPosition();
    const float radius = mode->getChallengeArea()->getScaleMod().x;
    frames(kPerSecond);

    auto leave = [&]
    {
        placeCar(centre + vec3(radius + 15.0f, 0.0f, 0.0f));
        for (int i = 0; i < kPerSecond && mode->getLeavingTimer() <= 0.0f; ++i)
            frames(1);
        ASSERT_GT(mode->getLeavingTimer(), 0.0f);
    };
    leave();
    // The timer was set 3 s and ran one frame already: 185 more frames make 2.9 s.
    frames(185);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultUndecided);
    placeCar(centre);
    frames(4);
    EXPECT_FLOAT_EQ(mode->getLeavingTimer(), 0.0f);
    EXPECT_FALSE(mode->getGUIElement(cComponentGameMode::ElementWarning)->getVisible());

    leave();
    frames(190);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultUndecided) << "2.98 s";
    frames(1);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultFailed) << "3 s";
    EXPECT_EQ(mode->getState(), cComponentGameMode::StateFinishing);
    frames(2);
    EXPECT_EQ(countText(rig.hud(), "CHALLENGE FAILED!"), 1);
    waitForEnd(5);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(world->getChallengeActors().empty());
}

// Staying inside until the time is up wins: the results panel with its CLAIM button, then the world
// takes back its camera and clears the challenge.
TEST_F(Challenge, SurvivalIsWonByStayingInsideUntilTheTimeIsUp)
{
    cActorGameModePortal* portal = portalOf(1);
    ASSERT_NE(portal, nullptr);
    const int cameraBefore = world->getCameraMode();
    world->enterPortal(sChallengeData{1, portal->getUID(), 50, 0, 0, 6.0f, -1.0f});
    auto* mode = waitForStart<cComponentGMSurvival>();
    ASSERT_NE(mode, nullptr);
    EXPECT_NEAR(mode->getTimeLeft(), 6.0f, kStep + 1e-5f) << "less the starting frame";
    frames(6 * kPerSecond + 1);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultSuccess);
    frames(kPerSecond + 8);
    EXPECT_NE(rig.hud()->getChildByTagRec(cComponentGameMode::kTagClaimButton), nullptr);
    waitForEnd(5);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_EQ(world->getCameraMode(), cameraBefore);
    EXPECT_TRUE(world->getChallengeActors().empty());
    EXPECT_TRUE(world->getPlayerVehicle(0)->isWeaponEnabled());
}

// A challenge whose portal owns no spawn area and no area: no wave, no warning, and it still ends.
TEST_F(Challenge, SurvivalWithoutSpawnAreasRunsWithoutWavesAndEnds)
{
    world->enterPortal(sChallengeData{1, 424242, 50, 0, 0, 3.0f, -1.0f});
    auto* mode = waitForStart<cComponentGMSurvival>();
    ASSERT_NE(mode, nullptr);
    EXPECT_TRUE(mode->getSpawnAreas().empty());
    frames(3 * kPerSecond + 1);
    EXPECT_EQ(mode->calculateZombieNum(), 0);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultSuccess);
    waitForEnd(5);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

// The maximum by difficulty, and a wave of set 2: one "zombie", two "zombie_corrosive", one
// "zombie_heavy" and one "zombie_exploding" queued at the nearest area, with a new set drawn at once.
TEST_F(Challenge, SurvivalLimitsByDifficultyAndSpawnsAWaveByItsSet)
{
    const int maxima[][2] = {{0, 40}, {1, 60}, {2, 80}, {3, 50}};
    cActorGameModePortal* portal = portalOf(1);
    ASSERT_NE(portal, nullptr);
    for (const auto& [difficulty, maximum] : maxima)
    {
        SCOPED_TRACE(difficulty);
        cComponentGMSurvival survival(world,
                                      sChallengeData{1, portal->getUID(), 0, 5, difficulty, -1.0f, -1.0f});
        survival.setup();
        EXPECT_EQ(survival.getMaxZombies(), maximum);
        EXPECT_FLOAT_EQ(survival.getTimeLeft(), 60.0f) << "no first parameter";
        survival.destroy();
    }

    world->createGMNodes(portal->getUID());
    cComponentGMSurvival survival(world, sChallengeData{1, portal->getUID(), 0, 5, 0, -1.0f, -1.0f});
    survival.setup();
    ASSERT_EQ(survival.getSpawnAreas().size(), 2u);
    survival.setCurrentWave(2);
    EXPECT_TRUE(survival.getCurrentWave()[1].mTemplateName.empty()) << "an entry without zombies";
    const vec3 player = world->getPlayerPos();
    cActorSurvivalSpawnArea* nearest = nullptr;
    for (const auto& area : survival.getSpawnAreas())
        if (!nearest || (area->getPosition() - player).length() < (nearest->getPosition() - player).length())
            nearest = area.get();
    survival.spawnNextWave();
    std::vector<std::string> queued;
    for (const auto& info : nearest->getSpawnQueue())
        queued.push_back(info.mTemplate->getFullName());
    EXPECT_EQ(queued, (std::vector<std::string>{"zombie", "zombie_corrosive", "zombie_corrosive",
                                                "zombie_heavy", "zombie_exploding"}));
    EXPECT_TRUE(survival.hasAnyZombieLeftInTheWave()) << "the next set";

    // 36 of at most 40 alive leaves room for fewer than five: the next wave first releases five of those
    // more than 12 units from the player, none of those nearer.
    std::vector<cActorZombie*> zombies;
    for (int i = 0; i < 36; ++i)
    {
        auto* zombie = new cActorZombie();
        const float away = i < 6 ? 6.0f : 20.0f + static_cast<float>(i);
        zombie->setPosition(player + vec3(away, 0.0f, 0.0f));
        rig.addActor(zombie);
        world->addGMNode(zombie, false);
        zombies.push_back(zombie);
    }
    ASSERT_EQ(survival.calculateZombieNum(), 36);
    survival.spawnNextWave();
    EXPECT_EQ(survival.calculateZombieNum(), 31);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(zombies[static_cast<size_t>(i)]->getWorldState(), Tovk::eActorWorldState::InWorld);
    survival.destroy();
    world->clearGMNodes();
}

// ---- defence --------------------------------------------------------------------------------------

/// A touch event at a window position.
Tovk::sGuiEvent touch(int type, float x, float y)
{
    Tovk::sGuiEvent event;
    event.type = type;
    event.setInt(0, 0);
    event.setFloat(1, x);
    event.setFloat(2, y);
    return event;
}

// Through the portal: the car parked, a turret at its mount aimed by dragging on the drive's view and
// firing while the finger is held, and grenades thrown by the power-up button until none is left.
TEST_F(Challenge, DefenseAimsTheTurretByDraggingFiresWhileHeldAndThrowsGrenades)
{
    cActorGameModePortal* portal = portalOf(2);
    ASSERT_NE(portal, nullptr);
    portal->play();
    auto* mode = waitForStart<cComponentGMTowerDefense>();
    ASSERT_NE(mode, nullptr);
    cActorTDefenseTurret* turret = mode->getTurret();
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(mode->getDefendedObjects().size(), 3u);
    EXPECT_EQ(turret->getDamage(), 200) << "no first parameter";
    EXPECT_FLOAT_EQ(turret->getFireInterval(), 0.1f);
    EXPECT_NE(mode->getCrosshair(), nullptr);
    cActorVehicle* car = world->getPlayerVehicle(0);
    EXPECT_EQ(car->getArmour(), cComponentGMTowerDefense::kParkedArmour);
    EXPECT_FALSE(car->isWeaponEnabled());
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::Chase);
    // The world's camera stands behind and above the gun and looks along its aim.
    vec3 eye;
    vec3 target;
    world->setCamPos(eye, target);
    const vec3 p = turret->getPosition();
    const vec3 d = turret->getTurretDir();
    EXPECT_LT((eye - (p + vec3(0.0f, 3.0f, 0.0f) - d * 2.0f)).length(), 1e-4f);
    EXPECT_LT((target - (p + d * 5.0f)).length(), 1e-4f);

    const Tovk::sGuiVec2 window = Tovk::cGuiManager::mSingleton->getWindowSize();
    Tovk::sGuiEvent begin = touch(Tovk::eGuiEventType::TouchBegin, window.x * 0.5f, window.y * 0.5f);
    EXPECT_TRUE(world->touchEventsHandler(nullptr, begin));
    EXPECT_TRUE(turret->isEngaged());
    // A drag of a tenth of the width to the right and a twentieth up turns the aim by -0.5 and -0.25.
    Tovk::sGuiEvent move = touch(Tovk::eGuiEventType::TouchMove, window.x * 0.6f, window.y * 0.55f);
    world->touchEventsHandler(nullptr, move);
    EXPECT_NEAR(turret->getAimYaw(), -0.5f, 1e-4f);
    EXPECT_NEAR(turret->getAimPitch(), -0.25f, 1e-4f);
    frames(kPerSecond / 2);
    EXPECT_TRUE(turret->isEngaged());
    Tovk::sGuiEvent end = touch(Tovk::eGuiEventType::TouchEnd, window.x * 0.6f, window.y * 0.55f);
    world->touchEventsHandler(nullptr, end);
    EXPECT_FALSE(turret->isEngaged());

    ASSERT_EQ(mode->getGrenades(), 1) << "no second parameter";
    const size_t before = world->getProjectiles().size();
    world->usePowerup(); // The power-up button.
    EXPECT_EQ(mode->getGrenades(), 0);
    EXPECT_EQ(world->getProjectiles().size(), before + 1);
    world->usePowerup();
    EXPECT_EQ(mode->getGrenades(), 0);
    EXPECT_EQ(world->getProjectiles().size(), before + 1) << "none left";

    // A kill of a zombie worth 5 coins scores 25.
    auto* zombie = new cActorZombie();
    zombie->setCoinsWorth(5);
    zombie->setPosition(turret->getPosition() + vec3(0.0f, 0.0f, -30.0f));
    rig.addActor(zombie);
    const int score = mode->getScore();
    mode->handleZombieDied(zombie, false, true);
    EXPECT_EQ(mode->getScore(), score + 25);
}

// Sixty seconds with a crate standing wins; the turret goes and the car is the player's again.
TEST_F(Challenge, DefenseIsWonWithACrateStandingAfterSixtySeconds)
{
    portalOf(2)->play();
    auto* mode = waitForStart<cComponentGMTowerDefense>();
    ASSERT_NE(mode, nullptr);
    for (const auto& crate : mode->getDefendedObjects())
        crate->setHealth(100000000);
    frames(59 * kPerSecond);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultUndecided);
    frames(kPerSecond + 1);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultSuccess);
    EXPECT_EQ(mode->getTurret(), nullptr);
    cActorVehicle* car = world->getPlayerVehicle(0);
    EXPECT_TRUE(car->isWeaponEnabled());
    EXPECT_TRUE(car->getControlsEnabled());
    EXPECT_EQ(car->getArmour(), 0);
    waitForEnd(6);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(world->getChallengeActors().empty());
}

// Losing every crate fails two seconds later.
TEST_F(Challenge, DefenseIsLostWhenNoCrateIsLeft)
{
    portalOf(2)->play();
    auto* mode = waitForStart<cComponentGMTowerDefense>();
    ASSERT_NE(mode, nullptr);
    frames(kPerSecond);
    for (const auto& crate : mode->getDefendedObjects())
        if (crate.get())
        {
            int bonus = 0;
            crate->addDamage(100000000, crate->getPosition(), nullptr, bonus);
        }
    frames(4);
    EXPECT_EQ(mode->getResult(), cComponentGameMode::ResultFailed);
    EXPECT_FLOAT_EQ(mode->getSightMultiplier(), -1.0f);
    frames(4);
    EXPECT_EQ(countText(rig.hud(), "CHALLENGE FAILED!"), 1);
    waitForEnd(3);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(world->getPlayerVehicle(0)->getControlsEnabled());
}

// Quitting half-way through the pause menu gives the car back and leaves the camera as it was before.
TEST_F(Challenge, DefenseQuitHalfWayLeavesTheWorldAsItWas)
{
    world->changeGMCameraMode(eGameCameraMode::FarChase);
    portalOf(2)->play();
    auto* mode = waitForStart<cComponentGMTowerDefense>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::Chase);
    frames(kPerSecond);
    world->restart();
    frames(4);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_EQ(world->getCameraMode(), eGameCameraMode::FarChase);
    cActorVehicle* car = world->getPlayerVehicle(0);
    EXPECT_TRUE(car->isWeaponEnabled());
    EXPECT_TRUE(car->getControlsEnabled());
    EXPECT_EQ(car->getArmour(), 0);
    for (const auto& actor : world->getActors())
        EXPECT_EQ(Tovk::dyn_cast<cActorTDefenseTurret>(actor.get()), nullptr) << "the turret went";
}

// ---- pictures -------------------------------------------------------------------------------------

class SurvivalDefensePicture : public ::testing::Test
{
protected:
    void shoot(int gameMode, const char* name)
    {
        ASSERT_NE(testsupport::GlContext::get(), nullptr);
        testsupport::ScreenSurface screen;
        ASSERT_TRUE(screen.valid()) << SDL_GetError();
        testsupport::GameplayWorldRig rig(name);
        bgfx::reset(testsupport::GameplayWorldRig::kWindowWidth,
                    testsupport::GameplayWorldRig::kWindowHeight);
        const testsupport::GuiLook look;
        auto& world = rig.makeWorld();
        world.setVirtualizationOn(false);
        world.onLoadingFinished();
        for (int i = 0; i < 8; ++i)
        {
            world.setPlayState(ePlayState::Running);
            rig.step(kStep);
        }
        cActorGameModePortal* portal = nullptr;
        for (const auto& actor : world.getActors())
            if (auto* p = Tovk::dyn_cast<cActorGameModePortal>(actor.get()))
                if (p->getGameMode() == gameMode)
                    portal = p;
        ASSERT_NE(portal, nullptr);
        portal->play();
        // Frames of 1/16 s through the start and the countdown, then a second of play.
        for (int i = 0; i < 7 * 16; ++i)
            rig.step(1.0f / 16.0f);
        ASSERT_NE(world.getRunningChallenge(), nullptr);
        EXPECT_EQ(world.getRunningChallenge()->getState(), cComponentGameMode::StateRunning);
        const testsupport::ScreenPixels picture = testsupport::shootRig(rig, name);
        EXPECT_FALSE(picture.rgba.empty());
    }
};

// <build>/Tests/pictures/survival_running.png: the time left at the top, the far chase camera.
TEST_F(SurvivalDefensePicture, SurvivalWhileItRuns)
{
    shoot(1, "survival_running");
}

// <build>/Tests/pictures/defense_running.png: the turret from behind, its cross-hair and the crates.
TEST_F(SurvivalDefensePicture, DefenseWhileItRuns)
{
    shoot(2, "defense_running");
}
} // namespace
