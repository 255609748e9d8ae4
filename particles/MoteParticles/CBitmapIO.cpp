/*
 * Picks a decoder from the leading bytes of an image, wraps stdio streams and memory blocks as one
 * kind of byte source, and owns the pixel buffer. The FILE* and memory overloads build a
 * short-lived wrapper and pass on to the CFile form. Allocate drops the old image before making a
 * new one, so a failure there leaves the object empty. Savers that return a block write into an
 * owned memory file, compact it and detach the block for the caller.
 */
#include "particles/MoteParticles/CBitmapIO.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace MoteParticles
{

namespace
{

constexpr long kMemoryFileFirstCapacity = 128;
// Larger images cannot be addressed by the int sizes the device takes.
constexpr uint64_t kMaxPixelBytes = INT_MAX;

struct SExtension
{
    const char* name;
    CBitmapIO::EFormats format;
};

// Searched in both directions. Extensions are compared exactly, so "PNG" or "jpeg" finds nothing.
constexpr SExtension kExtensions[] = {
    {"psd", CBitmapIO::FORMAT_PSD},  {"png", CBitmapIO::FORMAT_PNG},      {"tga", CBitmapIO::FORMAT_TGA},
    {"jpg", CBitmapIO::FORMAT_JPEG}, {"j2k", CBitmapIO::FORMAT_JPEG2000}, {"dds", CBitmapIO::FORMAT_DDS},
};

constexpr unsigned char kPsdMagic[4] = {'8', 'B', 'P', 'S'};
constexpr unsigned char kDdsMagic[4] = {'D', 'D', 'S', ' '};
constexpr unsigned char kPngMagic[4] = {0x89, 'P', 'N', 'G'};
constexpr unsigned char kJpegMagic[4] = {0xFF, 0xD8, 0xFF, 0xE0};
constexpr unsigned char kJpeg2000Magic[4] = {'j', 'P', ' ', ' '};

} // namespace

long CBitmapIO::CStdioFile::Read(void* buffer, long size)
{
    // A negative size would become huge as size_t, so it reads nothing. At the end of the stream
    // the count is short.
    return size > 0 ? static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(size), mFile)) : 0;
}

long CBitmapIO::CStdioFile::Write(const void* buffer, long size)
{
    return size > 0 ? static_cast<long>(std::fwrite(buffer, 1, static_cast<size_t>(size), mFile)) : 0;
}

long CBitmapIO::CStdioFile::GetSize()
{
    // Measured by going to the end and back, so the caller's position is kept.
    const long here = std::ftell(mFile);
    std::fseek(mFile, 0, SEEK_END);
    const long size = std::ftell(mFile);
    std::fseek(mFile, here, SEEK_SET);
    return size;
}

long CBitmapIO::CStdioFile::Seek(long offset, int origin)
{
    // An origin other than 1 or 2 counts as the start. The result is that of fseek, 0 on success,
    // and not a position.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return std::fseek(mFile, offset, whence);
}

long CBitmapIO::CStdioFile::Tell()
{
    return std::ftell(mFile);
}

// The const_cast does not lead to writes: mOwned is false here, which makes Write refuse and keeps
// the destructor from freeing the bytes.
CBitmapIO::CMemoryFile::CMemoryFile(const void* data, long size)
    : mData(static_cast<unsigned char*>(const_cast<void*>(data))), mSize(size < 0 ? 0 : size), mOwned(false)
{
}

CBitmapIO::CMemoryFile::~CMemoryFile()
{
    if (mOwned)
        std::free(mData);
}

long CBitmapIO::CMemoryFile::Read(void* buffer, long size)
{
    // Seek does not check its result, so a position outside the block is caught here.
    if (size <= 0 || mPosition < 0 || mPosition >= mSize)
        return 0;
    const long count = size < mSize - mPosition ? size : mSize - mPosition;
    std::memcpy(buffer, mData + mPosition, static_cast<size_t>(count));
    mPosition += count;
    return count;
}

