/*
 * Drives cAchievementData from game event to counter, upload and stored blob, with a recording
 * fake in place of the platform's services. Events raise counters, an upload turns completed
 * entries into reported ones and passes unlocks and progress to the services, and a sign-in can
 * send completions again. The data object is never handed a config, yet its blobs turn up in the
 * Tovk::cConfig the test created, so that config has to exist before the data is used. The last
 * two tests run without any services and with cAchievementBridge on top of cSocialGaming.
 */
#include "Game/Data/cAchievementBridge.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cAchievementServices.h"

#include "Core/files/cConfig.h"
#include "Game/Services/cSocialGaming.h"
#include "Support/JavaVm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

/// The platform's game services as the achievements see them: a player the test signs in and a
/// record of every unlock and progress report.
class RecordingGameServices : public cAchievementServices
{
public:
    struct Report
    {
        std::string id;
        int counter;
        int target;
        bool showProgress;
    };

    std::string getLoggedInPlayerID() override { return player; }
    void unlockAchievement(const char* id) override { unlocks.emplace_back(id); }
    void updateAchievement(const char* id, int counter, int target, bool showProgress) override
    {
        reports.push_back({id, counter, target, showProgress});
    }
    // Handlers are only kept here; none runs until a test calls signIn, so the moment of the
    // sign-in is under the test's control.
    void addSignedInHandler(std::function<void()> handler) override
    {
        signedIn.push_back(std::move(handler));
    }

    void signIn(const std::string& id)
    {
        // The id changes before the handlers run, so a handler that asks for the logged-in player
        // already gets the new one.
        player = id;
        for (auto& handler : signedIn)
            handler();
    }

    // Signed in from the start, without any handler having run; this is why the blobs below are
    // found under "Achievement_player1".
    std::string player = "player1";
    std::vector<std::string> unlocks;
    std::vector<Report> reports;
    std::vector<std::function<void()>> signedIn;
};

class Achievements : public ::testing::Test
{
protected:
    void SetUp() override { data.setupAchievements(); }

    // Achievements are numbered from 1 in these tests and stored from index 0, so at(6) is
    // getAchievements()[5]. The reference is mutable and the number is not range-checked.
    cAchievement& at(int number) { return data.getAchievements()[number - 1]; }

    // Members are built in this order and destroyed in reverse: config and services exist before
    // data and outlive it, which matters because data holds a pointer to services.
    Tovk::cConfig config{"achievements.dat", "key"};
    RecordingGameServices services;
    cAchievementData data{&services};
};

int32_t readInt(const uint8_t* p)
{
    // Little-endian: the bytes 1d 00 00 00 give 29. The top byte is widened to uint32_t first,
    // because a uint8_t promotes to int and a value of 0x80 or more shifted by 24 would not fit
    // there.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

TEST_F(Achievements, TwentyNineWithDistinctEighteenCharacterIds)
{
    const std::vector<cAchievement>& list = data.getAchievements();
    // An ASSERT, since the rows below index up to number 29 and a shorter list would be read past
    // its end.
    ASSERT_EQ(list.size(), 29u);
    for (size_t i = 0; i < list.size(); ++i)
    {
        EXPECT_EQ(list[i].mServiceId.size(), 18u) << i;
        // std::isalnum is undefined for negative values other than EOF, hence the cast of a
        // possibly signed char.
        for (char ch : list[i].mServiceId)
            EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(ch))) << i;
        // Starting at i + 1 compares each pair once and never an id with itself.
        for (size_t j = i + 1; j < list.size(); ++j)
            EXPECT_NE(list[i].mServiceId, list[j].mServiceId);
    }
    // Spot rows of the table: {number, type, target, unlock-only}.
    struct Row
    {
        int number, type, target;
        bool unlockOnly;
    } rows[] = {{1, 0, 10, false},    {3, 0, 1000, false}, {5, 1, 50, false}, {10, 3, 100, false},
                {11, 4, 10, true},    {14, 7, 1, true},    {18, 11, 1, true}, {21, 14, 1, true},
                {22, 15, 100, false}, {23, 16, 25, false}, {24, 17, 1, true}, {29, 22, 1, true}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(at(row.number).mType, row.type) << row.number;
        EXPECT_EQ(at(row.number).mTarget, row.target) << row.number;
        EXPECT_EQ(at(row.number).mUnlockOnly, row.unlockOnly) << row.number;
    }
}

