// Archive entry decoding against bare Brotli. Compare within one run:
//  - ArchiveOneBlock / BareBrotliOneBlock: the archive's own cost on a one-block entry (target 0.9 or more);
//  - ArchiveBlocks64MB/8 threads / ArchiveBlocks64MB/1 thread: the gain of decoding blocks as jobs
//    (target 3 or more on 8 cores).

#include "Core/engine/cTaskManager.h"
#include "Core/files/cPackageBrotli.h"

#include <benchmark/benchmark.h>
#include <brotli/decode.h>
#include <brotli/encode.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Entries are cut by this size and the decoder is told the same value; the two must agree, as the
// entry does not record it.
constexpr uint32_t kBlockSize = 256 * 1024;
constexpr size_t kOneBlock = kBlockSize + kBlockSize / 2; // one block: between one and two block sizes
// Divides into 256 blocks, enough to keep the largest thread count measured busy.
constexpr size_t kLarge = 64u << 20;
constexpr int kQuality = 5;

// Builds repetitive text from a fixed seed, so each run compresses and decodes the same bytes. The
// seed's arithmetic wraps at 32 bits, which is well defined for unsigned values.
Bytes gameLikeText(size_t size)
{
    static const char* const kWords[] = {"\"zombie\": ",   "\"health\": 120, ", "\"speed\": 4.5, ",
                                         "{\"gem\": 3}, ", "\"turret\", ",      "\n    "};
    Bytes out;
    out.reserve(size);
    uint32_t seed = 12345;
    while (out.size() < size)
    {
        seed = seed * 1664525u + 1013904223u;
        // The word is picked by the seed's top byte because the low bits of such a generator
        // repeat after short periods.
        const char* word = kWords[(seed >> 24) % 6];
        while (*word && out.size() < size)
            out.push_back(uint8_t(*word++));
        if ((seed >> 8) % 7 == 0)
            out.push_back(uint8_t('0' + (seed >> 16) % 10));
    }
    return out;
}

// The buffer starts at the encoder's worst-case size. outSize goes in as that capacity and comes
// back as the bytes written, to which the buffer is then cut.
Bytes brotli(const uint8_t* data, size_t size)
{
    Bytes out(BrotliEncoderMaxCompressedSize(size));
    size_t outSize = out.size();
    BrotliEncoderCompress(kQuality, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, size, data, &outSize,
                          out.data());
    out.resize(outSize);
    return out;
}

// Appends the value lowest byte first, whatever the machine's byte order: 0x80060000 becomes 00 00
// 06 80.
void putWord(Bytes& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(uint8_t(value >> shift));
}

