// The level writer as the content builder runs it: a real process over a description in a folder of
// this test's own, its files compared with bytes laid out here by hand from the level file's format.

#include "Support/ScratchFolder.h"

#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

const std::string kTool = std::string(DT_BINARY_DIR) + "/Tools/levelwrite";

struct ToolRun
{
    int status;
    std::string output; ///< Standard output and error together.
};

ToolRun runTool(const fs::path& description, const fs::path& level)
{
    const std::string command = kTool + " '" + description.string() + "' '" + level.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buffer[256];
    while (pipe && fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    const int status = pipe ? pclose(pipe) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Writes the description into the scratch folder and runs the tool on it.
class LevelWrite : public ::testing::Test
{
protected:
    void SetUp() override { mFolder = testsupport::scratchFolder("levelwrite"); }
    void TearDown() override { fs::remove_all(mFolder); }

    ToolRun write(const std::string& description, const std::string& name = "tiny")
    {
        const fs::path path = mFolder / (name + ".level.json");
        std::ofstream(path, std::ios::binary) << description;
        return runTool(path, level(name));
    }
    fs::path level(const std::string& name = "tiny") const { return mFolder / (name + ".lvl"); }
    fs::path side(const std::string& suffix, const std::string& name = "tiny") const
    {
        return mFolder / (name + suffix);
    }

    fs::path mFolder;
};

// ---- Bytes laid out by hand: little-endian words, strings and data padded with zeros to 4 bytes.

struct Layout
{
    Bytes bytes;

    Layout& u32(uint32_t v)
    {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(uint8_t(v >> shift));
        return *this;
    }
    Layout& i32(int32_t v) { return u32(uint32_t(v)); }
    Layout& f32(float f)
    {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return u32(v);
    }
    Layout& text(const std::string& s)
    {
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
    Layout& raw(const Bytes& data)
    {
        bytes.insert(bytes.end(), data.begin(), data.end());
        while (bytes.size() % 4)
            bytes.push_back(0);
        return *this;
    }
    Layout& chunk(const char* id, const Layout& payload)
    {
        bytes.insert(bytes.end(), id, id + 4);
        u32(uint32_t(payload.bytes.size()));
        bytes.insert(bytes.end(), payload.bytes.begin(), payload.bytes.end());
        return *this;
    }
};

// ---- Reading the writer's output back: a walk over {id, size, payload} with no reader of the game.

uint32_t wordAt(const Bytes& b, size_t at)
{
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}

float floatAt(const Bytes& b, size_t at)
{
    const uint32_t v = wordAt(b, at);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

/// The chunks of a stream in order, each {id, payload}.
std::vector<std::pair<std::string, Bytes>> chunks(const Bytes& b, size_t from = 0)
{
    std::vector<std::pair<std::string, Bytes>> out;
    size_t at = from;
    while (at + 8 <= b.size())
    {
        const uint32_t size = wordAt(b, at + 4);
        if (at + 8 + size > b.size())
            break;
        out.emplace_back(std::string(b.begin() + at, b.begin() + at + 4),
                         Bytes(b.begin() + at + 8, b.begin() + at + 8 + size));
        at += 8 + size;
    }
    return out;
}

Bytes chunkNamed(const Bytes& stream, const std::string& id, size_t from = 0)
{
    for (auto& [name, payload] : chunks(stream, from))
        if (name == id)
            return payload;
    ADD_FAILURE() << "no chunk " << id;
    return {};
}

/// The terrain's sub-chunks: the COMP payload after its class name.
Bytes terrainChunk(const Bytes& level, const std::string& id)
{
    const Bytes comp = chunkNamed(level, "COMP");
    const size_t name = (std::strlen("cLevelComponent_Heightmap") + 1 + 3) / 4 * 4;
    return chunkNamed(comp, id, name);
}

struct Heightmap
{
    int width = 0, height = 0;
    float cell = 0, minimum = 0, maximum = 0;
    std::vector<float> heights;
    Bytes tiles;

    float at(int col, int row) const { return heights.at(size_t(row) * width + col); }
    uint8_t tile(int col, int row) const { return tiles.at(size_t(row) * (width - 1) + col); }
    /// Sample nearest to a world point.
    float near(float x, float z) const
    {
        return at(int(std::lround(x / cell + (width - 1) / 2.0f)),
                  int(std::lround(z / cell + (height - 1) / 2.0f)));
    }
};

Heightmap readHeightmap(const Bytes& level)
{
    const Bytes h = terrainChunk(level, "HMAP");
    Heightmap map;
    map.width = int(wordAt(h, 0));
    map.height = int(wordAt(h, 4));
    map.cell = floatAt(h, 8);
    map.minimum = floatAt(h, 12);
    map.maximum = floatAt(h, 16);
    const size_t n = size_t(map.width) * map.height;
    for (size_t i = 0; i < n; ++i)
    {
        const unsigned s = h.at(20 + 2 * i) | h.at(21 + 2 * i) << 8;
        map.heights.push_back(map.minimum + (map.maximum - map.minimum) * s / 65534.0f);
    }
    const size_t tilesAt = 20 + (2 * n + 3) / 4 * 4;
    map.tiles.assign(h.begin() + tilesAt, h.begin() + tilesAt + size_t(map.width - 1) * (map.height - 1));
    return map;
}

// A level small enough to lay out by hand: three nodes of two templates (the second template's node
// between the first's), a group, a link, skydome, environment and a 3 x 3 terrain. Strings of 2, 3, 4
// and 9 characters take every amount of padding; the 9 samples take 18 bytes and are padded to 20.
const char* kTinyLevel = R"({
    "environment": "night.env",
    "skydome": { "position": [1.5, -2, 3], "scale": 0.5 },
    "nodes": [
        { "name": "a", "template": "props:Crate", "uid": 4, "position": [1, 2, 3],
          "orientation": [1, 1, -1, -1], "scale": 2, "properties": { "Hp": 250, "abc": "0x1F" } },
        { "name": "b", "template": "B:x", "uid": 9, "orientation": [0.5, 0, 0, 0.5] },
        { "name": "c", "template": "props:Crate", "uid": 7, "position": [-1, 0, 0.25],
          "properties": { "Name": "gate" } }
    ],
    "groups": [ ["c", "b"] ],
    "links": [ { "source": "a", "target": 7, "uid": 12, "event": "OnDeath", "action": "Open",
                 "param": "p", "delay": 1.5, "oneShot": false } ],
    "terrain": {
        "size": 3, "cell": 2,
        "samples": [-10, 30, 10,  10, 10, 10,  30, -10, 10],
        "tiles": [0, 133, 60, 127],
        "water": 1.25, "groundType": 3, "lodStep": 8
    }
})";

TEST_F(LevelWrite, TinyLevelMatchesTheFormatByteForByte)
{
    const ToolRun run = write(kTinyLevel);
    ASSERT_EQ(run.status, 0) << run.output;

    Layout node;
    node.u32(13); // next uid: one past the highest of nodes (9) and links (12)
    node.i32(2).text("props:Crate");
    // {1, 1, -1, -1} over -(1 + 1 + 1 + 1): w is negative, so the sum is negated.
    node.u32(4).f32(1).f32(2).f32(3).f32(-0.25f).f32(-0.25f).f32(0.25f).f32(2);
    node.u32(2).text("Hp").text("250").text("abc").text("0x1F");
    node.u32(7).f32(-1).f32(0).f32(0.25f).f32(0).f32(0).f32(0).f32(1);
    node.u32(1).text("Name").text("gate");
    node.i32(1).text("B:x");
    node.u32(9).f32(0).f32(0).f32(0).f32(0.5f).f32(0).f32(0).f32(1).u32(0);
    node.i32(0);

    Layout group; // file order: a 0, c 1, b 2
    group.u32(2).u32(1).u32(2).u32(0);
    Layout link;
    link.u32(1).i32(0).i32(1).u32(12).text("OnDeath").text("Open").text("p").f32(1.5f).i32(0);
    Layout sky;
    sky.f32(1.5f).f32(-2).f32(3).f32(0.5f);
    Layout env;
    env.text("night.env");

    // Coarse mesh of every 8th sample plus the last: columns and rows 0 and 2, grid-local.
    Layout glod;
    glod.u32(4);
    glod.f32(0).f32(-10).f32(0).f32(4).f32(10).f32(0).f32(0).f32(30).f32(4).f32(4).f32(10).f32(4);
    glod.u32(6).i32(0).i32(2).i32(1).i32(1).i32(2).i32(3);
    // Heights -10 and 30 are the ends of the range; 10 is its middle, 65534 / 2.
    Layout hmap;
    hmap.i32(3).i32(3).f32(2).f32(-10).f32(30);
    hmap.raw(
        {0, 0, 0xFE, 0xFF, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFF, 0x7F, 0xFE, 0xFF, 0, 0, 0xFF, 0x7F});
    hmap.raw({0, 133, 60, 127});
    Layout comp;
    comp.text("cLevelComponent_Heightmap");
    comp.chunk("OGND", Layout().i32(3));
    comp.chunk("GLOD", glod).chunk("HMAP", hmap).chunk("WATR", Layout().f32(1.25f));

    Layout file;
    file.chunk("LVLH", Layout().i32(10));
    file.chunk("NODE", node).chunk("GRUP", group).chunk("LINK", link);
    file.chunk("SKYD", sky).chunk("ENVI", env).chunk("COMP", comp);

    const Bytes written = readFile(level());
    ASSERT_EQ(written.size(), file.bytes.size());
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], file.bytes[i]) << "first difference at byte " << i;
    EXPECT_EQ(written.size() % 4, 0u);
}

