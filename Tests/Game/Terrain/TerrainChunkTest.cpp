// The terrain's detail chunks and coarse model as vertex streams: layout, layers, water, grass
// sprites, the LOD distance rule, and blocks of chunks merged into one model.

#include "DrawnTerrain.h"

#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cTerrainBlock.h"
#include "Game/Terrain/cTerrainChunk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <vector>

namespace
{

using namespace kTerrainChunk;

/// A small terrain whose heights, tiles and ground types a test sets; tile texture i has ground type
/// types[i].
struct TerrainFixture
{
    int width, height;
    float cell;
    std::vector<float> heights;
    std::vector<unsigned char> tiles;
    unsigned char types[128] = {};

    TerrainFixture(int w, int h, float c = 1.0f)
        : width(w), height(h), cell(c), heights(size_t(w * h), 0.0f), tiles(size_t((w - 1) * (h - 1)), 0)
    {
    }

    sTerrainGrid grid() const { return {heights.data(), tiles.data(), width, height, cell}; }
    float& h(int col, int row) { return heights[size_t(row * width + col)]; }
    unsigned char& tile(int col, int row) { return tiles[size_t(row * (width - 1) + col)]; }
};

/// Streams of one chunk, filled with a marker so that unwritten parts show.
struct Streams
{
    std::vector<float> positions = std::vector<float>(size_t(kVertices) * 3, -999.0f);
    std::vector<short> normals = std::vector<short>(size_t(kVertices) * 3, 0);
    std::vector<float> texCoords = std::vector<float>(size_t(kVertices) * 2, -999.0f);
    std::vector<unsigned> colours = std::vector<unsigned>(size_t(kVertices), 0xDEADBEEF);
    std::vector<unsigned> indices = std::vector<unsigned>(size_t(kIndices), 0xFFFFFFFF);

