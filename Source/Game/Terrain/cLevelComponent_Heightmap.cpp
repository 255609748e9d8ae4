/*
 * Owns a level's terrain: it reads the height grid, water level, ground override and coarse mesh
 * from the level's chunks, builds the physics body, render nodes and material bindings, and
 * answers ground type and sunlight queries. Reading only fills in data; create() then loads the
 * sun maps and builds the rest. destroy(false) drops what was built and keeps the data, which is
 * how a mode change rebuilds, while destroy(true) drops the grid and sun maps too. The physics
 * shape points into the grid's heights, so it has to go before the grid does.
 */
#include "Game/Terrain/cLevelComponent_Heightmap.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapeHeightField.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/render/cRenderRoot.h"
#include "Core/world/cGameWorld.h"
#include "Game/Level/Environment/sEnvironmentParams.h"
#include "Game/Level/cLevel.h"
#include "Game/Level/cResourceProject.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelResources.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

using Tovk::vec3;

namespace
{

constexpr const char* kLogCategory = "cLevelComponent_Heightmap";

/// 8-bit and 16-bit samples span their height range in this many steps (not 255 and 65535).
constexpr float k8BitSteps = 254.0f;
constexpr float k16BitSteps = 65534.0f;
/// The sun file: a block is {magic, uint32 columns, uint32 rows, one byte per sample}.
constexpr char kSunMagic[4] = {'S', 'U', 'N', 'B'};
constexpr char kShadowMagic[4] = {'S', 'H', 'D', 'B'};
constexpr size_t kSunBlockHeader = 12;
constexpr float kSunSampleMax = 255.0f; ///< A sample's byte for full sun.
constexpr size_t kSmallestSunFile = 13;
/// Keeps the bilinear sun lookup inside the map's last samples.
constexpr float kLastSampleMargin = 1.001f;

constexpr const char* kMaterial4Layer = "levels/materials/terrain_4layer.material";
constexpr const char* kMaterialLod = "levels/materials/terrain_lod.material";
constexpr const char* kMaterialGrass = "levels/materials/terrain_grass.material";

Tovk::cRenderResMaterial loadMaterial(const char* name)
{
    Tovk::cRenderResMaterial material(name, 0);
    if (!material.isLoaded())
        if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
            root->loadResource(material);
    return material;
}

Tovk::cRenderResTexture loadTexture(const std::string& name)
{
    if (name.empty())
        return Tovk::cRenderResTexture();
    Tovk::cRenderResTexture texture(name.c_str(), 0);
    if (!texture.isLoaded())
        if (Tovk::cRenderRoot* root = Tovk::cRenderRoot::mSingleton)
            root->loadResource(texture);
    return texture;
}

/// A texture that did not load leaves the sampler to the renderer's default.
void bindSampler(Tovk::cRenderResMaterial& material, const char* sampler,
                 const Tovk::cRenderResTexture& texture)
{
    if (texture.isLoaded())
        material.setTexture(sampler, texture, 0, true);
}

// Rounds up to a multiple of the chunk alignment and leaves exact multiples alone: with an
// alignment of 4, 25 becomes 28 and 28 stays 28.
size_t padded(size_t bytes)
{
    const size_t a = Tovk::cChunkReader::kAlignment;
    return (bytes + a - 1) / a * a;
}

float clampIndex(float value, float low, float high)
{
    return value >= low ? (value <= high ? value : high) : low;
}

/// One baked map block of the sun file at an offset, when its magic and both sizes match.
bool readSunBlock(const void* bytes, size_t size, size_t offset, const char (&magic)[4], unsigned columns,
                  unsigned rows, std::vector<uint8_t>& out)
{
    Tovk::cByteReader reader(bytes, size);
    if (!reader.seek(offset))
        return false;
    // The check below tests found before memcmp reads it, and canHold has to pass before the
    // samples are taken. Since out is written only after that, a failed block leaves the caller's
    // map as it was.
    const uint8_t* found = reader.readSpan(sizeof(magic));
    const unsigned fileColumns = reader.readU32();
    const unsigned fileRows = reader.readU32();
    const size_t count = static_cast<size_t>(columns) * rows;
    if (!found || std::memcmp(found, magic, sizeof(magic)) != 0 || fileColumns != columns ||
        fileRows != rows || !reader.canHold(count, 1))
        return false;
    const uint8_t* samples = reader.readSpan(count);
    out.assign(samples, samples + count);
    return true;
}

} // namespace

