/*
 * Reads DDS, KTX 1.1 and PVR version 3 files, or raw texels of a given shape, into one table of
 * images indexed by side and mip level. parse() picks the reader from the leading bytes; each
 * reader finds the format and sizes, has setShape() check them and size the table, then walks the
 * file in its own order, calling addImage() for each image. The table points into the caller's
 * buffer and copies no texels, so that buffer must outlive the use of the images. A failed parse()
 * or layOut() leaves the container cleared.
 */
#include "Platform/bgfx/TextureContainer.h"

#include <algorithm>
#include <cstring>

namespace bgfx
{

namespace
{

// Puts the value together byte by byte, lowest first, so the result depends neither on the host's
// byte order nor on the alignment of the address. The caller must have checked that four bytes are
// there.
uint32_t read32(const uint8_t* at)
{
    return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}

// Reverses the byte order: 0x01020304 becomes 0x04030201.
uint32_t swap32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
}

// The first character lands in the lowest byte, matching what read32() returns for the same four
// bytes in a file: 'DDS ' is 0x20534444. The casts to uint8_t keep a signed char from spreading
// its sign bit over the higher bytes.
constexpr uint32_t fourCc(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

// DDS: the magic, a 124-byte header, optionally the 20-byte DX10 header, then the images face
// (or layer) after face, each with all its levels.
constexpr uint32_t kDdsMagic = fourCc('D', 'D', 'S', ' ');
constexpr uint32_t kDdsHeaderSize = 124;
// The magic and the header together take 128 bytes; with the DX10 header the images start at 148.
constexpr uint32_t kDdsDataOffset = 4 + kDdsHeaderSize;
constexpr uint32_t kDdsDx10Size = 20;
constexpr uint32_t kDdsFlagMipCount = 0x20000;
constexpr uint32_t kDdsFlagDepth = 0x800000;
constexpr uint32_t kDdsPixelAlpha = 0x1;
constexpr uint32_t kDdsPixelFourCc = 0x4;
constexpr uint32_t kDdsPixelRgb = 0x40;
constexpr uint32_t kDdsPixelLuminance = 0x20000;
constexpr uint32_t kDdsCaps2Cube = 0x200;
constexpr uint32_t kDdsCaps2AllFaces = 0xFC00;
constexpr uint32_t kDdsCaps2Volume = 0x200000;
constexpr uint32_t kDx10MiscCube = 0x4;
constexpr uint32_t kDx10Texture3D = 4;

// Pairs a code from the pixel format block with the format its blocks are read as. DXT2 and DXT4
// differ from DXT3 and DXT5 only in premultiplied alpha, which is not recorded, so each pair
// shares a format.
struct DdsFourCc
{
    uint32_t code;
    TextureFormat::Enum format;
};

// The legacy codes, with the numbered ones of the floating-point and 16-bit formats.
constexpr DdsFourCc kDdsFourCcs[] = {
    {fourCc('D', 'X', 'T', '1'), TextureFormat::BC1},
    {fourCc('D', 'X', 'T', '2'), TextureFormat::BC2},
    {fourCc('D', 'X', 'T', '3'), TextureFormat::BC2},
    {fourCc('D', 'X', 'T', '4'), TextureFormat::BC3},
    {fourCc('D', 'X', 'T', '5'), TextureFormat::BC3},
    {fourCc('A', 'T', 'I', '1'), TextureFormat::BC4},
    {fourCc('B', 'C', '4', 'U'), TextureFormat::BC4},
    {fourCc('A', 'T', 'I', '2'), TextureFormat::BC5},
    {fourCc('B', 'C', '5', 'U'), TextureFormat::BC5},
    {fourCc('E', 'T', 'C', '1'), TextureFormat::ETC1},
    {36, TextureFormat::RGBA16},
    {111, TextureFormat::R16F},
    {112, TextureFormat::RG16F},
    {113, TextureFormat::RGBA16F},
    {114, TextureFormat::R32F},
    {115, TextureFormat::RG32F},
    {116, TextureFormat::RGBA32F},
};

// Maps a DXGI format number from the DX10 header. Linear and sRGB variants have separate numbers,
// so the flag is kept beside the shared format: 28 and 29 both give RGBA8, and only 29 sets sRGB.
struct DxgiFormat
{
    uint32_t code;
    TextureFormat::Enum format;
    bool srgb;
};

constexpr DxgiFormat kDxgiFormats[] = {
    {2, TextureFormat::RGBA32F, false},  {10, TextureFormat::RGBA16F, false},
    {11, TextureFormat::RGBA16, false},  {16, TextureFormat::RG32F, false},
    {24, TextureFormat::RGB10A2, false}, {26, TextureFormat::R11G11B10F, false},
    {28, TextureFormat::RGBA8, false},   {29, TextureFormat::RGBA8, true},
    {34, TextureFormat::RG16F, false},   {35, TextureFormat::RG16, false},
    {41, TextureFormat::R32F, false},    {49, TextureFormat::RG8, false},
    {54, TextureFormat::R16F, false},    {56, TextureFormat::R16, false},
    {61, TextureFormat::R8, false},      {71, TextureFormat::BC1, false},
    {72, TextureFormat::BC1, true},      {74, TextureFormat::BC2, false},
    {75, TextureFormat::BC2, true},      {77, TextureFormat::BC3, false},
    {78, TextureFormat::BC3, true},      {80, TextureFormat::BC4, false},
    {83, TextureFormat::BC5, false},     {85, TextureFormat::R5G6B5, false},
    {86, TextureFormat::RGB5A1, false},  {87, TextureFormat::BGRA8, false},
    {91, TextureFormat::BGRA8, true},    {95, TextureFormat::BC6H, false},
    {98, TextureFormat::BC7, false},     {99, TextureFormat::BC7, true},
    {115, TextureFormat::RGBA4, false},
};

/// Uncompressed DDS layouts by bit count and channel masks (red, green, blue, alpha).
struct DdsMasks
{
    uint32_t bits;
    uint32_t red;
    uint32_t green;
    uint32_t blue;
    uint32_t alpha;
    TextureFormat::Enum format;
};

// An entry matches only if the bit count and all four masks agree. A 32-bit file that does not
// declare alpha is compared with alpha mask 0, matches neither 32-bit entry and is refused.
constexpr DdsMasks kDdsMasks[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, TextureFormat::BGRA8},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000, TextureFormat::RGBA8},
    {16, 0xF800, 0x07E0, 0x001F, 0, TextureFormat::R5G6B5},
    {16, 0x0F00, 0x00F0, 0x000F, 0xF000, TextureFormat::RGBA4},
    {16, 0x7C00, 0x03E0, 0x001F, 0x8000, TextureFormat::RGB5A1},
    {8, 0xFF, 0, 0, 0, TextureFormat::R8},
};

