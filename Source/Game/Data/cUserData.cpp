/*
 * Keeps the player's balances, level, power-ups, boosts, weapons and vehicles, and moves their
 * timers forward on every update call. A credit enters through addCurrency, which caps experience
 * and then either books it or parks it in a delayed record; creditDelayed sends a due record back
 * through addCurrency. Gems earned and spent are also counted in mGemDelta, so a gem change that
 * bypasses these paths is missing from it. Delayed records count frame time, while boosts and the
 * opening chest follow the Unix clock of the services. Vehicles collect parts first and gain
 * levels from them afterwards.
 */
#include "Game/Data/cUserData.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserDataServices.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace
{

constexpr const char* kLogCategory = "UserData";
/// Sound effects of the sound manager.
constexpr int kSoundSpend = 28;
constexpr int kSoundLevelUp = 26;
constexpr const char* kSpendSoundFile = "sounds/spend.wav";

/// Achievement events the progress raises.
constexpr int kAchievementWeaponMaxed = 5;
constexpr int kAchievementVehicleMaxed = 6;
constexpr int kAchievementLevel2 = 8;
constexpr int kAchievementLevel10 = 9;
constexpr int kAchievementLevel20 = 10;
constexpr int kAchievementLevel50 = 11;

constexpr int kPortionCount = 5;
constexpr float kPortionSpacing = 0.15f; ///< Seconds between the parts of a portioned credit.

/// These two vehicles come whole: their first upgrade gives every part and the top level.
constexpr int kCompleteVehicleA = 12;
constexpr int kCompleteVehicleB = 13;
constexpr int kCompleteVehicleParts = 1000000;

// Stands in whenever a null services pointer is given, so mServices is never null and is called
// without a check.
cUserDataServices gEngineServices;

// Takes the sum as long long so that it can't wrap before it is clamped: 9999990 + 50 gives
// 9999999. The low end is not zero, because the gem delta goes negative when more is spent than
// earned.
int clampAmount(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, cUserData::kMaxAmount));
}

/// Counts without a ceiling of their own (parts, seconds) still must not wrap.
int clampToInt(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

/// Splits an amount into up to five parts, the last taking the remainder, 0.15 s apart.
template <class Give> void givePortions(int amount, float delay, Give give)
{
    // The amount must be at least 1, otherwise the division below is by zero; both callers handle
    // amounts up to 1 themselves.
    const int parts = std::min(amount, kPortionCount);
    const int part = amount / parts;
    for (int i = 0; i < parts; ++i)
    {
        // The parts add up to the exact amount: 13 is given as 2, 2, 2, 2 and 5, and 3 as three
        // parts of 1.
        const int value = i == parts - 1 ? amount - part * (parts - 1) : part;
        give(value, delay + kPortionSpacing * static_cast<float>(i));
    }
}

} // namespace

cUserData::cUserData(cUserDataServices* services) : mServices(services ? services : &gEngineServices)
{
    for (int& count : mPowerups)
        count = kStartPowerups;
    const int now = mServices->getUnixTime();
    // Both clocks start at the present, so the first update doesn't charge the timers with all the
    // seconds since 1970.
    mChestClock = now;
    mPassiveClock = now;
    for (Tovk::vec2& position : mButtonPositions)
        position = Tovk::vec2(-1.0f, -1.0f);
    unlockFreeroamMap(kStartMap);
    // Must come after mServices is set and the game data exists: the unlock reads the vehicle's
    // record and may report an achievement.
    unlockVehicle(kStartVehicle);
    // Without an engine nothing is scheduled, and the timers move only when update is called
    // directly.
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->getMainQueue().schedule(Tovk::cEventQueue::tCall(this, &cUserData::update), &mUpdateOwner,
                                        0.0f, false);
}

cUserData::~cUserData() = default;

void cUserData::setServices(cUserDataServices* services)
{
    mServices = services ? services : &gEngineServices;
}

