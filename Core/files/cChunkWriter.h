#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tovk
{

/// Builds a stream of nested chunks {four-character id, uint32 payload size, payload} in a growing
/// memory buffer, for cChunkReader to walk. Strings and data blocks are padded with zeros to a
/// multiple of 4 bytes; raw bytes and plain values are not.
class cChunkWriter
{
public:
    static constexpr size_t kInitialCapacity = 4096;
    /// The least a full buffer grows by, so that runs of small writes do not copy every time.
    static constexpr size_t kMinimumGrowth = 1024;

    cChunkWriter();
    ~cChunkWriter();
    cChunkWriter(const cChunkWriter&) = delete;
    cChunkWriter& operator=(const cChunkWriter&) = delete;

    /// Empties the buffer and the open chunks; keeps the capacity.
    void clear();

    void writeChunkBegin(unsigned id);
    /// Fills in the size of the innermost open chunk.
    void writeChunkEnd();

    void writeRaw(const void* data, int n);
    void writeInt32(int value);
    void writeUInt32(unsigned value);
    void writeInt64(long long value);
    void writeUInt64(unsigned long long value);
    void writeFloat(float value);
    /// The characters, a zero byte, then zeros up to a multiple of 4; null writes an empty string.
    void writeString(const char* text);
    void writeData(const void* data, int n);

    /// The bytes written so far; null and 0 while a chunk is open or after memory ran out.
    const void* getData() const;
    unsigned getDataSize() const;
    size_t getCapacity() const { return mCapacity; }

private:
    bool isReadable() const;
    /// Makes room for n more bytes; false (and the writer failed) when memory runs out.
    bool reserve(size_t n);
    void append(const void* data, size_t n);
    void appendZeros(size_t n);
    void padToAlignment(size_t written);

    uint8_t* mBuffer = nullptr; ///< From malloc; mCapacity bytes.
    size_t mCapacity = 0;
    size_t mLength = 0;
    std::vector<size_t> mOpenSizeFields; ///< Where each open chunk's size field lies.
    bool mOutOfMemory = false;           ///< A lost write must not pass for a whole stream.
};

} // namespace Tovk