sTextureData::~sTextureData()
{
    clear();
}

void sTextureData::append(const void* bytes, size_t n)
{
    if (n == 0)
        return; // an empty block may hold no buffer yet, and memcpy takes none
    if (length + n > capacity)
    {
        // Starting from 1 matters because doubling 0 would never end. With capacity 8, length 5
        // and 6 more bytes, the need is 11 and the block grows to 16.
        size_t grown = capacity ? capacity : 1;
        while (grown < length + n)
            grown *= 2;
        // The result goes to a local first: when realloc fails, the old block is still valid and
        // held by data. The append is then dropped, and an unchanged length is the only sign of
        // it.
        auto* block = static_cast<unsigned char*>(std::realloc(data, grown));
        if (!block)
            return;
        data = block;
        capacity = grown;
    }
    std::memcpy(data + length, bytes, n);
    length += n;
}

void sTextureData::clear()
{
    std::free(data);
    data = nullptr;
    length = capacity = 0;
}

void cLevelComponent_Heightmap::registerClass()
{
    Reflect::begin();
}

cLevelComponent_Heightmap::cLevelComponent_Heightmap()
{
    // The ground-type table lives for the rest of the program once any terrain needs it.
    if (!cLevelResources::mSingleton)
        new cLevelResources();
    if (Tovk::cGameEngine* engine = Tovk::cGameEngine::mSingleton)
        engine->mDeviceResetEvent.addHandler(this, &cLevelComponent_Heightmap::onDeviceReset);
}

cLevelComponent_Heightmap::~cLevelComponent_Heightmap()
{
    destroy(true);
}

void cLevelComponent_Heightmap::readFromFile(Tovk::cChunkReader& reader, const char* levelFile, int version)
{
    deriveSideFileNames(levelFile);
    // Set directly, since setPreBakedMode would tear down and rebuild the terrain before its data
    // is read.
    mPreBakedMode = true;
    unsigned id = 0;
    while (reader.readChunkBegin(&id, nullptr))
    {
        // Chunks are told apart by id alone, so this loop does not depend on their order, and an
        // unknown id is passed over. A missing chunk leaves its members as they were.
        if (id == kChunkGroundOverride)
            readGroundOverride(reader);
        else if (id == kChunkCoarseMesh)
            readCoarseMesh(reader);
        else if (id == kChunkHeightmap)
            readHeightmap(reader, version);
        else if (id == kChunkWater)
            mWaterLevel = reader.readFloat(mWaterLevel);
        reader.readChunkEnd();
    }
}

void cLevelComponent_Heightmap::saveToFile(Tovk::cChunkWriter&, const char*, bool) {}

void cLevelComponent_Heightmap::deriveSideFileNames(const char* levelFile)
{
    const std::string path =
        Tovk::cFileManager::makePathRelative(Tovk::cFileManager::cleanPath(levelFile ? levelFile : ""));
    std::string folder;
    std::string name;
    std::string extension;
    Tovk::cFileManager::splitPath(path, &folder, &name, &extension);
    const std::string base = folder + "/" + name;
    mTexture0File = base + "_tex0.tga";
    mTexture1File = base + "_tex1.tga";
    mSunFile = base + "_sun.bin";
}

void cLevelComponent_Heightmap::readGroundOverride(Tovk::cChunkReader& reader)
{
    // The present value doubles as the fallback handed to the reader. In getGroundType, 0 stands
    // for no override.
    mGroundTypeOverride = reader.readInt32(mGroundTypeOverride);
}

