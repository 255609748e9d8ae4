#pragma once
// The terrain as the chunks draw it: every chunk's streams built from a heightmap, and the height of
// the drawn triangles under a point, for comparing with the other answers to "how high is the ground".

#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cTerrainChunk.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace terraintest
{

/// The positions and indices of one built chunk.
struct tChunkStreams
{
    std::vector<float> positions = std::vector<float>(size_t(kTerrainChunk::kVertices) * 3, 0.0f);
    std::vector<short> normals = std::vector<short>(size_t(kTerrainChunk::kVertices) * 3, 0);
    std::vector<float> texCoords = std::vector<float>(size_t(kTerrainChunk::kVertices) * 2, 0.0f);
    std::vector<unsigned> colours = std::vector<unsigned>(size_t(kTerrainChunk::kVertices), 0);
    std::vector<unsigned> indices = std::vector<unsigned>(size_t(kTerrainChunk::kIndices), 0);

    sTerrainStreams out()
    {
        return {positions.data(), normals.data(), texCoords.data(), colours.data(), indices.data()};
    }
};

/// Every chunk of the grid, built as the terrain component builds them (not pre-baked).
class tDrawnTerrain
{
public:
    explicit tDrawnTerrain(const sTerrainGrid& grid) : mGrid(grid)
    {
        const unsigned char types[128] = {};
        cTerrainChunkBuilder builder;
        const int columns = cTerrainChunkBuilder::chunkColumns(grid);
        mChunks.resize(size_t(columns * cTerrainChunkBuilder::chunkRows(grid)));
        for (size_t i = 0; i < mChunks.size(); ++i)
            builder.build(grid, types, {}, -1e9f, false, int(i) % columns, int(i) / columns,
                          mChunks[i].out());
    }

    static sTerrainGrid gridOf(const cHeightmap& map)
    {
        return {map.getHeights(), map.getTiles(), int(map.getWidth()), int(map.getLength()),
                map.getCellSize()};
    }

    /// The drawn surface at world (x, z): the chunk's terrain triangle that holds the point, in the
    /// chunk's own index list. None outside the chunks.
    std::optional<float> heightAt(float x, float z) const
    {
        const int columns = cTerrainChunkBuilder::chunkColumns(mGrid);
        const int rows = cTerrainChunkBuilder::chunkRows(mGrid);
        const float size = float(kTerrainChunk::kCells) * mGrid.cell;
        const float gx = x + float(mGrid.width - 1) * mGrid.cell / 2.0f;
        const float gz = z + float(mGrid.height - 1) * mGrid.cell / 2.0f;
        if (gx < 0.0f || gz < 0.0f || gx > size * float(columns) || gz > size * float(rows))
            return std::nullopt;
        const int col = std::min(int(gx / size), columns - 1);
        const int row = std::min(int(gz / size), rows - 1);
        const tChunkStreams& s = mChunks[size_t(row * columns + col)];
        const float lx = x - cTerrainChunkBuilder::chunkOriginX(mGrid, col);
        const float lz = z - cTerrainChunkBuilder::chunkOriginZ(mGrid, row);
        for (int i = 0; i < kTerrainChunk::kWaterFirstIndex; i += 3)
        {
            const float* p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = &s.positions[size_t(s.indices[size_t(i + k)]) * 3];
            const float d =
                (p[1][2] - p[2][2]) * (p[0][0] - p[2][0]) + (p[2][0] - p[1][0]) * (p[0][2] - p[2][2]);
            const float a = ((p[1][2] - p[2][2]) * (lx - p[2][0]) + (p[2][0] - p[1][0]) * (lz - p[2][2])) / d;
            const float b = ((p[2][2] - p[0][2]) * (lx - p[2][0]) + (p[0][0] - p[2][0]) * (lz - p[2][2])) / d;
            const float c = 1.0f - a - b;
            if (a >= -1e-5f && b >= -1e-5f && c >= -1e-5f)
                return a * p[0][1] + b * p[1][1] + c * p[2][1];
        }
        return std::nullopt;
    }

private:
    sTerrainGrid mGrid;
    std::vector<tChunkStreams> mChunks;
};

} // namespace terraintest
