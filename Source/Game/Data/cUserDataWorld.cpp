/*
 * Keeps the player's free-roam maps, challenge records, carried vehicle and weapon, and custom
 * button layout in the members of cUserData. Getters answer a missing record with a default and
 * never create one; only unlockFreeroamMap and challengeRecord append. A map therefore has to be
 * unlocked before its new flag, progress or actors can be set, while a challenge record appears on
 * its first start or result. Changes stay in memory except in setChallengeResults, which may save
 * through mServices; that pointer must be set before then and before a custom layout is reset.
 */
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include "Core/engine/cLogger.h"

#include <algorithm>

namespace
{

constexpr const char* kLogCategory = "UserData";

// Rows are indexed by button number. Rows 0 to 4 belong to the lower reset, rows 6 to 11 to the
// upper one, and row 5 to both. Rows 6 to 10 repeat the positions of rows 0 to 4, so a moved
// default has to be changed in both places.
struct sButtonDefault
{
    Tovk::vec2 normal;
    Tovk::vec2 wide;
    bool all;   ///< Restored by eControlSchemeReset::All.
    bool upper; ///< By eControlSchemeReset::Upper.
    bool lower; ///< By eControlSchemeReset::Lower.
};

// Button 11 sits between buttons 6 and 7; button 4 lies 205 below button 2.
constexpr sButtonDefault kButtonDefaults[eControlButtons::Count] = {
    {{96.0f, 173.0f}, {94.0f, 163.0f}, true, false, true},
    {{290.0f, 114.0f}, {232.0f, 93.0f}, true, false, true},
    {{1378.0f, 205.0f}, {1400.0f, 152.0f}, true, false, true},
    {{1224.0f, 94.0f}, {1260.0f, 86.0f}, true, false, true},
    {{1378.0f, 410.0f}, {1400.0f, 357.0f}, true, false, true},
    {{96.0f, 378.0f}, {94.0f, 368.0f}, true, true, true},
    {{96.0f, 173.0f}, {94.0f, 163.0f}, true, true, false},
    {{290.0f, 114.0f}, {232.0f, 93.0f}, true, true, false},
    {{1378.0f, 205.0f}, {1400.0f, 152.0f}, true, true, false},
    {{1224.0f, 94.0f}, {1260.0f, 86.0f}, true, true, false},
    {{1378.0f, 410.0f}, {1400.0f, 357.0f}, true, true, false},
    {{193.0f, 143.5f}, {163.0f, 128.0f}, true, true, false},
};

} // namespace

const sUserFreeroamMapInfo* cUserData::findMap(int id) const
{
    for (const sUserFreeroamMapInfo& map : mMaps)
    {
        if (map.mMapId == id)
            return &map;
    }
    return nullptr;
}

sUserFreeroamMapInfo* cUserData::findMap(int id)
{
    // Casting const away is valid because this overload runs only on a non-const object.
    return const_cast<sUserFreeroamMapInfo*>(static_cast<const cUserData*>(this)->findMap(id));
}

void cUserData::unlockFreeroamMap(int id)
{
    // An id that is already unlocked is left alone, so its progress, new flag and actors survive a
    // second unlock and ids stay unique.
    if (!findMap(id))
        mMaps.push_back({id, true, 0, {}});
}

bool cUserData::isNewFreeroamMap(int id) const
{
    const sUserFreeroamMapInfo* map = findMap(id);
    return map && map->mNew;
}

void cUserData::setFreeroamMapNew(int id)
{
    if (sUserFreeroamMapInfo* map = findMap(id))
        map->mNew = true;
}

void cUserData::clearFreeroamMapNew(int id)
{
    if (sUserFreeroamMapInfo* map = findMap(id))
        map->mNew = false;
}

void cUserData::setFreeroamMapProgress(int id, int progress)
{
    // A locked map drops the value silently, and the progress is stored without a range check.
    if (sUserFreeroamMapInfo* map = findMap(id))
        map->mProgress = progress;
}

