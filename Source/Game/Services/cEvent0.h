#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

#include <vector>

/// An event of the Java bridges: handlers with weak owners, raised from any thread and run on the
/// main thread, each only while its owner lives.
template <class... Args> class cEventT
{
public:
    using Handler = fastdelegate::Delegate<void, Args...>;

    struct sSlot
    {
        Tovk::weak_ptr<Tovk::cWeakPtrBase> mOwner;
        Handler mHandler;
    };

    /// Reuses the first slot whose owner is gone.
    void addHandler(Handler handler, Tovk::cWeakPtrBase* owner)
    {
        for (sSlot& slot : mSlots)
            if (!slot.mOwner.get())
            {
                slot.mOwner = owner;
                slot.mHandler = handler;
                return;
            }
        mSlots.push_back({Tovk::weak_ptr<Tovk::cWeakPtrBase>(owner), handler});
    }
    /// A handler that lives as long as the process.
    void addNonManagedHandler(Handler handler) { addHandler(handler, &alwaysAlive()); }

    const std::vector<sSlot>& getSlots() const { return mSlots; }

    static Tovk::cWeakPtrBase& alwaysAlive()
    {
        static Tovk::cWeakPtrBase owner;
        return owner;
    }

private:
    std::vector<sSlot> mSlots;
};

using cEvent0 = cEventT<>;

struct sSGLeaderboardScores;
using cEventLeaderboardScores = cEventT<sSGLeaderboardScores*>;

/// Copies the handler list and runs it on the main thread, in slot order, skipping dead owners.
void raiseNow(cEvent0& event);
/// The same for scores; the scores object is held until the handlers ran.
void raiseNow(cEventLeaderboardScores& event, sSGLeaderboardScores* scores);