TEST_F(LevelWrite, LevelWithoutTerrainHasNoComponentAndNoSideFiles)
{
    const ToolRun run = write(R"({ "nodes": [ { "template": "t" } ] })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Bytes written = readFile(level());
    std::vector<std::string> ids;
    for (auto& [id, payload] : chunks(written))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"LVLH", "NODE", "GRUP", "LINK", "SKYD", "ENVI"}));
    EXPECT_EQ(chunkNamed(written, "ENVI"), Layout().text("default.env").bytes);
    EXPECT_EQ(chunkNamed(written, "SKYD"), Layout().f32(0).f32(0).f32(0).f32(1).bytes);
    EXPECT_FALSE(fs::exists(side("_sun.bin")));
    EXPECT_FALSE(fs::exists(side("_tex0.tga")));
}

TEST_F(LevelWrite, NodesAndLinksWithoutUidsTakeTheFreeOnes)
{
    // Given: 1 and 3 to nodes, 2 to the link. Left out: the second node gets 4, the link 5.
    const ToolRun run = write(R"({
        "nodes": [ { "name": "x", "template": "t", "uid": 3 }, { "name": "y", "template": "t" },
                   { "template": "t", "uid": 1 } ],
        "links": [ { "source": "x", "target": "y" }, { "source": 1, "target": "x", "uid": 2 } ]
    })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Bytes node = chunkNamed(readFile(level()), "NODE");
    EXPECT_EQ(wordAt(node, 0), 6u);
    const size_t firstRecord = 4 + 4 + 4; // next uid, count, "t" padded
    const size_t record = 4 + 7 * 4 + 4;  // uid, transform, no properties
    EXPECT_EQ(wordAt(node, firstRecord), 3u);
    EXPECT_EQ(wordAt(node, firstRecord + record), 4u);
    EXPECT_EQ(wordAt(node, firstRecord + 2 * record), 1u);
    const Bytes link = chunkNamed(readFile(level()), "LINK");
    EXPECT_EQ(link, Layout()
                        .u32(2)
                        .i32(0)
                        .i32(1)
                        .u32(5)
                        .text("")
                        .text("")
                        .text("")
                        .f32(0)
                        .i32(1)
                        .i32(2)
                        .i32(0)
                        .u32(2)
                        .text("")
                        .text("")
                        .text("")
                        .f32(0)
                        .i32(1)
                        .bytes);
}

