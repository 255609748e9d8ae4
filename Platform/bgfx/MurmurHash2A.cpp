#include "Platform/bgfx/bgfx.h"

#include <cstring>

namespace bx
{

namespace
{
constexpr uint32_t kMultiply = 0x5bd1e995;
constexpr int kShift = 24;

void mix(uint32_t& hash, uint32_t k)
{
    k *= kMultiply;
    k ^= k >> kShift;
    k *= kMultiply;
    hash *= kMultiply;
    hash ^= k;
}
} // namespace

uint32_t hashMurmur2A(const void* data, uint32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t hash = 0;
    uint32_t length = size;
    while (size >= 4)
    {
        uint32_t k;
        std::memcpy(&k, bytes, 4); // the hash reads little-endian words
        mix(hash, k);
        bytes += 4;
        size -= 4;
    }
    uint32_t tail = 0;
    switch (size)
    {
    case 3:
        tail ^= uint32_t(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= uint32_t(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
        break;
    default:
        break;
    }
    mix(hash, tail);
    mix(hash, length);
    hash ^= hash >> 13;
    hash *= kMultiply;
    hash ^= hash >> 15;
    return hash;
}

} // namespace bx
