/*
 * Parses binary data through one cursor that does not move past the buffer's end. Reads go through
 * take(), which either advances and returns a pointer or sets a failure flag that stays set, so
 * the pointer is tested before bytes are touched. Pointers and sections handed out refer to the
 * caller's buffer, which must outlive them.
 */
#include "r3d-bgfx/geometry/ByteReader.h"

namespace r3dBgfx
{

namespace
{
// Shared by readers over no bytes, so that data() is never null.
constexpr uint8_t kNoBytes[1] = {0};
} // namespace

ByteReader::ByteReader(const void* data, size_t size)
    : mData(data ? static_cast<const uint8_t*>(data) : kNoBytes), mSize(data ? size : 0)
{
}

// Divides instead of multiplying, so a huge count cannot overflow. With 100 bytes left and 12-byte
// elements the limit is 8.
bool ByteReader::canHold(uint64_t count, uint64_t elementSize) const
{
    if (mFailed)
        return false;
    if (elementSize == 0)
        return true;
    return count <= remaining() / elementSize;
}

float ByteReader::loadFloat(const uint8_t* p)
{
    uint32_t bits = loadU32(p);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

float ByteReader::readFloat()
{
    uint32_t bits = readU32();
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

double ByteReader::readDouble()
{
    uint64_t bits = readU64();
    double value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

bool ByteReader::readMagic(const char (&magic)[4])
{
    const uint8_t* p = take(sizeof(magic));
    if (p && std::memcmp(p, magic, sizeof(magic)) == 0)
        return true;
    mFailed = true;
    return false;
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
    // Skipped for zero bytes, where dest may be null.
    if (n)
        std::memcpy(dest, p, n);
    return true;
}

const uint8_t* ByteReader::readSpan(size_t n)
{
    return take(n);
}

std::string ByteReader::readFixedString(size_t n)
{
    const uint8_t* p = take(n);
    if (!p)
        return std::string();
    const void* zero = std::memchr(p, 0, n);
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : n;
    return std::string(reinterpret_cast<const char*>(p), length);
}

const char* ByteReader::readCString()
{
    if (mFailed)
        return nullptr;
    const uint8_t* start = mData + mPosition;
    // Searched before anything is taken, so an unterminated string leaves the position unchanged.
    const void* zero = std::memchr(start, 0, mSize - mPosition);
    if (!zero)
    {
        mFailed = true;
        return nullptr;
    }
    take(static_cast<size_t>(static_cast<const uint8_t*>(zero) - start) + 1);
    return reinterpret_cast<const char*>(start);
}

// The section counts positions from its own start, so align() and seek() inside it are relative to
// the section.
ByteReader ByteReader::readSection(size_t n)
{
    const uint8_t* p = take(n);
    if (!p)
    {
        ByteReader empty(nullptr, 0);
        empty.fail();
        return empty;
    }
    return ByteReader(p, n);
}

bool ByteReader::skip(uint64_t n)
{
    return take(n) != nullptr;
}

// At position 10 a multiple of 4 skips 2 bytes to 12; a multiple of 0 returns before the division.
bool ByteReader::align(size_t multiple)
{
    if (multiple <= 1)
        return ok();
    size_t over = mPosition % multiple;
    return over == 0 ? ok() : skip(multiple - over);
}

bool ByteReader::seek(size_t offset)
{
    // An offset equal to the size is accepted and leaves nothing to read.
    if (mFailed || offset > mSize)
    {
        mFailed = true;
        return false;
    }
    mPosition = offset;
    return true;
}

} // namespace r3dBgfx
