// What the free-roam world pays for pickups and for the zombies it drops them from: gems credited as
// each flies to the counter, time taken off the opening chest, and the drops' chances and cool-downs.

#include "FreeRoamTestWorld.h"
#include "Support/GameplayWorldRig.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Game/Actors/Pickups/cActorTime.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Data/cUserData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using freeroamtest::countText;
using freeroamtest::tWorld;
using testsupport::GameplayWorldRig;
using Tovk::vec3;

namespace
{

/// Three chests with the slot of the 600 s one opening, and a frame so that the HUD shows them.
void openAChest(GameplayWorldRig& rig)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(rig.userData->addChest(sChestSlot::Normal, 0.0f));
    rig.userData->setChestOpeningSlot(2);
    ASSERT_EQ(rig.userData->getChestTimer(2), 600);
    rig.step();
}

/// A seed whose first two draws of lrand48 give a gem (at least 991 of 1000) and then time (at least
/// 951 of 1000): a kill with both drops.
long seedForBothDrops()
{
    for (long seed = 1; seed < 10000000; ++seed)
    {
        srand48(seed);
        const long gem = lrand48() % 1000;
        const long time = lrand48() % 1000;
        if (gem >= 991 && time >= 951)
            return seed;
    }
    return -1;
}

} // namespace

TEST(FreeRoamPickups, EachGemIsCreditedWhenItReachesTheCounter)
{
    GameplayWorldRig rig("freeroam-gems");
    tWorld& world = rig.makeWorldOf<tWorld>();
    cUserData& progress = *rig.userData;
    const int before = progress.getCurrency(eCurrencyType::Gems);
    world.gemPickAnim2D({750.0f, 500.0f}, 3);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), before);

    // The gems land 1.0, 1.25 and 1.5 s after the pickup.
    struct Step
    {
        float seconds;
        int credited;
    } steps[] = {{0.9f, 0}, {0.2f, 1}, {0.25f, 2}, {0.25f, 3}, {1.0f, 3}};
    for (const Step& step : steps)
    {
        progress.update(step.seconds);
        EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), before + step.credited) << step.seconds;
    }
}

TEST(FreeRoamPickups, TimeShowsItsMinutesButAlwaysTakesFiveMinutesOffTheChest)
{
    // The opening chest's timer also runs on the wall clock, which a slow run (a sanitizer build on a
    // busy machine) moves on by whole seconds meanwhile; its clock starts with the progress, so the
    // seconds are counted from before the rig makes it.
    const std::time_t opened = std::time(nullptr);
    GameplayWorldRig rig("freeroam-time");
    tWorld& world = rig.makeWorldOf<tWorld>();
    const auto wallSeconds = [opened] { return double(std::time(nullptr) - opened) + 1.0; };
    openAChest(rig);
    Tovk::shared_ptr<cActorTime> time(new cActorTime());
    time->setSecs(600);
    world.timePicked(time.get());
    EXPECT_EQ(countText(rig.hud(), "-10mins"), 1);

    rig.userData->update(1.0f);
    EXPECT_NEAR(rig.userData->getChestTimer(2), 600, wallSeconds());
    rig.userData->update(3.0f); // The cut lands from 1.2 s on, in portions.
    EXPECT_NEAR(rig.userData->getChestTimer(2), 300, 3.0 + wallSeconds());
}

TEST(FreeRoamPickups, OneKillCanDropAGemAndTimeAndThenBothRestOnTheirOwnCooldowns)
{
    // The chest's timer runs on the wall clock too (see above), from before the rig makes the progress.
    const std::time_t opened = std::time(nullptr);
    const auto wallSeconds = [opened] { return double(std::time(nullptr) - opened) + 1.0; };
    GameplayWorldRig rig("freeroam-drops");
    tWorld& world = rig.makeWorldOf<tWorld>();
    openAChest(rig);
    cUserData& progress = *rig.userData;
    const long seed = seedForBothDrops();
    ASSERT_GT(seed, 0);
    Tovk::shared_ptr<cActorZombie> zombie(new cActorZombie());
    const int gems = progress.getCurrency(eCurrencyType::Gems);

    // Run over by the car: the gem is credited without a gem actor, the time taken off at once.
    srand48(seed);
    world.handleZombieDied(zombie.get(), true, true, true);
    progress.update(4.0f);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), gems + 1);
    EXPECT_NEAR(progress.getChestTimer(2), 300, 4.0 + wallSeconds());

    // The same lucky draws again right away: both drops are resting.
    srand48(seed);
    world.handleZombieDied(zombie.get(), true, true, true);
    progress.update(4.0f);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), gems + 1);
    EXPECT_NEAR(progress.getChestTimer(2), 300, 8.0 + wallSeconds());

    // After 5 s the gem may drop again, the time not before 15 s. The balance is taken again after
    // the frames, with every credit due landed: what the map itself holds may be picked meanwhile.
    for (int frame = 0; frame < 6 * 60; ++frame)
        rig.step();
    progress.update(4.0f);
    const int afterRest = progress.getCurrency(eCurrencyType::Gems);
    srand48(seed);
    world.handleZombieDied(zombie.get(), true, true, true);
    progress.update(4.0f);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), afterRest + 1);
    EXPECT_GT(progress.getChestTimer(2), 200);

    // Without leave to drop, nothing drops.
    for (int frame = 0; frame < 16 * 60; ++frame)
        rig.step();
    progress.update(4.0f);
    const int withoutLeave = progress.getCurrency(eCurrencyType::Gems);
    srand48(seed);
    world.handleZombieDied(zombie.get(), true, true, false);
    progress.update(4.0f);
    EXPECT_EQ(progress.getCurrency(eCurrencyType::Gems), withoutLeave);
}
