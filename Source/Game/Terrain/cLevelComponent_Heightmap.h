#pragma once

#include "Core/files/ChunkId.h"
#include "Core/math/vec3.h"
#include "Core/object/cObject.h"
#include "Game/Level/cLevelComponent.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovk
{
class BulletRigidBody;
class BulletShapeHeightField;
class cChunkReader;
class cChunkWriter;
class cRenderNode;
} // namespace Tovk

class cHeightmap;

/// Which terrain models are built; the values are stored by callers as plain ints.
namespace eTerrainLODMode
{
enum Enum
{
    CoarseOnly = 0, ///< The pre-simplified mesh of the whole terrain.
    DetailOnly = 1, ///< The 16 × 16-cell chunks.
    Both = 2,       ///< Chunks near the camera, the coarse model elsewhere (updateForCamera).
};
} // namespace eTerrainLODMode

/// A growable byte block kept for the terrain editor; the game never fills it.
struct sTextureData
{
    sTextureData() = default;
    ~sTextureData();
    sTextureData(const sTextureData&) = delete;
    sTextureData& operator=(const sTextureData&) = delete;

    /// Appends n bytes, doubling the capacity as needed.
    void append(const void* bytes, size_t n);
    void clear();

    unsigned char* data = nullptr; ///< malloc'ed.
    size_t length = 0;             ///< Bytes used.
    size_t capacity = 0;           ///< Bytes allocated.
};

/// One detail chunk of the drawn terrain: 16 × 16 cells in one model.
struct sGroundModel
{
    int index = 0;                           ///< row × chunk columns + col.
    std::unique_ptr<Tovk::cRenderNode> node; ///< The chunk's model, at (originX, 0, originZ).
    int shadowGroup = -1;                    ///< Lightmapper group of its grass; −1 for none.
    float minX = 0.0f, minZ = 0.0f;          ///< World box of the chunk in x and z.
    float maxX = 0.0f, maxZ = 0.0f;
    float originX = 0.0f, originZ = 0.0f; ///< World position of the chunk's first sample.
    bool inRange = true;                  ///< Shown as a detail chunk (LOD mode 2).
    float lodY = 0.0f;                    ///< The node's height as last set; 0 as built.
    bool drawn = true;                    ///< The node's visible flag as last set.
};

/// Neighbouring chunks merged into one model (LOD mode 2): shown in their place while every one of
/// them is in range and settled at its height, so that they cost one draw per material together.
struct sGroundBlock
{
    std::unique_ptr<Tovk::cRenderNode> node; ///< At the origin of its first chunk.
    std::vector<int> chunks;                 ///< Indices of its chunks.
    int index = 0;                           ///< Place in the grid of blocks, row by row; names its geometry.
    bool shown = false;                      ///< The node's visible flag as last set.
};

/// The level's heightmap terrain: reads it from the level file with its side files (two terrain
/// textures, sun and shadow maps), owns its render chunks, water level and static physics body, and
/// answers ground-type and sun queries.
class cLevelComponent_Heightmap : public cLevelComponent
{
    TOVK_OBJECT(cLevelComponent_Heightmap, cLevelComponent)
public:
    static void registerClass();

    static constexpr float kDefaultWaterLevel = -0.5f;
    /// Ids of the component's sub-chunks in a level file.
    static constexpr unsigned kChunkGroundOverride = Tovk::chunkId("OGND");
    static constexpr unsigned kChunkCoarseMesh = Tovk::chunkId("GLOD");
    static constexpr unsigned kChunkHeightmap = Tovk::chunkId("HMAP");
    static constexpr unsigned kChunkWater = Tovk::chunkId("WATR");
    /// From this level version on, samples are 16-bit; up to kLastVersionWithoutVegetation no tile
    /// carries a vegetation bit.
    static constexpr int kFirst16BitVersion = 8;
    static constexpr int kLastVersionWithoutVegetation = 8;
    /// Physics body: heights the shape may hold, its group, the groups it meets (all of 1..128 but 32).
    static constexpr float kPhysicsHeightLimit = 112.0f;
    static constexpr short kPhysicsGroup = 16;
    static constexpr short kPhysicsMask = 223;
    static constexpr float kRestitution = 0.1f;
    /// Meshes of a chunk model by name, and the renderer's mesh flag that draws a mesh.
    static constexpr const char* kMeshTerrain = "terrain";
    static constexpr const char* kMeshWater = "water";
    static constexpr const char* kMeshVegetation = "vegetation";
    static constexpr int kMeshVisibleFlag = 1;
    /// Sun and shadow maps hold this many samples per cell along each axis.
    static constexpr int kSunSamplesPerCell = 4;

    cLevelComponent_Heightmap();
    ~cLevelComponent_Heightmap() override;

    void readFromFile(Tovk::cChunkReader& reader, const char* levelFile, int version) override;
    /// Writes nothing: levels are written by the level writer tool.
    void saveToFile(Tovk::cChunkWriter& writer, const char* levelFile, bool) override;
    void create() override;
    void destroy(bool full) override;
    bool isSingleton() const override { return true; }

    void createGround();
    void createGroundPhysics();
    void refresh(float x0, float z0, float x1, float z1);
    void setWaterLevel(float level);
    float getWaterLevel() const { return mWaterLevel; }

    /// The override when set, else the ground type of the tile under (x, z); 0 without a heightmap.
    int getGroundType(float x, float z) const;
    /// Bilinear in the baked maps; 1 where a map is absent.
    float getSunIntensity(float x, float z) const;
    float getSunShadowFactor(float x, float z) const;
    /// Names the present sun maps and the grid they are sampled on. Each change takes a number that no
    /// terrain has had before, so a sample kept with the number holds for as long as it stays the same.
    unsigned getSunMapsVersion() const { return mSunMapsVersion; }

