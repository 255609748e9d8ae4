// Zombie status effects: timed buffs that run out, the time bubble, the hit flash, and the chain
// lightning dealing its damage in whole points and jumping on, on the real test ground.

#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"
#include "Support/GameplayWorldRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kFrame = testsupport::GameplayWorldRig::kFrame;

TEST(ZombieBuffs, BloodLustRunsOutWithItsFirstTimer)
{
    cActorZombie zombie;
    zombie.addBuff(eZombieBuff::BloodLust, 1.0f);
    zombie.addBuff(eZombieBuff::BloodLust, 2.0f);
    ASSERT_EQ(zombie.getBuffTimers().size(), 2u);
    EXPECT_EQ(zombie.getDamage(), 21);

    zombie.updateBuffs(0.6f);
    EXPECT_EQ(zombie.getBuffs(), eZombieBuff::BloodLust);
    zombie.updateBuffs(0.5f); // the first timer is past 1 s
    EXPECT_EQ(zombie.getBuffs(), 0) << "the first expiry clears the bit although a timer still runs";
    ASSERT_EQ(zombie.getBuffTimers().size(), 1u);
    EXPECT_NEAR(zombie.getBuffTimers()[0].mTimeLeft, 0.9f, 1e-5f);
    EXPECT_EQ(zombie.getDamage(), 15);
    zombie.updateBuffs(1.0f);
    EXPECT_TRUE(zombie.getBuffTimers().empty());
}

TEST(ZombieBuffs, OtherBitsHaveNoTimer)
{
    cActorZombie zombie;
    zombie.addBuff(2, 5.0f);
    EXPECT_EQ(zombie.getBuffs(), 2);
    EXPECT_TRUE(zombie.getBuffTimers().empty());
    zombie.updateBuffs(100.0f);
    EXPECT_EQ(zombie.getBuffs(), 2) << "nothing but remBuff clears it";
    zombie.remBuff(2);
    EXPECT_EQ(zombie.getBuffs(), 0);
}

TEST(ZombieTexture, EveryVarianceIsKept)
{
    for (int variants : {0, 1, 2, 3, 4, 8, 16, 5})
    {
        cActorZombie zombie;
        zombie.setTextureVariance(variants);
        EXPECT_EQ(zombie.getTextureVariance(), variants);
    }
}

class ZombieEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        world = &rig.makeWorld();
        world->setVirtualizationOn(false);
    }

    cActorZombie* zombieAt(float x, float z)
    {
        auto* zombie = new cActorZombie();
        zombie->setRenderModelFilename("models/Enemies/Zombies/zombie_basic.r3d");
        zombie->setAnimFile("models/Enemies/Zombies/zombie_basic.clips.json");
        zombie->setMaxVelocity(0.0f);
        zombie->setPosition(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        rig.addActor(zombie);
        return zombie;
    }

    void play(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            world->setPlayState(ePlayState::Running);
            rig.step();
        }
    }

    testsupport::GameplayWorldRig rig{"zombiefx"};
    cGameWorldFreeRoam* world = nullptr;
};

TEST_F(ZombieEffects, InTheTimeBubbleBuffsRunAtAThird)
{
    cActorZombie* zombie = zombieAt(0.0f, 30.0f);
    zombie->enterIntoTheTimeBubble();
    zombie->addBuff(eZombieBuff::BloodLust, 1.0f);
    play(2.5f); // 0.83 s of the zombie's time
    EXPECT_EQ(zombie->getBuffs(), eZombieBuff::BloodLust);
    play(0.7f); // 1.06 s
    EXPECT_EQ(zombie->getBuffs(), 0);
    zombie->leaveTimeBubble();
    EXPECT_EQ(zombie->getTimeScale(), 1.0f);
}

TEST_F(ZombieEffects, AHitFlashesAndFadesAtFourPerSecond)
{
    cActorZombie* zombie = zombieAt(4.0f, 30.0f);
    zombie->setHealth(1000);
    rig.step();
    int bonus = 0;
    zombie->addDamage(1, Tovk::vec3(0.0f, 0.0f, 0.0f), nullptr, bonus);
    EXPECT_EQ(zombie->getHitFlash(), 0.7f);
    play(0.1f);
    EXPECT_NEAR(zombie->getHitFlash(), 0.7f - 4.0f * 0.1f, 4.0f * kFrame + 1e-4f);
    play(0.3f);
    EXPECT_EQ(zombie->getHitFlash(), 0.0f);
}