    sTerrainStreams out()
    {
        return {positions.data(), normals.data(), texCoords.data(), colours.data(), indices.data()};
    }
    float u(int v) const { return texCoords[size_t(v) * 2]; }
    float v(int v) const { return texCoords[size_t(v) * 2 + 1]; }
    unsigned byte(int v, int b) const { return (colours[size_t(v)] >> (8 * b)) & 0xFF; }
};

sTerrainChunkCounts build(const TerrainFixture& t, Streams& s, int col = 0, int row = 0,
                          bool preBaked = false, float water = -100.0f, const sTerrainLook& look = {})
{
    cTerrainChunkBuilder builder;
    return builder.build(t.grid(), t.types, look, water, preBaked, col, row, s.out());
}

TEST(TerrainChunk, GridOfWholeChunksCentredOnTheOrigin)
{
    struct Case
    {
        int width, height;
        float cell;
        int columns, rows;
        float lastOriginX, lastOriginZ;
    };
    // Origins: 16 col cell - (width - 1) cell / 2.
    const Case cases[] = {
        {257, 257, 1.0f, 16, 16, 240.0f - 128.0f, 240.0f - 128.0f},
        {250, 250, 2.0f, 15, 15, 14 * 32.0f - 249.0f, 14 * 32.0f - 249.0f},
        {33, 17, 0.5f, 2, 1, 8.0f - 8.0f, 0.0f - 4.0f},
        {16, 16, 1.0f, 0, 0, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        TerrainFixture t(c.width, c.height, c.cell);
        EXPECT_EQ(cTerrainChunkBuilder::chunkColumns(t.grid()), c.columns) << c.width;
        EXPECT_EQ(cTerrainChunkBuilder::chunkRows(t.grid()), c.rows) << c.height;
        EXPECT_EQ(cTerrainChunkBuilder::chunkColumns(t.grid()) * cTerrainChunkBuilder::chunkRows(t.grid()),
                  c.columns * c.rows);
        if (c.columns > 0)
        {
            EXPECT_FLOAT_EQ(cTerrainChunkBuilder::chunkOriginX(t.grid(), c.columns - 1), c.lastOriginX);
            EXPECT_FLOAT_EQ(cTerrainChunkBuilder::chunkOriginZ(t.grid(), c.rows - 1), c.lastOriginZ);
        }
    }
    // 257 x 257 gives 256 chunks.
    TerrainFixture big(257, 257);
    EXPECT_EQ(cTerrainChunkBuilder::chunkColumns(big.grid()) * cTerrainChunkBuilder::chunkRows(big.grid()),
              256);
}

TEST(TerrainChunk, CellsAreOwnQuadsSplitOnTheSharedDiagonal)
{
    TerrainFixture t(33, 33, 2.0f);
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c)
            t.h(c, r) = float(c * 100 + r);
    Streams s;
    const sTerrainChunkCounts counts = build(t, s, 1, 1);
    EXPECT_EQ(counts.firstLayer, 0);
    EXPECT_EQ(counts.secondLayer, 256);

    // Cell (3, 5) of chunk (1, 1) is slot 5 x 16 + 3; its corners are samples (19..20, 21..22).
    const int slot = 5 * 16 + 3;
    const float expected[4][3] = {
        {6, 1900 + 21, 10}, {8, 2000 + 21, 10}, {6, 1900 + 22, 12}, {8, 2000 + 22, 12}};
    for (int k = 0; k < 4; ++k)
        for (int a = 0; a < 3; ++a)
            EXPECT_FLOAT_EQ(s.positions[size_t(slot * 4 + k) * 3 + size_t(a)], expected[k][a]) << k << a;
    // (P00, P01, P10) and (P10, P01, P11): the diagonal from (c + 1, r) to (c, r + 1).
    const unsigned b = unsigned(slot * 4);
    const std::vector<unsigned> quad(s.indices.begin() + slot * 6, s.indices.begin() + slot * 6 + 6);
    EXPECT_EQ(quad, (std::vector<unsigned>{b, b + 2, b + 1, b + 1, b + 2, b + 3}));
}

TEST(TerrainChunk, AtlasAndBakedTextureCoordinates)
{
    struct Case
    {
        int tile;     ///< texture index of cell (col, row)
        int col, row; ///< global cell
        bool baked;   ///< pre-baked mode and not asphalt
        float u, v;   ///< of P00 before v is turned (P00 has (u, 1 - v))
        float du, dv;
    };
    const float s = 1.0f / 64.0f;
    const Case cases[] = {
        // (k mod 8) / 8 + (col mod 7 + 0.5) / 64, floor(k / 8) / 8 + (row mod 7 + 0.5) / 64.
        {0, 0, 0, false, 0.5f * s, 0.5f * s, s, s},
        {9, 8, 3, false, 1.0f / 8 + 1.5f * s, 1.0f / 8 + 3.5f * s, s, s},
        {59, 13, 20, false, 3.0f / 8 + 6.5f * s, 7.0f / 8 + 6.5f * s, s, s},
        // Single-cell tiles from index 60.
        {60, 2, 2, false, 0.5f + 0.25f / 32, 0.875f + 0.25f / 32, s, s},
        {60 + 17, 2, 2, false, 0.5f + 1.25f / 32, 0.875f + 1.25f / 32, s, s},
        // Baked cells span the whole terrain's textures: col / (width - 1).
        {3, 5, 7, true, 5.0f / 32, 7.0f / 32, 1.0f / 32, 1.0f / 32},
    };
    for (const Case& c : cases)
    {
        TerrainFixture t(33, 33);
        t.types[3] = eGroundType::Grass;
        t.tile(c.col, c.row) = static_cast<unsigned char>(c.tile);
        Streams st;
        const sTerrainChunkCounts counts = build(t, st, c.col / 16, c.row / 16, c.baked);
        // Baked mode puts every non-asphalt cell in the first layer in order; atlas cells likewise.
        const int slot = (c.row % 16) * 16 + (c.col % 16);
        EXPECT_EQ(counts.firstLayer, c.baked ? 256 : 0);
        const int v = slot * 4;
        EXPECT_NEAR(st.u(v), c.u, 1e-6f) << c.tile;
        EXPECT_NEAR(st.v(v), 1.0f - c.v, 1e-6f) << c.tile;
        EXPECT_NEAR(st.u(v + 1), c.u + c.du, 1e-6f) << c.tile;
        EXPECT_NEAR(st.v(v + 2), 1.0f - c.v - c.dv, 1e-6f) << c.tile;
        EXPECT_NEAR(st.u(v + 3), c.u + c.du, 1e-6f) << c.tile;
        EXPECT_NEAR(st.v(v + 3), 1.0f - c.v - c.dv, 1e-6f) << c.tile;
    }
}

TEST(TerrainChunk, PreBakedModePutsAsphaltCellsAfterTheBakedOnes)
{
    TerrainFixture t(17, 17);
    t.types[1] = eGroundType::Grass;
    t.types[4] = eGroundType::Asphalt;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            t.tile(c, r) = (c == 2 || r == 9) ? 4 : 1; // a cross of road
    const int asphalt = 16 + 16 - 1;
    Streams s;
    const sTerrainChunkCounts counts = build(t, s, 0, 0, true);
    EXPECT_EQ(counts.firstLayer, 256 - asphalt);
    EXPECT_EQ(counts.secondLayer, asphalt);
    // The first asphalt cell in row order is (2, 0): atlas slot = first layer count.
    const int slot = counts.firstLayer;
    EXPECT_FLOAT_EQ(s.positions[size_t(slot * 4) * 3 + 0], 2.0f);
    EXPECT_FLOAT_EQ(s.positions[size_t(slot * 4) * 3 + 2], 0.0f);
    EXPECT_NEAR(s.u(slot * 4), 4.0f / 8 + 2.5f / 64, 1e-6f);
    // The baked cell after (1, 0) is (3, 0) in slot 2.
    EXPECT_FLOAT_EQ(s.positions[size_t(2 * 4) * 3 + 0], 3.0f);
    EXPECT_NEAR(s.u(2 * 4), 3.0f / 16, 1e-6f);

    const std::vector<Tovk::sRenderResModelMeshDesc> meshes =
        terrainChunkMeshes(counts, true, "water.material");
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[0].material, kTerrainMaterial::kBaked);
    EXPECT_EQ(meshes[0].batchCount, 6 * counts.firstLayer);
    EXPECT_EQ(meshes[0].vertREnd, 4 * counts.firstLayer - 1);
    EXPECT_EQ(meshes[1].material, kTerrainMaterial::kAsphalt);
    EXPECT_EQ(meshes[1].batchStart, 6 * counts.firstLayer);
    EXPECT_EQ(meshes[1].vertRStart, 4 * counts.firstLayer);
    EXPECT_EQ(meshes[1].vertREnd, 1023);
    EXPECT_EQ(terrainChunkMeshes(counts, false, "")[1].material, kTerrainMaterial::kEditMode);
}