// The first three steps count down by dt; the passive timers compare Unix times, so time since a
// stored clock value is charged in one step. The chest timer does the same, and needs dt only for
// a clock that was turned back.
void cUserData::update(float dt)
{
    creditDelayed(dt);
    deliverDelayedChests(dt);
    applyDelayedTimerCuts(dt);
    runPassiveTimers();
    runChestTimer(dt);
}

void cUserData::creditDelayed(float dt)
{
    for (sDelayedCredit& credit : mDelayedCredits)
    {
        if (credit.mAmount < 1)
            continue;
        credit.mSecondsLeft -= dt;
        if (credit.mSecondsLeft <= 0.0f)
        {
            // The record is copied and freed before it is paid, so withPending can't count the
            // same amount both as balance and as waiting. Going through addCurrency applies the
            // experience cap again, since the chest slots may have filled up during the delay.
            const sDelayedCredit due = credit;
            credit = sDelayedCredit();
            addCurrency(static_cast<eCurrencyType::Enum>(due.mType), due.mAmount, 0.0f);
        }
    }
}

// Takes the elapsed wall-clock seconds off each running boost and stops at zero: with 30 seconds
// gone, 100 becomes 70 and 20 becomes 0.
void cUserData::runPassiveTimers()
{
    const int now = mServices->getUnixTime();
    // A stored clock may lie anywhere in the int range; the difference may not fit an int.
    const long long elapsed = static_cast<long long>(now) - mPassiveClock;
    // Time spent watching a chest open is not charged to the boosts, not even afterwards.
    if (elapsed > 0 && std::string_view(mServices->getCurrentStateName()) != kOpenBoxState)
    {
        for (int& timer : mPassiveTimers)
        {
            if (timer >= 1)
                timer = static_cast<int>(std::max(0LL, timer - elapsed));
        }
    }
    // Moved on even when nothing was charged. This is what drops the chest-opening time for good,
    // and after a clock was turned back it lets the boosts run on from the new time at once.
    mPassiveClock = now;
}

void cUserData::runChestTimer(float dt)
{
    const int now = mServices->getUnixTime();
    const long long elapsed = static_cast<long long>(now) - mChestClock;
    if (elapsed >= 1)
    {
        // The slot index is checked first because -1 means that no chest is opening.
        if (mOpeningSlot >= 0 && mOpeningSlot < kChestSlotCount &&
            mChestSlots[mOpeningSlot].mSecondsLeft >= 1)
        {
            int& secondsLeft = mChestSlots[mOpeningSlot].mSecondsLeft;
            secondsLeft = static_cast<int>(std::max(0LL, secondsLeft - elapsed));
        }
        // Advances with no chest opening too, so idle time isn't charged to the chest opened next.
        mChestClock = now;
    }
    else if (elapsed <= -1)
    {
        // A clock turned back would otherwise stop the timer until the old time came round again;
        // an hour of play at a standstill makes turning the clock forward and back not worth it.
        mClockBackCountdown -= dt;
        // The chest timer takes up the new time without charging anything for the wait, and the
        // countdown is refilled for the next time.
        if (mClockBackCountdown < 0.0f)
        {
            mChestClock = now;
            mClockBackCountdown = kClockBackWait;
        }
    }
}

int cUserData::getCurrency(eCurrencyType::Enum type) const
{
    return type >= 0 && type < eCurrencyType::Count ? mBalances[type] : 0;
}

// Returns the amount unchanged while a chest slot is free, counting chests still on their way as
// taking one. With all slots taken, experience stops at the threshold: at a balance of 140 and a
// threshold of 150, a gain of 30 becomes 10, and the next gain becomes 0.
int cUserData::capExperience(int amount) const
{
    if (getChestCount(true) < kChestSlotCount)
        return amount;
    const int balance = mBalances[eCurrencyType::Experience];
    if (static_cast<long long>(balance) + amount >= mExperienceThreshold)
        return mExperienceThreshold - balance;
    return amount;
}

