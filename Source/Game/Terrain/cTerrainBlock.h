#pragma once
// Square blocks of neighbouring detail chunks merged into one model each. A block's model holds the
// same quads as its chunks, one run per material, so the renderer draws a settled stretch of terrain
// with one call per material instead of one per chunk and material.

#include "Core/render/cRenderResource.h"
#include "Game/Terrain/cTerrainChunk.h"

#include <vector>

/// Chunks along each side of a block.
namespace kTerrainBlock
{
constexpr int kChunks = 2;
} // namespace kTerrainBlock

/// Gathers the quads of built chunks and writes them as one model's streams: first-layer cells,
/// second-layer cells, water, then sprites, each part in the order the chunks were added.
class cTerrainBlockBuilder
{
public:
    /// Copies the quads a chunk build wrote into `chunk`, moved by (offsetX, offsetZ): the chunk's
    /// origin relative to the block's.
    void add(const sTerrainStreams& chunk, const sTerrainChunkCounts& counts, float offsetX, float offsetZ);
    void clear();

    /// Quads of each part over every chunk added.
    const sTerrainChunkCounts& counts() const { return mCounts; }
    int vertexCount() const { return 4 * quadCount(); }
    int indexCount() const { return 6 * quadCount(); }

    /// Writes vertexCount() vertices and indexCount() indices.
    void write(const sTerrainStreams& out) const;

private:
    /// The vertex streams of one part's quads, four vertices each.
    struct sPart
    {
        std::vector<float> positions;
        std::vector<short> normals;
        std::vector<float> texCoords;
        std::vector<unsigned> colours;
        int quads = 0;

        void append(const sTerrainStreams& chunk, int firstVertex, int quadCount, float offsetX,
                    float offsetZ);
    };

    int quadCount() const;

    sPart mParts[4]; ///< first layer, second layer, water, sprites
    sTerrainChunkCounts mCounts;
};

/// The meshes of a block as its builder laid them out, in the chunk meshes' order and with their
/// names and materials, each present only when it has quads.
std::vector<Tovk::sRenderResModelMeshDesc> terrainBlockMeshes(const sTerrainChunkCounts& counts,
                                                              bool preBaked, const char* waterMaterial);
