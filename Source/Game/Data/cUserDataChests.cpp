/*
 * Keeps the player's chests: slots that hold a type and the seconds left, plus waiting lists for
 * chests and time cuts that land after a delay. addChest fills a slot at once or parks the chest,
 * and deliverDelayedChests later sends it through addChest again; decChestTimer and
 * applyDelayedTimerCuts pair up in the same way. Time cuts go to the slot in mOpeningSlot alone.
 * claimChestSlot empties a slot whose time has run out and leaves the type for
 * getAndClearClaimedChest.
 */
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include <algorithm>
#include <cstdint>

namespace
{

/// Opening times of a chest by type, seconds.
constexpr int kChestSeconds[] = {10800, 18000, 28800};
/// The first chests a player receives open quickly, whatever their type, to teach the timer.
constexpr int kFirstChestSeconds[] = {15, 120, 600, 1800, 3600};
constexpr int kFirstChestCount = sizeof(kFirstChestSeconds) / sizeof(kFirstChestSeconds[0]);
constexpr const char* kTimeCutSoundFile = "sounds/dectime.wav";
/// The notification comes a little after the chest is ready.
constexpr int kNotificationMargin = 10;
constexpr const char* kNotificationTitle = "Chest opened.";
constexpr const char* kNotificationText = "Claim Now!";

// The number of chests received so far wins over the type: with 1 received, any type takes 120
// seconds; with 5, the quick table is used up and type 2 takes 28800. A type outside the table
// gets the Normal time.
int openingSeconds(int type, int received)
{
    if (received >= 0 && received < kFirstChestCount)
        return kFirstChestSeconds[received];
    if (type >= 0 && type < static_cast<int>(sizeof(kChestSeconds) / sizeof(kChestSeconds[0])))
        return kChestSeconds[type];
    return kChestSeconds[sChestSlot::Normal];
}

} // namespace

int cUserData::getChestCount(bool includeDelayed) const
{
    int count = 0;
    for (const sChestSlotState& slot : mChestSlots)
    {
        if (slot.mType != sChestSlot::Empty)
            ++count;
    }
    if (includeDelayed)
    {
        for (const sDelayedChest& chest : mDelayedChests)
        {
            if (chest.mType != sChestSlot::Empty)
                ++count;
        }
    }
    return count;
}

int cUserData::getChestContent(int slot) const
{
    return slot >= 0 && slot < kChestSlotCount ? mChestSlots[slot].mType : sChestSlot::Empty;
}

int cUserData::getChestTimer(int slot) const
{
    return slot >= 0 && slot < kChestSlotCount ? mChestSlots[slot].mSecondsLeft : 0;
}

bool cUserData::addChest(sChestSlot::Enum type, float delay)
{
    // Waiting chests count as well, so the place of a chest still under way is not given to
    // another.
    if (getChestCount(true) >= kChestSlotCount)
        return false;
    if (delay > 0.0f)
    {
        for (sDelayedChest& chest : mDelayedChests)
        {
            if (chest.mType == sChestSlot::Empty)
            {
                chest = {type, delay};
                break;
            }
        }
        return true;
    }
    for (sChestSlotState& slot : mChestSlots)
    {
        if (slot.mType != sChestSlot::Empty)
            continue;
        slot = {type, openingSeconds(type, mChestsReceived)};
        // Only a chest that reaches a slot moves the count, so a delayed one gets its opening time
        // on delivery. The test stops the count before it overflows.
        if (mChestsReceived < INT32_MAX)
            ++mChestsReceived;
        mServices->saveConfig(true);
        return true;
    }
    return false;
}

void cUserData::deliverDelayedChests(float dt)
{
    for (sDelayedChest& chest : mDelayedChests)
    {
        if (chest.mType == sChestSlot::Empty)
            continue;
        chest.mSecondsLeft -= dt;
        if (chest.mSecondsLeft <= 0.0f)
        {
            const int type = chest.mType;
            // The entry is freed before addChest, which counts waiting chests too: with all other
            // places taken, this one would otherwise block itself.
            chest = sDelayedChest();
            addChest(static_cast<sChestSlot::Enum>(type), 0.0f);
        }
    }
}

void cUserData::applyDelayedTimerCuts(float dt)
{
    for (sDelayedTimerCut& cut : mDelayedTimerCuts)
    {
        if (cut.mSeconds < 1)
            continue;
        cut.mSecondsLeft -= dt;
        if (cut.mSecondsLeft <= 0.0f)
        {
            const int seconds = cut.mSeconds;
            cut = sDelayedTimerCut();
            // With no delay the cut applies at once, to the slot that is opening now, not the one
            // that was opening when the cut was requested.
            decChestTimer(seconds, 0.0f);
        }
    }
}

void cUserData::setChestOpeningSlot(int slot)
{
    mOpeningSlot = slot;
    mServices->saveConfig(true);
}

void cUserData::decChestTimer(int seconds, float delay)
{
    if (mOpeningSlot < 0 || mOpeningSlot >= kChestSlotCount)
        return;
    if (delay > 0.0f)
    {
        for (sDelayedTimerCut& cut : mDelayedTimerCuts)
        {
            if (cut.mSeconds < 1)
            {
                cut = {seconds, delay};
                return;
            }
        }
        // No room to wait: the cut is not lost, it is applied now.
    }
    mServices->playSoundFile(kTimeCutSoundFile);
    sChestSlotState& slot = mChestSlots[mOpeningSlot];
    // The subtraction is done in 64 bits so it cannot overflow, and the clamp stops it at zero:
    // 100 seconds left less 300 gives 0.
    slot.mSecondsLeft = static_cast<int>(std::clamp(static_cast<long long>(slot.mSecondsLeft) - seconds, 0LL,
                                                    static_cast<long long>(INT32_MAX)));
    // A chest that is ready now gets no notification; one with 3000 seconds left gets it after
    // 3010.
    if (slot.mSecondsLeft > 0)
        mServices->scheduleChestNotification(slot.mSecondsLeft + kNotificationMargin, kNotificationTitle,
                                             kNotificationText);
}

bool cUserData::claimChestSlot(int slot)
{
    if (slot < 0 || slot >= kChestSlotCount)
        return false;
    sChestSlotState& state = mChestSlots[slot];
    if (state.mType == sChestSlot::Empty || state.mSecondsLeft >= 1)
        return false;
    mClaimedChest = state.mType;
    state = sChestSlotState();
    if (mOpeningSlot == slot)
        mOpeningSlot = -1;
    return true;
}

int cUserData::getAndClearClaimedChest()
{
    const int type = mClaimedChest;
    mClaimedChest = sChestSlot::Empty;
    return type;
}