// KTX 1.1: the identifier, thirteen 32-bit fields, the key-value data, then level after level,
// each led by its byte count.
constexpr uint8_t kKtxIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                        0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kKtxHeaderSize = 64;
// Read as 0x04030201 when the file is little-endian, and as 0x01020304 when its fields need
// swapping.
constexpr uint32_t kKtxEndianness = 0x04030201;

/// Sized GL internal formats the format table names by their unsized pixel format.
struct KtxAlias
{
    uint32_t internal;
    TextureFormat::Enum format;
    bool srgb;
};

// Tried only after the format table has found nothing, and the alias's own GL type must still
// match the file's.
constexpr KtxAlias kKtxAliases[] = {
    {0x8058, TextureFormat::RGBA8, false},  // RGBA8
    {0x8C43, TextureFormat::RGBA8, true},   // SRGB8_ALPHA8
    {0x8D62, TextureFormat::R5G6B5, false}, // RGB565
    {0x8056, TextureFormat::RGBA4, false},  // RGBA4
    {0x8057, TextureFormat::RGB5A1, false}, // RGB5_A1
    {0x8040, TextureFormat::R8, false},     // LUMINANCE8
    {0x1909, TextureFormat::R8, false},     // LUMINANCE
};

// PVR version 3: a 52-byte header, the metadata, then level after level, each holding every
// surface's faces.
constexpr uint32_t kPvrVersion = 0x03525650;
constexpr uint32_t kPvrHeaderSize = 52;
constexpr uint32_t kPvrSrgb = 1;
constexpr uint32_t kPvrChannelFloat = 12;

