#include "particles/MoteParticles/CBitmapIO.h"

#include "Platform/image/ImageGuard.h"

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

/// The bytes from the file's position to its end, leaving the position where it was; empty when
/// they cannot all be read.
std::vector<unsigned char> RemainingBytes(CBitmapIO::CFile& file)
{
    const long start = file.Tell();
    const long size = file.GetSize() - start;
    std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
    const bool read = size > 0 && file.Read(data.data(), size) == size;
    file.Seek(start, 0);
    if (!read)
        data.clear();
    return data;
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

} // namespace

bool CBitmapIO::LoadUtImage(CFile& file, unsigned char /*alpha*/)
{
    Free();
    const stbi_io_callbacks callbacks = {ReadCallback, SkipCallback, EndCallback};
    const long start = file.Tell();
    const std::vector<unsigned char> bytes = RemainingBytes(file);
    if (!platform::ImageGuard::admits(bytes.data(), bytes.size()))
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
