// The rewarded-video offer of the drive: what it offers for each draw, and its 15 s countdown.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/sPowerupInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using freeroamtest::countText;
using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;

namespace
{

/// The first seed whose first draw of lrand48() % 100 lies in [low, high].
long seedWithRoll(long low, long high)
{
    for (long seed = 1; seed < 100000; ++seed)
    {
        srand48(seed);
        const long roll = lrand48() % 100;
        if (roll >= low && roll <= high)
            return seed;
    }
    return -1;
}

} // namespace

TEST(FreeRoamAdOffer, TheDrawChoosesPowerupsBoosterTimeOrGems)
{
    GameplayWorldRig rig("freeroam-adoffer");
    tWorld& world = rig.makeWorldOf<tWorld>();
    ASSERT_NE(world.getPlayerVehicle(0), nullptr);
    const int powerup = ePowerups::Repair; // The first car's own.
    const int price = rig.gameData->getPowerupInfo(powerup).mPrice;
    ASSERT_GT(price, 0);

    struct Case
    {
        long low, high;
        int kind; ///< 1 gems, 2 power-up, 3 chest time, 4 booster.
    } cases[] = {{0, 24, 2}, {25, 49, 4}, {50, 74, 4}, {75, 99, 1}}; // No chest opens: no time offered.
    for (const Case& c : cases)
    {
        const long seed = seedWithRoll(c.low, c.high);
        ASSERT_GT(seed, 0);
        // The draws after the roll, as the offer takes them.
        srand48(seed);
        lrand48();
        const long a = lrand48();
        const long b = lrand48();
        int subKind = 0;
        int amount = 0;
        if (c.kind == 2)
        {
            subKind = powerup;
            amount = std::max(1, static_cast<int>(a % 10 + 3) / price);
        }
        else if (c.kind == 4)
        {
            subKind = static_cast<int>(a % 2); // Both boosters have no time left: the first checked wins.
            amount = 10 + 5 * static_cast<int>(b % 4);
        }
        else
        {
            amount = 4 + static_cast<int>(a % 3);
        }

        srand48(seed);
        world.showAdOffer();
        ASSERT_NE(world.adOfferPanel(), nullptr) << c.low;
        EXPECT_EQ(world.adOfferReward()[0], c.kind) << c.low;
        EXPECT_EQ(world.adOfferReward()[1], subKind) << c.low;
        EXPECT_EQ(world.adOfferReward()[2], amount) << c.low;
        // One offer at a time.
        Tovk::cWidget* panel = world.adOfferPanel();
        world.showAdOffer();
        EXPECT_EQ(world.adOfferPanel(), panel);
        panel->removeFromParent();
    }
}

TEST(FreeRoamAdOffer, TheOfferCountsDownFifteenSecondsAndFadesAway)
{
    GameplayWorldRig rig("freeroam-adcount");
    tWorld& world = rig.makeWorldOf<tWorld>();
    world.showAdOffer();
    Tovk::cWidget* panel = world.adOfferPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(countText(panel, "SKIP 15"), 1);

    rig.steps(8, 0.125f); // 14 s left.
    EXPECT_EQ(countText(panel, "SKIP 14"), 1);
    rig.steps(104, 0.125f); // 1 s left.
    EXPECT_EQ(countText(panel, "SKIP 1"), 1);
    EXPECT_EQ(world.adOfferPanel(), panel);
    rig.steps(8, 0.125f); // The time is up: forgotten at once, faded out over 0.5 s.
    EXPECT_EQ(world.adOfferPanel(), nullptr);
    rig.steps(8, 0.125f);
    EXPECT_EQ(rig.hud()->getChildByTag(cGameWorldFreeRoam::kTagAdOfferPanel), nullptr);
}