void cLevelComponent_Heightmap::readCoarseMesh(Tovk::cChunkReader& reader)
{
    // Cleared first and filled only at the very end from local arrays, so a mesh that fails a
    // check leaves both members empty rather than half read.
    mCoarseVertices.clear();
    mCoarseIndices.clear();
    const unsigned vertexCount = reader.readUInt32(0);
    // A vertex takes 12 bytes. The product is made in 64 bits because 400 million vertices already
    // need 4.8 billion bytes, more than 32 bits hold. It has to be tested before a vector is sized
    // from the file's count.
    if (static_cast<uint64_t>(vertexCount) * 3 * sizeof(float) > reader.getChunkRemaining())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "coarse terrain mesh: %u vertices do not fit in the chunk", vertexCount);
        return;
    }
    std::vector<vec3> vertices(vertexCount);
    for (vec3& v : vertices)
    {
        v.x = reader.readFloat(0.0f);
        v.y = reader.readFloat(0.0f);
        v.z = reader.readFloat(0.0f);
    }
    const unsigned indexCount = reader.readUInt32(0);
    if (static_cast<uint64_t>(indexCount) * sizeof(int) > reader.getChunkRemaining())
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "coarse terrain mesh: %u indices do not fit in the chunk", indexCount);
        return;
    }
    std::vector<int> indices(indexCount);
    for (int& index : indices)
    {
        index = reader.readInt32(0);
        // A vertex the mesh does not have would be read past its buffer when drawn.
        if (index < 0 || static_cast<unsigned>(index) >= vertexCount)
        {
            Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                       "coarse terrain mesh: index %d outside its %u vertices", index,
                                       vertexCount);
            return;
        }
    }
    mCoarseVertices = std::move(vertices);
    mCoarseIndices = std::move(indices);
}

void cLevelComponent_Heightmap::readHeightmap(Tovk::cChunkReader& reader, int version)
{
    const int width = reader.readInt32(0);
    const int height = reader.readInt32(0);
    const float cellSize = reader.readFloat(0.0f);
    const float minHeight = reader.readFloat(0.0f);
    const float maxHeight = reader.readFloat(0.0f);
    const bool wide = version >= kFirst16BitVersion;
    // Every count comes from the file: the grid needs a cell, and its samples and tiles must be there.
    const uint64_t samples = width >= 2 && height >= 2 ? static_cast<uint64_t>(width) * height : 0;
    const uint64_t cells = samples ? static_cast<uint64_t>(width - 1) * (height - 1) : 0;
    // The two blocks are padded separately. With an alignment of 4, a 5 × 5 grid of single bytes
    // needs 28 for its 25 samples and 16 for its cells, 44 in all.
    const uint64_t needed = padded(samples * (wide ? 2 : 1)) + padded(cells);
    // Writing the cell size test as a negated comparison also rejects a NaN. The range test
    // catches heights that are infinite, NaN or so far apart that their difference overflows. A
    // failure returns before the present grid is touched.
    if (samples == 0 || needed > reader.getChunkRemaining() || !(cellSize > 0.0f) ||
        !std::isfinite(cellSize) || !std::isfinite(maxHeight - minHeight))
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "invalid heightmap: %d x %d samples, cell %g, heights %g to %g", width,
                                   height, cellSize, minHeight, maxHeight);
        return;
    }

    const auto* raw =
        static_cast<const uint8_t*>(reader.readData(static_cast<int>(padded(samples * (wide ? 2 : 1)))));
    const auto* rawTiles = static_cast<const uint8_t*>(reader.readData(static_cast<int>(padded(cells))));
    if (!raw || !rawTiles)
        return;
    std::vector<float> heights(samples);
    const float range = maxHeight - minHeight;
    for (size_t i = 0; i < samples; ++i)
    {
        // With 8 bits and a range of -16 to 112, the byte 127 gives the middle, 48, and 254 gives
        // 112. The byte 255 lands slightly above the stated maximum.
        heights[i] = wide ? minHeight + range * static_cast<float>(Tovk::cByteReader::loadU16(raw + 2 * i)) /
                                            k16BitSteps
                          : minHeight + range * static_cast<float>(raw[i]) / k8BitSteps;
    }
    std::vector<unsigned char> tiles(rawTiles, rawTiles + cells);
    // Bit 7 is dropped for these versions, since getVegetation would otherwise report grass
    // wherever it happens to be set.
    if (version <= kLastVersionWithoutVegetation)
        for (unsigned char& tile : tiles)
            tile &= cHeightmap::kTextureMask;

    // The physics shape reads the old samples in place, so it must not outlive them.
    destroyPhysics();
    mHeightmap = std::make_unique<cHeightmap>(heights.data(), tiles.data(), static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), cellSize);
    // A new grid changes what a sun lookup finds at a position, so a value remembered under the
    // old number must stop matching.
    mSunMapsVersion = nextSunMapsVersion();
}

