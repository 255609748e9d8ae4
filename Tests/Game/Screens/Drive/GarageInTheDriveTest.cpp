// What the garage and weapons panels sell is what the next drive drives: a vehicle unlocked and raised
// two levels and a weapon unlocked and raised one level by taps on the real panels, read back from the
// saved store, stand in the gameplay world on the test ground at those levels. A picture of the drive
// goes to <build>/Tests/pictures/garage-drive/.

#include "Game/Screens/PanelDockFixture.h"
#include "Support/GameplayWorldRig.h"
#include "Support/RigPicture.h"
#include "Support/ScreenSurface.h"

#include "Core/files/cConfig.h"
#include "Core/gui/manager/cGuiManager.h"
#include "Core/gui/manager/sGuiEvent.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Screens/Garage/cGarageWindow.h"
#include "Game/Screens/Garage/cWeaponWindow.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace
{

using testsupport::GameplayWorldRig;

// The buggy (id 3, second in the garage, tier 0): 15 parts unlock it, the later levels need 24 and
// 38 parts (x 1.6 each, truncated), and a part costs 3 gems. Its durability runs from 300 to 700 hit
// points, its top speed from 26 to 34 m/s and its traction from 0.5 to 0.65 over levels 0 to 6.
constexpr int kBuggy = 3;
constexpr int kBuggyUnlockParts = 15;
constexpr int kLevelTwoPrice = (24 - 15) * 3 + (38 - 24) * 3; // Two level steps of parts bought.
constexpr int kLevelTwoHealth = 433;                          // 300 + 400 x 2/6, truncated.
constexpr float kLevelTwoTopSpeed = 26.0f + 8.0f * 2.0f / 6.0f;
constexpr float kLevelTwoTraction = 0.5f + 0.15f * 2.0f / 6.0f;

// The shotgun (id 1, second in the weapons panel) unlocks for 150 gems and its first upgrade costs
// 60. Over its levels 0 to 5 a value v0..v5 follows v0 + (L/5)^1.1 (v5 - v0), floored; at level 1
// (0.2^1.1 = 0.17028): ammo 40..80 -> 46, damage 12..36 -> 16, rpm 70..110 -> 76.
constexpr int kShotgun = 1;
constexpr int kShotgunPrice = 150 + 60;
constexpr int kLevelOneAmmo = 46;
constexpr int kLevelOneDamage = 16;
constexpr int kLevelOneRpm = 76;

constexpr int kGems = 400;
/// Frames between taps: longer than the half second in which a panel ignores a second purchase.
constexpr int kFramesBetweenTaps = 40;

/// A finger down and up on the centre of the widget, as the shell delivers it (y from the top).
void tap(Tovk::cWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    const Tovk::sGuiVec2 size = widget->getContentSize();
    const Tovk::sGuiVec2 at = widget->convertToWorldSpace({size.x / 2.0f, size.y / 2.0f});
    for (int type : {Tovk::eGuiEventType::TouchBegin, Tovk::eGuiEventType::TouchEnd})
    {
        Tovk::sGuiEvent event;
        event.type = type;
        event.setInt(0, 4);
        event.setFloat(1, at.x);
        event.setFloat(2, float(GameplayWorldRig::kWindowHeight) - at.y);
        Tovk::cGuiManager::mSingleton->pushEvent(event);
    }
}

void tapAndWait(GameplayWorldRig& rig, Tovk::cWidget* widget)
{
    tap(widget);
    for (int i = 0; i < kFramesBetweenTaps; ++i)
        rig.engineFrame();
}

Tovk::cWidget* garageUpgrade(cGarageWindow* garage)
{
    Tovk::cWidget* box = garage->getChildByTag(cGarageWindow::kTagInfoBox);
    return box ? box->getChildByTag(cGarageWindow::kTagUpgrade) : nullptr;
}

Tovk::cWidget* weaponUpgrade(cWeaponWindow* weapons)
{
    Tovk::cWidget* box = weapons->getChildByTag(cWeaponWindow::kTagInfoBox);
    return box ? box->getChildByTag(cWeaponWindow::kTagUpgrade) : nullptr;
}

TEST(GarageInTheDrive, AVehicleAndAWeaponBoughtInThePanelsAreWhatTheNextDriveDrivesAndMounts)
{
    ASSERT_NE(testsupport::GlContext::get(), nullptr);
    testsupport::ScreenSurface screen; // the whole screen in the back buffer, for the picture
    ASSERT_TRUE(screen.valid());
    GameplayWorldRig rig("garage-drive");
    cApplication application; // the panels save through it
    auto config =
        std::make_unique<Tovk::cConfig>(cApplication::kConfigFileName, Tovk::cConfig::getBuildKey());
    cUserData& bought = *rig.userData;
    ASSERT_EQ(bought.getVehicle(), 0);
    ASSERT_FALSE(bought.isVehicleUnlocked(kBuggy));
    ASSERT_FALSE(bought.isWeaponUnlocked(kShotgun));
    bought.setCurrency(eCurrencyType::Gems, kGems);
    bought.addVehiclePart(kBuggy, kBuggyUnlockParts); // as a chest gives them
    screenstest::SelectingDock dock;

    // The garage: on to the buggy, unlock it with its parts, then buy the parts of two levels.
    auto* garage = new cGarageWindow(&dock, false);
    for (int i = 0; i < kFramesBetweenTaps; ++i)
        rig.engineFrame();
    tapAndWait(rig, garage->getChildByTag(cGarageWindow::kTagNext));
    ASSERT_EQ(dock.selected, kBuggy);
    tapAndWait(rig, garageUpgrade(garage)); // UNLOCK
    ASSERT_EQ(bought.getVehicleLevel(kBuggy), 0);
    tapAndWait(rig, garageUpgrade(garage)); // UPGRADE with gems
    tapAndWait(rig, garageUpgrade(garage));
    ASSERT_EQ(bought.getVehicleLevel(kBuggy), 2);
    garage->onRemove();

    // The weapons: on to the shotgun, unlock it, then raise it one level.
    auto* weapons = new cWeaponWindow(&dock, 0, false);
    for (int i = 0; i < kFramesBetweenTaps; ++i)
        rig.engineFrame();
    tapAndWait(rig, weapons->getChildByTag(cWeaponWindow::kTagNext));
    ASSERT_EQ(weapons->getWeaponIndex(), 1);
    tapAndWait(rig, weaponUpgrade(weapons)); // UNLOCK
    tapAndWait(rig, weaponUpgrade(weapons)); // UPGRADE
    ASSERT_EQ(bought.getWeaponLevel(kShotgun), 1);
    weapons->onRemove();
    for (int i = 0; i < kFramesBetweenTaps; ++i)
        rig.engineFrame();

    // The next drive reads the progress that the store holds, not what lives in memory.
    config = std::make_unique<Tovk::cConfig>(cApplication::kConfigFileName, Tovk::cConfig::getBuildKey());
    ASSERT_TRUE(config->load());
    rig.userData.reset();
    rig.userData = std::make_unique<cUserData>();
    cUserData& saved = *rig.userData;
    saved.loadFromConfig();
    EXPECT_EQ(saved.getCurrency(eCurrencyType::Gems), kGems - kLevelTwoPrice - kShotgunPrice);
    EXPECT_EQ(saved.getVehicle(), kBuggy);
    EXPECT_EQ(saved.getVehicleLevel(kBuggy), 2);
    EXPECT_EQ(saved.getWeaponLevel(kShotgun), 1);

    std::filesystem::create_directories(std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures" /
                                        "garage-drive");
    cGameWorldFreeRoam& world = testsupport::startPictureDrive(rig);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getVehicleId(), kBuggy);
    ASSERT_NE(car->getVehicleData(), nullptr);
    EXPECT_EQ(car->getVehicleData()->mId, kBuggy);
    EXPECT_EQ(car->getMaxHealth(), kLevelTwoHealth);
    EXPECT_EQ(car->getHealth(), kLevelTwoHealth);
    EXPECT_NEAR(car->getTopSpeed(), kLevelTwoTopSpeed, 1e-4f);
    EXPECT_NEAR(car->getTraction(), kLevelTwoTraction, 1e-5f);

    // A drive starts unarmed; the first weapon crate of the shotgun mounts it at the bought level.
    EXPECT_EQ(car->getWeaponNode(), nullptr);
    world.pickableWeaponPicked(kShotgun, car->getPosition());
    EXPECT_EQ(car->getWeaponId(), kShotgun);
    EXPECT_EQ(car->getWeaponLevel(), 1);
    EXPECT_EQ(car->getMaxAmmo(), kLevelOneAmmo);
    EXPECT_EQ(car->getAmmo(), kLevelOneAmmo);
    EXPECT_EQ(car->getShotDamage(), kLevelOneDamage);
    EXPECT_EQ(car->getRpm(), kLevelOneRpm);
    ASSERT_NE(car->getWeaponNode(), nullptr);
    EXPECT_NE(car->getWeaponNode()->getHandle(), 0);

    rig.steps(20);
    const testsupport::ScreenPixels pixels = testsupport::shootRig(rig, "garage-drive/buggy-with-shotgun");
    EXPECT_FALSE(pixels.rgba.empty());
}

