// The save game comes back from the settings store and, through the cloud merge, from other devices:
// any bytes must load without a fault and without building more records than the bytes hold. What
// a blob loads into must write a blob that loads into the same progress: writing that again gives
// the same bytes.
#include "UserDataHarness.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace userdatafuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixedClock clock;
    // The exact bytes in a buffer of their own, so a read past the end is caught.
    std::vector<uint8_t> input(data, data + size);

    cUserData first(&clock);
    first.readBlob(input.data(), static_cast<unsigned>(input.size()));
    const std::vector<uint8_t> once = written(first);

    cUserData second(&clock);
    second.readBlob(once.data(), static_cast<unsigned>(once.size()));
    trapUnless(written(second) == once);

    // The economy runs over whatever was loaded.
    first.update(1.0f);
    for (int slot = -1; slot <= 3; ++slot)
        first.claimChestSlot(slot);
    first.addChest(sChestSlot::Rare, 0.0f);
    first.decChestTimerPortion(100, 0.0f);
    return 0;
}
