#pragma once

#include "Core/files/cFile.h"
#include "Core/object/shared_ptr.h"
#include "Platform/bgfx/bgfx.h"

#include <cstdint>

namespace Tovk
{

class cFileManager;

/// What the graphics layer calls back for: fatal errors (logged, never acted on), the compiled-program
/// cache in the file manager's cache folder under "sh_<id in hexadecimal>" (no cache at all when the
/// file manager has no cache folder), and screenshots, which go to the engine's screenshot event.
class BgfxCallback : public bgfx::CallbackI
{
public:
    static constexpr const char* kCacheEntryFormat = "sh_%llx";
    static constexpr unsigned kCacheNameSize = 32;

    ~BgfxCallback() override = default;

    void fatal(bgfx::Fatal::Enum code, const char* text) override;
    /// 0 without a file manager, its cache folder or the entry.
    uint32_t cacheReadSize(uint64_t id) override;
    /// False unless the entry is loaded and fits into size bytes.
    bool cacheRead(uint64_t id, void* data, uint32_t size) override;
    void cacheWrite(uint64_t id, const void* data, uint32_t size) override;
    void screenShot(const char* name, uint32_t width, uint32_t height, uint32_t pitch, const void* data,
                    uint32_t size, bool yflip) override;
    void captureBegin(uint32_t, uint32_t, uint32_t, bgfx::TextureFormat::Enum, bool) override {}
    void captureEnd() override {}
    void captureFrame(const void*, uint32_t) override {}

    /// The file name of a cache entry: "sh_" and the id in lower-case hexadecimal.
    static void cacheEntryName(uint64_t id, char (&name)[kCacheNameSize]);

private:
    /// The file manager when it has a cache folder; null otherwise.
    static cFileManager* cacheFiles();
    void loadEntry(cFileManager& files, uint64_t id);

    uint64_t mEntryId = 0;    ///< Of the last entry read.
    shared_ptr<cFile> mEntry; ///< That entry's file.
};

} // namespace Tovk
