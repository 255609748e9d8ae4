/*
 * Turns a grid of heights and tile bytes into the vertex and index streams of terrain chunks, and
 * describes the meshes that draw them. A build first fills tables of normals and blend colours,
 * from which the ground cells are written; water and sprites then go to fixed regions of the same
 * streams, and each writer counts its quads. terrainChunkMeshes() turns those counts back into
 * index and vertex ranges, so it depends on the same layout. Separate functions build the coarse
 * terrain's streams and work out a chunk's level of detail from the camera's distance.
 */
#include "Game/Terrain/cTerrainChunk.h"

#include <algorithm>
#include <cmath>

using namespace kTerrainChunk;

namespace
{

constexpr float kUnit = 32767.0f;          ///< int16 normals
constexpr int kAtlasTiles = 8;             ///< tiles along each side of the atlas
constexpr int kAtlasRepeat = 7;            ///< cells before an atlas tile repeats
constexpr float kAtlasStep = 1.0f / 64.0f; ///< one cell of an atlas tile
constexpr int kFirstSingleTile = 60;       ///< tile indices from here are single-cell tiles
constexpr int kSingleTilesPerRow = 16;
constexpr float kWaterStep = 0.25f;          ///< water texture advance per cell
constexpr float kWaterColourBase = 120.0f;   ///< depth shade at the water line
constexpr float kWaterColourPerUnit = 80.0f; ///< depth shade per unit under water
constexpr short kSpriteMirrored = 100;       ///< sign of the sprite's first parameter
constexpr int kSpriteSizeBase = 16384;       ///< half of int16: a sprite of normal size
constexpr int kSpriteSizeSpread = 4096;
// A tile byte holds two things: the low seven bits are the tile index and the top bit asks for a
// sprite on the cell. 0x85 is tile 5 with a sprite.
constexpr unsigned char kTileIndexMask = 0x7F;
constexpr unsigned char kVegetationBit = 0x80;

// The first argument lands in the lowest byte. Nothing is masked, so a value above 255 would spill
// into the next byte.
unsigned packBytes(unsigned b0, unsigned b1, unsigned b2, unsigned b3)
{
    return b0 | (b1 << 8) | (b2 << 16) | (b3 << 24);
}

// Clamps first, so out-of-range input can't spill when packed, and then truncates: 0.5 gives 127
// and only 1.0 gives 255.
unsigned toByte(float unit)
{
    return unsigned(std::clamp(unit, 0.0f, 1.0f) * 255.0f);
}

/// Texture coordinates of a quad's four vertices from P00's (u, v): u grows along x, v falls along z.
void writeQuadTexCoords(float* t, float u, float v, float du, float dv)
{
    // The order is P00, P10, P01, P11, the same as (k & 1, k >> 1) in the loops that write
    // positions.
    const float uv[8] = {u, v, u + du, v, u, v - dv, u + du, v - dv};
    std::copy(uv, uv + 8, t);
}

} // namespace

// Positions off the grid take the height of the nearest border sample, which lets vertexNormal()
// ask for neighbours of an edge vertex.
float sTerrainGrid::sample(int col, int row) const
{
    col = std::clamp(col, 0, width - 1);
    row = std::clamp(row, 0, height - 1);
    return heights[size_t(row) * size_t(width) + size_t(col)];
}

// Tiles lie between samples, so there is one fewer each way: 5 samples across make tiles 0 to 3
// and a row stride of 4. The clamp needs a grid of at least two samples per side.
unsigned char sTerrainGrid::tile(int col, int row) const
{
    col = std::clamp(col, 0, width - 2);
    row = std::clamp(row, 0, height - 2);
    return tiles[size_t(row) * size_t(width - 1) + size_t(col)];
}