struct PvrCompressed
{
    uint32_t code;
    TextureFormat::Enum format;
};

// These codes apply when the high half of the 64-bit pixel format is zero; codes that are not
// listed leave the format unknown, and the file is refused.
constexpr PvrCompressed kPvrCompressed[] = {
    {0, TextureFormat::PTC12},    {1, TextureFormat::PTC12A},   {2, TextureFormat::PTC14},
    {3, TextureFormat::PTC14A},   {4, TextureFormat::PTC22},    {5, TextureFormat::PTC24},
    {6, TextureFormat::ETC1},     {7, TextureFormat::BC1},      {8, TextureFormat::BC2},
    {9, TextureFormat::BC2},      {10, TextureFormat::BC3},     {11, TextureFormat::BC3},
    {12, TextureFormat::BC4},     {13, TextureFormat::BC5},     {14, TextureFormat::BC6H},
    {15, TextureFormat::BC7},     {22, TextureFormat::ETC2},    {23, TextureFormat::ETC2A},
    {24, TextureFormat::ETC2A1},  {27, TextureFormat::ASTC4x4}, {29, TextureFormat::ASTC5x5},
    {30, TextureFormat::ASTC6x5}, {31, TextureFormat::ASTC6x6},
};

/// Uncompressed PVR layouts: channel names in order and bits per channel, as the 64-bit code
/// stores them (names in the low half, bit counts in the high half).
struct PvrPlain
{
    // Five characters make room for four names and the terminating zero, which ends the comparison
    // loop early for layouts with fewer channels.
    const char names[5];
    uint8_t bits[4];
    bool floating;
    TextureFormat::Enum format;
};

constexpr PvrPlain kPvrPlain[] = {
    {"rgba", {8, 8, 8, 8}, false, TextureFormat::RGBA8},
    {"bgra", {8, 8, 8, 8}, false, TextureFormat::BGRA8},
    {"r", {8, 0, 0, 0}, false, TextureFormat::R8},
    {"rgb", {5, 6, 5, 0}, false, TextureFormat::R5G6B5},
    {"rgba", {4, 4, 4, 4}, false, TextureFormat::RGBA4},
    {"rgba", {5, 5, 5, 1}, false, TextureFormat::RGB5A1},
    {"rgba", {16, 16, 16, 16}, true, TextureFormat::RGBA16F},
    {"rgba", {32, 32, 32, 32}, true, TextureFormat::RGBA32F},
};

// Counts the levels down to 1x1x1, halving the largest side and rounding down: 256x64 gives 9
// levels, and a side of 5 gives 3 (5, 2, 1).
uint32_t fullChain(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t largest = std::max({width, height, depth});
    uint32_t levels = 1;
    while (largest > 1)
    {
        largest >>= 1;
        ++levels;
    }
    return levels;
}

} // namespace

// Assigning a fresh container also resets the sRGB flag and the storage total. Pointers returned
// earlier by image() are no longer valid afterwards.
void TextureContainer::clear()
{
    *this = TextureContainer();
}