TEST_F(Achievements, KillsCompleteEachTierAtItsTargetAndStopCounting)
{
    // One event per kill feeds three tiers with targets 10, 100 and 1000. Running on to 1005 shows
    // that the last tier stops as well.
    for (int kill = 1; kill <= 1005; ++kill)
    {
        data.achievementEvent(eAchievementTypes::Kills, 1);
        EXPECT_EQ(at(1).isCompleted(), kill >= 10) << kill;
        EXPECT_EQ(at(2).isCompleted(), kill >= 100) << kill;
        EXPECT_EQ(at(3).isCompleted(), kill >= 1000) << kill;
    }
    // Steps of one land exactly on the target, and completed entries take no more. A larger step
    // can overshoot, as the 7 of 5 in the upload test shows.
    EXPECT_EQ(at(1).mCounter, 10);
    EXPECT_EQ(at(2).mCounter, 100);
    EXPECT_EQ(at(3).mCounter, 1000);
    EXPECT_EQ(at(4).mCounter, 0); // other types untouched
    EXPECT_FALSE(at(1).incCounter(1));
}

TEST_F(Achievements, ValueEventsCompleteAtOnceAndOnlyOnce)
{
    data.achievementEventNonIncrement(eAchievementTypes::ShortJump, 1);
    EXPECT_EQ(at(19).mState, eAchievementState::Completed);
    EXPECT_FALSE(at(20).isCompleted());
    // The upload moves #19 from Completed to Reported. As an unlock-only entry it goes out through
    // unlockAchievement.
    data.uploadAchievements(false);
    EXPECT_EQ(services.unlocks, std::vector<std::string>{at(19).mServiceId});
    // A repeated event must not put the entry back to Completed, or the next upload would unlock
    // it a second time.
    data.achievementEventNonIncrement(eAchievementTypes::ShortJump, 1);
    EXPECT_EQ(at(19).mState, eAchievementState::Reported);
}

TEST_F(Achievements, BossKillsCountUpToTheirTarget)
{
    for (int boss = 1; boss <= 10; ++boss)
    {
        // Checked before the event, so in the tenth round the counter stands at 9 of 10 and the
        // entry is still open.
        EXPECT_FALSE(at(11).isCompleted()) << boss;
        // Although sent through the non-increment call, each of these events adds one to the
        // counter; the value 1 does not complete the entry at once.
        data.achievementEventNonIncrement(eAchievementTypes::BossKills, 1);
        EXPECT_EQ(at(11).mCounter, boss);
    }
    EXPECT_TRUE(at(11).isCompleted());
    data.uploadAchievements(true);
    ASSERT_EQ(services.unlocks.size(), 1u);
    EXPECT_EQ(services.unlocks[0], at(11).mServiceId);
}

TEST_F(Achievements, UploadReportsProgressAndCompletionsOnce)
{
    data.achievementEvent(eAchievementTypes::ChargerKills, 7); // completes #8 (5), #9 at 7 of 20
    data.achievementEvent(eAchievementTypes::Kills, 3);
    data.uploadAchievements(true);

    // Looks a report up by service id and returns the first match or null. The pointer leads into
    // services.reports, so it is looked up anew for each check and not kept across the clear()
    // below.
    auto reportOf = [&](int number) -> const RecordingGameServices::Report*
    {
        for (const auto& report : services.reports)
            if (report.id == at(number).mServiceId)
                return &report;
        return nullptr;
    };
    // Every incremental achievement is reported: 1-10, 22, 23; unlock-only ones only on completion.
    EXPECT_EQ(services.reports.size(), 12u);
    ASSERT_NE(reportOf(1), nullptr);
    EXPECT_EQ(reportOf(1)->counter, 3);
    EXPECT_EQ(reportOf(1)->target, 10);
    EXPECT_TRUE(reportOf(1)->showProgress);
    ASSERT_NE(reportOf(8), nullptr);
    // The counter is passed on as it stands, beyond the target: one event of 7 took #8 from 0 past
    // its 5.
    EXPECT_EQ(reportOf(8)->counter, 7);
    EXPECT_EQ(reportOf(8)->target, 5);
    ASSERT_NE(reportOf(9), nullptr);
    EXPECT_EQ(reportOf(9)->counter, 7);
    EXPECT_EQ(reportOf(13), nullptr);
    // #8 is complete but incremental, so its completion travels as a progress report and not as an
    // unlock.
    EXPECT_TRUE(services.unlocks.empty());
    EXPECT_EQ(at(8).mState, eAchievementState::Reported);

    services.reports.clear();
    data.uploadAchievements(false);
    // Entries still in progress are sent on every upload, changed or not, so 12 - 1 = 11 remain.
    EXPECT_EQ(services.reports.size(), 11u); // #8 is reported now
    EXPECT_EQ(reportOf(8), nullptr);
}

