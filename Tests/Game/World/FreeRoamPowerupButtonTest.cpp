// The free-roam world's own power-up on the test ground: a repair at the vehicle's level with its
// cool-down, the blade trap and the time bubble set at the vehicle's tier, the commando, shield, weapon
// supply and nitro at level 0 with the button's rest, and the video offer of a power-up whose gem
// price is 0.

#include "Core/gui/widgets/cWidget.h"
#include "Core/object/dyn_cast.h"
#include "Game/Actors/Powerups/cActorPowerupDeathTrap.h"
#include "Game/Actors/Powerups/cActorTimeBubble.h"
#include "Game/Actors/Units/cActorCommando.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/sPowerupInfo.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

class tWorld : public cGameWorldFreeRoam
{
public:
    using cGameWorldFreeRoam::cGameWorldFreeRoam;
    float cooldown() const { return mPowerupCooldown; }
    const int* offer() const { return mAdOfferReward; }
    float invulnerableTime() const { return mInvulnerableTime; }
    void setVehicleId(int id) { mCurrentVehicleId = id; }
};

template <class T> int countOf(const cGameWorldFreeRoam& world)
{
    int n = 0;
    for (const auto& actor : world.getActors())
        if (Tovk::dyn_cast<T>(actor.get()) && actor->getWorldState() != Tovk::eActorWorldState::Released)
            ++n;
    return n;
}

template <class T> T* lastOf(const cGameWorldFreeRoam& world)
{
    T* found = nullptr;
    for (const auto& actor : world.getActors())
        if (auto* t = Tovk::dyn_cast<T>(actor.get()))
            found = t;
    return found;
}

void play(testsupport::GameplayWorldRig& rig, cGameWorldFreeRoam& world, float seconds)
{
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame)
    {
        if (world.getPlayState() == ePlayState::PreStart)
            world.setPlayState(ePlayState::Running);
        rig.step();
    }
}
} // namespace

// The first car (tier 0) carries the repair: 40 % of its health back, then 5 s before the next press.
TEST(FreeRoamPowerupButton, ALevelZeroRepairRestoresFortyPercentAndCoolsDownForFiveSeconds)
{
    testsupport::GameplayWorldRig rig("powerup-repair");
    auto& world = rig.makeWorldOf<tWorld>();
    play(rig, world, 0.2f);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->getVehicleData(), nullptr);
    ASSERT_EQ(car->getVehicleData()->mTier, 0);
    ASSERT_EQ(car->getVehicleData()->mPowerup, ePowerups::Repair);
    while (cUserData::mSingleton->getPowerupCount(ePowerups::Repair) < 3)
        cUserData::mSingleton->addPowerup(ePowerups::Repair, 1);
    const int stock = cUserData::mSingleton->getPowerupCount(ePowerups::Repair);
    play(rig, world, 0.2f); // The start's cool-down runs out.
    ASSERT_LE(world.cooldown(), 0.0f);

    const int full = car->getMaxHealth();
    car->setCurrentHealth(full / 4);
    world.usePowerup();
    EXPECT_NEAR(car->getHealth(), full / 4 + 0.4f * full, 1.0f);
    EXPECT_EQ(cUserData::mSingleton->getPowerupCount(ePowerups::Repair), stock - 1);
    EXPECT_FLOAT_EQ(world.cooldown(), cGameWorldFreeRoam::kPowerupCooldown);

    car->setCurrentHealth(full / 4);
    play(rig, world, 4.9f);
    world.usePowerup();
    EXPECT_EQ(car->getHealth(), full / 4) << "still cooling down";
    EXPECT_EQ(cUserData::mSingleton->getPowerupCount(ePowerups::Repair), stock - 1);
    play(rig, world, 0.2f);
    world.usePowerup();
    EXPECT_NEAR(car->getHealth(), full / 4 + 0.4f * full, 1.0f);

    // At 98 % or more the press does nothing and keeps the power-up.
    play(rig, world, 5.1f);
    car->setCurrentHealth(full * 99 / 100);
    const int before = cUserData::mSingleton->getPowerupCount(ePowerups::Repair);
    world.usePowerup();
    EXPECT_EQ(cUserData::mSingleton->getPowerupCount(ePowerups::Repair), before);
}

// The traps the world sets take the vehicle's tier: the blade trap its tier + 1 with no health, so it
// fires at once, the time bubble the tier itself.
TEST(FreeRoamPowerupButton, TheBladeTrapAndTheTimeBubbleTakeTheVehiclesTier)
{
    testsupport::GameplayWorldRig rig("powerup-traps");
    auto& world = rig.makeWorldOf<tWorld>();
    play(rig, world, 0.2f);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    const int tier = car->getVehicleData()->mTier;
    world.activatePowerup(ePowerups::DeathTrap, car->getPosition());
    auto* trap = lastOf<cActorPowerupDeathTrap>(world);
    ASSERT_NE(trap, nullptr);
    EXPECT_EQ(trap->getLevel(), tier + 1);
    EXPECT_EQ(trap->getHealth(), 0);
    EXPECT_EQ(trap->getMaxHealth(), 0);
    play(rig, world, 2.0f * kFrame);
    EXPECT_TRUE(trap->isActivated());
    EXPECT_EQ(trap->getDamage(), 400);

    play(rig, world, 5.1f);
    world.activatePowerup(ePowerups::TimeTrap, car->getPosition());
    auto* bubble = lastOf<cActorTimeBubble>(world);
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getLevel(), tier);
    play(rig, world, 2.0f * kFrame);
    EXPECT_NEAR(bubble->getRemainingLife(), cActorTimeBubble::lifeForLevel(tier), 3.0f * kFrame);
}