bool TextureContainer::parse(const void* data, uint32_t size)
{
    clear();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!bytes || size < 4)
        return false;
    bool ok = false;
    // The size tests come first so that each reader can take its fixed header without further
    // checks. DDS needs more than 128 bytes, as a file that ends with the header holds no image;
    // KTX needs 64 and PVR 52.
    if (size > kDdsDataOffset && read32(bytes) == kDdsMagic)
        ok = parseDds(bytes, size);
    else if (size >= kKtxHeaderSize && std::memcmp(bytes, kKtxIdentifier, sizeof(kKtxIdentifier)) == 0)
        ok = parseKtx(bytes, size);
    else if (size >= kPvrHeaderSize && read32(bytes) == kPvrVersion)
        ok = parsePvr(bytes, size);
    // A reader may fail after it has set the sRGB flag, the shape or some images, so the partial
    // result is dropped.
    if (!ok)
        clear();
    return ok;
}

// Lays out texels that have no file header, side after side, each with all its levels, largest
// first. Null data gives the shape alone, with no image data. Unlike the file readers, it cuts too
// large a level count down to the full chain instead of refusing it.
bool TextureContainer::layOut(TextureFormat::Enum format, uint32_t width, uint32_t height, uint32_t depth,
                              uint32_t layers, uint32_t mips, bool cubeMap, const void* data, uint32_t size)
{
    clear();
    mips = std::min(std::max(mips, 1u), fullChain(width, height, depth));
    if (!setShape(format, width, height, depth, layers, mips, cubeMap))
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint64_t offset = 0;
    for (uint32_t side = 0; side < numSides() && bytes; ++side)
        for (uint8_t mip = 0; mip < mNumMips; ++mip)
        {
            // Data may end only on an image boundary. With levels of 64, 16 and 4 bytes, a size of
            // 80 fills two levels and leaves the third without data, while a size of 70 fails in
            // the second.
            if (offset == size)
                return true; // the levels from here on are allocated without data
            if (!addImage(bytes, size, offset, side, mip))
            {
                clear();
                return false;
            }
            offset += imageBytes(mip);
        }
    return true;
}

// Checks everything before it stores anything, so a refusal leaves the fields as they were. Sizes
// arrive as 32-bit values and must fit the 16-bit members; the casts below rely on that.
bool TextureContainer::setShape(TextureFormat::Enum format, uint32_t width, uint32_t height, uint32_t depth,
                                uint32_t layers, uint32_t mips, bool cubeMap)
{
    if (format == TextureFormat::Unknown || getImageSize(format, 1, 1) == 0)
        return false;
    if (width == 0 || height == 0 || depth == 0 || width > UINT16_MAX || height > UINT16_MAX ||
        depth > UINT16_MAX)
        return false;
    if (layers == 0 || layers > kMaxLayers || mips == 0 || mips > kMaxMips ||
        mips > fullChain(width, height, depth))
        return false;
    // Cube faces must be square, and a cube map cannot have depth as well.
    if (cubeMap && (width != height || depth != 1))
        return false;
    mFormat = format;
    mWidth = uint16_t(width);
    mHeight = uint16_t(height);
    mDepth = uint16_t(depth);
    mNumLayers = uint16_t(layers);
    mNumMips = uint8_t(mips);
    mCubeMap = cubeMap;
    // Every slot starts without data; addImage() fills them one by one.
    mImages.assign(size_t(numSides()) * mNumMips, ContainerImage());
    return true;
}

// Each side of the level is halved per step but never drops below 1: level 8 of a 256x64 texture
// is 1x1. The product is formed in 64 bits, and a size that does not fit in 32 returns 0, which
// addImage() treats as a failure.
uint32_t TextureContainer::imageBytes(uint8_t mip) const
{
    uint32_t w = std::max(uint32_t(mWidth) >> mip, 1u);
    uint32_t h = std::max(uint32_t(mHeight) >> mip, 1u);
    uint32_t d = std::max(uint32_t(mDepth) >> mip, 1u);
    uint64_t bytes = uint64_t(getImageSize(mFormat, w, h)) * d;
    return bytes > UINT32_MAX ? 0 : uint32_t(bytes);
}

