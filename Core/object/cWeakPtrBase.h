#pragma once

namespace Tovk
{

/// The record that weak pointers share with the object they watch; it outlives the object.
struct weak_ptr_ref
{
    int mUseCount = 1; ///< 1 for the living object itself plus 1 for every weak pointer holding it.
    int mAlive = 1;    ///< 1 while the object lives, 0 once it died.

    void addRef() { ++mUseCount; }
    void release()
    {
        if (--mUseCount == 0)
            delete this;
    }
};

/// Root of every engine object that can be referred to weakly.
class cWeakPtrBase
{
public:
    cWeakPtrBase() = default;
    cWeakPtrBase(const cWeakPtrBase&) {} // a copy is a new object: it shares no record
    cWeakPtrBase& operator=(const cWeakPtrBase&) { return *this; }
    virtual ~cWeakPtrBase() { releaseWeakRef(); }

    /// The shared record, made on first use.
    weak_ptr_ref* get_weak_ref()
    {
        if (!mWeakRef)
            mWeakRef = new weak_ptr_ref();
        return mWeakRef;
    }

protected:
    /// Tells every weak pointer that the object is gone and lets go of the object's own count.
    void releaseWeakRef()
    {
        if (mWeakRef)
        {
            mWeakRef->mAlive = 0;
            mWeakRef->release();
            mWeakRef = nullptr;
        }
    }

private:
    weak_ptr_ref* mWeakRef = nullptr;
};

} // namespace Tovk
