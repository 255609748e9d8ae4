/*
 * Reads and writes Targa images, with four-byte pixels in memory, top row first. LoadTGA parses
 * the header through CheckIfTGA, fetches the colour map if the pixels need one, checks that the
 * remaining data could fill the image, and only then allocates and decodes. The parsed header is
 * kept in mTgaHeader, which ReadTgaColorMap and DecodeTgaPixels read instead of taking it as an
 * argument, so CheckIfTGA has to succeed before either of them runs. SaveTGA stands apart from
 * that state and writes uncompressed 32-bit files.
 */
#include "particles/MoteParticles/CBitmapIO.h"

#include <cstring>
#include <vector>

namespace MoteParticles
{

namespace
{

constexpr int kTgaHeaderSize = 18;
constexpr int kColorMapEntries = 256; // pixels of a colour-mapped image are single bytes
constexpr uint8_t kTypeColorMapped = 1;
constexpr uint8_t kTypeTrueColor = 2;
constexpr uint8_t kTypeGreyscale = 3;
constexpr uint8_t kTypeRunLengthBit = 0x08;
constexpr uint8_t kDescriptorTopFirst = 0x20;
constexpr uint8_t kDescriptorRightToLeft = 0x10;
constexpr uint8_t kPacketRunBit = 0x80;
constexpr int kMaxPacketPixels = 128;

uint16_t ReadLe16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// Red goes in the lowest byte, which is the order StorePixel writes back out. The masks keep an
// oversized component from spilling into its neighbour.
uint32_t PackRgba(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16 | (a & 0xFF) << 24;
}

/// A 5-5-5 word; the top bit carries nothing we use.
uint32_t From555(uint16_t word, unsigned char alpha)
{
    // Each 5-bit part is shifted up to 8 bits, so full intensity becomes 31 << 3 = 248, not 255.
    // The word 0x7C00 therefore gives red 248 with green and blue at 0.
    return PackRgba(((word >> 10) & 0x1F) << 3, ((word >> 5) & 0x1F) << 3, (word & 0x1F) << 3, alpha);
}

void StorePixel(unsigned char* target, uint32_t rgba)
{
    // Written byte by byte, so the memory order is red, green, blue, alpha whatever the byte order
    // of the machine.
    target[0] = static_cast<unsigned char>(rgba);
    target[1] = static_cast<unsigned char>(rgba >> 8);
    target[2] = static_cast<unsigned char>(rgba >> 16);
    target[3] = static_cast<unsigned char>(rgba >> 24);
}

} // namespace

// Targa files have no signature at their start, so the test is only whether the size is non-zero
// and the depth is one the decoder handles. On success the file stands just after the header and
// mTgaHeader is replaced; on failure the position is put back and mTgaHeader keeps its former
// value.
bool CBitmapIO::CheckIfTGA(CFile& file)
{
    const long start = file.Tell();
    unsigned char bytes[kTgaHeaderSize];
    if (file.Read(bytes, kTgaHeaderSize) != kTgaHeaderSize)
    {
        file.Seek(start, 0);
        return false;
    }
    // Fields are assembled from bytes because the stored header is little-endian and has 16-bit
    // values at odd offsets, such as 3 and 5.
    STgaHeader header;
    header.idLength = bytes[0];
    header.colorMapType = bytes[1];
    header.imageType = bytes[2];
    header.colorMapFirst = ReadLe16(bytes + 3);
    header.colorMapLength = ReadLe16(bytes + 5);
    header.colorMapEntrySize = bytes[7];
    header.xOrigin = ReadLe16(bytes + 8);
    header.yOrigin = ReadLe16(bytes + 10);
    header.width = ReadLe16(bytes + 12);
    header.height = ReadLe16(bytes + 14);
    header.pixelDepth = bytes[16];
    header.descriptor = bytes[17];
    const uint8_t depth = header.pixelDepth;
    const bool passes =
        header.width > 0 && header.height > 0 && (depth == 8 || depth == 16 || depth == 24 || depth == 32);
    if (!passes)
    {
        file.Seek(start, 0);
        return false;
    }
    mTgaHeader = header;
    return true;
}

// Expects the file at the first map entry and leaves it after the last, so that the pixel data
// follows directly. The table must have room for kColorMapEntries values; entries the map does not
// supply are left as the caller set them.
bool CBitmapIO::ReadTgaColorMap(CFile& file, unsigned char alpha, uint32_t* table)
{
    const int entrySize = mTgaHeader.colorMapEntrySize;
    if (entrySize != 15 && entrySize != 16 && entrySize != 24 && entrySize != 32)
        return false;
    // Rounds up to whole bytes, so 15-bit and 16-bit entries both take 2.
    const int entryBytes = (entrySize + 7) / 8;
    const long mapBytes = static_cast<long>(mTgaHeader.colorMapLength) * entryBytes;
    std::vector<unsigned char> map(static_cast<size_t>(mapBytes));
    if (file.Read(map.data(), mapBytes) != mapBytes)
        return false;
    // A map may declare more entries than a byte can index; those cannot be reached.
    const int used =
        mTgaHeader.colorMapLength < kColorMapEntries ? mTgaHeader.colorMapLength : kColorMapEntries;
    for (int i = 0; i < used; ++i)
    {
        const unsigned char* entry = map.data() + static_cast<size_t>(i) * entryBytes;
        if (entryBytes == 2)
            table[i] = From555(ReadLe16(entry), alpha);
        else if (entryBytes == 3)
            table[i] = PackRgba(entry[0], entry[1], entry[2], alpha);
        else
            table[i] = PackRgba(entry[0], entry[1], entry[2], entry[3]);
    }
    return true;
}

// Expects the file at the header. The alpha argument is passed on for map entries and pixels that
// store none of their own. On false no decoded image is left behind.
bool CBitmapIO::LoadTGA(CFile& file, unsigned char alpha)
{
    Free();
    if (!CheckIfTGA(file))
        return false;
    const STgaHeader header = mTgaHeader;
    const uint8_t baseType = header.imageType & ~kTypeRunLengthBit;
    if (baseType != kTypeColorMapped && baseType != kTypeTrueColor && baseType != kTypeGreyscale)
        return false;
    // The decoder indexes its table with one byte per pixel, so a mapped image with wider pixels
    // or no map is refused here.
    if (baseType == kTypeColorMapped && (header.colorMapType != 1 || header.pixelDepth != 8))
        return false;
    // The optional identification text lies between the header and the colour map; a length of 0
    // makes this a no-op.
    file.Seek(header.idLength, 1);

    uint32_t table[kColorMapEntries] = {};
    if (header.colorMapType == 1)
    {
        if (baseType == kTypeColorMapped)
        {
            if (!ReadTgaColorMap(file, alpha, table))
                return false;
        }
        else
        {
            // A true-colour or greyscale file may still carry a map. It must be stepped over or
            // its bytes would be read as pixels: 256 entries of 24 bits take 768 bytes.
            file.Seek(static_cast<long>(header.colorMapLength) * ((header.colorMapEntrySize + 7) / 8), 1);
        }
    }

    const long pixelCount = static_cast<long>(header.width) * header.height;
    const long bytesPerPixel = header.pixelDepth / 8;
    const bool runLength = (header.imageType & kTypeRunLengthBit) != 0;
    long available = file.GetSize() - file.Tell();
    if (available < 0)
        available = 0;
    // Checked before allocating: raw data holds every pixel, a packet yields at most 128 pixels.
    const long needed =
        runLength ? (pixelCount + kMaxPacketPixels - 1) / kMaxPacketPixels * 2 : pixelCount * bytesPerPixel;
    if (available < needed)
        return false;
    // The packed length is not known in advance, so everything up to the end of the file is read;
    // raw data is read to its exact size.
    const long toRead = runLength ? available : needed;
    std::vector<unsigned char> data(static_cast<size_t>(toRead));
    if (file.Read(data.data(), toRead) != toRead)
        return false;
    if (!Allocate(header.width, header.height))
        return false;
    // The size check above cannot prove that packed data is complete, so decoding can still fail
    // after the allocation, and the partly filled image is released.
    if (!DecodeTgaPixels(data.data(), toRead, alpha, table))
    {
        Free();
        return false;
    }
    return true;
}

// Fills mPixels, which must already be allocated to the size in mTgaHeader. Returns false as soon
// as a packet needs more bytes than are left. The table is used only by colour-mapped images.
bool CBitmapIO::DecodeTgaPixels(const unsigned char* data, long size, unsigned char alpha,
                                const uint32_t* table)
{
    const STgaHeader& header = mTgaHeader;
    const uint8_t baseType = header.imageType & ~kTypeRunLengthBit;
    const bool runLength = (header.imageType & kTypeRunLengthBit) != 0;
    const bool topFirst = (header.descriptor & kDescriptorTopFirst) != 0;
    const bool rightToLeft = (header.descriptor & kDescriptorRightToLeft) != 0;
    const long bytesPerPixel = header.pixelDepth / 8;
    const long width = header.width;
    const long height = header.height;
    const long pixelCount = width * height;

    auto convert = [&](const unsigned char* stored) -> uint32_t
    {
        if (baseType == kTypeColorMapped)
            return table[stored[0]];
        switch (bytesPerPixel)
        {
        case 4:
            // True-colour pixels are stored blue first, so the outer components change places.
            return PackRgba(stored[2], stored[1], stored[0], stored[3]);
        case 3:
            return PackRgba(stored[2], stored[1], stored[0], alpha);
        case 2:
            return From555(ReadLe16(stored), alpha);
        default:
            // A single byte serves as all three colours and is also merged into alpha: with an
            // alpha argument of 0 the brightness becomes the opacity, with 255 the pixel stays
            // opaque.
            return PackRgba(stored[0], stored[0], stored[0], alpha | stored[0]);
        }
    };
    // Maps the order in the file to the position in memory, where row 0 is the top. In a 4 by 3
    // image stored bottom row first, index 1 is stored row 0, column 1; it goes to row 2, so to
    // pixel 2 * 4 + 1 = 9, at byte 36.
    auto place = [&](long index, uint32_t rgba)
    {
        const long storedRow = index / width;
        const long storedColumn = index - storedRow * width;
        const long row = topFirst ? storedRow : height - 1 - storedRow;
        const long column = rightToLeft ? width - 1 - storedColumn : storedColumn;
        StorePixel(mPixels.get() + (row * width + column) * 4, rgba);
    };

    long cursor = 0;
    long index = 0;
    while (index < pixelCount)
    {
        // Raw data goes through the same loop as a literal packet of one pixel without a header
        // byte.
        long count = 1;
        bool run = false;
        if (runLength)
        {
            if (cursor >= size)
                return false;
            const unsigned char packet = data[cursor++];
            // The low seven bits hold the count less one: 0x83 is a run of 4 pixels, 0x03 is 4
            // separate pixels.
            count = (packet & ~kPacketRunBit) + 1;
            run = (packet & kPacketRunBit) != 0;
            // The last packet may promise more pixels than the image has left. Cutting it here
            // keeps place inside the buffer and also lowers the number of bytes demanded below.
            if (count > pixelCount - index)
                count = pixelCount - index;
        }
        const long packetBytes = run ? bytesPerPixel : count * bytesPerPixel;
        if (size - cursor < packetBytes)
            return false;
        for (long k = 0; k < count; ++k)
        {
            // A run stores one pixel and reads it again for each repeat; a literal packet moves on
            // by one pixel each time.
            const unsigned char* stored = data + cursor + (run ? 0 : k * bytesPerPixel);
            place(index++, convert(stored));
        }
        cursor += packetBytes;
    }
    return true;
}

// Needs an image whose sides fit the 16-bit header fields, otherwise returns false before writing
// anything. A failed write later on leaves the part already written in the file.
bool CBitmapIO::SaveTGA(CFile& file) const
{
    if (!mPixels || mWidth <= 0 || mHeight <= 0 || mWidth > 0xFFFF || mHeight > 0xFFFF)
        return false;
    unsigned char header[kTgaHeaderSize] = {};
    // Bytes not set here stay zero. That includes the map type, so LoadTGA skips no map, and the
    // descriptor, which makes it read the rows bottom first.
    header[2] = kTypeTrueColor;
    // The colour-map length field carries 0x400 although there is no map; readers ignore it.
    header[5] = 0x00;
    header[6] = 0x04;
    header[12] = static_cast<unsigned char>(mWidth);
    header[13] = static_cast<unsigned char>(mWidth >> 8);
    header[14] = static_cast<unsigned char>(mHeight);
    header[15] = static_cast<unsigned char>(mHeight >> 8);
    header[16] = 32;
    if (file.Write(header, kTgaHeaderSize) != kTgaHeaderSize)
        return false;
    std::vector<unsigned char> row(static_cast<size_t>(mWidth) * 4);
    // Rows go out from the last to the first to match the zero descriptor; written top down, the
    // image would load upside down.
    for (int y = mHeight - 1; y >= 0; --y)
    {
        const unsigned char* source = mPixels.get() + static_cast<size_t>(y) * mWidth * 4;
        for (int x = 0; x < mWidth; ++x)
        {
            // Red and blue are swapped into the stored order, the reverse of what DecodeTgaPixels
            // does for 32-bit pixels.
            row[x * 4 + 0] = source[x * 4 + 2];
            row[x * 4 + 1] = source[x * 4 + 1];
            row[x * 4 + 2] = source[x * 4 + 0];
            row[x * 4 + 3] = source[x * 4 + 3];
        }
        const long rowBytes = static_cast<long>(row.size());
        if (file.Write(row.data(), rowBytes) != rowBytes)
            return false;
    }
    return true;
}

} // namespace MoteParticles
