#pragma once
// The detail chunks and the coarse model of the terrain as vertex streams: what the terrain
// component loads into its render models. Building reads the heightmap through a plain view, so the
// same code serves the component, the tools and the tests.

#include "Core/math/vec3.h"
#include "Core/render/cRenderResource.h"
#include "Game/Terrain/cLevelResources.h"

#include <cstdint>
#include <functional>
#include <vector>

/// The heightmap as the chunk builder reads it: samples row-major, one tile byte per cell.
struct sTerrainGrid
{
    const float* heights = nullptr;       ///< width x height samples
    const unsigned char* tiles = nullptr; ///< (width - 1) x (height - 1) bytes; bit 7 vegetation
    int width = 0;                        ///< samples along x
    int height = 0;                       ///< samples along z
    float cell = 1.0f;                    ///< world units between neighbouring samples

    /// Clamped to the grid.
    float sample(int col, int row) const;
    /// Clamped to the tile grid.
    unsigned char tile(int col, int row) const;
    /// Bilinear over the cell's two triangles, split from (c + 1, r) to (c, r + 1).
    float heightAt(float x, float z) const;
};

/// What the environment and the baked sun maps add to a chunk.
struct sTerrainLook
{
    Tovk::vec3 midAmbient{0.5f, 0.5f, 0.5f}; ///< mean of the ambient bottom and top colours
    Tovk::vec3 sun{1.0f, 1.0f, 1.0f};        ///< sun colour times its intensity
    /// Baked sun intensity and shadow factor at a world point, each 0..1; 1 when absent.
    std::function<float(float x, float z)> sunIntensity;
    std::function<float(float x, float z)> sunShadow;
};

/// Fixed layout of one chunk's geometry.
namespace kTerrainChunk
{
constexpr int kCells = 16;              ///< cells along each side
constexpr int kVertices = 3072;         ///< terrain, water and sprite quads
constexpr int kIndices = 4608;          ///< 32-bit
constexpr int kWaterFirstVertex = 1024; ///< after the 256 terrain cells
constexpr int kWaterFirstIndex = 1536;
constexpr int kSpriteFirstVertex = 2048;
constexpr int kSpriteFirstIndex = 3072;
constexpr float kWaterMargin = 0.1f;   ///< a cell this far above the water still gets a quad
constexpr float kSpriteJitter = 0.45f; ///< of a cell, around its centre
} // namespace kTerrainChunk

/// Where a build writes: streams of kTerrainChunk::kVertices vertices and kIndices indices.
struct sTerrainStreams
{
    float* positions = nullptr; ///< three per vertex, relative to the chunk origin
    short* normals = nullptr;   ///< three per vertex; sprite parameters for vegetation
    float* texCoords = nullptr; ///< two per vertex
    unsigned* colours = nullptr;
    unsigned* indices = nullptr;
};

/// What one chunk holds, in quads.
struct sTerrainChunkCounts
{
    int firstLayer = 0;  ///< cells of the baked textures (pre-baked mode, not asphalt)
    int secondLayer = 0; ///< cells of the tile atlas
    int water = 0;
    int sprites = 0;
};

/// Builds chunks one after another into the caller's streams. The vertex normals and colours of the
/// chunk and its vegetation positions live in scratch tables kept for the builder's life.
class cTerrainChunkBuilder
{
public:
    cTerrainChunkBuilder();

    /// Chunks along x and z: whole runs of 16 cells; a remainder is not drawn in detail.
    static int chunkColumns(const sTerrainGrid& grid) { return (grid.width - 1) / kTerrainChunk::kCells; }
    static int chunkRows(const sTerrainGrid& grid) { return (grid.height - 1) / kTerrainChunk::kCells; }
    /// World position of the chunk's first sample.
    static float chunkOriginX(const sTerrainGrid& grid, int col);
    static float chunkOriginZ(const sTerrainGrid& grid, int row);

