/*
 * Loads the cloud copy of the player's data and merges it into what the device holds.
 * loadFromCloud starts the request, onCloudLoadFinished takes the answer while mCloudState is
 * still kCloudLoading, and mergeCloudBlob walks the copy first for the cloud chunk, which tells
 * whether it is this device's own upload. An own upload only refreshes the cloud settings and
 * mGemDelta, the gems the cloud does not have yet; another copy is walked again and goes through
 * mergeChunk, which mostly keeps the further progress of the two sides. saveToConfig reads
 * mCloudState too, so a failed load holds back uploads.
 */
#include "Game/Data/UserDataBlob.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"
#include "Game/Services/cCloudSave.h"

#include "Core/engine/cLogger.h"

#include <algorithm>
#include <cstdint>

namespace
{

using namespace userdatablob;

constexpr const char* kLogCategory = "UserData";

/// The gem balance of a blob's CURR chunk; false when the blob has none.
bool findCloudGems(const void* data, unsigned size, int& gems)
{
    Tovk::cChunkReader reader(data, size, false);
    // The callback returns false to stop at the currency chunk, so a walk that ended early means
    // the balance was found; otherwise gems is left untouched.
    return !forEachChunk(reader,
                         [&gems](unsigned id, Tovk::cChunkReader& chunk)
                         {
                             if (id != kCurrencies)
                                 return true;
                             gems = chunk.readInt32(0);
                             return false;
                         });
}

} // namespace

void cUserData::loadFromCloud()
{
    if (!mCloudEnabled)
    {
        mCloudState = kCloudFailed;
        return;
    }
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "UserData->loadFromCloud");
    // Set before the request goes out, since onCloudLoadFinished drops an answer that arrives in
    // any other state.
    mCloudState = kCloudLoading;
    if (cCloudSave* cloud = cCloudSave::mSingleton)
        cloud->loadData(kBlobName, fastdelegate::MakeDelegate(this, &cUserData::onCloudLoadFinished),
                        nullptr);
}

void cUserData::onCloudLoadFinished(bool success, cCloudSaveData* data, Tovk::cSmartPtrBase* /*context*/,
                                    int /*value*/, std::string /*text*/)
{
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory,
                               "onCloudLoadFinished@1 - %d, %d", success ? 1 : 0, mCloudState);
    if (mCloudState != kCloudLoading)
        return;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "onCloudLoadFinished@2");
    if (!success)
    {
        mCloudState = kCloudFailed;
        return;
    }
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "onCloudLoadFinished@3");
    // The state changes before the merge, because mergeCloudBlob asks for a save and saveToConfig
    // uploads only in kCloudLoaded.
    mCloudState = kCloudLoaded;
    // No copy, or one that failed its signature: the next upload replaces it.
    if (!data || data->mSize <= 0)
        return;
    Tovk::cLogger::logInternal(Tovk::eLogSeverity::ImportantInfo, kLogCategory, "onCloudLoadFinished@4");
    mergeCloudBlob(data->mBuffer.data(), static_cast<unsigned>(data->mSize));
}

void cUserData::mergeCloudBlob(const void* data, unsigned size)
{
    // The cloud chunk decides whether anything is merged, wherever it stands in the copy: merged in
    // the chunks' order, the ones before it took the gem difference of the merge before, and the same
    // copy merged twice gave other gems.
    Tovk::cChunkReader cloudReader(data, size, true);
    // takeCloudChunk returns true for an own upload, which stops the walk and makes otherUpload
    // false. A copy without a cloud chunk is merged with the mGemDelta already held.
    const bool otherUpload = forEachChunk(cloudReader,
                                          [&](unsigned id, Tovk::cChunkReader& chunk)
                                          {
                                              if (id != kCloud)
                                                  return true;
                                              return !takeCloudChunk(chunk, data, size);
                                          });
    if (!otherUpload)
        return;
    Tovk::cChunkReader reader(data, size, true);
    forEachChunk(reader,
                 [&](unsigned id, Tovk::cChunkReader& chunk)
                 {
                     if (id != kCloud)
                         mergeChunk(id, chunk);
                     return true;
                 });
    mServices->saveConfig(true);
}

