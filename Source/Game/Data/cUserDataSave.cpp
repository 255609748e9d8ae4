/*
 * Turns the player's data into one chunked blob and back, and settles uploads to the cloud.
 * saveToConfig has writeBlob fill the blob, stores it in the config and may hand the same bytes to
 * the cloud; onCloudSaveFinished then takes the uploaded gems off mGemDelta. loadFromConfig sets
 * default controls first and passes the stored blob through readBlob to readChunk. writeBlob and
 * readChunk have to agree on the order and width of the fields, and so does mergeChunk, which
 * reads the same chunks from the cloud copy.
 */
#include "Game/Data/UserDataBlob.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include "Core/files/cChunkWriter.h"
#include "Core/files/cConfig.h"

#include <algorithm>
#include <cstdint>

namespace
{

using namespace userdatablob;

// Stands where a record's scheme would, so no real scheme may have this value.
constexpr int kEndOfControls = -1;

} // namespace

// Leaves the state as it is: pending amounts are worked into the written values only, and the
// delayed entries still run their course afterwards.
void cUserData::writeBlob(Tovk::cChunkWriter& w) const
{
    w.writeInt32(kVersion);

    w.writeChunkBegin(kCloud);
    w.writeInt32(mCloudEnabled ? 1 : 0);
    w.writeInt64(mLastUploadTime);
    w.writeChunkEnd();

    w.writeChunkBegin(kRoam);
    w.writeInt32(static_cast<int>(mMaps.size()));
    for (const sUserFreeroamMapInfo& map : mMaps)
    {
        w.writeInt32(map.mMapId);
        w.writeInt32(map.mNew ? 1 : 0);
        w.writeInt32(map.mProgress);
        w.writeInt32(static_cast<int>(map.mActors.size()));
        for (int actor : map.mActors)
            w.writeInt32(actor);
    }
    // Follows the maps as a last field; readChunk and mergeMaps both check that something is left
    // before reading it.
    w.writeInt32(mCurrentMap);
    w.writeChunkEnd();

    w.writeChunkBegin(kChallenges);
    w.writeInt32(static_cast<int>(mChallenges.size()));
    for (const sUserChallengeInfo& challenge : mChallenges)
    {
        w.writeInt32(challenge.mMapId);
        w.writeInt32(challenge.mChallengeId);
        w.writeInt32(challenge.mBestScore);
        w.writeFloat(challenge.mBestTime);
        w.writeInt32(challenge.mAttempts);
    }
    w.writeChunkEnd();

    w.writeChunkBegin(kVehicles);
    w.writeInt32(static_cast<int>(mVehicles.size()));
    for (const sUserVehicleInfo& vehicle : mVehicles)
    {
        w.writeInt32(vehicle.mVehicleId);
        w.writeInt32(vehicle.mParts);
        w.writeInt32(vehicle.mLevel);
    }
    w.writeInt32(mSelectedVehicle);
    w.writeChunkEnd();

    w.writeChunkBegin(kWeapons);
    w.writeInt32(static_cast<int>(mWeapons.size()));
    for (const sUserWeaponInfo& weapon : mWeapons)
    {
        w.writeInt32(weapon.mWeaponId);
        w.writeInt32(weapon.mLevel);
    }
    w.writeChunkEnd();

    w.writeChunkBegin(kPowerups);
    // The count goes first so that a reader with another number of powerups knows how many follow
    // and can stop at its own limit.
    w.writeInt32(ePowerups::Count);
    for (int count : mPowerups)
        w.writeInt32(count);
    w.writeChunkEnd();

    w.writeChunkBegin(kPassive);
    w.writeInt64(mPassiveClock);
    w.writeInt32(ePassiveItem::Count);
    for (int timer : mPassiveTimers)
        w.writeInt32(timer);
    w.writeChunkEnd();

    // A credit still counting up on screen is the player's already: a save now must not lose it.
    w.writeChunkBegin(kCurrencies);
    w.writeInt32(withPending(eCurrencyType::Gems));
    w.writeInt32(withPending(eCurrencyType::Experience));
    w.writeInt32(mExperienceThreshold);
    w.writeInt32(mChestsReceived);
    w.writeInt32(mLevel);
    // Comes last, where mergeCurrencies stops short of it: the delta describes the device that
    // wrote the blob.
    w.writeInt32(mGemDelta);
    w.writeChunkEnd();

    // Likewise a cut of the opening chest's time that is still counting down on screen.
    long long pendingCut = 0;
    for (const sDelayedTimerCut& cut : mDelayedTimerCuts)
        if (cut.mSeconds > 0)
            pendingCut += cut.mSeconds;
    w.writeChunkBegin(kChests);
    w.writeInt32(kChestSlotCount);
    for (int i = 0; i < kChestSlotCount; ++i)
    {
        const sChestSlotState& slot = mChestSlots[i];
        w.writeInt32(slot.mType);
        // Only the opening slot is reduced, as decChestTimer would do later: 600 seconds left with
        // cuts of 200 and 500 waiting is written as 0, and with the 200 alone as 400.
        w.writeInt32(i == mOpeningSlot ? int(std::max(0LL, slot.mSecondsLeft - pendingCut))
                                       : slot.mSecondsLeft);
    }
    w.writeInt32(mOpeningSlot);
    w.writeInt64(mChestClock);
    w.writeFloat(mClockBackCountdown);
    w.writeChunkEnd();

    w.writeChunkBegin(kControls);
    w.writeInt32(mControlScheme);
    for (int button = 0; button < eControlButtons::Count; ++button)
    {
        const Tovk::vec2& at = mButtonPositions[button];
        // A button with a negative coordinate is left out, so on loading it keeps what
        // resetControlScheme gave it.
        if (at.x < 0.0f || at.y < 0.0f)
            continue;
        // The scheme opens each record, which lets readChunk tell a record from the end marker.
        w.writeInt32(eControlScheme::Custom);
        w.writeInt32(button);
        w.writeFloat(at.x);
        w.writeFloat(at.y);
    }
    w.writeInt32(kEndOfControls);
    w.writeChunkEnd();

    w.writeChunkBegin(kUnits);
    w.writeInt32(mYards ? 1 : 0);
    w.writeChunkEnd();
    w.writeChunkBegin(kAdConsent);
    w.writeInt32(mAdConsent ? 1 : 0);
    w.writeChunkEnd();
    w.writeChunkBegin(kTutorial);
    w.writeInt32(mTutorialFlags);
    w.writeChunkEnd();
}

