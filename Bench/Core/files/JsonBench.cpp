// Relaxed JSON parsing over game-data-like documents of 1 to 16 MB. The parse is one pass, so the
// "s_per_MB" counter should stay flat: compare JsonParse/16 against JsonParse/1 within one run
// (target: a ratio of 1.3 or less).

#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

constexpr size_t kMegabyte = 1u << 20;

/// Vehicle-list records with the dialect's features mixed in, repeated up to the size.
std::string gameDataDocument(size_t size)
{
    std::string text = "// generated vehicle list\n{\n  vehicles = [\n";
    uint32_t seed = 2024;
    char record[512];
    for (int i = 0; text.size() < size; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        std::snprintf(
            record, sizeof(record),
            "    { name: \"car_%d\", \"price\": %u, speed = %u.%02u, armed: %s, /* tuning */ tuning: "
            "{ gears: [%u, %u, %u, -%u], mass: %ue2 },\n      script = @\"say \"go\" \\n\"@, tag: "
            "\"caf\\u00e9\\t%d\" },\n",
            i, seed % 100000, seed % 97, seed % 100, (seed & 1) ? "true" : "false", seed % 7, seed % 11,
            seed % 13, seed % 5, seed % 40, i);
        text += record;
    }
    text += "    {}\n  ]\n}";
    return text;
}

void JsonParse(benchmark::State& state)
{
    const size_t megabytes = static_cast<size_t>(state.range(0));
    const std::string source = gameDataDocument(megabytes * kMegabyte);
    std::vector<char> buffer(source.size());
    size_t nodes = 0;
    for (auto _ : state)
    {
        // The parse rewrites its buffer, so each round starts from a fresh copy.
        state.PauseTiming();
        buffer.assign(source.begin(), source.end());
        state.ResumeTiming();
        json_doc doc;
        const json_node root = doc.parse_buffer_inplace(buffer.data(), static_cast<unsigned>(buffer.size()));
        if (!root)
        {
            state.SkipWithError("the generated document did not parse");
            return;
        }
        nodes = 0;
        for (json_node v = root.child("vehicles").first_child(); v; v = v.next_sibling())
            ++nodes;
        benchmark::DoNotOptimize(nodes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * source.size()));
    state.counters["records"] = static_cast<double>(nodes);
    // Seconds of parsing per megabyte (an inverted rate).
    state.counters["s_per_MB"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(source.size()) / kMegabyte,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(JsonParse)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();