void cLevelComponent_Heightmap::create()
{
    // Maps already in memory are kept, so a rebuild after destroy(false) does not read them again.
    // The grid has to exist first because the file's sizes are checked against it.
    if (mHeightmap && mSunIntensity.empty() && mSunShadow.empty())
        loadSunFile();
    createGround();
    bindMaterials();
}

void cLevelComponent_Heightmap::bindMaterials()
{
    const Tovk::cRenderResTexture texture0 = loadTexture(mTexture0File);
    const Tovk::cRenderResTexture texture1 = loadTexture(mTexture1File);
    Tovk::cRenderResMaterial layered = loadMaterial(kMaterial4Layer);
    Tovk::cRenderResMaterial coarse = loadMaterial(kMaterialLod);
    for (Tovk::cRenderResMaterial* material : {&layered, &coarse})
    {
        bindSampler(*material, "albedoAmbientMap", texture0);
        bindSampler(*material, "albedoFullMap", texture1);
    }

    sEnvironmentParams* environment =
        (mLevel && cResourceProject::mSingleton)
            ? cResourceProject::mSingleton->getEnvironmentParams(mLevel->getEnvironmentName().c_str())
            : nullptr;
    // Without an environment only the two baked maps are bound; the grass material and the detail
    // map are left alone.
    if (!environment)
        return;
    Tovk::cRenderResMaterial grass = loadMaterial(kMaterialGrass);
    bindSampler(grass, "albedoMap", loadTexture(environment->mVegetationTextureFilename));
    const Tovk::cRenderResTexture detail = loadTexture(environment->mTerrainDetailTextureFilename);
    bindSampler(layered, "albedo2Map", detail);
    bindSampler(coarse, "albedo2Map", detail);
}

void cLevelComponent_Heightmap::destroy(bool full)
{
    destroyGroundModels();
    mCoarseNode.reset();
    destroyPhysics();
    if (full)
    {
        mSunIntensity.clear();
        mSunShadow.clear();
        mHeightmap.reset();
        mSunMapsVersion = nextSunMapsVersion();
    }
}

void cLevelComponent_Heightmap::destroyGroundModels()
{
    mGroundBlocks.clear();
    mChunkSlots.clear();
    for (sGroundModel& chunk : mGroundModels)
    {
        // A negative number means the chunk has no shadow group. The number has to be used here,
        // before the record that holds it is cleared.
        if (chunk.shadowGroup >= 0 && cLightmapper::mSingleton)
            cLightmapper::mSingleton->destroyShadowCasterGroup(chunk.shadowGroup);
        chunk.node.reset();
    }
    mGroundModels.clear();
}

void cLevelComponent_Heightmap::destroyPhysics()
{
    // The body was created with a raw pointer to the shape, so it goes first.
    mBody.reset();
    mShape.reset();
}

void cLevelComponent_Heightmap::createGround()
{
    destroyGroundModels();
    // An existing body is kept, so rebuilding only the visible ground leaves collision alone.
    // After a change of grid, destroyPhysics() has to run first or the old shape would stay in
    // use.
    if (!mBody)
        createGroundPhysics();
    mCoarseNode.reset();
    if (!mHeightmap)
        return;
    // CoarseOnly builds just the coarse mesh, Both builds it along with the chunks, and a
    // different mode builds the chunks alone.
    if (mTerrainLODMode == eTerrainLODMode::CoarseOnly || mTerrainLODMode == eTerrainLODMode::Both)
        createGroundRenderLOD();
    if (mTerrainLODMode != eTerrainLODMode::CoarseOnly)
        createGroundRender(-1, -1);
}

