// How a crowd's frame grows with its size: 100 and 400 live zombies, each turning, driving, counting
// its buffs down and pushing out of every zombie of the 3 x 3 cells of 4 units around it, as the
// heightmap world's zombie grid hands them out. The crowd stands in a square at one spacing, so four
// times the zombies cover four times the ground. The 400 crowd's frame should cost at most five times
// the 100 crowd's; compare the two "ns/frame" figures of one run.

#include "../../Support/AllocationCounter.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/World/cGameWorldHmap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace
{

constexpr float kSpacing = 1.5f; ///< World units between neighbours of the square.
constexpr float kCell = cGameWorldHmap::kZombieCellSize;

/// The zombie grid of the heightmap world, rebuilt once a frame as the world's purge does.
class tZombieGrid
{
public:
    void rebuild(const std::vector<std::unique_ptr<cActorZombie>>& crowd)
    {
        for (auto& cell : mCells)
            cell.second.clear();
        for (const auto& zombie : crowd)
        {
            const Tovk::vec3 p = zombie->getPosition();
            mCells[key(cellOf(p.x), cellOf(p.z))].push_back(zombie.get());
        }
    }
    const std::vector<cActorZombie*>& around(float x, float z)
    {
        mResult.clear();
        const int cx = cellOf(x);
        const int cz = cellOf(z);
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx)
            {
                auto found = mCells.find(key(cx + dx, cz + dz));
                if (found != mCells.end())
                    mResult.insert(mResult.end(), found->second.begin(), found->second.end());
            }
        return mResult;
    }

private:
    static int cellOf(float v) { return int(std::floor(v / kCell)); }
    static long long key(int x, int z)
    {
        return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(z);
    }

    std::unordered_map<long long, std::vector<cActorZombie*>> mCells;
    std::vector<cActorZombie*> mResult;
};

void ZombieCrowdScaling(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::lround(std::sqrt(double(count))));
    std::vector<std::unique_ptr<cActorZombie>> crowd;
    std::vector<Tovk::vec3> start;
    for (int i = 0; i < count; ++i)
    {
        auto zombie = std::make_unique<cActorZombie>();
        start.push_back(Tovk::vec3(float(i % side) * kSpacing, 0.0f, float(i / side) * kSpacing));
        zombie->setWantedHeading(float(i) * 0.37f);
        zombie->addBuff(eZombieBuff::BloodLust, 1.0e6f);
        crowd.push_back(std::move(zombie));
    }
    tZombieGrid grid;
    const float dt = 1.0f / 60.0f;
    // Every frame starts from the square, so that both sizes measure the same density however many
    // frames each runs.
    auto frame = [&]
    {
        for (size_t i = 0; i < crowd.size(); ++i)
            crowd[i]->setPosition(start[i]);
        grid.rebuild(crowd);
        for (auto& owned : crowd)
        {
            cActorZombie& zombie = *owned;
            zombie.turn(dt);
            zombie.setRequests(true, false, false, false);
            zombie.drive(dt);
            zombie.updateBuffs(dt);
            Tovk::vec3 p = zombie.getPosition();
            for (cActorZombie* other : grid.around(p.x, p.z))
                if (other != &zombie)
                    zombie.collideToCircle(p, zombie.getCollisionRadius(), other,
                                           other->getCollisionRadius());
            zombie.setPosition(p);
        }
    };
    frame();
    const std::uint64_t before = AllocationCounter::count();
    for (auto _ : state)
        frame();
    state.counters["allocs/frame"] = double(AllocationCounter::count() - before) / double(state.iterations());
    state.counters["ns/frame"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ZombieCrowdScaling)->Arg(100)->Arg(400);

} // namespace
