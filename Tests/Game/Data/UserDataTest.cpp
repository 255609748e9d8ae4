/*
 * Checks the player progress kept by cUserData, from currencies, chests and boosts to vehicles,
 * maps, challenges and control layout. The fixture tests drive one object over the default game
 * data with a services stub that supplies the wall clock (services.now) and the game state, and
 * records sounds, achievements, saves and notifications. Two clocks are at work: update(dt) moves
 * delayed credits, delayed chests and delayed timer cuts, while chest timers and boosts follow
 * services.now, which is read during update. A wall clock test therefore moves services.now first
 * and calls update afterwards. The last test leaves the stub out and lets a real engine run the
 * updates.
 */
#include "UserDataFixture.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Platform/bgfx/bgfx.h"
#include "Support/GlContext.h"

#include <cfloat>
#include <functional>

using datatest::DataFolder;
using datatest::RecordingServices;

namespace
{

/// Progress over the small game data, with the recording services.
class UserData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.loadDefaults();
        user = std::make_unique<cUserData>(&services);
    }

    /// Opens the chest in a slot: its timer runs on the wall clock until it is done, then it is claimed.
    void openChest(int slot)
    {
        // The order matters: the slot must be the opening one before the clock moves, because time
        // runs for that slot alone, and update must follow the jump so that the timer takes it in.
        // For a 15 s chest, now grows by 15 and the short frame brings the timer to 0.
        user->setChestOpeningSlot(slot);
        services.now += user->getChestTimer(slot);
        user->update(0.016f);
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on with
        // its next line.
        ASSERT_TRUE(user->claimChestSlot(slot));
    }

    /// Steps the frame clock in steps of dt for a total time.
    void run(float total, float dt = 0.05f)
    {
        // The float sum can make the number of steps differ by one from total / dt, so totals are
        // best kept clear of a due time, such as 2.1 s for a chest due after 2 s.
        for (float t = 0.0f; t < total; t += dt)
            user->update(dt);
    }

    DataFolder folder{"userdata"};
    // Declared before user and so destroyed after it, because user works through a pointer to this
    // object.
    RecordingServices services;
    std::unique_ptr<cUserData> user;
};

} // namespace

TEST_F(UserData, FirstStartDefaults)
{
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Experience), 0);
    for (int p = 0; p < ePowerups::Count; ++p)
        EXPECT_EQ(user->getPowerupCount(static_cast<ePowerups::Enum>(p)), 3);
    EXPECT_EQ(user->getLevel(), 1);
    EXPECT_EQ(user->getExperienceThreshold(), 150);
    EXPECT_EQ(user->getCurrentMap(), 4);
    // Minus one stands for "none" in these getters: no previous map, no level for a locked
    // vehicle, an empty chest slot, no opening slot and no claimed chest.
    EXPECT_EQ(user->getPreviousMap(), -1);
    EXPECT_TRUE(user->isFreeroamMapUnlocked(4));
    EXPECT_TRUE(user->isNewFreeroamMap(4));
    EXPECT_FALSE(user->isFreeroamMapUnlocked(1));
    // Vehicle 0 gets its unlock parts (10) and level 0; the others stay locked.
    EXPECT_EQ(user->getVehicle(), 0);
    EXPECT_TRUE(user->isVehicleUnlocked(0));
    EXPECT_EQ(user->getVehiclePartCount(0), 10);
    EXPECT_EQ(user->getVehicleLevel(0), 0);
    EXPECT_FALSE(user->isVehicleUnlocked(3));
    EXPECT_EQ(user->getVehicleLevel(3), -1);
    EXPECT_EQ(user->getUnlockedVehiclesCount(), 1);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(user->getChestContent(slot), -1);
    EXPECT_EQ(user->getChestOpeningSlot(), -1);
    EXPECT_EQ(user->getChestCount(true), 0);
    EXPECT_EQ(user->getAndClearClaimedChest(), -1);
    EXPECT_EQ(user->getPassiveItemTimer(ePassiveItem::DoubleDamage), 0);
    EXPECT_TRUE(user->isCloudEnabled());
    EXPECT_EQ(user->getCloudState(), cUserData::kCloudNotLoaded);
    EXPECT_FALSE(user->getAdConsent());
    EXPECT_FALSE(user->getDistancesInYards());
    EXPECT_EQ(user->getTutorialFlags(), 0);
    EXPECT_EQ(user->getControlButtonPosition(eControlScheme::Custom, static_cast<eControlButtons::Enum>(3)).x,
              -1.0f);
    // The starting values differ from the expected ones, so the checks show that all three outputs
    // are written even when there is no saved state.
    int vehicle = 0, level = 5;
    eWeaponTypes::Enum weapon = eWeaponTypes::Shotgun;
    user->getFreeroamState(vehicle, weapon, level);
    EXPECT_EQ(vehicle, -1);
    EXPECT_EQ(static_cast<int>(weapon), -1);
    EXPECT_EQ(level, 0);
}