long CBitmapIO::CMemoryFile::Write(const void* buffer, long size)
{
    // Keeps end at or below LONG_MAX / 2, so the doubling below cannot overflow.
    if (!mOwned || size <= 0 || mPosition < 0 || size > LONG_MAX / 2 - mPosition)
        return 0;
    const long end = mPosition + size;
    if (end > mCapacity)
    {
        // Doubling keeps reallocations rare: a first write of 300 bytes goes from 128 through 256
        // to 512.
        long capacity = mCapacity == 0 ? kMemoryFileFirstCapacity : mCapacity;
        while (capacity < end)
            capacity *= 2;
        void* grown = std::realloc(mData, static_cast<size_t>(capacity));
        // A failed realloc leaves the old block intact, so the earlier content and size still
        // hold.
        if (!grown)
            return 0;
        mData = static_cast<unsigned char*>(grown);
        mCapacity = capacity;
    }
    // After a seek past the end the gap is zeroed: with size 10 and position 16, bytes 10 to 15.
    if (mPosition > mSize)
        std::memset(mData + mSize, 0, static_cast<size_t>(mPosition - mSize));
    std::memcpy(mData + mPosition, buffer, static_cast<size_t>(size));
    mPosition = end;
    if (mPosition > mSize)
        mSize = mPosition;
    return size;
}

long CBitmapIO::CMemoryFile::Seek(long offset, int origin)
{
    if (origin == 0)
        mPosition = offset;
    else if (origin == 1)
        mPosition += offset;
    else if (origin == 2)
        mPosition = mSize + offset;
    return mPosition;
}

void CBitmapIO::CMemoryFile::Compact()
{
    // An empty block is left alone because realloc to size 0 may free it.
    if (!mOwned || mSize == mCapacity || mSize == 0)
        return;
    void* shrunk = std::realloc(mData, static_cast<size_t>(mSize));
    if (!shrunk)
        return;
    mData = static_cast<unsigned char*>(shrunk);
    mCapacity = mSize;
}

unsigned char* CBitmapIO::CMemoryFile::Detach()
{
    if (!mOwned)
        return nullptr;
    // The caller releases the block with free. mOwned stays true, so the emptied file can be
    // written again.
    unsigned char* data = mData;
    mData = nullptr;
    mSize = mCapacity = mPosition = 0;
    return data;
}

bool CBitmapIO::Load(CFile& file, unsigned char alpha, bool, int)
{
    // JPEG 2000 is recognised but has no decoder here and ends in the default branch, like unknown
    // data.
    switch (DetermineFormat(file))
    {
    case FORMAT_JPEG:
    case FORMAT_PNG:
        return LoadUtImage(file, alpha);
    case FORMAT_TGA:
        return LoadTGA(file, alpha);
    case FORMAT_DDS:
        return LoadDDS(file, alpha);
    case FORMAT_PSD:
        return LoadPSD(file, alpha);
    default:
        return false;
    }
}

bool CBitmapIO::Load(FILE* file, unsigned char alpha, bool flag, int option)
{
    if (!file)
        return false;
    CStdioFile source(file);
    return Load(source, alpha, flag, option);
}

bool CBitmapIO::Load(const void* data, long size, unsigned char alpha, bool flag, int option)
{
    if (!data || size <= 0)
        return false;
    CMemoryFile source(data, size);
    return Load(source, alpha, flag, option);
}

CBitmapIO::EFormats CBitmapIO::DetermineFormat(CFile& file)
{
    const long start = file.Tell();
    unsigned char words[8] = {};
    const long got = file.Read(words, sizeof(words));
    // Puts the position back, since CheckIfTGA has to start at the header.
    file.Seek(start, 0);
    if (got < 4)
        return FORMAT_NONE;
    if (std::memcmp(words, kPsdMagic, 4) == 0)
        return FORMAT_PSD;
    if (std::memcmp(words, kDdsMagic, 4) == 0)
        return FORMAT_DDS;
    if (std::memcmp(words, kPngMagic, 4) == 0)
        return FORMAT_PNG;
    if (std::memcmp(words, kJpegMagic, 4) == 0)
        return FORMAT_JPEG;
    if (got == 8 && std::memcmp(words + 4, kJpeg2000Magic, 4) == 0)
        return FORMAT_JPEG2000;
    // Comes last because a TGA file has no leading magic and must be judged by its header fields.
    // The position moves on success, hence the seek after it.
    const bool tga = CheckIfTGA(file);
    file.Seek(start, 0);
    return tga ? FORMAT_TGA : FORMAT_NONE;
}