float sTerrainGrid::heightAt(float x, float z) const
{
    // World zero falls on sample width / 2: with 5 samples and a cell of 2, x = 1 gives 2.5. The
    // upper limit stays just under the last sample, 3.999 here, so that c + 1 is still a real
    // column.
    const float fx = std::clamp(x / cell + float(width / 2), 0.0f, float(width) - 1.001f);
    const float fz = std::clamp(z / cell + float(height / 2), 0.0f, float(height) - 1.001f);
    const int c = int(fx);
    const int r = int(fz);
    const float u = fx - float(c);
    const float v = fz - float(r);
    const float h00 = sample(c, r), h10 = sample(c + 1, r), h01 = sample(c, r + 1),
                h11 = sample(c + 1, r + 1);
    // The cell is split along the P10 to P01 edge, as writeTerrainQuadIndices() splits it, so the
    // result lies on the drawn triangle. Each half is interpolated from its own right-angled
    // corner. With h11 = 4 and the other corners 0, u = v = 0.75 gives 4 − 1 − 1 = 2.
    if (v < 1.0f - u)
        return h00 + u * (h10 - h00) + v * (h01 - h00);
    return h11 + (1.0f - u) * (h01 - h11) + (1.0f - v) * (h10 - h11);
}

// Two triangles share the edge from P10 to P01; base 4 gives 4, 6, 5 and 5, 6, 7. Choosing the
// other diagonal would put heightAt() out of step with the drawn surface.
void writeTerrainQuadIndices(unsigned* indices, unsigned base)
{
    const unsigned quad[6] = {base, base + 2, base + 1, base + 1, base + 2, base + 3};
    std::copy(quad, quad + 6, indices);
}

// The tables have a fixed size and are refilled by each build. The reserve covers an x and a z for
// every cell, the most that writeSprites() can push.
cTerrainChunkBuilder::cTerrainChunkBuilder()
    : mNormals(size_t(kSide * kSide * 3)), mColours(size_t(kSide * kSide))
{
    mVegetation.reserve(size_t(kCells * kCells * 2));
}

// The terrain is centred on zero, so chunk 0 starts at minus half the span: −4 for 5 samples and a
// cell of 2.
float cTerrainChunkBuilder::chunkOriginX(const sTerrainGrid& grid, int col)
{
    return float(kCells * col) * grid.cell - float(grid.width - 1) * grid.cell / 2.0f;
}

float cTerrainChunkBuilder::chunkOriginZ(const sTerrainGrid& grid, int row)
{
    return float(kCells * row) * grid.cell - float(grid.height - 1) * grid.cell / 2.0f;
}

// A repeatable hash of the two integers, scaled to −1 to 1; noise(0, 0) is about −0.28. The
// arithmetic is unsigned so that overflow wraps in a defined way. Having no stored state, it gives
// a cell the same sprite on each rebuild.
float cTerrainChunkBuilder::noise(int a, int b)
{
    uint32_t n = uint32_t(a) + 57u * uint32_t(b);
    n = (n << 13) ^ n;
    const uint32_t mixed = (n * (n * n * 60493u + 19990303u) + 1376312589u) & 0x7fffffffu;
    return 1.0f - float(mixed) / 1073741824.0f;
}

// Takes the height differences across the vertex's neighbours on both sides. Flat ground gives (0,
// c * c, 0), which becomes (0, 32767, 0). Columns and rows count over the whole grid, so
// neighbouring chunks get equal normals along their shared edge and show no seam.
void cTerrainChunkBuilder::vertexNormal(const sTerrainGrid& grid, int col, int row, short out[3])
{
    const float c = grid.cell;
    Tovk::vec3 n(-c * (grid.sample(col + 1, row) - grid.sample(col - 1, row)), c * c,
                 -c * (grid.sample(col, row + 1) - grid.sample(col, row - 1)));
    n.normalize();
    out[0] = short(n.x * kUnit);
    out[1] = short(n.y * kUnit);
    out[2] = short(n.z * kUnit);
}