TEST(TerrainChunk, BlendWeightsOfTheFourCellsAroundAVertex)
{
    struct Case
    {
        int types[4]; ///< ground types of cells (0, 0), (1, 0), (0, 1), (1, 1)
        unsigned sand, grass, snow, rock;
    };
    using namespace eGroundType;
    const Case cases[] = {
        {{Asphalt, Asphalt, Asphalt, Asphalt}, 0, 255, 0, 0}, // only the grass seed weighs
        {{Snow, Snow, Snow, Snow}, 0, 0, 254, 0},             // 4 / 4.0001
        {{Sand, Rock, Rock, Sand}, 127, 0, 0, 127},           // 2 / 4.0001 each
        {{Grass, Snow, Asphalt, None}, 0, 127, 127, 0},
        {{Rock, Rock, Rock, Sand}, 63, 0, 0, 191},
    };
    for (const Case& c : cases)
    {
        TerrainFixture t(3, 3);
        for (int i = 0; i < 4; ++i)
            t.types[i] = static_cast<unsigned char>(c.types[i]);
        t.tile(0, 0) = 0;
        t.tile(1, 0) = 1;
        t.tile(0, 1) = 2;
        t.tile(1, 1) = 3;
        const unsigned w = cTerrainChunkBuilder::blendWeights(t.grid(), t.types, 1, 1);
        EXPECT_EQ(w & 0xFF, c.sand) << c.types[0] << c.types[1] << c.types[2] << c.types[3];
        EXPECT_EQ((w >> 8) & 0xFF, c.grass);
        EXPECT_EQ((w >> 16) & 0xFF, c.snow);
        EXPECT_EQ(w >> 24, c.rock);
    }
    // At the grid's corner the cells around are clamped to cell (0, 0).
    TerrainFixture t(3, 3);
    t.types[7] = eGroundType::Rock;
    t.tile(0, 0) = 7;
    EXPECT_EQ(cTerrainChunkBuilder::blendWeights(t.grid(), t.types, 0, 0) >> 24, 254u); // 4 / 4.0001
}

