// The terrain component's data in a level file: its sub-chunks in any order, the sample widths and
// tile bits by level version, every size, count and index checked against the chunk, and the sun
// file with its two blocks; then the ground-type and sun queries over what was read.

#include "TerrainFixture.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cChunkReader.h"
#include "Game/Terrain/cHeightmap.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/Terrain/cLevelResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using terraintest::heightmapPayload;
using terraintest::tBytes;
using terraintest::tDataFolder;

namespace
{

// Parses a payload held in memory, so a test needs no level file on disk. Most callers pass a
// temporary that is gone once the call's statement ends, so their later queries rest on what the
// component itself holds.
std::unique_ptr<cLevelComponent_Heightmap> read(const tBytes& payload, int version,
                                                const char* levelFile = "levels/maps/dunes.lvl")
{
    auto component = std::make_unique<cLevelComponent_Heightmap>();
    Tovk::cChunkReader reader(payload.data.data(), static_cast<unsigned>(payload.data.size()), true);
    component->readFromFile(reader, levelFile, version);
    return component;
}

/// A 3 × 3 grid of cell size 2 over heights −10 to 30.
tBytes smallHeightmap(const std::vector<unsigned>& samples, bool wide, uint8_t firstTile = 0x85)
{
    // The tiles belong to the 2 × 2 cells, row by row, so cell (1, 1) holds 3. The default first
    // tile 0x85 is texture 5 with the top bit, vegetation, set.
    return tBytes().chunk("HMAP",
                          heightmapPayload(3, 3, 2.0f, -10.0f, 30.0f, samples, {firstTile, 1, 2, 3}, wide));
}

} // namespace

// Runs the same three heights through four level versions. The first tile has its vegetation bit
// set each time, yet versions 7 and 8 must report no vegetation while still giving texture 5.
TEST(TerrainFile, SampleWidthAndTileBitsFollowTheVersion)
{
    struct sCase
    {
        int version;
        bool wide;
        // Raw samples for the bottom, middle and top of the range. In 8 bits, 127 gives −10 + 127
        // × 40 / 254 = 10; in 16 bits, 32767 of 65534 is the same half.
        unsigned low, mid, high;
        bool vegetation;
    };
    // 8-bit samples span the range in 254 steps, 16-bit ones in 65534.
    const sCase cases[] = {
        {7, false, 0, 127, 254, false},
        {8, true, 0, 32767, 65534, false},
        {9, true, 0, 32767, 65534, true},
        {10, true, 0, 32767, 65534, true},
    };
    for (const sCase& c : cases)
    {
        const auto component =
            read(smallHeightmap({c.low, c.mid, c.high, 0, 0, 0, 0, 0, 0}, c.wide), c.version);
        const cHeightmap* map = component->getHeightmap();
        // An assertion that stops the test, because the lines below dereference the pointer.
        ASSERT_NE(map, nullptr) << c.version;
        EXPECT_EQ(map->getWidth(), 3u);
        EXPECT_EQ(map->getLength(), 3u);
        EXPECT_FLOAT_EQ(map->getCellSize(), 2.0f);
        EXPECT_NEAR(map->getHeightSample(0, 0), -10.0f, 1e-5f) << c.version;
        EXPECT_NEAR(map->getHeightSample(1, 0), 10.0f, 1e-5f) << c.version;
        EXPECT_NEAR(map->getHeightSample(2, 0), 30.0f, 1e-5f) << c.version;
        EXPECT_EQ(map->getTileTexture(0, 0), 5) << c.version;
        EXPECT_EQ(map->getVegetation(0, 0), c.vegetation) << c.version;
        EXPECT_EQ(map->getTileTexture(1, 1), 3);
        EXPECT_TRUE(component->isPreBakedMode());
    }
}

