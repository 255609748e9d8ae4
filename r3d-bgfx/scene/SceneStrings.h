#pragma once
// Strings shared by the 3D layer: what string getters return for nothing, and the pool the flat
// interface converts NUL-terminated arguments into.

#include <string>

namespace r3dBgfx
{

extern const char* const emptyCString;
extern const std::string emptyString;
constexpr int kStrPoolSize = 4;
extern std::string strPool[kStrPoolSize];

} // namespace r3dBgfx