TEST_F(LevelWrite, HeightmapChunkPadsSamplesAndTilesToWholeWords)
{
    // {width, height}: 2 bytes a sample and 1 a tile, each block padded to 4.
    const struct
    {
        int width, height;
        size_t payload;
    } cases[] = {
        {2, 2, 20 + 8 + 4},  // 8 sample bytes, 1 tile byte
        {3, 3, 20 + 20 + 4}, // 18 sample bytes, 4 tile bytes
        {3, 4, 20 + 24 + 8}, // 24 sample bytes, 6 tile bytes
        {5, 2, 20 + 20 + 4}, // 20 sample bytes, 4 tile bytes
    };
    for (const auto& c : cases)
    {
        const std::string description = "{ \"terrain\": { \"width\": " + std::to_string(c.width) +
                                        ", \"height\": " + std::to_string(c.height) + " } }";
        const ToolRun run = write(description);
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(terrainChunk(readFile(level()), "HMAP").size(), c.payload) << c.width << " x " << c.height;
    }
}

TEST_F(LevelWrite, SunFileHoldsBothMapsAtFourSamplesPerCell)
{
    // A wall one sample wide across a 17 x 3 strip, the sun low in the east: the ground west of the
    // wall lies in its shadow, the ground east of it in the sun, which it meets at 0.2 / |(1, 0.2, 0)|.
    std::string samples;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 17; ++col)
            samples += std::string(samples.empty() ? "" : ", ") + (col == 8 ? "10" : "0");
    const ToolRun run = write(R"({ "terrain": { "width": 17, "height": 3, "cell": 1,
        "sunDirection": [1, 0.2, 0], "samples": [)" +
                              samples + "] } }");
    ASSERT_EQ(run.status, 0) << run.output;

    const Bytes sun = readFile(side("_sun.bin"));
    const size_t across = 4 * 16, down = 4 * 2, n = across * down;
    ASSERT_EQ(sun.size(), 2 * (12 + n));
    EXPECT_EQ(std::string(sun.begin(), sun.begin() + 4), "SUNB");
    EXPECT_EQ(wordAt(sun, 4), across);
    EXPECT_EQ(wordAt(sun, 8), down);
    EXPECT_EQ(std::string(sun.begin() + 12 + n, sun.begin() + 16 + n), "SHDB");
    EXPECT_EQ(wordAt(sun, 16 + n), across);
    EXPECT_EQ(wordAt(sun, 20 + n), down);

    // Sample i lies at x = (i - 32) / 4; the middle row, 4 units either side of the wall.
    const size_t west = 4 * across + (32 - 16), east = 4 * across + (32 + 16);
    const uint8_t* intensity = sun.data() + 12;
    const uint8_t* shadow = sun.data() + 24 + n;
    EXPECT_EQ(shadow[west], 0);
    EXPECT_EQ(shadow[east], 255);
    EXPECT_EQ(intensity[east], std::lround(255 * 0.2 / std::sqrt(1.04)));
    EXPECT_EQ(intensity[west], intensity[east]); // the shadow is not in the intensity map
}

