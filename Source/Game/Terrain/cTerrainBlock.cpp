/*
 * Gathers the quads of several built chunks into four growing parts and lays them end to end as
 * one model. add() reads each part from where a chunk build puts it and shifts it into the block's
 * space; write() then packs the parts without gaps and makes new indices. terrainBlockMeshes()
 * derives the runs from the counts alone, so its order of parts must stay the same as that of
 * add() and write().
 */
#include "Game/Terrain/cTerrainBlock.h"

#include <algorithm>

using namespace kTerrainChunk;

void cTerrainBlockBuilder::sPart::append(const sTerrainStreams& chunk, int firstVertex, int quadCount,
                                         float offsetX, float offsetZ)
{
    // A vertex takes three position floats, three normal shorts, two texture floats and one
    // colour, hence the different strides below. Normals are copied untouched because sprites keep
    // parameters in them, not directions.
    const size_t first = size_t(firstVertex);
    const size_t count = size_t(quadCount) * 4;
    for (size_t v = first; v < first + count; ++v)
    {
        positions.push_back(chunk.positions[v * 3 + 0] + offsetX);
        positions.push_back(chunk.positions[v * 3 + 1]);
        positions.push_back(chunk.positions[v * 3 + 2] + offsetZ);
    }
    normals.insert(normals.end(), chunk.normals + first * 3, chunk.normals + (first + count) * 3);
    texCoords.insert(texCoords.end(), chunk.texCoords + first * 2, chunk.texCoords + (first + count) * 2);
    colours.insert(colours.end(), chunk.colours + first, chunk.colours + first + count);
    quads += quadCount;
}

void cTerrainBlockBuilder::add(const sTerrainStreams& chunk, const sTerrainChunkCounts& counts, float offsetX,
                               float offsetZ)
{
    mParts[0].append(chunk, 0, counts.firstLayer, offsetX, offsetZ);
    // The second layer follows the first directly, so its start moves with the count: after 3
    // first-layer quads it begins at vertex 12. Water and sprites start at fixed vertices whatever
    // the counts.
    mParts[1].append(chunk, 4 * counts.firstLayer, counts.secondLayer, offsetX, offsetZ);
    mParts[2].append(chunk, kWaterFirstVertex, counts.water, offsetX, offsetZ);
    mParts[3].append(chunk, kSpriteFirstVertex, counts.sprites, offsetX, offsetZ);
    mCounts.firstLayer += counts.firstLayer;
    mCounts.secondLayer += counts.secondLayer;
    mCounts.water += counts.water;
    mCounts.sprites += counts.sprites;
}

void cTerrainBlockBuilder::clear()
{
    for (sPart& part : mParts)
        part = sPart();
    mCounts = sTerrainChunkCounts();
}

int cTerrainBlockBuilder::quadCount() const
{
    return mCounts.firstLayer + mCounts.secondLayer + mCounts.water + mCounts.sprites;
}

void cTerrainBlockBuilder::write(const sTerrainStreams& out) const
{
    size_t vertex = 0;
    for (const sPart& part : mParts)
    {
        std::copy(part.positions.begin(), part.positions.end(), out.positions + vertex * 3);
        std::copy(part.normals.begin(), part.normals.end(), out.normals + vertex * 3);
        std::copy(part.texCoords.begin(), part.texCoords.end(), out.texCoords + vertex * 2);
        std::copy(part.colours.begin(), part.colours.end(), out.colours + vertex);
        vertex += size_t(part.quads) * 4;
    }
    // Every quad of a chunk has its own four vertices in the same order, so its indices follow from
    // its place alone.
    for (int q = 0; q < quadCount(); ++q)
        writeTerrainQuadIndices(out.indices + size_t(q) * 6, unsigned(q) * 4);
}

std::vector<Tovk::sRenderResModelMeshDesc> terrainBlockMeshes(const sTerrainChunkCounts& counts,
                                                              bool preBaked, const char* waterMaterial)
{
    using Tovk::eRenderPrimitiveType::Triangles;
    std::vector<Tovk::sRenderResModelMeshDesc> meshes;
    int quad = 0;
    const auto part = [&](const char* name, const char* material, int quads)
    {
        // With 3 quads in the first part and 5 in the second, the runs are indices 0 to 17 with
        // vertices 0 to 11, then indices 18 to 47 with vertices 12 to 31. The last vertex is
        // inclusive, hence the −1.
        if (quads > 0)
            meshes.emplace_back(name, material, 6 * quad, 6 * quads, 4 * quad, 4 * (quad + quads) - 1,
                                Triangles);
        quad += quads;
    };
    part(kTerrainMesh::kTerrain, kTerrainMaterial::kBaked, counts.firstLayer);
    part(kTerrainMesh::kTerrain, preBaked ? kTerrainMaterial::kAsphalt : kTerrainMaterial::kEditMode,
         counts.secondLayer);
    part(kTerrainMesh::kWater, waterMaterial, counts.water);
    part(kTerrainMesh::kVegetation, kTerrainMaterial::kGrass, counts.sprites);
    return meshes;
}