TEST_F(UserData, GemsCountIntoTheDeltaAndSpendingNeedsTheBalance)
{
    // 25 - 16 = 9. The delta follows spending as well as earning, so it equals the balance here.
    user->addCurrency(eCurrencyType::Gems, 25, 0.0f);
    EXPECT_TRUE(user->spendCurrency(eCurrencyType::Gems, 16));
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 9);
    EXPECT_EQ(user->getGemDelta(), 9);
    EXPECT_EQ(services.effects, std::vector<int>{28});
    EXPECT_EQ(services.files, std::vector<std::string>{"sounds/spend.wav"});

    // 10 is one more than the balance, so the call is refused as a whole: balance, effects and
    // sounds stay as they were.
    EXPECT_FALSE(user->spendCurrency(eCurrencyType::Gems, 10));
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 9);
    EXPECT_EQ(services.effects.size(), 1u);
    EXPECT_EQ(services.files.size(), 1u);

    user->addCurrency(eCurrencyType::Gems, 0, 0.0f);
    user->addCurrency(eCurrencyType::Gems, -5, 0.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 9);
    user->addCurrency(eCurrencyType::Experience, 20, 0.0f);
    EXPECT_EQ(user->getGemDelta(), 9); // experience is not gems

    // 9 + 9999995 would be 10000004 and is cut to the cap of 9999999.
    user->addCurrency(eCurrencyType::Gems, 9999995, 0.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 9999999);
    // The 3 starting powerups plus 2147483600 give 2147483603, which still fits a 32-bit int; the
    // same cap then applies.
    user->addPowerup(ePowerups::Nitro, 2147483600);
    EXPECT_EQ(user->getPowerupCount(ePowerups::Nitro), 9999999);
}

TEST_F(UserData, ExperienceStopsShortOfTheThresholdWhileTheChestsAreFull)
{
    // Filling the three slots is what makes experience stop at the threshold.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f));
    user->addCurrency(eCurrencyType::Experience, 120, 0.0f);
    // 120 + 500 = 620 would pass the threshold of 150, so the balance is cut to 150. The next
    // credit finds it there already and adds nothing.
    user->addCurrency(eCurrencyType::Experience, 500, 0.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Experience), 150);
    user->addCurrency(eCurrencyType::Experience, 500, 0.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Experience), 150);
    // Gems are never held back.
    user->addCurrency(eCurrencyType::Gems, 500, 0.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 500);
}

TEST_F(UserData, PortionsArriveInFivePartsAHundredAndFiftyMillisecondsApart)
{
    struct Case
    {
        int amount;
        std::vector<int> balances; ///< After 0.55, 0.70, 0.85, 1.00 and 1.15 s.
    };
    // A part is amount / 5 rounded down, but at least 1: 7 pays 1, 1, 1, 1 and then the remaining
    // 3, while 3 pays three single gems and is finished after the third part.
    const Case cases[] = {
        {12, {2, 4, 6, 8, 12}}, // 12 / 5 = 2 each, the last takes 12 - 8
        {7, {1, 2, 3, 4, 7}},
        {3, {1, 2, 3, 3, 3}},
        {1, {1, 1, 1, 1, 1}}, // a single credit keeps its delay of 0.5 s
    };
    for (const Case& c : cases)
    {
        // A new object for each row starts at zero gems, with no credits left waiting by the row
        // before.
        cUserData fresh(&services);
        fresh.addCurrencyPortion(eCurrencyType::Gems, c.amount, 0.5f);
        // Parts are due at 0.5, 0.65, 0.8, 0.95 and 1.1 s. The first two updates reach 0.45 and
        // 0.55 s, so each balance is read 0.05 s after a part is due and small rounding errors
        // cannot tip a check.
        fresh.update(0.45f);
        EXPECT_EQ(fresh.getCurrency(eCurrencyType::Gems), 0) << c.amount;
        fresh.update(0.1f);
        for (size_t step = 0; step < c.balances.size(); ++step)
        {
            EXPECT_EQ(fresh.getCurrency(eCurrencyType::Gems), c.balances[step])
                << c.amount << " step " << step;
            fresh.update(0.15f);
        }
        EXPECT_EQ(fresh.getGemDelta(), c.amount);
    }
}

