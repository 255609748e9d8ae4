/*
 * Checks how the player's progress is written to and read from one binary blob in the settings.
 * Some tests save a cUserData and take the stored bytes apart with chunksOf(); others lay out
 * bytes with Blob, cut short or with odd counts, and pass them to load(). The blob is a version
 * word followed by chunks, each a four-letter id, a payload size and the payload. Time and uploads
 * go through RecordingServices, so a test moves the clock by changing services.now and ends an
 * upload itself with onCloudSaveFinished().
 */
#include "UserDataFixture.h"

#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfig.h"

#include <cfloat>
#include <cstring>
#include <initializer_list>

using datatest::DataFolder;
using datatest::RecordingServices;

namespace
{

// Used by the fixture and again when the first test reopens the settings file, so both sides work
// with the same key.
constexpr const char* kKey = "s4vek3yabcdefgh012345";

/// A blob laid out by hand, little-endian, as the stored format gives it.
class Blob
{
public:
    Blob() { u32(0); } // version

    Blob& u32(uint32_t value)
    {
        // Lowest byte first: 0x01020304 is stored as 04 03 02 01, whatever the byte order of the
        // machine running the test.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Negative values wrap modulo 2^32, so -1 becomes four FF bytes, the form used for empty slots
    // and end markers.
    Blob& i32(int value) { return u32(static_cast<uint32_t>(value)); }
    Blob& f32(float value)
    {
        uint32_t bits = 0;
        // Copies the bit pattern; a cast would convert the number and lose the fraction.
        std::memcpy(&bits, &value, 4);
        return u32(bits);
    }
    Blob& i64(uint64_t value)
    {
        // Low word first: 0x100000005 is written as 5, then 1.
        return u32(static_cast<uint32_t>(value)).u32(static_cast<uint32_t>(value >> 32));
    }
    /// A chunk of 32-bit words.
    Blob& chunk(const char (&id)[5], std::initializer_list<int> words)
    {
        begin(id);
        for (int word : words)
            i32(word);
        return end();
    }
    Blob& begin(const char (&id)[5])
    {
        // The array of five holds four letters and the terminating zero, which is left out.
        bytes.insert(bytes.end(), id, id + 4);
        // An index and not a pointer, because later pushes may move the vector's storage. There is
        // one such index, so a chunk must be ended before the next begins.
        sizeAt = bytes.size();
        return u32(0);
    }
    Blob& end()
    {
        // The size counts the payload without the id or the size word itself: a chunk with three
        // words gets 12.
        const uint32_t size = static_cast<uint32_t>(bytes.size() - sizeAt - 4);
        for (int i = 0; i < 4; ++i)
            bytes[sizeAt + i] = static_cast<uint8_t>(size >> (8 * i));
        return *this;
    }

    std::vector<uint8_t> bytes;

private:
    size_t sizeAt = 0;
};

uint32_t loadU32(const uint8_t* p)
{
    // Each byte is widened before the shift; as a plain int, a top byte of 0x80 or more would not
    // fit after shifting by 24.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

/// The top-level chunks of a blob after its version: id text and payload.
std::vector<std::pair<std::string, std::vector<uint8_t>>> chunksOf(const std::vector<uint8_t>& blob)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    // Skips the version word.
    size_t at = 4;
    while (at + 8 <= blob.size())
    {
        const uint32_t size = loadU32(&blob[at + 4]);
        chunks.emplace_back(std::string(reinterpret_cast<const char*>(&blob[at]), 4),
                            std::vector<uint8_t>(blob.begin() + at + 8, blob.begin() + at + 8 + size));
        // Eight bytes of header plus the payload: a chunk holding one word moves on by 12.
        at += 8 + size;
    }
    return chunks;
}

// Members go in reverse order, so the progress is destroyed before the settings and before the
// services whose address it holds.
class SaveGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.loadDefaults();
        config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, kKey);
        user = std::make_unique<cUserData>(&services);
    }

    /// A fresh progress loaded from the blob, as at the next start.
    std::unique_ptr<cUserData> load(const std::vector<uint8_t>& blob)
    {
        // Replaces whatever blob the settings held, so a later stored() returns this one until
        // something saves again. The fixture's own user is left as it was.
        config->setBlob(cUserData::kBlobName, blob.data(), static_cast<unsigned>(blob.size()));
        auto loaded = std::make_unique<cUserData>(&services);
        loaded->loadFromConfig();
        return loaded;
    }

    std::vector<uint8_t> stored() const
    {
        void* data = nullptr;
        unsigned size = 0;
        // EXPECT and not ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(config->getBlob(cUserData::kBlobName, &data, &size));
        return std::vector<uint8_t>(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    }

    DataFolder folder{"savegame"};
    RecordingServices services;
    std::unique_ptr<Tovk::cConfig> config;
    std::unique_ptr<cUserData> user;
};

