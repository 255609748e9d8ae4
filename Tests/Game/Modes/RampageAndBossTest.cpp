// The rampage's kill targets and count, and the boss fight's leash and its win, whichever of the
// boss's death and its removal from the world the mode learns of first.

#include "ModeRig.h"

#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Modes/cComponentGMBossFight.h"
#include "Game/Modes/cComponentGMTimeTrial.h"

#include <cstdlib>
#include <map>
#include <string>

using Tovk::vec3;
using namespace modetest;

namespace
{

// Checks the rampage and the boss fight in three layers: the kill table alone, then rampage modes
// built without a world from seeded random numbers, then whole challenges on the rig. In the last
// layer deaths are mostly reported by calling handleZombieDied directly, and a frame is stepped
// before the mode's result or HUD is read. ModeFights supplies the zombies, and BossFight builds
// on it with a common start and a common winning sequence.
TEST(Rampage, KillTargetsByKindAndDifficultyWithDifficultiesOutsideTheTableClamped)
{
    // The last three rows lie outside difficulties 0 to 3. Basic at 7 gets the 15 of difficulty 3,
    // Basic at -2 gets the 30 of difficulty 0, and Armored at 99 is also read at 3, giving 1.
    struct
    {
        int kind, difficulty, kills;
    } cases[] = {
        {eZombieType::Basic, 3, 15},  {eZombieType::Basic, 2, 100},  {eZombieType::Exploding, 1, 3},
        {eZombieType::Armored, 0, 3}, {eZombieType::Charger, 2, 15}, {eZombieType::Spitter, 2, 10},
        {eZombieType::Thrower, 3, 1}, {eZombieType::Boss, 0, 10},    {eZombieType::Hidden, 2, 10},
        {eZombieType::Basic, 7, 15},  {eZombieType::Basic, -2, 30},  {eZombieType::Armored, 99, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getZombieToKill(c.kind, c.difficulty), c.kills) << c.kind << " at " << c.difficulty;
}

TEST(Rampage, TheHardestDifficultyAlwaysAsksForBasicZombiesAndOthersSometimesForAKind)
{
    int special = 0;
    for (long seed = 1; seed <= 40; ++seed)
    {
        sChallengeData record;
        record.mGameMode = eMapGameMode::Rampage;
        // The kind is drawn while the mode is constructed, so the seed has to be set first.
        // Seeding again before each mode gives all three the same random sequence, which leaves
        // the difficulty as the only difference and makes a failure repeatable.
        srand48(seed);
        record.mDifficulty = 3;
        // No world is needed here: the kind and the number of kills are settled without one.
        cComponentGMTimeTrial hard(nullptr, record);
        EXPECT_EQ(hard.getZombieKind(), eZombieType::Basic);
        EXPECT_EQ(hard.getKillsNeeded(), 15);
        srand48(seed);
        record.mDifficulty = 12; // clamped to the hardest
        EXPECT_EQ(cComponentGMTimeTrial(nullptr, record).getKillsNeeded(), 15);
        srand48(seed);
        record.mDifficulty = 1;
        cComponentGMTimeTrial medium(nullptr, record);
        if (medium.getZombieKind() != eZombieType::Basic)
        {
            ++special;
            EXPECT_EQ(medium.getKillsNeeded(), getZombieToKill(medium.getZombieKind(), 1));
        }
        else
            EXPECT_EQ(medium.getKillsNeeded(), 60);
    }
    // Out of 40 seeds, 6 to 34 must give a special kind. The wide bounds only rule out a draw that
    // hardly ever or nearly always leaves the basic kind.
    EXPECT_GT(special, 5);
    EXPECT_LT(special, 35);
}

TEST(Rampage, TheDescriptionNamesTheKindAndSaysASingleZombieInTheSingular)
{
    // At the easiest difficulty the exploding, corrosive and throwing kinds ask for one, the others more.
    const std::map<int, std::string> expected = {
        {eZombieType::Basic, "#FF7535Kill 30 zombies#FFFFFF to win this challenge!"},
        {eZombieType::Armored, "#FF7535Kill 3 ARMORED zombies#FFFFFF to win this challenge!"},
        {eZombieType::Charger, "#FF7535Kill 3 CHARGER zombies#FFFFFF to win this challenge!"},
        {eZombieType::Exploding, "#FF7535Kill a EXPLODING zombie#FFFFFF to win this challenge!"},
        {eZombieType::Spitter, "#FF7535Kill a SPITTER zombie#FFFFFF to win this challenge!"},
        {eZombieType::Thrower, "#FF7535Kill a THROWER zombie#FFFFFF to win this challenge!"},
    };
    std::map<int, std::string> seen;
    sChallengeData record;
    record.mGameMode = eMapGameMode::Rampage;
    record.mDifficulty = 0;
    // Stops once six different kinds have turned up, or after 400 seeds. A kind that is not
    // expected would take a place in the map too, and so fail the comparison, as would a kind
    // never drawn.
    for (long seed = 1; seed <= 400 && seen.size() < expected.size(); ++seed)
    {
        srand48(seed);
        cComponentGMTimeTrial rampage(nullptr, record);
        seen[rampage.getZombieKind()] = rampage.getDescription();
    }
    EXPECT_EQ(seen, expected);
}

class ModeFights : public ModeRig
{
protected:
    // Kind and position are set before the zombie is added. The caller gets the pointer to use in
    // reports and checks, and does not delete it.
    cActorZombie* addZombie(vec3 position, int type)
    {
        auto* zombie = new cActorZombie();
        zombie->setPosition(position);
        zombie->setZombieType(type);
        rig->addActor(zombie);
        return zombie;
    }
};

TEST_F(ModeFights, RampageCountsOnlyItsKindAndIsWonAtTheTarget)
{
    makeDrive([](sLevelBuilder& level) { level.add("ChallengeCarPoint", {0.0f, 0.0f, 0.0f}); });
    // Difficulty 3 asks for basic zombies whatever the random numbers are, so no seed is needed
    // for a fixed target of 15, and an armored zombie is sure to be another kind.
    auto* rampage = start<cComponentGMTimeTrial>(eMapGameMode::Rampage, 3);
    ASSERT_NE(rampage, nullptr);
    ASSERT_EQ(rampage->getKillsNeeded(), 15);
    EXPECT_EQ(rampage->getDescription(), "#FF7535Kill 15 zombies#FFFFFF to win this challenge!");
    countDown();
    EXPECT_EQ(element(0), "#0077FFZOMBIES LEFT");
    EXPECT_EQ(element(1), "15");

    // Another kind dies: not counted, but it comes back where it stood after 5 s to its respawn time.
    const size_t echoes = world->getZombieEchoes().size();
    cActorZombie* other = addZombie({10.0f, 0.0f, 10.0f}, eZombieType::Armored);
    other->setRespawnTime(20.0f);
    rampage->handleZombieDied(other, false, true);
    EXPECT_EQ(rampage->getKills(), 0);
    ASSERT_EQ(world->getZombieEchoes().size(), echoes + 1);
    EXPECT_GE(world->getZombieEchoes().back()->mTimer, 5.0f);
    EXPECT_LT(world->getZombieEchoes().back()->mTimer, 20.0f);
    EXPECT_EQ(world->getZombieEchoes().back()->mZombieType, eZombieType::Armored);

    // Fourteen of the 15 leave one, which also switches the HUD label to the singular. The armored
    // zombie above must not have shortened this count.
    for (int i = 0; i < 14; ++i)
        rampage->handleZombieDied(addZombie({-10.0f, 0.0f, 10.0f + i}, eZombieType::Basic), false, true);
    rig->step(kFrame);
    EXPECT_EQ(element(0), "#0077FFZOMBIE LEFT");
    EXPECT_EQ(element(1), "1");
    rampage->handleZombieDied(addZombie({-10.0f, 0.0f, -10.0f}, eZombieType::Basic), false, true);
    rig->step(kFrame);
    EXPECT_EQ(rampage->getResult(), cComponentGameMode::ResultSuccess);
    EXPECT_EQ(rampage->getState(), cComponentGameMode::StateFinishing);
    EXPECT_EQ(
        cUserData::mSingleton->getChallengeBestScore(cUserData::mSingleton->getCurrentMap(), kPortalUid), 15);
    runOut();
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
    EXPECT_TRUE(vehicle->isWeaponEnabled());
}

class BossFight : public ModeFights
{
protected:
    // Starts the fight and runs its countdown. It returns null if the mode did not start, and
    // callers must check that, because gtest's ASSERT macros can only be used in functions that
    // return void.
    cComponentGMBossFight* startFight()
    {
        makeDrive(
            [](sLevelBuilder& level)
            {
                level.add("ChallengeCarPoint", {0.0f, 1.0f, 0.0f});
                level.add("ZombieBoss", {0.0f, 0.0f, 30.0f});
            });
        // Has to be read before the start, since the fight switches to its own camera and the
        // tests compare the restored one with this.
        cameraBefore = world->getCameraMode();
        auto* fight = start<cComponentGMBossFight>(eMapGameMode::BossFight);
        if (fight)
            countDown();
        return fight;
    }

    /// The boss dies; the world may have let go of it before the mode looks.
    void winBy(bool releasedFirst)
    {
        cComponentGMBossFight* fight = startFight();
        ASSERT_NE(fight, nullptr);
        cActorZombie* boss = fight->getBoss();
        ASSERT_NE(boss, nullptr);
        if (releasedFirst)
        {
            // Nobody reports a death on this path. The mode has to notice by itself that its boss
            // is gone, and the frames stepped here let its pointer become null.
            world->releaseActor(boss);
            rig->step(kFrame);
            rig->step(kFrame);
            ASSERT_EQ(fight->getBoss(), nullptr);
        }
        else
        {
            // Here the mode is told of the death while the boss has not been released from the
            // world.
            fight->handleZombieDied(boss, false, true);
        }
        rig->step(kFrame);
        EXPECT_EQ(fight->getResult(), cComponentGameMode::ResultSuccess);
        EXPECT_EQ(fight->getState(), cComponentGameMode::StateFinishing);
        // The camera is already back while the mode is finishing, before runOut.
        EXPECT_EQ(world->getCameraMode(), cameraBefore);
        runOut();
        EXPECT_EQ(world->getRunningChallenge(), nullptr);
        EXPECT_TRUE(world->getChallengeActors().empty());
    }

    int cameraBefore = 0;
};

TEST_F(BossFight, StayingTooFarFailsOnceMoreThanFiveSecondsHaveGoneByAndComingBackResetsTheCount)
{
    cComponentGMBossFight* fight = startFight();
    ASSERT_NE(fight, nullptr);
    cActorZombie* boss = fight->getBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->getVirtualizationEnabled());
    EXPECT_EQ(world->getCameraMode(), cComponentGMBossFight::kFarChaseCamera);
    EXPECT_EQ(element(0), "#0077FFBOSS HP");
    EXPECT_EQ(element(1), "#FFFFFF" + std::to_string(boss->getHealth()));

    // 85 units away; the boss is held where it stands.
    auto farAway = [&]
    {
        // Placed anew before every frame, relative to the player, so that neither the boss's own
        // movement nor the car's can bring the distance back within the leash.
        boss->setPosition(world->getPlayerPos() + vec3(85.0f, 0.0f, 0.0f));
        rig->step(kFrame);
    };
    // Forty frames take the warning past 3.5 s but not to the failure, so the fight is still
    // running when the boss comes back.
    for (int i = 0; i < 40; ++i)
        farAway();
    EXPECT_GT(fight->getWarningTime(), 3.5f);
    boss->setPosition(world->getPlayerPos() + vec3(20.0f, 0.0f, 0.0f));
    rig->step(kFrame);
    EXPECT_EQ(fight->getWarningTime(), 0.0f);
    EXPECT_EQ(fight->getState(), cComponentGameMode::StateRunning);

    // Leaves the loop on the very frame that fails, so the finishing delay is read while it is
    // still between 2.2 and 2.5 s. The 62 frames are only an upper limit.
    for (int i = 0; i < 62 && fight->getState() == cComponentGameMode::StateRunning; ++i)
        farAway();
    EXPECT_EQ(fight->getResult(), cComponentGameMode::ResultFailed);
    EXPECT_LE(fight->getFinishingDelay(), 2.5f);
    EXPECT_GT(fight->getFinishingDelay(), 2.2f);
    EXPECT_EQ(world->getCameraMode(), cameraBefore);
    runOut(30);
    EXPECT_EQ(world->getRunningChallenge(), nullptr);
}

TEST_F(BossFight, OnlyZombiesFromOutsideComeBackAndTheChallengesOwnLoseTheirBuffs)
{
    cComponentGMBossFight* fight = startFight();
    ASSERT_NE(fight, nullptr);
    // Echoes are compared with the number at this point, so any that the world already holds do
    // not matter.
    const size_t echoes = world->getZombieEchoes().size();

    cActorZombie* guard = addZombie({10.0f, 0.0f, 20.0f}, eZombieType::Basic);
    // Carrying the portal's id makes the guard one of the challenge's own zombies: its death
    // strips its buffs and leaves no echo. The stray below is given no such id and does leave one.
    guard->setPortalID(static_cast<int>(kPortalUid));
    guard->addBuff(eZombieBuff::BloodLust, 10.0f);
    // Without a buff in place first, the check for zero after the death would prove nothing.
    ASSERT_NE(guard->getBuffs(), 0);
    fight->handleZombieDied(guard, false, true);
    EXPECT_EQ(guard->getBuffs(), 0);
    EXPECT_EQ(world->getZombieEchoes().size(), echoes);

    cActorZombie* stray = addZombie({-10.0f, 0.0f, 20.0f}, eZombieType::Armored);
    // The respawn time is the upper bound of the echo's timer, which here must lie from 5 s to
    // below 12 s.
    stray->setRespawnTime(12.0f);
    fight->handleZombieDied(stray, false, true);
    ASSERT_EQ(world->getZombieEchoes().size(), echoes + 1);
    EXPECT_GE(world->getZombieEchoes().back()->mTimer, 5.0f);
    EXPECT_LT(world->getZombieEchoes().back()->mTimer, 12.0f);
    // Neither was the boss.
    rig->step(kFrame);
    EXPECT_EQ(fight->getState(), cComponentGameMode::StateRunning);
}

TEST_F(BossFight, IsWonWhenItHearsOfTheBosssDeath)
{
    winBy(false);
}

TEST_F(BossFight, IsWonWhenTheBossIsAlreadyGoneFromTheWorld)
{
    winBy(true);
}

} // namespace