// The entry for all credits, immediate or delayed. An amount below 1 is logged and dropped, an
// unknown type is dropped silently.
void cUserData::addCurrency(eCurrencyType::Enum type, int amount, float delay)
{
    if (amount < 1)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::CodeError, kLogCategory,
                                   "addCurrency count must be greater then zero");
        return;
    }
    if (type < 0 || type >= eCurrencyType::Count)
        return;
    if (type == eCurrencyType::Experience)
    {
        amount = capExperience(amount);
        // At the threshold the cap leaves nothing to give; that is a normal outcome and isn't
        // logged.
        if (amount < 1)
            return;
    }
    if (delay > 0.0f)
        scheduleCredit(type, amount, delay);
    else
        creditNow(type, amount);
}

// Indexes the balances without a check, so the type must already be a valid currency.
void cUserData::creditNow(eCurrencyType::Enum type, int amount)
{
    if (type == eCurrencyType::Gems)
        mGemDelta = clampAmount(static_cast<long long>(mGemDelta) + amount);
    mBalances[type] = clampAmount(static_cast<long long>(mBalances[type]) + amount);
}

// Uses the first free record, paying out overdue ones as it passes them, and remembers the one
// closest to its due time in case none is free.
void cUserData::scheduleCredit(eCurrencyType::Enum type, int amount, float delay)
{
    sDelayedCredit* soonest = nullptr;
    for (sDelayedCredit& credit : mDelayedCredits)
    {
        if (credit.mAmount != 0 && credit.mSecondsLeft <= 0.0f)
        {
            // Due but not yet ticked: credited through the same path as every other credit, so the
            // gem delta counts it and the cloud merge keeps it.
            const sDelayedCredit due = credit;
            credit = sDelayedCredit();
            creditNow(static_cast<eCurrencyType::Enum>(due.mType), due.mAmount);
        }
        if (credit.mAmount == 0)
        {
            credit = {type, amount, delay};
            return;
        }
        if (!soonest || credit.mSecondsLeft < soonest->mSecondsLeft)
            soonest = &credit;
    }
    // Every record is taken: the soonest is paid out now to make room, so no credit is lost.
    const sDelayedCredit paid = *soonest;
    *soonest = {type, amount, delay};
    // The evicted credit was copied before its record was overwritten. With no delay it is booked
    // directly, so this call can't come back here and evict another.
    addCurrency(static_cast<eCurrencyType::Enum>(paid.mType), paid.mAmount, 0.0f);
}

// Indexes the balances directly, so the type must be Gems or Experience. The sum is held to the
// same ceiling as a balance.
int cUserData::withPending(eCurrencyType::Enum type) const
{
    long long sum = mBalances[type];
    for (const sDelayedCredit& credit : mDelayedCredits)
    {
        if (credit.mType == type && credit.mAmount > 0)
            sum += credit.mAmount;
    }
    return clampAmount(sum);
}

// Each part is a separate credit with its own cap check. With a positive delay five of the six
// records are used, so a second portioned reward soon after the first makes the earliest credits
// pay out ahead of time.
void cUserData::addCurrencyPortion(eCurrencyType::Enum type, int amount, float delay)
{
    if (amount <= 1)
    {
        addCurrency(type, amount, delay);
        return;
    }
    givePortions(amount, delay, [&](int part, float at) { addCurrency(type, part, at); });
}

void cUserData::decChestTimerPortion(int seconds, float delay)
{
    if (seconds <= 1)
    {
        decChestTimer(seconds, delay);
        return;
    }
    givePortions(seconds, delay, [&](int part, float at) { decChestTimer(part, at); });
}

// Either takes the whole cost or changes nothing and plays no sound. Credits still waiting in
// delayed records can't be spent; a cost equal to the balance is accepted and leaves zero.
bool cUserData::spendCurrency(eCurrencyType::Enum type, int cost)
{
    if (type < 0 || type >= eCurrencyType::Count || mBalances[type] < cost)
        return false;
    mServices->playSoundEffect(kSoundSpend);
    mBalances[type] -= cost;
    mServices->playSoundFile(kSpendSoundFile);
    if (type == eCurrencyType::Gems)
        mGemDelta -= cost;
    return true;
}