int cUserData::getFreeroamMapProgress(int id) const
{
    const sUserFreeroamMapInfo* map = findMap(id);
    return map ? map->mProgress : 0;
}

// Only one earlier map is remembered. With map 3 current, entering 7 makes 3 the previous map, and
// exitMap then returns to 3 with 7 as the previous one. A second exitMap in a row would go back to
// 7.
void cUserData::enterMap(int id)
{
    mPreviousMap = mCurrentMap;
    mCurrentMap = id;
}

void cUserData::exitMap()
{
    std::swap(mCurrentMap, mPreviousMap);
}

void cUserData::addActorToSet(int mapId, int actorId)
{
    sUserFreeroamMapInfo* map = findMap(mapId);
    if (!map)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "cannot set persistent actor data");
        return;
    }
    const unsigned wanted = static_cast<unsigned>(actorId);
    for (int entry : map->mActors)
    {
        // The flag bit is masked off the stored entry but not off the argument, so a plain id
        // matches an entry stored with or without the flag and is not added twice.
        if ((static_cast<unsigned>(entry) & ~kActorIdFlag) == wanted)
            return;
    }
    map->mActors.push_back(actorId);
}

// Compares the whole stored value, unlike addActorToSet: an entry that carries the flag is not
// found by its plain id. A map that is not unlocked logs an error and counts as not holding the
// actor.
bool cUserData::isActorInSet(int mapId, int actorId) const
{
    const sUserFreeroamMapInfo* map = findMap(mapId);
    if (!map)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "cannot get persistent actor data");
        return false;
    }
    return std::find(map->mActors.begin(), map->mActors.end(), actorId) != map->mActors.end();
}

void cUserData::clearAllActorFromSets()
{
    for (sUserFreeroamMapInfo& map : mMaps)
        map.mActors.clear();
}

void cUserData::setFreeroamState(int vehicleId, eWeaponTypes::Enum weapon, int weaponLevel)
{
    mCarriedVehicle = vehicleId;
    mCarriedWeapon = weapon;
    mCarriedWeaponLevel = weaponLevel;
}

void cUserData::getFreeroamState(int& vehicleId, eWeaponTypes::Enum& weapon, int& weaponLevel) const
{
    vehicleId = mCarriedVehicle;
    weapon = mCarriedWeapon;
    weaponLevel = mCarriedWeaponLevel;
}

void cUserData::clearFreeroamState()
{
    // The weapon enum has int as its underlying type, which makes -1 a valid value to store
    // although no enumerator has it.
    setFreeroamState(-1, static_cast<eWeaponTypes::Enum>(-1), 0);
}

const sUserChallengeInfo* cUserData::findChallenge(int mapId, int challengeId) const
{
    for (const sUserChallengeInfo& challenge : mChallenges)
    {
        if (challenge.mMapId == mapId && challenge.mChallengeId == challengeId)
            return &challenge;
    }
    return nullptr;
}

sUserChallengeInfo* cUserData::findChallenge(int mapId, int challengeId)
{
    return const_cast<sUserChallengeInfo*>(
        static_cast<const cUserData*>(this)->findChallenge(mapId, challengeId));
}

// Finds the record or appends an empty one, so callers need no null check. Merely calling it makes
// isChallengeActivated true.
sUserChallengeInfo& cUserData::challengeRecord(int mapId, int challengeId)
{
    if (sUserChallengeInfo* found = findChallenge(mapId, challengeId))
        return *found;
    // FLT_MAX stands for no time yet, so the first real time is smaller and counts as an
    // improvement.
    mChallenges.push_back({mapId, challengeId, FLT_MAX, 0, 0});
    return mChallenges.back();
}

void cUserData::startChallenge(int mapId, int challengeId)
{
    ++challengeRecord(mapId, challengeId).mAttempts;
}

