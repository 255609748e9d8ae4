// The merge of a cloud copy into the local progress, field by field, and what an upload settles.
#include "Game/Data/cUserData.h"

#include "Core/files/cConfig.h"
#include "UserDataFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using datatest::DataFolder;
using datatest::RecordingServices;

namespace
{

// Two cUserData objects play two devices: cloud produces a blob and local merges it. Each has its
// own services, so uploads, saves and clocks stay separate.
class CloudMerge : public ::testing::Test
{
protected:
    // Some tests call this again to start a further case. It replaces the config and both user
    // data objects but not the services, whose clocks and recorded lists carry on; hence
    // uploads.back() for the newest blob.
    void SetUp() override
    {
        folder.loadDefaults();
        config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, "cloud-merge");
        cloud = std::make_unique<cUserData>(&cloudServices);
        local = std::make_unique<cUserData>(&localServices);
    }

    /// What the other device uploaded: the blob its upload carried, stamped with its clock.
    std::vector<uint8_t> uploaded()
    {
        // Every test that expects saveToConfig(true) to upload sets this state first.
        cloud->setCloudState(cUserData::kCloudLoaded);
        cloud->saveToConfig(true);
        EXPECT_FALSE(cloudServices.uploads.empty());
        // Confirms the upload, so the object is not left with one in progress.
        cloud->onCloudSaveFinished(true, nullptr);
        return cloudServices.uploads.back();
    }

    void merge(const std::vector<uint8_t>& blob)
    {
        local->mergeCloudBlob(blob.data(), static_cast<unsigned>(blob.size()));
    }

    DataFolder folder{"cloudmerge"};
    std::unique_ptr<Tovk::cConfig> config;
    // Both services are declared ahead of the user data that point to them and are therefore
    // destroyed after them.
    RecordingServices cloudServices;
    RecordingServices localServices;
    std::unique_ptr<cUserData> cloud;
    std::unique_ptr<cUserData> local;
};

} // namespace

TEST_F(CloudMerge, ListsTakeTheBetterOfBothAndAddWhatIsMissing)
{
    cloud->unlockFreeroamMap(7); // missing locally: comes with its set and its new flag
    cloud->addActorToSet(7, 70);
    cloud->setFreeroamMapProgress(4, 3);
    cloud->addActorToSet(4, 1);
    cloud->addActorToSet(4, 2);
    cloud->clearFreeroamMapNew(4);
    cloud->enterMap(7);
    // Score and time are merged separately: the score of 50 comes from here, the shorter time of
    // 10 s from the local result, though no single run had both.
    cloud->setChallengeResults(4, 1, 20.0f, 50, true);
    cloud->startChallenge(4, 1);
    cloud->startChallenge(4, 1);
    cloud->setChallengeResults(4, 2, 9.0f, 5, true);
    cloud->addVehiclePart(0, 4);
    cloud->addVehiclePart(3, 8); // missing locally
    cloud->addPowerup(ePowerups::Nitro, 10);
    cloud->setAdConsent(true);
    cloud->setTutorialFlags(0x5);

    // Further along than the cloud's 3, so the local progress must survive.
    local->setFreeroamMapProgress(4, 9);
    // Actor 2 is in both sets; the merged set is the union 1, 2, 3.
    local->addActorToSet(4, 2);
    local->addActorToSet(4, 3);
    local->setChallengeResults(4, 1, 10.0f, 40, true);
    local->startChallenge(4, 1);
    local->addPowerup(ePowerups::Repair, 1);
    local->setTutorialFlags(0x2);
    // Read before the merge, because both sides start with the same parts for vehicle 0. The
    // larger count wins: local + 4, not the sum, which would count the starting parts twice.
    const int localParts = local->getVehiclePartCount(0);

    merge(uploaded());

    ASSERT_TRUE(local->isFreeroamMapUnlocked(7));
    EXPECT_TRUE(local->isNewFreeroamMap(7));
    EXPECT_TRUE(local->isActorInSet(7, 70));
    EXPECT_EQ(local->getFreeroamMapProgress(4), 9);
    EXPECT_FALSE(local->isNewFreeroamMap(4)); // new only while new on both
    for (int actor : {1, 2, 3})
        EXPECT_TRUE(local->isActorInSet(4, actor)) << actor;
    EXPECT_EQ(local->getCurrentMap(), 7); // the local one was still the first map
    EXPECT_EQ(local->getChallengeBestScore(4, 1), 50);
    EXPECT_FLOAT_EQ(local->getChallengeBestTime(4, 1), 10.0f);
    // The cloud's two starts outweigh the local one, leaving 3 - 2 = 1. Adding all three starts
    // would leave 0.
    EXPECT_EQ(local->getChallengeAttemptCount(4, 1), 3 - 2);
    EXPECT_EQ(local->getChallengeBestScore(4, 2), 5);
    EXPECT_EQ(local->getVehiclePartCount(0), localParts + 4);
    EXPECT_EQ(local->getVehiclePartCount(3), 8);
    // Each side starts with 3, so Nitro is the larger of 13 and 3, and Repair below the larger of
    // 3 and 4.
    EXPECT_EQ(local->getPowerupCount(ePowerups::Nitro), 3 + 10);
    EXPECT_EQ(local->getPowerupCount(ePowerups::Repair), 3 + 1);
    EXPECT_TRUE(local->getAdConsent());
    // Flags are united: 0x5 | 0x2 = 0x7.
    EXPECT_EQ(local->getTutorialFlags(), 0x7);
    // A merge that goes through leaves exactly one entry in saves; the tests in which it stops
    // early expect none.
    EXPECT_EQ(localServices.saves, std::vector<bool>{true});
}