// Raises the level only. Taking the experience and setting the next threshold are left to the
// caller, through setCurrency and setExperienceThreshold.
void cUserData::levelUp()
{
    mServices->playSoundEffect(kSoundLevelUp);
    mLevelUpPending = true;
    const int before = mLevel;
    ++mLevel;
    // The tests use the level before the increase: going from 49 to 50 passes the first one. Lower
    // milestones are reported again at every later level, so reaching 10 also reports level 2.
    if (before > 48)
        mServices->achievementEventNonIncrement(kAchievementLevel50, 1);
    if (before > 18)
        mServices->achievementEventNonIncrement(kAchievementLevel20, 1);
    if (before > 8)
        mServices->achievementEventNonIncrement(kAchievementLevel10, 1);
    if (before >= 1)
        mServices->achievementEventNonIncrement(kAchievementLevel2, 1);
}

int cUserData::getPowerupCount(ePowerups::Enum type) const
{
    return type >= 0 && type < ePowerups::Count ? mPowerups[type] : 0;
}

void cUserData::addPowerup(ePowerups::Enum type, int n)
{
    if (type < 0 || type >= ePowerups::Count)
        return;
    mPowerups[type] = clampAmount(static_cast<long long>(mPowerups[type]) + n);
}

bool cUserData::usePowerup(ePowerups::Enum type)
{
    if (type < 0 || type >= ePowerups::Count || mPowerups[type] < 1)
        return false;
    --mPowerups[type];
    return true;
}

// Adds to the time left, so boosts of the same kind extend each other: 100 seconds left plus 300
// gives 400.
void cUserData::addPassiveItem(ePassiveItem::Enum type, int seconds)
{
    if (type >= 0 && type < ePassiveItem::Count)
        mPassiveTimers[type] = clampToInt(static_cast<long long>(mPassiveTimers[type]) + seconds);
}

int cUserData::getPassiveItemTimer(ePassiveItem::Enum type) const
{
    return type >= 0 && type < ePassiveItem::Count ? mPassiveTimers[type] : 0;
}

// Returns -1 for a locked weapon. Reaching the unlock level gives level 0 without any purchase,
// and a bought level counts even if the player's level is too low.
int cUserData::getWeaponLevel(int id) const
{
    const cGameData* data = cGameData::mSingleton;
    const cWeaponData* weapon = data ? data->getWeaponByID(id) : nullptr;
    const int base = weapon && mLevel >= weapon->mUnlockLevel ? 0 : -1;
    for (const sUserWeaponInfo& owned : mWeapons)
    {
        if (owned.mWeaponId == id)
            return std::max(owned.mLevel, base);
    }
    return base;
}

// Counts on from the effective level, not from the stored one: a weapon unlocked by player level
// has no record yet, and its first purchase stores level 1. Payment is up to the caller.
void cUserData::purchaseNextWeaponLevel(int id)
{
    const int next = getWeaponLevel(id) + 1;
    if (sUserWeaponInfo* owned = findWeapon(id))
    {
        owned->mLevel = next;
        const cWeaponData* weapon =
            cGameData::mSingleton ? cGameData::mSingleton->getWeaponByID(id) : nullptr;
        // Levels count from zero, so the top one is the count minus 1.
        if (weapon && next == weapon->getLevelCount() - 1)
        {
            mServices->achievementEventNonIncrement(kAchievementWeaponMaxed, 1);
            mServices->uploadAchievements();
        }
        return;
    }
    mWeapons.push_back({id, next});
}

// The pointer leads into the vector and is invalid once a weapon is added.
sUserWeaponInfo* cUserData::findWeapon(int id)
{
    for (sUserWeaponInfo& owned : mWeapons)
    {
        if (owned.mWeaponId == id)
            return &owned;
    }
    return nullptr;
}

const sUserVehicleInfo* cUserData::findVehicle(int id) const
{
    for (const sUserVehicleInfo& owned : mVehicles)
    {
        if (owned.mVehicleId == id)
            return &owned;
    }
    return nullptr;
}

