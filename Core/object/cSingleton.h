#pragma once

/// One instance of T reached through cSingleton<T>::mSingleton: set by the constructor, cleared by
/// the destructor. T derives from cSingleton<T>.
template <class T> class cSingleton
{
public:
    static inline T* mSingleton = nullptr;

    cSingleton() { mSingleton = static_cast<T*>(this); }
    ~cSingleton()
    {
        if (mSingleton == static_cast<T*>(this))
            mSingleton = nullptr;
    }
    cSingleton(const cSingleton&) = delete;
    cSingleton& operator=(const cSingleton&) = delete;
};