// Score and time are judged separately, so one run can improve either or both and still saves
// once. With noSave the better values are kept in memory and the return value still reports them.
bool cUserData::setChallengeResults(int mapId, int challengeId, float time, int score, bool noSave)
{
    sUserChallengeInfo& challenge = challengeRecord(mapId, challengeId);
    // A zero or negative time means the run gave none; as FLT_MAX it can never beat the stored
    // best.
    if (time <= 0.0f)
        time = FLT_MAX;
    bool improved = false;
    if (score > challenge.mBestScore)
    {
        challenge.mBestScore = score;
        improved = true;
    }
    if (time < challenge.mBestTime)
    {
        challenge.mBestTime = time;
        improved = true;
    }
    if (improved && !noSave)
        mServices->saveConfig(true);
    return improved;
}

int cUserData::getChallengeBestScore(int mapId, int challengeId) const
{
    const sUserChallengeInfo* challenge = findChallenge(mapId, challengeId);
    return challenge ? challenge->mBestScore : 0;
}

// Gives 0 without a record but FLT_MAX for a challenge that was started and has no time yet. Ask
// hasChallengeResult before showing the value.
float cUserData::getChallengeBestTime(int mapId, int challengeId) const
{
    const sUserChallengeInfo* challenge = findChallenge(mapId, challengeId);
    return challenge ? challenge->mBestTime : 0.0f;
}

bool cUserData::hasChallengeResult(int mapId, int challengeId) const
{
    const sUserChallengeInfo* challenge = findChallenge(mapId, challengeId);
    if (!challenge)
        return false;
    // Both 0 and FLT_MAX count as no time, so a record made by startChallenge alone is not a
    // result.
    return challenge->mBestScore > 0 || (challenge->mBestTime != 0.0f && challenge->mBestTime != FLT_MAX);
}

bool cUserData::isChallengeActivated(int mapId, int challengeId) const
{
    return findChallenge(mapId, challengeId) != nullptr;
}

int cUserData::getChallengeAttemptCount(int mapId, int challengeId) const
{
    const sUserChallengeInfo* challenge = findChallenge(mapId, challengeId);
    // Returns the attempts left, not the attempts made. It is not held at zero, so starts beyond
    // the maximum give a negative number.
    return kMaxChallengeAttempts - (challenge ? challenge->mAttempts : 0);
}

void cUserData::resetChallengeAttempts(int mapId, int challengeId)
{
    if (sUserChallengeInfo* challenge = findChallenge(mapId, challengeId))
        challenge->mAttempts = 0;
}

void cUserData::resetControlScheme(eControlScheme::Enum scheme, eControlSchemeReset::Enum mode)
{
    if (scheme != eControlScheme::Custom)
        return;
    const bool wide = mServices->isWideScreen();
    for (int button = 0; button < eControlButtons::Count; ++button)
    {
        const sButtonDefault& row = kButtonDefaults[button];
        // An unknown mode restores nothing, and buttons outside the chosen group keep the player's
        // positions.
        const bool restored = mode == eControlSchemeReset::All     ? row.all
                              : mode == eControlSchemeReset::Upper ? row.upper
                              : mode == eControlSchemeReset::Lower ? row.lower
                                                                   : false;
        if (restored)
            mButtonPositions[button] = wide ? row.wide : row.normal;
    }
}

void cUserData::setControlButtonPosition(eControlScheme::Enum scheme, eControlButtons::Enum button,
                                         const Tovk::vec2& at)
{
    if (scheme == eControlScheme::Custom && button >= 0 && button < eControlButtons::Count)
        mButtonPositions[button] = at;
}

Tovk::vec2 cUserData::getControlButtonPosition(eControlScheme::Enum scheme,
                                               eControlButtons::Enum button) const
{
    if (scheme == eControlScheme::Custom && button >= 0 && button < eControlButtons::Count)
        return mButtonPositions[button];
    // The pair (-1, -1) tells the caller that there is no custom position, either because the
    // scheme is not Custom or because the button is out of range.
    return Tovk::vec2(-1.0f, -1.0f);
}
