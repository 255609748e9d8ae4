#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovk
{
class cRenderNodeCamera;
}

namespace testsupport
{

/// What a camera drew into a texture of its own, read back: four bytes a pixel, rows from the bottom.
struct CameraPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    /// The pixel's red, green, blue and alpha.
    std::array<int, 4> at(int x, int y) const;
    /// Writes it top row first as <build>/Tests/pictures/<name>.png, for a look; `opaque` writes every
    /// pixel opaque, so that the file shows what the camera saw where a sky marks its pixels with alpha 0.
    void writePng(const std::string& name, bool opaque = false) const;
};

/// Draws one frame of the camera into a width x height render target named `targetName` and reads it
/// back; the camera draws to the screen again afterwards.
CameraPicture drawCamera(Tovk::cRenderNodeCamera& camera, const char* targetName, int width, int height);

} // namespace testsupport