TEST_F(CloudMerge, GemsAddTheLocalDeltaAndTheHigherLevelBringsItsExperience)
{
    struct Case
    {
        int cloudLevel, cloudXp, localLevel, localXp, level, xp;
    };
    // Experience follows the higher level and is not compared across levels: in the first row the
    // local 140 at level 6 gives way to 40 at level 7. At equal levels the larger experience wins,
    // whichever side holds it.
    const Case cases[] = {
        {7, 40, 6, 140, 7, 40},
        {6, 140, 7, 40, 7, 40},
        {5, 30, 5, 90, 5, 90},
        {5, 90, 5, 30, 5, 90},
    };
    for (const Case& c : cases)
    {
        // Gives each row fresh objects, as levels and gems would otherwise add up from row to row.
        SetUp();
        cloud->addCurrency(eCurrencyType::Gems, 100, 0.0f);
        // Players begin at level 1, so level 7 takes six calls.
        for (int i = 1; i < c.cloudLevel; ++i)
            cloud->levelUp();
        cloud->addCurrency(eCurrencyType::Experience, c.cloudXp, 0.0f);
        local->addCurrency(eCurrencyType::Gems, 30, 0.0f);
        for (int i = 1; i < c.localLevel; ++i)
            local->levelUp();
        local->addCurrency(eCurrencyType::Experience, c.localXp, 0.0f);
        merge(uploaded());
        // The local 30 were never uploaded and count as a delta on top of the cloud's 100. Taking
        // the larger balance would give 100.
        EXPECT_EQ(local->getCurrency(eCurrencyType::Gems), 130);
        EXPECT_EQ(local->getLevel(), c.level) << c.cloudLevel << " vs " << c.localLevel;
        EXPECT_EQ(local->getCurrency(eCurrencyType::Experience), c.xp)
            << c.cloudLevel << " vs " << c.localLevel;
    }
}

TEST_F(CloudMerge, GemsSpentSinceTheUploadComeOffTheCloudBalanceDownToZero)
{
    struct Case
    {
        int cloudGems, spent, gems;
    };
    // The balance is the cloud's gems less those spent: 10 - 5 = 5, and 10 - 40 stops at 0 instead
    // of going to -30.
    const Case cases[] = {{10, 5, 5}, {10, 10, 0}, {10, 40, 0}};
    for (const Case& c : cases)
    {
        SetUp();
        local->setCloudState(cUserData::kCloudLoaded);
        // Enough to cover the largest spending of 40, so that spendCurrency succeeds in every
        // case.
        local->addCurrency(eCurrencyType::Gems, 50, 0.0f);
        local->saveToConfig(true);
        // The completion settles the 50 uploaded gems, so the spending alone remains as a negative
        // delta.
        local->onCloudSaveFinished(true, nullptr);
        ASSERT_TRUE(local->spendCurrency(eCurrencyType::Gems, c.spent));
        cloud->addCurrency(eCurrencyType::Gems, c.cloudGems, 0.0f);
        // The clocks are independent, so the other device's time has to be set from the local one.
        cloudServices.now = localServices.now + 60; // another device uploaded later
        merge(uploaded());
        EXPECT_EQ(local->getCurrency(eCurrencyType::Gems), c.gems) << c.spent;
    }
}

