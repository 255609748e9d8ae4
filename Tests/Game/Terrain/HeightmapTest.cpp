// The heightmap grid: the height query over the two triangles of a cell, the clamped grid look-ups,
// the tile bytes, the 16-bit rounding and the ray test, which must meet the surface the height query
// describes.

#include "Game/Terrain/cHeightmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using Tovk::vec3;

namespace
{

/// A 3 × 3 grid (2 × 2 cells) of cell size 2: sample (col, row) at x = (col − 1) × 2, z = (row − 1) × 2.
/// The cell (0, 0) has corners h00 = 0, h10 = 1, h01 = 2, h11 = 5, so its two triangles differ.
cHeightmap smallMap()
{
    const float heights[9] = {0, 1, 0, 2, 5, 0, 0, 0, 0};
    const unsigned char tiles[4] = {0x05, 0x83, 0x7F, 0x80};
    return cHeightmap(heights, tiles, 3, 3, 2.0f);
}

/// A rolling terrain of odd size with heights from a formula, for the random comparisons.
cHeightmap rollingMap(unsigned size, float cell)
{
    std::vector<float> heights(size * size);
    for (unsigned row = 0; row < size; ++row)
        for (unsigned col = 0; col < size; ++col)
            heights[row * size + col] = 3.0f * std::sin(0.37f * col) + 2.0f * std::cos(0.23f * row) +
                                        0.5f * static_cast<float>((col * 7 + row * 13) % 5);
    return cHeightmap(heights.data(), nullptr, size, size, cell);
}

} // namespace

TEST(Heightmap, HeightFollowsTheTriangleOnEachSideOfTheDiagonal)
{
    const cHeightmap map = smallMap();
    struct sCase
    {
        float u, v, expected;
    };
    // Below the diagonal u + v < 1: h00 + u (h10 − h00) + v (h01 − h00) = u + 2v.
    // On and above it: h11 + (1 − u)(h01 − h11) + (1 − v)(h10 − h11) = 5 − 3 (1 − u) − 4 (1 − v).
    const sCase cases[] = {
        {0.0f, 0.0f, 0.0f},    {0.5f, 0.0f, 0.5f}, {0.0f, 0.5f, 1.0f}, {0.25f, 0.25f, 0.75f},
        {0.75f, 0.75f, 3.25f}, {0.5f, 0.5f, 1.5f}, {0.9f, 0.6f, 3.1f}, {0.6f, 0.9f, 3.4f},
    };
    for (const sCase& c : cases)
    {
        // Cell (0, 0) starts at x = −2, z = −2.
        EXPECT_NEAR(map.getHeight(-2.0f + 2.0f * c.u, -2.0f + 2.0f * c.v), c.expected, 1e-5f)
            << "u " << c.u << " v " << c.v;
    }
}

TEST(Heightmap, QueriesStayInsideTheGrid)
{
    // A ramp along x: height = column.
    std::vector<float> heights(5 * 5);
    for (int i = 0; i < 25; ++i)
        heights[i] = static_cast<float>(i % 5);
    const cHeightmap map(heights.data(), nullptr, 5, 5, 1.0f);
    // The far corner is held 0.001 inside the last cell; the near side clamps to 0.
    EXPECT_NEAR(map.getHeight(2.0f, 2.0f), 3.999f, 1e-4f);
    EXPECT_NEAR(map.getHeight(100.0f, -100.0f), 3.999f, 1e-4f);
    EXPECT_NEAR(map.getHeight(-100.0f, 0.0f), 0.0f, 1e-6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isfinite(map.getHeight(nan, nan)));

    struct sCoords
    {
        float x, z;
        int col, row;
    };
    const sCoords coords[] = {
        {0.0f, 0.0f, 2, 2}, {-2.0f, 1.5f, 0, 3}, {-9.0f, 9.0f, 0, 4}, {1.99f, -0.5f, 3, 1}};
    for (const sCoords& c : coords)
    {
        int col = -1;
        int row = -1;
        map.getGridCoords(c.x, c.z, col, row);
        EXPECT_EQ(col, c.col) << c.x;
        EXPECT_EQ(row, c.row) << c.z;
    }
    EXPECT_EQ(map.getHeightSample(-3, 1), 0.0f);
    EXPECT_EQ(map.getHeightSample(9, 1), 4.0f);
}

TEST(Heightmap, GridCentreIsTheMiddleOfTheCell)
{
    const cHeightmap map = smallMap();
    vec3 centre;
    map.getGridCenterPos(0, 0, centre);
    // Cell (0, 0) spans x and z from −2 to 0; its middle lies on the diagonal, u = v = 0.5.
    EXPECT_FLOAT_EQ(centre.x, -1.0f);
    EXPECT_FLOAT_EQ(centre.z, -1.0f);
    EXPECT_NEAR(centre.y, 1.5f, 1e-5f);
}