TEST(TerrainChunk, NormalsFollowTheSlopeWithEdgesClamped)
{
    TerrainFixture t(5, 5, 2.0f);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            t.h(c, r) = float(c) * 2.0f; // rises 1 per unit along x
    short n[3];
    // (-cell (h(c+1) - h(c-1)), cell^2, 0) = (-8, 4, 0), normalised.
    cTerrainChunkBuilder::vertexNormal(t.grid(), 2, 2, n);
    EXPECT_NEAR(n[0] / 32767.0f, -8.0f / std::sqrt(80.0f), 1e-4f);
    EXPECT_NEAR(n[1] / 32767.0f, 4.0f / std::sqrt(80.0f), 1e-4f);
    EXPECT_EQ(n[2], 0);
    // At the edge the neighbour is clamped: (-2 x 2, 4, 0).
    cTerrainChunkBuilder::vertexNormal(t.grid(), 0, 2, n);
    EXPECT_NEAR(n[0] / 32767.0f, -4.0f / std::sqrt(32.0f), 1e-4f);
    cTerrainChunkBuilder::vertexNormal(TerrainFixture(5, 5).grid(), 1, 1, n);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(n[1], 32767);
}

TEST(TerrainChunk, WaterQuadsUnderTheMarginWithDepthShade)
{
    TerrainFixture t(17, 17);
    for (int r = 0; r < 17; ++r)
        for (int c = 0; c < 17; ++c)
            t.h(c, r) = 5.0f; // dry
    // Cell (4, 2) has one corner just under the margin; cell (10, 10) is deep under water.
    const float water = 1.0f;
    t.h(5, 3) = 1.05f;
    for (int r = 10; r <= 11; ++r)
        for (int c = 10; c <= 11; ++c)
            t.h(c, r) = -2.0f;
    // A cell whose corners are all exactly at the margin stays dry.
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c)
            t.h(c, r) = water + kWaterMargin;

    Streams s;
    const sTerrainChunkCounts counts = build(t, s, 0, 0, false, water);
    // (4, 2) and its three neighbours sharing sample (5, 3); (9..11, 9..11) around the deep samples.
    EXPECT_EQ(counts.water, 4 + 9);
    // The first wet cell in row order is (4, 2); P11 is the low corner.
    const int v = kWaterFirstVertex;
    EXPECT_FLOAT_EQ(s.positions[size_t(v) * 3 + 0], 4.0f);
    EXPECT_FLOAT_EQ(s.positions[size_t(v) * 3 + 1], water);
    EXPECT_FLOAT_EQ(s.positions[size_t(v) * 3 + 2], 2.0f);
    EXPECT_EQ(s.byte(v, 0), 0u);       // 120 + 80 x (1 - 5) clamps to 0
    EXPECT_EQ(s.byte(v + 3, 0), 116u); // 120 + 80 x (1 - 1.05)
    EXPECT_EQ(s.byte(v + 3, 1), 0u);
    EXPECT_EQ(s.normals[size_t(v) * 3 + 1], 32767);
    // frac(c / 4), frac(r / 4) in quarters.
    EXPECT_FLOAT_EQ(s.u(v), 0.0f);
    EXPECT_FLOAT_EQ(s.v(v), 0.5f);
    EXPECT_FLOAT_EQ(s.u(v + 3), 0.25f);
    EXPECT_FLOAT_EQ(s.v(v + 3), 0.75f);
    // A deep corner shades to the limit: 120 + 80 x 3 > 255.
    bool deep = false;
    for (int q = 0; q < counts.water; ++q)
        for (int k = 0; k < 4; ++k)
            deep = deep || s.byte(v + q * 4 + k, 0) == 255u;
    EXPECT_TRUE(deep);
    const unsigned first = unsigned(v);
    EXPECT_EQ(s.indices[size_t(kWaterFirstIndex)], first);
    EXPECT_EQ(s.indices[size_t(kWaterFirstIndex + 6 * counts.water)], 0xFFFFFFFFu);

    const std::vector<Tovk::sRenderResModelMeshDesc> meshes =
        terrainChunkMeshes(counts, false, "lake.material");
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[1].name, kTerrainMesh::kWater);
    EXPECT_EQ(meshes[1].material, "lake.material");
    EXPECT_EQ(meshes[1].batchStart, 1536);
    EXPECT_EQ(meshes[1].batchCount, 6 * counts.water);
    EXPECT_EQ(meshes[1].vertREnd, 1023 + 4 * counts.water);
}

