/*
 * Counts game events towards a fixed table of targets, keeps the counters in a config blob per
 * player and reports them to a service. setupAchievements builds the list that the other methods
 * walk, so events before it count for nothing. An achievement is completed when its counter
 * reaches the target and becomes reported when an upload has dealt with it. Each upload ends by
 * saving.
 */
#include "Game/Data/cAchievementData.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfig.h"
#include "Game/Data/cAchievementServices.h"

#include <cstdio>

namespace
{

constexpr const char* kLogCategory = "Achievements";
/// The smallest stored record: an empty id padded to 4 bytes and three int32s.
constexpr size_t kMinRecordSize = 16;

// Several rows may share a type, and one event then advances them all: the tenth kill completes
// the row with target 10 while those with 100 and 1000 go on counting.
struct sAchievementRow
{
    eAchievementTypes::Enum type;
    int target;
    // Such a row sends no partial progress; the service hears of it only as an unlock.
    bool unlockOnly;
    const char* serviceId;
};

// The service id is also the key of the stored record. Renaming one orphans its saved progress,
// while reordering rows does not matter to loading.
constexpr sAchievementRow kAchievements[] = {
    {eAchievementTypes::Kills, 10, false, "DTRUNACHIEVEMENT01"},
    {eAchievementTypes::Kills, 100, false, "DTRUNACHIEVEMENT02"},
    {eAchievementTypes::Kills, 1000, false, "DTRUNACHIEVEMENT03"},
    {eAchievementTypes::ArmoredKills, 10, false, "DTRUNACHIEVEMENT04"},
    {eAchievementTypes::ArmoredKills, 50, false, "DTRUNACHIEVEMENT05"},
    {eAchievementTypes::SpitterKills, 25, false, "DTRUNACHIEVEMENT06"},
    {eAchievementTypes::SpitterKills, 100, false, "DTRUNACHIEVEMENT07"},
    {eAchievementTypes::ChargerKills, 5, false, "DTRUNACHIEVEMENT08"},
    {eAchievementTypes::ChargerKills, 20, false, "DTRUNACHIEVEMENT09"},
    {eAchievementTypes::ChargerKills, 100, false, "DTRUNACHIEVEMENT10"},
    {eAchievementTypes::BossKills, 10, true, "DTRUNACHIEVEMENT11"},
    {eAchievementTypes::WeaponMaxed, 1, true, "DTRUNACHIEVEMENT12"},
    {eAchievementTypes::VehicleMaxed, 1, true, "DTRUNACHIEVEMENT13"},
    {eAchievementTypes::YetiFound, 1, true, "DTRUNACHIEVEMENT14"},
    {eAchievementTypes::Level2, 1, true, "DTRUNACHIEVEMENT15"},
    {eAchievementTypes::Level10, 1, true, "DTRUNACHIEVEMENT16"},
    {eAchievementTypes::Level20, 1, true, "DTRUNACHIEVEMENT17"},
    {eAchievementTypes::Level50, 1, true, "DTRUNACHIEVEMENT18"},
    {eAchievementTypes::ShortJump, 1, true, "DTRUNACHIEVEMENT19"},
    {eAchievementTypes::MediumJump, 1, true, "DTRUNACHIEVEMENT20"},
    {eAchievementTypes::LongJump, 1, true, "DTRUNACHIEVEMENT21"},
    {eAchievementTypes::ReverseKills, 100, false, "DTRUNACHIEVEMENT22"},
    {eAchievementTypes::HiddenKills, 25, false, "DTRUNACHIEVEMENT23"},
    {eAchievementTypes::Map4Explored, 1, true, "DTRUNACHIEVEMENT24"},
    {eAchievementTypes::Map1Explored, 1, true, "DTRUNACHIEVEMENT25"},
    {eAchievementTypes::Map3Explored, 1, true, "DTRUNACHIEVEMENT26"},
    {eAchievementTypes::Map0Explored, 1, true, "DTRUNACHIEVEMENT27"},
    {eAchievementTypes::Map2Explored, 1, true, "DTRUNACHIEVEMENT28"},
    {eAchievementTypes::Map5Explored, 1, true, "DTRUNACHIEVEMENT29"},
};

/// Types whose events are reported as a value yet count one each: the boss kills arrive as "1" at
/// every death, and taking that value would leave their counter at 1 below a target of 10.
bool countsEachEvent(eAchievementTypes::Enum type)
{
    return type == eAchievementTypes::BossKills;
}

} // namespace

