// The achievement blob comes back from the settings store: any bytes must load without a fault, and
// what they load into must write a blob that loads into the same achievements, so writing that
// again gives the same bytes.
#include "Core/files/cConfig.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cAchievementServices.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

class SignedInPlayer : public cAchievementServices
{
public:
    std::string getLoggedInPlayerID() override { return "fuzz"; }
    void unlockAchievement(const char*) override {}
    void updateAchievement(const char*, int, int, bool) override {}
    void addSignedInHandler(std::function<void()>) override {}
};

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

std::vector<uint8_t> stored(Tovk::cConfig& config, const cAchievementData& data)
{
    void* blob = nullptr;
    unsigned size = 0;
    trapUnless(config.getBlob(data.getBlobKey().c_str(), &blob, &size));
    return std::vector<uint8_t>(static_cast<uint8_t*>(blob), static_cast<uint8_t*>(blob) + size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SignedInPlayer services;
    Tovk::cConfig config("fuzz.dat", "key");
    config.setBlob("Achievement_fuzz", data, static_cast<unsigned>(size));

    cAchievementData first(&services);
    first.setupAchievements();
    first.saveToConfig();
    const std::vector<uint8_t> once = stored(config, first);

    cAchievementData second(&services);
    second.setupAchievements();
    second.saveToConfig();
    trapUnless(stored(config, second) == once);
    return 0;
}