TEST(TerrainChunk, IntegerNoiseMatchesItsDefinition)
{
    // 1 - ((n (n^2 60493 + 19990303) + 1376312589) & 0x7fffffff) / 2^30, n = a + 57 b mixed by << 13.
    struct Case
    {
        int a, b;
        double n;
    };
    const Case cases[] = {{0, 0, -0.2817909838631749},
                          {1, 0, -0.6364480191841722},
                          {0, 1, -0.5843862378969789},
                          {5, 7, 0.4502925341948867},
                          {-3, 2, -0.5465024122968316}};
    for (const Case& c : cases)
        EXPECT_NEAR(cTerrainChunkBuilder::noise(c.a, c.b), c.n, 1e-6) << c.a << "," << c.b;
}

TEST(TerrainChunk, GrassSpritesOnVegetationCells)
{
    TerrainFixture t(33, 33, 2.0f);
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c)
            t.h(c, r) = 0.25f * float(c) + 0.1f * float(r);
    t.tile(16 + 3, 16 + 5) = 0x80 | 2;
    t.tile(16 + 0, 16 + 0) = 0x80;
    sTerrainLook look;
    look.midAmbient = Tovk::vec3(0.2f, 0.4f, 0.6f);
    look.sun = Tovk::vec3(1.0f, 0.6f, 3.0f);
    look.sunIntensity = [](float, float) { return 0.5f; };
    look.sunShadow = [](float, float) { return 0.25f; };

    Streams s;
    cTerrainChunkBuilder builder;
    const sTerrainChunkCounts counts = builder.build(t.grid(), t.types, look, -100.0f, false, 1, 1, s.out());
    ASSERT_EQ(counts.sprites, 2);

    // The second sprite in row order is cell (3, 5) of chunk (1, 1), whose origin is (0, 0).
    const int c = 3, r = 5;
    const float x = 2.0f * (c + 0.5f + 0.45f * cTerrainChunkBuilder::noise(c, r));
    const float z = 2.0f * (r + 0.5f + 0.45f * cTerrainChunkBuilder::noise(3 * r, 2 * c));
    const std::vector<float>& table = builder.vegetationPositions();
    ASSERT_EQ(table.size(), 4u);
    EXPECT_FLOAT_EQ(table[2], x);
    EXPECT_FLOAT_EQ(table[3], z);
    // The plane's height there: samples rise 0.25 per column and 0.1 per row, the centre is (16, 16).
    const float y = 0.25f * (x / 2.0f + 16.0f) + 0.1f * (z / 2.0f + 16.0f);
    const int v = kSpriteFirstVertex + 4;
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(s.positions[size_t(v + k) * 3 + 0], x);
        EXPECT_NEAR(s.positions[size_t(v + k) * 3 + 1], y, 1e-4f);
        EXPECT_FLOAT_EQ(s.positions[size_t(v + k) * 3 + 2], z);
    }
    EXPECT_FLOAT_EQ(s.u(v + 1), 1.0f);
    EXPECT_FLOAT_EQ(s.v(v + 2), 1.0f);
    const short mirror = cTerrainChunkBuilder::noise(r, c) < 0.0f ? 100 : -100;
    EXPECT_EQ(s.normals[size_t(v) * 3 + 0], mirror);
    EXPECT_EQ(s.normals[size_t(v) * 3 + 1],
              short(int(16384 + 4096 * cTerrainChunkBuilder::noise(4 * r, c / 2))));
    const int quarter = int(std::floor(4.0f * (0.5f + 0.5f * cTerrainChunkBuilder::noise(2 * c, 3 * r))));
    EXPECT_EQ(s.normals[size_t(v) * 3 + 2], short(int(quarter * 0.25f * 32767.0f)));
    // min(1, 0.5 (ambient + sun x intensity)) x 255; alpha the shadow factor.
    EXPECT_EQ(s.byte(v, 0), unsigned(0.5f * (0.2f + 0.5f) * 255.0f));
    EXPECT_EQ(s.byte(v, 1), unsigned(0.5f * (0.4f + 0.3f) * 255.0f));
    EXPECT_EQ(s.byte(v, 2), 255u);
    EXPECT_EQ(s.byte(v, 3), unsigned(0.25f * 255.0f));

    const std::vector<Tovk::sRenderResModelMeshDesc> meshes = terrainChunkMeshes(counts, false, "w");
    ASSERT_EQ(meshes.size(), 2u);
    EXPECT_EQ(meshes[1].name, kTerrainMesh::kVegetation);
    EXPECT_EQ(meshes[1].batchStart, 3072);
    EXPECT_EQ(meshes[1].batchCount, 12);
    EXPECT_EQ(meshes[1].vertRStart, 2048);
    EXPECT_EQ(meshes[1].vertREnd, 2055);
}

