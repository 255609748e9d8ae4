#include "Screenshot.h"

#include <GLES2/gl2.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace launcher
{
namespace
{

constexpr int kChannels = 4;

/// GL's rows run bottom-up, a PNG's top-down.
void flipRows(std::vector<uint8_t>& pixels, int width, int height)
{
    size_t stride = static_cast<size_t>(width) * kChannels;
    std::vector<uint8_t> row(stride);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
    {
        uint8_t* upper = pixels.data() + static_cast<size_t>(top) * stride;
        uint8_t* lower = pixels.data() + static_cast<size_t>(bottom) * stride;
        std::memcpy(row.data(), upper, stride);
        std::memcpy(upper, lower, stride);
        std::memcpy(lower, row.data(), stride);
    }
}

} // namespace

bool writeScreenshot(const std::string& path, int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0)
    {
        error = "the window has no pixels to write";
        return false;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * kChannels);
    // Errors the game left behind are not this read's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    // The game may leave another frame buffer bound or another pack alignment set; read the
    // window's own pixels and give the game its state back.
    GLint framebuffer = 0;
    GLint alignment = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    GLenum glError = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (glError != GL_NO_ERROR)
    {
        error = "cannot read the frame (GL error " + std::to_string(glError) + ")";
        return false;
    }
    flipRows(pixels, width, height);
    if (!stbi_write_png(path.c_str(), width, height, kChannels, pixels.data(), width * kChannels))
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

} // namespace launcher
