/*
 * Decodes the merged image of a Photoshop file into four-byte pixels. LoadPSD moves strictly
 * forwards through the file: header, colour data, two sections it skips, compression word, then
 * the plane data, which it reads whole into memory. CPsdValueStream hands that data out as one
 * byte per plane value and hides both PackBits and the 16-bit depth, so the fill loop only has to
 * track plane and pixel. The stream cannot go back, so values must be pulled in file order, plane
 * after plane. CMYK pixels need a second pass once their inks are in place.
 */
#include "particles/MoteParticles/CBitmapIO.h"

#include <vector>

namespace MoteParticles
{

namespace
{

constexpr int kPsdHeaderSize = 26;
constexpr int kPsdMaxChannels = 24;
constexpr int kPaletteEntries = 256;

enum EPsdColorMode
{
    PSD_GREYSCALE = 1,
    PSD_INDEXED = 2,
    PSD_RGB = 3,
    PSD_CMYK = 4,
};

uint32_t ReadBe32(const unsigned char* bytes)
{
    // The first byte is the most significant: 00 00 01 2C gives 300. Each byte is widened before
    // its shift so that the top one cannot run into the sign bit of an int.
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

uint16_t ReadBe16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

bool ReadExact(CBitmapIO::CFile& file, void* buffer, long size)
{
    // A short read counts as failure, so callers never go on with a partly filled buffer.
    return file.Read(buffer, size) == size;
}

bool ReadBe32(CBitmapIO::CFile& file, uint32_t& value)
{
    unsigned char bytes[4];
    if (!ReadExact(file, bytes, 4))
        return false;
    value = ReadBe32(bytes);
    return true;
}

/// The planes needed by each colour mode; the file must hold at least that many channels.
int PlanesOfMode(int mode)
{
    switch (mode)
    {
    case PSD_GREYSCALE:
    case PSD_INDEXED:
        return 1;
    case PSD_RGB:
        return 3;
    case PSD_CMYK:
        return 4;
    default:
        // Zero doubles as the refusal: LoadPSD turns down a mode that needs no planes.
        return 0;
    }
}

/// The plane values of the image, raw or PackBits, one byte per value (the high byte of 16-bit ones).
class CPsdValueStream
{
public:
    CPsdValueStream(const std::vector<unsigned char>& data, bool packBits, int valueBytes)
        : mData(data), mPackBits(packBits), mValueBytes(valueBytes)
    {
    }

    // Gives the next plane value, or false with value untouched when the data runs out. The high
    // byte is stored first, so 0xABCD yields 0xAB; the low byte must still be consumed or every
    // later value would be out of step.
    bool Next(unsigned char& value)
    {
        unsigned char first = 0;
        if (!NextByte(first))
            return false;
        for (int i = 1; i < mValueBytes; ++i)
        {
            unsigned char low = 0;
            if (!NextByte(low))
                return false;
        }
        value = first;
        return true;
    }

private:
    // The packet state lives in members, so a run or literal can stop after any byte and resume on
    // the next call, even between the two halves of a 16-bit value. A new packet starts only when
    // both counters are zero, which means at most one of them is ever above zero.
    bool NextByte(unsigned char& byte)
    {
        if (!mPackBits)
            return Take(byte);
        if (mRepeatLeft == 0 && mLiteralLeft == 0 && !StartPacket())
            return false;
        if (mRepeatLeft > 0)
        {
            --mRepeatLeft;
            byte = mRepeatValue;
            return true;
        }
        --mLiteralLeft;
        return Take(byte);
    }

    bool StartPacket()
    {
        unsigned char header = 0;
        if (!Take(header))
            return false;
        // A header of 254 means 257 - 254 = 3 copies of the byte that follows; a header of 4 means
        // 5 literal bytes.
        if (header >= 128)
        {
            mRepeatLeft = 257 - header;
            return Take(mRepeatValue);
        }
        mLiteralLeft = header + 1;
        return true;
    }

    bool Take(unsigned char& byte)
    {
        if (mCursor >= mData.size())
            return false;
        byte = mData[mCursor++];
        return true;
    }

    // Held by reference, so the vector must outlive the stream.
    const std::vector<unsigned char>& mData;
    bool mPackBits;
    int mValueBytes;
    size_t mCursor = 0;
    int mRepeatLeft = 0;
    int mLiteralLeft = 0;
    unsigned char mRepeatValue = 0;
};

} // namespace

// Expects the file to stand at the header, because every later move is relative. The given alpha
// is used for greyscale, for RGB without a fourth channel and for CMYK without a fifth. The old
// image is released first, so a failed load does not keep it.
bool CBitmapIO::LoadPSD(CFile& file, unsigned char alpha)
{
    Free();
    unsigned char header[kPsdHeaderSize];
    if (!ReadExact(file, header, kPsdHeaderSize))
        return false;
    const uint16_t version = ReadBe16(header + 4);
    const uint16_t channels = ReadBe16(header + 12);
    const uint32_t height = ReadBe32(header + 14);
    const uint32_t width = ReadBe32(header + 18);
    const uint16_t depth = ReadBe16(header + 22);
    const uint16_t mode = ReadBe16(header + 24);
    if (version != 1 || channels < 1 || channels > kPsdMaxChannels || height == 0 || width == 0)
        return false;
    // Depth 1 and colour modes beyond CMYK have no defined pixel values: refused, not left unfilled.
    if ((depth != 8 && depth != 16) || PlanesOfMode(mode) == 0 || channels < PlanesOfMode(mode))
        return false;

    // Zero-filled, so a pixel byte beyond a short palette still reads a defined entry.
    uint32_t palette[kPaletteEntries] = {};
    uint32_t colorDataLength = 0;
    if (!ReadBe32(file, colorDataLength))
        return false;
    if (mode == PSD_INDEXED)
    {
        if (colorDataLength % 3 != 0 || colorDataLength > 3 * kPaletteEntries)
            return false;
        std::vector<unsigned char> planes(colorDataLength);
        if (!ReadExact(file, planes.data(), static_cast<long>(colorDataLength)))
            return false;
        // The palette is stored by component: all reds, then all greens, then all blues. With 768
        // bytes there are 256 entries, and entry 5 comes from bytes 5, 261 and 517.
        const uint32_t entries = colorDataLength / 3;
        for (uint32_t i = 0; i < entries; ++i)
            palette[i] =
                planes[i] | planes[entries + i] << 8 | static_cast<uint32_t>(planes[2 * entries + i]) << 16;
    }
    else
    {
        file.Seek(static_cast<long>(colorDataLength), 1);
    }
    // Both sections start with their own length, which is all that is needed to step over them.
    for (int skipped = 0; skipped < 2; ++skipped)
    {
        uint32_t length = 0;
        if (!ReadBe32(file, length))
            return false;
        file.Seek(static_cast<long>(length), 1);
    }
    unsigned char compressionBytes[2];
    if (!ReadExact(file, compressionBytes, 2))
        return false;
    const bool packBits = ReadBe16(compressionBytes) != 0;
    // PackBits data is preceded by a two-byte length for each row of each channel. The table
    // covers all stored channels, not just the planes used here: 4 channels of 100 rows take 800
    // bytes. The lengths are not needed, since the packets are decoded as one continuous stream.
    if (packBits)
        file.Seek(static_cast<long>(channels) * static_cast<long>(height) * 2, 1);

    const int valueBytes = depth == 16 ? 2 : 1;
    // An extra channel directly after the colour planes is taken as alpha. Channels beyond that
    // stay unread, which works because planes are stored one after another.
    const int planes = mode == PSD_RGB && channels >= 4    ? 4
                       : mode == PSD_CMYK && channels >= 5 ? 5
                                                           : PlanesOfMode(mode);
    const uint64_t pixelCount = static_cast<uint64_t>(width) * height;
    long available = file.GetSize() - file.Tell();
    if (available < 0)
        available = 0;
    // Checked before allocating: raw planes are stored whole; two PackBits bytes give at most 129.
    const uint64_t valuesNeeded = pixelCount * planes * valueBytes;
    const uint64_t valuesPossible =
        packBits ? static_cast<uint64_t>(available) * 129 / 2 + 129 : static_cast<uint64_t>(available);
    if (valuesNeeded > valuesPossible || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    std::vector<unsigned char> data(static_cast<size_t>(available));
    if (!ReadExact(file, data.data(), available))
        return false;
    if (!Allocate(static_cast<int>(width), static_cast<int>(height)))
        return false;

    CPsdValueStream values(data, packBits, valueBytes);
    unsigned char* pixels = mPixels.get();
    // CMYK uses all four bytes for its inks, so a fifth (alpha) plane waits here until they are mixed.
    std::vector<unsigned char> cmykAlpha(mode == PSD_CMYK && planes == 5 ? pixelCount : 0);
    // Turns planar data into interleaved pixels: in RGB, the plane 1 value of pixel 10 lands in
    // byte 10 * 4 + 1 = 41. Greyscale and indexed images have a single plane, so their whole pixel
    // is written in one step.
    for (int plane = 0; plane < planes; ++plane)
    {
        for (uint64_t i = 0; i < pixelCount; ++i)
        {
            unsigned char value = 0;
            if (!values.Next(value))
            {
                // The pixels are already allocated and partly filled here, so they are dropped
                // rather than left as a half-decoded image.
                Free();
                return false;
            }
            unsigned char* pixel = pixels + i * 4;
            if (mode == PSD_GREYSCALE)
            {
                pixel[0] = pixel[1] = pixel[2] = value;
                pixel[3] = alpha;
            }
            else if (mode == PSD_INDEXED)
            {
                const uint32_t colour = palette[value];
                pixel[0] = static_cast<unsigned char>(colour);
                pixel[1] = static_cast<unsigned char>(colour >> 8);
                pixel[2] = static_cast<unsigned char>(colour >> 16);
                pixel[3] = static_cast<unsigned char>(colour >> 24);
            }
            else if (plane < 4)
            {
                pixel[plane] = value;
            }
            else
            {
                cmykAlpha[i] = value;
            }
        }
    }
    // Three planes fill only bytes 0 to 2 of each pixel, which leaves the alpha byte to be set
    // here.
    if (mode == PSD_RGB && planes == 3)
        for (uint64_t i = 0; i < pixelCount; ++i)
            pixels[i * 4 + 3] = alpha;
    if (mode == PSD_CMYK)
    {
        for (uint64_t i = 0; i < pixelCount; ++i)
        {
            unsigned char* pixel = pixels + i * 4;
            // Black sits in the byte that will hold alpha, so it must be read before that byte is
            // overwritten. Each ink is scaled by it: k = 128 and an ink of 200 give 128 * 200 /
            // 256 = 100, and k = 0 gives black.
            const unsigned k = pixel[3];
            pixel[0] = static_cast<unsigned char>(k * pixel[0] / 256);
            pixel[1] = static_cast<unsigned char>(k * pixel[1] / 256);
            pixel[2] = static_cast<unsigned char>(k * pixel[2] / 256);
            pixel[3] = cmykAlpha.empty() ? alpha : cmykAlpha[i];
        }
    }
    return true;
}

} // namespace MoteParticles
