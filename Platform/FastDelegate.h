#pragma once
// Bound member-function delegates: an object pointer plus a member function (or a plain function),
// copyable, comparable and cheap to call. FastDelegateN<P1..PN, R> takes N parameters and returns R.

#include <cstddef>
#include <cstring>
#include <functional>
#include <utility>

namespace fastdelegate
{

/// The untyped contents of a delegate; a delegate of any signature can be kept as one and restored.
class DelegateMemento
{
public:
    /// Enough for a pointer to a member function of a class with several or virtual bases.
    static constexpr std::size_t kMethodStorage = 2 * sizeof(void*) + sizeof(std::ptrdiff_t);

    bool empty() const { return mInvoker == nullptr; }
    void clear() { *this = DelegateMemento(); }
    const void* getObject() const { return mObject; }

    bool operator==(const DelegateMemento& other) const
    {
        return mObject == other.mObject && mInvoker == other.mInvoker &&
               std::memcmp(mMethod, other.mMethod, kMethodStorage) == 0;
    }
    bool operator!=(const DelegateMemento& other) const { return !(*this == other); }
    bool operator<(const DelegateMemento& other) const
    {
        if (mObject != other.mObject)
            return std::less<const void*>()(mObject, other.mObject);
        if (mInvoker != other.mInvoker)
            return std::less<const void*>()(reinterpret_cast<const void*>(mInvoker),
                                            reinterpret_cast<const void*>(other.mInvoker));
        return std::memcmp(mMethod, other.mMethod, kMethodStorage) < 0;
    }

protected:
    using GenericInvoker = void (*)();

    void* mObject = nullptr;           ///< Already adjusted to the class that declares the method.
    GenericInvoker mInvoker = nullptr; ///< Typed trampoline, stored untyped.
    alignas(std::max_align_t) unsigned char mMethod[kMethodStorage] = {};
};

template <class R, class... Args> class Delegate : public DelegateMemento
{
public:
    using ReturnType = R;

    Delegate() = default;
    template <class X, class Y> Delegate(Y* object, R (X::*method)(Args...)) { bind(object, method); }
    template <class X, class Y> Delegate(const Y* object, R (X::*method)(Args...) const)
    {
        bind(object, method);
    }
    explicit Delegate(R (*function)(Args...)) { bind(function); }

    template <class X, class Y> void bind(Y* object, R (X::*method)(Args...))
    {
        storeMethod(static_cast<X*>(object), method, &callMember<X, R (X::*)(Args...)>);
    }
    template <class X, class Y> void bind(const Y* object, R (X::*method)(Args...) const)
    {
        storeMethod(const_cast<X*>(static_cast<const X*>(object)), method,
                    &callMember<X, R (X::*)(Args...) const>);
    }
    void bind(R (*function)(Args...)) { storeMethod(nullptr, function, &callFunction); }

    /// Restores a delegate kept as a memento; the memento must come from a delegate of this signature.
    void SetMemento(const DelegateMemento& memento) { static_cast<DelegateMemento&>(*this) = memento; }
    const DelegateMemento& GetMemento() const { return *this; }

    explicit operator bool() const { return !empty(); }
    bool operator!() const { return empty(); }

    R operator()(Args... args) const
    {
        return reinterpret_cast<Invoker>(mInvoker)(*this, std::forward<Args>(args)...);
    }

private:
    using Invoker = R (*)(const Delegate&, Args...);

    template <class Target> void storeMethod(void* object, Target target, Invoker invoker)
    {
        static_assert(sizeof(Target) <= kMethodStorage, "method pointer too large for a delegate");
        clear();
        mObject = object;
        std::memcpy(mMethod, &target, sizeof(Target));
        mInvoker = reinterpret_cast<GenericInvoker>(invoker);
    }

    template <class X, class Method> static R callMember(const Delegate& self, Args... args)
    {
        Method method;
        std::memcpy(&method, self.mMethod, sizeof(Method));
        return (static_cast<X*>(self.mObject)->*method)(std::forward<Args>(args)...);
    }

    static R callFunction(const Delegate& self, Args... args)
    {
        R (*function)(Args...);
        std::memcpy(&function, self.mMethod, sizeof(function));
        return function(std::forward<Args>(args)...);
    }
};

template <class R = void> using FastDelegate0 = Delegate<R>;
template <class P1, class R = void> using FastDelegate1 = Delegate<R, P1>;
template <class P1, class P2, class R = void> using FastDelegate2 = Delegate<R, P1, P2>;
template <class P1, class P2, class P3, class R = void> using FastDelegate3 = Delegate<R, P1, P2, P3>;
template <class P1, class P2, class P3, class P4, class R = void>
using FastDelegate4 = Delegate<R, P1, P2, P3, P4>;

template <class X, class Y, class R, class... Args>
Delegate<R, Args...> MakeDelegate(Y* object, R (X::*method)(Args...))
{
    return Delegate<R, Args...>(object, method);
}
template <class X, class Y, class R, class... Args>
Delegate<R, Args...> MakeDelegate(const Y* object, R (X::*method)(Args...) const)
{
    return Delegate<R, Args...>(object, method);
}
template <class R, class... Args> Delegate<R, Args...> MakeDelegate(R (*function)(Args...))
{
    return Delegate<R, Args...>(function);
}

} // namespace fastdelegate
