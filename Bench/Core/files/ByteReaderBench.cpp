// The shared bounds-checked readers against unchecked loads of the same little-endian words, each
// folded into a running hash as a loader would use it (which also keeps the plain loop scalar).
// Compare within one run:
//  - ByteReaderWords / RawWords: the cost of the checks and the sticky failure (target 1.5 or less);
//  - ChunkReaderWords / RawWords: the chunk reader's per-value chunk test (target 1.5 or less).
// ConfigWrite and ConfigRead give the settings store's encode and decode of a game-sized store.

#include "Core/files/cByteReader.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cConfig.h"
#include "Core/files/cConfigFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{

constexpr size_t kWords = 1u << 20;

std::vector<uint8_t> words()
{
    std::vector<uint8_t> bytes(kWords * 4);
    uint32_t seed = 77;
    for (size_t i = 0; i < kWords; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        std::memcpy(&bytes[i * 4], &seed, 4);
    }
    return bytes;
}

void RawWords(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = words();
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (size_t i = 0; i < kWords; ++i)
        {
            uint32_t value;
            std::memcpy(&value, &bytes[i * 4], 4);
            sum = sum * 31 + value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(RawWords);

void ByteReaderWords(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = words();
    for (auto _ : state)
    {
        Tovk::cByteReader reader(bytes.data(), bytes.size());
        uint32_t sum = 0;
        for (size_t i = 0; i < kWords; ++i)
            sum = sum * 31 + reader.readU32();
        benchmark::DoNotOptimize(sum);
        if (!reader.ok())
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ByteReaderWords);

void ChunkReaderWords(benchmark::State& state)
{
    const std::vector<uint8_t> bytes = words();
    for (auto _ : state)
    {
        Tovk::cChunkReader reader(bytes.data(), unsigned(bytes.size()), true);
        uint32_t sum = 0;
        for (size_t i = 0; i < kWords; ++i)
            sum = sum * 31 + reader.readUInt32(0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ChunkReaderWords);

/// About what the game keeps: a few dozen settings and a save blob of 64 KB.
void fillStore(Tovk::cConfig& config)
{
    for (int i = 0; i < 40; ++i)
    {
        const std::string name = "Setting" + std::to_string(i);
        config.setFloat(name.c_str(), float(i) * 0.25f);
        config.setInt(name.c_str(), i);
        config.setString(name.c_str(), "some text value");
    }
    std::vector<uint8_t> blob(64 * 1024, 0x5A);
    config.setBlob("UserData", blob.data(), unsigned(blob.size()));
}

void ConfigWrite(benchmark::State& state)
{
    Tovk::cConfig config("bench", "benchkey");
    fillStore(config);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tovk::cConfigFile::write(config, 1, "benchkey"));
}
BENCHMARK(ConfigWrite);

void ConfigRead(benchmark::State& state)
{
    Tovk::cConfig config("bench", "benchkey");
    fillStore(config);
    const std::vector<uint8_t> copy = Tovk::cConfigFile::write(config, 1, "benchkey");
    for (auto _ : state)
    {
        Tovk::cConfig loaded("bench", "benchkey");
        uint32_t counter = 0;
        if (!Tovk::cConfigFile::check("benchkey", copy.data(), copy.size(), &counter))
            state.SkipWithError("copy rejected");
        Tovk::cConfigFile::readRecords(copy.data(), copy.size(), loaded);
        benchmark::DoNotOptimize(loaded.getSaveCounter());
    }
}
BENCHMARK(ConfigRead);

} // namespace
