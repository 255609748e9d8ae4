#include "Core/engine/cTaskManager.h"
#include "Core/engine/cTimer.h"

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace Tovk;

namespace
{
constexpr int kJobs = 64; ///< Jobs per batch; a multiple of every thread count measured.
constexpr double kJobSeconds = 1e-3;

// The work is arithmetic rather than a wait on the clock, so that a job takes its millisecond only
// while it has a core: a descheduled thread cannot make the pool look faster than it is.
uint64_t spin(uint64_t rounds)
{
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (uint64_t i = 0; i < rounds; ++i)
        x = x * 6364136223846793005ull + 1442695040888963407ull + (x >> 29);
    return x;
}

uint64_t roundsPerJob()
{
    static const uint64_t rounds = []
    {
        constexpr uint64_t kProbe = 2000000;
        long long start = cTimer::getPC();
        benchmark::DoNotOptimize(spin(kProbe));
        double seconds = cTimer::getPCDifference(start, cTimer::getPC());
        return static_cast<uint64_t>(kProbe * kJobSeconds / seconds);
    }();
    return rounds;
}

class cMillisecondJobs
{
public:
    void run(int) { benchmark::DoNotOptimize(spin(roundsPerJob())); }
    cTaskManager::TaskDelegate delegate() { return fastdelegate::MakeDelegate(this, &cMillisecondJobs::run); }
};

double plainLoopSeconds()
{
    cMillisecondJobs jobs;
    long long start = cTimer::getPC();
    for (int i = 0; i < kJobs; ++i)
        jobs.run(i);
    return cTimer::getPCDifference(start, cTimer::getPC());
}

/// One task of kJobs invocations, as the archive reader adds its blocks.
double invocationsSeconds(cTaskManager& tasks)
{
    cMillisecondJobs jobs;
    long long start = cTimer::getPC();
    tasks.wait(tasks.add(jobs.delegate(), kJobs));
    return cTimer::getPCDifference(start, cTimer::getPC());
}

/// kJobs tasks of one invocation under one group, as the engine adds its frame tasks.
double separateTasksSeconds(cTaskManager& tasks)
{
    cMillisecondJobs jobs;
    long long start = cTimer::getPC();
    unsigned group = tasks.beginAdd(cTaskManager::TaskDelegate(), 1);
    for (int i = 0; i < kJobs; ++i)
        tasks.add(jobs.delegate(), 1, group);
    tasks.finishAdd(group);
    tasks.wait(group);
    return cTimer::getPCDifference(start, cTimer::getPC());
}

void setJobCounters(benchmark::State& state)
{
    state.SetItemsProcessed(state.iterations() * kJobs);
}

void BM_MillisecondJobsPlainLoop(benchmark::State& state)
{
    roundsPerJob();
    for (auto _ : state)
        state.SetIterationTime(plainLoopSeconds());
    setJobCounters(state);
}

// The argument is the number of cores used: the waiting thread helps, so one worker fewer.
void BM_MillisecondJobsOneTask(benchmark::State& state)
{
    roundsPerJob();
    cTaskManager tasks(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state)
        state.SetIterationTime(invocationsSeconds(tasks));
    setJobCounters(state);
}

void BM_MillisecondJobsSeparateTasks(benchmark::State& state)
{
    roundsPerJob();
    cTaskManager tasks(static_cast<int>(state.range(0)) - 1);
    for (auto _ : state)
        state.SetIterationTime(separateTasksSeconds(tasks));
    setJobCounters(state);
}

/// Plain loop and pool alternate within each iteration, so that both see the same machine load;
/// the counter is the plain loop's time over the pool's.
void BM_MillisecondJobsSpeedup(benchmark::State& state)
{
    roundsPerJob();
    cTaskManager tasks(static_cast<int>(state.range(0)) - 1);
    double plain = 0.0, pooled = 0.0, separate = 0.0;
    for (auto _ : state)
    {
        double p = plainLoopSeconds();
        double o = invocationsSeconds(tasks);
        double s = separateTasksSeconds(tasks);
        plain += p;
        pooled += o;
        separate += s;
        state.SetIterationTime(p + o + s);
    }
    state.counters["speedup_one_task"] = plain / pooled;
    state.counters["speedup_separate_tasks"] = plain / separate;
}
} // namespace

BENCHMARK(BM_MillisecondJobsPlainLoop)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillisecondJobsOneTask)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillisecondJobsSeparateTasks)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MillisecondJobsSpeedup)->Arg(8)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
