/*
 * Keeps resources in a table indexed by handle, with a parallel byte of state bits per handle and
 * a hashed name index. A request by name goes through findResource first; failing that, the type's
 * factory builds the object and registerResource gives it a handle, its starting state and, if it
 * is named and not anonymous, a link in the index. Dropping a user reference deletes nothing:
 * releaseUnusedResources later collects the entries marked Unreferenced and returns their handles
 * to the free list. Both tables must keep the same length, since handles taken from one index the
 * other.
 */
#include "r3d-bgfx/resources/ResourceManager.h"

#include <algorithm>
#include <utility>

namespace r3dBgfx
{

namespace
{
constexpr int kNoQuery = static_cast<int>(ResourceFlags::NoQuery);
constexpr int kLoaded = static_cast<int>(ResourceFlags::Loaded);
// A mask of two bits: addResource treats a request as anonymous only when both are set.
constexpr int kAnonymous = kNoQuery | static_cast<int>(ResourceFlags::Anonymous);
constexpr int kNoHandle = -1;
} // namespace

ResourceManager::ResourceManager()
{
    _resources.reserve(kReservedResources);
    _states.reserve(kReservedResources);
    // Handle 0 is never given out.
    _resources.push_back(nullptr);
    _states.push_back(0);
    _nameBuckets.assign(kNameBucketCount, kNoHandle);
}

ResourceManager::~ResourceManager()
{
    clear();
}

void ResourceManager::registerResType(int resType, const std::string& typeString,
                                      ResTypeInitializationFunc initFunc, ResTypeReleaseFunc releaseFunc,
                                      ResTypeFactoryFunc factoryFunc)
{
    // A std::map does not move its entries, so a pointer from getRegEntry stays valid when further
    // types are registered, until clear.
    ResourceRegEntry& entry = _registry[resType];
    entry.typeString = typeString;
    entry.initializationFunc = initFunc;
    entry.releaseFunc = releaseFunc;
    entry.factoryFunc = factoryFunc;
    if (initFunc)
        initFunc();
}

const ResourceRegEntry* ResourceManager::getRegEntry(int resType) const
{
    const auto it = _registry.find(resType);
    return it != _registry.end() ? &it->second : nullptr;
}

Resource* ResourceManager::findResource(int type, std::string_view name)
{
    if (name.empty())
        return nullptr;
    // A bucket mixes types and different names with equal masked hashes, so both type and name are
    // checked on each candidate.
    for (int h = _nameBuckets[hashCaseInsensitive(name) & kNameBucketMask]; h != kNoHandle; h = _nameChain[h])
    {
        Resource* res = _resources[h];
        if (res && res->_type == type && isEqual(res->_name, name))
            return res;
    }
    return nullptr;
}

Resource* ResourceManager::getNextResource(int type, int start)
{
    // Passing the last returned handle back as start walks the whole table: start 0 or below
    // begins at handle 1, start 5 at handle 6.
    for (size_t h = static_cast<size_t>(std::max(start, 0)) + 1; h < _resources.size(); ++h)
    {
        Resource* res = _resources[h];
        if (res && (type == 0 || res->_type == type))
            return res;
    }
    return nullptr;
}

int ResourceManager::addResource(int type, std::string_view name, int flags, bool userCall)
{
    const bool anonymous = (flags & kAnonymous) == kAnonymous;
    if (!name.empty() && !anonymous)
    {
        // When the name is already there, flags has no effect and the factory is not called.
        if (Resource* existing = findResource(type, name))
        {
            if (userCall)
                existing->addUserRef();
            return existing->_handle;
        }
    }

    const ResourceRegEntry* entry = getRegEntry(type);
    if (!entry || !entry->factoryFunc)
        return 0;

    Resource* res = entry->factoryFunc(anonymous ? std::string() : std::string(name), flags);
    if (!res)
        return 0;

    // References and flags must be settled before registerResource, which derives the Unreferenced
    // and Waiting bits from them.
    if (userCall)
        res->addUserRef();
    // A resource without a name has no data to be asked for.
    if (name.empty())
        res->setFlag(kNoQuery, true);
    return registerResource(*res);
}

int ResourceManager::addNonExistingResource(Resource& res, bool userCall)
{
    if (!res._name.empty() && findResource(res._type, res._name))
        return 0;
    if (userCall)
        res.addUserRef();
    return registerResource(res);
}

void ResourceManager::addResourceRef(Resource& res)
{
    res.addUserRef();
}

int ResourceManager::removeResource(Resource& res, bool userCall)
{
    // The count stops at 0, and the resource stays in the table even then; deletion is left to
    // releaseUnusedResources.
    if (userCall && res._userRefCount > 0)
        res.subUserRef();
    return res._userRefCount;
}

int ResourceManager::cloneResource(Resource& sourceRes, const std::string& newName)
{
    if (!newName.empty() && findResource(sourceRes._type, newName))
        return 0;

    Resource* clone = sourceRes.clone();
    if (!clone)
        return 0;

    // nextHandle only predicts the handle, so nothing may be registered before the call below.
    // With 12 next, a copy of "tree" is named "tree|12".
    clone->_name = newName.empty() ? sourceRes._name + "|" + std::to_string(nextHandle()) : newName;
    // The copy starts with one user reference of its own, whatever the source's counts, so it is
    // not registered as Unreferenced.
    clone->_refCount = 0;
    clone->_userRefCount = 1;
    clone->_manager = nullptr;
    return registerResource(*clone);
}

Resource* ResourceManager::resolveResHandle(int handle) const
{
    // Slots of deleted resources hold null, so their handles also give null until reused; after
    // that an old handle resolves to the new occupant.
    if (handle <= 0 || static_cast<size_t>(handle) >= _resources.size())
        return nullptr;
    return _resources[handle];
}

int ResourceManager::queryUnloadedResource(int index) const
{
    if (index < 0)
        return 0;
    int seen = 0;
    for (size_t h = 1; h < _states.size(); ++h)
    {
        // With handles 3, 7 and 9 waiting, index 1 gives 7 and index 3 gives 0. Freed slots have
        // state 0 and are never counted.
        if (_states[h] & ResourceState::Waiting)
        {
            if (seen == index)
                return static_cast<int>(h);
            ++seen;
        }
    }
    return 0;
}

int ResourceManager::getUnloadedResourceCount() const
{
    int count = 0;
    for (size_t h = 1; h < _states.size(); ++h)
    {
        if (_states[h] & ResourceState::Waiting)
            ++count;
    }
    return count;
}

void ResourceManager::releaseUnusedResources()
{
    // Runs every frame and finds something whenever a model instance went (a walker killed), so the
    // list keeps its room from one call to the next; taken, not shared, in case a release calls back.
    std::vector<int> unused = std::move(_unusedScratch);
    for (;;)
    {
        // Releasing drops a resource's references, so resources further up may become unused in
        // time for this same scan; those further down are found by the next one.
        unused.clear();
        for (size_t h = 1; h < _resources.size(); ++h)
        {
            // If unused resource 3 holds the last references to 2 and 5, then 5 is caught later in
            // this scan and 2 in the next round.
            if ((_states[h] & ResourceState::Unreferenced) && _resources[h])
            {
                unused.push_back(static_cast<int>(h));
                _resources[h]->release();
            }
        }
        if (unused.empty())
            break;

        // Deletion waits until the scan has ended, so every object in the list still exists while
        // the others are being released.
        for (int h : unused)
        {
            Resource* res = _resources[h];
            // The name selects the bucket, so the link must go before the object that owns the
            // name.
            if (useNameCache(*res))
                unlinkName(h, res->_name);
            res->_manager = nullptr;
            delete res;
            _resources[h] = nullptr;
            _states[h] = 0;
            // Handles are pushed in ascending order and taken from the back: after 3 and 5 are
            // freed, 5 is given out first.
            _freeList.push_back(h);
        }
    }
    _unusedScratch = std::move(unused);
}

void ResourceManager::setResourceState(int handle, unsigned char bits, bool on)
{
    if (handle <= 0 || static_cast<size_t>(handle) >= _states.size())
        return;
    // Only the given bits change; the others keep their value.
    if (on)
        _states[handle] |= bits;
    else
        _states[handle] &= static_cast<unsigned char>(~bits);
}

unsigned char ResourceManager::getResourceState(int handle) const
{
    if (handle <= 0 || static_cast<size_t>(handle) >= _states.size())
        return 0;
    return _states[handle];
}

void ResourceManager::clear()
{
    for (size_t h = 1; h < _resources.size(); ++h)
    {
        if (_resources[h])
            _resources[h]->release();
    }
    // A second pass, so that each release above runs while all the resources still exist.
    for (size_t h = 1; h < _resources.size(); ++h)
    {
        if (Resource* res = _resources[h])
        {
            res->_manager = nullptr;
            delete res;
            _resources[h] = nullptr;
        }
    }
    for (const auto& [type, entry] : _registry)
    {
        if (entry.releaseFunc)
            entry.releaseFunc();
    }
    // Types must be registered again before addResource can create anything.
    _registry.clear();

    // Back to the state of a new manager, so that handles given later start again at 1.
    _resources.assign(1, nullptr);
    _states.assign(1, 0);
    _nameBuckets.assign(kNameBucketCount, kNoHandle);
    _nameChain.clear();
    _freeList.clear();
}

int ResourceManager::registerResource(Resource& res)
{
    unsigned char state = 0;
    // Either flag, NoQuery or Loaded, is enough to keep the resource out of queryUnloadedResource.
    if ((res._flags & (kNoQuery | kLoaded)) == 0)
        state |= ResourceState::Waiting;
    if (res._refCount == 0 && res._userRefCount == 0)
        state |= ResourceState::Unreferenced;

    int handle;
    if (_freeList.empty())
    {
        // In a new manager the table holds just the null entry, so the first handle is 1.
        handle = static_cast<int>(_resources.size());
        _resources.push_back(&res);
        _states.push_back(state);
    }
    else
    {
        handle = _freeList.back();
        _freeList.pop_back();
        _resources[handle] = &res;
        _states[handle] = state;
    }

    res._handle = handle;
    res._manager = this;
    if (useNameCache(res))
        linkName(handle, res._name);
    return handle;
}

void ResourceManager::linkName(int handle, const std::string& name)
{
    if (static_cast<size_t>(handle) >= _nameChain.size())
    {
        // Growing to the table's capacity avoids a resize per handle: handle 1 with capacity 1000
        // gives max(101, 1000) = 1000 entries.
        const size_t grown = std::max(static_cast<size_t>(handle) + 100, _resources.capacity());
        _nameChain.resize(grown, kNoHandle);
    }
    int& head = _nameBuckets[hashCaseInsensitive(name) & kNameBucketMask];
    // The new handle becomes the head: adding 9 to a bucket headed by 4 sets _nameChain[9] to 4
    // and the head to 9.
    _nameChain[handle] = head;
    head = handle;
}

void ResourceManager::unlinkName(int handle, const std::string& name)
{
    // link points at the slot that holds the current handle, be it the bucket head or a chain
    // entry, so both are removed alike. In 9, 4, 2, removing 4 writes 2 into _nameChain[9]. The
    // name must hash as it did when linked, or the handle is not found and stays.
    int* link = &_nameBuckets[hashCaseInsensitive(name) & kNameBucketMask];
    while (*link != kNoHandle)
    {
        if (*link == handle)
        {
            *link = _nameChain[handle];
            _nameChain[handle] = kNoHandle;
            return;
        }
        link = &_nameChain[*link];
    }
}

int ResourceManager::nextHandle() const
{
    // Must mirror the choice made in registerResource, because cloneResource builds a name from
    // it.
    return _freeList.empty() ? static_cast<int>(_resources.size()) : _freeList.back();
}

} // namespace r3dBgfx
