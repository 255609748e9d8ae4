#pragma once

#include "Core/files/cByteReader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovk
{

/// Walks a stream of nested chunks {four-character id, uint32 payload size, payload} in place.
/// Every typed read gives the caller's default when the value does not fit in the current chunk,
/// so that older or damaged data loads as far as it goes. The stream itself acts as the outermost
/// chunk: values may be read before any chunk is entered. Strings and data blocks point into the
/// buffer, which must outlive the reader.
class cChunkReader
{
public:
    /// Values and strings are padded to this many bytes.
    static constexpr unsigned kAlignment = 4;
    /// Id and size.
    static constexpr unsigned kChunkHeaderSize = 8;

    /// With reportOverruns a read that does not fit is logged; every loader turns it on.
    cChunkReader(const void* data, unsigned size, bool reportOverruns);

    /// Enters the next chunk; false, consuming nothing, when no whole chunk header is left. A size
    /// that runs past the buffer is logged and cut at the buffer end. Both outputs are optional.
    bool readChunkBegin(unsigned* id, unsigned* size);
    /// Leaves the current chunk, skipping whatever was left unread in it.
    void readChunkEnd();
    /// Bytes between the position and the current chunk's end; 0 when no chunk is open.
    unsigned getChunkRemaining() const;

    bool readRaw(void* dest, int n);
    int readInt32(int defaultValue)
    {
        const uint8_t* p = takeValue(sizeof(uint32_t));
        return p ? static_cast<int>(cByteReader::loadU32(p)) : defaultValue;
    }
    unsigned readUInt32(unsigned defaultValue)
    {
        const uint8_t* p = takeValue(sizeof(uint32_t));
        return p ? cByteReader::loadU32(p) : defaultValue;
    }
    long long readInt64(long long defaultValue)
    {
        const uint8_t* p = takeValue(sizeof(uint64_t));
        return p ? static_cast<long long>(cByteReader::loadU64(p)) : defaultValue;
    }
    unsigned long long readUInt64(unsigned long long defaultValue)
    {
        const uint8_t* p = takeValue(sizeof(uint64_t));
        return p ? cByteReader::loadU64(p) : defaultValue;
    }
    float readFloat(float defaultValue)
    {
        const uint8_t* p = takeValue(sizeof(float));
        return p ? cByteReader::loadFloat(p) : defaultValue;
    }
    /// A zero-terminated string that ends inside the current chunk, or the default.
    const char* readString(const char* defaultValue);
    /// n bytes inside the buffer, or null; a missing block is logged whatever the report flag says.
    const void* readData(int n);

private:
    /// Where a value of n bytes starts, moving past it, when it fits in the current chunk; else null.
    const uint8_t* takeValue(size_t n)
    {
        // The position may lie past the end when a child chunk reached beyond its parent.
        if (mPosition < mEnd && n <= mEnd - mPosition)
        {
            const uint8_t* at = mData + mPosition;
            mPosition += n;
            return at;
        }
        return refuseValue();
    }
    /// Logs why a value could not be read; null.
    const uint8_t* refuseValue() const;
    /// False, after logging, when even the stream's own outermost chunk has been left.
    bool hasOpenChunk() const;
    size_t currentEnd() const { return mEnd; }
    void pushEnd(size_t end);
    void popEnd();
    size_t remainingInChunk() const;
    /// Where the next n bytes start when they fit in the current chunk, else null (and logged).
    const uint8_t* claim(size_t n, bool report);
    /// Moves past a value of n bytes and its padding, never past the current chunk's end.
    void advancePadded(size_t n);
    void reportOverrun() const;

    const uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    std::vector<size_t> mEnds; ///< Ends of the open chunks; the bottom one is the buffer end.
    size_t mEnd = 0;           ///< The current chunk's end, the top of mEnds (0 when it is empty).
    bool mReportOverruns = true;
};

} // namespace Tovk