TEST(TerrainChunk, DrawnSurfaceAgreesWithTheHeightQuery)
{
    TerrainFixture t(65, 49, 1.5f);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-6.0f, 9.0f);
    for (float& h : t.heights)
        h = spread(random); // rough, so that a wrong diagonal shows
    cHeightmap map(t.heights.data(), t.tiles.data(), 65, 49, 1.5f);

    const terraintest::tDrawnTerrain drawn(t.grid());

    std::uniform_real_distribution<float> px(-47.9f, 47.9f), pz(-35.9f, 35.9f);
    for (int i = 0; i < 3000; ++i)
    {
        const float x = px(random), z = pz(random);
        const std::optional<float> h = drawn.heightAt(x, z);
        ASSERT_TRUE(h.has_value()) << x << "," << z;
        ASSERT_NEAR(*h, map.getHeight(x, z), 1e-3f) << x << "," << z;
        ASSERT_NEAR(*h, t.grid().heightAt(x, z), 1e-3f) << x << "," << z;
    }
}

TEST(TerrainChunk, CoarseModelCoordinatesAndWeights)
{
    TerrainFixture t(9, 5, 2.0f);
    t.types[1] = eGroundType::Snow;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c)
            t.tile(c, r) = c >= 4 ? 1 : 0;
    const std::vector<Tovk::vec3> vertices = {{0, 1, 0}, {16, 2, 8}, {9.2f, 3, 4.9f}};
    const std::vector<int> indices = {0, 2, 1};
    float positions[9], tex[6];
    unsigned colours[3], out[3];
    buildTerrainCoarseStreams(t.grid(), t.types, vertices, indices, positions, tex, colours, out);
    EXPECT_FLOAT_EQ(tex[2], 1.0f); // 16 / 2 / 8
    EXPECT_FLOAT_EQ(tex[3], 0.0f); // 1 - 8 / 2 / 4
    EXPECT_FLOAT_EQ(tex[4], 9.2f / 16.0f);
    EXPECT_FLOAT_EQ(positions[7], 3.0f);
    EXPECT_EQ(colours[0], 0x0000FF00u); // grass seed only
    EXPECT_EQ(colours[2] >> 16 & 0xFF, 254u) << "nearest grid point (5, 2): all four cells snow, 4 / 4.0001";
    EXPECT_EQ(out[1], 2u);
}

