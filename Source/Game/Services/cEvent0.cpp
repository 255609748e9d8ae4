/*
 * Queues a copy of an event's slots for the main thread, so a handler added after the raise waits
 * for the next one.
 */
#include "Game/Services/cEvent0.h"

#include "Game/Services/cSocialGaming.h"

#include "Core/engine/cTaskManager.h"

void raiseNow(cEvent0& event)
{
    std::vector<cEvent0::sSlot> slots = event.getSlots();
    Tovk::cTaskManager::runOnMainThread(
        [slots]()
        {
            // Owners are tested here because one may die while the task waits.
            for (const cEvent0::sSlot& slot : slots)
                if (slot.mOwner.get() && !slot.mHandler.empty())
                    slot.mHandler();
        });
}

void raiseNow(cEventLeaderboardScores& event, sSGLeaderboardScores* scores)
{
    std::vector<cEventLeaderboardScores::sSlot> slots = event.getSlots();
    // Held across the wait in the queue; the task releases it once, after the last handler.
    if (scores)
        scores->addRef();
    Tovk::cTaskManager::runOnMainThread(
        [slots, scores]()
        {
            for (const cEventLeaderboardScores::sSlot& slot : slots)
                if (slot.mOwner.get() && !slot.mHandler.empty())
                    slot.mHandler(scores);
            if (scores)
                scores->release();
        });
}
