#pragma once

#include "Core/object/cWeakPtrBase.h"

#include <cstddef>

namespace Tovk
{

/// Non-owning pointer: yields its object only while the object lives, and null afterwards.
template <class T> class weak_ptr
{
public:
    weak_ptr() = default;
    weak_ptr(std::nullptr_t) {}
    weak_ptr(T* object) { *this = object; }
    weak_ptr(const weak_ptr& other) { *this = other; }
    template <class U> weak_ptr(const weak_ptr<U>& other) { *this = other.get(); }
    ~weak_ptr() { releaseRef(); }

    weak_ptr& operator=(T* object)
    {
        releaseRef();
        mObject = object;
        if (object)
        {
            mRef = static_cast<cWeakPtrBase*>(object)->get_weak_ref();
            mRef->addRef();
        }
        return *this;
    }
    weak_ptr& operator=(const weak_ptr& other)
    {
        // Read before releasing: `other` may be this very pointer.
        T* object = other.mObject;
        weak_ptr_ref* ref = other.mRef;
        if (ref)
            ref->addRef(); // the new record's count first, in case both are the same
        releaseRef();
        mObject = object;
        mRef = ref;
        return *this;
    }

    T* get() const { return (mRef && mRef->mAlive) ? mObject : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }
    void reset() { *this = nullptr; }

    /// The record, so that owners can be compared or kept untyped.
    weak_ptr_ref* getRef() const { return mRef; }

private:
    void releaseRef()
    {
        if (mRef)
            mRef->release();
        mRef = nullptr;
        mObject = nullptr;
    }

    T* mObject = nullptr;
    weak_ptr_ref* mRef = nullptr;
};

} // namespace Tovk