CBitmapIO::EFormats CBitmapIO::DetermineFormat(FILE* file)
{
    if (!file)
        return FORMAT_NONE;
    CStdioFile source(file);
    return DetermineFormat(source);
}

CBitmapIO::EFormats CBitmapIO::DetermineFormat(const void* data, long size)
{
    if (!data || size <= 0)
        return FORMAT_NONE;
    CMemoryFile source(data, size);
    return DetermineFormat(source);
}

void CBitmapIO::Free()
{
    mPixels.reset();
    mWidth = 0;
    mHeight = 0;
}

bool CBitmapIO::Allocate(int width, int height)
{
    Free();
    if (width <= 0 || height <= 0)
        return false;
    // Two positive ints times 4 stay below 2^64. 23170 x 23170 needs 2147395600 bytes and passes;
    // 23171 x 23171 is refused.
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > kMaxPixelBytes)
        return false;
    // The parentheses zero the buffer, so a pixel no decoder writes is transparent black.
    mPixels.reset(new (std::nothrow) unsigned char[bytes]());
    if (!mPixels)
        return false;
    mWidth = width;
    mHeight = height;
    return true;
}

bool CBitmapIO::SetPixels(int width, int height, const unsigned char* rgba)
{
    // rgba must not point into this image's own pixels, because Allocate frees them before the
    // copy.
    if (!rgba || !Allocate(width, height))
        return false;
    std::memcpy(mPixels.get(), rgba, static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    return true;
}

unsigned char* CBitmapIO::DetachPixels()
{
    mWidth = 0;
    mHeight = 0;
    return mPixels.release();
}

CBitmapIO::EFormats CBitmapIO::GetFormatByExtension(const char* extension)
{
    if (!extension)
        return FORMAT_NONE;
    for (const SExtension& entry : kExtensions)
        if (std::strcmp(entry.name, extension) == 0)
            return entry.format;
    return FORMAT_NONE;
}

const char* CBitmapIO::GetFormatExtension(EFormats format)
{
    for (const SExtension& entry : kExtensions)
        if (entry.format == format)
            return entry.name;
    return nullptr;
}

bool CBitmapIO::Save(CFile& file, const CSaveOptions& options) const
{
    if (options.format == FORMAT_TGA)
        return SaveTGA(file);
    if (options.format == FORMAT_DDS)
        return SaveDDS(file, options.ddsFormat);
    return false;
}

bool CBitmapIO::SaveTGA(FILE* file) const
{
    if (!file)
        return false;
    CStdioFile target(file);
    return SaveTGA(target);
}

unsigned char* CBitmapIO::SaveTGA(long& size) const
{
    CMemoryFile target;
    // Set first, so the caller sees 0 on failure; the target's destructor then frees what was
    // written.
    size = 0;
    if (!SaveTGA(target))
        return nullptr;
    target.Compact();
    size = target.GetSize();
    return target.Detach();
}

bool CBitmapIO::SaveDDS(FILE* file, EDDSFormat format) const
{
    if (!file)
        return false;
    CStdioFile target(file);
    return SaveDDS(target, format);
}

unsigned char* CBitmapIO::SaveDDS(long& size, EDDSFormat format) const
{
    CMemoryFile target;
    size = 0;
    if (!SaveDDS(target, format))
        return nullptr;
    target.Compact();
    size = target.GetSize();
    return target.Detach();
}

} // namespace MoteParticles
