// Camera-animation files come from the data folder: any bytes load or are refused without a fault,
// never more keys than the bytes hold, and playing what loaded reads only those keys.

#include "Game/Level/Environment/sCameraAnimation.h"

#include <cstdint>
#include <vector>

namespace
{

void trapUnless(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Exactly the input's bytes, so that a read past the end is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    sCameraAnimation anim;
    const bool loaded = anim.loadFromMemory(bytes.data(), unsigned(bytes.size()));
    trapUnless(loaded || anim.mKeys.empty());
    if (size >= sCameraAnimation::kHeaderBytes)
        trapUnless(anim.mKeys.size() <=
                   (size - sCameraAnimation::kHeaderBytes) / sCameraAnimation::kKeyBytes);
    for (const sCameraAnimKeyframe& key : anim.mKeys)
        trapUnless(key.mValid);

    const float length = anim.getAnimLength();
    float values[7] = {};
    for (float t : {-1.0f, 0.0f, 0.25f, 1.0f, 3.5f, length * 0.5f, length})
        anim.animate(t, &values[0], &values[1], &values[2], &values[3], &values[4], &values[5], &values[6]);
    if (!anim.mKeys.empty())
    {
        anim.mShowKey = int(anim.mKeys.size()) - 1;
        trapUnless(anim.animate(0.0f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values[6]));
        trapUnless(!anim.animate(0.0f, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
    return 0;
}
