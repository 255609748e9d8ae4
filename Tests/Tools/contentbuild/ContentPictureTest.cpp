// Pictures as the content builder draws them: at the size the SVG names, with straight alpha, the right
// way up in PNG and TGA alike, and sheets with each picture in its own cell.

#include "ContentBuildFixture.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <array>

namespace
{

using namespace contentbuildtest;

/// Left half opaque dusk orange, right half the same at half opacity.
const char* const kHalf = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2">
<rect x="0" y="0" width="2" height="2" fill="#e0702a"/>
<rect x="2" y="0" width="2" height="2" fill="#e0702a" fill-opacity="0.5"/></svg>)";
/// One opaque white pixel in the top left corner; the rest clear.
const char* const kCorner = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">
<rect x="0" y="0" width="1" height="1" fill="#ffffff"/></svg>)";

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

void expectPixel(const sImage& image, int x, int y, std::array<int, 4> expected, const std::string& what)
{
    const std::array<int, 4> got = image.at(x, y);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(got[c], expected[c], 2) << what << " at (" << x << ", " << y << ") channel " << c;
}

TEST(ContentPicture, SvgIsDrawnAtItsSizeWithStraightAlphaTheRightWayUp)
{
    ContentFolders folders("content-picture");
    folders.write("gui/images/half.svg", kHalf);
    folders.write("particles/corner.tga.svg", kCorner);
    folders.write("gui/images/pair.sheet", "cell 4 4\ncolumns 2\npicture half.svg\npicture half.svg\n");
    folders.write("gui/images/column.tga.sheet", "cell 4 4\ncolumns 1\npicture half.svg\npicture half.svg\n");
    const sToolRun run = folders.build();
    ASSERT_EQ(run.status, 0) << run.output;

    const std::array<int, 4> orange = {0xe0, 0x70, 0x2a, 255};
    const std::array<int, 4> halfOrange = {0xe0, 0x70, 0x2a, 128}; // not darkened by the alpha
    const sImage half = decode(readBytes(folders.built / "images/half.png"));
    ASSERT_EQ(half.width, 4);
    ASSERT_EQ(half.height, 2);
    expectPixel(half, 0, 1, orange, "half.png");
    expectPixel(half, 3, 0, halfOrange, "half.png");

    const Bytes cornerFile = readBytes(folders.built / "particles/corner.tga");
    ASSERT_EQ(cornerFile.size(), 18u + 4 * 4 * 4);
    EXPECT_EQ(cornerFile[2], 2); // uncompressed true colour
    EXPECT_EQ(cornerFile[16], 32);
    EXPECT_EQ(cornerFile[17], 8); // eight bits of alpha, rows from the bottom
    const sImage corner = decode(cornerFile);
    ASSERT_EQ(corner.width, 4);
    expectPixel(corner, 0, 0, {255, 255, 255, 255}, "corner.tga");
    // Clear pixels take the colour of the nearest visible one, so filtering never blends in black.
    expectPixel(corner, 3, 3, {255, 255, 255, 0}, "corner.tga");

    const sImage pair = decode(readBytes(folders.built / "images/pair.png"));
    ASSERT_EQ(pair.width, 8);
    ASSERT_EQ(pair.height, 4);
    for (int cell = 0; cell < 2; ++cell)
    {
        expectPixel(pair, 4 * cell, 0, orange, "pair.png");
        expectPixel(pair, 4 * cell + 3, 1, halfOrange, "pair.png");
        EXPECT_EQ(pair.at(4 * cell, 3)[3], 0) << "below the picture the cell stays clear";
    }
    const sImage column = decode(readBytes(folders.built / "images/column.tga"));
    ASSERT_EQ(column.width, 4);
    ASSERT_EQ(column.height, 8);
    expectPixel(column, 0, 4, orange, "column.tga");
    EXPECT_EQ(column.at(0, 2)[3], 0);
}

} // namespace
