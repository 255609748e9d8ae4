// The chest prize roll on the game data of the test fixture (three vehicles: id 0 of tier 0 held
// from the start, id 3 of tier 1 and id 12 of tier 2, both locked) and a progress of its own.

#include "../../Data/UserDataFixture.h"

#include "Game/Data/cVehicleData.h"
#include "Game/Screens/Chests/ChestPrizeRoll.h"
#include "Game/Screens/Chests/cChestSlotWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

namespace
{

constexpr int kSeeds = 200;

class ChestPrizeRoll : public ::testing::Test
{
protected:
    void SetUp() override
    {
        data.loadDefaults();
        progress = std::make_unique<cUserData>(&services);
    }

    /// What the player holds of the thing a prize gives.
    int holding(const sChestPrize& prize) const
    {
        switch (prize.type)
        {
        case eChestPrizeType::Powerup:
            return progress->getPowerupCount(ePowerups::Enum(prize.id));
        case eChestPrizeType::VehiclePart:
            return progress->getVehiclePartCount(prize.id);
        case eChestPrizeType::Gems:
            return progress->getCurrency(eCurrencyType::Gems);
        case eChestPrizeType::Experience:
            return progress->getCurrency(eCurrencyType::Experience);
        default:
            return progress->getPassiveItemTimer(ePassiveItem::Enum(prize.id));
        }
    }

    /// Every vehicle at its top level: no vehicle can level up any more.
    void maxAllVehicles()
    {
        for (int id : {0, 3, 12})
            progress->addVehiclePart(id, data.gameData->getVehicleByID(id)->getPartCountForLevel(6));
    }

    datatest::RecordingServices services;
    datatest::DataFolder data{"chest-roll"};
    std::unique_ptr<cUserData> progress;
};

struct sKind
{
    sChestSlot::Enum type;
    int prizes;
    int leadingParts;
};

TEST_F(ChestPrizeRoll, EachChestGivesItsPrizesAndAddsThemOnTopOfWhatWasHeld)
{
    const sKind kinds[] = {{sChestSlot::Normal, 3, 1}, {sChestSlot::Rare, 5, 2}, {sChestSlot::Epic, 7, 3}};
    for (const sKind& kind : kinds)
        for (int seed = 1; seed <= kSeeds; ++seed)
        {
            SCOPED_TRACE(testing::Message() << "type " << kind.type << " seed " << seed);
            progress = std::make_unique<cUserData>(&services);
            srand48(seed);
            // Each prize's "previous" is what was held of that thing once the prizes before it were added.
            std::map<std::pair<int, int>, int> expected;
            const sChestContents chest = getChestContent(kind.type);
            ASSERT_EQ(chest.type, kind.type);
            ASSERT_EQ(chest.getPrizeCount(), kind.prizes);
            int parts = 0;
            for (int i = 0; i < sChestContents::kMaxPrizes; ++i)
            {
                const sChestPrize& prize = chest.prizes[i];
                if (i >= kind.prizes)
                {
                    EXPECT_EQ(prize.type, eChestPrizeType::None);
                    continue;
                }
                const std::pair<int, int> key{prize.type, prize.id};
                if (!expected.count(key))
                    expected[key] = prize.previous;
                EXPECT_EQ(prize.previous, expected[key]);
                switch (prize.type)
                {
                case eChestPrizeType::Powerup:
                    EXPECT_TRUE(prize.id >= 0 && prize.id < ePowerups::Count);
                    EXPECT_TRUE(prize.count >= 1 && prize.count <= 6);
                    expected[key] += prize.count;
                    break;
                case eChestPrizeType::VehiclePart:
                    EXPECT_TRUE(prize.id == 0 || prize.id == 3 || prize.id == 12);
                    EXPECT_TRUE(prize.count >= 1 && prize.count <= 3);
                    expected[key] += prize.count;
                    ++parts;
                    break;
                case eChestPrizeType::Gems:
                    EXPECT_TRUE(prize.count >= 1 && prize.count <= 9);
                    expected[key] += prize.count;
                    break;
                case eChestPrizeType::Experience:
                    // Half of the starting threshold of 150, below the smallest band of 100.
                    EXPECT_EQ(prize.count, cUserData::kStartThreshold / 2);
                    expected[key] += prize.count;
                    break;
                case eChestPrizeType::Booster:
                    EXPECT_TRUE(prize.id == 0 || prize.id == 1);
                    EXPECT_TRUE(prize.count >= 5 && prize.count <= 14);
                    // Minutes on the card, seconds in the progress.
                    expected[key] += prize.count * 60;
                    break;
                default:
                    ADD_FAILURE() << "prize type " << prize.type;
                }
            }
            EXPECT_GE(parts, kind.leadingParts);
            for (const auto& [key, value] : expected)
                EXPECT_EQ(holding({key.first, key.second, 0, 0}), value) << "prize type " << key.first;
        }
}

TEST_F(ChestPrizeRoll, NoVehiclePartOnceEveryVehicleIsAtItsTopLevel)
{
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        progress = std::make_unique<cUserData>(&services);
        maxAllVehicles();
        srand48(seed);
        const sChestContents chest = getChestContent(sChestSlot::Epic);
        ASSERT_EQ(chest.getPrizeCount(), 7);
        for (const sChestPrize& prize : chest.prizes)
            EXPECT_NE(prize.type, eChestPrizeType::VehiclePart) << "seed " << seed;
    }
}

