/*
 * Rolls the contents of a chest and books them to the player in the same call. getChestContent
 * takes a census of the vehicles, chooses and fills the prizes one by one, shuffles them, adds
 * them to cUserData and has the application save. Later prizes look back at earlier ones to avoid
 * repeats, and the first places have rules of their own, so the shuffle must wait until the last
 * prize is filled. Nothing is added before that, so the whole roll sees the player's progress as
 * it was before the chest.
 */
#include "Game/Screens/Chests/ChestPrizeRoll.h"

#include "Game/App/cApplication.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cVehicleData.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace
{

struct sChestKind
{
    int prizes;
    int leadingParts; ///< Leading prizes that are vehicle parts while a vehicle can still level up.
};

// Indexed by the chest type: row 1 gives 5 prizes, of which the first 2 are parts if a vehicle can
// level up. No prize count may exceed sChestContents::kMaxPrizes, the size of the array they go
// into.
constexpr sChestKind kChestKinds[] = {{3, 1}, {5, 2}, {7, 3}};

constexpr int kMaxTypeTries = 3;
constexpr int kMaxVehicleTries = 3;
constexpr int kSecondPartChance = 20; ///< A normal chest's second prize also becomes a part.
constexpr int kSelectedPowerupChance = 75;
constexpr int kPowerupValueBase = 3; ///< Gems' worth of power-ups: 3 + below 10, by the price.
constexpr int kPowerupValueSpread = 10;
constexpr int kFallbackPowerupSpread = 2;
constexpr int kGemsSpread = 9;       ///< 1..9 gems.
constexpr int kExperienceStep = 100; ///< 100..400 points, at most half the threshold.
constexpr int kExperienceSteps = 4;
constexpr int kBoosterMinutes = 5; ///< 5..14 minutes.
constexpr int kBoosterSpread = 10;
constexpr int kSelectedVehicleChance = 30;
constexpr int kCandidateChance = 75;
constexpr int kLockedOnlyChance = 75;
constexpr int kTier1TargetChests = 30; ///< More chests than this without a tier 1 vehicle.
constexpr int kTier0TargetChests = 9;  ///< At least this many with one tier 0 vehicle.

// Gives 0 to n - 1. For n of zero or less it gives 0 without drawing a number, which also avoids a
// modulo by zero.
int randomBelow(int n)
{
    return n > 0 ? static_cast<int>(lrand48() % n) : 0;
}

// Gives 0..99, so a test such as roll() < 75 passes for 75 of the 100 values.
int roll()
{
    return randomBelow(100);
}

/// The census and the two sources of every rule; one per roll.
struct sRoll
{
    cUserData& progress;
    const cGameData* data;
    std::vector<const cVehicleData*> vehicles; ///< Player vehicles in the game data's order.
    int levelable = 0;                         ///< L: vehicles that can still level up.
    int unlockedTier1 = 0;
    int unlockedTier0 = 0;

    // With 5 levels, a vehicle whose last available level is 3 can still level up and one at 4
    // cannot.
    bool canLevelUp(const cVehicleData& v) const
    {
        return progress.getVehicleLastAvailableLevel(v.mId) < v.getLevelCount() - 1;
    }
    // The same part count first unlocks the vehicle and then goes on to pay for its levels, so it
    // may exceed mPartCount.
    bool unlocked(const cVehicleData& v) const { return progress.getVehiclePartCount(v.mId) >= v.mPartCount; }
};

// Null entries are left out, so later loops use the pointers unchecked. Without game data the list
// stays empty and levelable stays 0, which rules out vehicle parts for the whole chest.
void takeCensus(sRoll& r)
{
    if (r.data)
        for (int i = 0; i < r.data->getNumPlayerVehicles(); ++i)
            if (const cVehicleData* v = r.data->getVehicleByIndex(i))
                r.vehicles.push_back(v);
    for (const cVehicleData* v : r.vehicles)
    {
        if (r.canLevelUp(*v))
            ++r.levelable;
        if (v->mTier == 1 && r.unlocked(*v))
            ++r.unlockedTier1;
        if (v->mTier == 0 && r.unlocked(*v))
            ++r.unlockedTier0;
    }
}

// Splits 0..99 into bands of 30, 20, 20 and 30, so 45 gives a booster. Values from 90 up get here
// on a retry, or when no vehicle can level up.
int typeOfRoll(int value)
{
    if (value < 30)
        return eChestPrizeType::Powerup;
    if (value < 50)
        return eChestPrizeType::Booster;
    if (value < 70)
        return eChestPrizeType::Gems;
    return eChestPrizeType::Experience;
}

// Looks at the first `before` prizes alone, as the ones after them have not been rolled yet.
bool earlierHasType(const sChestContents& c, int before, int type)
{
    for (int i = 0; i < before; ++i)
        if (c.prizes[i].type == type)
            return true;
    return false;
}

// The leading places become parts without a roll. Other places get up to three tries for a type
// that no earlier prize has; if the third repeats one too, it stands.
int choosePrizeType(const sRoll& r, const sChestContents& c, int index, int leadingParts)
{
    if (r.levelable > 0 && index < leadingParts)
        return eChestPrizeType::VehiclePart;
    int type = eChestPrizeType::Experience;
    for (int attempt = 0; attempt < kMaxTypeTries; ++attempt)
    {
        const int value = roll();
        // The top band is a vehicle part only on a prize's first try, and then it is not tested.
        if (value >= 90 && attempt == 0 && r.levelable > 0)
            return eChestPrizeType::VehiclePart;
        type = typeOfRoll(value);
        if (!earlierHasType(c, index, type))
            break;
    }
    return type;
}

// May be null, so callers test it before use.
const cVehicleData* selectedVehicle(const sRoll& r)
{
    return r.data ? r.data->getVehicleByID(r.progress.getVehicle()) : nullptr;
}

/// The locked vehicle of the tier with the fewest parts missing; the earlier one on a tie.
const cVehicleData* closestLockedOfTier(const sRoll& r, int tier)
{
    const cVehicleData* best = nullptr;
    int bestMissing = 0;
    for (const cVehicleData* v : r.vehicles)
    {
        if (v->mTier != tier || r.unlocked(*v))
            continue;
        const int missing = v->mPartCount - r.progress.getVehiclePartCount(v->mId);
        if (!best || missing < bestMissing)
        {
            best = v;
            bestMissing = missing;
        }
    }
    return best;
}

/// Prize 0 steers towards a second vehicle of tier 0, or a first of tier 1; -1 without a target.
int targetTier(const sRoll& r)
{
    const int received = r.progress.getChestsReceived();
    // Tier 1 is tested first and wins if both rules apply. The limits differ: tier 1 needs at
    // least 31 chests received, tier 0 at least 9.
    if (r.unlockedTier1 == 0 && received > kTier1TargetChests)
        return 1;
    if (r.unlockedTier0 == 1 && received >= kTier0TargetChests)
        return 0;
    return -1;
}

// Sorts the vehicles by the parts they need for the next level and walks the list, stopping at
// each with a chance of 75 in 100. The nearest one is thus taken in 75% of cases and the second in
// 25% of 75%, about 19%. Null if the list is empty or every entry is passed over; chooseVehicle
// then falls back to anyLevelable.
const cVehicleData* fromCandidates(const sRoll& r)
{
    // Rolled once for the whole list: in 75 of 100 cases vehicles that are already unlocked are
    // left out.
    const bool lockedOnly = roll() < kLockedOnlyChance;
    std::vector<sVehiclePartPair> candidates;
    for (const cVehicleData* v : r.vehicles)
    {
        if (!r.canLevelUp(*v) || (lockedOnly && r.unlocked(*v)))
            continue;
        const int held = r.progress.getVehiclePartCount(v->mId);
        const int needed = v->getPartCountForNextLevel(held) - held;
        if (needed >= 1)
            candidates.push_back({v->mId, needed});
    }
    // The order compares the needed parts alone, so a stable sort is what keeps ties in the game
    // data's order.
    std::stable_sort(candidates.begin(), candidates.end());
    for (const sVehiclePartPair& candidate : candidates)
        if (roll() < kCandidateChance)
            return r.data->getVehicleByID(candidate.vehicleId);
    return nullptr;
}

// k counts down over the vehicles that can level up, so k = 2 returns the third of them. It uses
// the same test as the census, so null comes back only if there are none.
const cVehicleData* anyLevelable(const sRoll& r)
{
    int k = randomBelow(r.levelable);
    for (const cVehicleData* v : r.vehicles)
        if (r.canLevelUp(*v) && k-- == 0)
            return v;
    return nullptr;
}

bool earlierHasVehicle(const sChestContents& c, int before, int vehicleId)
{
    for (int i = 0; i < before; ++i)
        if (c.prizes[i].type == eChestPrizeType::VehiclePart && c.prizes[i].id == vehicleId)
            return true;
    return false;
}

/// The vehicle that a part prize goes to; `targeted` tells whether prize 0 had a target tier.
const cVehicleData* chooseVehicle(const sRoll& r, const sChestContents& c, int index, bool& targeted)
{
    targeted = false;
    // Prize 0 has no earlier prize to repeat, so one try is enough. The others get three to find a
    // vehicle not yet in the chest, and the third result stands even if it is a repeat.
    const int tries = index == 0 ? 1 : kMaxVehicleTries;
    const cVehicleData* vehicle = nullptr;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        vehicle = nullptr;
        // One value drives both tests below. Under 30 the selected vehicle is tried, and if it
        // cannot level up the candidates follow, as 30 lies below 75 too. From 75 up the choice
        // goes straight to anyLevelable.
        const int value = roll();
        if (index == 0)
        {
            const int tier = targetTier(r);
            // Set by the tier alone: it stays true even if no locked vehicle of that tier is found
            // and a later rule picks the vehicle.
            targeted = tier >= 0;
            if (targeted)
                vehicle = closestLockedOfTier(r, tier);
        }
        if (!vehicle && value < kSelectedVehicleChance)
        {
            const cVehicleData* selected = selectedVehicle(r);
            if (selected && r.canLevelUp(*selected))
                vehicle = selected;
        }
        if (!vehicle && value < kCandidateChance)
            vehicle = fromCandidates(r);
        if (!vehicle)
            vehicle = anyLevelable(r);
        if (index == 0 || !vehicle || !earlierHasVehicle(c, index, vehicle->mId))
            break;
    }
    return vehicle;
}