TEST_F(ZombieEffects, TheChampionRingAndTheWarningSignComeFromTheSpriteSheet)
{
    // The lightmapper gives no decal for a name its templates lack, and the zombie then shows nothing.
    auto* champion = new cActorZombie();
    champion->setImBoss(true);
    champion->setPortalID(1);
    champion->setPosition(Tovk::vec3(8.0f, world->getGroundHeight(8.0f, 30.0f), 30.0f));
    rig.addActor(champion);
    EXPECT_GE(champion->getGroundDecalId(), 0);
    cActorZombie* walker = zombieAt(12.0f, 30.0f);
    EXPECT_EQ(walker->getGroundDecalId(), -1) << "only a challenge's boss wears the ring";
    walker->addBuff(eZombieBuff::BloodLust, 0.5f);
    EXPECT_GE(walker->getBuffDecalId(), 0);
    play(0.6f);
    EXPECT_EQ(walker->getBuffDecalId(), -1) << "the sign goes with the blood lust";
}

TEST_F(ZombieEffects, AShockDealsItsDamageInWholePointsAndJumpsOnOnce)
{
    cActorZombie* first = zombieAt(-20.0f, 30.0f);
    cActorZombie* second = zombieAt(-15.0f, 30.0f); // 5 units away: within the jump reach of 10
    cActorZombie* far = zombieAt(20.0f, 30.0f);
    for (cActorZombie* zombie : {first, second, far})
        zombie->setHealth(1000);
    rig.step();

    first->startShock(7, 0, 0.1f);
    int frames = 0;
    while (first->mShockTime > 0.0f && frames < 60)
    {
        world->setPlayState(ePlayState::Running);
        rig.step();
        ++frames;
        // Whole points only: the damage so far is the whole part of 70 per second times the time run
        // (the running sum may land a hair either side of a whole number).
        const double owed = frames * 70.0 * kFrame;
        const int dealt = 1000 - first->getHealth();
        EXPECT_GE(dealt, static_cast<int>(std::floor(owed - 1e-3)));
        EXPECT_LE(dealt, static_cast<int>(std::floor(owed + 1e-3)));
    }
    // The shock lasts its 0.1 s (six frames) plus what is left of the frame it ends in.
    EXPECT_LE(frames, 7);
    EXPECT_GE(1000 - first->getHealth(), 7);
    EXPECT_GT(second->mShockGeneration, 0) << "the shock jumped on";
    EXPECT_EQ(second->mShockDamage, 7);

    // A chain started at level 0 makes the tesla weapon's least number of jumps (6 without its record),
    // and never reaches 40 units away.
    const cWeaponData* tesla = cGameData::mSingleton->getWeaponByID(9);
    const int jumps = tesla ? tesla->mUpgrade.mZapChain[0] : 6;
    play(1.5f);
    EXPECT_LE(first->mShockTime, 0.0f);
    EXPECT_LE(second->mShockTime, 0.0f);
    EXPECT_EQ(std::max(first->mShockGeneration, second->mShockGeneration), jumps);
    EXPECT_LT(second->getHealth(), 1000);
    EXPECT_EQ(far->getHealth(), 1000);
    EXPECT_EQ(far->mShockTime, 0.0f);
}

TEST_F(ZombieEffects, AShockWithoutDurationDealsItsDamageOnceAndEnds)
{
    cActorZombie* zombie = zombieAt(-30.0f, 30.0f);
    zombie->setHealth(1000);
    rig.step();

    // Running, but with no time to spread the damage over.
    zombie->mShockDamage = 7;
    zombie->mShockDuration = 0.0f;
    zombie->mShockTime = 0.1f;
    play(kFrame);
    EXPECT_EQ(zombie->getHealth(), 1000 - 7);
    EXPECT_LE(zombie->mShockTime, 0.0f) << "the shock is spent in its one frame";
    play(0.2f);
    EXPECT_EQ(zombie->getHealth(), 1000 - 7) << "and never deals its damage again";
}

} // namespace