TEST_F(UserData, AFullSetOfDelayedCreditsPaysTheSoonestAtOnce)
{
    // Six credits fill the set. Two are due at 2 s, 11 gems at index 1 and 14 at index 4, which
    // shows that the earlier record wins a tie.
    const float delays[] = {5.0f, 2.0f, 7.0f, 3.0f, 2.0f, 9.0f};
    for (int i = 0; i < 6; ++i)
        user->addCurrency(eCurrencyType::Gems, 10 + i, delays[i]);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 0);
    // The seventh credit: the first record due soonest (11 gems at 2 s) is paid now and makes room.
    user->addCurrency(eCurrencyType::Gems, 100, 1.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 11);
    // By now the 100 due at 1 s has arrived (11 + 100 = 111), while the 14 gems due at 2 s still
    // wait.
    run(1.2f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 111);
    // Runs past the longest delay of 9 s. The total of 175 shows that the 11 gems paid early are
    // not paid a second time.
    run(10.0f);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 10 + 11 + 12 + 13 + 14 + 15 + 100);
    EXPECT_EQ(user->getGemDelta(), user->getCurrency(eCurrencyType::Gems));
}

TEST_F(UserData, LevelUpRaisesTheLevelAchievements)
{
    // Events stand in the order they are raised, highest first. Going from 9 to 10 raises 9 and 8,
    // and from 19 to 20 raises 10, 9 and 8, so a later milestone repeats the lower ones.
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {8}}, {8, {8}}, {9, {9, 8}}, {19, {10, 9, 8}}, {49, {11, 10, 9, 8}},
    };
    for (const auto& [before, events] : cases)
    {
        cUserData fresh(&services);
        for (int level = 1; level < before; ++level)
            fresh.levelUp();
        // The climb to the starting level raises events and sets the pending flag as well;
        // clearing them leaves just the one level up for the checks.
        services.achievements.clear();
        services.effects.clear();
        fresh.clearLevelUpPending();
        fresh.levelUp();
        EXPECT_EQ(fresh.getLevel(), before + 1);
        EXPECT_TRUE(fresh.isLevelUpPending());
        EXPECT_EQ(services.effects, std::vector<int>{26});
        std::vector<int> raised;
        for (const auto& [type, value] : services.achievements)
        {
            raised.push_back(type);
            EXPECT_EQ(value, 1);
        }
        EXPECT_EQ(raised, events) << "from level " << before;
    }
}

TEST_F(UserData, TheFirstFiveChestsOpenQuicklyWhateverTheirType)
{
    // The first five times depend on how many chests have been received: 15, 120, 600, 1800 and
    // 3600 s, so the first Epic takes just 15 s. From the sixth on the type decides: Epic 28800,
    // Normal 10800, Rare 18000.
    const std::pair<sChestSlot::Enum, int> chests[] = {
        {sChestSlot::Epic, 15},      {sChestSlot::Rare, 120},   {sChestSlot::Epic, 600},
        {sChestSlot::Normal, 1800},  {sChestSlot::Rare, 3600},  {sChestSlot::Epic, 28800},
        {sChestSlot::Normal, 10800}, {sChestSlot::Rare, 18000},
    };
    for (const auto& [type, seconds] : chests)
    {
        // Drops the saves of the previous round, so the single true below belongs to addChest.
        services.saves.clear();
        ASSERT_TRUE(user->addChest(type, 0.0f));
        EXPECT_EQ(user->getChestContent(0), type);
        EXPECT_EQ(user->getChestTimer(0), seconds) << "chest " << user->getChestsReceived();
        EXPECT_EQ(services.saves, (std::vector<bool>{true})) << "a new chest saves with upload";
        openChest(0);
        EXPECT_EQ(user->getAndClearClaimedChest(), type);
        EXPECT_EQ(user->getChestOpeningSlot(), -1);
    }
    EXPECT_EQ(user->getChestsReceived(), 8);
}