// Shares the const search. The cast is valid because this object isn't const; the pointer must not
// be kept across addVehiclePart, which may grow the vector.
sUserVehicleInfo* cUserData::findVehicle(int id)
{
    return const_cast<sUserVehicleInfo*>(static_cast<const cUserData*>(this)->findVehicle(id));
}

namespace
{
cVehicleData* vehicleData(int id)
{
    return cGameData::mSingleton ? cGameData::mSingleton->getVehicleByID(id) : nullptr;
}
} // namespace

// Having a record isn't enough: a vehicle with some parts collected has one at level -1. It must
// also exist in the game data.
bool cUserData::isVehicleUnlocked(int id) const
{
    const sUserVehicleInfo* owned = findVehicle(id);
    return owned && vehicleData(id) && owned->mLevel >= 0;
}

void cUserData::addVehiclePart(int id, int n)
{
    if (sUserVehicleInfo* owned = findVehicle(id))
    {
        if (vehicleData(id))
            owned->mParts = clampToInt(static_cast<long long>(owned->mParts) + n);
        return;
    }
    // A first part creates a locked record, however many parts come with it; upgradeVehicle raises
    // the level.
    mVehicles.push_back({id, n, -1});
}

int cUserData::getVehiclePartCount(int id) const
{
    const sUserVehicleInfo* owned = findVehicle(id);
    return owned ? owned->mParts : 0;
}

int cUserData::getVehicleLevel(int id) const
{
    const sUserVehicleInfo* owned = findVehicle(id);
    return owned ? owned->mLevel : -1;
}

// The level the collected parts would allow, which may be above the level held; upgradeVehicle
// closes that gap one step at a time.
int cUserData::getVehicleLastAvailableLevel(int id) const
{
    const sUserVehicleInfo* owned = findVehicle(id);
    const cVehicleData* vehicle = vehicleData(id);
    if (!owned || !vehicle)
        return -1;
    return vehicle->getLevelForPartCount(owned->mParts);
}

// Goes up one level if the parts allow it; the step from -1 to 0 is what unlocks a vehicle. False
// means nothing changed.
bool cUserData::upgradeVehicle(int id)
{
    sUserVehicleInfo* owned = findVehicle(id);
    const cVehicleData* vehicle = vehicleData(id);
    if (!owned || !vehicle || owned->mLevel >= getVehicleLastAvailableLevel(id))
        return false;
    ++owned->mLevel;
    const int top = vehicle->getLevelCount() - 1;
    if (id == kCompleteVehicleA || id == kCompleteVehicleB)
    {
        owned->mParts = kCompleteVehicleParts;
        owned->mLevel = top;
    }
    // Tested after the jump above, so the two complete vehicles report the achievement on their
    // first upgrade.
    if (owned->mLevel == top)
    {
        mServices->achievementEventNonIncrement(kAchievementVehicleMaxed, 1);
        mServices->uploadAchievements();
    }
    return true;
}

void cUserData::unlockVehicle(int id)
{
    const cVehicleData* vehicle = vehicleData(id);
    if (isVehicleUnlocked(id) || !vehicle)
        return;
    const int owned = getVehiclePartCount(id);
    if (owned >= vehicle->mPartCount)
        return;
    // Adds just the missing parts, so that the upgrade below is allowed: with 4 of 10 parts, 6 are
    // added.
    addVehiclePart(id, vehicle->mPartCount - owned);
    upgradeVehicle(id);
}

// A locked or unknown vehicle leaves the selection as it was.
void cUserData::setVehicle(int id)
{
    if (isVehicleUnlocked(id))
        mSelectedVehicle = id;
}

// The parts are kept; only the level is taken away.
void cUserData::lockVehicle(int id)
{
    if (sUserVehicleInfo* owned = findVehicle(id))
        owned->mLevel = -1;
}

// Records that hold only parts, or whose vehicle isn't in the game data, are not counted.
int cUserData::getUnlockedVehiclesCount() const
{
    int count = 0;
    for (const sUserVehicleInfo& owned : mVehicles)
    {
        if (isVehicleUnlocked(owned.mVehicleId))
            ++count;
    }
    return count;
}