bool cUserData::takeCloudChunk(Tovk::cChunkReader& chunk, const void* data, unsigned size)
{
    mCloudEnabled = chunk.readInt32(0) != 0;
    const int cloudUploadTime = readTime(chunk);
    // With 1000 stored here and 2000 in the cloud at time 3000, the copy is another upload and
    // gets merged, and mGemDelta stays as it was for mergeCurrencies to add. A stored time ahead
    // of the clock, such as 5000 at time 3000, takes the path of an own upload whatever the
    // cloud's time is.
    if (cloudUploadTime != mLastUploadTime && mLastUploadTime <= mServices->getUnixTime())
        return false;
    // The cloud holds this device's own upload, so the gems not yet in the cloud are exactly the
    // difference to its balance; gems earned since that upload stay counted. The cloud's balance
    // comes from outside: the difference is taken in 64 bits and held to the int range.
    int cloudGems = 0;
    // With 150 gems here and 100 in the cloud the delta is 50, with 70 here it is -30, and without
    // a currency chunk it is 0.
    const int64_t delta =
        findCloudGems(data, size, cloudGems) ? int64_t(mBalances[eCurrencyType::Gems]) - cloudGems : 0;
    mGemDelta = int(std::clamp<int64_t>(delta, INT32_MIN, INT32_MAX));
    return true;
}

// Reads the fields in the order writeBlob writes them, so a new chunk layout has to be made here,
// in writeBlob and in readChunk together. A record the device lacks is added whole.
void cUserData::mergeChunk(unsigned id, Tovk::cChunkReader& r)
{
    switch (id)
    {
    case kRoam:
        mergeMaps(r);
        break;
    case kChallenges:
    {
        const int count = boundedCount(r.readInt32(0), r, kChallengeRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserChallengeInfo cloud;
            cloud.mMapId = r.readInt32(0);
            cloud.mChallengeId = r.readInt32(0);
            cloud.mBestScore = r.readInt32(0);
            cloud.mBestTime = r.readFloat(0.0f);
            cloud.mAttempts = r.readInt32(0);
            // Looked up afresh for each record: push_back may move the vector's elements and leave
            // an earlier pointer dangling.
            sUserChallengeInfo* local = findChallenge(cloud.mMapId, cloud.mChallengeId);
            if (!local)
            {
                mChallenges.push_back(cloud);
                continue;
            }
            local->mBestScore = std::max(local->mBestScore, cloud.mBestScore);
            local->mBestTime = std::min(local->mBestTime, cloud.mBestTime);
            local->mAttempts = std::max(local->mAttempts, cloud.mAttempts);
        }
        break;
    }
    case kVehicles:
    {
        const int count = boundedCount(r.readInt32(0), r, kVehicleRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserVehicleInfo cloud;
            cloud.mVehicleId = r.readInt32(0);
            cloud.mParts = r.readInt32(0);
            cloud.mLevel = r.readInt32(0);
            sUserVehicleInfo* local = findVehicle(cloud.mVehicleId);
            if (!local)
            {
                mVehicles.push_back(cloud);
                continue;
            }
            local->mParts = std::max(local->mParts, cloud.mParts);
            local->mLevel = std::max(local->mLevel, cloud.mLevel);
        }
        // The selected vehicle that follows the records is left unread, so the device keeps its
        // own selection.
        break;
    }
    case kWeapons:
    {
        const int count = boundedCount(r.readInt32(0), r, kWeaponRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserWeaponInfo cloud;
            cloud.mWeaponId = r.readInt32(0);
            cloud.mLevel = r.readInt32(0);
            if (sUserWeaponInfo* local = findWeapon(cloud.mWeaponId))
                local->mLevel = std::max(local->mLevel, cloud.mLevel);
            else
                mWeapons.push_back(cloud);
        }
        break;
    }
    case kPowerups:
    {
        const int count = std::min<int>(r.readInt32(0), ePowerups::Count);
        for (int i = 0; i < count; ++i)
            mPowerups[i] = std::max(mPowerups[i], r.readInt32(0));
        break;
    }
    case kCurrencies:
        mergeCurrencies(r);
        break;
    case kAdConsent:
        // Consent and tutorial flags are only ever gained: flags 5 here and 2 in the cloud give 7.
        mAdConsent = mAdConsent || r.readInt32(0) != 0;
        break;
    case kTutorial:
        mTutorialFlags |= r.readInt32(0);
        break;
    case kPassive:
    case kChests:
    case kControls:
    case kUnits:
        break; // These belong to the device.
    default:
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory, "chunk type not supported");
        break;
    }
}