void fillPowerup(const sRoll& r, sChestPrize& prize)
{
    prize.id = randomBelow(ePowerups::Count);
    // In 25 of 100 cases, or without a selected vehicle, the random id above stays.
    if (roll() < kSelectedPowerupChance)
        if (const cVehicleData* selected = selectedVehicle(r))
            prize.id = selected->mPowerup;
    prize.count = 1;
    // The vehicle's mPowerup may lie outside the list; the count then stays 1 and no price is
    // looked up.
    if (prize.id >= 0 && prize.id < ePowerups::Count)
    {
        const int price = r.data ? r.data->getPowerupInfo(prize.id).mPrice : 1;
        // The budget is 3..12 gems and the division rounds down: at a price of 5, a budget of 12
        // buys 2, and a budget of 4 would buy 0 and is raised to 1.
        prize.count = std::max(1, (kPowerupValueBase + randomBelow(kPowerupValueSpread)) / price);
    }
}

void fillVehiclePart(const sRoll& r, const sChestContents& c, int index, sChestPrize& prize)
{
    bool targeted = false;
    const cVehicleData* vehicle = chooseVehicle(r, c, index, targeted);
    // The prize was already typed as a part, so its type must be changed along with id and count,
    // or apply would book parts for a vehicle that was never chosen.
    if (!vehicle)
    {
        prize.type = eChestPrizeType::Powerup;
        prize.id = randomBelow(ePowerups::Count);
        prize.count = 1 + randomBelow(kFallbackPowerupSpread);
        return;
    }
    prize.id = vehicle->mId;
    const int value = roll();
    // 1 part in 35 of 100 cases, 2 in 40 and 3 in 25. A targeted prize turns the single part into
    // 2.
    prize.count = value < 35 ? 1 : value < 75 ? 2 : 3;
    if (targeted && prize.count == 1)
        prize.count = 2;
}