void cLevelComponent_Heightmap::createGroundPhysics()
{
    Tovk::cGameWorld* world = mLevel ? mLevel->getWorld() : nullptr;
    Tovk::PhysicsWorld* physics = world ? world->getPhysicsWorld() : nullptr;
    if (!mHeightmap || !physics)
        return;
    destroyPhysics();
    const btTransform identity = btTransform::getIdentity();
    mShape = std::make_unique<Tovk::BulletShapeHeightField>();
    mShape->init(identity, nullptr, 0.0f);
    mShape->setData(mHeightmap->getHeights(), static_cast<int>(mHeightmap->getWidth()),
                    static_cast<int>(mHeightmap->getLength()), -kPhysicsHeightLimit, kPhysicsHeightLimit,
                    mHeightmap->getCellSize());
    mShape->setUseInternalEdgeInfo(true);
    mBody.reset(physics->createRigidBody(mShape.get(), identity, 1, Tovk::PhysicsWorld::kAllGroups));
    // The shape stays behind without a body. The next createGround() sees no body and comes back
    // here, where destroyPhysics() clears the shape before a new try.
    if (!mBody)
        return;
    mBody->setCollisionFiltering(kPhysicsGroup, kPhysicsMask);
    mBody->setRestitution(kRestitution);
}

void cLevelComponent_Heightmap::setWaterLevel(float level)
{
    mWaterLevel = level;
    constexpr float kEverywhere = 1e9f;
    refresh(-kEverywhere, -kEverywhere, kEverywhere, kEverywhere);
}

int cLevelComponent_Heightmap::getGroundType(float x, float z) const
{
    // The override is returned before the grid is looked at, so it also answers for a terrain
    // without one.
    if (mGroundTypeOverride != 0)
        return mGroundTypeOverride;
    if (!mHeightmap || !cLevelResources::mSingleton)
        return eGroundType::None;
    return cLevelResources::mSingleton->getGroundType(mHeightmap->getTexture(x, z));
}

float cLevelComponent_Heightmap::sampleSunMap(const std::vector<uint8_t>& map, float x, float z) const
{
    // A missing map counts as full light, factor 1. A map that is present has to be sized for the
    // current grid, since the indices below come from the grid and not from the map.
    if (map.empty() || !mHeightmap)
        return 1.0f;
    const int columns = kSunSamplesPerCell * static_cast<int>(mHeightmap->getWidth() - 1);
    const int rows = kSunSamplesPerCell * static_cast<int>(mHeightmap->getLength() - 1);
    const float step = mHeightmap->getCellSize() / static_cast<float>(kSunSamplesPerCell);
    // With 2 samples per cell, a 5-sample grid of cell size 2 has 8 columns and a step of 1, so x
    // = 0.5 lies at 4.5, between columns 4 and 5. The bound 8 - 1.001 = 6.999 keeps ix + 1 at 7,
    // the last column.
    const float gx = clampIndex(x / step + static_cast<float>(columns / 2), 0.0f,
                                static_cast<float>(columns) - kLastSampleMargin);
    const float gz = clampIndex(z / step + static_cast<float>(rows / 2), 0.0f,
                                static_cast<float>(rows) - kLastSampleMargin);
    const int ix = static_cast<int>(gx);
    const int iz = static_cast<int>(gz);
    const float u = gx - static_cast<float>(ix);
    const float v = gz - static_cast<float>(iz);
    auto at = [&](int c, int r)
    { return static_cast<float>(map[static_cast<size_t>(r) * columns + c]) / kSunSampleMax; };
    // Blends along x in both rows, then along z between them. Neighbours 0 and 255 with u = 0.25
    // give 0.25.
    const float top = at(ix, iz) + (at(ix + 1, iz) - at(ix, iz)) * u;
    const float bottom = at(ix, iz + 1) + (at(ix + 1, iz + 1) - at(ix, iz + 1)) * u;
    return top + (bottom - top) * v;
}