unsigned cTerrainChunkBuilder::blendWeights(const sTerrainGrid& grid, const unsigned char* groundTypes,
                                            int col, int row)
{
    // The trace of grass keeps the sum above zero. When all four tiles around the vertex are
    // asphalt or untyped, the division still works and grass gets the full 255.
    float sand = 0.0f, grass = 0.0001f, snow = 0.0f, rock = 0.0f;
    for (int dr = -1; dr <= 0; ++dr)
        for (int dc = -1; dc <= 0; ++dc)
        {
            switch (groundTypes[grid.tile(col + dc, row + dr) & kTileIndexMask])
            {
            case eGroundType::Snow:
                snow += 1.0f;
                break;
            case eGroundType::Sand:
                sand += 1.0f;
                break;
            case eGroundType::Grass:
                grass += 1.0f;
                break;
            case eGroundType::Rock:
                rock += 1.0f;
                break;
            default: // asphalt and untyped tiles weigh nothing
                break;
            }
        }
    // Shares are packed as sand, grass, snow, rock from the lowest byte up. Two sand and two grass
    // tiles give 127 each; one rock among three asphalt tiles gives 254, because of the grass
    // trace and the truncation.
    const float sum = sand + grass + snow + rock;
    return packBytes(toByte(sand / sum), toByte(grass / sum), toByte(snow / sum), toByte(rock / sum));
}

sTerrainChunkCounts cTerrainChunkBuilder::build(const sTerrainGrid& grid, const unsigned char* groundTypes,
                                                const sTerrainLook& look, float waterLevel, bool preBaked,
                                                int col, int row, const sTerrainStreams& out)
{
    sTerrainChunkCounts counts;
    const int col0 = col * kCells;
    const int row0 = row * kCells;
    // Has to come before writeCells(), which copies its normals and colours from these tables.
    fillVertexTables(grid, groundTypes, col0, row0);
    writeCells(grid, groundTypes, preBaked, col0, row0, out, counts);
    writeWater(grid, waterLevel, col0, row0, out, counts);
    writeSprites(grid, look, col, row, out, counts);
    return counts;
}

void cTerrainChunkBuilder::fillVertexTables(const sTerrainGrid& grid, const unsigned char* groundTypes,
                                            int col0, int row0)
{
    // Cells that meet at a vertex all need its values, so they are worked out once here. Entries
    // run row by row, kSide to a row, and writeCells() finds them with the same formula.
    for (int r = 0; r < kSide; ++r)
        for (int c = 0; c < kSide; ++c)
        {
            const size_t i = size_t(r * kSide + c);
            vertexNormal(grid, col0 + c, row0 + r, &mNormals[i * 3]);
            mColours[i] = blendWeights(grid, groundTypes, col0 + c, row0 + r);
        }
}

