/*
 * Folds a buffer into a 32-bit hash: whole four-byte words first, then the one to three bytes left
 * over, then the length, each through the same mixing step. No state survives a call.
 */
#include "Platform/MurmurHash2A.h"

#include <cstring>

namespace platform
{

namespace
{

constexpr uint32_t kMultiplier = 0x5bd1e995;
constexpr int kShift = 24;

void mix(uint32_t& hash, uint32_t value)
{
    value *= kMultiplier;
    value ^= value >> kShift;
    value *= kMultiplier;
    hash *= kMultiplier;
    hash ^= value;
}

} // namespace

uint32_t murmurHash2A(const void* data, size_t size, uint32_t seed)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    uint32_t hash = seed;
    size_t left = size;
    while (left >= 4)
    {
        uint32_t word;
        std::memcpy(&word, bytes, sizeof(word)); // little-endian words, as on every target
        mix(hash, word);
        bytes += 4;
        left -= 4;
    }
    // Mixed in even when it stays zero, so 8 bytes take four mixes: two words, the tail and the
    // length.
    uint32_t tail = 0;
    switch (left)
    {
    case 3:
        tail ^= static_cast<uint32_t>(bytes[2]) << 16;
        [[fallthrough]];
    case 2:
        tail ^= static_cast<uint32_t>(bytes[1]) << 8;
        [[fallthrough]];
    case 1:
        tail ^= bytes[0];
        break;
    default:
        break;
    }
    mix(hash, tail);
    // Separates inputs whose zero bytes leave equal tails, such as one byte 'a' and 'a' followed
    // by a zero.
    mix(hash, static_cast<uint32_t>(size));
    hash ^= hash >> 13;
    hash *= kMultiplier;
    hash ^= hash >> 15;
    return hash;
}

} // namespace platform
