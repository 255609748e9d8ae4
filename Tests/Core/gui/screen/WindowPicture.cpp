/*
 * Turns a window's bottom-up RGBA pixels into the top-down rows a PNG holds and writes them below
 * the build folder, failing the calling test if the write fails.
 */
#include "WindowPicture.h"

#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

namespace screentest
{

void writePicture(const std::string& name, const std::vector<uint8_t>& pixels, int width, int height)
{
    const std::filesystem::path folder = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(folder);
    std::vector<uint8_t> topDown(pixels.size());
    const size_t row = size_t(width) * 4;
    // The window's last row comes first: with height 3, y = 0 copies row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + long(size_t(height - 1 - y) * row), row,
                    topDown.begin() + long(size_t(y) * row));
    EXPECT_TRUE(stbi_write_png((folder / (name + ".png")).string().c_str(), width, height, 4, topDown.data(),
                               int(row)));
}

} // namespace screentest
