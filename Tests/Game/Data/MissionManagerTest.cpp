/*
 * Checks missions from three sides: their texts, the random drawing of goals and rewards, and the
 * slots that count events and live on in the settings. The slot tests write keys into the
 * fixture's settings, let setupMissions() read them, feed missionEvent() and inspect the result
 * through getMission(). The settings object is not passed to the manager, yet a second manager in
 * the same test sees what the first one saved.
 */
#include "Game/Data/cMissionManager.h"

#include "Core/files/cConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace
{

class Missions : public ::testing::Test
{
protected:
    // Draws from the drand48 family then repeat from run to run, whichever tests ran before this
    // one.
    void SetUp() override { srand48(4242); }

    /// Stores a mission in the settings as a previous run would have.
    void store(int slot, int type, int goal, int progress, int rewardKind = 0, int rewardCount = 50)
    {
        // Slot 1, for example, gives the keys Mission1Type, Mission1Max, Mission1Now,
        // Mission1RewType and Mission1RewCount. A manager takes them in setupMissions(), so
        // store() has to come first.
        const std::string i = std::to_string(slot);
        config.setInt(("Mission" + i + "Type").c_str(), type);
        config.setInt(("Mission" + i + "Max").c_str(), goal);
        config.setInt(("Mission" + i + "Now").c_str(), progress);
        config.setInt(("Mission" + i + "RewType").c_str(), rewardKind);
        config.setInt(("Mission" + i + "RewCount").c_str(), rewardCount);
    }

    // Declared ahead of the manager, so it is built first and destroyed last.
    Tovk::cConfig config{"missions.dat", "key"};
    cMissionManager missions;
};

} // namespace

TEST_F(Missions, TextsFillInTheCount)
{
    struct Case
    {
        int type;
        const char* text;
    } cases[] = {
        {0, "KILL 30 ZOMBIES"},    {5, "KILL 30 GREANDIER ZOMBIES"}, {6, "KILL 30 ZOMBIES USING MACHINEHUN"},
        {14, "JUMP 30 METERS"},    {17, "PICK UP 30 WEAPONS"},       {18, "NO IDEA WHAT TO DO"},
        {-1, "NO IDEA WHAT TO DO"}};
    // Types 18 and -1 have no text of their own and get the fallback, which carries no count.
    for (const Case& c : cases)
        EXPECT_EQ(cMissionManager::getMissionText(static_cast<eMissionType::Enum>(c.type), 30), c.text);
}

TEST_F(Missions, GoalsStayBelowTheTemplateMaximum)
{
    // The third number is exclusive, so goals run from 10 to 49; the last is the points each
    // counted unit is worth.
    const cMissionType kills{eMissionType::Kills, 10, 50, 10};
    std::set<int> goals;
    // With 40 possible goals, 4000 draws give each about 100 chances, so a goal missing from the
    // set means a wrong range and not bad luck.
    for (int i = 0; i < 4000; ++i)
    {
        const cMission mission(&kills);
        ASSERT_GE(mission.mGoal, 10);
        ASSERT_LT(mission.mGoal, 50);
        goals.insert(mission.mGoal);
        // Below 200 points (goals 10 to 19) the reward must be experience. Goal 19 pays 190; goal
        // 20 reaches 200 and may pay something else.
        if (mission.mGoal * 10 < 200)
        {
            EXPECT_EQ(mission.mRewardKind, eMissionReward::Experience);
            EXPECT_EQ(mission.mRewardCount, mission.mGoal * 10);
        }
        EXPECT_FALSE(mission.mCompleted);
        EXPECT_EQ(mission.mProgress, 0);
    }
    EXPECT_EQ(goals.size(), 40u); // every goal from 10 to 49 turns up
}