auto button(int index)
{
    return static_cast<eControlButtons::Enum>(index);
}

} // namespace

TEST_F(SaveGame, EveryFieldSurvivesASaveAndARestart)
{
    cUserData& u = *user;
    // An upload stamps its time; a clock turned back 100 s starts the wait before the chest timer runs
    // again, and ten seconds of it pass.
    const int uploadedAt = services.now;
    u.setCloudState(cUserData::kCloudLoaded);
    u.saveToConfig(true);
    // Ends the upload begun by the save above; the recording services never finish one on their
    // own.
    u.onCloudSaveFinished(true, nullptr);
    services.now += 30;
    services.now -= 100;
    u.update(10.0f);
    services.now += 100;
    u.update(0.0f);
    // Comes after the upload, because with the cloud switched off saveToConfig(true) would start
    // none and leave no time to check.
    u.setCloudEnabled(false);
    u.unlockFreeroamMap(2);
    u.clearFreeroamMapNew(4);
    u.setFreeroamMapProgress(2, 35);
    u.addActorToSet(2, 1001);
    // An id with the top bit set is negative as an int and must come back with all its bits.
    u.addActorToSet(2, static_cast<int>(0x80000000u | 7u));
    u.enterMap(2);
    u.startChallenge(2, 5);
    u.setChallengeResults(2, 5, 42.25f, 900, true);
    u.addVehiclePart(3, 31);
    u.upgradeVehicle(3);
    u.upgradeVehicle(3);
    u.setVehicle(3);
    // From level 1 to 5, the player level that weapon 1 names in its unlock data.
    for (int i = 0; i < 4; ++i)
        u.levelUp();
    u.purchaseNextWeaponLevel(1);
    // A first start has 3 of each powerup used here: Shield drops to 2 and Nitro rises to 23.
    u.usePowerup(ePowerups::Shield);
    u.addPowerup(ePowerups::Nitro, 20);
    u.addPassiveItem(ePassiveItem::DoubleDamage, 900);
    u.addCurrency(eCurrencyType::Gems, 75, 0.0f);
    u.spendCurrency(eCurrencyType::Gems, 5);
    u.addCurrency(eCurrencyType::Experience, 60, 0.0f);
    u.setExperienceThreshold(420);
    // The 75 gems less 5 are in at once, which makes the gem delta 70. These 40 are spread over
    // three seconds and no update follows, yet the save must count them in the total of 110.
    u.addCurrency(eCurrencyType::Gems, 40, 3.0f); // still counting up when the game is saved
    u.addChest(sChestSlot::Rare, 0.0f);
    u.addChest(sChestSlot::Epic, 0.0f);
    u.setChestOpeningSlot(1);
    u.setControlButtonPosition(eControlScheme::Custom, button(3), Tovk::vec2(500.0f, 250.5f));
    // A coordinate of 0 must be kept as a real position and not be taken for an unset one.
    u.setControlButtonPosition(eControlScheme::Custom, button(11), Tovk::vec2(0.0f, 10.0f));
    u.setDistancesInYards(true);
    u.setAdConsent(true);
    u.setTutorialFlags(0x25);
    u.saveToConfig(false);
    // saveToConfig() puts the blob into the settings object; this call writes the file that the
    // new object reads below.
    ASSERT_TRUE(config->save());

    // Drops the old progress before its settings are replaced, so nothing in memory can help the
    // loaded copy.
    user.reset();
    config = std::make_unique<Tovk::cConfig>(Tovk::cConfig::kDefaultName, kKey);
    ASSERT_TRUE(config->load());
    services.now += 5;
    cUserData loaded(&services);
    loaded.loadFromConfig();

    EXPECT_FALSE(loaded.isCloudEnabled());
    EXPECT_EQ(loaded.getLastUploadTime(), uploadedAt);
    EXPECT_TRUE(loaded.isFreeroamMapUnlocked(2));
    EXPECT_TRUE(loaded.isNewFreeroamMap(2));
    EXPECT_FALSE(loaded.isNewFreeroamMap(4));
    EXPECT_EQ(loaded.getFreeroamMapProgress(2), 35);
    EXPECT_TRUE(loaded.isActorInSet(2, 1001));
    EXPECT_TRUE(loaded.isActorInSet(2, static_cast<int>(0x80000000u | 7u)));
    EXPECT_EQ(loaded.getCurrentMap(), 2);
    EXPECT_EQ(loaded.getChallengeBestScore(2, 5), 900);
    EXPECT_FLOAT_EQ(loaded.getChallengeBestTime(2, 5), 42.25f);
    EXPECT_EQ(loaded.getChallengeAttemptCount(2, 5), 2);
    EXPECT_EQ(loaded.getVehiclePartCount(3), 31);
    EXPECT_EQ(loaded.getVehicleLevel(3), 1);
    EXPECT_EQ(loaded.getVehicle(), 3);
    EXPECT_EQ(loaded.getVehicleLevel(0), 0);
    EXPECT_EQ(loaded.getLevel(), 5);
    EXPECT_EQ(loaded.getWeaponLevel(1), 1);
    EXPECT_EQ(loaded.getPowerupCount(ePowerups::Shield), 2);
    EXPECT_EQ(loaded.getPowerupCount(ePowerups::Nitro), 23);
    EXPECT_EQ(loaded.getPassiveItemTimer(ePassiveItem::DoubleDamage), 900);
    EXPECT_EQ(loaded.getCurrency(eCurrencyType::Gems), 75 - 5 + 40);
    EXPECT_EQ(loaded.getGemDelta(), 70); // the pending 40 were not yet credited
    EXPECT_EQ(loaded.getCurrency(eCurrencyType::Experience), 60);
    EXPECT_EQ(loaded.getExperienceThreshold(), 420);
    EXPECT_EQ(loaded.getChestsReceived(), 2);
    EXPECT_EQ(loaded.getChestContent(0), sChestSlot::Rare);
    EXPECT_EQ(loaded.getChestContent(1), sChestSlot::Epic);
    // Five seconds have gone by, but loading alone takes nothing off; the first update() does.
    EXPECT_EQ(loaded.getChestTimer(1), 120);
    EXPECT_EQ(loaded.getChestOpeningSlot(), 1);
    // The chest clock came from the blob: five seconds passed since the save.
    loaded.update(0.016f);
    EXPECT_EQ(loaded.getChestTimer(1), 115);
    EXPECT_EQ(loaded.getPassiveItemTimer(ePassiveItem::DoubleDamage), 895);
    EXPECT_FLOAT_EQ(loaded.getControlButtonPosition(eControlScheme::Custom, button(3)).y, 250.5f);
    EXPECT_FLOAT_EQ(loaded.getControlButtonPosition(eControlScheme::Custom, button(11)).x, 0.0f);
    EXPECT_FLOAT_EQ(loaded.getControlButtonPosition(eControlScheme::Custom, button(0)).x, 96.0f);
    EXPECT_TRUE(loaded.getDistancesInYards());
    EXPECT_TRUE(loaded.getAdConsent());
    EXPECT_EQ(loaded.getTutorialFlags(), 0x25);

    // The wait for a turned-back clock goes on from the 3590 s that were left: with the clock back
    // again, 3589 s of play keep the timer standing, two more take the new time as the clock.
    services.now -= 1000;
    loaded.update(3589.0f);
    services.now += 50;
    loaded.update(0.016f);
    EXPECT_EQ(loaded.getChestTimer(1), 115);
    // About one second of the wait was left, so two seconds use it up. The timer then counts from
    // the present time: neither the 1000 s back nor the 50 s forward is charged, and the next 15 s
    // take it from 115 to 100.
    loaded.update(2.0f);
    services.now += 15;
    loaded.update(0.016f);
    EXPECT_EQ(loaded.getChestTimer(1), 100);
}

