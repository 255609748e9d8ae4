// Compressed texture levels come from container files: every software decoder must stay inside
// the blocks and the image it is given, whatever the block bits say and whatever the size.
//
// Layout of an input: one byte picks the format, two bytes give width and height (1 to 64), the
// rest are the blocks. The blocks and the output are copied into buffers of exactly the sizes
// the decoder may touch, so the sanitizer sees any step outside them.
#include "Platform/bgfx/TextureFormat.h"
#include "Platform/bgfx/decode/DecodeImage.h"
#include "Platform/bgfx/decode/PlanarEtc2Eac.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace
{

constexpr size_t kHeaderSize = 3;
constexpr uint32_t kMaxSide = 64;

constexpr bgfx::TextureFormat::Enum kFormats[] = {
    bgfx::TextureFormat::BC1,     bgfx::TextureFormat::BC2,     bgfx::TextureFormat::BC3,
    bgfx::TextureFormat::ETC1,    bgfx::TextureFormat::ETC2,    bgfx::TextureFormat::ETC2A,
    bgfx::TextureFormat::ETC2A1,  bgfx::TextureFormat::ASTC4x4, bgfx::TextureFormat::ASTC5x5,
    bgfx::TextureFormat::ASTC6x5, bgfx::TextureFormat::ASTC6x6, bgfx::TextureFormat::PTC14};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kHeaderSize)
        return 0;
    const bgfx::TextureFormat::Enum format = kFormats[data[0] % (sizeof(kFormats) / sizeof(kFormats[0]))];
    const uint32_t width = 1 + data[1] % kMaxSide;
    const uint32_t height = 1 + data[2] % kMaxSide;
    const size_t blockBytes = size - kHeaderSize;

    auto blocks = std::make_unique<uint8_t[]>(blockBytes);
    std::memcpy(blocks.get(), data + kHeaderSize, blockBytes);
    const size_t outBytes = size_t(width) * height * 4;
    auto bgra = std::make_unique<uint8_t[]>(outBytes);
    const bool decoded =
        bgfx::decode::decodeImage(format, width, height, blocks.get(), blockBytes, bgra.get());
    if (decoded && blockBytes < bgfx::getImageSize(format, width, height))
        __builtin_trap(); // a short level must be refused

    auto standard = std::make_unique<uint8_t[]>(blockBytes);
    bgfx::decode::restorePlanarEtc2Eac(blocks.get(), blockBytes, standard.get());
    return 0;
}