TEST_F(Achievements, FirstSignInOfTheProcessReportsEveryCompletionAgain)
{
    data.achievementEventNonIncrement(eAchievementTypes::Level2, 1);
    data.achievementEvent(eAchievementTypes::ArmoredKills, 10);
    data.uploadAchievements(false);
    // Emptied so that whatever is recorded next comes from the sign-in alone.
    services.unlocks.clear();
    services.reports.clear();

    services.signIn("player1");
    EXPECT_EQ(services.unlocks, std::vector<std::string>{at(15).mServiceId});
    // Other incremental entries may be reported too, so only those for #4 are counted; each
    // comparison adds 0 or 1.
    int reportsOfFour = 0;
    for (const auto& report : services.reports)
        reportsOfFour += report.id == at(4).mServiceId;
    EXPECT_EQ(reportsOfFour, 1);

    services.unlocks.clear();
    // The repeat is spent after the first sign-in: the same player signing in again unlocks
    // nothing.
    services.signIn("player1");
    EXPECT_TRUE(services.unlocks.empty());
}

TEST_F(Achievements, BlobIsStoredPerPlayerAndReadBack)
{
    data.achievementEvent(eAchievementTypes::SpitterKills, 30);
    data.saveToConfig();

    void* blob = nullptr;
    unsigned size = 0;
    ASSERT_TRUE(config.getBlob("Achievement_player1", &blob, &size));
    // 8 header bytes, then per record an 18-character id padded to 20 bytes and three int32s.
    ASSERT_EQ(size, 8u + 29u * 32u);
    const auto* bytes = static_cast<const uint8_t*>(blob);
    EXPECT_EQ(readInt(bytes), 0);
    EXPECT_EQ(readInt(bytes + 4), 29);
    // Record #6 has index 5 and starts at byte 8 + 5 * 32 = 168.
    const uint8_t* sixth = bytes + 8 + 5 * 32;
    // The string ends at the first padding zero, so the comparison also proves that the id is
    // terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sixth)), at(6).mServiceId);
    EXPECT_EQ(sixth[18], 0);
    EXPECT_EQ(sixth[19], 0);
    EXPECT_EQ(readInt(sixth + 20), 30);
    EXPECT_EQ(readInt(sixth + 24), eAchievementState::Completed);
    EXPECT_EQ(readInt(sixth + 28), 0);

    RecordingGameServices otherServices;
    // A second object with the same default player reads what the first one saved, since both
    // reach the same config.
    cAchievementData reloaded(&otherServices);
    reloaded.setupAchievements();
    EXPECT_EQ(reloaded.getAchievements()[5].mCounter, 30);
    EXPECT_EQ(reloaded.getAchievements()[5].mState, eAchievementState::Completed);
    // #7 counts the same events towards a higher target, so 30 completes #6 only.
    EXPECT_EQ(reloaded.getAchievements()[6].mCounter, 30);
    EXPECT_EQ(reloaded.getAchievements()[6].mState, eAchievementState::InProgress);

    // Another player finds no blob and keeps what is in memory.
    otherServices.player = "player2";
    reloaded.getAchievements()[0].mCounter = 4;
    reloaded.loadFromConfig();
    EXPECT_EQ(reloaded.getAchievements()[0].mCounter, 4);
}