void cTerrainChunkBuilder::writeCells(const sTerrainGrid& grid, const unsigned char* groundTypes,
                                      bool preBaked, int col0, int row0, const sTerrainStreams& out,
                                      sTerrainChunkCounts& counts)
{
    // Without preBaked no cell counts as baked, and the whole chunk goes to the second layer.
    auto isBaked = [&](int c, int r) {
        return preBaked &&
               groundTypes[grid.tile(col0 + c, row0 + r) & kTileIndexMask] != eGroundType::Asphalt;
    };

    // Baked cells come first so that each layer is one run of indices.
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
            counts.firstLayer += isBaked(c, r) ? 1 : 0;
    counts.secondLayer = kCells * kCells - counts.firstLayer;

    // Two cursors fill the two runs in one pass, which is why the baked cells had to be counted
    // beforehand. With 10 baked cells they take slots 0 to 9, and the others start at slot 10.
    int nextBaked = 0;
    int nextAtlas = counts.firstLayer;
    const float invW = 1.0f / float(grid.width - 1);
    const float invH = 1.0f / float(grid.height - 1);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            const bool baked = isBaked(c, r);
            const int slot = baked ? nextBaked++ : nextAtlas++;
            const int gc = col0 + c;
            const int gr = row0 + r;
            for (int k = 0; k < 4; ++k)
            {
                // Bit 0 of k steps along x and bit 1 along z, which gives the vertex order that
                // the texture coordinates and indices expect.
                const int vc = c + (k & 1);
                const int vr = r + (k >> 1);
                const size_t v = size_t(slot * 4 + k);
                // x and z are relative to the chunk's origin, while the height is the grid's own
                // value.
                out.positions[v * 3 + 0] = grid.cell * float(vc);
                out.positions[v * 3 + 1] = grid.sample(col0 + vc, row0 + vr);
                out.positions[v * 3 + 2] = grid.cell * float(vr);
                const size_t t = size_t(vr * kSide + vc);
                std::copy(&mNormals[t * 3], &mNormals[t * 3] + 3, &out.normals[v * 3]);
                out.colours[v] = mColours[t];
            }

            float u, v, du, dv;
            if (baked)
            {
                // The baked texture stretches once over the whole terrain, so the first column
                // starts at 0 and the last one ends at 1.
                u = float(gc) * invW;
                v = float(gr) * invH;
                du = invW;
                dv = invH;
            }
            else
            {
                const int index = grid.tile(gc, gr) & kTileIndexMask;
                du = dv = kAtlasStep;
                if (index < kFirstSingleTile)
                {
                    // An atlas tile is 8 steps wide, of which 7 are used, with half a step left
                    // free at either side so that filtering doesn't reach the neighbouring tile.
                    // Index 10 at column 9 gives 2/8 + 2.5/64 = 0.2890625. Using the grid column,
                    // not the chunk's, keeps the pattern running across chunk borders.
                    u = float(index % kAtlasTiles) / kAtlasTiles +
                        (float(gc % kAtlasRepeat) + 0.5f) * kAtlasStep;
                    v = float(index / kAtlasTiles) / kAtlasTiles +
                        (float(gr % kAtlasRepeat) + 0.5f) * kAtlasStep;
                }
                else
                {
                    // Single-cell tiles sit in squares of 1/32, sixteen to a row, from (0.5,
                    // 0.875). The cell covers the middle half of its square, leaving a quarter
                    // free on either side. Index 77 gives j = 17, so column 1 of row 1.
                    const int j = index - kFirstSingleTile;
                    u = 0.5f + (float(j % kSingleTilesPerRow) + 0.25f) / 32.0f;
                    v = 0.875f + (float(j / kSingleTilesPerRow) + 0.25f) / 32.0f;
                }
            }
            // v was worked out growing along z and is flipped here for both branches: P00 stores 1
            // − v and P01 stores 1 − (v + dv).
            writeQuadTexCoords(&out.texCoords[size_t(slot * 8)], u, 1.0f - v, du, dv);
            writeTerrainQuadIndices(&out.indices[size_t(slot * 6)], unsigned(slot * 4));
        }
}

void cTerrainChunkBuilder::writeWater(const sTerrainGrid& grid, float waterLevel, int col0, int row0,
                                      const sTerrainStreams& out, sTerrainChunkCounts& counts)
{
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            float corners[4];
            bool wet = false;
            for (int k = 0; k < 4; ++k)
            {
                // One corner below the water level plus the margin is enough to give the cell a
                // full quad, so the water runs on under the shore instead of stopping short of it.
                corners[k] = grid.sample(col0 + c + (k & 1), row0 + r + (k >> 1));
                wet = wet || corners[k] < waterLevel + kWaterMargin;
            }
            if (!wet)
                continue;
            // Wet cells are packed in scan order from the start of the water region, so the count
            // alone describes the run.
            const int q = counts.water++;
            const int first = kWaterFirstVertex + q * 4;
            for (int k = 0; k < 4; ++k)
            {
                const size_t v = size_t(first + k);
                out.positions[v * 3 + 0] = grid.cell * float(c + (k & 1));
                out.positions[v * 3 + 1] = waterLevel;
                out.positions[v * 3 + 2] = grid.cell * float(r + (k >> 1));
                out.normals[v * 3 + 0] = 0;
                out.normals[v * 3 + 1] = short(kUnit);
                out.normals[v * 3 + 2] = 0;
                // The shade is 120 at the water line, 200 one unit below it and reaches 255 at
                // about 1.69 units; ground 1.5 units above gives 0. It uses the ground height at
                // this corner and fills only the lowest byte of the colour.
                const float shade = std::clamp(
                    kWaterColourBase + kWaterColourPerUnit * (waterLevel - corners[k]), 0.0f, 255.0f);
                out.colours[v] = unsigned(shade);
            }
            // Keeps the fraction, so the texture repeats every four cells: column 3 runs from 0.75
            // to 1 and column 4 starts again at 0. The negative step makes v grow along z here,
            // unlike on the ground cells.
            const float u = float(c) / 4.0f - std::floor(float(c) / 4.0f);
            const float v = float(r) / 4.0f - std::floor(float(r) / 4.0f);
            writeQuadTexCoords(&out.texCoords[size_t(first) * 2], u, v, kWaterStep, -kWaterStep);
            writeTerrainQuadIndices(&out.indices[size_t(kWaterFirstIndex + q * 6)], unsigned(first));
        }
}