void fillBooster(const sChestContents& c, int index, sChestPrize& prize)
{
    prize.id = randomBelow(ePassiveItem::Count);
    prize.count = kBoosterMinutes + randomBelow(kBoosterSpread);
    for (int i = 0; i < index; ++i)
    {
        if (c.prizes[i].type != eChestPrizeType::Booster)
            continue;
        // Swaps id 0 and 1, which relies on there being two passive items. Just the first earlier
        // booster is compared, so a third one in the chest can repeat an item.
        if (c.prizes[i].id == prize.id)
            prize.id = 1 - prize.id;
        break;
    }
}

void fillPrize(const sRoll& r, sChestContents& c, int index)
{
    sChestPrize& prize = c.prizes[index];
    switch (prize.type)
    {
    case eChestPrizeType::Powerup:
        fillPowerup(r, prize);
        break;
    case eChestPrizeType::VehiclePart:
        fillVehiclePart(r, c, index, prize);
        break;
    case eChestPrizeType::Gems:
        prize.count = 1 + randomBelow(kGemsSpread);
        break;
    case eChestPrizeType::Experience:
        // With a threshold of 500 the cap is 250, so rolls of 300 and 400 both give 250.
        prize.count = std::min(kExperienceStep + kExperienceStep * randomBelow(kExperienceSteps),
                               r.progress.getExperienceThreshold() / 2);
        break;
    case eChestPrizeType::Booster:
        fillBooster(c, index, prize);
        break;
    default:
        break;
    }
}

