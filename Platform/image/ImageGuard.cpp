#include "Platform/image/ImageGuard.h"

#include <cstring>

namespace platform
{

namespace
{
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr size_t kPngChunkOverhead = 12; // length, type and checksum
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kJpegStartOfImage = 0xD8;
constexpr uint8_t kJpegHuffmanTable = 0xC4;
constexpr size_t kHuffmanCountBytes = 16; // codes of each length 1 to 16
constexpr unsigned kHuffmanMaxCodes = 256;

uint32_t readBigEndian32(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}
} // namespace

bool ImageGuard::admits(const uint8_t* data, size_t size)
{
    if (!data)
        return false;
    if (isPng(data, size))
        return pngChunksFit(data, size);
    if (isJpeg(data, size))
        return jpegTablesFit(data, size);
    return true;
}

bool ImageGuard::isPng(const uint8_t* data, size_t size)
{
    return data && size >= sizeof(kPngSignature) &&
           std::memcmp(data, kPngSignature, sizeof(kPngSignature)) == 0;
}

bool ImageGuard::isJpeg(const uint8_t* data, size_t size)
{
    if (!data || size < 2 || data[0] != kMarkerPrefix)
        return false;
    size_t at = 1;
    while (at < size && data[at] == kMarkerPrefix)
        ++at;
    return at < size && data[at] == kJpegStartOfImage;
}

bool ImageGuard::pngChunksFit(const uint8_t* data, size_t size)
{
    if (!isPng(data, size))
        return false;
    size_t position = sizeof(kPngSignature);
    for (;;)
    {
        const size_t remaining = size - position;
        if (remaining < kPngChunkOverhead)
            return false;
        const uint32_t length = readBigEndian32(data + position);
        if (length > remaining - kPngChunkOverhead)
            return false;
        const bool last = std::memcmp(data + position + 4, "IEND", 4) == 0;
        position += kPngChunkOverhead + length;
        if (last)
            return true;
    }
}

bool ImageGuard::jpegTablesFit(const uint8_t* data, size_t size)
{
    if (!data || size == 0)
        return false;
    for (size_t i = 0; i + 3 < size; ++i)
    {
        if (data[i] != kMarkerPrefix || data[i + 1] != kJpegHuffmanTable)
            continue;
        const size_t end = i + 2 + (size_t(data[i + 2]) << 8 | data[i + 3]);
        size_t at = i + 4;
        while (at < end && at < size)
        {
            // One table: its class and id, then the code counts, then the codes.
            if (at + 1 + kHuffmanCountBytes > size)
                return false;
            unsigned codes = 0;
            for (size_t k = 1; k <= kHuffmanCountBytes; ++k)
                codes += data[at + k];
            if (codes > kHuffmanMaxCodes)
                return false;
            at += 1 + kHuffmanCountBytes + codes;
        }
    }
    return true;
}

} // namespace platform
