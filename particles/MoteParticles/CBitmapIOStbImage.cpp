#include "particles/MoteParticles/CBitmapIO.h"

#include <cstring>
#include <vector>

// The one definition of the image library in the product; every layer above links it from here.
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace MoteParticles
{

namespace
{

constexpr int kRgbaChannels = 4;
// Embedded effect images are small; the image library would allocate these sizes from a header
// alone, before finding out that the data cannot fill them.
constexpr int kMaxSide = 8192;
constexpr long long kMaxPixels = 4096LL * 4096LL;
constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr long kPngChunkOverhead = 12; // length, type and checksum

/// Every chunk of a PNG must lie inside the data: the image library sizes its buffer from the
/// declared length before it reads the chunk.
bool PngChunksFit(MoteParticles::CBitmapIO::CFile& file)
{
    const long start = file.Tell();
    const long end = file.GetSize();
    unsigned char signature[8];
    bool fits = file.Read(signature, 8) == 8 && std::memcmp(signature, kPngSignature, 8) == 0;
    long position = start + 8;
    while (fits)
    {
        unsigned char header[8];
        if (file.Read(header, 8) != 8)
        {
            fits = false;
            break;
        }
        const unsigned long length =
            static_cast<unsigned long>(header[0]) << 24 | header[1] << 16 | header[2] << 8 | header[3];
        if (length > static_cast<unsigned long>(end - position) ||
            static_cast<long>(length) > end - position - kPngChunkOverhead)
        {
            fits = false;
            break;
        }
        position += kPngChunkOverhead + static_cast<long>(length);
        if (std::memcmp(header + 4, "IEND", 4) == 0)
            break;
        file.Seek(position, 0);
    }
    file.Seek(start, 0);
    return fits;
}

int ReadCallback(void* user, char* data, int size)
{
    return static_cast<int>(static_cast<CBitmapIO::CFile*>(user)->Read(data, size));
}

void SkipCallback(void* user, int count)
{
    static_cast<CBitmapIO::CFile*>(user)->Seek(count, 1);
}

int EndCallback(void* user)
{
    CBitmapIO::CFile* file = static_cast<CBitmapIO::CFile*>(user);
    return file->Tell() >= file->GetSize() ? 1 : 0;
}

/// Every Huffman table of a JPEG must hold at most 256 codes: the image library writes the code
/// sizes into a table of that length before checking. In entropy-coded data a 0xFF byte is always
/// followed by 0 or a marker, so each 0xFF 0xC4 found is a table segment.
bool JpegTablesFit(MoteParticles::CBitmapIO::CFile& file)
{
    const long start = file.Tell();
    const long size = file.GetSize() - start;
    if (size <= 0)
        return false;
    std::vector<unsigned char> data(static_cast<size_t>(size));
    const bool read = file.Read(data.data(), size) == size;
    file.Seek(start, 0);
    if (!read)
        return false;
    for (size_t i = 0; i + 3 < data.size(); ++i)
    {
        if (data[i] != 0xFF || data[i + 1] != 0xC4)
            continue;
        const size_t end = i + 2 + (static_cast<size_t>(data[i + 2]) << 8 | data[i + 3]);
        size_t at = i + 4;
        while (at < end && at < data.size())
        {
            if (at + 17 > data.size())
                return false;
            unsigned codes = 0;
            for (int k = 1; k <= 16; ++k)
                codes += data[at + k];
            if (codes > 256)
                return false;
            at += 17 + codes;
        }
    }
    return true;
}

} // namespace

bool CBitmapIO::LoadUtImage(CFile& file, unsigned char /*alpha*/)
{
    Free();
    const stbi_io_callbacks callbacks = {ReadCallback, SkipCallback, EndCallback};
    const long start = file.Tell();
    const EFormats format = DetermineFormat(file);
    if ((format == FORMAT_PNG && !PngChunksFit(file)) || (format == FORMAT_JPEG && !JpegTablesFit(file)))
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    const bool known = stbi_info_from_callbacks(&callbacks, &file, &width, &height, &channels) != 0;
    file.Seek(start, 0);
    if (!known || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        static_cast<long long>(width) * height > kMaxPixels)
        return false;
    stbi_uc* decoded = stbi_load_from_callbacks(&callbacks, &file, &width, &height, &channels, kRgbaChannels);
    if (!decoded)
        return false;
    const bool installed = SetPixels(width, height, decoded);
    stbi_image_free(decoded);
    return installed;
}

} // namespace MoteParticles
