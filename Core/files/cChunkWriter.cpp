/*
 * Writes a chunk stream front to back into one malloc'd buffer that grows as needed. A chunk's
 * size is unknown when it opens, so writeChunkBegin leaves a zero there and remembers the offset,
 * and writeChunkEnd fills it in. All output passes through append and reserve; after a failed
 * allocation they drop every write until clear, and the data reads as null.
 */
#include "Core/files/cChunkWriter.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cChunkReader.h"

#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "Chunk";

void storeU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

cChunkWriter::cChunkWriter()
{
    mBuffer = static_cast<uint8_t*>(std::malloc(kInitialCapacity));
    if (mBuffer)
        mCapacity = kInitialCapacity;
    else
        mOutOfMemory = true;
}

cChunkWriter::~cChunkWriter()
{
    std::free(mBuffer);
}

void cChunkWriter::clear()
{
    mLength = 0;
    mOpenSizeFields.clear();
    // A failed growth leaves the old buffer in place, so the writer works again after this; if the
    // very first allocation failed, it stays unusable.
    mOutOfMemory = mBuffer == nullptr;
}

void cChunkWriter::writeChunkBegin(unsigned id)
{
    writeUInt32(id);
    // An offset and not a pointer, because the buffer may move before the chunk is closed.
    mOpenSizeFields.push_back(mLength);
    writeUInt32(0);
}

void cChunkWriter::writeChunkEnd()
{
    if (mOpenSizeFields.empty())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory,
                             "cConfigChunkWriter error: ChunkBegin/End mismatch");
        return;
    }
    size_t field = mOpenSizeFields.back();
    mOpenSizeFields.pop_back();
    // The size field itself may have been lost, so its offset must not be written to. It is popped
    // all the same, to keep begins and ends paired.
    if (mOutOfMemory)
        return;
    // A first chunk holding one int has its size field at 4 and ends at 12, giving 12 - 4 - 4 = 4.
    // Inner chunks count with their headers.
    storeU32(mBuffer + field, static_cast<uint32_t>(mLength - field - sizeof(uint32_t)));
}

void cChunkWriter::writeRaw(const void* data, int n)
{
    if (n <= 0)
        return;
    append(data, static_cast<size_t>(n));
}

void cChunkWriter::writeInt32(int value)
{
    writeUInt32(static_cast<unsigned>(value));
}

void cChunkWriter::writeUInt32(unsigned value)
{
    uint8_t bytes[4];
    storeU32(bytes, value);
    append(bytes, sizeof(bytes));
}

void cChunkWriter::writeInt64(long long value)
{
    writeUInt64(static_cast<unsigned long long>(value));
}

void cChunkWriter::writeUInt64(unsigned long long value)
{
    writeUInt32(static_cast<unsigned>(value & 0xFFFFFFFFu));
    writeUInt32(static_cast<unsigned>(value >> 32));
}

void cChunkWriter::writeFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    writeUInt32(bits);
}

void cChunkWriter::writeString(const char* text)
{
    if (!text)
        text = "";
    size_t length = std::strlen(text) + 1;
    append(text, length);
    padToAlignment(length);
}

void cChunkWriter::writeData(const void* data, int n)
{
    if (n <= 0)
        return;
    append(data, static_cast<size_t>(n));
    padToAlignment(static_cast<size_t>(n));
}

const void* cChunkWriter::getData() const
{
    return isReadable() ? mBuffer : nullptr;
}

unsigned cChunkWriter::getDataSize() const
{
    return isReadable() ? static_cast<unsigned>(mLength) : 0;
}

bool cChunkWriter::isReadable() const
{
    if (!mOpenSizeFields.empty())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "cConfigChunkWriter error: Unclosed chunk");
        return false;
    }
    return !mOutOfMemory;
}

bool cChunkWriter::reserve(size_t n)
{
    if (mOutOfMemory)
        return false;
    if (mCapacity - mLength >= n)
        return true;
    // A full 4096-byte buffer grows to 5120 for a 10-byte write, and to 7096 for one of 3000.
    size_t capacity = mCapacity + (n > kMinimumGrowth ? n : kMinimumGrowth);
    uint8_t* grown = static_cast<uint8_t*>(std::malloc(capacity));
    if (!grown)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "out of memory for %zu bytes", capacity);
        mOutOfMemory = true;
        return false;
    }
    if (mLength)
        std::memcpy(grown, mBuffer, mLength);
    // Pointers obtained earlier from getData are stale from here on.
    std::free(mBuffer);
    mBuffer = grown;
    mCapacity = capacity;
    return true;
}

void cChunkWriter::append(const void* data, size_t n)
{
    if (!reserve(n))
        return;
    if (data)
        std::memcpy(mBuffer + mLength, data, n);
    else
        std::memset(mBuffer + mLength, 0, n);
    mLength += n;
}

void cChunkWriter::appendZeros(size_t n)
{
    append(nullptr, n);
}

void cChunkWriter::padToAlignment(size_t written)
{
    // Counts from the value's own length, not the buffer offset, as the reader does: 5 bytes get 3
    // zeros.
    size_t over = written % cChunkReader::kAlignment;
    if (over)
        appendZeros(cChunkReader::kAlignment - over);
}

} // namespace Tovk
