#pragma once

#include "Core/object/cWeakPtrBase.h"

namespace Tovk
{

/// An engine object with an intrusive use count. The count is a plain int: an object is copied and
/// released only on the thread that holds it.
class cSmartPtrBase : public cWeakPtrBase
{
public:
    cSmartPtrBase() = default;
    cSmartPtrBase(const cSmartPtrBase& other) : cWeakPtrBase(other) {}
    cSmartPtrBase& operator=(const cSmartPtrBase&) { return *this; }

    void addRef() { ++mUseCount; }
    int getUseCount() const { return mUseCount; }

    /// Drops one count; the last one marks weak pointers dead first, then hands the object to deleteThis().
    void release()
    {
        if (--mUseCount == 0)
        {
            releaseWeakRef();
            deleteThis();
        }
    }

    /// Deletes the object; widgets override it to defer deletion to a safe point.
    virtual void deleteThis() { delete this; }

private:
    int mUseCount = 0;
};

} // namespace Tovk