TEST_F(UserData, ChestsFillTheFirstEmptySlotAndDelayedOnesCount)
{
    ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f));
    ASSERT_TRUE(user->addChest(sChestSlot::Rare, 0.0f));
    // This chest arrives in 2 s but reserves its place now: it brings the full count to 3, and
    // both further chests are refused although one slot is still empty.
    ASSERT_TRUE(user->addChest(sChestSlot::Epic, 2.0f));
    EXPECT_EQ(user->getChestCount(false), 2);
    EXPECT_EQ(user->getChestCount(true), 3);
    EXPECT_FALSE(user->addChest(sChestSlot::Normal, 0.0f));
    EXPECT_FALSE(user->addChest(sChestSlot::Normal, 1.0f));

    openChest(0); // 15 s, then the slot is free again
    EXPECT_EQ(user->getChestContent(0), -1);
    // openChest passed just 0.016 s of frame time, so the delayed chest is still on its way. It
    // lands in slot 0, the first empty one, not in slot 2.
    run(2.1f);
    EXPECT_EQ(user->getChestContent(0), sChestSlot::Epic);
    EXPECT_EQ(user->getChestTimer(0), 600); // the third chest received
    EXPECT_EQ(user->getChestCount(true), 2);

    // Claiming: outside, empty, still running, ready.
    EXPECT_FALSE(user->claimChestSlot(-1));
    EXPECT_FALSE(user->claimChestSlot(3));
    EXPECT_FALSE(user->claimChestSlot(2));
    EXPECT_FALSE(user->claimChestSlot(0));
    // Reading a slot outside 0 to 2 is allowed and gives content -1 or timer 0.
    EXPECT_EQ(user->getChestContent(7), -1);
    EXPECT_EQ(user->getChestTimer(-2), 0);
}

TEST_F(UserData, TheChestTimerRunsOnTheWallClockAndWaitsOutATurnedBackClock)
{
    ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f));
    ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f)); // 120 s
    user->setChestOpeningSlot(1);
    services.now += 30;
    user->update(0.016f);
    EXPECT_EQ(user->getChestTimer(1), 90);
    EXPECT_EQ(user->getChestTimer(0), 15); // only the opening slot runs

    // With the clock behind the last time seen, the timer holds at 90. This stretch plays 3500 +
    // 10 = 3510 s of frame time, just under an hour, so even the 20 s step forward is not counted.
    services.now -= 86400; // a day back
    run(3500.0f, 10.0f);
    services.now += 20;
    user->update(10.0f);
    EXPECT_EQ(user->getChestTimer(1), 90);
    run(200.0f, 10.0f); // the hour of play is over: the new time is taken as the clock
    // Frame time has reached 3710 s, past the 3600 s mark, so these 40 s count again: 90 - 40 =
    // 50.
    services.now += 40;
    user->update(0.016f);
    EXPECT_EQ(user->getChestTimer(1), 50);
    // Far more than the 50 s left; the timer stops at 0 and does not go negative.
    services.now += 1000;
    user->update(0.016f);
    EXPECT_EQ(user->getChestTimer(1), 0);
}

TEST_F(UserData, BoostsRunOnTheWallClockExceptWhileAChestOpens)
{
    // Times for the same boost add up: 300 + 100 - 60 = 340. The other boost has 50 s and stops at
    // 0 after the same 60 s.
    user->addPassiveItem(ePassiveItem::DoubleExperience, 300);
    user->addPassiveItem(ePassiveItem::DoubleExperience, 100);
    user->addPassiveItem(ePassiveItem::DoubleDamage, 50);
    services.now += 60;
    user->update(0.016f);
    EXPECT_EQ(user->getPassiveItemTimer(ePassiveItem::DoubleExperience), 340);
    EXPECT_EQ(user->getPassiveItemTimer(ePassiveItem::DoubleDamage), 0);

    // The update in this state takes in the new time without charging it. The 100 s are therefore
    // dropped, not postponed: the next update in the base state finds nothing to charge.
    services.state = "openbox";
    services.now += 100;
    user->update(0.016f);
    services.state = "base";
    user->update(0.016f);
    EXPECT_EQ(user->getPassiveItemTimer(ePassiveItem::DoubleExperience), 340);
    services.now += 40;
    user->update(0.016f);
    EXPECT_EQ(user->getPassiveItemTimer(ePassiveItem::DoubleExperience), 300);
}

