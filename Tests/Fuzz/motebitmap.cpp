// Images embedded in effect files are outside bytes: the reader must decode only what lies inside
// them, and an image it accepts must have every pixel in place.
#include "particles/MoteParticles/CBitmapIO.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> bytes(data, data + size);
    MoteParticles::CBitmapIO image;
    if (!image.Load(bytes.data(), static_cast<long>(bytes.size()), 255))
        return 0;
    if (image.GetWidth() <= 0 || image.GetHeight() <= 0 || !image.GetPixels())
        __builtin_trap();
    // Touch every pixel byte so that a short allocation shows.
    const size_t count = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight()) * 4;
    volatile unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = sum + image.GetPixels()[i];
    return 0;
}
