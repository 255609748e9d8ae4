#pragma once

#include <cstddef>
#include <cstdint>

namespace platform
{

/// Austin Appleby's 32-bit MurmurHash2A (the incremental form of MurmurHash2, mixing in the length
/// last). The one implementation behind the graphics layer's program ids and the engine's cache keys.
uint32_t murmurHash2A(const void* data, size_t size, uint32_t seed = 0);

} // namespace platform
