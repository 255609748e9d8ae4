#pragma once
// Small texture container files built byte by byte, as the content tools write them.

#include <cstdint>
#include <cstring>
#include <vector>

namespace bgfxtest
{

inline void put32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

inline void putBytes(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

constexpr uint32_t kDdsMipCount = 0x20000;
constexpr uint32_t kDdsFourCc = 0x4;
constexpr uint32_t kDdsRgb = 0x40;
constexpr uint32_t kDdsAlpha = 0x1;
constexpr uint32_t kDdsCube = 0x200 | 0xFC00;

/// A DDS header; pixel is either a four-character code or (bits, r, g, b, a masks).
struct DdsHeader
{
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t mips = 1;
    uint32_t fourCc = 0; ///< 0: uncompressed with the masks below
    uint32_t bits = 32;
    uint32_t masks[4] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000};
    uint32_t caps2 = 0;
    bool dx10 = false;
    uint32_t dxgi = 0;
    uint32_t dx10Misc = 0;
    uint32_t arraySize = 1;
};

inline std::vector<uint8_t> ddsFile(const DdsHeader& h, const std::vector<uint8_t>& images)
{
    std::vector<uint8_t> bytes = {'D', 'D', 'S', ' '};
    put32(bytes, 124);
    put32(bytes, 0x1007 | (h.mips > 1 ? kDdsMipCount : 0));
    put32(bytes, h.height);
    put32(bytes, h.width);
    put32(bytes, 0); // pitch
    put32(bytes, 0); // depth
    put32(bytes, h.mips);
    for (int i = 0; i < 11; ++i)
        put32(bytes, 0);
    put32(bytes, 32);
    bool fourCc = h.fourCc != 0 || h.dx10;
    put32(bytes, fourCc ? kDdsFourCc : (kDdsRgb | (h.masks[3] ? kDdsAlpha : 0)));
    put32(bytes, h.dx10 ? 0x30315844u : h.fourCc); // "DX10"
    put32(bytes, fourCc ? 0 : h.bits);
    for (uint32_t mask : h.masks)
        put32(bytes, fourCc ? 0 : mask);
    put32(bytes, 0x1000); // caps
    put32(bytes, h.caps2);
    put32(bytes, 0);
    put32(bytes, 0);
    put32(bytes, 0);
    if (h.dx10)
    {
        put32(bytes, h.dxgi);
        put32(bytes, 3); // 2D
        put32(bytes, h.dx10Misc);
        put32(bytes, h.arraySize);
        put32(bytes, 0);
    }
    putBytes(bytes, images);
    return bytes;
}

struct KtxHeader
{
    uint32_t glType = 0;
    uint32_t glInternalFormat = 0x9278;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t arrayElements = 0;
    uint32_t faces = 1;
    uint32_t mips = 1;
    uint32_t keyValueBytes = 0;
};

/// A KTX 1.1 file; levels holds each level's bytes, led in the file by their count (of one face
/// for a plain cube map, whose faces are then given one after the other in the level).
inline std::vector<uint8_t> ktxFile(const KtxHeader& h, const std::vector<std::vector<uint8_t>>& levels,
                                    uint32_t faceBytesOverride = 0)
{
    std::vector<uint8_t> bytes = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31, 0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
    put32(bytes, 0x04030201);
    put32(bytes, h.glType);
    put32(bytes, 1); // type size
    put32(bytes, h.glType ? 0x1908 : 0);
    put32(bytes, h.glInternalFormat);
    put32(bytes, 0x1908);
    put32(bytes, h.width);
    put32(bytes, h.height);
    put32(bytes, 0);
    put32(bytes, h.arrayElements);
    put32(bytes, h.faces);
    put32(bytes, h.mips);
    put32(bytes, h.keyValueBytes);
    bytes.resize(bytes.size() + h.keyValueBytes, 0);
    for (const std::vector<uint8_t>& level : levels)
    {
        uint32_t count = uint32_t(level.size());
        if (h.faces == 6 && h.arrayElements == 0)
            count /= 6;
        put32(bytes, faceBytesOverride ? faceBytesOverride : count);
        putBytes(bytes, level);
    }
    return bytes;
}

struct PvrHeader
{
    uint32_t formatLow = 0;
    uint32_t formatHigh = 0;
    uint32_t colourSpace = 0;
    uint32_t channelType = 0;
    uint32_t width = 4;
    uint32_t height = 4;
    uint32_t faces = 1;
    uint32_t mips = 1;
    uint32_t metaBytes = 0;
};

inline std::vector<uint8_t> pvrFile(const PvrHeader& h, const std::vector<uint8_t>& images)
{
    std::vector<uint8_t> bytes;
    put32(bytes, 0x03525650);
    put32(bytes, 0);
    put32(bytes, h.formatLow);
    put32(bytes, h.formatHigh);
    put32(bytes, h.colourSpace);
    put32(bytes, h.channelType);
    put32(bytes, h.height);
    put32(bytes, h.width);
    put32(bytes, 1);
    put32(bytes, 1);
    put32(bytes, h.faces);
    put32(bytes, h.mips);
    put32(bytes, h.metaBytes);
    bytes.resize(bytes.size() + h.metaBytes, 0);
    putBytes(bytes, images);
    return bytes;
}

/// count bytes counting up from first, so each byte tells where it came from.
inline std::vector<uint8_t> ramp(size_t count, uint8_t first)
{
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

} // namespace bgfxtest
