// Every progress event and every pause writes the save game, on the main thread: what one save of a
// well-played progress costs, and what the one load at start-up costs. Blob bytes per second and
// allocations per save.
#include "../../Support/AllocationCounter.h"
#include "Core/files/cChunkWriter.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Together these give 8 x 2000 = 16000 collected actors and 8 x 12 = 96 challenge results, the
// bulk of what a save has to write here.
constexpr int kMaps = 8;
constexpr int kActorsPerMap = 2000; ///< Persistent actors collected on a fully explored map.
constexpr int kChallengesPerMap = 12;
constexpr int kWeapons = 10;

// Answers with constants, so a run does not depend on the real clock or on the state of a game.
class FixedClock : public cUserDataServices
{
public:
    int getUnixTime() override { return 1700000000; }
    const char* getCurrentStateName() override { return ""; }
    bool isWideScreen() override { return false; }
};

// Shared by both benchmarks, so the blob that is read holds the same progress as the one that is
// written.
void fill(cUserData& user)
{
    for (int map = 0; map < kMaps; ++map)
    {
        user.unlockFreeroamMap(map);
        // Ids are spaced 100000 apart per map: map 3 gets 300000 to 301999, so no id turns up on
        // two maps.
        for (int actor = 0; actor < kActorsPerMap; ++actor)
            user.addActorToSet(map, map * 100000 + actor);
        for (int challenge = 0; challenge < kChallengesPerMap; ++challenge)
            user.setChallengeResults(map, challenge, 30.0f + challenge, 100 * challenge, true);
    }
    for (int weapon = 0; weapon < kWeapons; ++weapon)
        user.purchaseNextWeaponLevel(weapon);
    user.addCurrency(eCurrencyType::Gems, 5000, 0.0f);
}

void SaveGameWrite(benchmark::State& state)
{
    FixedClock clock;
    // The clock is declared before the user and so outlives it, which matters because the user is
    // given only its address.
    cUserData user(&clock);
    fill(user);
    Tovk::cChunkWriter writer;
    uint64_t allocations = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        // Clearing counts toward the measured time, but it comes before the counter is read, so an
        // allocation made here is not charged to the save.
        writer.clear();
        const uint64_t before = AllocationCounter::count();
        user.writeBlob(writer);
        allocations += AllocationCounter::count() - before;
        // Summed over the iterations, since SetBytesProcessed wants the total of the run and not
        // the size of one blob.
        bytes += writer.getDataSize();
        benchmark::DoNotOptimize(writer.getData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["allocations/save"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["blob bytes"] = static_cast<double>(writer.getDataSize());
}
BENCHMARK(SaveGameWrite);

void SaveGameRead(benchmark::State& state)
{
    FixedClock clock;
    // The bytes are copied out because the writer that holds them is gone at the end of the block
    // below.
    std::vector<uint8_t> blob;
    {
        cUserData user(&clock);
        fill(user);
        Tovk::cChunkWriter writer;
        user.writeBlob(writer);
        const uint8_t* data = static_cast<const uint8_t*>(writer.getData());
        blob.assign(data, data + writer.getDataSize());
    }
    // One user takes every load, so from the second iteration on a load runs over progress that is
    // already filled in.
    cUserData user(&clock);
    for (auto _ : state)
    {
        user.readBlob(blob.data(), static_cast<unsigned>(blob.size()));
        benchmark::DoNotOptimize(user.getCurrentMap());
    }
    state.SetBytesProcessed(static_cast<int64_t>(blob.size()) * static_cast<int64_t>(state.iterations()));
}
BENCHMARK(SaveGameRead);

} // namespace