TEST_F(LevelWrite, TexturesShowTheNorthEdgeInTheirFirstRow)
{
    // A 3 x 3 flat terrain under a vertical sun: the southern cells red, the northern ones blue.
    const ToolRun run = write(R"({ "terrain": { "size": 3, "texelsPerCell": 4, "sunDirection": [0, 1, 0],
        "materials": { "red": { "tile": 5, "colour": [200, 0, 0] }, "blue": { "tile": 6, "colour": [0, 0, 200] } },
        "tiles": [5, 5, 6, 6] } })");
    ASSERT_EQ(run.status, 0) << run.output;
    // {file, full colour}: in the sun the whole colour, in shadow the ambient 0.45 of it.
    const struct
    {
        const char* suffix;
        double colour;
    } files[] = {{"_tex1.tga", 200}, {"_tex0.tga", 90}};
    for (const auto& [suffix, colour] : files)
    {
        const Bytes tga = readFile(side(suffix));
        const int w = 8, h = 8;
        ASSERT_EQ(tga.size(), 18u + w * h * 4) << suffix;
        const Bytes header = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 0x28};
        EXPECT_TRUE(std::equal(header.begin(), header.end(), tga.begin())) << suffix;
        // Texels are stored blue, green, red, alpha; the colours carry a grain of a few percent.
        const auto texel = [&](int x, int y) { return tga.data() + 18 + (y * w + x) * 4; };
        EXPECT_NEAR(texel(3, 0)[0], colour, colour * 0.07) << suffix;
        EXPECT_EQ(texel(3, 0)[2], 0) << suffix;
        EXPECT_NEAR(texel(3, h - 1)[2], colour, colour * 0.07) << suffix;
        EXPECT_EQ(texel(3, h - 1)[0], 0) << suffix;
        EXPECT_EQ(texel(3, h - 1)[3], 255) << suffix;
    }
    // Texel by texel, the shade is the ambient share of the sunlit colour.
    const Bytes shade = readFile(side("_tex0.tga")), sun = readFile(side("_tex1.tga"));
    ASSERT_EQ(shade.size(), sun.size());
    for (size_t i = 18; i < sun.size(); i += 4)
        for (size_t channel = 0; channel < 3; ++channel)
            ASSERT_NEAR(shade[i + channel], 0.45 * sun[i + channel], 1.0) << "byte " << i + channel;
}