    /// groundTypes: eGroundType of each of the 128 tile texture indices.
    sTerrainChunkCounts build(const sTerrainGrid& grid, const unsigned char* groundTypes,
                              const sTerrainLook& look, float waterLevel, bool preBaked, int col, int row,
                              const sTerrainStreams& out);

    /// World (x, z) of the last build's sprites, two floats each.
    const std::vector<float>& vegetationPositions() const { return mVegetation; }

    /// The classic 32-bit integer noise in (-1, 1].
    static float noise(int a, int b);
    /// Blend weights of the four-layer material at global vertex (col, row): bytes sand, grass, snow,
    /// rock from the ground types of the four cells around it.
    static unsigned blendWeights(const sTerrainGrid& grid, const unsigned char* groundTypes, int col,
                                 int row);
    /// The upward vertex normal at global vertex (col, row), as int16 x 32767.
    static void vertexNormal(const sTerrainGrid& grid, int col, int row, short out[3]);

private:
    void fillVertexTables(const sTerrainGrid& grid, const unsigned char* groundTypes, int col0, int row0);
    void writeCells(const sTerrainGrid& grid, const unsigned char* groundTypes, bool preBaked, int col0,
                    int row0, const sTerrainStreams& out, sTerrainChunkCounts& counts);
    void writeWater(const sTerrainGrid& grid, float waterLevel, int col0, int row0,
                    const sTerrainStreams& out, sTerrainChunkCounts& counts);
    void writeSprites(const sTerrainGrid& grid, const sTerrainLook& look, int col, int row,
                      const sTerrainStreams& out, sTerrainChunkCounts& counts);

    static constexpr int kSide = kTerrainChunk::kCells + 1;
    std::vector<short> mNormals;    ///< kSide x kSide x 3
    std::vector<unsigned> mColours; ///< kSide x kSide blend weights
    std::vector<float> mVegetation; ///< up to 256 (x, z)
};

/// Materials of the terrain's meshes.
namespace kTerrainMaterial
{
constexpr const char* kBaked = "levels/materials/terrain_4layer.material";
constexpr const char* kAsphalt = "levels/materials/terrain_asphalt.material";
constexpr const char* kEditMode = "levels/materials/terrain_editmode.material";
constexpr const char* kGrass = "levels/materials/terrain_grass.material";
constexpr const char* kCoarse = "levels/materials/terrain_lod.material";
} // namespace kTerrainMaterial

/// Names of a chunk's meshes, which the visibility switches look for.
namespace kTerrainMesh
{
constexpr const char* kTerrain = "terrain";
constexpr const char* kWater = "water";
constexpr const char* kVegetation = "vegetation";
} // namespace kTerrainMesh

/// The meshes of a built chunk, in the order terrain (baked), terrain (atlas), water, vegetation, each
/// present only when it has quads.
std::vector<Tovk::sRenderResModelMeshDesc> terrainChunkMeshes(const sTerrainChunkCounts& counts,
                                                              bool preBaked, const char* waterMaterial);

/// Writes one quad's six indices: (P00, P01, P10) and (P10, P01, P11) of the four vertices from base.
void writeTerrainQuadIndices(unsigned* indices, unsigned base);

/// The coarse model's streams from the pre-simplified mesh (grid-local positions): texture coordinates
/// over the whole terrain and the blend weights of the nearest grid point.
void buildTerrainCoarseStreams(const sTerrainGrid& grid, const unsigned char* groundTypes,
                               const std::vector<Tovk::vec3>& vertices, const std::vector<int>& indices,
                               float* positions, float* texCoords, unsigned* colours, unsigned* outIndices);

/// A chunk's place in the mixed LOD mode.
struct sTerrainChunkLod
{
    bool inside = false; ///< within the radius of the camera
    float y = 0.0f;      ///< the node's height: below 0 near the radius' edge, so it rises into place
};

/// Distance in x and z from the camera to the nearest point of the box, and what follows from it.
sTerrainChunkLod terrainChunkLod(float cameraX, float cameraZ, float minX, float minZ, float maxX, float maxZ,
                                 float radius);
