/*
 * Passes the caller's bytes and size unchanged to the platform's MurmurHash2A.
 */
#include "Platform/bgfx/bgfx.h"

#include "Platform/MurmurHash2A.h"

namespace bx
{

uint32_t hashMurmur2A(const void* data, uint32_t size)
{
    return platform::murmurHash2A(data, size);
}

} // namespace bx