TEST_F(LevelWrite, RecipeShapesTheGround)
{
    const ToolRun run = write(R"({ "terrain": {
        "size": 65, "cell": 2, "base": 4, "water": -0.5,
        "hills": [ { "x": -40, "z": 40, "radius": 20, "height": 12 } ],
        "lakes": [ { "x": 40, "z": -30, "radius": 16, "depth": 3 } ],
        "flats": [ { "x": -40, "z": -40, "radius": 10, "margin": 6, "height": 1, "material": "sand" } ],
        "roads": [ { "points": [ [-64, 30], [64, 30] ], "width": 6, "material": "asphalt" } ],
        "materials": { "grass": { "tile": 0, "vegetation": 1 }, "sand": { "tile": 1 }, "asphalt": { "tile": 4 } },
        "paint": { "ground": "grass" }, "lodStep": 16 } })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Bytes level = readFile(this->level());
    const Heightmap map = readHeightmap(level);
    ASSERT_EQ(map.width, 65);
    const float step = (map.maximum - map.minimum) / 65534.0f;

    EXPECT_NEAR(map.near(-40, 40), 4 + 12, step);    // the hill's top
    EXPECT_NEAR(map.near(-40, 40 + 20), 4, step);    // its foot
    EXPECT_NEAR(map.near(40, -30), -0.5f - 3, step); // the lake's bottom
    EXPECT_NEAR(map.near(-40, -40), 1, step);        // the flat
    EXPECT_NEAR(map.near(-40 + 10, -40), 1, step);   // to its rim
    EXPECT_NEAR(map.near(0, 0), 4, step);            // untouched ground
    EXPECT_FLOAT_EQ(map.minimum, -3.5f);
    EXPECT_FLOAT_EQ(map.maximum, 16.0f);

    // Cells and their tiles: cell (c, r) has its near left sample at ((c - 32) * 2, (r - 32) * 2).
    const auto tileAt = [&](float x, float z) { return map.tile(int(x / 2 + 32), int(z / 2 + 32)); };
    EXPECT_EQ(tileAt(0, 29), 4);           // on the road
    EXPECT_EQ(tileAt(-40, -40) & 0x7F, 1); // in the flat
    EXPECT_EQ(tileAt(0, 0), 0x80);         // grass, all of it grown
    EXPECT_EQ(tileAt(40, -30), 0);         // grass under the water grows nothing
    EXPECT_EQ(tileAt(-40, -40) & 0x80, 0); // sand was given no vegetation

    // Where the road climbs the hill's flank it is level across its width, at the height under its
    // centre line: 4 + 12 (1 + cos(pi / 2)) / 2 = 10, where the bare flank would run from 8.1 to 11.9.
    EXPECT_NEAR(map.near(-40, 30), 10, step);
    EXPECT_NEAR(map.near(-40, 28), 10, step);
    EXPECT_NEAR(map.near(-40, 32), 10, step);

    // The coarse mesh: samples 0, 16, 32, 48, 64 each way, at the stored heights, grid-local.
    const Bytes glod = terrainChunk(level, "GLOD");
    ASSERT_EQ(wordAt(glod, 0), 25u);
    const size_t v = 4 + (1 * 5 + 2) * 12; // vertex of column 32, row 16
    EXPECT_FLOAT_EQ(floatAt(glod, v), 32 * 2.0f);
    EXPECT_FLOAT_EQ(floatAt(glod, v + 4), map.at(32, 16));
    EXPECT_FLOAT_EQ(floatAt(glod, v + 8), 16 * 2.0f);
    EXPECT_EQ(wordAt(glod, 4 + 25 * 12), 4u * 4 * 6);
}

