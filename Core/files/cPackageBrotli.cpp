#include "Core/files/cPackageBrotli.h"

#include "Core/engine/cLogger.h"
#include "Core/engine/cTaskManager.h"
#include "Core/files/cByteReader.h"
#include "Core/files/cPackageFormat.h"

#include <brotli/decode.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{

constexpr const char* kCategory = "Files";

std::atomic<BlockJobListener> gBlockJobListener{nullptr};

void logInvalid()
{
    cLogger::logInternal(eLogSeverity::AssetError, kCategory, "invalid compressedData");
}

/// Decodes one stream into exactly expected bytes; a stream that yields fewer or more fails.
bool decodeStream(const uint8_t* in, size_t inSize, uint8_t* out, size_t expected)
{
    size_t decoded = expected;
    return BrotliDecoderDecompress(inSize, in, &decoded, out) == BROTLI_DECODER_RESULT_SUCCESS &&
           decoded == expected;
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
    bool isEmpty() const { return mCount == 0; }
    void push(const sBlock& block) { mBlocks[mCount++] = block; }

    /// Runs every item on the job system, or here when there is none; false when any block failed.
    bool run()
    {
        if (BlockJobListener listener = gBlockJobListener)
            listener(mCount);
        mFailed = false;
        if (cTaskManager* tasks = cTaskManager::mSingleton)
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

/// Splits the block-mode data after the head into blocks and decodes them in jobs; false when the
/// layout does not fit the data or a block fails.
bool decodeBlocks(cByteReader& in, uint8_t* output, uint64_t total, uint64_t blockSize)
{
    if (blockSize == 0 || total < blockSize)
        return false;
    const uint64_t blockCount = total / blockSize;
    cByteReader lengths = in.readSection(size_t(4 * (blockCount - 1)));
    if (in.failed())
        return false;

    cBlockJob job;
    for (uint64_t j = 0; j < blockCount; ++j)
    {
        const bool last = j + 1 == blockCount;
        sBlock block;
        block.compressedSize = last ? in.remaining() : lengths.readU32();
        block.input = in.readSpan(block.compressedSize);
        if (!block.input)
            return false;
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
    // One spare byte, so that an empty result is still a buffer rather than "no data".
    uint8_t* output = static_cast<uint8_t*>(std::malloc(size_t(total) + 1));
    if (!output)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "out of memory for %u bytes", total);
        return nullptr;
    }
    const bool decoded = (head & tpk::kBlockModeBit)
                             ? decodeBlocks(in, output, total, blockSize > 0 ? uint64_t(blockSize) : 0)
                             : decodeStream(in.readSpan(in.remaining()), size_t(size) - 4, output, total);
    if (!decoded)
    {
        logInvalid();
        std::free(output);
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
