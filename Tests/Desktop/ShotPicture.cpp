/*
 * Loads a screenshot into RGB bytes and derives the figures that tests compare: colour count, mean
 * brightness and share of changed pixels. A failed load shows only as an empty pixel buffer, which
 * the measurements turn into fixed results instead of errors. expectStage adds the test
 * expectations on top.
 */
#include "ShotPicture.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <set>

namespace launchertest
{

ShotPicture::ShotPicture(const std::filesystem::path& path, int width, int height)
{
    int loadedWidth = 0;
    int loadedHeight = 0;
    int channels = 0;
    // The final 3 makes stb_image deliver RGB whatever the file holds, matching the three-byte
    // stride used throughout.
    stbi_uc* data = stbi_load(path.c_str(), &loadedWidth, &loadedHeight, &channels, 3);
    if (!data)
        return;
    if (loadedWidth == width && loadedHeight == height)
    {
        mWidth = width;
        mHeight = height;
        mPixels.assign(data, data + size_t(width) * size_t(height) * 3);
    }
    stbi_image_free(data);
}

size_t ShotPicture::distinctColours() const
{
    std::set<uint32_t> colours;
    // Each pixel packs into one 24-bit key: 255, 128, 0 becomes 0xFF8000.
    for (size_t i = 0; i < mPixels.size(); i += 3)
        colours.insert(uint32_t(mPixels[i]) << 16 | uint32_t(mPixels[i + 1]) << 8 | mPixels[i + 2]);
    return colours.size();
}

double ShotPicture::brightness(const Box& box) const
{
    if (!loaded())
        return 0.0;
    double sum = 0.0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            for (int c = 0; c < 3; ++c)
                sum += at(x, y, c);
    // The box must cover at least one pixel and lie within the picture, since its area is the
    // divisor.
    return sum / (3.0 * (box.x1 - box.x0) * (box.y1 - box.y0));
}

double ShotPicture::differenceFrom(const ShotPicture& other, const Box& box, int tolerance) const
{
    // Counting as wholly different keeps an absent shot from passing a "less than" comparison.
    if (!loaded() || !other.loaded() || mWidth != other.mWidth || mHeight != other.mHeight)
        return 1.0;
    size_t differing = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(at(x, y, c)) - int(other.at(x, y, c))) > tolerance)
                {
                    ++differing;
                    // Leaves the channel loop only, so a pixel counts once: 25 changed pixels in a
                    // 10x10 box give 0.25.
                    break;
                }
    return double(differing) / double((box.x1 - box.x0) * (box.y1 - box.y0));
}

ShotPicture expectStage(const std::filesystem::path& path, int width, int height, const std::string& name)
{
    ShotPicture picture(path, width, height);
    EXPECT_TRUE(picture.loaded()) << name;
    // The expectation above does not stop the function; this spares an unloaded shot a second
    // failure.
    if (picture.loaded())
    {
        EXPECT_GE(picture.distinctColours(), kMinDistinctColours) << name;
    }
    return picture;
}

} // namespace launchertest