TEST_F(LevelWrite, FaultyDescriptionsAreRefusedAndWriteNothing)
{
    const struct
    {
        const char* description;
        const char* message;
    } cases[] = {
        {R"({ "nodes": [ { "template": "t", "scael": 2 } ] })", "unknown key \"scael\""},
        {R"({ "nodes": [ { "name": "x" } ] })", "needs a \"template\""},
        {R"({ "nodes": [ { "template": "t", "orientation": [0, 0, 0, 0] } ] })", "zero quaternion"},
        {R"({ "nodes": [ { "template": "t", "uid": 2 }, { "template": "u", "uid": 2 } ] })", "given twice"},
        {R"({ "nodes": [ { "template": "t", "name": "x" } ], "links": [ { "source": "x", "target": "y" } ] })",
         "no node named \"y\""},
        {R"({ "nodes": [ { "template": "t" } ], "groups": [ [ 5 ] ] })", "no node with uid 5"},
        {R"({ "nodes": [ { "template": "t", "uid": 4294967295 } ] })", "uids run up to 4294967294"},
        {R"({ "terrain": { "size": 3, "samples": [1, 2, 3] } })", "expected width x height = 9"},
        {R"({ "terrain": { "size": 3, "tiles": [1, 2, 3, 300] } })", "tile bytes from 0 to 255"},
        {R"({ "terrain": { "size": 1 } })", "from 2 to"},
        {R"({ "terrain": { "paint": { "ground": "mud" } } })", "no material \"mud\""},
        {R"({ "terrain": { "sunDirection": [1, -1, 0] } })", "above the horizon"},
        {R"({ "terrain": { "image": { "file": "missing.png" } } })", "cannot read the height picture"},
        {R"({ "terrain": { "size": 4097, "texelsPerCell": 3 } })", "wider than 8192 texels"},
        {R"({ "terrain": { "minimap": { "widht": 64 } } })", "unknown key \"widht\""},
        {R"({ "terrain": { "minimap": { "width": 8 } } })", "from 16 to 8192"},
        {R"({ "terrain": { "minimap": { "water": [0, 300, 0] } } })", "from 0 to 255"},
        {R"({ "terrain": { "minimap": { "waterOpacity": 1.5 } } })", "from 0 to 1"},
        {R"({ "terrain": { "ramps": [ { "x": 0, "length": 0 } ] } })", "length and width must be above 0"},
        {R"({ "nodes": [ )", "line"},
    };
    for (const auto& c : cases)
    {
        const ToolRun run = write(c.description);
        EXPECT_EQ(run.status, 1) << c.description;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.description << "\n" << run.output;
        EXPECT_FALSE(fs::exists(level())) << c.description;
        EXPECT_FALSE(fs::exists(side("_sun.bin"))) << c.description;
    }
}

