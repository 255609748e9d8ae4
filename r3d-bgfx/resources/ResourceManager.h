#pragma once

#include "r3d-bgfx/resources/Resource.h"
#include "r3d-bgfx/resources/ResourceName.h"
#include "r3d-bgfx/resources/ResourceRegEntry.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace r3dBgfx
{

/// Hands out resource handles, finds resources by name, tracks which wait for data and deletes
/// those nobody references. It never reads files: callers ask for the next waiting resource and
/// hand its bytes to Resource::load.
class ResourceManager
{
public:
    /// Table capacity reserved at creation.
    static constexpr unsigned kReservedResources = 1000;

    ResourceManager();
    /// Releases every resource in handle order, deletes them, then calls each type's release function.
    ~ResourceManager();

    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    /// Stores (or replaces) the entry, then calls initFunc when it is given.
    void registerResType(int resType, const std::string& typeString, ResTypeInitializationFunc initFunc,
                         ResTypeReleaseFunc releaseFunc, ResTypeFactoryFunc factoryFunc);
    const ResourceRegEntry* getRegEntry(int resType) const;

    Resource* findResource(int type, std::string_view name);
    /// The first resource with a handle above start of the type (any type for 0), else null.
    Resource* getNextResource(int type, int start);
    /// Handle of the existing resource of that name, or of a new one; 0 for an unregistered type. The
    /// name is copied only into a new resource.
    int addResource(int type, std::string_view name, int flags, bool userCall);
    /// Registers an object the caller built; 0 (the caller keeps the object) when its name is taken.
    int addNonExistingResource(Resource& res, bool userCall);
    void addResourceRef(Resource& res);
    /// Drops a user reference when userCall and there is one; returns the user count left.
    int removeResource(Resource& res, bool userCall);
    /// A registered copy named newName, or "name|handle" when newName is empty; 0 when it fails.
    int cloneResource(Resource& sourceRes, const std::string& newName);
    Resource* resolveResHandle(int handle) const;

    /// Handle of the index-th resource waiting for data, in handle order; 0 when there are fewer.
    int queryUnloadedResource(int index) const;
    int getUnloadedResourceCount() const;
    /// Deletes every resource whose counts are both 0, including those that become unreferenced
    /// while others are released.
    void releaseUnusedResources();

    void setResourceState(int handle, unsigned char bits, bool on);
    unsigned char getResourceState(int handle) const;

    /// Releases and deletes every resource, then calls each type's release function and forgets it.
    void clear();

private:
    int registerResource(Resource& res);
    void linkName(int handle, const std::string& name);
    void unlinkName(int handle, const std::string& name);
    int nextHandle() const;

    std::vector<Resource*> _resources;  ///< by handle; entry 0 always null
    std::vector<unsigned char> _states; ///< ResourceState bits by handle
    std::vector<int> _nameBuckets;      ///< kNameBucketCount heads, each a handle or -1
    std::vector<int> _nameChain;        ///< by handle: next handle of the same bucket or -1
    std::vector<int> _freeList;         ///< handles of deleted resources, reused last first
    std::vector<int> _unusedScratch;    ///< releaseUnusedResources' list, kept for its room
    std::map<int, ResourceRegEntry> _registry;
};

} // namespace r3dBgfx
