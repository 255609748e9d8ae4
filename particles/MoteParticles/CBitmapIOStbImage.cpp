#include "particles/MoteParticles/CBitmapIO.h"

#include <cstring>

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
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load_from_callbacks(&callbacks, &file, &width, &height, &channels, kRgbaChannels);
    if (!decoded)
        return false;
    const bool installed = SetPixels(width, height, decoded);
    stbi_image_free(decoded);
    return installed;
}

} // namespace MoteParticles