TEST(Heightmap, TileBytesHoldTextureAndVegetation)
{
    cHeightmap map = smallMap();
    EXPECT_EQ(map.getTileTexture(0, 0), 5);
    EXPECT_EQ(map.getTileTexture(1, 0), 3);
    EXPECT_TRUE(map.getVegetation(1, 0));
    EXPECT_EQ(map.getTileTexture(0, 1), 127);
    EXPECT_FALSE(map.getVegetation(0, 1));
    // Cell under a point: (−1, −1) is cell (0, 0); points off the grid take the nearest cell.
    EXPECT_EQ(map.getTexture(-1.0f, -1.0f), 5);
    EXPECT_EQ(map.getTexture(1.0f, -1.0f), 3);
    EXPECT_EQ(map.getTexture(50.0f, -50.0f), 3);
    EXPECT_EQ(map.getTexture(-50.0f, 50.0f), 127);

    map.setTileTexture(1, 0, 9);
    EXPECT_EQ(map.getTile(1, 0), 0x89); // the vegetation bit stays
    map.setVegetation(1, 0, false);
    EXPECT_EQ(map.getTile(1, 0), 0x09);
    map.setVegetation(0, 0, true);
    EXPECT_EQ(map.getTile(0, 0), 0x85);
    map.setTileTexture(0, 0, 0xFF); // only seven bits are the index
    EXPECT_EQ(map.getTile(0, 0), 0xFF);

    const cHeightmap before = map;
    map.setTileTexture(2, 0, 1); // a sample column, not a cell
    map.setTileTexture(-1, 0, 1);
    map.setVegetation(0, 2, true);
    map.setHeightSample(3, 0, 7.0f);
    map.setHeightSample(0, -1, 7.0f);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            EXPECT_EQ(map.getTile(col, row), before.getTile(col, row));
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(map.getHeights()[i], before.getHeights()[i]);
}

TEST(Heightmap, CopiesFromAnotherMapOnlyOfTheSameSize)
{
    cHeightmap map = smallMap();
    cHeightmap flat(nullptr, nullptr, 3, 3, 2.0f);
    flat.setHeightSamples(4.0f);
    const cHeightmap other(nullptr, nullptr, 5, 3, 2.0f);
    map.setHeightSamples(&other);
    map.setTileAttributes(&other);
    EXPECT_EQ(map.getHeightSample(1, 1), 5.0f);
    EXPECT_EQ(map.getTile(1, 0), 0x83);
    map.setHeightSamples(&flat);
    map.setTileAttributes(&flat);
    EXPECT_EQ(map.getHeightSample(1, 1), 4.0f);
    EXPECT_EQ(map.getTile(1, 0), 0);

    const std::unique_ptr<cHeightmap> copy = map.clone();
    map.setHeightSample(0, 0, -3.0f);
    EXPECT_EQ(copy->getHeightSample(0, 0), 4.0f);
}

TEST(Heightmap, SixteenBitRoundingKeepsTheLevelFileSteps)
{
    const float step = 128.0f / 65534.0f;
    struct sCase
    {
        float in, out;
    };
    const sCase cases[] = {
        {-20.0f, -16.0f},
        {500.0f, 112.0f},
        {-16.0f, -16.0f},
        {112.0f, 112.0f},
        {0.0f, -16.0f + 8192.0f * step},   // 16 / step = 8191.75
        {10.0f, -16.0f + 13312.0f * step}, // 26 / step = 13311.59
        {-15.999f, -16.0f + 1.0f * step},  // 0.001 / step = 0.512
    };
    std::vector<float> heights;
    for (const sCase& c : cases)
        heights.push_back(c.in);
    cHeightmap map(heights.data(), nullptr, static_cast<unsigned>(heights.size()), 1, 1.0f);
    map.quantizeHeight16bit();
    for (size_t i = 0; i < heights.size(); ++i)
        EXPECT_NEAR(map.getHeights()[i], cases[i].out, 1e-4f) << cases[i].in;
}