// The hatchback (id 0, the car of a new player, tier 0): 10 parts for level 0 and 16 for level 1; its
// durability runs from 400 to 900 hit points over levels 0 to 6. The machine gun (id 0) is a new
// player's at level 0; at level 1 its ammo 160..320 gives 160 + 0.17028 x 160 = 187, floored.
constexpr int kHatchback = 0;
constexpr int kHatchbackLevelOneParts = 16;
constexpr int kHatchbackLevelOneHealth = 483; // 400 + 500 x 1/6, truncated.
constexpr int kMachineGun = 0;
constexpr int kMachineGunLevelOneAmmo = 187;

TEST(GarageInTheDrive, LevelsBoughtFromTheDrivesOwnMenuReachTheCarWhenTheDriveGoesOn)
{
    GameplayWorldRig rig("garage-same-drive");
    cUserData& progress = *rig.userData;
    ASSERT_EQ(progress.getVehicle(), kHatchback);
    ASSERT_EQ(progress.getWeaponLevel(kMachineGun), 0);
    cGameWorldFreeRoam& world = rig.makeWorld();
    world.onLoadingFinished();
    world.setPlayState(ePlayState::Running);
    world.pickableWeaponPicked(kMachineGun, Tovk::vec3(0.0f, 0.0f, 0.0f));
    rig.steps(3);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->getMaxHealth(), 400);
    ASSERT_EQ(car->getMaxAmmo(), 160);

    // The in-game garage and weapons panels buy as the base scene's do; the drive stands in its
    // garage state meanwhile, where the turret is left alone.
    world.setPlayState(ePlayState::Garage);
    progress.addVehiclePart(kHatchback, kHatchbackLevelOneParts - progress.getVehiclePartCount(kHatchback));
    ASSERT_TRUE(progress.upgradeVehicle(kHatchback));
    progress.purchaseNextWeaponLevel(kMachineGun);
    rig.step();
    EXPECT_EQ(car->getMaxHealth(), kHatchbackLevelOneHealth);
    EXPECT_EQ(car->getHealth(), kHatchbackLevelOneHealth);
    EXPECT_EQ(car->getMaxAmmo(), 160);

    // Back on the road the gun is mounted again at its new level.
    world.setPlayState(ePlayState::Running);
    rig.step();
    EXPECT_EQ(car->getWeaponId(), kMachineGun);
    EXPECT_EQ(car->getWeaponLevel(), 1);
    EXPECT_EQ(car->getMaxAmmo(), kMachineGunLevelOneAmmo);
    EXPECT_EQ(car->getMaxHealth(), kHatchbackLevelOneHealth);
}

} // namespace