TEST_F(Missions, LargeRewardsAreSometimesGemsOrAChest)
{
    // Goal 4 bosses at 500 each: 2000 points; gems 1 in 10, else a chest 1 in 10, else experience.
    const cMissionType bosses{eMissionType::Bosses, 4, 5, 500};
    constexpr int kDraws = 20000;
    int gems = 0, chests = 0, experience = 0;
    for (int i = 0; i < kDraws; ++i)
    {
        const cMission mission(&bosses);
        ASSERT_EQ(mission.mGoal, 4);
        switch (mission.mRewardKind)
        {
        case eMissionReward::Gems:
            EXPECT_EQ(mission.mRewardCount, 10);
            ++gems;
            break;
        case eMissionReward::Chest:
            EXPECT_EQ(mission.mRewardCount, 4);
            ++chests;
            break;
        case eMissionReward::Experience:
            EXPECT_EQ(mission.mRewardCount, 2000);
            ++experience;
            break;
        default:
            ADD_FAILURE() << mission.mRewardKind;
        }
    }
    // The chest is tried after the gems fail, hence 0.9 * 0.1 = 0.09, and experience gets 0.9 *
    // 0.9 = 0.81. Each tolerance is over five standard deviations wide at 20000 draws.
    EXPECT_NEAR(gems / double(kDraws), 0.10, 0.012);
    EXPECT_NEAR(chests / double(kDraws), 0.09, 0.012);
    EXPECT_NEAR(experience / double(kDraws), 0.81, 0.015);

    // 300 points may give gems (1) but never a chest.
    const cMissionType barrels{eMissionType::RedBarrels, 30, 31, 10};
    for (int i = 0; i < 2000; ++i)
    {
        const cMission mission(&barrels);
        EXPECT_NE(mission.mRewardKind, eMissionReward::Chest);
        if (mission.mRewardKind == eMissionReward::Gems)
        {
            EXPECT_EQ(mission.mRewardCount, 1);
        }
    }
}

TEST_F(Missions, OnlyOneJumpAsLongAsTheGoalCounts)
{
    store(0, eMissionType::Jump, 30, 0);
    missions.setupMissions();
    cMission* jump = missions.getMission(0);
    ASSERT_NE(jump, nullptr);
    // Jumps do not add up: 25 and 29 together pass 30, but each falls short alone, so no slot
    // takes them and -1 comes back.
    EXPECT_EQ(missions.missionEvent(eMissionType::Jump, 25), -1);
    EXPECT_EQ(missions.missionEvent(eMissionType::Jump, 29), -1);
    EXPECT_EQ(jump->mProgress, 0);
    EXPECT_FALSE(jump->mChanged);
    EXPECT_EQ(missions.missionEvent(eMissionType::Jump, 31), 0);
    // The jump of 31 is recorded as the goal itself, 30, unlike the crates further down, whose
    // progress may pass their goal.
    EXPECT_EQ(jump->mProgress, 30);
    EXPECT_TRUE(jump->mCompleted);
    EXPECT_TRUE(jump->mChanged);
    EXPECT_EQ(missions.missionEvent(eMissionType::Jump, 80), -1);
    EXPECT_EQ(jump->mProgress, 30);
}

