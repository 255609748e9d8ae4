#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace screentest
{

/// Keeps a window's pixels (rows from the bottom) as <build>/Tests/pictures/name.png, for a look by eye.
void writePicture(const std::string& name, const std::vector<uint8_t>& pixels, int width, int height);

} // namespace screentest
