/*
 * Reads bytes from the one source an object holds: an asset, a stdio stream or a memory block.
 * Open picks between asset and stream, the memory constructor supplies the block, and later calls
 * test the source pointers to choose their branch. Read continues from a position that Seek moves,
 * so threads sharing one object need a lock around the pair.
 */
#include "Core/files/cLowFile.h"

#include "Platform/android/asset_manager.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace Tovk
{

namespace
{
std::atomic<AAssetManager*> gAssetManager{nullptr};

// The engine's sizes are 32-bit; a larger file reads as a size this reader cannot serve.
unsigned clampSize(long long size)
{
    if (size < 0)
        return 0;
    if (size > static_cast<long long>(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return static_cast<unsigned>(size);
}
// A folder opens with fopen too, but reads as an endless or failing stream.
FILE* openRegularFile(const char* path)
{
    FILE* stream = std::fopen(path, "rb");
    struct stat info;
    if (stream && (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)))
    {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}
} // namespace

void cLowFile::setAssetManager(AAssetManager* manager)
{
    gAssetManager = manager;
}

AAssetManager* cLowFile::getAssetManager()
{
    return gAssetManager;
}

cLowFile::cLowFile(const char* path)
{
    Open(path);
}

cLowFile::cLowFile(void* memory, unsigned size)
    : mMemory(static_cast<unsigned char*>(memory)), mMemorySize(memory ? size : 0)
{
}

cLowFile::~cLowFile()
{
    Close();
}

bool cLowFile::Open(const char* path)
{
    // An object with an open source answers true here even though the new path was not tried; call
    // Close first to switch.
    if (IsValid() || !path || !*path)
        return IsValid();
    mPath = path;
    if (AAssetManager* assets = gAssetManager)
        mAsset = AAssetManager_open(assets, path, AASSET_MODE_RANDOM);
    if (!mAsset)
        mStream = openRegularFile(path);
    return IsValid();
}

void cLowFile::Close()
{
    if (mAsset)
        AAsset_close(mAsset);
    if (mStream)
        std::fclose(mStream);
    std::free(mMemory);
    // Clearing the pointers lets the destructor run after an explicit Close without releasing
    // twice, and lets Open be used again.
    mAsset = nullptr;
    mStream = nullptr;
    mMemory = nullptr;
    mMemorySize = 0;
    mMemoryCursor = 0;
}

bool cLowFile::Seek(unsigned offset)
{
    if (mMemory)
    {
        // Keeping the cursor within the size is what makes the subtraction in Read valid: on a
        // 10-byte block Seek(50) stops at 10, and a Read of 1 byte then fails.
        mMemoryCursor = offset < mMemorySize ? offset : mMemorySize;
        return true;
    }
    if (mAsset)
        return AAsset_seek64(mAsset, offset, SEEK_SET) >= 0;
    if (mStream)
        return fseeko(mStream, offset, SEEK_SET) == 0;
    return false;
}

bool cLowFile::Read(void* buffer, unsigned length)
{
    if (mMemory)
    {
        if (mMemorySize - mMemoryCursor < length)
            return false;
        std::memcpy(buffer, mMemory + mMemoryCursor, length);
        mMemoryCursor += length;
        return true;
    }
    if (mAsset)
    {
        // An asset hands out at most an int's worth per call.
        unsigned char* out = static_cast<unsigned char*>(buffer);
        unsigned left = length;
        // A call may return fewer bytes than asked, so the loop goes on until all are there; on
        // failure the buffer may be partly filled and the position has moved.
        while (left > 0)
        {
            const int got = AAsset_read(mAsset, out, left);
            if (got <= 0)
                return false;
            out += got;
            left -= static_cast<unsigned>(got);
        }
        return true;
    }
    if (mStream)
        return std::fread(buffer, 1, length, mStream) == length;
    return false;
}

unsigned cLowFile::GetSize() const
{
    if (mMemory)
        return mMemorySize;
    if (mAsset)
        return clampSize(AAsset_getLength64(mAsset));
    if (mStream)
    {
        // The size is found by going to the end, so the old position is put back for the next
        // Read.
        const off_t position = ftello(mStream);
        if (position < 0 || fseeko(mStream, 0, SEEK_END) != 0)
            return 0;
        const off_t end = ftello(mStream);
        fseeko(mStream, position, SEEK_SET);
        return clampSize(end);
    }
    return 0;
}

unsigned cLowFile::Tell() const
{
    if (mMemory)
        return mMemoryCursor;
    // Derived from what is left: length 100 with 30 remaining gives 70.
    if (mAsset)
        return clampSize(AAsset_getLength64(mAsset) - AAsset_getRemainingLength64(mAsset));
    if (mStream)
        return clampSize(ftello(mStream));
    return 0;
}

} // namespace Tovk