TEST_F(SaveGame, ChunksComeInTheirOrderWithTheirFixedCounts)
{
    user->saveToConfig(false);
    const auto chunks = chunksOf(stored());
    const char* order[] = {"CLOU", "ROAM", "CHAL", "VEHC", "WEAP", "PWUP", "PASS",
                           "CURR", "CHST", "CTRL", "UNIT", "ADSC", "TUTO"};
    ASSERT_EQ(chunks.size(), 13u);
    for (size_t i = 0; i < chunks.size(); ++i)
        EXPECT_EQ(chunks[i].first, order[i]);
    EXPECT_EQ(loadU32(stored().data()), 0u);

    // Returns a copy, which lives to the end of the full expression, so taking the address of a
    // byte inside the loadU32() call is fine.
    auto payload = [&](int i) { return chunks[i].second; };
    EXPECT_EQ(payload(0).size(), 12u); // flag and a 64-bit time
    // One map {4, new, 0, no actors} and the current map 4.
    EXPECT_EQ(payload(1).size(), 4u + 16u + 4u);
    EXPECT_EQ(loadU32(&payload(1)[20]), 4u);
    EXPECT_EQ(payload(5).size(), 4u + 7u * 4u);
    EXPECT_EQ(loadU32(&payload(5)[0]), 7u);
    // A 64-bit clock, a count and two timers: 20 bytes.
    EXPECT_EQ(payload(6).size(), 8u + 4u + 2u * 4u);
    EXPECT_EQ(payload(7).size(), 24u);
    EXPECT_EQ(loadU32(&payload(7)[8]), 150u); // the threshold
    // The count, three records of content and time left, the opening slot, the 64-bit clock and
    // the remaining wait as a float: 44 bytes. Empty slots are written too, with content -1.
    EXPECT_EQ(payload(8).size(), 4u + 3u * 8u + 4u + 8u + 4u);
    EXPECT_EQ(static_cast<int>(loadU32(&payload(8)[4])), -1);
    // No custom positions: the scheme and the end marker.
    ASSERT_EQ(payload(9).size(), 8u);
    EXPECT_EQ(static_cast<int>(loadU32(&payload(9)[4])), -1);
}

