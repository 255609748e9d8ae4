// Textures made from descriptions: rectangles and their repeats laid tile by tile and mixed by their
// opacity into the channels they name, noise that wraps at its tile's edges, the same bytes from the
// same description, and a faulty description named with its line.

#include "ContentBuildFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>
#include <cstdlib>

namespace
{

using namespace contentbuildtest;

struct sImage
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    std::array<int, 4> at(int x, int y) const
    {
        const uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

sImage decode(const Bytes& bytes)
{
    sImage image;
    int channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &image.width, &image.height, &channels, 4);
    if (pixels)
        image.rgba.assign(pixels, pixels + std::size_t(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

/// The texture a description makes, built in a folder of its own.
Bytes made(const std::string& name, const std::string& description)
{
    ContentFolders folders("content-texture-" + name);
    folders.write("textures/" + name + ".texture", description);
    const sToolRun run = folders.build();
    EXPECT_EQ(run.status, 0) << run.output;
    return readBytes(folders.built / "textures" / (name + ".png"));
}

TEST(ContentTexture, RectanglesRepeatInEveryTileMixedIntoTheirChannels)
{
    ContentFolders folders("content-texture-rects");
    // Two rows of two 4 x 4 tiles. Each tile: a red dot every two rows in its second column, a green bar
    // three wide from its last column that stops at the tile's edge; over the whole picture a white
    // square at half opacity into red and green only.
    folders.write("levels/grid.tga.texture", "size 8 8   # tiles of 4\n"
                                             "area 0 0 8 8 tiles 2 2\n"
                                             "rect 1 0 1 1 ff0000 every 0 2\n"
                                             "rect 3 3 3 1 00ff00\n"
                                             "area 6 6 2 2\n"
                                             "rect 0 0 2 2 20406080\n"
                                             "rect 1 1 1 1 ffffff opacity 0.5 channels rg\n");
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;

    const Bytes file = readBytes(folders.built / "levels/grid.tga");
    ASSERT_EQ(file.size(), 18u + 8 * 8 * 4);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 32);
    const sImage image = decode(file);
    ASSERT_EQ(image.width, 8);
    ASSERT_EQ(image.height, 8);

    const std::array<int, 4> clear = {0, 0, 0, 0};
    const std::array<int, 4> red = {255, 0, 0, 255};
    const std::array<int, 4> green = {0, 255, 0, 255};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            std::array<int, 4> expected = clear;
            if (x % 4 == 1 && y % 2 == 0)
                expected = red;
            if (x % 4 == 3 && y % 4 == 3)
                expected = green; // the bar's other two pixels would lie in the next tile
            if (x >= 6 && y >= 6)
                expected = {0x20, 0x40, 0x60, 0x80};
            if (x == 7 && y == 7)
                // Half way from 0x20 and 0x40 to 0xff: (32 + 255) / 2 = 143.5 and (64 + 255) / 2 = 159.5,
                // rounded up; blue and alpha untouched.
                expected = {144, 160, 0x60, 0x80};
            EXPECT_EQ(image.at(x, y), expected) << "at (" << x << ", " << y << ")";
        }
}

TEST(ContentTexture, NoiseFollowsItsRampAndWrapsAtTheTileEdges)
{
    // A ramp of one colour gives that colour wherever the noise lies.
    const sImage flat = decode(made("flat", "size 16 8\nnoise cells 4 octaves 3 seed 5 ramp 0.5 336699\n"));
    ASSERT_EQ(flat.width, 16);
    ASSERT_EQ(flat.height, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(flat.at(x, y), (std::array<int, 4>{0x33, 0x66, 0x99, 255})) << x << ", " << y;

    // Black to white through the noise into red alone, over an opaque blue ground.
    const sImage grey = decode(made("grey", "size 64 64\n"
                                            "rect 0 0 64 64 0000ff\n"
                                            "noise cells 4 seed 3 channels r ramp 0 000000 1 ffffff\n"));
    ASSERT_EQ(grey.width, 64);
    int lowest = 255;
    int highest = 0;
    int steepest = 0; // between neighbours inside the tile, across and down
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const std::array<int, 4> p = grey.at(x, y);
            ASSERT_EQ(p[1], 0);
            ASSERT_EQ(p[2], 255);
            ASSERT_EQ(p[3], 255);
            lowest = std::min(lowest, p[0]);
            highest = std::max(highest, p[0]);
            if (x > 0)
                steepest = std::max(steepest, std::abs(p[0] - grey.at(x - 1, y)[0]));
            if (y > 0)
                steepest = std::max(steepest, std::abs(p[0] - grey.at(x, y - 1)[0]));
        }
    EXPECT_GT(highest - lowest, 64) << "the noise spreads over the ramp";
    ASSERT_GT(steepest, 0);
    // Laid side by side, the last column leads into the first and the last row into the first as any
    // two neighbours inside do.
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_LE(std::abs(grey.at(63, i)[0] - grey.at(0, i)[0]), steepest) << "row " << i;
        EXPECT_LE(std::abs(grey.at(i, 63)[0] - grey.at(i, 0)[0]), steepest) << "column " << i;
    }
}

TEST(ContentTexture, SameDescriptionSameBytesAndEachSeedItsOwn)
{
    const std::string description = "size 32 32\narea 0 0 32 32 tiles 2 1\n"
                                    "noise cells 4 octaves 2 seed 9 ramp 0 000000 1 ffffff\n";
    const Bytes first = made("again-a", description);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(made("again-b", description), first);
    std::string reseeded = description;
    reseeded.replace(reseeded.find("seed 9"), 6, "seed 8");
    EXPECT_NE(made("reseeded", reseeded), first);

    // The two tiles get noise of their own.
    const sImage image = decode(first);
    ASSERT_EQ(image.width, 32);
    int differing = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x)
            differing += image.at(x, y) != image.at(x + 16, y);
    EXPECT_GT(differing, 16 * 32 / 2);
}

