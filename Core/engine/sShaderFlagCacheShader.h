#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovk
{

/// One shader of the shader-flag cache and the flag combinations to prepare for it.
struct sShaderFlagCacheShader
{
    std::string name;
    std::vector<uint64_t> combinations;
};

} // namespace Tovk