cAchievement::cAchievement(eAchievementTypes::Enum type, int target, const char* serviceId, bool unlockOnly)
    : mType(type), mTarget(target), mServiceId(serviceId), mUnlockOnly(unlockOnly)
{
}

bool cAchievement::incCounter(int n)
{
    if (isCompleted())
        return false;
    // The counter may pass the target: 3 added to 9 of 10 gives 12, which is kept and completes
    // it.
    mCounter += n;
    if (mCounter >= mTarget)
        mState = eAchievementState::Completed;
    return true;
}

// Overwrites rather than adds, so the counter can also fall: a value of 5 after 8 leaves 5.
bool cAchievement::setCounter(int value)
{
    if (isCompleted())
        return false;
    mCounter = value;
    if (mCounter >= mTarget)
        mState = eAchievementState::Completed;
    return true;
}

cAchievementData::cAchievementData(cAchievementServices* services) : mServices(services)
{
    // The handler captures this object, which therefore has to live for as long as the services
    // may call it.
    if (mServices)
        mServices->addSignedInHandler([this] { onUserLoggedIn(); });
}

void cAchievementData::setupAchievements()
{
    mAchievements.clear();
    for (const sAchievementRow& row : kAchievements)
        mAchievements.emplace_back(row.type, row.target, row.serviceId, row.unlockOnly);
    logDuplicateIds();
    // Loading comes last because it only fills in achievements already in the list, matched by id.
    loadFromConfig();
}

void cAchievementData::logDuplicateIds() const
{
    // Lookup by id stops at the first match, so with a shared id the stored progress of both rows
    // would land on the earlier one. Starting at i + 1 names each pair once.
    for (size_t i = 0; i < mAchievements.size(); ++i)
        for (size_t j = i + 1; j < mAchievements.size(); ++j)
            if (mAchievements[i].mServiceId == mAchievements[j].mServiceId)
                Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                           "Duplicate achievement ID:%s",
                                           mAchievements[i].mServiceId.c_str());
}

void cAchievementData::achievementEvent(eAchievementTypes::Enum type, int n)
{
    for (cAchievement& achievement : mAchievements)
        if (achievement.mType == type)
            achievement.incCounter(n);
}

void cAchievementData::achievementEventNonIncrement(eAchievementTypes::Enum type, int value)
{
    if (countsEachEvent(type))
    {
        // The reported value is ignored here; every event adds one.
        achievementEvent(type, 1);
        return;
    }
    for (cAchievement& achievement : mAchievements)
        if (achievement.mType == type && !achievement.isCompleted())
            achievement.setCounter(value);
}

void cAchievementData::uploadAchievements(bool showProgress)
{
    for (cAchievement& achievement : mAchievements)
    {
        const char* id = achievement.mServiceId.c_str();
        if (achievement.mState == eAchievementState::Completed)
        {
            if (mServices)
            {
                if (achievement.mOneRun || achievement.mUnlockOnly)
                    mServices->unlockAchievement(id);
                else
                    mServices->updateAchievement(id, achievement.mCounter, achievement.mTarget, showProgress);
            }
            // Later uploads pass over a reported achievement until forceUploadAchievements turns
            // it back to completed.
            achievement.mState = eAchievementState::Reported;
        }
        else if (achievement.mState == eAchievementState::InProgress && !achievement.mOneRun &&
                 !achievement.mUnlockOnly && mServices)
        {
            mServices->updateAchievement(id, achievement.mCounter, achievement.mTarget, showProgress);
        }
    }
    // Saved after the loop so that the new reported states are stored too and are not sent again
    // after a restart.
    saveToConfig();
}