void cUserData::saveToConfig(bool uploadToCloud)
{
    // An upload waits until the cloud copy has been loaded, so that another device's progress is
    // merged before it is overwritten, and until no other upload runs, since mUploadedGemDelta has
    // room for one. When a condition fails, the save still goes to the config.
    const bool upload = uploadToCloud && mCloudEnabled && mCloudState == kCloudLoaded && !mUploadInProgress;
    // The uploaded blob carries its own upload time, so a later merge recognises its own copy.
    if (upload)
        mLastUploadTime = mServices->getUnixTime();

    Tovk::cChunkWriter writer;
    writeBlob(writer);
    // Without data neither the config nor the cloud is touched, so the blob stored before stays.
    if (!writer.getData())
        return;
    if (Tovk::cConfig* config = Tovk::cConfig::mSingleton)
        config->setBlob(kBlobName, writer.getData(), writer.getDataSize());
    if (upload && mServices->startCloudSave(writer.getData(), writer.getDataSize()))
    {
        mUploadInProgress = true;
        // Kept apart from mGemDelta, which may change before the answer comes.
        mUploadedGemDelta = mGemDelta;
    }
}

// With 50 gems in the upload and mGemDelta at 70 by the time it succeeds, 20 remain for the next
// one. A failed upload leaves the whole delta in place.
void cUserData::onCloudSaveFinished(bool success, Tovk::cSmartPtrBase* /*context*/)
{
    // Gems earned while the upload ran are not in the cloud yet: only what went up is settled.
    if (success && mUploadInProgress)
        mGemDelta -= mUploadedGemDelta;
    mUploadedGemDelta = 0;
    mUploadInProgress = false;
}

void cUserData::loadFromConfig()
{
    // The defaults come first because a blob names only the buttons with a stored position;
    // without a blob they are what the player gets.
    resetControlScheme(eControlScheme::Custom, eControlSchemeReset::All);
    void* data = nullptr;
    unsigned size = 0;
    Tovk::cConfig* config = Tovk::cConfig::mSingleton;
    if (!config || !config->getBlob(kBlobName, &data, &size))
    {
        mControlScheme = eControlScheme::Custom;
        return;
    }
    readBlob(data, size);
}

void cUserData::readBlob(const void* data, unsigned size)
{
    Tovk::cChunkReader reader(data, size, true);
    forEachChunk(reader,
                 [this](unsigned id, Tovk::cChunkReader& chunk)
                 {
                     readChunk(id, chunk);
                     return true;
                 });
}