    void setTerrainLODMode(int mode);
    int getTerrainLODMode() const { return mTerrainLODMode; }
    void setVegetationVisible(bool visible);
    void setWaterVisible(bool visible);
    void setTerrainVisible(bool visible);
    void setPreBakedMode(bool on);
    bool isPreBakedMode() const { return mPreBakedMode; }
    /// Position of the chunk whose model is this node, or −1.
    int getGroundNodeIndex(const Tovk::cRenderNode* node) const;

    // Terrain editing; nothing in the game calls these.
    void init(unsigned width, unsigned height, float cellSize);
    void resize(unsigned width, unsigned height, float cellSize);
    void generateTexture(bool) {}

    cHeightmap* getHeightmap() const { return mHeightmap.get(); }
    const std::string& getTexture0File() const { return mTexture0File; }
    const std::string& getTexture1File() const { return mTexture1File; }
    const std::string& getSunFile() const { return mSunFile; }
    int getGroundTypeOverride() const { return mGroundTypeOverride; }
    const std::vector<Tovk::vec3>& getCoarseVertices() const { return mCoarseVertices; }
    const std::vector<int>& getCoarseIndices() const { return mCoarseIndices; }
    const std::vector<uint8_t>& getSunIntensityMap() const { return mSunIntensity; }
    const std::vector<uint8_t>& getSunShadowMap() const { return mSunShadow; }
    const std::vector<sGroundModel>& getGroundModels() const { return mGroundModels; }
    const std::vector<sGroundBlock>& getGroundBlocks() const { return mGroundBlocks; }
    /// The coarse model's node; null unless the LOD mode builds it.
    Tovk::cRenderNode* getCoarseNode() const { return mCoarseNode.get(); }
    Tovk::BulletRigidBody* getPhysicsBody() const { return mBody.get(); }
    Tovk::BulletShapeHeightField* getPhysicsShape() const { return mShape.get(); }

    /// Reads a sun file's bytes into the two maps (each block only when its sizes match the terrain).
    /// False when the bytes end before the shadow block that the terrain's size places after the
    /// sun block: the file was cut short (or was made for a smaller terrain).
    bool loadSunData(const void* bytes, size_t size);

    // Render chunks: built by the terrain renderer's sources.
    void createGroundRender(int col, int row);
    void createGroundRenderLOD();
    void updateForCamera(const Tovk::vec3& camera, float radius);

private:
    void deriveSideFileNames(const char* levelFile);
    void readGroundOverride(Tovk::cChunkReader& reader);
    void readCoarseMesh(Tovk::cChunkReader& reader);
    void readHeightmap(Tovk::cChunkReader& reader, int version);
    void loadSunFile();
    void bindMaterials();
    void destroyGroundModels();
    void onDeviceReset(bool lost);
    /// Builds the render geometry of the chunks, blocks and coarse model there are again, in place:
    /// it keeps only what ray queries read, so a new graphics device gets it from the heights.
    void reloadGroundGeometry();
    /// The coarse model's geometry from the pre-simplified mesh; false when it could not be loaded.
    bool loadCoarseGeometry();
    /// Merges the chunks into blocks in LOD mode 2; drops the blocks there were.
    void createGroundBlocks();
    /// Shows each block whose chunks are all settled in range, in their place.
    void showSettledBlocks();
    void destroyPhysics();
    void applyMeshVisibility(const char* meshName, bool visible);
    void applyMeshVisibility(Tovk::cRenderNode& node, const char* meshName, bool visible);
    /// Sets the node's visible flag; a node shown again gets the terrain, water and vegetation switches.
    void showGroundNode(Tovk::cRenderNode& node, bool shown);
    float sampleSunMap(const std::vector<uint8_t>& map, float x, float z) const;
    static unsigned nextSunMapsVersion();

    std::string mTexture0File; ///< "<level>_tex0.tga"
    std::string mTexture1File; ///< "<level>_tex1.tga"
    std::string mSunFile;      ///< "<level>_sun.bin"
    sTextureData mTexture0Data;
    sTextureData mTexture1Data;
    /// 4 (width − 1) × 4 (height − 1) samples, 0..255 for 0..1 as the file holds them, or empty; kept
    /// in bytes, as a large terrain's maps take megabytes.
    std::vector<uint8_t> mSunIntensity;
    std::vector<uint8_t> mSunShadow; ///< Same layout; empty when absent.
    std::unique_ptr<cHeightmap> mHeightmap;
    unsigned mSunMapsVersion = nextSunMapsVersion(); ///< Renewed whenever the maps or the grid change.
    std::vector<sGroundModel> mGroundModels;
    std::vector<sGroundBlock> mGroundBlocks;
    std::vector<int> mChunkSlots;     ///< Place in mGroundModels of each chunk index; −1 when absent.
    std::vector<char> mCoveredChunks; ///< Per chunk index, whether a shown block draws it; reused.
    std::vector<Tovk::vec3> mCoarseVertices; ///< Grid-local positions of the GLOD mesh.
    std::vector<int> mCoarseIndices;         ///< Triangles, each index below mCoarseVertices.size().
    std::unique_ptr<Tovk::cRenderNode> mCoarseNode;
    float mWaterLevel = kDefaultWaterLevel;
    bool mPreBakedMode = false;
    bool mTerrainVisible = true;
    bool mWaterVisible = true;
    bool mVegetationVisible = true;
    int mTerrainLODMode = eTerrainLODMode::DetailOnly;
    int mGroundTypeOverride = 0; ///< eGroundType; 0 uses the tiles.
    // The body goes before the shape it was made from.
    std::unique_ptr<Tovk::BulletShapeHeightField> mShape;
    std::unique_ptr<Tovk::BulletRigidBody> mBody;
};
