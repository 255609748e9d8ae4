#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/gDummyEventTarget.h"
#include "Core/object/shared_ptr.h"
#include "Core/object/weak_ptr.h"
#include "Platform/FastDelegate.h"

#include <cstddef>
#include <type_traits>
#include <vector>

namespace Tovk
{

/// A multicast event with no argument or one. Each handler is held with a weak owner: a handler
/// whose owner has died is skipped, and its slot is given to the next handler added. Main thread only.
template <class... Args> class cEvent
{
    static_assert(sizeof...(Args) <= 1, "an event carries no argument or one");

public:
    using tDelegate = fastdelegate::Delegate<void, Args...>;

    struct sHandler
    {
        weak_ptr<cWeakPtrBase> owner;
        tDelegate delegate;
    };

    /// Puts the handler in the first slot whose owner is absent or dead, else appends it.
    void addHandler(const tDelegate& delegate, cWeakPtrBase* owner)
    {
        for (sHandler& handler : mHandlers)
            if (!handler.owner.get())
            {
                handler.owner = owner;
                handler.delegate = delegate;
                return;
            }
        mHandlers.push_back({owner, delegate});
    }

    /// A member function of `object`, which also owns the handler.
    template <class X, class Y> void addHandler(Y* object, void (X::*method)(Args...))
    {
        addHandler(tDelegate(object, method), object);
    }

    /// A handler that lives until it is removed.
    void addNonManagedHandler(const tDelegate& delegate) { addHandler(delegate, &gDummyEventTarget); }
    void addHandler(void (*function)(Args...)) { addNonManagedHandler(tDelegate(function)); }

    /// Erases the first handler with an equal delegate, whoever owns it.
    void removeHandler(const tDelegate& delegate)
    {
        for (auto it = mHandlers.begin(); it != mHandlers.end(); ++it)
            if (it->delegate == delegate)
            {
                mHandlers.erase(it);
                return;
            }
    }

    /// Calls every handler whose owner lives, in slot order, including handlers added by the calls.
    void raiseNow(Args... args)
    {
        [[maybe_unused]] const auto hold = holdArgument(args...);
        for (std::size_t i = 0; i < mHandlers.size(); ++i)
        {
            // The owner is asked just before its call: an earlier handler may have killed it. The
            // delegate is copied since the call may add handlers and so move the list.
            if (!mHandlers[i].owner.get())
                continue;
            const tDelegate delegate = mHandlers[i].delegate;
            delegate(args...);
        }
    }

    /// True when no handler has a living owner.
    bool empty() const
    {
        for (const sHandler& handler : mHandlers)
            if (handler.owner.get())
                return false;
        return true;
    }

    /// The number of slots, dead ones included.
    std::size_t getSlotCount() const { return mHandlers.size(); }

private:
    /// A counted argument (such as screenshot data) stays alive until the last handler returned. One
    /// that nobody counts yet is left alone: releasing the event's count would delete it.
    static std::nullptr_t holdArgument() { return nullptr; }
    template <class A> static auto holdArgument(A argument)
    {
        if constexpr (std::is_pointer_v<A>)
        {
            using tPointee = std::remove_cv_t<std::remove_pointer_t<A>>;
            if constexpr (std::is_base_of_v<cSmartPtrBase, tPointee>)
                return shared_ptr<tPointee>(
                    argument && argument->getUseCount() > 0 ? const_cast<tPointee*>(argument) : nullptr);
            else
                return nullptr;
        }
        else
            return nullptr;
    }

    std::vector<sHandler> mHandlers;
};

} // namespace Tovk
