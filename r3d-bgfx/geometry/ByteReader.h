#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace r3dBgfx
{

/// The one reader of outside bytes that every binary loader shares, the 3D layer's and the engine's:
/// little-endian values, fixed strings and raw bytes from a buffer it does not own. The first read that does
/// not fit marks the reader failed, and from then on every read fails too and yields zeros, so a loader may
/// read a whole record and test ok() once. Counts read from a file are checked with canHold() before anything
/// is allocated for them.
class ByteReader
{
public:
    ByteReader(const void* data, size_t size);

    bool ok() const { return !mFailed; }
    bool failed() const { return mFailed; }
    /// Marks the reader failed, for a loader that found contents it cannot accept.
    void fail() { mFailed = true; }

    const uint8_t* data() const { return mData; }
    size_t size() const { return mSize; }
    /// Offset of the next byte; a failed read leaves it where the read began.
    size_t position() const { return mPosition; }
    /// Bytes left to read; 0 once the reader failed.
    size_t remaining() const { return mFailed ? 0 : mSize - mPosition; }
    bool atEnd() const { return remaining() == 0; }

    /// Whether count elements of elementSize bytes fit in what remains (without overflow).
    bool canHold(uint64_t count, uint64_t elementSize) const;

    uint8_t readU8() { return fetch<uint8_t>(); }
    int8_t readI8() { return static_cast<int8_t>(fetch<uint8_t>()); }
    uint16_t readU16() { return fetch<uint16_t>(); }
    int16_t readI16() { return static_cast<int16_t>(fetch<uint16_t>()); }
    uint32_t readU32() { return fetch<uint32_t>(); }
    int32_t readI32() { return static_cast<int32_t>(fetch<uint32_t>()); }
    uint64_t readU64() { return fetch<uint64_t>(); }
    int64_t readI64() { return static_cast<int64_t>(fetch<uint64_t>()); }
    float readFloat();
    double readDouble();

    /// The four bytes a binary file starts with to say its kind; false (and failed) when they are
    /// others or missing.
    bool readMagic(const char (&magic)[4]);
    /// Copies n bytes; on failure dest is filled with zeros.
    bool readBytes(void* dest, size_t n);
    /// The next n bytes in place, or null.
    const uint8_t* readSpan(size_t n);
    /// A field of n bytes holding text up to its first zero byte (or all n bytes without one).
    std::string readFixedString(size_t n);
    /// A zero-terminated string in place; null (and failed) when no zero byte follows in the buffer.
    const char* readCString();
    /// The next n bytes as a reader of their own; an empty reader, failed, when they do not fit.
    ByteReader readSection(size_t n);

    bool skip(uint64_t n);
    /// Skips to the next offset that is a multiple of the given one, counted from the buffer start.
    bool align(size_t multiple);
    /// Moves to an offset from the buffer start; past the end fails.
    bool seek(size_t offset);

    /// Little-endian decoding of bytes that the caller has checked already.
    static uint16_t loadU16(const uint8_t* p) { return load<uint16_t>(p); }
    static uint32_t loadU32(const uint8_t* p) { return load<uint32_t>(p); }
    static uint64_t loadU64(const uint8_t* p) { return load<uint64_t>(p); }
    static float loadFloat(const uint8_t* p);

private:
    /// Reserves n bytes and returns where they start, or null after marking the failure.
    const uint8_t* take(uint64_t n)
    {
        // Compared in 64 bits, so that a count from a file cannot wrap where size_t is narrower.
        if (mFailed || n > mSize - mPosition)
        {
            mFailed = true;
            return nullptr;
        }
        const uint8_t* at = mData + mPosition;
        mPosition += static_cast<size_t>(n);
        return at;
    }

    template <class T> static T load(const uint8_t* p)
    {
        // Every device the game runs on is little-endian, so a file's bytes are the value's bytes.
        static_assert(std::endian::native == std::endian::little);
        T value;
        std::memcpy(&value, p, sizeof(T));
        return value;
    }

    template <class T> T fetch()
    {
        const uint8_t* p = take(sizeof(T));
        return p ? load<T>(p) : T(0);
    }

    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    bool mFailed = false;
};

} // namespace r3dBgfx