bool TextureContainer::addImage(const uint8_t* file, uint32_t fileSize, uint64_t offset, uint32_t side,
                                uint8_t mip)
{
    uint32_t bytes = imageBytes(mip);
    // The offset is compared with the file size before the subtraction, which would otherwise wrap
    // around for an offset past the end and let it through.
    if (bytes == 0 || offset > fileSize || fileSize - offset < bytes)
        return false;
    // All levels of one side lie next to each other: with 3 levels, side 2 at level 1 is slot 7.
    // image() uses the same formula.
    ContainerImage& image = mImages[size_t(side) * mNumMips + mip];
    image.data = file + offset;
    image.size = bytes;
    image.width = uint16_t(std::max(mWidth >> mip, 1));
    image.height = uint16_t(std::max(mHeight >> mip, 1));
    image.depth = uint16_t(std::max(mDepth >> mip, 1));
    // Counts only images that have data, so levels left empty by layOut() add nothing.
    mStorageSize += bytes;
    return true;
}

// Returns null both for an index out of range and for a level that was allocated without data, so
// callers must check even valid indices.
const ContainerImage* TextureContainer::image(uint32_t side, uint8_t mip) const
{
    if (side >= numSides() || mip >= mNumMips)
        return nullptr;
    const ContainerImage& found = mImages[size_t(side) * mNumMips + mip];
    return found.data ? &found : nullptr;
}

bool TextureContainer::parseDds(const uint8_t* data, uint32_t size)
{
    // The offsets below count from the header's size field, just after the magic. Height comes
    // before width.
    const uint8_t* header = data + 4;
    if (read32(header) != kDdsHeaderSize)
        return false;
    uint32_t flags = read32(header + 4);
    uint32_t height = read32(header + 8);
    uint32_t width = read32(header + 12);
    uint32_t depth = read32(header + 20);
    // The level count is read only if its flag is set; a missing or zero count means one level.
    uint32_t mips = (flags & kDdsFlagMipCount) ? std::max(read32(header + 24), 1u) : 1u;
    const uint8_t* pixel = header + 72;
    uint32_t pixelFlags = read32(pixel + 4);
    uint32_t code = read32(pixel + 8);
    uint32_t caps2 = read32(header + 108);

    TextureFormat::Enum format = TextureFormat::Unknown;
    uint32_t layers = 1;
    bool cube = (caps2 & kDdsCaps2Cube) != 0;
    // An older header must say volume in both places for its depth to be used; otherwise depth
    // counts as 1.
    bool volume = (caps2 & kDdsCaps2Volume) != 0 && (flags & kDdsFlagDepth);
    uint64_t offset = kDdsDataOffset;
    bool dx10 = (pixelFlags & kDdsPixelFourCc) && code == fourCc('D', 'X', '1', '0');
    if (dx10)
    {
        // parse() has checked only the first 128 bytes, so the extra header needs its own size
        // test.
        if (size < kDdsDataOffset + kDdsDx10Size)
            return false;
        const uint8_t* dx10 = data + kDdsDataOffset;
        uint32_t dxgi = read32(dx10);
        for (const DxgiFormat& entry : kDxgiFormats)
            if (entry.code == dxgi)
            {
                format = entry.format;
                mSrgb = entry.srgb;
            }
        // The DX10 header overrides the older volume and cube bits and supplies the layer count. A
        // count of zero is refused by setShape().
        volume = read32(dx10 + 4) == kDx10Texture3D;
        cube = (read32(dx10 + 8) & kDx10MiscCube) != 0;
        layers = read32(dx10 + 12);
        offset += kDdsDx10Size;
    }
    else if (pixelFlags & kDdsPixelFourCc)
    {
        for (const DdsFourCc& entry : kDdsFourCcs)
            if (entry.code == code)
                format = entry.format;
    }
    else if (pixelFlags & (kDdsPixelRgb | kDdsPixelLuminance))
    {
        uint32_t bits = read32(pixel + 12);
        // The alpha mask counts only if the flag says there is alpha, so leftover bits in that
        // field cannot spoil a match such as R5G6B5.
        uint32_t alpha = (pixelFlags & kDdsPixelAlpha) ? read32(pixel + 28) : 0;
        for (const DdsMasks& entry : kDdsMasks)
            if (entry.bits == bits && entry.red == read32(pixel + 16) && entry.green == read32(pixel + 20) &&
                entry.blue == read32(pixel + 24) && entry.alpha == alpha)
                format = entry.format;
    }
    if (cube && !dx10 && (caps2 & kDdsCaps2AllFaces) != kDdsCaps2AllFaces)
        return false; // a cube map with faces missing
    if (!setShape(format, width, height, volume ? depth : 1, layers, mips, cube))
        return false;
    // The file stores one side with all its levels before the next side, so the side loop is the
    // outer one.
    for (uint32_t side = 0; side < numSides(); ++side)
        for (uint8_t mip = 0; mip < mNumMips; ++mip)
        {
            if (!addImage(data, size, offset, side, mip))
                return false;
            offset += imageBytes(mip);
        }
    return true;
}