unsigned cLevelComponent_Heightmap::nextSunMapsVersion()
{
    // Terrains may be loaded off the main thread. 0 is never given out, so an empty sample never holds.
    static std::atomic<unsigned> last{0};
    // One counter serves all terrains, so numbers differ between them and not only within one.
    // Relaxed order is enough because the number guards no other data.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

float cLevelComponent_Heightmap::getSunIntensity(float x, float z) const
{
    return sampleSunMap(mSunIntensity, x, z);
}

float cLevelComponent_Heightmap::getSunShadowFactor(float x, float z) const
{
    return sampleSunMap(mSunShadow, x, z);
}

void cLevelComponent_Heightmap::loadSunFile()
{
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    Tovk::shared_ptr<Tovk::cFile> file = files ? files->load(mSunFile.c_str()) : nullptr;
    // An absent file passes silently and the lookups stay at full light. Only a file too short for
    // both maps is reported, and a block that did fit stays in use.
    if (file && file->getData() && !loadSunData(file->getData(), file->getSize()))
        Tovk::cLogger::logInternal(
            Tovk::eLogSeverity::AssetError, kLogCategory,
            "sun map %s is cut short: its %u bytes do not hold the terrain's sun and shadow maps",
            mSunFile.c_str(), file->getSize());
}

bool cLevelComponent_Heightmap::loadSunData(const void* bytes, size_t size)
{
    if (!mHeightmap || !bytes)
        return true;
    const unsigned columns = kSunSamplesPerCell * (mHeightmap->getWidth() - 1);
    const unsigned rows = kSunSamplesPerCell * (mHeightmap->getLength() - 1);
    const size_t count = static_cast<size_t>(columns) * rows;
    // Purely a length test: an 8 × 8 map needs 2 × (12 + 64) = 152 bytes. A wrong magic or size
    // inside a block shows only as an empty map, not in the result.
    const bool whole = size >= 2 * (kSunBlockHeader + count);
    // The result is false here, as the two headers alone take 24 bytes. The maps and their number
    // stay untouched.
    if (size < kSmallestSunFile)
        return whole;
    // The shadow block stands where a matching sun block would end, whatever the sun block holds.
    if (!readSunBlock(bytes, size, 0, kSunMagic, columns, rows, mSunIntensity))
        mSunIntensity.clear();
    // For an 8 × 8 map the shadow block begins at byte 76. Each block is judged separately, so a
    // bad one empties its own map only.
    if (!readSunBlock(bytes, size, kSunBlockHeader + count, kShadowMagic, columns, rows, mSunShadow))
        mSunShadow.clear();
    mSunMapsVersion = nextSunMapsVersion();
    return whole;
}

void cLevelComponent_Heightmap::setTerrainLODMode(int mode)
{
    mTerrainLODMode = mode;
    // With nothing built yet the mode is only stored, and create() picks it up later. Otherwise
    // the rebuild takes the physics body down with the visuals and makes it again.
    if (!mGroundModels.empty() || mCoarseNode)
    {
        destroy(false);
        create();
    }
}

void cLevelComponent_Heightmap::applyMeshVisibility(const char* meshName, bool visible)
{
    for (sGroundModel& chunk : mGroundModels)
        if (chunk.node)
            applyMeshVisibility(*chunk.node, meshName, visible);
    for (sGroundBlock& block : mGroundBlocks)
        if (block.node)
            applyMeshVisibility(*block.node, meshName, visible);
}

void cLevelComponent_Heightmap::applyMeshVisibility(Tovk::cRenderNode& node, const char* meshName,
                                                    bool visible)
{
    // The cast is unchecked: a node passed in has to be a model node.
    auto& model = static_cast<Tovk::cRenderNodeModel&>(node);
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model.getHandle(), true))
    {
        const char* name = model.getMeshName(mesh);
        if (name && std::strcmp(name, meshName) == 0)
            model.setMeshFlags(mesh, kMeshVisibleFlag, visible, false);
    }
}