void cAchievementData::forceUploadAchievements()
{
    // Putting reported ones back to completed makes the upload below treat them as new; it leaves
    // them reported again.
    for (cAchievement& achievement : mAchievements)
        if (achievement.mState == eAchievementState::Reported)
            achievement.mState = eAchievementState::Completed;
    uploadAchievements(false);
}

void cAchievementData::onUserLoggedIn()
{
    // The blob key depends on the player, so that player's record is read first. Otherwise the
    // save that ends the forced upload would overwrite it with what is in memory.
    loadFromConfig();
    if (mForcedUploadDone)
        return;
    // The flag lives only in memory: later sign-ins to the same object just reload, while a new
    // object forces one upload again.
    mForcedUploadDone = true;
    forceUploadAchievements();
}

std::string cAchievementData::getBlobKey() const
{
    const std::string player = mServices ? mServices->getLoggedInPlayerID() : std::string();
    char key[256];
    // snprintf cuts a longer key to 255 characters plus the terminator.
    std::snprintf(key, sizeof(key), kBlobKeyFormat, player.c_str());
    return key;
}

cAchievement* cAchievementData::findByServiceId(const std::string& id)
{
    for (cAchievement& achievement : mAchievements)
        if (achievement.mServiceId == id)
            return &achievement;
    return nullptr;
}

void cAchievementData::loadFromConfig()
{
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (!mServices || !config)
        return;
    void* data = nullptr;
    unsigned size = 0;
    if (!config->getBlob(getBlobKey().c_str(), &data, &size))
        return;

    Tovk::cByteReader reader(data, size);
    // The reads must follow the order in which saveToConfig writes: version, count, then id,
    // counter, state and a spare integer per record.
    reader.readI32(); // version
    const int count = reader.readI32();
    // A damaged count is refused before any record is applied; 3 records, for instance, need at
    // least 3 * 16 = 48 bytes.
    if (count < 0 || !reader.canHold(static_cast<uint64_t>(count), kMinRecordSize))
        return;
    for (int i = 0; i < count; ++i)
    {
        const char* text = reader.readCString();
        // Skips the padding after the id: 18 characters and the terminator make 19 bytes, so the
        // counter begins at byte 20 of the record.
        reader.align(4);
        const std::string id = text ? text : "";
        const int counter = reader.readI32();
        const int state = reader.readI32();
        reader.readI32(); // reserved
        // Tested before anything is assigned, so a record cut short changes nothing, while those
        // read before it stay applied.
        if (reader.failed())
            return;
        cAchievement* achievement = findByServiceId(id);
        if (!achievement)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                       "cannot find achievement with id:%s", id.c_str());
            // The record's fields are already consumed, so the reader stands at the next one.
            continue;
        }
        achievement->mCounter = counter;
        // Taken as stored, not derived from the counter, which lets a reported achievement stay
        // reported.
        achievement->mState = state;
    }
}

void cAchievementData::saveToConfig()
{
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (!mServices || !config)
        return;
    Tovk::cChunkWriter writer;
    writer.writeInt32(kBlobVersion);
    writer.writeInt32(static_cast<int>(mAchievements.size()));
    for (const cAchievement& achievement : mAchievements)
    {
        writer.writeString(achievement.mServiceId.c_str());
        writer.writeInt32(achievement.mCounter);
        writer.writeInt32(achievement.mState);
        // Fills the spare field that loading reads past; without it every later record would be
        // read 4 bytes off.
        writer.writeInt32(0);
    }
    // A writer that ran out of memory holds no whole blob; the stored one is better than none.
    if (writer.getData())
        config->setBlob(getBlobKey().c_str(), writer.getData(), writer.getDataSize());
}

void cAchievementData::resetOneRunAchievements()
{
    for (cAchievement& achievement : mAchievements)
    {
        if (!achievement.mOneRun || achievement.isCompleted())
            continue;
        achievement.mCounter = 0;
        // A target below 1 is already met by a counter of zero, the same rule as in incCounter.
        if (achievement.mTarget < 1)
            achievement.mState = eAchievementState::Completed;
    }
}