void cUserData::mergeMaps(Tovk::cChunkReader& r)
{
    const int count = boundedCount(r.readInt32(0), r, kMapRecordBytes);
    for (int i = 0; i < count; ++i)
    {
        sUserFreeroamMapInfo cloud;
        cloud.mMapId = r.readInt32(0);
        cloud.mNew = r.readInt32(0) != 0;
        cloud.mProgress = r.readInt32(0);
        const int actors = boundedCount(r.readInt32(0), r, kIntBytes);
        cloud.mActors.reserve(actors);
        for (int a = 0; a < actors; ++a)
            cloud.mActors.push_back(r.readInt32(0));
        sUserFreeroamMapInfo* local = findMap(cloud.mMapId);
        if (!local)
        {
            mMaps.push_back(std::move(cloud));
            continue;
        }
        // A map is new only while both sides say so. Actors are joined without repeats: 1, 2 here
        // and 2, 3 in the cloud give 1, 2, 3.
        local->mNew = local->mNew && cloud.mNew;
        local->mProgress = std::max(local->mProgress, cloud.mProgress);
        for (int actor : cloud.mActors)
            if (std::find(local->mActors.begin(), local->mActors.end(), actor) == local->mActors.end())
                local->mActors.push_back(actor);
    }
    if (r.getChunkRemaining() > 0)
    {
        // Only a device still on the start map takes the cloud's map; otherwise the player stays
        // where they are.
        const int cloudMap = r.readInt32(mCurrentMap);
        if (mCurrentMap == kStartMap)
            mCurrentMap = cloudMap;
    }
}

void cUserData::mergeCurrencies(Tovk::cChunkReader& r)
{
    const long long cloudGems = r.readInt32(0);
    const int cloudExperience = r.readInt32(0);
    const int cloudThreshold = r.readInt32(0);
    const int cloudChests = r.readInt32(0);
    const int cloudLevel = r.readInt32(0);
    // The balance is rebuilt from the cloud's gems and the delta, not from the local balance, so
    // merging the same copy again gives the same result: 80 in the cloud and a delta of 50 make
    // 130 each time. A delta of -30 against 20 gems stops at 0.
    const long long gems = std::max<long long>(0, cloudGems + mGemDelta);
    mBalances[eCurrencyType::Gems] = static_cast<int>(std::min<long long>(gems, kMaxAmount));
    mExperienceThreshold = std::max(mExperienceThreshold, cloudThreshold);
    mChestsReceived = std::max(mChestsReceived, cloudChests);
    // The level decides before the experience: level 4 with 900 against the cloud's level 5 with
    // 50 becomes level 5 with 50. A lower cloud level leaves both alone.
    if (cloudLevel > mLevel)
    {
        mLevel = cloudLevel;
        mBalances[eCurrencyType::Experience] = cloudExperience;
    }
    else if (cloudLevel == mLevel)
    {
        mBalances[eCurrencyType::Experience] =
            std::max(mBalances[eCurrencyType::Experience], cloudExperience);
    }
}
