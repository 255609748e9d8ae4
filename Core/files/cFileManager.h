#pragma once

#include "Core/files/cFile.h"
#include "Core/files/ePackageMode.h"
#include "Core/object/cSingleton.h"
#include "Core/object/shared_ptr.h"

#include <jni.h>

#include <memory>
#include <string>
#include <vector>

namespace Tovk
{

class cPackage;

/// The one way in which the engine and the game read their data and keep their private files:
/// - data files by relative name: the loaded archives first, then the asset folder, then the file system;
/// - persistent blobs kept by the Java side (com/utils/FileHelper);
/// - save-folder files written through a temporary file and a backup;
/// - cache files in the cache folder.
/// load() and fileExists() may be called from the main thread and the music thread at once; the
/// persistent, save-folder and cache operations belong to the main thread.
class cFileManager : public cSingleton<cFileManager>
{
public:
    /// The archive look-up copies names into a buffer of 1024 bytes; longer names are refused.
    static constexpr size_t kMaxNameLength = 1023;

    cFileManager();
    ~cFileManager();
    cFileManager(const cFileManager&) = delete;
    cFileManager& operator=(const cFileManager&) = delete;

    /// Never null; the state says whether the file was found.
    /// A name found nowhere is logged unless the caller only probes for it (and reports it itself).
    shared_ptr<cFile> load(const char* name, bool reportMissing = true);
    bool fileExists(const char* name);

    /// Null when the archive cannot be opened; otherwise the manager keeps it until it dies.
    cPackage* loadPackage(const char* path, ePackageMode::Enum mode);
    bool isPackageLoaded(const char* path) const;
    /// True also when no archive is listed.
    bool isAllPackageLoaded() const;

    static std::string cleanPath(std::string path);
    /// Folder before the last "/", name up to the first "." after it, extension after that "."; a
    /// name without "." leaves the extension untouched. Each output is written only when given.
    static void splitPath(const std::string& path, std::string* dir, std::string* name, std::string* ext);
    static void splitPath(const std::string& path, std::string* dir, std::string* file);
    static std::string makePathRelative(std::string path);

    shared_ptr<cFile> loadPersistentData(const char* key);
    bool savePersistentData(const char* key, const void* data, unsigned size);
    void erasePersistentData(const char* key);

    /// Files in the save folder; a save that failed halfway leaves the last good copy readable.
    shared_ptr<cFile> loadPersistentData2(const char* name);
    bool savePersistentData2(const char* name, const void* data, unsigned size);

    shared_ptr<cFile> loadCacheData(const char* name);
    bool saveCacheData(const char* name, const void* data, unsigned size);
    void eraseCacheData(const char* name);

    /// Each ends in "/" (or is empty when the Java side gave none).
    const std::string& getSaveDir() const { return mSaveDir; }
    const std::string& getCacheDir() const { return mCacheDir; }

private:
    void platformInit();
    void platformDeinit();
    void releaseJavaReferences();
    static bool isNameTooLong(const char* name);

    std::vector<std::unique_ptr<cPackage>>
        mPackages; ///< In loading order; the first that lists a name serves it.

    jobject mFileHelper = nullptr;   ///< Global reference to the Java FileHelper instance.
    jobject mAssetManager = nullptr; ///< Global reference to the Java asset manager.
    jmethodID mReadPersistentData = nullptr;
    jmethodID mWritePersistentData = nullptr;
    jmethodID mErasePersistentData = nullptr;
    std::string mSaveDir;
    std::string mCacheDir;
};

} // namespace Tovk
