/*
 * Walks the structure of PNG, JPEG and TGA data without decoding it and compares the declared
 * lengths and counts with the bytes present. admits looks for the two formats with a signature
 * first and for TGA last, then runs the check of the kind it found. No state is kept between
 * calls. The PNG and TGA checks compare a length with the bytes left instead of adding it to the
 * position, so a huge length cannot wrap around.
 */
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

// The TGA header's fields, by their offsets in its 18 bytes.
constexpr size_t kTgaHeaderSize = 18;
constexpr size_t kTgaIdLength = 0;
constexpr size_t kTgaColourMapType = 1;
constexpr size_t kTgaImageType = 2;
constexpr size_t kTgaColourMapLength = 5;
constexpr size_t kTgaColourMapBits = 7;
constexpr size_t kTgaWidth = 12;
constexpr size_t kTgaHeight = 14;
constexpr size_t kTgaPixelBits = 16;
constexpr uint8_t kTgaNoColourMap = 0;
constexpr uint8_t kTgaWithColourMap = 1;
// Image types: colour-mapped, true-colour and grey, each plain or run-length encoded.
constexpr uint8_t kTgaMapped = 1;
constexpr uint8_t kTgaTrueColour = 2;
constexpr uint8_t kTgaGrey = 3;
constexpr uint8_t kTgaRunLength = 8; ///< Added to a plain type.
constexpr uint8_t kTgaRunPacket = 0x80;
constexpr uint8_t kTgaPacketCount = 0x7F; ///< One less than the pixels of the packet.

uint32_t readBigEndian32(const uint8_t* bytes)
{
    // The casts come before the shifts because a byte promoted to int could overflow when shifted
    // by 24.
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

unsigned readLittleEndian16(const uint8_t* bytes)
{
    return unsigned(bytes[0]) | unsigned(bytes[1]) << 8;
}

bool isTgaEntryBits(unsigned bits)
{
    return bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

size_t bytesOf(unsigned bits)
{
    // Rounds up to whole bytes: 15 bits take (15 + 7) / 8 = 2 bytes and 24 bits take 3.
    return (bits + 7) / 8;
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
    if (isTga(data, size))
        return tgaPixelsFit(data, size);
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
    // The bytes FF FF D8 stop this loop at index 2 and pass; data of nothing but FF runs to the
    // end and fails the bounds test below.
    while (at < size && data[at] == kMarkerPrefix)
        ++at;
    return at < size && data[at] == kJpegStartOfImage;
}

bool ImageGuard::isTga(const uint8_t* data, size_t size)
{
    if (!data || size < kTgaHeaderSize)
        return false;
    const uint8_t mapType = data[kTgaColourMapType];
    const uint8_t imageType = data[kTgaImageType];
    const unsigned pixelBits = data[kTgaPixelBits];
    if (readLittleEndian16(data + kTgaWidth) == 0 || readLittleEndian16(data + kTgaHeight) == 0)
        return false;
    // The pixels of a mapped image are indices of 8 or 16 bits, so the wider choice of entry sizes
    // applies to its map instead.
    if (mapType == kTgaWithColourMap)
        return (imageType == kTgaMapped || imageType == kTgaMapped + kTgaRunLength) &&
               isTgaEntryBits(data[kTgaColourMapBits]) && (pixelBits == 8 || pixelBits == 16);
    return mapType == kTgaNoColourMap &&
           (imageType == kTgaTrueColour || imageType == kTgaGrey ||
            imageType == kTgaTrueColour + kTgaRunLength || imageType == kTgaGrey + kTgaRunLength) &&
           isTgaEntryBits(pixelBits);
}

bool ImageGuard::tgaPixelsFit(const uint8_t* data, size_t size)
{
    if (!isTga(data, size))
        return false;
    // With 10 identification bytes and a map of 256 entries of 24 bits, the pixels start at 18 +
    // 10 + 768 = 796.
    size_t position = kTgaHeaderSize + data[kTgaIdLength];
    if (data[kTgaColourMapType] == kTgaWithColourMap)
        position += readLittleEndian16(data + kTgaColourMapLength) * bytesOf(data[kTgaColourMapBits]);
    const size_t pixelBytes = bytesOf(data[kTgaPixelBits]);
    // The product is 64 bits wide because 65535 x 65535 pixels of 4 bytes do not fit in 32.
    const uint64_t pixels =
        uint64_t(readLittleEndian16(data + kTgaWidth)) * readLittleEndian16(data + kTgaHeight);
    // This must come before size - position is used, which would wrap to a huge value.
    if (position > size)
        return false;
    // A plain image has a fixed size, so one comparison settles it.
    if (data[kTgaImageType] < kTgaRunLength)
        return pixels * pixelBytes <= size - position;
    // A packet is a count byte, then one pixel repeated or that many pixels as they are.
    for (uint64_t done = 0; done < pixels;)
    {
        if (position >= size)
            return false;
        const uint8_t packet = data[position++];
        const size_t count = size_t(packet & kTgaPacketCount) + 1;
        // For 24-bit pixels, packet 0x83 stands for 4 pixels but stores 3 bytes, while 0x03 stands
        // for 4 pixels and stores 12.
        const size_t stored = (packet & kTgaRunPacket) ? pixelBytes : count * pixelBytes;
        if (stored > size - position)
            return false;
        position += stored;
        // The last packet may hold more pixels than are left; the loop then simply ends.
        done += count;
    }
    return true;
}

bool ImageGuard::pngChunksFit(const uint8_t* data, size_t size)
{
    if (!isPng(data, size))
        return false;
    size_t position = sizeof(kPngSignature);
    for (;;)
    {
        // This cannot wrap: position starts at the signature's 8 bytes, which isPng found present,
        // and each step is at most what remained.
        const size_t remaining = size - position;
        if (remaining < kPngChunkOverhead)
            return false;
        const uint32_t length = readBigEndian32(data + position);
        // With 20 bytes remaining, a chunk may declare at most 8 bytes of content.
        if (length > remaining - kPngChunkOverhead)
            return false;
        // The type follows the 4 length bytes. It is read after the bounds tests, so even IEND
        // must be whole to end the walk with true.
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
    // The search goes byte by byte, not from segment to segment; the bound keeps both length bytes
    // readable.
    for (size_t i = 0; i + 3 < size; ++i)
    {
        if (data[i] != kMarkerPrefix || data[i + 1] != kJpegHuffmanTable)
            continue;
        // The declared length includes its own two bytes: a marker at 100 with length 31 ends at
        // 133, and its tables start at 104. One table of 12 codes, 1 + 16 + 12 = 29 bytes, fills
        // it exactly.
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
            // A segment may hold several tables, so the next one starts right after this one's
            // codes.
            at += 1 + kHuffmanCountBytes + codes;
        }
    }
    return true;
}

} // namespace platform
