#pragma once

#include <cstdio>
#include <string>

struct AAsset;
struct AAssetManager;

namespace Tovk
{

/// The low-level reader under every load. It holds at most one source: an asset of the asset
/// folder, a stdio stream, or a memory block that it owns. Relative names find the asset folder
/// first; absolute paths (save and cache folders) find the file system.
class cLowFile
{
public:
    cLowFile() = default;
    /// Opens at once; IsValid() tells whether it worked.
    explicit cLowFile(const char* path);
    /// Takes ownership of a block from malloc.
    cLowFile(void* memory, unsigned size);
    ~cLowFile();
    cLowFile(const cLowFile&) = delete;
    cLowFile& operator=(const cLowFile&) = delete;

    /// Does nothing when a source is open already or the path is empty.
    bool Open(const char* path);
    void Close();
    bool IsValid() const { return mAsset || mStream || mMemory; }
    /// From the start; a memory block clamps the offset to its size.
    bool Seek(unsigned offset);
    /// True only when exactly length bytes were read; a memory block copies nothing then.
    bool Read(void* buffer, unsigned length);
    unsigned GetSize() const;
    unsigned Tell() const;
    const std::string& GetPath() const { return mPath; }

    /// The process-wide asset manager that relative names are looked up in; null for none.
    static void setAssetManager(AAssetManager* manager);
    static AAssetManager* getAssetManager();

private:
    AAsset* mAsset = nullptr;
    FILE* mStream = nullptr;
    unsigned char* mMemory = nullptr;
    unsigned mMemorySize = 0;
    unsigned mMemoryCursor = 0;
    std::string mPath;
};

} // namespace Tovk
