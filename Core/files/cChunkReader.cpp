/*
 * Reads values out of nested chunks in a memory buffer without copying strings or data blocks. One
 * position moves through the buffer while a stack of end offsets tells how far the current chunk
 * reaches; readChunkBegin pushes an end and readChunkEnd jumps to it and pops it. Reads are
 * checked against the top of that stack, and one that does not fit leaves the position where it
 * was.
 */
#include "Core/files/cChunkReader.h"

#include "Core/engine/cLogger.h"

#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "Chunk";
// Stands in for a missing buffer, so that positions always point at real memory.
constexpr uint8_t kNoBytes[1] = {0};

// Rounds up to a multiple of kAlignment: 5 becomes (5 + 3) / 4 * 4 = 8, and 8 stays 8.
size_t roundUp(size_t n)
{
    return (n + cChunkReader::kAlignment - 1) / cChunkReader::kAlignment * cChunkReader::kAlignment;
}

// A damaged id may hold a zero byte, which would end the log line early.
char printable(unsigned id, int byte)
{
    char c = static_cast<char>((id >> (8 * byte)) & 0xFF);
    return c >= ' ' && c <= '~' ? c : '?';
}
} // namespace

cChunkReader::cChunkReader(const void* data, unsigned size, bool reportOverruns)
    : mData(data ? static_cast<const uint8_t*>(data) : kNoBytes), mSize(data ? size : 0),
      mReportOverruns(reportOverruns)
{
    pushEnd(mSize);
}

bool cChunkReader::readChunkBegin(unsigned* id, unsigned* size)
{
    if (mEnds.empty())
        return false;
    if (remainingInChunk() < kChunkHeaderSize)
        return false;
    const uint8_t* header = mData + mPosition;
    unsigned chunk = cByteReader::loadU32(header);
    unsigned payload = cByteReader::loadU32(header + 4);
    if (id)
        *id = chunk;
    // The size as stored in the header, even when the end is cut below; getChunkRemaining tells
    // what can really be read.
    if (size)
        *size = payload;
    mPosition += kChunkHeaderSize;
    size_t end = mPosition + payload;
    if (end > mSize)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Invalid chunk size. chunk %c%c%c%c size:%d",
                             printable(chunk, 0), printable(chunk, 1), printable(chunk, 2),
                             printable(chunk, 3), static_cast<int>(payload));
        end = mSize;
    }
    // Limited by the buffer only: a child may reach past its parent, which then has nothing left to read.
    pushEnd(end);
    return true;
}

void cChunkReader::readChunkEnd()
{
    if (!hasOpenChunk())
        return;
    // This can also move backwards. If a parent ends at 40 and its child at 60, leaving the child
    // puts the position at 60, and leaving the parent brings it back to 40, where the next sibling
    // starts.
    mPosition = mEnd;
    popEnd();
}

unsigned cChunkReader::getChunkRemaining() const
{
    return mEnds.empty() ? 0 : static_cast<unsigned>(remainingInChunk());
}

bool cChunkReader::readRaw(void* dest, int n)
{
    if (!hasOpenChunk())
        return false;
    if (n < 0 || (n > 0 && !dest))
    {
        reportOverrun();
        return false;
    }
    const uint8_t* p = claim(static_cast<size_t>(n), mReportOverruns);
    if (!p)
        return false;
    if (n)
        std::memcpy(dest, p, static_cast<size_t>(n));
    // Raw bytes have no padding, so the position moves by exactly n.
    mPosition += static_cast<size_t>(n);
    return true;
}

// hasOpenChunk logs its own message when no chunk is open, so a refused value is never logged
// twice.
const uint8_t* cChunkReader::refuseValue() const
{
    if (hasOpenChunk() && mReportOverruns)
        reportOverrun();
    return nullptr;
}

const char* cChunkReader::readString(const char* defaultValue)
{
    if (!hasOpenChunk())
        return defaultValue;
    const uint8_t* start = mData + mPosition;
    size_t available = remainingInChunk();
    const void* zero = available ? std::memchr(start, 0, available) : nullptr;
    if (!zero)
    {
        if (mReportOverruns)
            reportOverrun();
        return defaultValue;
    }
    advancePadded(static_cast<size_t>(static_cast<const uint8_t*>(zero) - start) + 1);
    return reinterpret_cast<const char*>(start);
}

const void* cChunkReader::readData(int n)
{
    if (!hasOpenChunk())
        return nullptr;
    if (n < 0)
    {
        reportOverrun();
        return nullptr;
    }
    const uint8_t* p = claim(static_cast<size_t>(n), true);
    if (!p)
        return nullptr;
    advancePadded(static_cast<size_t>(n));
    return p;
}

bool cChunkReader::hasOpenChunk() const
{
    if (!mEnds.empty())
        return true;
    cLogger::logInternal(eLogSeverity::CodeError, kCategory, "cConfigChunkReader error: no active chunk");
    return false;
}

// mEnd repeats the top of the stack so that takeValue needs one comparison; change mEnds only here
// and in popEnd.
void cChunkReader::pushEnd(size_t end)
{
    mEnds.push_back(end);
    mEnd = end;
}

void cChunkReader::popEnd()
{
    mEnds.pop_back();
    mEnd = mEnds.empty() ? 0 : mEnds.back();
}

size_t cChunkReader::remainingInChunk() const
{
    // A child may reach past its parent's end, so the position can lie beyond the current end.
    size_t end = currentEnd();
    return mPosition < end ? end - mPosition : 0;
}

const uint8_t* cChunkReader::claim(size_t n, bool report)
{
    // Comparing n with the room left, not a sum with the end, cannot overflow. The caller moves
    // the position itself.
    if (n > remainingInChunk())
    {
        if (report)
            reportOverrun();
        return nullptr;
    }
    return mData + mPosition;
}

void cChunkReader::advancePadded(size_t n)
{
    size_t padded = roundUp(n);
    size_t room = remainingInChunk();
    // The last value of a chunk may lack its padding: 5 bytes with 6 left move by 6, not 8.
    mPosition += padded < room ? padded : room;
}

void cChunkReader::reportOverrun() const
{
    cLogger::logInternal(eLogSeverity::CodeError, kCategory, "cConfigChunkReader error: buffer overrun");
}

} // namespace Tovk
