// A frame's input through the director's queue (append as the natives do, pop as the application
// does) against a plain double-ended queue of the same records. The director's queue reuses its
// array, so after the first frame it should allocate nothing; compare the two as a ratio.
#include "../../Support/AllocationCounter.h"
#include "Core/shell/Director.h"
#include "Core/shell/Event.h"

#include <benchmark/benchmark.h>

#include <deque>

namespace
{

constexpr int kRecordsPerFrame = 40; ///< Touch moves of two fingers at a high report rate, and keys.

shell::Event touchMoved(int slot)
{
    shell::Event event(shell::eEventType::TouchMoved);
    event.setInt(0, slot);
    event.setFloat(4, 100.0f + slot);
    event.setFloat(8, 200.0f);
    return event;
}

void DirectorQueue(benchmark::State& state)
{
    shell::Director* director = shell::Director::sharedDirector();
    shell::Event event;
    while (director->getEvent(event))
    {
    }
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = AllocationCounter::count();
        for (int i = 0; i < kRecordsPerFrame; ++i)
            director->appendEvent(touchMoved(i % 2));
        while (director->getEvent(event))
            benchmark::DoNotOptimize(event);
        allocations += AllocationCounter::count() - before;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kRecordsPerFrame);
}

void DequeBaseline(benchmark::State& state)
{
    std::deque<shell::Event> queue;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = AllocationCounter::count();
        for (int i = 0; i < kRecordsPerFrame; ++i)
            queue.push_back(touchMoved(i % 2));
        while (!queue.empty())
        {
            benchmark::DoNotOptimize(queue.front());
            queue.pop_front();
        }
        allocations += AllocationCounter::count() - before;
    }
    state.counters["allocations/frame"] =
        benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.SetItemsProcessed(state.iterations() * kRecordsPerFrame);
}

} // namespace

BENCHMARK(DirectorQueue);
BENCHMARK(DequeBaseline);
