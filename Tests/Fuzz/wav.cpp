// Sound files come from the archive and the asset folder: the WAV reader must accept only what lies
// inside the bytes it was given.
#include "Core/audio/cSoundBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    int format = 0;
    void* samples = nullptr;
    unsigned byteCount = 0;
    unsigned frequency = 0;
    bool mustFree = true;
    if (!Tovk::cSoundBuffer::loadWav(bytes.data(), static_cast<unsigned>(bytes.size()), format, samples,
                                     byteCount, frequency, mustFree))
        return 0;
    const unsigned char* first = static_cast<const unsigned char*>(samples);
    const bool inside = first >= bytes.data() && first + byteCount <= bytes.data() + bytes.size();
    if (!inside || mustFree || frequency == 0)
        __builtin_trap();
    // Touch every sample byte so that a read past the end shows.
    volatile unsigned sum = 0;
    for (unsigned i = 0; i < byteCount; ++i)
        sum = sum + first[i];
    return 0;
}