TEST_F(LevelWrite, RampRisesToItsLipAndDropsBehindIt)
{
    // On flat ground at 0: a ramp climbing north from (0, -40) and one climbing east from (-40, 20),
    // each 20 long, 6 wide with sides that fall back over 2, rising to 4 at the lip.
    const ToolRun run = write(R"({ "terrain": { "size": 65, "cell": 2, "ramps": [
        { "x": 0, "z": -40, "yaw": 0, "length": 20, "width": 6, "height": 4, "margin": 2 },
        { "x": -40, "z": 20, "yaw": 90, "length": 20, "width": 6, "height": 4, "margin": 2 } ] } })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Heightmap map = readHeightmap(readFile(level()));
    const float step = (map.maximum - map.minimum) / 65534.0f;
    const struct
    {
        float x, z, height;
    } samples[] = {
        {0, -40, 0},  {0, -30, 2},  {0, -20, 4},  {0, -18, 0}, // the foot, halfway, the lip, behind it
        {2, -30, 2},  {4, -30, 1},  {6, -30, 0},  {0, -42, 0}, // across: full, half way down the side, off it
        {-30, 20, 2}, {-20, 20, 4}, {-30, 24, 1}, {-18, 20, 0}, // the second ramp climbs along x
    };
    for (const auto& sample : samples)
        EXPECT_NEAR(map.near(sample.x, sample.z), sample.height, step) << sample.x << ", " << sample.z;
}

/// The minimap picture as the level writer wrote it: RGBA rows from the top.
struct Picture
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* at(int x, int y) const { return rgba.data() + (size_t(y) * width + x) * 4; }
};

Picture readPicture(const fs::path& path)
{
    Picture picture;
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (pixels)
        picture.rgba.assign(pixels, pixels + size_t(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

TEST_F(LevelWrite, MinimapShowsTheNearEdgeAtTheTopInTheTerrainsProportions)
{
    // 4 x 2 cells of 2 units (8 x 4 across) under a vertical sun: the southern row red with a white
    // cell at its east end, the northern row green. Without a "minimap" key no picture is written.
    const char* terrain = R"({ "terrain": { "width": 5, "height": 3, "sunDirection": [0, 1, 0], %s
        "materials": { "red": { "tile": 5, "colour": [200, 0, 0] }, "green": { "tile": 6, "colour": [0, 200, 0] },
                       "white": { "tile": 7, "colour": [200, 200, 200] } },
        "tiles": [5, 5, 5, 7,  6, 6, 6, 6] } })";
    char text[1024];
    std::snprintf(text, sizeof(text), terrain, "");
    ASSERT_EQ(write(text).status, 0);
    EXPECT_FALSE(fs::exists(side("_minimap.png")));

    std::snprintf(text, sizeof(text), terrain, R"("minimap": { "width": 64 },)");
    const ToolRun run = write(text);
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture picture = readPicture(side("_minimap.png"));
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 32);
    // Pixel (x, y) shows the world at ((x + 0.5) / 8 - 4, (y + 0.5) / 8 - 2); the pixels below lie
    // well inside their cells, away from the blend between neighbours. The colours carry a grain of
    // a few percent.
    const struct
    {
        int x, y;
        int red, green, blue;
    } pixels[] = {
        {23, 3, 200, 0, 0},     // south-west of the middle: red, at the top
        {61, 3, 200, 200, 200}, // the east end of the southern row: white, at the right
        {23, 28, 0, 200, 0},    // north: green, at the bottom
        {0, 0, 26, 16, 22},     // the frame
        {63, 31, 26, 16, 22},
    };
    for (const auto& p : pixels)
    {
        const uint8_t* at = picture.at(p.x, p.y);
        EXPECT_NEAR(at[0], p.red, 14) << p.x << ", " << p.y;
        EXPECT_NEAR(at[1], p.green, 14) << p.x << ", " << p.y;
        EXPECT_NEAR(at[2], p.blue, 14) << p.x << ", " << p.y;
        EXPECT_EQ(at[3], 255);
    }
}

