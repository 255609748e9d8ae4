#include "Core/files/cPackageBrotli.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cPackageFormat.h"

#include <brotli/decode.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{

constexpr const char* kCategory = "Files";
/// A single stream's buffer starts at this multiple of its input (plus a little) and grows only as
/// output arrives, so a head that claims more than the stream holds costs no memory.
constexpr size_t kFirstGuessRatio = 16;
constexpr size_t kFirstGuessExtra = 64 * 1024;

std::atomic<BlockJobListener> gBlockJobListener{nullptr};

void logInvalid()
{
    cLogger::logInternal(eLogSeverity::AssetError, kCategory, "invalid compressedData");
}

void logOutOfMemory(size_t bytes)
{
    cLogger::logInternal(eLogSeverity::CodeError, kCategory, "out of memory for %zu bytes", bytes);
}

/// Decodes one stream into exactly expected bytes; a stream that yields fewer or more fails.
bool decodeStream(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected)
{
    size_t decoded = expected;
    return BrotliDecoderDecompress(inSize, in, &decoded, out) == BROTLI_DECODER_RESULT_SUCCESS &&
           decoded == expected;
}

/// A single stream into a new buffer of exactly expected bytes (plus one spare), or null.
uint8_t* decodeSingleStream(const uint8_t* in, size_t inSize, size_t expected)
{
    size_t capacity = std::min(expected, inSize * kFirstGuessRatio + kFirstGuessExtra);
    uint8_t* out = static_cast<uint8_t*>(std::malloc(capacity + 1));
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    if (!out || !state)
    {
        std::free(out);
        BrotliDecoderDestroyInstance(state);
        logOutOfMemory(capacity);
        return nullptr;
    }
    size_t inLeft = inSize;
    size_t outLeft = capacity;
    uint8_t* next = out;
    bool ok = false;
    for (;;)
    {
        const BrotliDecoderResult result =
            BrotliDecoderDecompressStream(state, &inLeft, &in, &outLeft, &next, nullptr);
        if (result == BROTLI_DECODER_RESULT_SUCCESS)
        {
            ok = inLeft == 0 && size_t(next - out) == expected;
            break;
        }
        if (result != BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT || capacity == expected)
            break; // broken, cut short, or longer than its head says
        const size_t used = size_t(next - out);
        const size_t grown = std::min(expected, std::max(capacity * 2, capacity + 1));
        uint8_t* bigger = static_cast<uint8_t*>(std::realloc(out, grown + 1));
        if (!bigger)
        {
            logOutOfMemory(grown);
            break;
        }
        out = bigger;
        next = out + used;
        outLeft = grown - used;
        capacity = grown;
    }
    BrotliDecoderDestroyInstance(state);
    if (!ok)
    {
        std::free(out);
        return nullptr;
    }
    return out;
}

/// One block of a block-mode stream.
struct sBlock
{
    size_t compressedSize = 0;
    const uint8_t* input = nullptr;
    size_t outputSize = 0;
    uint8_t* output = nullptr;
};

/// The blocks of one job; item i decodes block i. Lives on the stack of the decoding call.
class cBlockJob
{
public:
    void clear() { mCount = 0; }
    bool isFull() const { return mCount == kMaxBlocksPerJob; }
    void push(const sBlock& block) { mBlocks[mCount++] = block; }

    /// Runs every item on the job system, or here when there is none; false when any block failed.
    bool run()
    {
        if (BlockJobListener listener = gBlockJobListener)
            listener(mCount);
        mFailed = false;
        // A job of one item would only hand the block to a worker and wait for it.
        cTaskManager* tasks = mCount > 1 ? cTaskManager::mSingleton : nullptr;
        if (tasks)
            tasks->wait(tasks->add(fastdelegate::MakeDelegate(this, &cBlockJob::decode), mCount));
        else
            for (unsigned i = 0; i < mCount; ++i)
                decode(static_cast<int>(i));
        return !mFailed;
    }

private:
    void decode(int item)
    {
        const sBlock& block = mBlocks[item];
        if (!decodeStream(block.input, block.compressedSize, block.output, block.outputSize))
            mFailed = true;
    }

    sBlock mBlocks[kMaxBlocksPerJob];
    unsigned mCount = 0;
    std::atomic<bool> mFailed{false};
};

/// The layout of a block-mode stream after its head: the table of compressed lengths of all blocks
/// but the last, then the streams.
struct sBlockLayout
{
    uint64_t count = 0;
    cByteReader lengths{nullptr, 0};
    cByteReader streams{nullptr, 0};
};

/// Checks that the table is there and that its lengths fit the data, before any output exists.
bool planBlocks(cByteReader& in, uint64_t total, uint64_t blockSize, sBlockLayout* layout)
{
    if (blockSize == 0 || total < blockSize)
        return false;
    layout->count = total / blockSize;
    if (!in.canHold(layout->count - 1, 4))
        return false;
    layout->lengths = in.readSection(size_t(4 * (layout->count - 1)));
    cByteReader check = layout->lengths;
    uint64_t compressed = 0;
    for (uint64_t j = 0; j + 1 < layout->count; ++j)
        compressed += check.readU32();
    if (compressed > in.remaining())
        return false;
    layout->streams = in.readSection(in.remaining());
    return true;
}

/// Decodes the blocks in jobs of at most kMaxBlocksPerJob; false when a block fails.
bool decodeBlocks(sBlockLayout& layout, uint8_t* output, uint64_t total, uint64_t blockSize)
{
    cBlockJob job;
    for (uint64_t j = 0; j < layout.count; ++j)
    {
        const bool last = j + 1 == layout.count;
        sBlock block;
        block.compressedSize = last ? layout.streams.remaining() : layout.lengths.readU32();
        block.input = layout.streams.readSpan(block.compressedSize);
        block.output = output + j * blockSize;
        block.outputSize = size_t(last ? total - j * blockSize : blockSize);
        job.push(block);
        if ((job.isFull() || last) && !job.run())
            return false;
        if (job.isFull())
            job.clear();
    }
    return true;
}

uint8_t* decodeBlockStream(cByteReader& in, uint64_t total, uint64_t blockSize)
{
    sBlockLayout layout;
    if (!planBlocks(in, total, blockSize, &layout))
        return nullptr;
    uint8_t* output = static_cast<uint8_t*>(std::malloc(size_t(total) + 1));
    if (!output)
    {
        logOutOfMemory(size_t(total));
        return nullptr;
    }
    if (!decodeBlocks(layout, output, total, blockSize))
    {
        std::free(output);
        return nullptr;
    }
    return output;
}

} // namespace

void* BrotliDecompress(const void* data, int size, unsigned* outSize, int blockSize)
{
    *outSize = 0;
    if (!data || size < 4)
    {
        logInvalid();
        return nullptr;
    }
    cByteReader in(data, size_t(size));
    const uint32_t head = in.readU32();
    const uint32_t total = head & tpk::kSizeMask;
    // Each buffer has one spare byte, so that an empty result is still a buffer rather than "no data".
    uint8_t* output = (head & tpk::kBlockModeBit)
                          ? decodeBlockStream(in, total, blockSize > 0 ? uint64_t(blockSize) : 0)
                          : decodeSingleStream(in.readSpan(in.remaining()), size_t(size) - 4, total);
    if (!output)
    {
        logInvalid();
        return nullptr;
    }
    *outSize = total;
    return output;
}

void BrotliFree(void* buffer)
{
    std::free(buffer);
}

void setBlockJobListener(BlockJobListener listener)
{
    gBlockJobListener = listener;
}

} // namespace Tovk
