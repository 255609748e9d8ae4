#pragma once
// The frame that was just drawn, written as a PNG file.

#include <string>

namespace launcher
{

/// Reads the back buffer (width x height pixels, RGBA) and writes it top row first; false with
/// error filled when the pixels cannot be read or the file cannot be written.
bool writeScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace launcher
