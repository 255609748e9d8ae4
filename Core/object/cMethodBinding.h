#pragma once

#include "Core/object/cObject.h"
#include "Platform/FastDelegate.h"

namespace Tovk
{

/// A member function of a registered class that waits for its object: one property serves every
/// instance, so the delegate is completed with the instance at each call. The instance arrives as the
/// untyped address of its cObject part; the stored cast turns that into the address of the class that
/// declares the member function, which differs from it when the class has several bases.
template <class R, class... Args> class cMethodBinding
{
public:
    using tDelegate = fastdelegate::Delegate<R, Args...>;

    cMethodBinding() = default;

    /// `method` is declared in X, a base of Class or Class itself; Class derives from cObject.
    template <class Class, class X> static cMethodBinding of(R (X::*method)(Args...))
    {
        cMethodBinding binding;
        binding.mUnbound.bind(static_cast<X*>(nullptr), method);
        binding.mCast = &castFromObject<Class, X>;
        return binding;
    }
    template <class Class, class X> static cMethodBinding of(R (X::*method)(Args...) const)
    {
        cMethodBinding binding;
        binding.mUnbound.bind(static_cast<const X*>(nullptr), method);
        binding.mCast = &castFromObject<Class, X>;
        return binding;
    }

    bool empty() const { return mUnbound.empty(); }

    /// The delegate bound to `object` (a cObject*, passed untyped).
    tDelegate bind(void* object) const
    {
        tDelegate bound;
        bound.SetMemento(cRebound(mUnbound, mCast(object)));
        return bound;
    }

    bool operator==(const cMethodBinding& other) const { return mUnbound == other.mUnbound; }

private:
    /// A copy of a delegate's contents with another object; the method and trampoline stay.
    class cRebound : public fastdelegate::DelegateMemento
    {
    public:
        cRebound(const fastdelegate::DelegateMemento& unbound, void* object) : DelegateMemento(unbound)
        {
            mObject = object;
        }
    };

    template <class Class, class X> static void* castFromObject(void* object)
    {
        return static_cast<X*>(static_cast<Class*>(static_cast<cObject*>(object)));
    }

    tDelegate mUnbound;
    void* (*mCast)(void*) = nullptr;
};

} // namespace Tovk
