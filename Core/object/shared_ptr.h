/*
 * Keeps an object alive through the count stored in the object itself: constructing or copying a
 * pointer adds one, destroying or replacing it drops one. With no separate control block, a raw
 * pointer to an already held object can be wrapped again and joins the same count. Copy assignment
 * and reset() go through the raw pointer assignment, which fixes the order of retain, swap and
 * drop.
 */
#pragma once

#include <cstddef>
#include <utility>

namespace Tovk
{

/// Owning pointer over a cSmartPtrBase. Assigning takes the new count before releasing the old one,
/// so assigning an object to the pointer that holds it keeps it alive.
template <class T> class shared_ptr
{
public:
    shared_ptr() = default;
    shared_ptr(std::nullptr_t) {}
    shared_ptr(T* object) : mObject(object) { retain(mObject); }
    shared_ptr(const shared_ptr& other) : mObject(other.mObject) { retain(mObject); }
    template <class U> shared_ptr(const shared_ptr<U>& other) : mObject(other.get()) { retain(mObject); }
    // The count moves along with the pointer, so neither addRef() nor release() runs.
    shared_ptr(shared_ptr&& other) noexcept : mObject(std::exchange(other.mObject, nullptr)) {}
    ~shared_ptr() { drop(mObject); }

    shared_ptr& operator=(T* object)
    {
        retain(object);
        // The member changes before the old object is released, so a destructor that reaches back
        // to this pointer finds the new value.
        T* old = std::exchange(mObject, object);
        drop(old);
        return *this;
    }
    shared_ptr& operator=(const shared_ptr& other) { return *this = other.mObject; }
    template <class U> shared_ptr& operator=(const shared_ptr<U>& other) { return *this = other.get(); }
    shared_ptr& operator=(shared_ptr&& other) noexcept
    {
        if (this != &other)
        {
            T* old = std::exchange(mObject, std::exchange(other.mObject, nullptr));
            drop(old);
        }
        return *this;
    }

    T* get() const { return mObject; }
    T* operator->() const { return mObject; }
    T& operator*() const { return *mObject; }
    explicit operator bool() const { return mObject != nullptr; }
    void reset() { *this = nullptr; }

    friend bool operator==(const shared_ptr& a, const shared_ptr& b) { return a.mObject == b.mObject; }
    friend bool operator==(const shared_ptr& a, const T* b) { return a.mObject == b; }

private:
    static void retain(T* object)
    {
        if (object)
            object->addRef();
    }
    static void drop(T* object)
    {
        if (object)
            object->release();
    }

    T* mObject = nullptr;
};

} // namespace Tovk
