// The arithmetic of a crowd of zombies in one frame, without a world: each turns toward a wanted
// heading, drives, counts its buffs down and keeps clear of its neighbours in a row. A frame must
// make no allocation.

#include "../../Support/AllocationCounter.h"
#include "Game/Actors/Zombies/cActorZombie.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

void ZombieCrowdFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<cActorZombie>> crowd;
    for (int i = 0; i < count; ++i)
    {
        auto zombie = std::make_unique<cActorZombie>();
        zombie->setPosition(Tovk::vec3(float(i % 20) * 1.5f, 0.0f, float(i / 20) * 1.5f));
        zombie->setWantedHeading(float(i) * 0.37f);
        zombie->addBuff(eZombieBuff::BloodLust, 1.0e6f);
        crowd.push_back(std::move(zombie));
    }
    const float dt = 1.0f / 60.0f;
    auto frame = [&]
    {
        for (size_t i = 0; i < crowd.size(); ++i)
        {
            cActorZombie& zombie = *crowd[i];
            zombie.turn(dt);
            zombie.setRequests(true, false, false, false);
            zombie.drive(dt);
            zombie.updateBuffs(dt);
            Tovk::vec3 p = zombie.getPosition();
            for (size_t j = i + 1; j < crowd.size() && j < i + 4; ++j)
                zombie.collideToCircle(p, zombie.getCollisionRadius(), crowd[j].get(),
                                       crowd[j]->getCollisionRadius());
            zombie.setPosition(p);
        }
    };
    frame();
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] = double(AllocationCounter::count() - before) / double(state.iterations());
    state.counters["ns/zombie"] =
        benchmark::Counter(double(state.iterations()) * double(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ZombieCrowdFrame)->Arg(50)->Arg(200);

} // namespace