TEST_F(UserData, TimerCutsWaitTheirDelayOrApplyAtOnceWhenNoRecordIsFree)
{
    user->decChestTimer(100, 0.0f); // no chest opening: nothing
    EXPECT_TRUE(services.files.empty());
    ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f));
    ASSERT_TRUE(user->addChest(sChestSlot::Normal, 0.0f)); // 120 s
    user->setChestOpeningSlot(1);

    // A cut without delay acts inside the call: 120 - 20 = 100. The notification is set for 110,
    // which is 10 s after the chest is due; the 45 for a timer of 35 further down follows the same
    // rule.
    user->decChestTimer(20, 0.0f);
    EXPECT_EQ(user->getChestTimer(1), 100);
    EXPECT_EQ(services.files, std::vector<std::string>{"sounds/dectime.wav"});
    EXPECT_EQ(services.notifications, std::vector<int>{110});
    EXPECT_EQ(services.notificationTexts, std::vector<std::string>{"Chest opened. / Claim Now!"});

    // Five cuts fill the five delay records. The sixth is applied at once in spite of its delay,
    // 100 - 10 = 90, and the five waiting seconds come off later to give 85.
    for (int i = 0; i < 5; ++i)
        user->decChestTimer(1, 1.0f);
    user->decChestTimer(10, 1.0f); // the sixth finds no free record
    EXPECT_EQ(user->getChestTimer(1), 90);
    run(1.1f);
    EXPECT_EQ(user->getChestTimer(1), 85);

    // Portions: 50 in five parts of 10 at 0.5 .. 1.1 s; the notification follows the last cut.
    user->decChestTimerPortion(50, 0.5f);
    // The parts due at 0.5 and 0.65 s are in: 85 - 20 = 65. The other three follow by 1.1 s: 65 -
    // 30 = 35. services.now stands still, so the wall clock takes nothing off in between.
    run(0.75f);
    EXPECT_EQ(user->getChestTimer(1), 65);
    run(0.5f);
    EXPECT_EQ(user->getChestTimer(1), 35);
    EXPECT_EQ(services.notifications.back(), 45);

    // A cut larger than the rest stops at 0 and makes the chest ready to claim, with no wall clock
    // time passing.
    user->decChestTimer(1000, 0.0f);
    EXPECT_EQ(user->getChestTimer(1), 0);
    EXPECT_EQ(services.notifications.back(), 45); // a finished chest needs no notification
    EXPECT_TRUE(user->claimChestSlot(1));
}

TEST_F(UserData, WeaponsBecomeAvailableAtTheirUnlockLevel)
{
    // Three level ups lead from 1 to 4, one short of the unlock level 5 of weapon 1.
    for (int level = 1; level < 4; ++level)
        user->levelUp();
    EXPECT_EQ(user->getLevel(), 4);
    EXPECT_EQ(user->getWeaponLevel(1), -1);
    EXPECT_FALSE(user->isWeaponUnlocked(1));
    EXPECT_EQ(user->getWeaponLevel(2), 0); // unlock level 0
    EXPECT_EQ(user->getWeaponLevel(77), -1);
    user->levelUp();
    EXPECT_EQ(user->getWeaponLevel(1), 0);

    // Drops the achievements raised by the level ups. The upload counter is not reset, so the 1 at
    // the end also shows that those level ups uploaded nothing.
    services.achievements.clear();
    user->purchaseNextWeaponLevel(1); // no record yet: appended at level 1
    EXPECT_EQ(user->getWeaponLevel(1), 1);
    EXPECT_TRUE(services.achievements.empty());
    user->purchaseNextWeaponLevel(1); // 2 = three levels - 1: the top
    EXPECT_EQ(user->getWeaponLevel(1), 2);
    EXPECT_EQ(services.achievements, (std::vector<std::pair<int, int>>{{5, 1}}));
    EXPECT_EQ(services.achievementUploads, 1);
}