// The other power-ups a car may carry, at level 0 (the tier-0 car): one commando called beside the
// car, 5 s of shield, a weapon for a car without one and then a quarter of the ammunition (the weapon
// kept), a second of nitro. Each rests the button 5 s; the unlimited vehicle's rests it 1 s.
TEST(FreeRoamPowerupButton, EachPowerupActsAtLevelZeroAndRestsTheButton)
{
    testsupport::GameplayWorldRig rig("powerup-kinds");
    auto& world = rig.makeWorldOf<tWorld>();
    play(rig, world, 0.2f);
    cActorVehicle* car = world.getPlayerVehicle(0);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->getVehicleData()->mTier, 0);
    const Tovk::vec3 here = car->getPosition();

    const int commandos = countOf<cActorCommando>(world);
    const int called = world.getCommandoCount();
    world.activatePowerup(ePowerups::Commando, here);
    EXPECT_EQ(world.getCommandoCount(), called + 1);
    ASSERT_EQ(countOf<cActorCommando>(world), commandos + 1);
    const Tovk::vec3 commando = lastOf<cActorCommando>(world)->getPosition();
    EXPECT_TRUE(commando.x - here.x >= 0.5f && commando.x - here.x < 1.0f) << commando.x - here.x;
    EXPECT_TRUE(commando.z - here.z >= 0.5f && commando.z - here.z < 1.0f) << commando.z - here.z;
    EXPECT_FLOAT_EQ(world.cooldown(), cGameWorldFreeRoam::kPowerupCooldown);

    world.activatePowerup(ePowerups::Shield, here);
    EXPECT_TRUE(world.isInvulnerable());
    EXPECT_FLOAT_EQ(world.invulnerableTime(), 5.0f);

    // Without a weapon the supply mounts one of the unlocked plain weapons; with one it refills.
    ASSERT_LT(car->getWeaponId(), 0) << "the rig's car starts without its gun";
    world.activatePowerup(ePowerups::WeaponSupply, here);
    const int weapon = car->getWeaponId();
    ASSERT_TRUE(weapon >= 0 && weapon <= 3) << weapon;
    EXPECT_TRUE(cUserData::mSingleton->isWeaponUnlocked(weapon));
    ASSERT_GE(car->getMaxAmmo(), 8);
    car->addAmmo(-car->getAmmo());
    world.activatePowerup(ePowerups::WeaponSupply, here);
    EXPECT_EQ(car->getWeaponId(), weapon);
    EXPECT_EQ(car->getAmmo(), static_cast<int>(static_cast<float>(car->getMaxAmmo()) * 0.25f));

    world.activatePowerup(ePowerups::Nitro, here);
    EXPECT_FLOAT_EQ(car->getNitroTime(), 1.0f);
    EXPECT_FLOAT_EQ(world.cooldown(), cGameWorldFreeRoam::kPowerupCooldown);

    world.setVehicleId(cGameWorldFreeRoam::kUnlimitedPowerupVehicle);
    world.activatePowerup(ePowerups::Nitro, here);
    EXPECT_FLOAT_EQ(world.cooldown(), cGameWorldFreeRoam::kUnlimitedPowerupCooldown);
}

// A price of 0 would divide the offer's amount by zero; such a power-up is offered as if it cost one gem.
TEST(FreeRoamPowerupButton, AVideoOfferOfAPowerupWithAGemPriceOfZeroGivesAtLeastOne)
{
    testsupport::GameplayWorldRig rig("powerup-offer");
    auto& world = rig.makeWorldOf<tWorld>();
    play(rig, world, 0.2f);
    auto& repair = const_cast<sPowerupInfo&>(cGameData::mSingleton->getPowerupInfo(ePowerups::Repair));
    repair.mPrice = 0;
    int powerupOffers = 0;
    for (int i = 0; i < 60 && powerupOffers < 3; ++i)
    {
        world.showAdOffer();
        if (world.offer()[0] == 2)
        {
            ++powerupOffers;
            EXPECT_GE(world.offer()[2], 3) << "3 to 12 gems' worth at one gem each";
            EXPECT_LE(world.offer()[2], 12);
        }
        if (Tovk::cWidget* panel = rig.hud()->getChildByTag(cGameWorldFreeRoam::kTagAdOfferPanel))
            panel->removeFromParent();
        rig.step();
    }
    EXPECT_GT(powerupOffers, 0) << "a quarter of the offers are power-ups";
}