void cTerrainChunkBuilder::writeSprites(const sTerrainGrid& grid, const sTerrainLook& look, int col, int row,
                                        const sTerrainStreams& out, sTerrainChunkCounts& counts)
{
    // Holds the world x and z of this build's sprites only, so the previous chunk's are dropped
    // first.
    mVegetation.clear();
    const float originX = chunkOriginX(grid, col);
    const float originZ = chunkOriginZ(grid, row);
    for (int r = 0; r < kCells; ++r)
        for (int c = 0; c < kCells; ++c)
        {
            if ((grid.tile(col * kCells + c, row * kCells + r) & kVegetationBit) == 0)
                continue;
            // Moves the sprite off the cell's centre by up to kSpriteJitter cells each way. The
            // noise calls here and below mix r and c differently, so that position, mirroring and
            // size don't simply follow one another.
            const float x = originX + grid.cell * (float(c) + 0.5f + kSpriteJitter * noise(c, r));
            const float z = originZ + grid.cell * (float(r) + 0.5f + kSpriteJitter * noise(3 * r, 2 * c));
            // Taken at the shifted position, not the cell's centre, so that the sprite stands on
            // the slope where it really is.
            const float y = grid.heightAt(x, z);
            // These travel in the normal stream: the sign for mirroring, a size from 12288 to
            // 20480, and a value in quarter steps of 32767. For the last, a noise of 0.2 gives
            // floor(2.4) = 2 and so 16383; even a noise of 1 gives 32767, which still fits a
            // short.
            const short params[3] = {
                short(noise(r, c) < 0.0f ? kSpriteMirrored : -kSpriteMirrored),
                short(int(float(kSpriteSizeBase) + float(kSpriteSizeSpread) * noise(4 * r, c / 2))),
                short(int(std::floor(4.0f * (0.5f + 0.5f * noise(2 * c, 3 * r))) * 0.25f * kUnit))};

            // Either lookup may be unset, which counts as full sun and a shadow value of 1.
            const float intensity = look.sunIntensity ? look.sunIntensity(x, z) : 1.0f;
            const float shadow = look.sunShadow ? look.sunShadow(x, z) : 1.0f;
            const Tovk::vec3 lit(look.midAmbient.x + look.sun.x * intensity,
                                 look.midAmbient.y + look.sun.y * intensity,
                                 look.midAmbient.z + look.sun.z * intensity);
            // Light is stored at half scale so that values up to 2 fit a byte: 1.0 becomes 127,
            // and 2.0 or more becomes 255. The top byte carries the shadow value at full scale.
            const unsigned colour =
                packBytes(toByte(std::min(1.0f, 0.5f * lit.x)), toByte(std::min(1.0f, 0.5f * lit.y)),
                          toByte(std::min(1.0f, 0.5f * lit.z)), toByte(shadow));

            const int s = counts.sprites++;
            const int first = kSpriteFirstVertex + s * 4;
            const float corners[8] = {0, 0, 1, 0, 0, 1, 1, 1};
            for (int k = 0; k < 4; ++k)
            {
                const size_t v = size_t(first + k);
                // All four vertices share one point, relative to the chunk as the cells are; only
                // the texture coordinates tell the corners apart. mVegetation keeps the world
                // position instead.
                out.positions[v * 3 + 0] = x - originX;
                out.positions[v * 3 + 1] = y;
                out.positions[v * 3 + 2] = z - originZ;
                std::copy(params, params + 3, &out.normals[v * 3]);
                out.texCoords[v * 2 + 0] = corners[k * 2];
                out.texCoords[v * 2 + 1] = corners[k * 2 + 1];
                out.colours[v] = colour;
            }
            writeTerrainQuadIndices(&out.indices[size_t(kSpriteFirstIndex + s * 6)], unsigned(first));
            mVegetation.push_back(x);
            mVegetation.push_back(z);
        }
}