TEST_F(SaveGame, ShortAndOddChunksLoadWhatTheyHold)
{
    // ROAM without the current map keeps map 4; CURR level 0 reads as 1; PWUP with 9 counts takes 7.
    Blob blob;
    // ROAM reads as one map: id 6, new, progress 80, and two actors, 11 and 12. The chunk stops
    // where the current map would follow.
    blob.chunk("ROAM", {1, 6, 1, 80, 2, 11, 12})
        .chunk("CURR", {321, 50, 200, 3, 0, 9})
        .chunk("PWUP", {9, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    auto loaded = load(blob.bytes);
    EXPECT_EQ(loaded->getCurrentMap(), 4);
    EXPECT_TRUE(loaded->isFreeroamMapUnlocked(6));
    EXPECT_FALSE(loaded->isFreeroamMapUnlocked(4)); // the list is replaced
    EXPECT_EQ(loaded->getFreeroamMapProgress(6), 80);
    EXPECT_TRUE(loaded->isActorInSet(6, 12));
    EXPECT_EQ(loaded->getLevel(), 1);
    EXPECT_EQ(loaded->getCurrency(eCurrencyType::Gems), 321);
    EXPECT_EQ(loaded->getGemDelta(), 9);
    EXPECT_EQ(loaded->getPowerupCount(ePowerups::Commando), 1);
    EXPECT_EQ(loaded->getPowerupCount(ePowerups::Nitro), 7);

    // Five counts leave the last two at 0; a CURR cut after the gems reads the rest as 0.
    Blob shortBlob;
    // A fresh progress has 3 Nitro and a threshold of 150, so the zeros below show that absent
    // values are overwritten and not left at their defaults.
    shortBlob.chunk("PWUP", {5, 1, 1, 1, 1, 1}).chunk("CURR", {12});
    loaded = load(shortBlob.bytes);
    EXPECT_EQ(loaded->getPowerupCount(ePowerups::DeathTrap), 1);
    EXPECT_EQ(loaded->getPowerupCount(ePowerups::WeaponSupply), 0);
    EXPECT_EQ(loaded->getPowerupCount(ePowerups::Nitro), 0);
    EXPECT_EQ(loaded->getCurrency(eCurrencyType::Gems), 12);
    EXPECT_EQ(loaded->getExperienceThreshold(), 0);
    EXPECT_EQ(loaded->getLevel(), 1);
}

TEST_F(SaveGame, UnknownChunksAreSkipped)
{
    Blob blob;
    // The reader must step over an unknown id by its size, and over the empty NEWR straight to the
    // next header. The known chunks here are also out of their saved order.
    blob.chunk("XTRA", {1, 2, 3}).chunk("UNIT", {1}).chunk("NEWR", {}).chunk("ADSC", {1}).chunk("TUTO", {7});
    // One record: weapon 2 at level 3.
    blob.begin("WEAP").i32(1).i32(2).i32(3).end();
    blob.begin("CLOU").i32(1).i64(0x100000005ull).end(); // a time past 32 bits keeps its low half
    blob.chunk("ZZZZ", {9});
    auto loaded = load(blob.bytes);
    EXPECT_TRUE(loaded->getDistancesInYards());
    EXPECT_TRUE(loaded->getAdConsent());
    EXPECT_EQ(loaded->getTutorialFlags(), 7);
    EXPECT_EQ(loaded->getWeaponLevel(2), 3);
    EXPECT_EQ(loaded->getLastUploadTime(), 5);
}

TEST_F(SaveGame, ControlRecordsEndAtTheMarkerOrAtTheChunksEnd)
{
    struct Case
    {
        const char* what;
        // Records of four words: scheme, button, x, y. A -1 in place of the scheme ends the list.
        std::vector<int> words; ///< After the scheme value.
        float x3;               ///< Button 3's x after loading.
    };
    const float moved = 812.0f;
    // The words are ints, so the float travels as its bit pattern; a plain conversion would store
    // 812 as an integer.
    int movedBits = 0;
    std::memcpy(&movedBits, &moved, 4);
    const Case cases[] = {
        {"marker only", {-1}, 1224.0f},
        {"one record", {0, 3, movedBits, movedBits, -1}, moved},
        {"other scheme and a button out of range",
         {1, 3, movedBits, movedBits, 0, 12, movedBits, movedBits, -1},
         1224.0f},
        // Cut short: no end marker. The list ends with the chunk.
        {"no marker", {0, 3, movedBits, movedBits}, moved},
        {"nothing after the scheme", {}, 1224.0f},
        {"a record cut after its button", {0, 7}, 1224.0f},
    };
    for (const Case& c : cases)
    {
        Blob blob;
        blob.begin("CTRL").i32(0);
        for (int word : c.words)
            blob.i32(word);
        // The TUTO chunk right behind shows that a cut list stops at its own end: reading on for
        // the absent words would swallow this chunk and lose the 3.
        blob.end().chunk("TUTO", {3});
        auto loaded = load(blob.bytes);
        EXPECT_FLOAT_EQ(loaded->getControlButtonPosition(eControlScheme::Custom, button(3)).x, c.x3)
            << c.what;
        EXPECT_EQ(loaded->getTutorialFlags(), 3) << c.what;
    }
}

TEST_F(SaveGame, StoredCountsAreBoundedByTheBytesLeft)
{
    Blob blob;
    // Claims 0x7fffffff maps but holds one, which claims 0x40000000 actors but holds two. At four
    // bytes each that is 2^32, which wraps to 0 in 32 bits, so a size check done in that width
    // would let it pass.
    blob.begin("ROAM").i32(0x7fffffff).i32(6).i32(0).i32(10).i32(0x40000000).i32(21).i32(22).end();
    blob.begin("VEHC").i32(1000000).i32(3).i32(25).i32(0).end();
    // A negative count must give no records and still let the chunks after it load.
    blob.begin("CHAL").i32(-5).end();
    blob.begin("CHST").i32(0x10000000).i32(2).i32(60).end();
    blob.chunk("TUTO", {1});
    auto loaded = load(blob.bytes);
    EXPECT_TRUE(loaded->isFreeroamMapUnlocked(6));
    EXPECT_TRUE(loaded->isActorInSet(6, 21));
    EXPECT_TRUE(loaded->isActorInSet(6, 22));
    // Actor 0 would be in the set if the absent entries had been filled with zeros.
    EXPECT_FALSE(loaded->isActorInSet(6, 0));
    EXPECT_EQ(loaded->getVehiclePartCount(3), 25);
    EXPECT_FALSE(loaded->isVehicleUnlocked(0)); // the list was replaced by the one record
    EXPECT_EQ(loaded->getChestContent(0), sChestSlot::Epic);
    EXPECT_EQ(loaded->getChestTimer(0), 60);
    EXPECT_EQ(loaded->getChestContent(1), -1);
    EXPECT_EQ(loaded->getTutorialFlags(), 1);
}

TEST_F(SaveGame, ChestRecordsPastTheThirdAreDropped)
{
    Blob blob;
    // Four records of content and time: (0, 10), (1, 20), (2, 30), (0, 40).
    blob.begin("CHST").i32(4).i32(0).i32(10).i32(1).i32(20).i32(2).i32(30).i32(0).i32(40);
    // The opening slot follows the fourth record, so that record must be read past even though it
    // is dropped; otherwise its 0 would be taken for the opening slot instead of 2.
    blob.i32(2).i64(1234).f32(99.5f).end();
    auto loaded = load(blob.bytes);
    EXPECT_EQ(loaded->getChestTimer(2), 30);
    EXPECT_EQ(loaded->getChestContent(2), sChestSlot::Epic);
    EXPECT_EQ(loaded->getChestOpeningSlot(), 2);
    loaded->saveToConfig(false);
    const auto chunks = chunksOf(stored());
    // CHST is the ninth chunk in the saved order.
    const std::vector<uint8_t>& chests = chunks[8].second;
    EXPECT_EQ(loadU32(&chests[0]), 3u);
    EXPECT_EQ(loadU32(&chests[32]), 1234u); // the chest clock, after the opening slot
}

TEST_F(SaveGame, AMissingBlobIsAFirstStart)
{
    // Moved first, so the check below shows that loading without a blob puts defaults back over
    // changes already made.
    user->setControlButtonPosition(eControlScheme::Custom, button(2), Tovk::vec2(5.0f, 5.0f));
    user->loadFromConfig();
    EXPECT_FLOAT_EQ(user->getControlButtonPosition(eControlScheme::Custom, button(2)).x, 1378.0f);
    EXPECT_EQ(user->getCurrentControlScheme(), 0);
    EXPECT_EQ(user->getCurrentMap(), 4);
    EXPECT_EQ(user->getPowerupCount(ePowerups::Repair), 3);
}

TEST_F(SaveGame, UploadsOnlyWhenTheCloudCopyWasSeenAndNoUploadRuns)
{
    user->saveToConfig(true); // cloud not loaded yet
    EXPECT_TRUE(services.uploads.empty());
    EXPECT_EQ(user->getLastUploadTime(), 0);

    user->setCloudState(cUserData::kCloudLoaded);
    user->saveToConfig(true);
    ASSERT_EQ(services.uploads.size(), 1u);
    // The upload is the same bytes as the local copy, so the time has to be stamped before the
    // blob is built.
    EXPECT_EQ(services.uploads[0], stored());
    EXPECT_EQ(user->getLastUploadTime(), services.now);
    EXPECT_TRUE(user->isUploadInProgress());
    // The uploaded blob carries its own upload time.
    EXPECT_EQ(loadU32(&chunksOf(stored())[0].second[4]), static_cast<uint32_t>(services.now));

    const int uploadedAt = services.now;
    services.now += 100;
    user->addCurrency(eCurrencyType::Gems, 3, 0.0f);
    // The first upload is still running: the blob is stored, but no second upload starts and the
    // time stays that of the first.
    user->saveToConfig(true);
    EXPECT_EQ(services.uploads.size(), 1u);
    EXPECT_EQ(user->getLastUploadTime(), uploadedAt);
    EXPECT_EQ(load(stored())->getCurrency(eCurrencyType::Gems), 3); // stored locally all the same

    // A failed upload keeps the gems it did not settle; a good one settles them.
    user->onCloudSaveFinished(false, nullptr);
    EXPECT_FALSE(user->isUploadInProgress());
    EXPECT_EQ(user->getGemDelta(), 3);
    user->saveToConfig(true);
    ASSERT_EQ(services.uploads.size(), 2u);
    // Success clears the delta and leaves the total: the 3 gems are settled, not spent.
    user->onCloudSaveFinished(true, nullptr);
    EXPECT_EQ(user->getGemDelta(), 0);
    EXPECT_EQ(user->getCurrency(eCurrencyType::Gems), 3);

    user->setCloudEnabled(false);
    user->saveToConfig(true);
    EXPECT_EQ(services.uploads.size(), 2u);
}

TEST_F(SaveGame, StoredClocksFarFromNowStillCountForward)
{
    // 1700000000 - (-2000000000) does not fit an int; the time since the stored clocks is 3.7e9 s.
    Blob blob;
    // The clock, two timers, then their values: 500 s of double experience and nothing on the
    // other.
    blob.begin("PASS").i64(static_cast<uint64_t>(-2000000000LL)).i32(2).i32(500).i32(0).end();
    // Chest 0 has 700 s left, two slots are empty, and slot 0 is the one opening.
    blob.begin("CHST").i32(3).i32(0).i32(700).i32(-1).i32(0).i32(-1).i32(0).i32(0);
    blob.i64(static_cast<uint64_t>(-2000000000LL)).f32(3600.0f).end();
    auto loaded = load(blob.bytes);
    EXPECT_EQ(loaded->getPassiveItemTimer(ePassiveItem::DoubleExperience), 500);
    EXPECT_EQ(loaded->getChestTimer(0), 700);
    // In 32 bits the 3.7e9 s would wrap to -594967296 and look like a clock turned back, which
    // keeps timers standing. Counted in full, it exceeds both timers, and they stop at 0 without
    // going negative.
    loaded->update(0.016f);
    EXPECT_EQ(loaded->getPassiveItemTimer(ePassiveItem::DoubleExperience), 0);
    EXPECT_EQ(loaded->getChestTimer(0), 0);
}
