// A cloud copy comes from another device or from whoever altered the account's storage: any bytes
// must pass the signature check or be refused without a fault, and any payload must merge without a
// fault, never leave a negative or overflowing balance, never lose a local record, and give the
// same progress when the same copy is merged twice.
#include "Game/Services/cCloudSave.h"
#include "UserDataHarness.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{

using namespace userdatafuzz;

/// A local progress with something in every list the merge touches.
void fillLocal(cUserData& user)
{
    user.unlockFreeroamMap(5);
    user.addActorToSet(4, 11);
    user.setChallengeResults(4, 1, 12.0f, 30, true);
    user.addCurrency(eCurrencyType::Gems, 25, 0.0f);
    user.spendCurrency(eCurrencyType::Gems, 5);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FixedClock clock;
    static cCloudSave cloud("fuzz-signing-key-20!");
    std::vector<uint8_t> input(data, data + size);

    // As a signed blob: refused, or a payload 32 bytes shorter that signs back to the same bytes.
    std::unique_ptr<cCloudSaveData> verified(
        cloud._decryptData("UserData", input.data(), static_cast<unsigned>(size)));
    if (verified)
    {
        trapUnless(verified->mSize + 32 == static_cast<int>(size));
        std::unique_ptr<cCloudSaveData> again(
            cloud._encryptData("UserData", verified->mBuffer.data(), verified->mSize));
        trapUnless(again->mBuffer == input);
    }

    // Signed here, the same bytes come back; with any one byte changed, nothing does.
    std::unique_ptr<cCloudSaveData> sealed(
        cloud._encryptData("UserData", input.data(), static_cast<unsigned>(size)));
    std::unique_ptr<cCloudSaveData> opened(
        cloud._decryptData("UserData", sealed->mBuffer.data(), sealed->mSize));
    trapUnless(size == 0 ? opened == nullptr : opened && opened->mBuffer == input);
    if (size > 0)
    {
        sealed->mBuffer[data[0] % sealed->mBuffer.size()] ^= static_cast<uint8_t>(1 + data[size - 1] % 255);
        std::unique_ptr<cCloudSaveData> altered(
            cloud._decryptData("UserData", sealed->mBuffer.data(), sealed->mSize));
        trapUnless(altered == nullptr);
    }

    // As a payload.
    cUserData local(&clock);
    fillLocal(local);
    local.mergeCloudBlob(input.data(), static_cast<unsigned>(input.size()));
    const int gems = local.getCurrency(eCurrencyType::Gems);
    trapUnless(gems >= 0 && gems <= cUserData::kMaxAmount);
    trapUnless(local.isFreeroamMapUnlocked(4) && local.isFreeroamMapUnlocked(5));
    trapUnless(local.isActorInSet(4, 11));
    trapUnless(local.getChallengeBestScore(4, 1) >= 30);
    const std::vector<uint8_t> once = written(local);
    local.mergeCloudBlob(input.data(), static_cast<unsigned>(input.size()));
    trapUnless(written(local) == once);
    return 0;
}
