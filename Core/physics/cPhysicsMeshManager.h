#pragma once

#include "Core/object/cSingleton.h"
#include "Core/physics/cPhysicsMeshEntry.h"
#include "Core/physics/sPhysicsBodyInfo.h"

#include <LinearMath/btVector3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Tovk
{

class BulletShape;

/// Turns physics descriptions (XML, with triangle data in a ".phy" file beside them) into collision
/// shapes and caches them by file name and scale, so that every actor using one model at one scale
/// shares one shape. Entries live until flush(); a flush keeps any shape a live body still uses.
class cPhysicsMeshManager : public cSingleton<cPhysicsMeshManager>
{
public:
    static constexpr float kCollisionMargin = 0.04f; ///< m, given to every parsed shape.
    static constexpr float kUniqueShapeMass = 50.0f; ///< kg for massless shapes while unique.

    cPhysicsMeshManager() = default;
    ~cPhysicsMeshManager();
    cPhysicsMeshManager(const cPhysicsMeshManager&) = delete;
    cPhysicsMeshManager& operator=(const cPhysicsMeshManager&) = delete;

    /// The cached entry for file at scale, loading it when needed; unique loads anew every time.
    /// Null when the description is missing or makes no shape.
    cPhysicsMeshEntry* loadMesh(const char* file, float scale, bool unique);
    /// Registers a shape built elsewhere under (name, 1); when that is cached already the cached entry
    /// is returned and the shape is not taken.
    cPhysicsMeshEntry* addMesh(BulletShape* shape, const char* name, bool walkable);
    /// Drops every entry; an entry whose shape a live body still uses is kept until a later flush
    /// finds it unused.
    void flush();

    static uint32_t getHash(const char* name, float scale);

    /// Builds the shape of a description file; null on failure. Reads the ".phy" beside it.
    BulletShape* parseMesh(const char* file, float scale, sPhysicsBodyInfo& info);
    /// The same over bytes already in memory (the XML is parsed in place, so it is copied first);
    /// phyPath only names the geometry in the log.
    BulletShape* parseMeshData(const char* xml, size_t xmlSize, const uint8_t* phy, size_t phySize,
                               const char* phyPath, float scale, sPhysicsBodyInfo& info);
    /// Reads a ".phy" file into new arrays the caller frees with delete[]; false, outputs untouched,
    /// when the file is missing, empty or inconsistent.
    static bool loadPhyMesh(const char* file, btVector3*& vertices, int*& indices, int& vertexCount,
                            int& indexCount);
    static bool readPhyMesh(const uint8_t* data, size_t size, btVector3*& vertices, int*& indices,
                            int& vertexCount, int& indexCount);

    void setUniqueShape(bool unique) { mUniqueShape = unique; }
    bool getUniqueShape() const { return mUniqueShape; }
    size_t getEntryCount() const { return mCache.size(); }

private:
    /// The cache key of (name, scale) into key: the name in lower case, then the scale.
    static void makeKeyText(const char* name, float scale, std::string& key);
    cPhysicsMeshEntry* findEntry(uint32_t hash, const std::string& keyText) const;
    void storeEntry(uint32_t hash, std::unique_ptr<cPhysicsMeshEntry> entry);
    void reapRetired();

    bool mUniqueShape = false; ///< Set by the mesh actors around their own loads.
    /// Key hash -> entries; the key text decides among entries whose hashes collide.
    std::unordered_map<uint32_t, std::vector<std::unique_ptr<cPhysicsMeshEntry>>> mCache;
    /// Entries taken out of the cache (replaced by a unique load, or flushed) whose shapes bodies
    /// may still use.
    std::vector<std::unique_ptr<cPhysicsMeshEntry>> mRetired;
    /// loadMesh's key, keeping its room between lookups, which all come from the main thread; a new
    /// entry takes a copy, as parsing its mesh may load others.
    std::string mKeyScratch;
};

} // namespace Tovk