TEST(Heightmap, RaysMeetTheSurfaceOfTheHeightQuery)
{
    const cHeightmap map = rollingMap(33, 1.5f);
    const float half = 16.0f * 1.5f;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-half + 0.01f, half - 0.01f);
    std::uniform_real_distribution<float> slope(-0.8f, 0.8f);
    for (int i = 0; i < 3000; ++i)
    {
        const float x = across(random);
        const float z = across(random);
        vec3 hit;
        ASSERT_TRUE(map.checkIntersection(vec3(x, 50.0f, z), vec3(0.0f, -100.0f, 0.0f), hit))
            << x << " " << z;
        EXPECT_NEAR(hit.y, map.getHeight(x, z), 1e-3f);
        EXPECT_NEAR(hit.x, x, 1e-4f);
        EXPECT_NEAR(hit.z, z, 1e-4f);

        // An oblique ray: where it stops it lies on the surface, and just before that it is above it.
        const vec3 from(x, 20.0f, z);
        const vec3 segment(slope(random) * 30.0f, -40.0f, slope(random) * 30.0f);
        if (map.checkIntersection(from, segment, hit))
        {
            EXPECT_NEAR(hit.y, map.getHeight(hit.x, hit.z), 2e-3f);
            const float t = (from.y - hit.y) / -segment.y;
            EXPECT_NEAR(hit.x, from.x + segment.x * t, 1e-3f);
            const float back = std::max(0.0f, t - 0.01f);
            const vec3 before(from.x + segment.x * back, from.y + segment.y * back,
                              from.z + segment.z * back);
            EXPECT_GE(before.y + 1e-3f, map.getHeight(before.x, before.z));
        }
    }
}

TEST(Heightmap, RaysThatEndShortOrPassBesideMiss)
{
    const cHeightmap map = rollingMap(17, 1.0f);
    vec3 hit;
    struct sCase
    {
        vec3 from, segment;
        bool hits;
    };
    const sCase cases[] = {
        {{0, 30, 0}, {0, -60, 0}, true},       {{0, 30, 0}, {0, -10, 0}, false}, // stops 20 above
        {{0, 30, 0}, {0, 60, 0}, false},                                         // points away
        {{20, 30, 0}, {0, -60, 0}, false},                                       // beside the grid in x
        {{0, 30, -9}, {0, -60, 0}, false},                                       // beside the grid in z
        {{-30, 2, 0}, {60, 0, 0}, true},       // horizontal through the hills
        {{-30, 40, 0}, {60, 0, 0}, false},     // horizontal above them
        {{0, 30, 0}, {0, 0, 0}, false},        // no length
        {{-20, 30, -20}, {40, -60, 40}, true}, // enters the grid at a corner
    };
    for (const sCase& c : cases)
        EXPECT_EQ(map.checkIntersection(c.from, c.segment, hit), c.hits)
            << c.from.x << "," << c.from.y << "," << c.from.z << " + " << c.segment.x << "," << c.segment.y
            << "," << c.segment.z;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(map.checkIntersection(vec3(nan, 0, 0), vec3(0, -1, 0), hit));
}

TEST(Heightmap, RayReturnsTheNearestHitAlongItsWalk)
{
    // A wall of height 10 along column 4 of a flat map: a ray along x hits its near face, not the far one.
    std::vector<float> heights(9 * 9, 0.0f);
    for (int row = 0; row < 9; ++row)
        heights[row * 9 + 4] = 10.0f;
    const cHeightmap map(heights.data(), nullptr, 9, 9, 1.0f);
    vec3 hit;
    ASSERT_TRUE(map.checkIntersection(vec3(-4.0f, 5.0f, 0.25f), vec3(8.0f, 0.0f, 0.0f), hit));
    // The slope rises from 0 at x = −1 to 10 at x = 0: height 5 at x = −0.5.
    EXPECT_NEAR(hit.x, -0.5f, 1e-4f);
    ASSERT_TRUE(map.checkIntersection(vec3(4.0f, 5.0f, 0.25f), vec3(-8.0f, 0.0f, 0.0f), hit));
    EXPECT_NEAR(hit.x, 0.5f, 1e-4f);
}

TEST(Heightmap, RayStopsWhereItFirstEntersAFoldedCell)
{
    // A ridge along the diagonal of cell (0, 0): its corners (1, 0) and (0, 1) at 10, the others at 0. A
    // level ray at height 5 enters the ridge on one triangle and leaves it through the other.
    const float heights[9] = {0, 10, 0, 10, 0, 0, 0, 0, 0};
    const cHeightmap map(heights, nullptr, 3, 3, 1.0f);
    struct sCase
    {
        vec3 from, segment;
        float hitX;
    };
    // The cell spans x and z from −1 to 0; the ridge is at height 5 where u + v is 0.5 or 1.5.
    const sCase cases[] = {
        {{-0.05f, 5.0f, -0.05f}, {-0.9f, 0.0f, -0.9f}, -0.25f}, // enters through the second triangle
        {{-0.95f, 5.0f, -0.95f}, {0.9f, 0.0f, 0.9f}, -0.75f},   // enters through the first
    };
    for (const sCase& c : cases)
    {
        vec3 hit;
        ASSERT_TRUE(map.checkIntersection(c.from, c.segment, hit));
        EXPECT_NEAR(hit.x, c.hitX, 1e-4f);
        EXPECT_NEAR(hit.z, c.hitX, 1e-4f);
        EXPECT_NEAR(hit.y, 5.0f, 1e-4f);
    }
}
