#pragma once
// Decoding of the archive's compressed data (see cPackageFormat.h). A block-mode stream decodes its
// blocks in parallel on the job system, in jobs of at most kMaxBlocksPerJob items; without a task
// manager the calling thread decodes them itself. Each call keeps its own block table, so the main
// thread and the music thread may decode at the same time.

namespace Tovk
{

constexpr unsigned kMaxBlocksPerJob = 128;

/// A new buffer of the uncompressed size (written to outSize; freed with BrotliFree), or null when
/// the data is not valid compressed data or any of its blocks fails to decode. blockSize is the
/// archive's block size, 0 when the archive has none.
void* BrotliDecompress(const void* data, int size, unsigned* outSize, int blockSize);
void BrotliFree(void* buffer);

/// Told the item count of every decoding job as it is added; for profiling. Null for none.
using BlockJobListener = void (*)(unsigned items);
void setBlockJobListener(BlockJobListener listener);

} // namespace Tovk