TEST(TerrainFile, ChunksComeInAnyOrderAndUnknownOnesAreSkipped)
{
    tBytes glod;
    // A vertex count, then x, y and z for each: (0, 1, 0), (4, 2, 0) and (0, 3, 4). The two fours
    // sit on different axes, so a mix-up of the component order would show.
    glod.u32(3).f32(0).f32(1).f32(0).f32(4).f32(2).f32(0).f32(0).f32(3).f32(4);
    glod.u32(3).i32(0).i32(2).i32(1);
    tBytes file;
    file.chunk("WATR", tBytes().f32(2.5f))
        .chunk("XTRA", tBytes().u32(7).u32(8))
        .chunk("GLOD", glod)
        .append(smallHeightmap({0, 0, 0, 0, 254, 0, 0, 0, 0}, false))
        .chunk("OGND", tBytes().i32(eGroundType::Sand));
    const auto component = read(file, 7);
    EXPECT_FLOAT_EQ(component->getWaterLevel(), 2.5f);
    ASSERT_NE(component->getHeightmap(), nullptr);
    // The fifth sample is grid point (1, 1), which lies at the world origin because the grid is
    // centred there. Its 254 is the top of the 8-bit range, hence 30.
    EXPECT_NEAR(component->getHeightmap()->getHeight(0.0f, 0.0f), 30.0f, 1e-5f);
    ASSERT_EQ(component->getCoarseVertices().size(), 3u);
    EXPECT_FLOAT_EQ(component->getCoarseVertices()[1].x, 4.0f);
    EXPECT_FLOAT_EQ(component->getCoarseVertices()[2].z, 4.0f);
    EXPECT_EQ(component->getCoarseIndices(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(component->getGroundTypeOverride(), eGroundType::Sand);
    // The ground type set by the OGND chunk decides the answer here, whatever tile lies under the
    // point.
    EXPECT_EQ(component->getGroundType(0.0f, 0.0f), eGroundType::Sand);
}

// The two grids differ in width and in height range, so anything left over from the first would
// show. The second has 5 × 3 = 15 samples and 4 × 2 = 8 tiles, and with each sample at 65534 it is
// flat at 8.
TEST(TerrainFile, ANewHeightmapReplacesTheOldOne)
{
    tBytes file;
    file.append(smallHeightmap({0, 0, 0, 0, 0, 0, 0, 0, 0}, true))
        .chunk("HMAP", heightmapPayload(5, 3, 1.0f, 0.0f, 8.0f, std::vector<unsigned>(15, 65534),
                                        std::vector<uint8_t>(8, 0), true));
    const auto component = read(file, 10);
    ASSERT_NE(component->getHeightmap(), nullptr);
    EXPECT_EQ(component->getHeightmap()->getWidth(), 5u);
    EXPECT_NEAR(component->getHeightmap()->getHeight(0.5f, 0.5f), 8.0f, 1e-5f);
}

// A chunk that fails a check must leave its own data empty and must not disturb the reading of the
// chunk after it. The water chunk placed last in each file proves the second part.
TEST(TerrainFile, SizesCountsAndIndicesAreCheckedAgainstTheChunk)
{
    Tovk::cLogger logger;
    const tBytes water = tBytes().chunk("WATR", tBytes().f32(1.25f));
    // A valid mesh of one vertex and three zero indices. It is read before each faulty mesh, so
    // empty lists afterwards show that a failed chunk also drops the mesh loaded earlier.
    tBytes goodGlod;
    goodGlod.u32(1).f32(0).f32(0).f32(0).u32(3).i32(0).i32(0).i32(0);
    struct sCase
    {
        const char* what;
        tBytes chunk;
    };
    // Several cases pass a simpler check. −3 × −3 is a positive 9, so each side needs its own
    // test. 65536 × 65537 is 4,295,032,832, which wraps to 65536 in 32 bits. The heights −3e38 and
    // 3e38 are both finite, but their difference of 6e38 is beyond the range of a float.
    const sCase cases[] = {
        {"no cells", tBytes().chunk("HMAP", heightmapPayload(1, 3, 1.0f, 0.0f, 1.0f, {0, 0, 0}, {}, true))},
        {"negative width", tBytes().chunk("HMAP", heightmapPayload(-3, -3, 1.0f, 0.0f, 1.0f, {}, {}, true))},
        {"samples beyond the chunk",
         tBytes().chunk("HMAP", heightmapPayload(3, 3, 1.0f, 0.0f, 1.0f, {0, 0, 0, 0}, {}, true))},
        {"tiles beyond the chunk",
         tBytes().chunk("HMAP",
                        heightmapPayload(3, 3, 1.0f, 0.0f, 1.0f, std::vector<unsigned>(9, 0), {}, true))},
        {"an overflowing grid",
         tBytes().chunk("HMAP", heightmapPayload(65536, 65537, 1.0f, 0.0f, 1.0f, {1, 2, 3}, {}, true))},
        {"zero cell size",
         tBytes().chunk("HMAP", heightmapPayload(3, 3, 0.0f, 0.0f, 1.0f, std::vector<unsigned>(9, 0),
                                                 {1, 2, 3, 4}, true))},
        {"cell size not a number",
         tBytes().chunk("HMAP", heightmapPayload(3, 3, std::nanf(""), 0.0f, 1.0f, std::vector<unsigned>(9, 0),
                                                 {1, 2, 3, 4}, true))},
        {"infinite heights",
         tBytes().chunk("HMAP", heightmapPayload(3, 3, 1.0f, 0.0f, INFINITY, std::vector<unsigned>(9, 0),
                                                 {1, 2, 3, 4}, true))},
        {"heights too far apart",
         tBytes().chunk("HMAP", heightmapPayload(3, 3, 1.0f, -3e38f, 3e38f, std::vector<unsigned>(9, 0),
                                                 {1, 2, 3, 4}, true))},
        {"cut short", tBytes().chunk("HMAP", tBytes().i32(3).i32(3))},
    };
    for (const sCase& c : cases)
    {
        tBytes file;
        file.append(c.chunk).append(water);
        const auto component = read(file, 10);
        EXPECT_EQ(component->getHeightmap(), nullptr) << c.what;
        EXPECT_FLOAT_EQ(component->getWaterLevel(), 1.25f) << c.what << ": the next chunk is still read";
        EXPECT_EQ(component->getGroundType(0.0f, 0.0f), eGroundType::None);
        // Without sun data the intensity is 1, which is full light, not 0.
        EXPECT_FLOAT_EQ(component->getSunIntensity(0.0f, 0.0f), 1.0f);
    }

    // With one vertex the only valid index is 0, so both 1 and −1 must fail. The huge counts test
    // the size arithmetic: 0x20000000 vertices of 12 bytes need 6,442,450,944 bytes, more than 32
    // bits can hold.
    const sCase meshes[] = {
        {"index past the vertices",
         tBytes().chunk("GLOD", tBytes().u32(1).f32(0).f32(0).f32(0).u32(3).i32(0).i32(1).i32(0))},
        {"negative index",
         tBytes().chunk("GLOD", tBytes().u32(1).f32(0).f32(0).f32(0).u32(3).i32(0).i32(-1).i32(0))},
        {"vertices beyond the chunk", tBytes().chunk("GLOD", tBytes().u32(0x20000000).f32(0).f32(0).f32(0))},
        {"indices beyond the chunk",
         tBytes().chunk("GLOD", tBytes().u32(1).f32(0).f32(0).f32(0).u32(0xFFFFFFFF).i32(0))},
    };
    for (const sCase& c : meshes)
    {
        tBytes file;
        file.chunk("GLOD", goodGlod).append(c.chunk).append(water);
        const auto component = read(file, 10);
        EXPECT_TRUE(component->getCoarseVertices().empty()) << c.what;
        EXPECT_TRUE(component->getCoarseIndices().empty()) << c.what;
        EXPECT_FLOAT_EQ(component->getWaterLevel(), 1.25f) << c.what;
    }
}

// The names come from the level path alone, so an empty payload is enough. The leading blank goes,
// backslashes and doubled slashes become single forward slashes, and the extension gives way to
// each file's suffix.
TEST(TerrainFile, SideFilesAreNamedAfterTheLevel)
{
    const auto component = read(tBytes(), 10, " levels\\maps//dunes.lvl");
    EXPECT_EQ(component->getTexture0File(), "levels/maps/dunes_tex0.tga");
    EXPECT_EQ(component->getTexture1File(), "levels/maps/dunes_tex1.tga");
    EXPECT_EQ(component->getSunFile(), "levels/maps/dunes_sun.bin");
    EXPECT_EQ(component->getHeightmap(), nullptr);
}

TEST(TerrainFile, GroundTypeComesFromTheTileUnlessOverridden)
{
    tDataFolder folder("terrain-ground");
    folder.write(cLevelResources::kGroundTypesFile, R"({"5": "rock", "3": "grass"})");
    // A table left by an earlier test would hold other mappings. It has to go before the read, so
    // that a new one is loaded from the file just written.
    delete cLevelResources::mSingleton;
    // The component makes the table when there is none.
    const auto component = read(smallHeightmap(std::vector<unsigned>(9, 0), true), 10);
    ASSERT_NE(cLevelResources::mSingleton, nullptr);
    // Cell (0, 0) spans x and z from −2 to 0 and holds tile 5; cell (1, 1) holds tile 3.
    EXPECT_EQ(component->getGroundType(-1.0f, -1.0f), eGroundType::Rock);
    EXPECT_EQ(component->getGroundType(1.0f, 1.0f), eGroundType::Grass);
    // This is cell (1, 0) with tile 1, which the table doesn't list, so the result is None.
    EXPECT_EQ(component->getGroundType(1.0f, -1.0f), eGroundType::None);
    // Removes the table built from this test's folder, so that later tests don't look up its
    // mappings.
    delete cLevelResources::mSingleton;
}

namespace
{

/// A sun-file block for the 3 × 3 grid: 8 × 8 samples, byte = 10 column + row.
tBytes sunBlock(const char* magic, unsigned columns, unsigned rows, size_t samples = 64)
{
    // The header is 12 bytes: four of magic and two sizes. The sizes are written as given and
    // don't affect how many samples follow, so a test can make them disagree. Samples run row by
    // row: i = 26 is column 2, row 3, giving 23. Shadow blocks add 100 to tell them apart, and the
    // largest value, 177, still fits a byte.
    tBytes b;
    b.text(magic).u32(columns).u32(rows);
    for (size_t i = 0; i < samples; ++i)
        b.u8(static_cast<uint8_t>(10 * (i % 8) + i / 8 + (magic[1] == 'H' ? 100 : 0)));
    return b;
}

} // namespace

TEST(TerrainSunFile, EachBlockIsTakenWhenItsSizesMatch)
{
    const auto component = read(smallHeightmap(std::vector<unsigned>(9, 0), true), 10);
    // The file is whole when it holds both blocks of the 3 x 3 grid: 2 x (12 + 64) = 152 bytes.
    struct sCase
    {
        const char* what;
        tBytes file;
        // The first two say which maps must be filled; the last is the expected return value. That
        // value follows the file's length, not its contents: wrong sizes or magic in a file of 152
        // bytes still give true.
        bool sun, shadow, whole;
    };
    // The 4 × 16 shadow block also has 64 samples, so comparing the product alone would accept it;
    // columns and rows must each match. A file one byte short loses only the shadow map.
    const sCase cases[] = {
        {"both", tBytes().append(sunBlock("SUNB", 8, 8)).append(sunBlock("SHDB", 8, 8)), true, true, true},
        // The shadow block is still found 12 + 64 bytes in when the sun block's sizes are wrong.
        {"sun sizes wrong", tBytes().append(sunBlock("SUNB", 8, 7)).append(sunBlock("SHDB", 8, 8)), false,
         true, true},
        {"shadow sizes wrong", tBytes().append(sunBlock("SUNB", 8, 8)).append(sunBlock("SHDB", 4, 16)), true,
         false, true},
        {"shadow cut short", tBytes().append(sunBlock("SUNB", 8, 8)).append(sunBlock("SHDB", 8, 8, 63)), true,
         false, false},
        {"sun block alone", tBytes().append(sunBlock("SUNB", 8, 8)), true, false, false},
        {"sun cut short", tBytes().append(sunBlock("SUNB", 8, 8, 20)), false, false, false},
        {"other magic", tBytes().append(sunBlock("SUNX", 8, 8)).append(sunBlock("SHDX", 8, 8)), false, false,
         true},
        {"twelve bytes", tBytes().text("SUNB").u32(8).u32(8), false, false, false},
    };
    for (const sCase& c : cases)
    {
        // Clears the maps of the previous case but keeps the heightmap, whose grid the block sizes
        // are checked against. Passing true would drop it as well.
        component->destroy(false);
        EXPECT_EQ(component->loadSunData(c.file.data.data(), c.file.data.size()), c.whole) << c.what;
        EXPECT_EQ(component->getSunIntensityMap().size(), c.sun ? 64u : 0u) << c.what;
        EXPECT_EQ(component->getSunShadowMap().size(), c.shadow ? 64u : 0u) << c.what;
        // Sample (column 2, row 3) lies at x = (2 − 4) × 0.5, z = (3 − 4) × 0.5.
        EXPECT_NEAR(component->getSunIntensity(-1.0f, -0.5f), c.sun ? 23.0f / 255.0f : 1.0f, 1e-6f) << c.what;
        EXPECT_NEAR(component->getSunShadowFactor(-1.0f, -0.5f), c.shadow ? 123.0f / 255.0f : 1.0f, 1e-6f)
            << c.what;
    }
}

TEST(TerrainSunFile, LookUpIsBilinearAndClamped)
{
    const auto component = read(smallHeightmap(std::vector<unsigned>(9, 0), true), 10);
    const tBytes file = tBytes().append(sunBlock("SUNB", 8, 8)).append(sunBlock("SHDB", 8, 8));
    component->loadSunData(file.data.data(), file.data.size());
    struct sCase
    {
        // The expected value on the byte scale, before the division by 255.
        float x, z, byte;
    };
    // Grid position gx = x / 0.5 + 4, gz likewise, each held to [0, 6.999]; byte = 10 gx + gz.
    const sCase cases[] = {
        {-1.0f, -0.5f, 23.0f}, {-0.75f, -0.25f, 28.5f}, {0.1f, 0.3f, 46.6f},
        {-9.0f, -9.0f, 0.0f},  {9.0f, 9.0f, 76.989f},   {9.0f, -9.0f, 69.99f},
    };
    // The samples are linear in column and row, so bilinear blending must reproduce the formula: x
    // = −0.75, z = −0.25 gives gx = 2.5, gz = 3.5 and 28.5. The limit 6.999 keeps the upper
    // neighbour at index 7, the last one; far outside on both axes the result is 69.99 + 6.999 =
    // 76.989.
    for (const sCase& c : cases)
        EXPECT_NEAR(component->getSunIntensity(c.x, c.z), c.byte / 255.0f, 1e-4f) << c.x << " " << c.z;
    component->destroy(true);
    EXPECT_TRUE(component->getSunIntensityMap().empty());
    EXPECT_EQ(component->getHeightmap(), nullptr);
    EXPECT_FLOAT_EQ(component->getSunIntensity(0.0f, 0.0f), 1.0f);
}

TEST(TerrainTextureData, AppendedBytesSurviveEachDoubling)
{
    sTextureData block;
    std::vector<unsigned char> expected;
    // Zero means that there is no earlier capacity, so the first allocation may have any size and
    // only later growth is checked.
    size_t lastCapacity = 0;
    // Appends of growing sizes: some fit the room left, others make the block grow.
    for (size_t n : {3u, 1u, 4u, 9u, 0u, 40u, 2u})
    {
        std::vector<unsigned char> bytes(n);
        for (size_t i = 0; i < n; ++i)
            bytes[i] = static_cast<unsigned char>(expected.size() + i + 1);
        // The bytes count on from 1 to 59 across all the appends, so a lost, repeated or moved
        // byte shows. The empty append passes a pointer that may be null and must change nothing.
        block.append(bytes.data(), n);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        ASSERT_EQ(block.length, expected.size());
        ASSERT_GE(block.capacity, block.length);
        if (lastCapacity && block.capacity != lastCapacity)
        {
            // Growth doubles: the new capacity is the old one times a power of two.
            size_t grown = lastCapacity;
            // Stops at the first doubling that reaches the new capacity. Growth from 16 to 64
            // passes in two steps; 16 to 48 would end at 64 and fail, as would a block that
            // shrank.
            while (grown < block.capacity)
                grown *= 2;
            EXPECT_EQ(grown, block.capacity) << "after appending " << n;
        }
        lastCapacity = block.capacity;
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.data)) << "after appending " << n;
    }
    // Clearing must reset the pointer and both sizes together, since a capacity left behind would
    // promise room that no longer exists.
    block.clear();
    EXPECT_EQ(block.data, nullptr);
    EXPECT_EQ(block.length, 0u);
    EXPECT_EQ(block.capacity, 0u);
}
