#include "r3d-bgfx/geometry/ByteReader.h"

namespace r3dBgfx
{

namespace
{
// Shared by readers over no bytes, so that the data pointer is never null.
constexpr uint8_t kNoBytes[1] = {0};
} // namespace

ByteReader::ByteReader(const void* data, size_t size)
    : mData(data ? static_cast<const uint8_t*>(data) : kNoBytes), mSize(data ? size : 0)
{
}

bool ByteReader::canHold(uint64_t count, uint64_t elementSize) const
{
    if (mFailed)
        return false;
    if (elementSize == 0)
        return true;
    return count <= remaining() / elementSize;
}

float ByteReader::readFloat()
{
    const uint32_t bits = readU32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool ByteReader::readBytes(void* dest, size_t n)
{
    const uint8_t* p = take(n);
    if (!p)
    {
        if (dest && n)
            std::memset(dest, 0, n);
        return false;
    }
    if (n)
        std::memcpy(dest, p, n);
    return true;
}

std::string ByteReader::readFixedString(size_t n)
{
    const uint8_t* p = take(n);
    if (!p)
        return std::string();
    const void* zero = std::memchr(p, 0, n);
    const size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : n;
    return std::string(reinterpret_cast<const char*>(p), length);
}

bool ByteReader::skip(uint64_t n)
{
    return take(n) != nullptr;
}

} // namespace r3dBgfx
