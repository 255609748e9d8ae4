#pragma once

#include "Core/files/cLowFile.h"
#include "Core/files/ePackageMode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Tovk
{

class cFile;

/// A TPAK archive (see cPackageFormat.h): its directory is kept in memory and entries are served by
/// name. Names are compared without regard to ASCII case.
///
/// At most one archive in the process keeps its file open; reading another archive closes it and
/// the next read reopens it. All archive file access goes through one lock shared by every archive,
/// so the main thread and the music thread may read at once; unscrambling and decompression run
/// outside it.
class cPackage
{
public:
    cPackage(const char* path, ePackageMode::Enum mode);
    ~cPackage();
    cPackage(const cPackage&) = delete;
    cPackage& operator=(const cPackage&) = delete;

    /// Whether the archive lists the name; when it does, the file was filled or set to failed.
    bool loadFile(cFile* file, const char* name);
    /// False while this archive's file is not the open one.
    bool fileExists(const char* name);
    bool verifyMD5Checksum(const char* key);

    bool isOpened() const { return mOpened; }
    const std::string& getPath() const { return mPath; }
    size_t getEntryCount() const { return mEntries.size(); }

    /// Scrambles or unscrambles the first words of a region; its own inverse.
    static void obfuscate(void* data, int size);

private:
    struct sEntry
    {
        uint32_t length = 0; ///< Stored bytes.
        uint64_t place = 0;  ///< File offset, or offset in the directory for an inline entry.
        uint8_t flags = 0;   ///< Entry flags; a shared entry keeps its target's inline bit.
    };

    void loadWhole();
    void readHeader();
    bool readWord(uint32_t* value);
    bool readDirectory(uint32_t compressedLength);
    bool parseDirectory(uint64_t dataStart);
    const sEntry* find(const char* name) const;
    bool loadInline(cFile* file, const sEntry& entry) const;
    /// A new buffer of the entry's stored bytes, or null.
    void* readStored(const sEntry& entry);
    void reopenLocked();
    void closeReaderLocked();

    std::string mPath;
    std::unique_ptr<cLowFile> mReader; ///< Null or closed while another archive holds the open file.
    bool mOpened = false;
    uint8_t mDigest[16] = {};
    uint32_t mFlags = 0;
    uint32_t mBlockSize = 0; ///< 0 when the archive has no block-size field.
    struct sFreeDeleter
    {
        void operator()(void* bytes) const;
    };
    std::unique_ptr<unsigned char, sFreeDeleter> mDirectory; ///< Kept whole: inline entries live in it.
    unsigned mDirectorySize = 0;
    std::unordered_map<std::string, sEntry> mEntries;
};

} // namespace Tovk
