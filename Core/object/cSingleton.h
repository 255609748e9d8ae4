#pragma once

/// One instance of T reached through cSingleton<T>::mSingleton: set by the constructor, cleared by
/// the destructor. T derives from cSingleton<T>.
template <class T> class cSingleton
{
public:
    static inline T* mSingleton = nullptr;

    // The casts run while T is not constructed yet or no longer: the object is a T all the same, but
    // its dynamic type is still this base, which the undefined-behaviour checker's vptr test reports.
    __attribute__((no_sanitize("vptr"))) cSingleton() { mSingleton = static_cast<T*>(this); }
    __attribute__((no_sanitize("vptr"))) ~cSingleton()
    {
        if (mSingleton == static_cast<T*>(this))
            mSingleton = nullptr;
    }
    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;
};