TEST_F(ChestPrizeRoll, APrizeTypeRepeatsOnlyAfterThreeTriesAndTwoBoostersAreOneOfEach)
{
    // No vehicle can level up, so each prize's type comes from the bands 30 power-up, 20 booster,
    // 20 gems and 30 experience in 100. A prize that repeats an earlier type is rolled again, at most
    // three times in all: worked through for three prizes, 15.9% of chests hold a type twice, where
    // a single roll per prize would give 64%.
    constexpr int kChests = 20000;
    int repeated = 0;
    for (int seed = 1; seed <= kChests; ++seed)
    {
        progress = std::make_unique<cUserData>(&services);
        maxAllVehicles();
        srand48(seed);
        const sChestContents chest = getChestContent(sChestSlot::Normal);
        const int a = chest.prizes[0].type, b = chest.prizes[1].type, c = chest.prizes[2].type;
        repeated += (a == b || a == c || b == c) ? 1 : 0;
    }
    const double share = double(repeated) / kChests;
    EXPECT_GT(share, 0.14);
    EXPECT_LT(share, 0.18);

    // A second booster of a chest takes the other kind when it came out as the first one's.
    int pairs = 0;
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        progress = std::make_unique<cUserData>(&services);
        maxAllVehicles();
        srand48(seed);
        const sChestContents chest = getChestContent(sChestSlot::Epic);
        std::vector<int> boosters;
        for (const sChestPrize& prize : chest.prizes)
            if (prize.type == eChestPrizeType::Booster)
                boosters.push_back(prize.id);
        if (boosters.size() != 2)
            continue;
        ++pairs;
        EXPECT_NE(boosters[0], boosters[1]) << "seed " << seed;
    }
    EXPECT_GT(pairs, 0);
}

TEST_F(ChestPrizeRoll, AfterThirtyChestsWithoutATierOneVehicleTheFirstPrizeBuildsTowardsOne)
{
    // Thirty-one chests received and opened; the tier 1 vehicle (id 3) is still locked.
    for (int i = 0; i < 31; ++i)
    {
        ASSERT_TRUE(progress->addChest(sChestSlot::Normal, 0.0f));
        progress->setChestOpeningSlot(0);
        progress->decChestTimer(progress->getChestTimer(0), 0.0f);
        ASSERT_TRUE(progress->claimChestSlot(0));
    }
    ASSERT_EQ(progress->getChestsReceived(), 31);
    for (int seed = 1; seed <= kSeeds; ++seed)
    {
        srand48(seed);
        const int heldBefore = progress->getVehiclePartCount(3);
        const sChestContents chest = getChestContent(sChestSlot::Normal);
        if (progress->getVehiclePartCount(3) >= 20)
            break; // unlocked: no target any more
        bool targeted = false;
        for (const sChestPrize& prize : chest.prizes)
            targeted =
                targeted || (prize.type == eChestPrizeType::VehiclePart && prize.id == 3 && prize.count >= 2);
        EXPECT_TRUE(targeted) << "seed " << seed;
        EXPECT_GE(progress->getVehiclePartCount(3), heldBefore + 2);
    }
}

TEST(RushPrice, GrowsWithTheTimeLeftAndNeverFallsBelowOneGem)
{
    // (seconds^0.6) / 10.5, cut to a whole gem.
    const std::pair<int, int> cases[] = {{-5, 1},  {0, 1},     {1, 1},      {60, 1},     {300, 2},
                                         {600, 4}, {3600, 12}, {10800, 25}, {18000, 34}, {28800, 45}};
    for (const auto& [seconds, gems] : cases)
        EXPECT_EQ(getRushPrice(seconds), gems) << seconds << " s";
}

} // namespace
