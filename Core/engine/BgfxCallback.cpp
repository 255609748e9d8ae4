#include "Core/engine/BgfxCallback.h"

#include "Core/engine/cGameEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <cstdio>
#include <cstring>

namespace Tovk
{

void BgfxCallback::fatal(bgfx::Fatal::Enum, const char* text)
{
    // Fatal in name only: the layer has already refused the call, and the frame goes on.
    cLogger::logInternal(eLogSeverity::CodeError, "bgfx", "%s", text ? text : "");
}

void BgfxCallback::cacheEntryName(uint64_t id, char (&name)[kCacheNameSize])
{
    std::snprintf(name, sizeof(name), kCacheEntryFormat, static_cast<unsigned long long>(id));
}

cFileManager* BgfxCallback::cacheFiles()
{
    // Without a cache folder (no Java side to name one) an entry's name alone would put programs
    // into, and read them back from, whatever the working folder happens to be.
    cFileManager* files = cFileManager::mSingleton;
    return files && !files->getCacheDir().empty() ? files : nullptr;
}

void BgfxCallback::loadEntry(cFileManager& files, uint64_t id)
{
    char name[kCacheNameSize];
    cacheEntryName(id, name);
    mEntry = files.loadCacheData(name);
    mEntryId = id;
}

uint32_t BgfxCallback::cacheReadSize(uint64_t id)
{
    cFileManager* files = cacheFiles();
    if (!files)
        return 0;
    loadEntry(*files, id);
    return (mEntry && mEntry->isLoaded()) ? mEntry->getSize() : 0;
}

bool BgfxCallback::cacheRead(uint64_t id, void* data, uint32_t size)
{
    cFileManager* files = cacheFiles();
    if (!files)
        return false;
    if (id != mEntryId || !mEntry)
        loadEntry(*files, id);
    if (!mEntry || !mEntry->isLoaded() || size < mEntry->getSize())
        return false;
    std::memcpy(data, mEntry->getData(), mEntry->getSize());
    return true;
}

void BgfxCallback::cacheWrite(uint64_t id, const void* data, uint32_t size)
{
    cFileManager* files = cacheFiles();
    if (!files)
        return;
    char name[kCacheNameSize];
    cacheEntryName(id, name);
    files->saveCacheData(name, data, size);
}

void BgfxCallback::screenShot(const char* name, uint32_t width, uint32_t height, uint32_t pitch,
                              const void* data, uint32_t size, bool yflip)
{
    if (cGameEngine* engine = cGameEngine::mSingleton)
        engine->processScreenShot(name, width, height, pitch, data, size, yflip);
}

} // namespace Tovk