TEST_F(Missions, EveryMatchingSlotCountsAndRenewalAvoidsTheirTypes)
{
    store(0, eMissionType::Kills, 5, 0);
    store(1, eMissionType::Kills, 8, 0);
    store(2, eMissionType::Trees, 10, 0);
    missions.setupMissions();

    // Slots 0 and 1 both take the kills; the value returned is the last slot that did, here 1.
    EXPECT_EQ(missions.missionEvent(eMissionType::Kills, 3), 1);
    EXPECT_EQ(missions.getMission(0)->mProgress, 3);
    EXPECT_EQ(missions.getMission(1)->mProgress, 3);
    EXPECT_EQ(missions.getMission(2)->mProgress, 0);
    EXPECT_EQ(missions.missionEvent(eMissionType::Kills, 2), 1);
    EXPECT_TRUE(missions.getMission(0)->mCompleted);
    EXPECT_FALSE(missions.getMission(1)->mCompleted);
    // The completed slot ignores the kill; the other one takes it.
    EXPECT_EQ(missions.missionEvent(eMissionType::Kills, 1), 1);
    EXPECT_EQ(missions.getMission(0)->mProgress, 5);
    EXPECT_EQ(missions.getMission(1)->mProgress, 6);
    EXPECT_EQ(missions.missionEvent(eMissionType::Bullets, 1), -1);

    std::set<int> drawn;
    // Slots 0 and 1 hold Kills throughout, so that type must stay out of each draw for slot 2.
    for (int i = 0; i < 500; ++i)
    {
        missions.renewMission(2);
        const cMission* fresh = missions.getMission(2);
        ASSERT_NE(fresh, nullptr);
        EXPECT_NE(fresh->mType, eMissionType::Kills);
        EXPECT_TRUE(fresh->mActive);
        EXPECT_NE(fresh->mRewardKind, eMissionReward::Powerup);
        drawn.insert(fresh->mType);
    }
    EXPECT_EQ(drawn.size(), 12u); // the other twelve templates all turn up
}

TEST_F(Missions, SlotsSurviveARestartAndAFinishedOneStaysFinished)
{
    store(0, eMissionType::Crates, 20, 0, eMissionReward::Gems, 2);
    store(1, eMissionType::Trees, 40, 0);
    missions.setupMissions();
    missions.missionEvent(eMissionType::Crates, 25); // finished, but the world has not rewarded it yet
    missions.missionEvent(eMissionType::Trees, 7);
    missions.closeMission(2);
    missions.saveToConfig();
    // Progress is saved uncut, 25 for a goal of 20. The default -5 would show up if the key were
    // missing.
    EXPECT_EQ(config.getInt("Mission0Now", -5), 25);
    EXPECT_EQ(config.getInt("Mission2Type", 0), cMissionManager::kEmptySlotType);

    // Stands in for the next start: it shares nothing with the first manager except the settings.
    cMissionManager restarted;
    restarted.setupMissions();
    const cMission* crates = restarted.getMission(0);
    ASSERT_NE(crates, nullptr);
    EXPECT_TRUE(crates->mCompleted);
    EXPECT_TRUE(crates->mActive);
    EXPECT_EQ(crates->mGoal, 20);
    EXPECT_EQ(crates->mRewardKind, eMissionReward::Gems);
    EXPECT_EQ(crates->mRewardCount, 2);
    // A mission restored as completed takes no further events, so its progress stays at 25.
    EXPECT_EQ(restarted.missionEvent(eMissionType::Crates, 1), -1);
    EXPECT_EQ(crates->mProgress, 25);

    const cMission* trees = restarted.getMission(1);
    ASSERT_NE(trees, nullptr);
    EXPECT_FALSE(trees->mCompleted);
    EXPECT_EQ(trees->mProgress, 7);
    EXPECT_EQ(restarted.getMission(2), nullptr);
}

TEST_F(Missions, MissingKeysTakeTheDefaultMission)
{
    // Sets the type alone, since store() would fill in the other four keys too. Slot 0 gets no
    // type and must come out empty.
    config.setInt("Mission1Type", eMissionType::Bosses);
    missions.setupMissions();
    EXPECT_EQ(missions.getMission(0), nullptr);
    const cMission* bosses = missions.getMission(1);
    ASSERT_NE(bosses, nullptr);
    EXPECT_EQ(bosses->mType, eMissionType::Bosses);
    EXPECT_EQ(bosses->mGoal, 100);
    EXPECT_EQ(bosses->mProgress, 0);
    EXPECT_EQ(bosses->mRewardKind, eMissionReward::Experience);
    EXPECT_EQ(bosses->mRewardCount, 100);
    EXPECT_FALSE(bosses->mCompleted);
}