void shuffle(sChestContents& c, int count)
{
    // Each place swaps with itself or a later one below count, so the unused entries stay empty
    // behind the prizes.
    for (int p = 0; p < count - 1; ++p)
        std::swap(c.prizes[p], c.prizes[p + randomBelow(count - p)]);
}

// The amount held must be read before the prize is added, or it would include the prize. Two gem
// prizes in one chest chain: the second one's previous amount contains the first.
void apply(cUserData& progress, sChestPrize& prize)
{
    switch (prize.type)
    {
    case eChestPrizeType::Powerup:
        prize.previous = progress.getPowerupCount(ePowerups::Enum(prize.id));
        progress.addPowerup(ePowerups::Enum(prize.id), prize.count);
        break;
    case eChestPrizeType::VehiclePart:
        prize.previous = progress.getVehiclePartCount(prize.id);
        progress.addVehiclePart(prize.id, prize.count);
        break;
    case eChestPrizeType::Gems:
        prize.previous = progress.getCurrency(eCurrencyType::Gems);
        progress.addCurrency(eCurrencyType::Gems, prize.count, 0.0f);
        break;
    case eChestPrizeType::Experience:
        prize.previous = progress.getCurrency(eCurrencyType::Experience);
        progress.addCurrency(eCurrencyType::Experience, prize.count, 0.0f);
        break;
    case eChestPrizeType::Booster:
        prize.previous = progress.getPassiveItemTimer(ePassiveItem::Enum(prize.id));
        // The count is in minutes and the timer in seconds, so 7 minutes add 420. The previous
        // value stays in seconds.
        progress.addPassiveItem(ePassiveItem::Enum(prize.id), prize.count * 60);
        break;
    default:
        break;
    }
}

} // namespace

void sChestContents::clear()
{
    for (sChestPrize& prize : prizes)
        prize = sChestPrize();
}

int sChestContents::getPrizeCount() const
{
    int count = 0;
    for (const sChestPrize& prize : prizes)
        if (prize.type != eChestPrizeType::None)
            ++count;
    return count;
}

bool sChestContents::empty() const
{
    return getPrizeCount() == 0;
}

sChestContents getChestContent(sChestSlot::Enum type)
{
    sChestContents contents;
    contents.type = type;
    contents.clear();
    cUserData* progress = cUserData::mSingleton;
    // Without user data there is nobody to book prizes to, so the chest comes back empty.
    if (!progress)
        return contents;

    sRoll r{*progress, cGameData::mSingleton, {}};
    takeCensus(r);
    // A type outside the table takes the nearest row, which keeps the index valid.
    const int kind = std::clamp(int(type), 0, int(std::size(kChestKinds)) - 1);
    const int count = kChestKinds[kind].prizes;
    const int leadingParts = kChestKinds[kind].leadingParts;

    for (int i = 0; i < count; ++i)
    {
        int prizeType = choosePrizeType(r, contents, i, leadingParts);
        // Comes after the normal choice and overrides it, so the second prize can become a part on
        // top of its ordinary chance.
        if (type == sChestSlot::Normal && i == 1 && roll() < kSecondPartChance && r.levelable > 0)
            prizeType = eChestPrizeType::VehiclePart;
        contents.prizes[i].type = prizeType;
        fillPrize(r, contents, i);
    }
    shuffle(contents, count);
    // Runs in the shuffled order, so previous amounts build up in the order in which the prizes
    // are listed.
    for (int i = 0; i < count; ++i)
        apply(*progress, contents.prizes[i]);

    // Without an application the prizes are still added to the progress, but this call does not
    // save them.
    if (cApplication* app = cApplication::mSingleton)
        app->saveConfig(true);
    return contents;
}