TEST_F(CloudMerge, GemsEarnedWhileAnUploadRunsSurviveItsCompletion)
{
    local->setCloudState(cUserData::kCloudLoaded);
    local->addCurrency(eCurrencyType::Gems, 10, 0.0f);
    local->saveToConfig(true);
    // The gems below must move between the save and its completion, or the test would not cover
    // the overlap.
    ASSERT_TRUE(local->isUploadInProgress());
    local->addCurrency(eCurrencyType::Gems, 5, 0.0f);
    ASSERT_TRUE(local->spendCurrency(eCurrencyType::Gems, 2));
    local->onCloudSaveFinished(true, nullptr);
    // The completion takes off only the 10 gems that were uploaded: 10 + 5 - 2 - 10 = 3. Setting
    // the delta to zero would lose the 3.
    EXPECT_EQ(local->getGemDelta(), 3);

    // Another device then uploads 100 over it: the 3 gems this device holds beyond its upload stay.
    cloud->addCurrency(eCurrencyType::Gems, 100, 0.0f);
    cloudServices.now = localServices.now + 50;
    local->setCloudState(cUserData::kCloudLoading);
    merge(uploaded());
    EXPECT_EQ(local->getCurrency(eCurrencyType::Gems), 103);
}

TEST_F(CloudMerge, ItsOwnUploadOnlyTakesTheSwitchAndKeepsGemsEarnedSince)
{
    local->setCloudState(cUserData::kCloudLoaded);
    local->addCurrency(eCurrencyType::Gems, 20, 0.0f);
    local->saveToConfig(true);
    local->onCloudSaveFinished(true, nullptr);
    // A copy, taken before the local changes that the merge must leave alone.
    const std::vector<uint8_t> own = localServices.uploads.back();
    local->addCurrency(eCurrencyType::Gems, 7, 0.0f);
    local->addPowerup(ePowerups::Nitro, 1);
    // Switched off after the upload, so the blob still says on and the result shows which side
    // decided.
    local->setCloudEnabled(false);

    merge(own);
    EXPECT_TRUE(local->isCloudEnabled()); // the cloud's switch
    // 20 uploaded plus 7 earned since.
    EXPECT_EQ(local->getCurrency(eCurrencyType::Gems), 27);
    EXPECT_EQ(local->getGemDelta(), 7);
    EXPECT_EQ(local->getPowerupCount(ePowerups::Nitro), 4);
    // Recognising its own copy, the merge does not ask for a save.
    EXPECT_EQ(localServices.saves.size(), 0u);

    // Killed before the completion came: the delta still held the uploaded gems; the cloud copy
    // being its own, only what lies beyond it stays counted.
    SetUp();
    local->setCloudState(cUserData::kCloudLoaded);
    local->addCurrency(eCurrencyType::Gems, 20, 0.0f);
    local->saveToConfig(true);
    const std::vector<uint8_t> unconfirmed = localServices.uploads.back();
    // Ends the upload without onCloudSaveFinished, so the 20 uploaded gems stay in the delta,
    // which reaches 24 with the 4 added next.
    local->setUploadInProgress(false);
    local->addCurrency(eCurrencyType::Gems, 4, 0.0f);
    ASSERT_EQ(local->getGemDelta(), 24);
    merge(unconfirmed);
    // 24 less the 20 found in the copy. Without this the same 20 gems would be added again at the
    // next foreign merge.
    EXPECT_EQ(local->getGemDelta(), 4);
}

