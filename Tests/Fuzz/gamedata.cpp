// The game-data files are read with the relaxed JSON reader: any text must load without a fault,
// and the curves over what it loads stay in range. The first byte picks the file kind (vehicles,
// weapons, maps); the rest is the file. The progress then unlocks and upgrades every vehicle.
#include "Core/files/cFileManager.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cUserDataServices.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace
{

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The name is built on the first call and reused for the life of the process, so each input
// overwrites the file of the one before. The process id in it keeps fuzzers running side by side
// from loading each other's data.
std::string path()
{
    static const std::string name = "/tmp/gamedata-fuzz-" + std::to_string(getpid()) + ".json";
    return name;
}

// Time, state name and screen shape are constants, so a given input takes the same path through
// the progress code on each run.
class FixedClock : public cUserDataServices
{
public:
    int getUnixTime() override { return 1700000000; }
    const char* getCurrentStateName() override { return ""; }
    bool isWideScreen() override { return false; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Tovk::cFileManager* files = new Tovk::cFileManager();
    static FixedClock clock;
    (void)files;
    // The kind byte has to exist: with size 0, the size - 1 below would wrap to a huge length.
    if (size < 1)
        return 0;
    // A first byte of 5 gives 5 % 3 = 2, which loads the rest as maps.
    const int kind = data[0] % 3;
    if (FILE* file = std::fopen(path().c_str(), "wb"))
    {
        std::fwrite(data + 1, 1, size - 1, file);
        // Closing flushes the buffered bytes, which must be on disk before the loader opens the
        // same path. Opening with "wb" has already cut off any tail of a longer earlier input, and
        // a one-byte input leaves an empty file.
        std::fclose(file);
    }

    cGameData game;
    if (kind == 0)
        game.loadVehicles(path().c_str());
    else if (kind == 1)
        game.loadWeapons(path().c_str());
    else
        game.loadMaps(path().c_str());

    for (int i = 0; i < game.getNumVehicles(); ++i)
    {
        const cVehicleData* vehicle = game.getVehicleByIndex(i);
        trapUnless(vehicle->mTier >= 0 && vehicle->mTier <= cVehicleData::kMaxTier);
        for (int parts : {0, 1, 100, vehicle->mPartCount, 1000000})
        {
            const int level = vehicle->getLevelForPartCount(parts);
            // -1 is a valid answer here, so code that indexes by this level has to handle it
            // first.
            trapUnless(level >= -1 && level < vehicle->getLevelCount());
            vehicle->getPartCountForNextLevel(parts);
            // The remainder turns the probe 1000000 into 0 and holds the file's own mPartCount
            // between -999999 and 999999, since % keeps the sign.
            vehicle->getPartPrice(parts % 1000000);
        }
    }
    for (int id = -2; id < 16; ++id)
    {
        if (const cWeaponData* weapon = game.getWeaponByID(id))
        {
            // The count comes from the file, so the cap bounds the work per weapon. The loop asks
            // one level below the first and one past the last: three levels give -1, 0, 1, 2 and
            // 3.
            const int levels = std::min(weapon->getLevelCount(), 64);
            for (int level = -1; level <= levels; ++level)
            {
                const float p = weapon->getLevelPercent(level);
                trapUnless(p >= 0.0f && p <= 1.0f);
                weapon->getDamage(level);
                weapon->getPrice(level);
                const int mk = weapon->getMkLevel(level);
                // Mark 0 is accepted even when mMks is empty; a higher one must index an existing
                // entry.
                trapUnless(mk == 0 || (mk > 0 && mk < static_cast<int>(weapon->mMks.size())));
            }
        }
    }

    cUserData user(&clock);
    for (int i = 0; i < game.getNumVehicles(); ++i)
    {
        const int id = game.getVehicleByIndex(i)->mId;
        user.unlockVehicle(id);
        user.addVehiclePart(id, 1000);
        // One more upgrade is asked for than there are levels, so even if each earlier call
        // succeeded, the last must not push the level to kLevelCount.
        for (int step = 0; step < cVehicleData::kLevelCount + 1; ++step)
            user.upgradeVehicle(id);
        trapUnless(user.getVehicleLevel(id) < cVehicleData::kLevelCount);
    }
    return 0;
}