void cLevelComponent_Heightmap::setVegetationVisible(bool visible)
{
    mVegetationVisible = visible;
    applyMeshVisibility(kMeshVegetation, visible);
}

void cLevelComponent_Heightmap::setWaterVisible(bool visible)
{
    mWaterVisible = visible;
    applyMeshVisibility(kMeshWater, visible);
}

void cLevelComponent_Heightmap::setTerrainVisible(bool visible)
{
    // Remembered because a rebuild makes new nodes; setPreBakedMode() applies it to them again.
    mTerrainVisible = visible;
    applyMeshVisibility(kMeshTerrain, visible);
}

void cLevelComponent_Heightmap::setPreBakedMode(bool on)
{
    if (on == mPreBakedMode)
        return;
    mPreBakedMode = on;
    destroy(false);
    create();
    setTerrainVisible(mTerrainVisible);
    setWaterVisible(mWaterVisible);
}

int cLevelComponent_Heightmap::getGroundNodeIndex(const Tovk::cRenderNode* node) const
{
    // A null node gives -1 even when a chunk has no node, which a bare pointer comparison would
    // take for a match. The index holds only until the chunks are next rebuilt.
    for (size_t i = 0; i < mGroundModels.size(); ++i)
        if (node && mGroundModels[i].node.get() == node)
            return static_cast<int>(i);
    return -1;
}

// Leaves a flat terrain at height 0 with tile bytes 0 and no sun maps. Nothing is built from it
// until create() is called.
void cLevelComponent_Heightmap::init(unsigned width, unsigned height, float cellSize)
{
    destroy(true);
    mHeightmap = std::make_unique<cHeightmap>(nullptr, nullptr, width, height, cellSize);
    mSunMapsVersion = nextSunMapsVersion();
}

void cLevelComponent_Heightmap::resize(unsigned width, unsigned height, float cellSize)
{
    // Made beside the old grid, which is still read while copying. Heights move by sample index
    // and are not resampled, so a different cell size stretches or shrinks the old relief. Samples
    // the old grid does not reach stay 0.
    auto resized = std::make_unique<cHeightmap>(nullptr, nullptr, width, height, cellSize);
    if (mHeightmap)
    {
        // The old grid sits in the middle of the new one.
        const int offsetX = (static_cast<int>(width) - static_cast<int>(mHeightmap->getWidth())) / 2;
        // Growing from 5 to 9 samples gives an offset of 2, so old sample 0 lands on 2. Shrinking
        // from 9 to 5 gives -2: old samples 0 and 1 fall at -2 and -1, where the setters ignore
        // them.
        const int offsetZ = (static_cast<int>(height) - static_cast<int>(mHeightmap->getLength())) / 2;
        for (int row = 0; row < static_cast<int>(mHeightmap->getLength()); ++row)
            for (int col = 0; col < static_cast<int>(mHeightmap->getWidth()); ++col)
                resized->setHeightSample(col + offsetX, row + offsetZ, mHeightmap->getHeightSample(col, row));
        for (int row = 0; row + 1 < static_cast<int>(mHeightmap->getLength()); ++row)
            for (int col = 0; col + 1 < static_cast<int>(mHeightmap->getWidth()); ++col)
            {
                // Texture and vegetation share a byte, and each setter keeps the other's bits, so
                // the two calls could come in either order.
                resized->setTileTexture(col + offsetX, row + offsetZ, mHeightmap->getTileTexture(col, row));
                resized->setVegetation(col + offsetX, row + offsetZ, mHeightmap->getVegetation(col, row));
            }
    }
    // The chunks and the physics shape were made from the old samples, which go now.
    destroy(false);
    // The maps were sized for the old grid and would be indexed wrongly with the new one. Left
    // empty, they make the next create() try the sun file, whose blocks are taken only if their
    // sizes match.
    mSunIntensity.clear();
    mSunShadow.clear();
    mHeightmap = std::move(resized);
    mSunMapsVersion = nextSunMapsVersion();
}