TEST(TerrainChunk, LodRadiusAndRise)
{
    struct Case
    {
        float camX, camZ;
        bool inside;
        float y;
    };
    // Box x 0..16, z 0..16, radius 100: y = min(0, -2 - 0.5 (d - 100)).
    const Case cases[] = {
        {8, 8, true, 0.0f},    // over the chunk
        {-90, 8, true, 0.0f},  // d 90
        {-97, 8, true, -0.5f}, // d 97
        {16 + 99.5f, 8, true, -1.75f},
        {-100, 8, false, -2.0f}, // exactly at the radius: outside
        {8, 200, false, -44.0f}, // d 184
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        const Case& c = cases[i];
        const sTerrainChunkLod lod = terrainChunkLod(c.camX, c.camZ, 0, 0, 16, 16, 100.0f);
        EXPECT_EQ(lod.inside, c.inside) << i;
        EXPECT_FLOAT_EQ(lod.y, c.y) << i;
    }
    // Diagonal distance: from (-60, 76) to the corner (0, 16) is hypot(60, 60) = 84.85.
    const sTerrainChunkLod diagonal = terrainChunkLod(-60, 76, 0, 0, 16, 16, 86.0f);
    EXPECT_TRUE(diagonal.inside);
    EXPECT_NEAR(diagonal.y, -2.0f - 0.5f * (std::sqrt(7200.0f) - 86.0f), 1e-4f);
}

