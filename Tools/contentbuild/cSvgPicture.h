#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A picture rendered from SVG at the size its root element names (width and height in pixels),
/// as straight (not premultiplied) RGBA rows from the top.
struct sPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

/// Renders SVG text; false with `error` when it does not parse or names no size.
bool renderSvg(const std::string& text, sPicture* picture, std::string* error);

/// The picture as a PNG file.
std::vector<uint8_t> pngFile(const sPicture& picture);
/// The picture as an uncompressed 32-bit TGA file (rows from the bottom, 8 bits of alpha).
std::vector<uint8_t> tgaFile(const sPicture& picture);
