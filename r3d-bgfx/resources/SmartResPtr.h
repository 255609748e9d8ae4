#pragma once

#include "r3d-bgfx/resources/Resource.h"

namespace r3dBgfx
{

/// A counted reference to a resource: holds one internal reference while it points at one.
/// The pointer is kept as the base class, so records holding a SmartResPtr of a class that is only
/// declared can still be copied and destroyed.
template <class T> class SmartResPtr
{
public:
    SmartResPtr() = default;
    SmartResPtr(T* res) { take(res); }
    SmartResPtr(const SmartResPtr& other) { takeBase(other._res); }
    SmartResPtr(SmartResPtr&& other) noexcept : _res(other._res) { other._res = nullptr; }
    ~SmartResPtr() { drop(); }

    SmartResPtr& operator=(T* res)
    {
        drop();
        take(res);
        return *this;
    }
    SmartResPtr& operator=(const SmartResPtr& other)
    {
        if (this != &other)
        {
            Resource* res = other._res;
            drop();
            takeBase(res);
        }
        return *this;
    }
    SmartResPtr& operator=(SmartResPtr&& other) noexcept
    {
        if (this != &other)
        {
            drop();
            _res = other._res;
            other._res = nullptr;
        }
        return *this;
    }

    T* get() const { return static_cast<T*>(_res); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return _res != nullptr; }
    bool operator==(const SmartResPtr& other) const { return _res == other._res; }
    bool operator==(const T* res) const { return get() == res; }
    /// The resource as its base class (needs no definition of T).
    Resource* getBase() const { return _res; }

private:
    void take(T* res) { takeBase(res); }
    void takeBase(Resource* res)
    {
        _res = res;
        if (_res)
            _res->addRef();
    }
    void drop()
    {
        Resource* res = _res;
        _res = nullptr;
        if (res)
            res->subRef();
    }

    Resource* _res = nullptr;
};

} // namespace r3dBgfx