TEST_F(Achievements, TruncatedOrForeignRecordsChangeNothingUnsafe)
{
    // One record of an unknown id, one of achievement #2, then a record cut short.
    std::vector<uint8_t> blob;
    // Appends four bytes, lowest first, the order readInt expects. The shift works on an unsigned
    // value.
    auto put = [&](int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            blob.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
    };
    auto putText = [&](const std::string& text)
    {
        blob.insert(blob.end(), text.begin(), text.end());
        // At least one zero is written even when the text already ends on a multiple of four:
        // "GONE" takes 8 bytes, an 18-character id takes 20. Padding by the whole blob's size
        // works because everything before is a multiple of four.
        do
            blob.push_back(0);
        while (blob.size() % 4 != 0);
    };
    put(0);
    // The count promises three records, while the bytes end inside the third.
    put(3);
    putText("GONE");
    put(50);
    put(1);
    put(0);
    putText(at(2).mServiceId);
    put(42);
    put(0);
    put(0);
    putText(at(3).mServiceId);
    put(999); // counter, then nothing
    config.setBlob("Achievement_player1", blob.data(), static_cast<unsigned>(blob.size()));
    data.loadFromConfig();
    // The unknown first record is stepped over by its full length; otherwise #2 would be read from
    // the wrong offset.
    EXPECT_EQ(at(2).mCounter, 42);
    // A record counts only when complete: the 999 was there to be read but is not applied.
    EXPECT_EQ(at(3).mCounter, 0);

    // A count of 0x7fffffff with no record behind it. Loading has to stop at the end of the bytes
    // and leave #2 at 42.
    const uint8_t absurd[] = {0, 0, 0, 0, 0xff, 0xff, 0xff, 0x7f};
    config.setBlob("Achievement_player1", absurd, sizeof(absurd));
    data.loadFromConfig();
    EXPECT_EQ(at(2).mCounter, 42);
}

TEST(AchievementsWithoutBridge, CountInMemoryAndStoreNothing)
{
    Tovk::cConfig config("achievements.dat", "key");
    // With null services, events still count and an upload passes without effect.
    cAchievementData data(nullptr);
    data.setupAchievements();
    data.achievementEvent(eAchievementTypes::Kills, 10);
    EXPECT_TRUE(data.getAchievements()[0].isCompleted());
    data.uploadAchievements(false);
    void* blob = nullptr;
    unsigned size = 0;
    EXPECT_FALSE(config.getBlob("Achievement_", &blob, &size));
}

TEST(AchievementBridge, SignInOfTheSocialGamingBridgeReachesTheAchievements)
{
    // Called for its effect, ahead of the objects that may need the Java side; the returned value
    // is not used.
    testsupport::JavaVm::env();
    Tovk::cConfig config("achievements.dat", "key");
    // The bridge is not handed this object but still attaches to its event, so social is created
    // first and, as a local, destroyed last of the three.
    cSocialGaming social;
    cAchievementBridge bridge;
    cAchievementData data(&bridge);
    data.setupAchievements();
    // The single slot is the achievements' handler, passed through the bridge.
    ASSERT_EQ(social.mSignedInEvent.getSlots().size(), 1u);
    EXPECT_EQ(bridge.getLoggedInPlayerID(), ""); // nobody signed in on the desktop

    // 12 kills in one event pass the target of 10 and complete #1.
    data.achievementEvent(eAchievementTypes::Kills, 12);
    data.uploadAchievements(false);
    EXPECT_EQ(data.getAchievements()[0].mState, eAchievementState::Reported);
    // The bridge's sign-in event, as the main thread runs it, reports the completion again.
    for (const auto& slot : social.mSignedInEvent.getSlots())
        slot.mHandler();
    EXPECT_EQ(data.getAchievements()[0].mState, eAchievementState::Reported);
    void* blob = nullptr;
    unsigned size = 0;
    EXPECT_TRUE(config.getBlob("Achievement_", &blob, &size));

    // A bridge that is gone takes its handler with it.
    auto shortLived = std::make_unique<cAchievementBridge>();
    // This handler fails the test if it ever runs, which makes the loop at the end a check in
    // itself.
    shortLived->addSignedInHandler([] { ADD_FAILURE() << "a dead bridge's handler ran"; });
    ASSERT_EQ(social.mSignedInEvent.getSlots().size(), 2u);
    shortLived.reset();
    // A slot may stay listed after its bridge is destroyed; its mOwner then yields null, and
    // whoever runs the event has to test that before calling the handler.
    for (const auto& slot : social.mSignedInEvent.getSlots())
        if (slot.mOwner.get())
            slot.mHandler();
}
