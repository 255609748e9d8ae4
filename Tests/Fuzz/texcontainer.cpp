// Texture containers arrive from the game's archives and from downloads: the reader must refuse
// whatever it cannot vouch for, and every image it hands out must lie inside the file, of the
// size its format and level say.
//
// The input is the container file itself. It is copied into a buffer of exactly its size, so the
// sanitizer sees any read past its end.
#include "Platform/bgfx/TextureContainer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > UINT32_MAX)
        return 0;
    auto file = std::make_unique<uint8_t[]>(size ? size : 1);
    if (size)
        std::memcpy(file.get(), data, size);
    bgfx::TextureContainer container;
    if (!container.parse(file.get(), uint32_t(size)))
    {
        if (container.storageSize() != 0 || container.image(0, 0))
            __builtin_trap(); // a refused container keeps nothing
        return 0;
    }
    uint64_t total = 0;
    volatile uint8_t sink = 0;
    for (uint32_t side = 0; side < container.numSides(); ++side)
        for (uint8_t mip = 0; mip < container.numMips(); ++mip)
        {
            const bgfx::ContainerImage* image = container.image(side, mip);
            if (!image)
                __builtin_trap(); // a parsed container has every image
            const uint8_t* begin = file.get();
            if (image->data < begin || image->data + image->size > begin + size)
                __builtin_trap();
            size_t expected =
                bgfx::getImageSize(container.format(), image->width, image->height) * image->depth;
            if (image->size != expected || image->size == 0)
                __builtin_trap();
            sink = sink ^ image->data[0] ^ image->data[image->size - 1];
            total += image->size;
        }
    if (total != container.storageSize())
        __builtin_trap();
    return 0;
}