bool TextureContainer::parseKtx(const uint8_t* data, uint32_t size)
{
    uint32_t fields[13];
    for (int i = 0; i < 13; ++i)
        fields[i] = read32(data + 12 + 4 * i);
    // The first field tells the byte order. If it matches neither way round, the file is refused.
    bool swapped = fields[0] != kKtxEndianness;
    if (swapped)
    {
        if (swap32(fields[0]) != kKtxEndianness)
            return false;
        // Swaps the header fields only; the byte count before each level is swapped later, where
        // it is read.
        for (uint32_t& field : fields)
            field = swap32(field);
        // This field is the size of one texel component. Single bytes have no byte order, so only
        // larger components are refused.
        if (fields[2] > 1)
            return false; // the texels would need swapping too
    }
    uint32_t glType = fields[1];
    uint32_t internal = fields[4];
    uint32_t width = fields[6];
    // Zero stands for an unused dimension, no array or no stated level count; each is read as 1.
    // The raw layer field is looked at again below, where zero and one differ.
    uint32_t height = std::max(fields[7], 1u);
    uint32_t depth = std::max(fields[8], 1u);
    uint32_t layers = std::max(fields[9], 1u);
    uint32_t faces = fields[10];
    uint32_t mips = std::max(fields[11], 1u);
    uint32_t keyValueBytes = fields[12];
    if (faces != 1 && faces != 6)
        return false;

    TextureFormat::Enum format = TextureFormat::Unknown;
    // The search stops at the first format whose type and internal name both match. A match
    // through the sRGB name gives the same format with the flag set.
    for (int f = 0; f < TextureFormat::Count && format == TextureFormat::Unknown; ++f)
    {
        const TextureFormatInfo& info = getTextureFormatInfo(TextureFormat::Enum(f));
        bool compressed = isCompressed(TextureFormat::Enum(f));
        // Uncompressed formats share internal names (RGBA for three of them): the type tells.
        bool typeMatches = compressed ? glType == 0 : info.glType == glType;
        if (!typeMatches || info.glInternalFormat == 0)
            continue;
        bool srgb = info.glSrgbInternalFormat != 0 && info.glSrgbInternalFormat == internal;
        if (info.glInternalFormat == internal || srgb)
        {
            format = TextureFormat::Enum(f);
            mSrgb = srgb;
        }
    }
    for (const KtxAlias& alias : kKtxAliases)
        if (format == TextureFormat::Unknown && alias.internal == internal &&
            getTextureFormatInfo(alias.format).glType == glType)
        {
            format = alias.format;
            mSrgb = alias.srgb;
        }
    bool cube = faces == 6;
    if (!setShape(format, width, height, depth, layers, mips, cube))
        return false;

    // Added in 64 bits so that a huge key-value size cannot wrap around to a small offset; the
    // checks against the file size then refuse it.
    uint64_t offset = uint64_t(kKtxHeaderSize) + keyValueBytes;
    // A layer field of 0 is a plain cube map, while 1 is an array of one cube. If a face takes 64
    // bytes, the first stores 64 as its level size and the second 384.
    bool cubeOnly = cube && fields[9] == 0;
    for (uint8_t mip = 0; mip < mNumMips; ++mip)
    {
        if (offset + 4 > size)
            return false;
        uint32_t levelBytes = read32(data + offset);
        if (swapped)
            levelBytes = swap32(levelBytes);
        offset += 4;
        uint32_t image = imageBytes(mip);
        // A plain cube map counts one face; everything else counts the whole level.
        uint64_t expected = cubeOnly ? image : uint64_t(image) * numSides();
        // The stored count must equal the computed one, so a wrongly chosen format or shape is
        // noticed before any texel is used.
        if (levelBytes != expected)
            return false;
        for (uint32_t side = 0; side < numSides(); ++side)
        {
            if (!addImage(data, size, offset, side, mip))
                return false;
            offset += image;
            // Rounds up to the next multiple of 4, so 65 becomes 68 and 64 stays. A plain cube map
            // pads each face; other textures are padded only after the whole level.
            if (cubeOnly)
                offset = (offset + 3) & ~uint64_t(3);
        }
        offset = (offset + 3) & ~uint64_t(3);
    }
    return true;
}