TEST(TerrainChunk, BlockHoldsEachChunksQuadsWhereTheChunkDrawsThem)
{
    // 2 x 2 chunks of cell 2: a slope into the water along x, a road of asphalt along row 20 and grass
    // on two cells of chunk (1, 0), pre-baked so that both layers have cells.
    TerrainFixture t(33, 33, 2.0f);
    t.types[1] = eGroundType::Grass;
    t.types[4] = eGroundType::Asphalt;
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c)
            t.h(c, r) = -2.0f + 0.2f * float(c) + 0.05f * float(r);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c)
            t.tile(c, r) = r == 20 ? 4 : 1;
    t.tile(20, 3) |= 0x80;
    t.tile(30, 10) |= 0x80;
    const float water = -0.5f;

    struct Built
    {
        Streams streams;
        sTerrainChunkCounts counts;
        float dx, dz; ///< origin relative to the block's
    };
    std::vector<Built> chunks(4);
    cTerrainBlockBuilder block;
    for (int i = 0; i < 4; ++i)
    {
        Built& b = chunks[size_t(i)];
        b.counts = build(t, b.streams, i % 2, i / 2, true, water);
        b.dx = 32.0f * float(i % 2);
        b.dz = 32.0f * float(i / 2);
        block.add(b.streams.out(), b.counts, b.dx, b.dz);
    }
    ASSERT_GT(chunks[0].counts.water, 0);
    ASSERT_GT(chunks[2].counts.secondLayer, 0);
    ASSERT_EQ(chunks[1].counts.sprites, 2);

    const sTerrainChunkCounts& total = block.counts();
    EXPECT_EQ(total.firstLayer + total.secondLayer, 4 * 256);
    EXPECT_EQ(total.secondLayer, 2 * 16); // the road's row crosses chunks 2 and 3
    EXPECT_EQ(total.water, chunks[0].counts.water + chunks[2].counts.water);
    EXPECT_EQ(total.sprites, 2);
    ASSERT_EQ(block.vertexCount(), 4 * (1024 + total.water + total.sprites));
    ASSERT_EQ(block.indexCount(), 6 * (1024 + total.water + total.sprites));

    std::vector<float> positions(size_t(block.vertexCount()) * 3), texCoords(size_t(block.vertexCount()) * 2);
    std::vector<short> normals(size_t(block.vertexCount()) * 3);
    std::vector<unsigned> colours(size_t(block.vertexCount())), indices(size_t(block.indexCount()));
    block.write({positions.data(), normals.data(), texCoords.data(), colours.data(), indices.data()});

    // Part by part, chunk after chunk: each quad keeps its vertices, moved by its chunk's offset.
    int quad = 0;
    const auto expectPart = [&](auto firstVertex, auto quads, const char* part)
    {
        for (const Built& b : chunks)
            for (int q = 0; q < quads(b.counts); ++q, ++quad)
                for (int k = 0; k < 4; ++k)
                {
                    const size_t from = size_t(firstVertex(b.counts) + 4 * q + k);
                    const size_t to = size_t(4 * quad + k);
                    ASSERT_FLOAT_EQ(positions[to * 3 + 0], b.streams.positions[from * 3 + 0] + b.dx) << part;
                    ASSERT_FLOAT_EQ(positions[to * 3 + 1], b.streams.positions[from * 3 + 1]) << part;
                    ASSERT_FLOAT_EQ(positions[to * 3 + 2], b.streams.positions[from * 3 + 2] + b.dz) << part;
                    for (size_t a = 0; a < 3; ++a)
                        ASSERT_EQ(normals[to * 3 + a], b.streams.normals[from * 3 + a]) << part;
                    ASSERT_EQ(texCoords[to * 2], b.streams.texCoords[from * 2]) << part;
                    ASSERT_EQ(texCoords[to * 2 + 1], b.streams.texCoords[from * 2 + 1]) << part;
                    ASSERT_EQ(colours[to], b.streams.colours[from]) << part;
                }
    };
    expectPart([](const sTerrainChunkCounts&) { return 0; },
               [](const sTerrainChunkCounts& c) { return c.firstLayer; }, "baked");
    expectPart([](const sTerrainChunkCounts& c) { return 4 * c.firstLayer; },
               [](const sTerrainChunkCounts& c) { return c.secondLayer; }, "asphalt");
    expectPart([](const sTerrainChunkCounts&) { return kWaterFirstVertex; },
               [](const sTerrainChunkCounts& c) { return c.water; }, "water");
    expectPart([](const sTerrainChunkCounts&) { return kSpriteFirstVertex; },
               [](const sTerrainChunkCounts& c) { return c.sprites; }, "sprites");
    // Indices split every quad on the chunks' diagonal.
    for (int q = 0; q < quad; ++q)
    {
        const unsigned b = unsigned(4 * q);
        const std::vector<unsigned> six(indices.begin() + 6 * q, indices.begin() + 6 * q + 6);
        ASSERT_EQ(six, (std::vector<unsigned>{b, b + 2, b + 1, b + 1, b + 2, b + 3})) << q;
    }

    // One mesh per material, in the chunks' order and each over its own run.
    const std::vector<Tovk::sRenderResModelMeshDesc> meshes =
        terrainBlockMeshes(total, true, "water.material");
    ASSERT_EQ(meshes.size(), 4u);
    const int runs[4] = {total.firstLayer, total.secondLayer, total.water, total.sprites};
    const char* materials[4] = {kTerrainMaterial::kBaked, kTerrainMaterial::kAsphalt, "water.material",
                                kTerrainMaterial::kGrass};
    const char* names[4] = {kTerrainMesh::kTerrain, kTerrainMesh::kTerrain, kTerrainMesh::kWater,
                            kTerrainMesh::kVegetation};
    int first = 0;
    for (size_t m = 0; m < 4; ++m)
    {
        EXPECT_EQ(meshes[m].name, names[m]) << m;
        EXPECT_EQ(meshes[m].material, materials[m]) << m;
        EXPECT_EQ(meshes[m].batchStart, 6 * first) << m;
        EXPECT_EQ(meshes[m].batchCount, 6 * runs[m]) << m;
        EXPECT_EQ(meshes[m].vertRStart, 4 * first) << m;
        EXPECT_EQ(meshes[m].vertREnd, 4 * (first + runs[m]) - 1) << m;
        first += runs[m];
    }
    // A part without quads has no mesh.
    sTerrainChunkCounts dry = total;
    dry.water = 0;
    EXPECT_EQ(terrainBlockMeshes(dry, false, "w").size(), 3u);
    EXPECT_EQ(terrainBlockMeshes(dry, false, "w")[1].material, kTerrainMaterial::kEditMode);
}

} // namespace