/// Block-mode compressed data as an archive entry holds it.
Bytes blockEntry(const Bytes& data)
{
    // Rounding down leaves the remainder to the last block, which is therefore between one and two
    // block sizes long. 700000 bytes give 2 blocks, of 262144 and 437856 bytes. Data shorter than
    // one block would give no streams at all, so callers must pass at least kBlockSize bytes.
    const size_t count = data.size() / kBlockSize;
    std::vector<Bytes> streams;
    for (size_t j = 0; j < count; ++j)
    {
        const size_t end = j + 1 == count ? data.size() : (j + 1) * kBlockSize;
        streams.push_back(brotli(data.data() + j * kBlockSize, end - j * kBlockSize));
    }
    Bytes out;
    // The top bit marks block mode, which leaves 31 bits for the unpacked size.
    putWord(out, uint32_t(data.size()) | 0x80000000u);
    // The last stream's size is not stored, since it is whatever remains of the entry. An entry of
    // one block thus has no size table, only the first word and its stream.
    for (size_t j = 0; j + 1 < count; ++j)
        putWord(out, uint32_t(streams[j].size()));
    for (const Bytes& stream : streams)
        out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

// Built on first use and then shared, so the one-block benchmarks work on the same bytes and their
// throughputs can be compared.
const Bytes& oneBlockData()
{
    static const Bytes data = gameLikeText(kOneBlock);
    return data;
}

// The output buffer is allocated once, outside the loop, so this is the decoder's time without the
// cost of obtaining memory.
void BareBrotliOneBlock(benchmark::State& state)
{
    const Bytes& data = oneBlockData();
    const Bytes stream = brotli(data.data(), data.size());
    Bytes out(data.size());
    for (auto _ : state)
    {
        // Set anew each time because the call takes the capacity in it and overwrites it with the
        // decoded size.
        size_t size = out.size();
        BrotliDecoderDecompress(stream.size(), stream.data(), &size, out.data());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BareBrotliOneBlock);

/// The same, into a new buffer each time, as any decoder whose output the caller keeps must.
void BareBrotliOneBlockNewBuffer(benchmark::State& state)
{
    const Bytes& data = oneBlockData();
    const Bytes stream = brotli(data.data(), data.size());
    for (auto _ : state)
    {
        size_t size = data.size();
        void* out = std::malloc(size);
        BrotliDecoderDecompress(stream.size(), stream.data(), &size, static_cast<uint8_t*>(out));
        benchmark::DoNotOptimize(out);
        std::free(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(BareBrotliOneBlockNewBuffer);

void ArchiveOneBlock(benchmark::State& state)
{
    const Bytes entry = blockEntry(oneBlockData());
    Tovk::cTaskManager tasks(-1);
    for (auto _ : state)
    {
        unsigned size = 0;
        // The result is a buffer that the caller must give back through BrotliFree, so its
        // allocation and release are part of the time, as in BareBrotliOneBlockNewBuffer.
        void* out = Tovk::BrotliDecompress(entry.data(), int(entry.size()), &size, int(kBlockSize));
        benchmark::DoNotOptimize(out);
        Tovk::BrotliFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(oneBlockData().size()));
}
BENCHMARK(ArchiveOneBlock);

// The same text with the top bit of the first word clear. For one block that bit is the only
// difference from blockEntry's layout, so set against ArchiveOneBlock this shows what block mode
// itself costs.
void ArchiveSingleStream(benchmark::State& state)
{
    const Bytes& data = oneBlockData();
    Bytes entry;
    putWord(entry, uint32_t(data.size()));
    const Bytes stream = brotli(data.data(), data.size());
    entry.insert(entry.end(), stream.begin(), stream.end());
    for (auto _ : state)
    {
        unsigned size = 0;
        void* out = Tovk::BrotliDecompress(entry.data(), int(entry.size()), &size, int(kBlockSize));
        benchmark::DoNotOptimize(out);
        Tovk::BrotliFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(data.size()));
}
BENCHMARK(ArchiveSingleStream);

/// Threads in all: the workers plus the waiting thread, which decodes too.
void ArchiveBlocks64MB(benchmark::State& state)
{
    // Static because the library calls this function again for each thread count and while it
    // settles the iterations; compressing 64 MB each time would dominate the run.
    static const Bytes entry = blockEntry(gameLikeText(kLarge));
    const int threads = int(state.range(0));
    // One thread means no task manager: the calling thread decodes every block itself.
    std::unique_ptr<Tovk::cTaskManager> tasks;
    // The manager is never passed to the decoder: its existence during the loop is what makes the
    // decoding parallel. The waiting thread is one of the count, so 8 threads need 7 workers.
    if (threads > 1)
        tasks = std::make_unique<Tovk::cTaskManager>(threads - 1);
    for (auto _ : state)
    {
        unsigned size = 0;
        void* out = Tovk::BrotliDecompress(entry.data(), int(entry.size()), &size, int(kBlockSize));
        benchmark::DoNotOptimize(out);
        Tovk::BrotliFree(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kLarge));
}
// Real time is used because the main thread's CPU time would leave out what the workers do.
BENCHMARK(ArchiveBlocks64MB)->Arg(1)->Arg(4)->Arg(8)->Arg(15)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
