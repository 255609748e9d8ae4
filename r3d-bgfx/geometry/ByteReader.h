#pragma once
// The 3D layer's reader of outside bytes, shared by the binary resource loaders (geometry and
// animation). The layer sits below the engine and cannot use the engine's reader, so it keeps
// this small one with the same rules.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace r3dBgfx
{

/// Little-endian values and fixed-size names from a buffer it does not own. The first read that
/// does not fit marks the reader failed; every later read fails too and yields zeros, so a loader
/// may read a whole record and test ok() once. Counts taken from a file are checked with
/// canHold() before anything is allocated for them.
class ByteReader
{
public:
    ByteReader(const void* data, size_t size);

    bool ok() const { return !mFailed; }
    /// Marks the reader failed, for a loader that found contents it cannot accept.
    void fail() { mFailed = true; }

    size_t position() const { return mPosition; }
    /// Bytes left to read; 0 once the reader failed.
    size_t remaining() const { return mFailed ? 0 : mSize - mPosition; }

    /// Whether count elements of elementSize bytes fit in what remains, without overflow.
    bool canHold(uint64_t count, uint64_t elementSize) const;

    uint8_t readU8() { return fetch<uint8_t>(); }
    int16_t readI16() { return static_cast<int16_t>(fetch<uint16_t>()); }
    uint16_t readU16() { return fetch<uint16_t>(); }
    uint32_t readU32() { return fetch<uint32_t>(); }
    float readFloat();

    /// Copies n bytes; on failure dest is filled with zeros.
    bool readBytes(void* dest, size_t n);
    /// The next n bytes in place, or null.
    const uint8_t* readSpan(size_t n) { return take(n); }
    /// A field of n bytes holding text up to its first zero byte (all n bytes without one).
    std::string readFixedString(size_t n);
    bool skip(uint64_t n);

private:
    const uint8_t* take(uint64_t n)
    {
        if (mFailed || n > mSize - mPosition)
        {
            mFailed = true;
            return nullptr;
        }
        const uint8_t* at = mData + mPosition;
        mPosition += static_cast<size_t>(n);
        return at;
    }

    template <class T> T fetch()
    {
        // Every device the game runs on is little-endian, so a file's bytes are the value's bytes.
        static_assert(std::endian::native == std::endian::little);
        const uint8_t* p = take(sizeof(T));
        if (!p)
            return T(0);
        T value;
        std::memcpy(&value, p, sizeof(T));
        return value;
    }

    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    bool mFailed = false;
};

} // namespace r3dBgfx