std::vector<Tovk::sRenderResModelMeshDesc> terrainChunkMeshes(const sTerrainChunkCounts& counts,
                                                              bool preBaked, const char* waterMaterial)
{
    using Tovk::eRenderPrimitiveType::Triangles;
    std::vector<Tovk::sRenderResModelMeshDesc> meshes;
    // Each range is given as first index, index count, first vertex and last vertex, the last one
    // inclusive. Three first-layer quads give 0, 18, 0 and 11. Empty parts are left out, as their
    // last vertex would come before their first.
    const int first = counts.firstLayer;
    if (first > 0)
        meshes.emplace_back(kTerrainMesh::kTerrain, kTerrainMaterial::kBaked, 0, 6 * first, 0, 4 * first - 1,
                            Triangles);
    // The two layers together take up every cell slot, so this run ends at the vertex just before
    // the water region.
    if (counts.secondLayer > 0)
        meshes.emplace_back(kTerrainMesh::kTerrain,
                            preBaked ? kTerrainMaterial::kAsphalt : kTerrainMaterial::kEditMode, 6 * first,
                            6 * counts.secondLayer, 4 * first, kWaterFirstVertex - 1, Triangles);
    if (counts.water > 0)
        meshes.emplace_back(kTerrainMesh::kWater, waterMaterial, kWaterFirstIndex, 6 * counts.water,
                            kWaterFirstVertex, kWaterFirstVertex - 1 + 4 * counts.water, Triangles);
    if (counts.sprites > 0)
        meshes.emplace_back(kTerrainMesh::kVegetation, kTerrainMaterial::kGrass, kSpriteFirstIndex,
                            6 * counts.sprites, kSpriteFirstVertex,
                            kSpriteFirstVertex - 1 + 4 * counts.sprites, Triangles);
    return meshes;
}

void buildTerrainCoarseStreams(const sTerrainGrid& grid, const unsigned char* groundTypes,
                               const std::vector<Tovk::vec3>& vertices, const std::vector<int>& indices,
                               float* positions, float* texCoords, unsigned* colours, unsigned* outIndices)
{
    // Vertices are measured from the terrain's corner, not its centre, so dividing by the span
    // gives the same texture mapping as the baked cells: x = spanX gives u = 1, and z = 0 gives v
    // = 1.
    const float spanX = grid.cell * float(grid.width - 1);
    const float spanZ = grid.cell * float(grid.height - 1);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        const Tovk::vec3& p = vertices[i];
        positions[i * 3 + 0] = p.x;
        positions[i * 3 + 1] = p.y;
        positions[i * 3 + 2] = p.z;
        texCoords[i * 2 + 0] = p.x / spanX;
        texCoords[i * 2 + 1] = 1.0f - p.z / spanZ;
        // Rounds to the nearest grid vertex, 2.6 cells to column 3, because blend weights exist
        // only at grid vertices. Those on the border are fine, since tile() clamps.
        const int col = int(std::floor(p.x / grid.cell + 0.5f));
        const int row = int(std::floor(p.z / grid.cell + 0.5f));
        colours[i] = cTerrainChunkBuilder::blendWeights(grid, groundTypes, col, row);
    }
    for (size_t i = 0; i < indices.size(); ++i)
        outIndices[i] = unsigned(indices[i]);
}

sTerrainChunkLod terrainChunkLod(float cameraX, float cameraZ, float minX, float minZ, float maxX, float maxZ,
                                 float radius)
{
    // The distance on the ground plane to the nearest point of the box; it is 0 while the camera
    // is over the box.
    const float dx = cameraX - std::clamp(cameraX, minX, maxX);
    const float dz = cameraZ - std::clamp(cameraZ, minZ, maxZ);
    const float d = std::sqrt(dx * dx + dz * dz);
    sTerrainChunkLod lod;
    lod.inside = d < radius;
    // y is −2 at the radius and falls by half a unit per unit beyond it, so 10 units further out
    // it is −7. From 4 units inside the radius inwards it is held at 0.
    lod.y = std::min(0.0f, -2.0f - 0.5f * (d - radius));
    return lod;
}