// Replaces what is held, where mergeChunk combines it: lists are emptied before they are filled. A
// chunk absent from the blob leaves its fields as they are, and an unknown one is passed over in
// silence.
void cUserData::readChunk(unsigned id, Tovk::cChunkReader& r)
{
    switch (id)
    {
    case kCloud:
        mCloudEnabled = r.readInt32(0) != 0;
        mLastUploadTime = readTime(r);
        break;
    case kRoam:
    {
        mMaps.clear();
        const int count = boundedCount(r.readInt32(0), r, kMapRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserFreeroamMapInfo map;
            map.mMapId = r.readInt32(0);
            map.mNew = r.readInt32(0) != 0;
            map.mProgress = r.readInt32(0);
            const int actors = boundedCount(r.readInt32(0), r, kIntBytes);
            map.mActors.reserve(actors);
            for (int a = 0; a < actors; ++a)
                map.mActors.push_back(r.readInt32(0));
            mMaps.push_back(std::move(map));
        }
        // A chunk that ends after the maps leaves the current map unchanged.
        if (r.getChunkRemaining() > 0)
            mCurrentMap = r.readInt32(mCurrentMap);
        break;
    }
    case kChallenges:
    {
        mChallenges.clear();
        const int count = boundedCount(r.readInt32(0), r, kChallengeRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserChallengeInfo challenge;
            challenge.mMapId = r.readInt32(0);
            challenge.mChallengeId = r.readInt32(0);
            challenge.mBestScore = r.readInt32(0);
            challenge.mBestTime = r.readFloat(0.0f);
            challenge.mAttempts = r.readInt32(0);
            mChallenges.push_back(challenge);
        }
        break;
    }
    case kVehicles:
    {
        mVehicles.clear();
        const int count = boundedCount(r.readInt32(0), r, kVehicleRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserVehicleInfo vehicle;
            vehicle.mVehicleId = r.readInt32(0);
            vehicle.mParts = r.readInt32(0);
            vehicle.mLevel = r.readInt32(0);
            mVehicles.push_back(vehicle);
        }
        mSelectedVehicle = r.readInt32(0);
        break;
    }
    case kWeapons:
    {
        mWeapons.clear();
        const int count = boundedCount(r.readInt32(0), r, kWeaponRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            sUserWeaponInfo weapon;
            weapon.mWeaponId = r.readInt32(0);
            weapon.mLevel = r.readInt32(0);
            mWeapons.push_back(weapon);
        }
        break;
    }
    case kPowerups:
    {
        // Cleared first, so powerups beyond the stored count end at 0 and not at an older value.
        std::fill(std::begin(mPowerups), std::end(mPowerups), 0);
        const int count = std::min<int>(r.readInt32(0), ePowerups::Count);
        for (int i = 0; i < count; ++i)
            mPowerups[i] = r.readInt32(0);
        break;
    }
    case kPassive:
    {
        mPassiveClock = readTime(r);
        // Timers beyond the stored count keep their value, unlike the powerups.
        const int count = std::min<int>(r.readInt32(0), ePassiveItem::Count);
        for (int i = 0; i < count; ++i)
            mPassiveTimers[i] = r.readInt32(0);
        break;
    }
    case kCurrencies:
        mBalances[eCurrencyType::Gems] = r.readInt32(0);
        mBalances[eCurrencyType::Experience] = r.readInt32(0);
        mExperienceThreshold = r.readInt32(0);
        mChestsReceived = r.readInt32(0);
        mLevel = r.readInt32(0);
        // A level of 0, which a chunk that ends early also gives, is raised to 1.
        if (mLevel == 0)
            mLevel = 1;
        mGemDelta = r.readInt32(0);
        break;
    case kChests:
    {
        const int count = boundedCount(r.readInt32(0), r, kChestRecordBytes);
        for (int i = 0; i < count; ++i)
        {
            const int type = r.readInt32(0);
            const int seconds = r.readInt32(0);
            // Surplus slots are read and dropped, not left in the chunk: the opening slot and the
            // clock come after them and would otherwise be read from the wrong place.
            if (i < kChestSlotCount)
                mChestSlots[i] = {type, seconds};
        }
        mOpeningSlot = r.readInt32(0);
        mChestClock = readTime(r);
        mClockBackCountdown = r.readFloat(0.0f);
        break;
    }
    case kControls:
    {
        mControlScheme = r.readInt32(0);
        // A chunk cut short ends the list as its end marker would: past the end every read is 0,
        // which is a valid scheme, and the loop would never finish.
        while (r.getChunkRemaining() >= kIntBytes)
        {
            const int scheme = r.readInt32(kEndOfControls);
            if (scheme == kEndOfControls)
                break;
            // All four values are read before the record is judged, so one with an unknown scheme
            // or button is dropped without shifting the next.
            const int button = r.readInt32(0);
            const float x = r.readFloat(0.0f);
            const float y = r.readFloat(0.0f);
            if (scheme == eControlScheme::Custom && button >= 0 && button < eControlButtons::Count)
                mButtonPositions[button] = Tovk::vec2(x, y);
        }
        break;
    }
    case kUnits:
        mYards = r.readInt32(0) != 0;
        break;
    case kAdConsent:
        mAdConsent = r.readInt32(0) != 0;
        break;
    case kTutorial:
        mTutorialFlags = r.readInt32(0);
        break;
    default:
        break;
    }
}
