// The resource manager's lookups with a level's worth of resources: finding a name (one hash and one
// bucket's chain), asking for the next resource waiting for data, and a release pass that finds
// nothing to delete, as the engine runs it every frame.

#include "r3d-bgfx/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace
{

class BenchResource : public r3dBgfx::Resource
{
public:
    using Resource::Resource;
    static Resource* factory(const std::string& name, int flags) { return new BenchResource(1, name, flags); }
};

/// count named resources, every one referenced and all but the last loaded.
void fill(r3dBgfx::ResourceManager& manager, int count, std::vector<std::string>& names)
{
    manager.registerResType(1, "Bench", nullptr, nullptr, BenchResource::factory);
    const char data[] = "x";
    for (int i = 0; i < count; ++i)
    {
        names.push_back("models/level/prop_" + std::to_string(i) + ".geo");
        const int handle = manager.addResource(1, names.back(), 0, true);
        if (i + 1 < count)
            manager.resolveResHandle(handle)->load(data, 1);
    }
}

void FindByName(benchmark::State& state)
{
    r3dBgfx::ResourceManager manager;
    std::vector<std::string> names;
    fill(manager, int(state.range(0)), names);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(manager.findResource(1, names[i]));
        i = (i + 7919) % names.size();
    }
}
BENCHMARK(FindByName)->Arg(1000)->Arg(10000);

void QueryUnloaded(benchmark::State& state)
{
    r3dBgfx::ResourceManager manager;
    std::vector<std::string> names;
    fill(manager, int(state.range(0)), names);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager.queryUnloadedResource(0));
}
BENCHMARK(QueryUnloaded)->Arg(1000)->Arg(10000);

void ReleaseUnusedWithNothingToDelete(benchmark::State& state)
{
    r3dBgfx::ResourceManager manager;
    std::vector<std::string> names;
    fill(manager, int(state.range(0)), names);
    for (auto _ : state)
        manager.releaseUnusedResources();
}
BENCHMARK(ReleaseUnusedWithNothingToDelete)->Arg(1000)->Arg(10000);

} // namespace
