/*
 * Holds the behaviour common to all resources: loading and unloading, flags, and the two reference
 * counts. Changes made through setFlag and the counting methods are passed on to the manager as
 * state bits, once the resource has a manager and a handle. The element and parameter accessors
 * are fallbacks for types that do not override them; most record an error and return a neutral
 * value.
 */
#include "r3d-bgfx/resources/Resource.h"

#include "r3d-bgfx/modules/Modules.h"
#include "r3d-bgfx/resources/ResourceManager.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

namespace r3dBgfx
{

namespace
{
// This is the sign bit of an int, so a loaded resource has negative flags; test the bit with != 0,
// not > 0.
constexpr int kLoaded = static_cast<int>(ResourceFlags::Loaded);
constexpr int kNoQuery = static_cast<int>(ResourceFlags::NoQuery);
constexpr int kAnonymous = kNoQuery | static_cast<int>(ResourceFlags::Anonymous);
} // namespace

// The name is dropped only when both NoQuery and Anonymous are given; Anonymous alone keeps it.
// The loaded bit is masked out because load has to set it.
Resource::Resource(int type, const std::string& name, int flags)
    : _type(type), _name((flags & kAnonymous) == kAnonymous ? std::string() : name), _flags(flags & ~kLoaded)
{
}

// _manager stays null although the handle is copied, so changes to the copy do not touch the state
// bits of the original.
Resource::Resource(const Resource& other)
    : _type(other._type), _name(other._name), _handle(other._handle), _flags(other._flags),
      _refCount(other._refCount), _userRefCount(other._userRefCount)
{
}

Resource::~Resource() = default;

Resource* Resource::clone()
{
    return nullptr;
}

void Resource::initDefault() {}

void Resource::release() {}

// A resource that is already loaded refuses new data until unload is called.
bool Resource::load(const char* data, int size)
{
    if (isLoaded())
        return false;
    if (data != nullptr && size > 0)
    {
        setFlag(kLoaded, true);
        return true;
    }
    // Data that cannot be found is not asked for again.
    setFlag(kNoQuery, true);
    return false;
}

void Resource::reset(bool release)
{
    if (release)
        unload();
}

int Resource::getElemCount(int)
{
    Modules::setError("Invalid elem in r3dGetResElemCount");
    return 0;
}

int Resource::getParamI(int, int)
{
    Modules::setError("Invalid elem or param in r3dGetResParamI");
    return INT_MIN;
}

void Resource::setParamI(int, int, int)
{
    Modules::setError("Invalid elem or param in r3dSetResParamI");
}

float Resource::getParamF(int, int, int)
{
    Modules::setError("Invalid elem, param or component in r3dGetResParamF");
    return std::numeric_limits<float>::quiet_NaN();
}

// Reports failure through the result alone: no error is recorded and out is left unwritten.
bool Resource::getParamFV(int, int, float*, int)
{
    return false;
}

void Resource::setParamF(int, int, int, float)
{
    Modules::setError("Invalid elem, param or component in r3dSetResParamF");
}

const char* Resource::getParamStr(int, int)
{
    Modules::setError("Invalid elem or param in r3dGetResParamStr");
    return "";
}

void Resource::setParamStr(int, int, const char*)
{
    Modules::setError("Invalid elem or param in r3dSetResParamStr");
}

void* Resource::mapStream(int, int, bool, bool)
{
    Modules::setError("Invalid operation in r3dMapResStream");
    return nullptr;
}

void Resource::unmapStream()
{
    Modules::setError("Invalid operation by r3dUnmapResStream");
}

// The loaded bit is not cleared, so a resource rejected after the base load does not go back to
// waiting for the same bad data.
bool Resource::rejectData(const char* kind, const std::string& message)
{
    release();
    initDefault();
    if (Modules::isInitialized())
        Modules::log().write(LogLevel::Error, "%s resource '%s': %s", kind, getName().c_str(),
                             message.c_str());
    return false;
}

// The flag is cleared last, so the resource is already empty when the manager marks it as waiting.
void Resource::unload()
{
    release();
    initDefault();
    setFlag(kLoaded, false);
}

int Resource::findElem(int elem, int param, const char* value)
{
    // strcmp must not be given null, so a null value is replaced first.
    const char* wanted = value ? value : "";
    const int count = getElemCount(elem);
    for (int i = 0; i < count; ++i)
    {
        if (std::strcmp(getParamStr(param, i), wanted) == 0)
            return i;
    }
    return -1;
}

void Resource::setFlag(int flag, bool on)
{
    if (on)
        _flags |= flag;
    else
        _flags &= ~flag;

    // Waiting depends on both bits, so it is worked out again when either changes. Pass them one
    // at a time: a combined mask changes _flags but skips this update.
    if (_manager != nullptr && _handle != 0 && (flag == kNoQuery || flag == kLoaded))
    {
        const bool waiting = (_flags & (kNoQuery | kLoaded)) == 0;
        _manager->setResourceState(_handle, ResourceState::Waiting, waiting);
    }
}

void Resource::setFlags(int flags)
{
    _flags = flags & ~kLoaded;
}

bool Resource::isAnonymous() const
{
    return (_flags & kAnonymous) == kAnonymous;
}

void Resource::addRef()
{
    ++_refCount;
    updateReferencedState();
}

// Nothing is deleted here and the count has no lower limit, so each call must match an earlier
// addRef.
void Resource::subRef()
{
    --_refCount;
    updateReferencedState();
}

void Resource::addUserRef()
{
    ++_userRefCount;
    updateReferencedState();
}

void Resource::subUserRef()
{
    --_userRefCount;
    updateReferencedState();
}

void Resource::updateReferencedState()
{
    if (_manager != nullptr && _handle != 0)
    {
        // One internal reference and no user reference still count as referenced; both counts must
        // be 0.
        _manager->setResourceState(_handle, ResourceState::Unreferenced,
                                   _refCount == 0 && _userRefCount == 0);
    }
}

} // namespace r3dBgfx