TEST_F(LevelWrite, MinimapCoversTheWaterAndDrawsItsShoreAndContours)
{
    // Ground rising evenly from -2 at the south edge to 2 at the north one, all of it grey: the water
    // (at -0.5) covers the south, and contour lines every 1 cross the dry ground at heights 0 and 1.
    // Under a vertical sun the slope's light is the same everywhere.
    const ToolRun run = write(R"({ "terrain": { "width": 5, "height": 3, "sunDirection": [0, 1, 0],
        "samples": [-2, -2, -2, -2, -2,  0, 0, 0, 0, 0,  2, 2, 2, 2, 2],
        "materials": { "grey": { "tile": 1, "colour": [100, 100, 100] } }, "paint": { "ground": "grey" },
        "minimap": { "width": 64, "water": [0, 0, 200], "waterOpacity": 0.5, "contours": 1 } } })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Picture picture = readPicture(side("_minimap.png"));
    ASSERT_EQ(picture.height, 32);
    // Down column 23, pixel row y shows z = (y + 0.5) / 8 - 2, which is also the height there.
    const auto row = [&](int y) { return picture.at(23, y); };
    // Dry ground keeps its grey.
    EXPECT_EQ(row(28)[0], row(28)[1]);
    EXPECT_EQ(row(28)[2], row(28)[1]);
    // Under water (row 4, height -1.44) the ground shows through half the water's blue.
    EXPECT_EQ(row(4)[0], row(4)[1]);
    EXPECT_NEAR(row(4)[2] - row(4)[0], 100, 2);
    // The last wet row before the shore (height -0.56) is the shore line, in a dark shade of the water.
    EXPECT_EQ(row(11)[0], 0);
    EXPECT_EQ(row(11)[1], 0);
    EXPECT_NEAR(row(11)[2], 0.55 * 200, 1);
    EXPECT_NE(row(12)[0], 0);
    // A contour is the last row below its height (rows 15 and 23), darker than the row after it;
    // the rows between carry none, and none is drawn under the water.
    const auto darker = [&](int y) { return row(y)[1] < 0.9 * row(y + 1)[1]; };
    EXPECT_TRUE(darker(15));
    EXPECT_TRUE(darker(23));
    for (int y : {6, 7, 13, 19, 21, 26})
        EXPECT_FALSE(darker(y)) << y;
}

TEST_F(LevelWrite, GreyscalePictureIsStretchedOverTheGridNorthUp)
{
    // 2 x 2 grey levels, the top row north: stretched over 3 x 3 samples, the corners take the
    // picture's corners and the middle their mean; black is -4 and white 6.
    const unsigned char grey[] = {0, 255, 51, 102};
    ASSERT_NE(stbi_write_png((mFolder / "ground.png").string().c_str(), 2, 2, 1, grey, 2), 0);
    const ToolRun run =
        write(R"({ "terrain": { "size": 3, "image": { "file": "ground.png", "low": -4, "high": 6 } } })");
    ASSERT_EQ(run.status, 0) << run.output;
    const Heightmap map = readHeightmap(readFile(level()));
    const float step = 10.0f / 65534;
    EXPECT_NEAR(map.at(0, 2), -4, step);
    EXPECT_NEAR(map.at(2, 2), 6, step);
    EXPECT_NEAR(map.at(0, 0), -4 + 10 * 51 / 255.0f, step);
    EXPECT_NEAR(map.at(2, 0), -4 + 10 * 102 / 255.0f, step);
    EXPECT_NEAR(map.at(1, 1), -4 + 10 * (0 + 255 + 51 + 102) / 4 / 255.0f, step);
    EXPECT_NEAR(map.at(1, 2), -4 + 10 * 127.5f / 255.0f, step);
}

TEST(LevelWriteBuild, TestGroundIsWrittenIntoTheBuildsLevelsFolder)
{
    const fs::path folder = fs::path(DT_BINARY_DIR) / "levels";
    const Bytes level = readFile(folder / "testground.lvl");
    ASSERT_FALSE(level.empty());
    const Heightmap map = readHeightmap(level);
    EXPECT_EQ(map.width, 257);
    EXPECT_EQ(map.height, 257);
    EXPECT_EQ(fs::file_size(folder / "testground_sun.bin"), 2 * (12 + 1024u * 1024u));
    EXPECT_EQ(fs::file_size(folder / "testground_tex0.tga"), 18 + 512u * 512u * 4);
    EXPECT_EQ(fs::file_size(folder / "testground_tex1.tga"), 18 + 512u * 512u * 4);
    // Its lake lies below the water, its hills rise well above it.
    const float water = floatAt(terrainChunk(level, "WATR"), 0);
    EXPECT_LT(map.near(70, 30), water);
    EXPECT_GT(map.near(-140, 120), water + 30);
}

} // namespace
