/*
 * Reads and writes DDS images: DXT1 to DXT5 blocks both ways, and uncompressed pixels described by
 * channel masks on loading only. LoadDDS checks the header, compares the data size with the bytes
 * left, reads everything at once and then decodes into the buffer from Allocate. SaveDDS writes
 * the header and then encodes one 4x4 block at a time. Both sides share the palette functions, so
 * the encoder picks its indices from the same colours the decoder will rebuild. The format index 0
 * to 4 follows EDDSFormat and the order of kFourCCs.
 */
#include "particles/MoteParticles/CBitmapIO.h"

#include <cstring>
#include <vector>

namespace MoteParticles
{

namespace
{

constexpr int kDdsHeaderSize = 128;
// The size field does not count the four magic bytes: 128 - 4 = 124.
constexpr uint32_t kDdsHeaderInnerSize = 124;
constexpr uint32_t kDdsPixelFormatSize = 32;
constexpr uint32_t kPixelFormatAlpha = 0x1;
constexpr uint32_t kPixelFormatFourCC = 0x4;
constexpr uint32_t kHeaderFlagsWritten = 0x80000; // the linear size is given
constexpr uint32_t kFormatFlagsWritten = 0x1004;  // includes the four-character-code bit
constexpr uint32_t kCapsTexture = 0x1000;
constexpr int kBlockPixels = 16;

// Offsets into the 128-byte header.
constexpr int kOffHeaderSize = 4;
// Offsets count from the magic, so they are 4 higher than within the header structure itself.
constexpr int kOffFlags = 8;
constexpr int kOffHeight = 12;
constexpr int kOffWidth = 16;
constexpr int kOffLinearSize = 20;
constexpr int kOffFormatSize = 76;
constexpr int kOffFormatFlags = 80;
constexpr int kOffFourCC = 84;
constexpr int kOffBitCount = 88;
// Four words in a row: red at 92, green at 96, blue at 100 and alpha at 104.
constexpr int kOffMasks = 92;
constexpr int kOffCaps = 108;

uint32_t ReadLe32(const unsigned char* bytes)
{
    // The top byte is widened before the shift, because a value of 128 or more shifted by 24 would
    // not fit a signed int.
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void WriteLe32(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return static_cast<uint32_t>(a) | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c) << 16 |
           static_cast<uint32_t>(d) << 24;
}

constexpr uint32_t kFourCCs[5] = {FourCC('D', 'X', 'T', '1'), FourCC('D', 'X', 'T', '2'),
                                  FourCC('D', 'X', 'T', '3'), FourCC('D', 'X', 'T', '4'),
                                  FourCC('D', 'X', 'T', '5')};

// Ints rather than bytes, so that weighted sums and negative differences fit.
struct SRgb
{
    int r, g, b;
};

/// 5-6-5 widened by shifting alone, as the files were authored against.
SRgb From565(uint16_t c)
{
    // The low bits stay zero, so full red, 31, becomes 248 and not 255.
    return {(c >> 11) << 3, ((c >> 5) & 0x3F) << 2, (c & 0x1F) << 3};
}

uint16_t To565(int r, int g, int b)
{
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

/// The four colours of a colour block; `alphas` get 0 for the transparent entry of DXT1.
void ColorPalette(uint16_t c0, uint16_t c1, bool dxt1, SRgb* colours, int* alphas)
{
    const SRgb a = From565(c0);
    const SRgb b = From565(c1);
    colours[0] = a;
    colours[1] = b;
    alphas[0] = alphas[1] = alphas[2] = alphas[3] = 255;
    // Adding 1 before dividing by 3 rounds to the nearest value: 248 and 0 give 165 here and 83
    // below.
    const SRgb twoThirdsA = {(2 * a.r + b.r + 1) / 3, (2 * a.g + b.g + 1) / 3, (2 * a.b + b.b + 1) / 3};
    const SRgb twoThirdsB = {(a.r + 2 * b.r + 1) / 3, (a.g + 2 * b.g + 1) / 3, (a.b + 2 * b.b + 1) / 3};
    // Only DXT1 uses the order of the two end points as a switch; the other formats have four
    // opaque colours in either order.
    if (!dxt1 || c0 > c1)
    {
        colours[2] = twoThirdsA;
        colours[3] = twoThirdsB;
        return;
    }
    // The three-colour form: entry 2 is the midpoint and entry 3 is fully transparent.
    colours[2] = {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2};
    colours[3] = twoThirdsB;
    alphas[3] = 0;
}

void AlphaPalette(int a0, int a1, int* alphas)
{
    alphas[0] = a0;
    alphas[1] = a1;
    // The order of the end points selects the form. With a0 above a1 six steps lie between them:
    // 255 and 0 give 219 for entry 2 and 36 for entry 7.
    if (a0 > a1)
    {
        for (int i = 2; i < 8; ++i)
            alphas[i] = ((8 - i) * a0 + (i - 1) * a1 + 3) / 7;
        return;
    }
    // Otherwise four steps lie between them, and entries 6 and 7 are fixed at 0 and 255. End
    // points 0 and 255 give 51 for entry 2 and 204 for entry 5.
    for (int i = 2; i < 6; ++i)
        alphas[i] = ((6 - i) * a0 + (i - 1) * a1 + 2) / 5;
    alphas[6] = 0;
    alphas[7] = 255;
}

/// Decodes one block into 16 RGBA pixels.
void DecodeBlock(const unsigned char* block, int formatIndex, unsigned char* out)
{
    const bool dxt1 = formatIndex == 0;
    // A DXT1 block is 8 bytes of colour; the other formats put 8 bytes of alpha in front of it.
    const unsigned char* colourBlock = dxt1 ? block : block + 8;
    SRgb colours[4];
    int colourAlphas[4];
    ColorPalette(static_cast<uint16_t>(colourBlock[0] | colourBlock[1] << 8),
                 static_cast<uint16_t>(colourBlock[2] | colourBlock[3] << 8), dxt1, colours, colourAlphas);
    // Two bits per pixel, with pixel 0 in the lowest bits.
    const uint32_t indices = ReadLe32(colourBlock + 4);
    int alphas[kBlockPixels];
    for (int i = 0; i < kBlockPixels; ++i)
        alphas[i] = colourAlphas[(indices >> (2 * i)) & 3];
    if (formatIndex == 1 || formatIndex == 2)
    {
        // Four bits per pixel, the even pixel in the low half of its byte. Multiplying by 17 maps
        // 15 to 255, so a byte 0x5F gives 255 and then 85.
        for (int i = 0; i < kBlockPixels; ++i)
            alphas[i] = ((block[i / 2] >> (4 * (i & 1))) & 0xF) * 17;
    }
    else if (formatIndex == 3 || formatIndex == 4)
    {
        int palette[8];
        AlphaPalette(block[0], block[1], palette);
        // The three-bit indices cross byte borders (pixel 2 uses bits 6 to 8), so the six bytes
        // are joined into one number first.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
        for (int i = 0; i < kBlockPixels; ++i)
            alphas[i] = palette[(bits >> (3 * i)) & 7];
    }
    const bool premultiplied = formatIndex == 1 || formatIndex == 3;
    for (int i = 0; i < kBlockPixels; ++i)
    {
        const SRgb& c = colours[(indices >> (2 * i)) & 3];
        int rgb[3] = {c.r, c.g, c.b};
        const int a = alphas[i];
        // Undoes the multiplication by alpha: 64 at alpha 128 becomes 128, and results above 255
        // are clamped. Alpha 0 would divide by zero, so such a pixel keeps its stored colour.
        if (premultiplied && a > 0)
            for (int& channel : rgb)
                channel = channel * 256 / a > 255 ? 255 : channel * 256 / a;
        out[i * 4 + 0] = static_cast<unsigned char>(rgb[0]);
        out[i * 4 + 1] = static_cast<unsigned char>(rgb[1]);
        out[i * 4 + 2] = static_cast<unsigned char>(rgb[2]);
        out[i * 4 + 3] = static_cast<unsigned char>(a);
    }
}

int TrailingZeros(uint32_t mask)
{
    int count = 0;
    // The test for zero ends the loop for an empty mask. 0xF800 gives 11.
    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++count;
    }
    return count;
}

int BitCount(uint32_t mask)
{
    int count = 0;
    // Clears the lowest set bit each round, so it runs once per set bit: 6 times for 0x07E0.
    for (; mask != 0; mask &= mask - 1)
        ++count;
    return count;
}

/// One channel from a pixel word by its mask, scaled to 8 bits; narrow alphas fill the whole range.
unsigned ExtractChannel(uint32_t pixel, uint32_t mask, bool alpha)
{
    if (mask == 0)
        return 0;
    const int bits = BitCount(mask);
    const uint32_t value = (pixel & mask) >> TrailingZeros(mask);
    if (alpha && bits == 1)
        return value ? 255 : 0;
    // Repeating the four bits fills the range: 15 becomes 255 and 8 becomes 136.
    if (alpha && bits == 4)
        return value << 4 | value;
    // Narrow colours are widened by shifting only, as in From565: five bits of 31 give 248. Wider
    // channels drop low bits, so ten bits of 1023 give 255.
    return bits <= 8 ? (value << (8 - bits)) & 0xFF : value >> (bits - 8);
}

int SquaredDistance(const SRgb& a, const unsigned char* pixel)
{
    // Squared distance is enough to find the nearest entry and avoids a square root.
    const int dr = a.r - pixel[0], dg = a.g - pixel[1], db = a.b - pixel[2];
    return dr * dr + dg * dg + db * db;
}

/// Encodes 16 RGBA pixels: end points from the bounding box of the colours, each pixel its nearest entry.
void EncodeBlock(const unsigned char* pixels, int formatIndex, unsigned char* block)
{
    unsigned char colours[kBlockPixels * 4];
    // A copy, because the colours may be multiplied by alpha in place while the caller's pixels
    // stay const.
    std::memcpy(colours, pixels, sizeof(colours));
    // DXT2 and DXT4 store colours multiplied by alpha, the reverse of the step in DecodeBlock: 128
    // at alpha 128 is stored as 64.
    if (formatIndex == 1 || formatIndex == 3)
        for (int i = 0; i < kBlockPixels; ++i)
            for (int c = 0; c < 3; ++c)
                colours[i * 4 + c] =
                    static_cast<unsigned char>(colours[i * 4 + c] * colours[i * 4 + 3] / 256);
    // Starts inside out, so the first pixel sets both corners. A corner mixes the extremes of
    // separate channels and need not be a colour of the block.
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (int i = 0; i < kBlockPixels; ++i)
        for (int c = 0; c < 3; ++c)
        {
            lo[c] = colours[i * 4 + c] < lo[c] ? colours[i * 4 + c] : lo[c];
            hi[c] = colours[i * 4 + c] > hi[c] ? colours[i * 4 + c] : hi[c];
        }
    uint16_t c0 = To565(hi[0], hi[1], hi[2]);
    uint16_t c1 = To565(lo[0], lo[1], lo[2]);
    if (c0 < c1)
        std::swap(c0, c1);
    SRgb palette[4];
    int paletteAlphas[4];
    // With equal end points DXT1 would switch to its three-colour form; index 0 stays exact there.
    ColorPalette(c0, c1, false, palette, paletteAlphas);
    uint32_t indices = 0;
    for (int i = 0; i < kBlockPixels && c0 != c1; ++i)
    {
        int best = 0;
        // The strict comparison keeps the lower index on a tie.
        for (int k = 1; k < 4; ++k)
            if (SquaredDistance(palette[k], colours + i * 4) <
                SquaredDistance(palette[best], colours + i * 4))
                best = k;
        indices |= static_cast<uint32_t>(best) << (2 * i);
    }
    // DXT1 gets no alpha from here: its blocks use only opaque entries, so each pixel decodes with
    // alpha 255.
    unsigned char* colourBlock = formatIndex == 0 ? block : block + 8;
    colourBlock[0] = static_cast<unsigned char>(c0);
    colourBlock[1] = static_cast<unsigned char>(c0 >> 8);
    colourBlock[2] = static_cast<unsigned char>(c1);
    colourBlock[3] = static_cast<unsigned char>(c1 >> 8);
    WriteLe32(colourBlock + 4, indices);
    if (formatIndex == 1 || formatIndex == 2)
    {
        // Cleared first because the two halves of each byte are merged in with |=. Adding 8 rounds
        // to the nearest step: alpha 100 is stored as 6 and decodes as 102.
        std::memset(block, 0, 8);
        for (int i = 0; i < kBlockPixels; ++i)
            block[i / 2] |= static_cast<unsigned char>(((pixels[i * 4 + 3] + 8) / 17) << (4 * (i & 1)));
    }
    else if (formatIndex == 3 || formatIndex == 4)
    {
        // The largest alpha goes first, which selects the eight-value form of AlphaPalette. If all
        // alphas are equal the indices stay 0 and each pixel gets a0 exactly.
        int a0 = 0, a1 = 255;
        for (int i = 0; i < kBlockPixels; ++i)
        {
            a0 = pixels[i * 4 + 3] > a0 ? pixels[i * 4 + 3] : a0;
            a1 = pixels[i * 4 + 3] < a1 ? pixels[i * 4 + 3] : a1;
        }
        int palette8[8];
        AlphaPalette(a0, a1, palette8);
        uint64_t bits = 0;
        for (int i = 0; i < kBlockPixels && a0 != a1; ++i)
        {
            int best = 0;
            for (int k = 1; k < 8; ++k)
            {
                const int dk = palette8[k] - pixels[i * 4 + 3], db = palette8[best] - pixels[i * 4 + 3];
                if (dk * dk < db * db)
                    best = k;
            }
            bits |= static_cast<uint64_t>(best) << (3 * i);
        }
        block[0] = static_cast<unsigned char>(a0);
        block[1] = static_cast<unsigned char>(a1);
        for (int i = 0; i < 6; ++i)
            block[2 + i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

} // namespace

bool CBitmapIO::LoadDDS(CFile& file, unsigned char /*alpha*/)
{
    // The old image goes first, so a failed load leaves the object empty. The magic is not checked
    // here; Load has matched it through DetermineFormat.
    Free();
    unsigned char header[kDdsHeaderSize];
    if (file.Read(header, kDdsHeaderSize) != kDdsHeaderSize)
        return false;
    const uint32_t width = ReadLe32(header + kOffWidth);
    const uint32_t height = ReadLe32(header + kOffHeight);
    // The upper limit keeps the later casts to int in range and width + 3 from wrapping.
    if (ReadLe32(header + kOffHeaderSize) != kDdsHeaderInnerSize ||
        ReadLe32(header + kOffFormatSize) != kDdsPixelFormatSize || width == 0 || height == 0 ||
        width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return false;
    const uint32_t formatFlags = ReadLe32(header + kOffFormatFlags);
    long available = file.GetSize() - file.Tell();
    // A negative rest would turn into a huge unsigned number in the size comparisons below.
    if (available < 0)
        available = 0;

    if (formatFlags & kPixelFormatFourCC)
    {
        const uint32_t fourCC = ReadLe32(header + kOffFourCC);
        int formatIndex = -1;
        for (int i = 0; i < 5; ++i)
            if (kFourCCs[i] == fourCC)
                formatIndex = i;
        // Another code has no decoder here: refused rather than handing out unfilled pixels.
        if (formatIndex < 0)
            return false;
        // Rounds up to whole blocks: a width of 5 takes 2 blocks, so a 5 x 5 DXT5 image has 2 * 2
        // * 16 = 64 bytes.
        const uint64_t blocksWide = (width + 3) / 4, blocksHigh = (height + 3) / 4;
        const uint64_t blockBytes = formatIndex == 0 ? 8 : 16;
        const uint64_t dataBytes = blocksWide * blocksHigh * blockBytes;
        // Compared before the vector is made, so a header that promises more than the file holds
        // costs no allocation. It also keeps the size within long.
        if (dataBytes > static_cast<uint64_t>(available))
            return false;
        std::vector<unsigned char> data(dataBytes);
        if (file.Read(data.data(), static_cast<long>(dataBytes)) != static_cast<long>(dataBytes))
            return false;
        if (!Allocate(static_cast<int>(width), static_cast<int>(height)))
            return false;
        unsigned char decoded[kBlockPixels * 4];
        for (uint64_t by = 0; by < blocksHigh; ++by)
            for (uint64_t bx = 0; bx < blocksWide; ++bx)
            {
                DecodeBlock(data.data() + (by * blocksWide + bx) * blockBytes, formatIndex, decoded);
                for (int i = 0; i < kBlockPixels; ++i)
                {
                    // The low two bits of i are the column in the block, the next two the row.
                    const uint64_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                    // Drops the padding of edge blocks: at width 5 the second block supplies
                    // column 4 only.
                    if (x < width && y < height)
                        std::memcpy(mPixels.get() + (y * width + x) * 4, decoded + i * 4, 4);
                }
            }
        return true;
    }

    const uint32_t bitCount = ReadLe32(header + kOffBitCount);
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return false;
    const uint64_t pixelBytes = bitCount / 8;
    // Rows are taken as tightly packed; the pitch field of the header is not used.
    const uint64_t dataBytes = static_cast<uint64_t>(width) * height * pixelBytes;
    if (dataBytes > static_cast<uint64_t>(available))
        return false;
    std::vector<unsigned char> data(dataBytes);
    if (file.Read(data.data(), static_cast<long>(dataBytes)) != static_cast<long>(dataBytes))
        return false;
    if (!Allocate(static_cast<int>(width), static_cast<int>(height)))
        return false;
    uint32_t masks[4];
    for (int i = 0; i < 4; ++i)
        masks[i] = ReadLe32(header + kOffMasks + 4 * i);
    const bool hasAlpha = (formatFlags & kPixelFormatAlpha) != 0;
    const uint64_t pixelCount = static_cast<uint64_t>(width) * height;
    for (uint64_t i = 0; i < pixelCount; ++i)
    {
        uint32_t word = 0;
        // Joins the bytes lowest first, so the masks apply to the same word for pixels of one to
        // four bytes.
        for (uint64_t b = 0; b < pixelBytes; ++b)
            word |= static_cast<uint32_t>(data[i * pixelBytes + b]) << (8 * b);
        unsigned char* pixel = mPixels.get() + i * 4;
        pixel[0] = static_cast<unsigned char>(ExtractChannel(word, masks[0], false));
        pixel[1] = static_cast<unsigned char>(ExtractChannel(word, masks[1], false));
        pixel[2] = static_cast<unsigned char>(ExtractChannel(word, masks[2], false));
        pixel[3] = hasAlpha ? static_cast<unsigned char>(ExtractChannel(word, masks[3], true)) : 255;
    }
    return true;
}

bool CBitmapIO::SaveDDS(CFile& file, EDDSFormat format) const
{
    // The range check on format also guards the index into kFourCCs.
    if (!mPixels || mWidth <= 0 || mHeight <= 0 || format < DDS_DXT1 || format > DDS_DXT5)
        return false;
    const int formatIndex = static_cast<int>(format);
    const uint32_t blocksWide = (static_cast<uint32_t>(mWidth) + 3) / 4;
    const uint32_t blocksHigh = (static_cast<uint32_t>(mHeight) + 3) / 4;
    const uint32_t blockBytes = formatIndex == 0 ? 8 : 16;
    // Bytes without an initialiser are zero, so header fields not set below are written as 0.
    unsigned char header[kDdsHeaderSize] = {'D', 'D', 'S', ' '};
    WriteLe32(header + kOffHeaderSize, kDdsHeaderInnerSize);
    WriteLe32(header + kOffFlags, kHeaderFlagsWritten);
    WriteLe32(header + kOffHeight, static_cast<uint32_t>(mHeight));
    WriteLe32(header + kOffWidth, static_cast<uint32_t>(mWidth));
    WriteLe32(header + kOffLinearSize, blocksWide * blocksHigh * blockBytes);
    WriteLe32(header + kOffFormatSize, kDdsPixelFormatSize);
    WriteLe32(header + kOffFormatFlags, kFormatFlagsWritten);
    WriteLe32(header + kOffFourCC, kFourCCs[formatIndex]);
    WriteLe32(header + kOffCaps, kCapsTexture);
    if (file.Write(header, kDdsHeaderSize) != kDdsHeaderSize)
        return false;
    unsigned char pixels[kBlockPixels * 4];
    // Large enough for either block size; DXT1 fills and writes only the first 8 bytes.
    unsigned char block[16];
    for (uint32_t by = 0; by < blocksHigh; ++by)
        for (uint32_t bx = 0; bx < blocksWide; ++bx)
        {
            // Pixels beyond the image edge repeat the nearest edge pixel.
            for (int i = 0; i < kBlockPixels; ++i)
            {
                uint32_t x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                // Repeating edge pixels adds no new colours, so the padding does not widen the
                // block's colour range.
                x = x < static_cast<uint32_t>(mWidth) ? x : static_cast<uint32_t>(mWidth) - 1;
                y = y < static_cast<uint32_t>(mHeight) ? y : static_cast<uint32_t>(mHeight) - 1;
                std::memcpy(pixels + i * 4, mPixels.get() + (static_cast<size_t>(y) * mWidth + x) * 4, 4);
            }
            EncodeBlock(pixels, formatIndex, block);
            // A short write stops the save, and what was already written stays in the file.
            if (file.Write(block, blockBytes) != static_cast<long>(blockBytes))
                return false;
        }
    return true;
}

} // namespace MoteParticles