namespace
{

/// The blob with a second currencies chunk of the given gems, and its cloud chunk moved behind all
/// the others; the version word stays first.
std::vector<uint8_t> cloudChunkLastAfterMoreGems(const std::vector<uint8_t>& blob, int32_t gems)
{
    constexpr size_t kVersionBytes = 4;
    constexpr size_t kHeaderBytes = 8; // id, then the payload's size
    std::vector<uint8_t> front(blob.begin(), blob.begin() + kVersionBytes);
    std::vector<uint8_t> cloudChunk;
    std::vector<uint8_t> moreGems;
    // Walks the chunks by their headers and ends when fewer than eight bytes are left, too few for
    // another header.
    for (size_t at = kVersionBytes; at + kHeaderBytes <= blob.size();)
    {
        uint32_t payload = 0;
        // Copied out instead of read through a pointer, as a chunk may start at any alignment.
        std::memcpy(&payload, blob.data() + at + 4, sizeof(payload));
        // The size covers the payload alone: a chunk at 4 with a payload of 12 ends at 4 + 8 + 12
        // = 24.
        const size_t end = at + kHeaderBytes + payload;
        std::vector<uint8_t>& into = std::memcmp(blob.data() + at, "CLOU", 4) == 0 ? cloudChunk : front;
        into.insert(into.end(), blob.begin() + at, blob.begin() + end);
        if (std::memcmp(blob.data() + at, "CURR", 4) == 0)
        {
            // The original chunk has already gone to front; this second copy differs from it only
            // in the gems, the first four bytes of its payload.
            moreGems.assign(blob.begin() + at, blob.begin() + end);
            std::memcpy(moreGems.data() + kHeaderBytes, &gems, sizeof(gems));
        }
        at = end;
    }
    // If either id were not found, the blob would lack the order under test and the caller's
    // checks would prove little.
    EXPECT_FALSE(cloudChunk.empty());
    EXPECT_FALSE(moreGems.empty());
    front.insert(front.end(), moreGems.begin(), moreGems.end());
    front.insert(front.end(), cloudChunk.begin(), cloudChunk.end());
    return front;
}

} // namespace

TEST_F(CloudMerge, ItsOwnUploadMergesNothingWhereverItsCloudChunkStands)
{
    local->setCloudState(cUserData::kCloudLoaded);
    local->addCurrency(eCurrencyType::Gems, 20, 0.0f);
    local->saveToConfig(true);
    local->onCloudSaveFinished(true, nullptr);
    const std::vector<uint8_t> own = cloudChunkLastAfterMoreGems(localServices.uploads.back(), 50);
    local->addCurrency(eCurrencyType::Gems, 7, 0.0f);

    // Merged in the chunks' order, the currencies came before the cloud chunk could stop the merge:
    // the second one's 50 gems were taken, and the difference then found made a second merge of the
    // same copy give other gems again.
    for (int round = 0; round < 2; ++round)
    {
        // Merged twice, because a first round that shifted the delta would show up as different
        // gems in the second.
        merge(own);
        EXPECT_EQ(local->getCurrency(eCurrencyType::Gems), 27) << "round " << round;
        EXPECT_EQ(local->getGemDelta(), 7) << "round " << round;
    }
    EXPECT_EQ(localServices.saves.size(), 0u);
}

TEST_F(CloudMerge, AnUploadTimeInTheFutureStopsTheMerge)
{
    cloud->addPowerup(ePowerups::Shield, 50);
    // Taken before the local clock is moved, so the blob carries the other device's ordinary time.
    const std::vector<uint8_t> blob = uploaded();
    local->setCloudState(cUserData::kCloudLoaded);
    localServices.now += 1000;
    local->saveToConfig(true); // stamped 1000 s ahead
    local->onCloudSaveFinished(true, nullptr);
    localServices.now -= 1000; // the clock went back
    merge(blob);
    // Still the starting 3; a merge that ran would have brought the cloud's 53.
    EXPECT_EQ(local->getPowerupCount(ePowerups::Shield), 3);
    EXPECT_TRUE(localServices.saves.empty());
}

TEST_F(CloudMerge, DeviceFieldsStayLocal)
{
    cloud->addChest(sChestSlot::Epic, 0.0f);
    cloud->addPassiveItem(ePassiveItem::DoubleDamage, 600);
    cloud->setDistancesInYards(true);
    // Chests, passive items, units and button positions are set on the cloud side only, so any
    // that turned up locally would have come from the merge.
    cloud->setControlButtonPosition(eControlScheme::Custom, eControlButtons::First, Tovk::vec2(5.0f, 6.0f));
    const int vehicle = local->getVehicle();
    merge(uploaded());
    EXPECT_EQ(local->getChestCount(true), 0);
    EXPECT_EQ(local->getPassiveItemTimer(ePassiveItem::DoubleDamage), 0);
    EXPECT_FALSE(local->getDistancesInYards());
    // -1 is what the local side holds for a button never moved; the cloud's 5 must not replace it.
    EXPECT_EQ(local->getControlButtonPosition(eControlScheme::Custom, eControlButtons::First).x, -1.0f);
    EXPECT_EQ(local->getVehicle(), vehicle);
}
