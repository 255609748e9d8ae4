#pragma once

#include <cstddef>
#include <cstdint>

namespace Tovk
{

/// Austin Appleby's 32-bit MurmurHash2A (the incremental form of MurmurHash2, mixing in the length
/// last), as the renderer's base library computes it: cache keys stay the same across the engine.
uint32_t murmurHash2A(const void* data, size_t size, uint32_t seed = 0);

} // namespace Tovk