bool TextureContainer::parsePvr(const uint8_t* data, uint32_t size)
{
    // The pixel format is a 64-bit code read as two halves. A zero high half means the low half is
    // a compressed format's number; otherwise the halves hold channel names and bit counts.
    uint32_t formatLow = read32(data + 8);
    uint32_t formatHigh = read32(data + 12);
    uint32_t colourSpace = read32(data + 16);
    uint32_t channelType = read32(data + 20);
    uint32_t height = read32(data + 24);
    uint32_t width = read32(data + 28);
    uint32_t depth = read32(data + 32);
    uint32_t surfaces = read32(data + 36);
    uint32_t faces = read32(data + 40);
    uint32_t mips = std::max(read32(data + 44), 1u);
    uint32_t metaBytes = read32(data + 48);
    if (faces != 1 && faces != 6)
        return false;

    TextureFormat::Enum format = TextureFormat::Unknown;
    if (formatHigh == 0)
    {
        for (const PvrCompressed& entry : kPvrCompressed)
            if (entry.code == formatLow)
                format = entry.format;
    }
    else
    {
        bool floating = channelType == kPvrChannelFloat;
        for (const PvrPlain& entry : kPvrPlain)
        {
            uint32_t names = 0;
            uint32_t bits = 0;
            // Packs the entry the way the file does, first channel in the lowest byte. For "rgba"
            // with 8 bits each, the names give 0x61626772 and the bits 0x08080808.
            for (int c = 0; c < 4 && entry.names[c]; ++c)
            {
                names |= uint32_t(uint8_t(entry.names[c])) << (8 * c);
                bits |= uint32_t(entry.bits[c]) << (8 * c);
            }
            // The type has to agree too, since 16 or 32 bits per channel are listed only as
            // floating point.
            if (names == formatLow && bits == formatHigh && floating == entry.floating)
                format = entry.format;
        }
    }
    // Set before the shape is checked, which works because setShape() does not touch this flag.
    mSrgb = colourSpace == kPvrSrgb;
    bool cube = faces == 6;
    if (!setShape(format, width, height, std::max(depth, 1u), std::max(surfaces, 1u), mips, cube))
        return false;

    uint64_t offset = uint64_t(kPvrHeaderSize) + metaBytes;
    // Here the level loop is the outer one, the reverse of DDS: all sides of level 0 come first,
    // then all of level 1, with no byte counts or padding between them.
    for (uint8_t mip = 0; mip < mNumMips; ++mip)
        for (uint32_t side = 0; side < numSides(); ++side)
        {
            if (!addImage(data, size, offset, side, mip))
                return false;
            offset += imageBytes(mip);
        }
    return true;
}

} // namespace bgfx