TEST(ContentTexture, FaultyDescriptionIsNamedWithItsLine)
{
    ContentFolders folders("content-texture-faulty");
    struct sFault
    {
        const char* text;
        const char* reason;
    };
    const sFault faults[] = {
        {"noise cells 4 ramp 0 ffffff\n", "line 1: the size comes first"},
        {"# nothing but a comment\n", "the texture has no size"},
        {"size 0 8\n", "line 1: size wants a width and a height"},
        {"size 8 8\nsize 8 8\n", "line 2: the size is given twice"},
        {"size 8 8\narea 4 0 5 8\n", "line 2: area wants X Y WIDTH HEIGHT inside the picture"},
        {"size 8 8\narea 0 0 8 8 tiles 3 1\n", "line 2: the area's tiles must divide it"},
        {"size 8 8\nnoise octaves 2 ramp 0 ffffff\n", "line 2: noise wants its cells"},
        {"size 8 8\nnoise cells 2 octaves 9 ramp 0 ffffff\n", "line 2: noise does not take \"octaves\""},
        {"size 8 8\nnoise cells 2 ramp\n", "line 2: noise wants a ramp"},
        {"size 8 8\nnoise cells 2 ramp 0.8 ffffff 0.2 000000\n", "line 2: the ramp's positions must rise"},
        {"size 8 8\nnoise cells 2 ramp 0 fffff\n", "line 2: a ramp is pairs"},
        {"size 8 8\nrect 8 0 1 1 ffffff\n", "line 2: rect wants X Y WIDTH HEIGHT starting inside its tile"},
        {"size 8 8\nrect 0 0 1 1 ffffff channels rgbx\n", "line 2: rect does not take \"channels\""},
        {"size 8 8\nrect 0 0 1 1 ffffff opacity 2\n", "line 2: rect does not take \"opacity\""},
        {"size 8 8\nblur 2\n", "line 2: unknown statement \"blur\""},
    };
    for (const sFault& fault : faults)
    {
        folders.write("levels/wrong.texture", fault.text);
        const sToolRun run = folders.build();
        EXPECT_EQ(run.status, 1) << fault.text;
        const std::string expected =
            (folders.content / "levels/wrong.texture").string() + ": " + fault.reason;
        EXPECT_NE(run.output.find(expected), std::string::npos) << fault.text << "\n" << run.output;
        EXPECT_FALSE(fs::exists(folders.built / "levels/wrong.png")) << fault.text;
    }
}

} // namespace