TEST_F(UserData, VehiclePartsUnlockAndUpgradeAlongTheCurve)
{
    // Vehicle 3: 20 parts at tier 1 (x1.5): 20, 30, 45, 67, 100, 150, 225.
    EXPECT_FALSE(user->upgradeVehicle(3));
    // 25 parts reach the first threshold of 20 but not the second of 30, so level 0 is available.
    // Parts alone neither raise the level nor unlock the vehicle; that takes an upgrade call.
    user->addVehiclePart(3, 25);
    EXPECT_EQ(user->getVehiclePartCount(3), 25);
    EXPECT_EQ(user->getVehicleLevel(3), -1);
    EXPECT_EQ(user->getVehicleLastAvailableLevel(3), 0);
    EXPECT_FALSE(user->isVehicleUnlocked(3));
    user->setVehicle(3);
    EXPECT_EQ(user->getVehicle(), 0); // locked vehicles are not taken

    // Unlocking a vehicle that already holds its parts changes nothing; the upgrade does it.
    user->unlockVehicle(3);
    EXPECT_EQ(user->getVehicleLevel(3), -1);
    EXPECT_TRUE(user->upgradeVehicle(3));
    EXPECT_EQ(user->getVehicleLevel(3), 0);
    EXPECT_FALSE(user->upgradeVehicle(3));
    user->setVehicle(3);
    EXPECT_EQ(user->getVehicle(), 3);

    // Upgrades do not use parts up, so 25 + 200 meets the last threshold exactly. Thresholds are
    // rounded down at each step, as in 67 * 1.5 = 100.5 giving 100; without that rounding the last
    // would be about 227.8 and 225 parts would not be enough.
    user->addVehiclePart(3, 200); // 225: every level
    EXPECT_EQ(user->getVehicleLastAvailableLevel(3), 6);
    services.achievements.clear();
    // One call raises one level even though the parts for the top level are already there. The
    // achievement is raised once over the six calls.
    for (int level = 1; level <= 6; ++level)
    {
        EXPECT_TRUE(user->upgradeVehicle(3));
        EXPECT_EQ(user->getVehicleLevel(3), level);
    }
    EXPECT_FALSE(user->upgradeVehicle(3));
    EXPECT_EQ(services.achievements, (std::vector<std::pair<int, int>>{{6, 1}}));

    // Parts for a vehicle the game data does not know are kept in a record but never added to.
    user->addVehiclePart(50, 4);
    user->addVehiclePart(50, 4);
    EXPECT_EQ(user->getVehiclePartCount(50), 4);
    EXPECT_FALSE(user->isVehicleUnlocked(50));

    // Locking takes the vehicle out of the unlocked count, which leaves vehicle 0; the record kept
    // for vehicle 50 does not count.
    user->lockVehicle(3);
    EXPECT_FALSE(user->isVehicleUnlocked(3));
    EXPECT_EQ(user->getUnlockedVehiclesCount(), 1);
}

TEST_F(UserData, TheGiftVehicleComesWholeOnItsFirstUpgrade)
{
    services.achievements.clear();
    // Vehicle 12 has been given no parts here, yet one unlock call brings it to level 6 with
    // 1000000 parts. For vehicle 3 above, the same call changed nothing because it already held
    // its parts.
    user->unlockVehicle(12);
    EXPECT_EQ(user->getVehicleLevel(12), 6);
    EXPECT_EQ(user->getVehiclePartCount(12), 1000000);
    EXPECT_EQ(services.achievements, (std::vector<std::pair<int, int>>{{6, 1}}));
}

