// The free-roam world's power-up button on the player's car: the repair is kept for a damaged car,
// the button rests after each use, an empty stock is bought with gems, and the map's experience
// bonus carries its fractions over.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/sPowerupInfo.h"

#include <gtest/gtest.h>

using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

/// The rig's world with the player's car, whose own power-up must be the repair, and the button ready.
struct tRepairRig
{
    tRepairRig() : rig("freeroam-powerups")
    {
        world = &rig.makeWorldOf<tWorld>();
        car = world->getPlayerVehicle(0);
        rig.steps(10); // The button rests its first 0.1 s.
    }
    void setHealth(int health) { car->addHealth(health - car->getHealth()); }
    int held() const { return rig.userData->getPowerupCount(ePowerups::Repair); }

    GameplayWorldRig rig;
    tWorld* world = nullptr;
    cActorVehicle* car = nullptr;
};

} // namespace

TEST(FreeRoamPowerups, TheRepairWaitsForRealDamageAndTheButtonRestsFiveSeconds)
{
    tRepairRig r;
    ASSERT_NE(r.car, nullptr);
    ASSERT_EQ(r.car->getVehicleData()->mPowerup, ePowerups::Repair);
    const int max = r.car->getMaxHealth();
    ASSERT_GE(max, 100);
    const int start = r.held();
    ASSERT_GT(start, 1);

    // At 98 % of full health or more the press does nothing and keeps the power-up.
    for (int health : {max, (max * 98 + 99) / 100})
    {
        r.setHealth(health);
        r.world->usePowerup();
        EXPECT_EQ(r.held(), start) << health;
        EXPECT_EQ(r.car->getHealth(), health);
    }

    // Damaged: one power-up used for 40 % of the maximum.
    r.setHealth(max / 4);
    r.world->usePowerup();
    EXPECT_EQ(r.held(), start - 1);
    EXPECT_EQ(r.car->getHealth(), max / 4 + static_cast<int>(static_cast<float>(max) * 0.4f));

    // Then the button rests 5 s.
    r.setHealth(max / 4);
    r.world->usePowerup();
    EXPECT_EQ(r.held(), start - 1);
    r.rig.steps(5 * 60 + 2);
    r.world->usePowerup();
    EXPECT_EQ(r.held(), start - 2);
}

TEST(FreeRoamPowerups, AnEmptyStockIsBoughtWithGemsOnlyWhenThereAreEnoughAndUsedByThePress)
{
    tRepairRig r;
    ASSERT_NE(r.car, nullptr);
    cUserData& progress = *r.rig.userData;
    while (progress.usePowerup(ePowerups::Repair))
    {
    }
    const int price = r.rig.gameData->getPowerupInfo(ePowerups::Repair).mPrice;
    ASSERT_GT(price, 0);
    progress.spendCurrency(eCurrencyType::Gems, progress.getCurrency(eCurrencyType::Gems));
    progress.addCurrency(eCurrencyType::Gems, price - 1, 0.0f);
    r.setHealth(r.car->getMaxHealth() / 4);
    const int health = r.car->getHealth();

    r.world->usePowerup(); // One gem short: nothing is bought or used.
    EXPECT_EQ(r.held(), 0);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), price - 1);

    progress.addCurrency(eCurrencyType::Gems, 1, 0.0f);
    r.world->usePowerup(); // Bought and used by the same press.
    EXPECT_EQ(r.held(), 0);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), 0);
    EXPECT_GT(r.car->getHealth(), health);
}

TEST(FreeRoamPowerups, TheExperienceBonusCarriesItsFractionsToTheNextKill)
{
    GameplayWorldRig rig("freeroam-xpbonus");
    rig.writeData("levels/bonus_maps.json",
                  R"({"bonus": {"id": 20, "level": "levels/testground.lvl", "bonusxp": 0.25}})");
    rig.gameData->loadMaps("levels/bonus_maps.json");
    tWorld& world = rig.makeWorldOf<tWorld>();
    rig.userData->enterMap(20);

    // A quarter extra: 10 gives 2.5 (2 paid, 0.5 kept), 3 gives 0.75 + 0.5 (1 paid, 0.25 kept), 3
    // gives 0.75 + 0.25 (1 paid, none kept), 1 gives 0.25 (kept).
    struct Kill
    {
        float xp;
        float paid;
        float kept;
    } kills[] = {{10.0f, 12.0f, 0.5f}, {3.0f, 4.0f, 0.25f}, {3.0f, 4.0f, 0.0f}, {1.0f, 1.0f, 0.25f}};
    for (const Kill& kill : kills)
    {
        EXPECT_FLOAT_EQ(world.calcXpBonus(kill.xp), kill.paid) << kill.xp;
        EXPECT_FLOAT_EQ(world.xpRemainder(), kill.kept) << kill.xp;
    }

    // A double-experience booster adds a whole share.
    rig.userData->addPassiveItem(ePassiveItem::DoubleExperience, 60);
    EXPECT_FLOAT_EQ(world.calcXpBonus(4.0f), 9.0f); // 4 x 1.25 = 5 on top of the 0.25 kept.
    EXPECT_FLOAT_EQ(world.xpRemainder(), 0.25f);
}
