/*
 * Renders one camera frame into an offscreen texture, copies the pixels to memory and offers them
 * for lookup or as a PNG file. The pixels stay in the bottom-up order of the read; only the
 * written file is flipped.
 */
#include "Support/CameraPicture.h"

#include "Core/render/cRenderNodeCamera.h"
#include "Core/render/cRenderResource.h"
#include "Platform/bgfx/bgfx.h"
#include "r3d-bgfx/r3d.h"

#include <gtest/gtest.h>

// The writer's functions stay private to this file: test programs that write pictures of their own
// carry their own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>

namespace testsupport
{

namespace
{
/// A colour target that can be read back.
constexpr int kRenderTargetFlags = 0x20 | 0x200;
} // namespace

std::array<int, 4> CameraPicture::at(int x, int y) const
{
    // Row 0 is the bottom one. In a picture 10 pixels wide, (3, 2) starts at byte (2 x 10 + 3) x 4
    // = 92. The caller keeps x and y inside the picture.
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void CameraPicture::writePng(const std::string& name, bool opaque) const
{
    const std::filesystem::path dir = std::filesystem::path(DT_BINARY_DIR) / "Tests" / "pictures";
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = size_t(width) * 4;
    // PNG rows run from the top, so with a height of 4 row 0 is copied to row 3.
    for (int y = 0; y < height; ++y)
        std::copy(rgba.begin() + long(size_t(y) * row), rgba.begin() + long(size_t(y + 1) * row),
                  flipped.begin() + long(size_t(height - 1 - y) * row));
    // Only the flipped copy is changed; at() still returns the alpha that was read.
    if (opaque)
        for (size_t i = 3; i < flipped.size(); i += 4)
            flipped[i] = 255;
    stbi_write_png((dir / (name + ".png")).string().c_str(), width, height, 4, flipped.data(), int(row));
}

CameraPicture drawCamera(Tovk::cRenderNodeCamera& camera, const char* targetName, int width, int height)
{
    const int target = r3dCreateTexture(targetName, width, height, 1, 1, kRenderTargetFlags, nullptr);
    const Tovk::cRenderResTexture texture(target);
    camera.setOutputTexture(&texture);
    camera.setViewport(0.0f, 0.0f, float(width), float(height));
    camera.render();
    r3dFinalizeFrame();
    CameraPicture picture;
    // The buffer gets its full size first, because the read is handed its length in bytes.
    picture.rgba.resize(size_t(width) * size_t(height) * 4);
    int format = 0;
    // A failed read marks the test as failed but does not stop it.
    EXPECT_TRUE(r3dReadTexture(target, 0, &picture.width, &picture.height, &format, picture.rgba.data(),
                               int(picture.rgba.size())));
    bgfx::frame();
    bgfx::frame();
    // The camera was given the address of a local texture, so it is reset before that goes out of
    // scope.
    camera.setOutputTexture(nullptr);
    return picture;
}

} // namespace testsupport