TEST_F(UserData, MapsAndPersistentActors)
{
    user->unlockFreeroamMap(2);
    user->unlockFreeroamMap(2);
    user->clearFreeroamMapNew(2);
    EXPECT_FALSE(user->isNewFreeroamMap(2));
    user->setFreeroamMapNew(2);
    EXPECT_TRUE(user->isNewFreeroamMap(2));
    user->setFreeroamMapProgress(2, 40);
    // Map 9 is not unlocked, so its progress is dropped: it reads as 0, and the write does not
    // unlock the map as a side effect.
    user->setFreeroamMapProgress(9, 40);
    EXPECT_EQ(user->getFreeroamMapProgress(2), 40);
    EXPECT_EQ(user->getFreeroamMapProgress(9), 0);
    EXPECT_FALSE(user->isFreeroamMapUnlocked(9));

    user->enterMap(2);
    EXPECT_EQ(user->getCurrentMap(), 2);
    EXPECT_EQ(user->getPreviousMap(), 4);
    // Leaving returns to the previous map and records the one just left, so the two trade places.
    user->exitMap();
    EXPECT_EQ(user->getCurrentMap(), 4);
    EXPECT_EQ(user->getPreviousMap(), 2);

    // An id stored with bit 31 set counts as that id when adding, but not when asking.
    const int marked = static_cast<int>(0x80000000u | 77u);
    user->addActorToSet(2, marked);
    // Adding 77 finds the marked entry and stores nothing, which is why asking for plain 77 below
    // still fails.
    user->addActorToSet(2, 77);
    user->addActorToSet(2, 78);
    user->addActorToSet(2, 78);
    EXPECT_TRUE(user->isActorInSet(2, marked));
    EXPECT_FALSE(user->isActorInSet(2, 77));
    EXPECT_TRUE(user->isActorInSet(2, 78));
    // Each map has a set of its own. Map 9 is not unlocked and has none, so an actor added there
    // is lost.
    EXPECT_FALSE(user->isActorInSet(4, 78));
    user->addActorToSet(9, 1);
    EXPECT_FALSE(user->isActorInSet(9, 1));
    user->clearAllActorFromSets();
    EXPECT_FALSE(user->isActorInSet(2, 78));

    user->setFreeroamState(3, eWeaponTypes::Electric, 2);
    int vehicle = 0, level = 0;
    eWeaponTypes::Enum weapon = eWeaponTypes::MachineGun;
    user->getFreeroamState(vehicle, weapon, level);
    EXPECT_EQ(vehicle, 3);
    EXPECT_EQ(weapon, eWeaponTypes::Electric);
    EXPECT_EQ(level, 2);
    user->clearFreeroamState();
    user->getFreeroamState(vehicle, weapon, level);
    EXPECT_EQ(vehicle, -1);
}

TEST_F(UserData, ChallengeResultsKeepTheBestAndSaveOnImprovement)
{
    EXPECT_EQ(user->getChallengeAttemptCount(1, 2), 3);
    EXPECT_FALSE(user->hasChallengeResult(1, 2));
    EXPECT_FALSE(user->isChallengeActivated(1, 2));
    EXPECT_FLOAT_EQ(user->getChallengeBestTime(1, 2), 0.0f);

    // A time of 0 does not count as a time, so the best time becomes FLT_MAX and a real time set
    // later is lower. The score of 10 is the first one, which makes this an improvement and causes
    // a save.
    EXPECT_TRUE(user->setChallengeResults(1, 2, 0.0f, 10, false));
    EXPECT_TRUE(user->hasChallengeResult(1, 2));
    EXPECT_EQ(user->getChallengeBestTime(1, 2), FLT_MAX);
    EXPECT_EQ(services.saves, std::vector<bool>{true});

    // A negative time does not count either, and 9 is below 10, so nothing improves and nothing is
    // saved.
    EXPECT_FALSE(user->setChallengeResults(1, 2, -4.0f, 9, false));
    // Time and score are kept apart: 61.5 s becomes the best time, while the score of 3 leaves the
    // 10 in place.
    EXPECT_TRUE(user->setChallengeResults(1, 2, 61.5f, 3, true));
    EXPECT_FLOAT_EQ(user->getChallengeBestTime(1, 2), 61.5f);
    EXPECT_EQ(user->getChallengeBestScore(1, 2), 10);
    EXPECT_EQ(services.saves.size(), 1u); // noSave

    // Each start uses one attempt, 3 - 2 = 1, and activates the challenge without leaving a
    // result.
    user->startChallenge(1, 3);
    user->startChallenge(1, 3);
    EXPECT_TRUE(user->isChallengeActivated(1, 3));
    EXPECT_EQ(user->getChallengeAttemptCount(1, 3), 1);
    EXPECT_FALSE(user->hasChallengeResult(1, 3));
    user->resetChallengeAttempts(1, 3);
    EXPECT_EQ(user->getChallengeAttemptCount(1, 3), 3);
}

