#include "../../Support/AllocationCounter.h"

#include "Core/object/cEvent.h"
#include "Core/object/cEventQueue.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Tovk;

namespace
{
struct tListener : cSmartPtrBase
{
    void onValue(int value) { sum += value; }
    void onTick(float seconds) { elapsed += seconds; }
    long sum = 0;
    float elapsed = 0.0f;
};

/// Reports the allocations per iteration made while the loop ran.
void reportAllocations(benchmark::State& state, std::uint64_t before)
{
    const auto made = static_cast<double>(AllocationCounter::count() - before);
    state.counters["allocations_per_iteration"] = made / static_cast<double>(state.iterations());
}

/// Raising an event with `range(0)` handlers, a quarter of whose owners have died.
void EventRaise(benchmark::State& state)
{
    const auto handlers = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<tListener>> listeners;
    cEvent<int> event;
    for (int i = 0; i < handlers; ++i)
    {
        listeners.push_back(std::make_unique<tListener>());
        event.addHandler(listeners.back().get(), &tListener::onValue);
    }
    for (int i = 0; i < handlers; i += 4)
        listeners[i].reset();

    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        event.raiseNow(1);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(listeners.back()->sum);
}
BENCHMARK(EventRaise)->Arg(1)->Arg(8)->Arg(64);

/// Processing a queue of `range(0)` repeating calls, half of them at an interval.
void EventQueueProcess(benchmark::State& state)
{
    const auto calls = static_cast<int>(state.range(0));
    tListener listener;
    cEventQueue queue;
    for (int i = 0; i < calls; ++i)
        queue.schedule(&listener, &tListener::onTick, (i % 2) ? 0.05f : 0.0f, false);

    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        queue.process(0.016f);
    reportAllocations(state, before);
    benchmark::DoNotOptimize(listener.elapsed);
}
BENCHMARK(EventQueueProcess)->Arg(8)->Arg(64);

/// The reference for the counters above: one allocation per iteration must read as 1.
void OneAllocation(benchmark::State& state)
{
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
    {
        auto* value = new int(1);
        benchmark::DoNotOptimize(value);
        delete value;
    }
    reportAllocations(state, before);
}
BENCHMARK(OneAllocation);
} // namespace