TEST_F(UserData, ControlResetsRestoreTheirButtonsInTheScreensColumn)
{
    // None of the expected default positions uses 700, so that value means a reset left the button
    // alone.
    const Tovk::vec2 moved(700.0f, 700.0f);
    auto at = [&](int button)
    {
        return user->getControlButtonPosition(eControlScheme::Custom,
                                              static_cast<eControlButtons::Enum>(button));
    };
    auto moveAll = [&]
    {
        for (int b = 0; b < eControlButtons::Count; ++b)
            user->setControlButtonPosition(eControlScheme::Custom, static_cast<eControlButtons::Enum>(b),
                                           moved);
    };
    moveAll();
    // Upper restores 5 and 11 and leaves 4, while Lower further down restores 0, 4 and 5 and
    // leaves 6. Button 5 therefore belongs to both groups.
    user->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::Upper);
    EXPECT_EQ(at(4).x, 700.0f);
    EXPECT_EQ(at(5).y, 378.0f);
    EXPECT_EQ(at(11).x, 193.0f);
    EXPECT_EQ(at(11).y, 143.5f);

    // Moves the buttons away again; otherwise those restored by Upper would look as if Lower had
    // restored them.
    moveAll();
    user->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::Lower);
    EXPECT_EQ(at(0).x, 96.0f);
    EXPECT_EQ(at(4).y, 410.0f);
    EXPECT_EQ(at(5).x, 96.0f);
    EXPECT_EQ(at(6).x, 700.0f);

    // The screen width selects the column of defaults: button 11 returns to x 163 here, but to 193
    // on the narrow screen above.
    services.wide = true;
    user->resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    EXPECT_EQ(at(1).x, 232.0f);
    EXPECT_EQ(at(10).y, 357.0f);
    EXPECT_EQ(at(11).x, 163.0f);

    // Only scheme 0 keeps positions.
    const auto other = static_cast<eControlScheme::Enum>(1);
    user->setControlButtonPosition(other, static_cast<eControlButtons::Enum>(1), moved);
    EXPECT_EQ(user->getControlButtonPosition(other, static_cast<eControlButtons::Enum>(1)).x, -1.0f);
    EXPECT_EQ(
        user->getControlButtonPosition(eControlScheme::Custom, static_cast<eControlButtons::Enum>(12)).x,
        -1.0f);
}

TEST_F(UserData, MistakesAreLoggedAndChangeNothing)
{
    Tovk::cLogger logger;
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { user->addCurrency(eCurrencyType::Gems, 0, 0.0f); },
         "I/ravlo: addCurrency count must be greater then zero\n"},
        {[&] { user->addCurrency(eCurrencyType::Experience, -3, 1.0f); },
         "I/ravlo: addCurrency count must be greater then zero\n"},
        {[&] { user->addActorToSet(9, 1); }, "I/ravlo: cannot set persistent actor data\n"},
        {[&] { EXPECT_FALSE(user->isActorInSet(9, 1)); }, "I/ravlo: cannot get persistent actor data\n"},
    };
    for (const auto& [action, line] : cases)
    {
        // The capture surrounds one action at a time and the whole text is compared, newline
        // included, so an additional message fails just like a different wording.
        testing::internal::CaptureStderr();
        action();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    }
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 0);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Experience), 0);
    EXPECT_FALSE(user->isFreeroamMapUnlocked(9));
}

TEST(UserDataInEngine, TheEnginesFramesRunTheEconomyUntilTheProgressGoes)
{
    testsupport::GlContext* gl = testsupport::GlContext::get();
    ASSERT_NE(gl, nullptr);
    DataFolder folder("userdata-engine");
    folder.loadDefaults();
    // The engine must exist before the user data, which gets no services here and relies on the
    // engine for its clock, state and updates.
    Tovk::cGameEngine engine(0);
    engine.setWindowSize(static_cast<unsigned>(gl->width()), static_cast<unsigned>(gl->height()));
    auto frames = [&](int count)
    {
        for (int i = 0; i < count; ++i)
        {
            engine.beginFrame();
            engine.updateAndRender(1.0f / 60.0f);
            bgfx::frame();
        }
    };

    auto user = std::make_unique<cUserData>(); // the engine's own clock and state
    user->addCurrency(eCurrencyType::Gems, 5, 0.1f);
    // 3 frames are 0.05 s, short of the 0.1 s delay; 8 frames are about 0.133 s and past it. The
    // test makes no update call on user itself.
    frames(3);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 0);
    frames(5);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 5);

    // The scheduled update has to be removed together with the object, or the next two frames
    // would call into freed memory.
    user.reset();
    frames(2); // the scheduled update went with its owner
}
