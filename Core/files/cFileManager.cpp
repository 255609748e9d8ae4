/*
 * Finds and reads the game's data files and stores its private ones. A data file is looked for in
 * the loaded archives, in loading order, and then through cLowFile; private data goes to the Java
 * helper as byte arrays or straight to files in the save and cache folders. The constructor
 * fetches the helper, its method ids, the asset manager and both folder paths, on which the later
 * calls depend. Loads report failure through the state of the cFile they return, not through a
 * null pointer.
 */
#include "Core/files/cFileManager.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cLowFile.h"
#include "Core/files/cPackage.h"
#include "Core/shell/JniHelper.h"
#include "Platform/android/asset_manager.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{

constexpr const char* kCategory = "Files";
constexpr const char* kFileHelperClass = "com/utils/FileHelper";

/// Reads the whole source into the file: Loaded when it opened, Failed otherwise.
void readWhole(cLowFile& source, cFile* file)
{
    if (!source.IsValid())
    {
        file->setState(eFileState::Failed);
        return;
    }
    // An empty file ends as Loaded with size 0; the state tells it from a missing one.
    const unsigned size = source.GetSize();
    void* bytes = std::malloc(size ? size : 1);
    if (!bytes || !source.Read(bytes, size))
    {
        std::free(bytes);
        file->setData(nullptr, 0);
        file->setState(eFileState::Failed);
        return;
    }
    file->setData(bytes, size);
    file->setState(eFileState::Loaded);
}

std::string withSlash(std::string folder)
{
    // Callers join folder and name by plain concatenation, so "/data/app" must become
    // "/data/app/". An empty folder stays empty, since a slash alone would point at the root of
    // the file system.
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string callStringMethod(JNIEnv* env, jobject object, const char* method)
{
    jclass type = env->GetObjectClass(object);
    jmethodID id = env->GetMethodID(type, method, "()Ljava/lang/String;");
    env->DeleteLocalRef(type);
    // A failed look-up leaves a Java exception pending, and JNI permits hardly any call until it
    // is cleared.
    if (!id)
    {
        shell::JniHelper::clearException(env, kFileHelperClass);
        return {};
    }
    jstring text = static_cast<jstring>(env->CallObjectMethod(object, id));
    if (shell::JniHelper::clearException(env, method))
        text = nullptr;
    std::string result = shell::JniHelper::jstring2string(env, text);
    env->DeleteLocalRef(text);
    return result;
}

/// Writes all bytes, flushes them to the disk and closes; false when any step failed.
bool writeWholeFile(const std::string& path, const void* data, unsigned size, bool sync)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // fflush hands the bytes to the system, and fsync forces them from there to the disk.
    // savePersistentData2() asks for both, because its renames must not put a file in place whose
    // content is not stored yet. The return closes the stream before it looks at the result, so a
    // failed write does not leak it.
    bool written = std::fwrite(data, 1, size, out) == size && std::fflush(out) == 0;
    if (written && sync)
        written = fsync(fileno(out)) == 0;
    // A full disk may only show itself when the last buffered bytes go out at close.
    return std::fclose(out) == 0 && written;
}

} // namespace

cFileManager::cFileManager()
{
    platformInit();
}

cFileManager::~cFileManager()
{
    mPackages.clear();
    platformDeinit();
    releaseJavaReferences();
}

bool cFileManager::isNameTooLong(const char* name)
{
    // strlen needs a real string, so both callers test for null first. A name of 1023 characters
    // passes, as its terminating zero fills the 1024th byte; one of 1024 is refused.
    if (std::strlen(name) <= kMaxNameLength)
        return false;
    cLogger::logInternal(eLogSeverity::AssetError, kCategory, "file name too long: %.64s...", name);
    return true;
}

shared_ptr<cFile> cFileManager::load(const char* name, bool reportMissing)
{
    shared_ptr<cFile> file(new cFile());
    if (!name || isNameTooLong(name))
    {
        file->setState(eFileState::Failed);
        return file;
    }
    // Every loader comes through here, so a file that is absent or unreadable is named once, here,
    // whatever its loader then makes of the empty file.
    for (const std::unique_ptr<cPackage>& package : mPackages)
        if (package->loadFile(file.get(), name))
        {
            // The archive lists the name but could not deliver it. The search ends here all the
            // same, so a later archive or a loose file does not stand in for an unreadable entry.
            if (!file->isLoaded())
                cLogger::logInternal(eLogSeverity::AssetError, kCategory, "cannot read %s from %s", name,
                                     package->getPath().c_str());
            return file;
        }
    cLowFile source(name);
    readWhole(source, file.get());
    if (!file->isLoaded() && reportMissing)
        cLogger::logInternal(eLogSeverity::AssetError, kCategory, "File not found:%s", name);
    return file;
}

bool cFileManager::fileExists(const char* name)
{
    if (!name || isNameTooLong(name))
        return false;
    for (const std::unique_ptr<cPackage>& package : mPackages)
        if (package->fileExists(name))
            return true;
    return cLowFile(name).IsValid();
}

cPackage* cFileManager::loadPackage(const char* path, ePackageMode::Enum mode)
{
    // A package that fails to open is destroyed on return and does not enter the list. The list
    // holds pointers, so the address returned stays valid when the vector grows.
    auto package = std::make_unique<cPackage>(path, mode);
    if (!package->isOpened())
        return nullptr;
    mPackages.push_back(std::move(package));
    return mPackages.back().get();
}

bool cFileManager::isPackageLoaded(const char* path) const
{
    for (const std::unique_ptr<cPackage>& package : mPackages)
        if (package->getPath() == path)
            return package->isOpened();
    return false;
}

bool cFileManager::isAllPackageLoaded() const
{
    for (const std::unique_ptr<cPackage>& package : mPackages)
        if (!package->isOpened())
            return false;
    return true;
}

std::string cFileManager::cleanPath(std::string path)
{
    const size_t first = path.find_first_not_of(' ');
    path.erase(0, first == std::string::npos ? path.size() : first);
    const size_t last = path.find_last_not_of("/\\ ");
    path.erase(last == std::string::npos ? 0 : last + 1);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const size_t doubled = path.find("//");
    if (doubled != std::string::npos)
        path.erase(doubled, 1);
    return path;
}

void cFileManager::splitPath(const std::string& path, std::string* dir, std::string* name, std::string* ext)
{
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (dir)
        *dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    // The search starts at the last slash, so dots in folder names do not count. "v1.2/map.tar.gz"
    // gives "v1.2", "map" and "tar.gz"; ".cfg" gives an empty name and "cfg".
    const size_t dot = path.find('.', slash == std::string::npos ? 0 : slash);
    if (dot == std::string::npos)
    {
        if (name)
            *name = path.substr(nameStart);
        return;
    }
    if (name)
        *name = path.substr(nameStart, dot - nameStart);
    if (ext)
        *ext = path.substr(dot + 1);
}

void cFileManager::splitPath(const std::string& path, std::string* dir, std::string* file)
{
    const size_t slash = path.rfind('/');
    if (dir)
        *dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
    if (file)
        *file = slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cFileManager::makePathRelative(std::string path)
{
    return path;
}

// Runs from the constructor. An early return leaves mFileHelper null and both folder paths empty;
// the persistent blob methods test the pointer and give up.
void cFileManager::platformInit()
{
    JNIEnv* env = shell::JniHelper::getJNIEnv();
    if (!env)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "no Java environment: no persistent data");
        return;
    }
    jclass type = shell::JniHelper::getClassID(kFileHelperClass, env);
    if (!type)
    {
        shell::JniHelper::clearException(env, kFileHelperClass);
        return;
    }
    jmethodID getInstance = env->GetStaticMethodID(type, "getInstance", "()Lcom/utils/FileHelper;");
    jobject instance = getInstance ? env->CallStaticObjectMethod(type, getInstance) : nullptr;
    shell::JniHelper::clearException(env, kFileHelperClass);
    if (!instance)
    {
        env->DeleteLocalRef(type);
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "FileHelper not available");
        return;
    }
    // A local reference ends with the native call that made it, so later use needs a global one.
    // It also keeps the Java class loaded, on which the stored method ids depend.
    mFileHelper = env->NewGlobalRef(instance);
    env->DeleteLocalRef(instance);
    // A missing method leaves a Java exception that must go before the next call.
    auto method = [&](const char* name, const char* signature)
    {
        jmethodID id = env->GetMethodID(type, name, signature);
        shell::JniHelper::clearException(env, name);
        return id;
    };
    // In a JNI signature the arguments stand in parentheses before the result: "[B" is a byte
    // array, "Z" a boolean, "V" nothing. An id that is not found stays null, which its user tests.
    mReadPersistentData = method("readPersistentData", "(Ljava/lang/String;)[B");
    mWritePersistentData = method("writePersistentData", "(Ljava/lang/String;[B)Z");
    mErasePersistentData = method("erasePersistentData", "(Ljava/lang/String;)V");
    jmethodID getAssets = method("getAssets", "()Landroid/content/res/AssetManager;");
    env->DeleteLocalRef(type);

    if (getAssets)
    {
        jobject assets = env->CallObjectMethod(mFileHelper, getAssets);
        shell::JniHelper::clearException(env, kFileHelperClass);
        if (assets)
        {
            // The native asset manager is valid only while its Java object lives, so a global
            // reference must hold that object as long as cLowFile uses the pointer.
            mAssetManager = env->NewGlobalRef(assets);
            env->DeleteLocalRef(assets);
            cLowFile::setAssetManager(AAssetManager_fromJava(env, mAssetManager));
        }
    }
    mSaveDir = withSlash(callStringMethod(env, mFileHelper, "getSaveDir"));
    mCacheDir = withSlash(callStringMethod(env, mFileHelper, "getCacheDir"));
    shell::JniHelper::clearException(env, kFileHelperClass);
}

void cFileManager::platformDeinit() {}

void cFileManager::releaseJavaReferences()
{
    if (!mFileHelper && !mAssetManager)
        return;
    if (JNIEnv* env = shell::JniHelper::getJNIEnv())
    {
        if (mFileHelper)
            env->DeleteGlobalRef(mFileHelper);
        if (mAssetManager)
            env->DeleteGlobalRef(mAssetManager);
    }
    // Cleared even when no environment was found, so that a second call returns at the first test.
    mFileHelper = nullptr;
    mAssetManager = nullptr;
}

shared_ptr<cFile> cFileManager::loadPersistentData(const char* key)
{
    shared_ptr<cFile> file(new cFile());
    file->setState(eFileState::Failed);
    JNIEnv* env = mFileHelper && mReadPersistentData ? shell::JniHelper::getJNIEnv() : nullptr;
    if (!env || !key)
        return file;
    jstring javaKey = env->NewStringUTF(key);
    jbyteArray bytes =
        static_cast<jbyteArray>(env->CallObjectMethod(mFileHelper, mReadPersistentData, javaKey));
    shell::JniHelper::clearException(env, kFileHelperClass);
    const jsize length = bytes ? env->GetArrayLength(bytes) : 0;
    // An empty array counts as no data and leaves the state Failed, unlike an empty save-folder
    // file, which is Loaded.
    if (length > 0)
    {
        void* copy = std::malloc(size_t(length));
        if (copy)
        {
            env->GetByteArrayRegion(bytes, 0, length, static_cast<jbyte*>(copy));
            file->setData(copy, unsigned(length));
            file->setState(eFileState::Loaded);
        }
    }
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(javaKey);
    return file;
}

bool cFileManager::savePersistentData(const char* key, const void* data, unsigned size)
{
    JNIEnv* env = mFileHelper && mWritePersistentData ? shell::JniHelper::getJNIEnv() : nullptr;
    // Java array lengths are signed 32-bit numbers, so 2147483647 bytes is the limit. Null data is
    // accepted only with size 0.
    if (!env || !key || (!data && size) || size > unsigned(INT32_MAX))
        return false;
    jstring javaKey = env->NewStringUTF(key);
    jbyteArray bytes = env->NewByteArray(jsize(size));
    bool saved = false;
    if (javaKey && bytes)
    {
        env->SetByteArrayRegion(bytes, 0, jsize(size), static_cast<const jbyte*>(data));
        saved = env->CallBooleanMethod(mFileHelper, mWritePersistentData, javaKey, bytes) == JNI_TRUE;
    }
    // If the Java method threw, its return value means nothing, so saved is forced to false.
    if (env->ExceptionCheck())
    {
        shell::JniHelper::clearException(env, kFileHelperClass);
        saved = false;
    }
    env->DeleteLocalRef(bytes);
    env->DeleteLocalRef(javaKey);
    if (!saved)
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "could not save persistent data %s", key);
    return saved;
}

void cFileManager::erasePersistentData(const char* key)
{
    JNIEnv* env = mFileHelper && mErasePersistentData ? shell::JniHelper::getJNIEnv() : nullptr;
    if (!env || !key)
        return;
    jstring javaKey = env->NewStringUTF(key);
    env->CallVoidMethod(mFileHelper, mErasePersistentData, javaKey);
    shell::JniHelper::clearException(env, kFileHelperClass);
    env->DeleteLocalRef(javaKey);
}

shared_ptr<cFile> cFileManager::loadPersistentData2(const char* name)
{
    shared_ptr<cFile> file(new cFile());
    const std::string path = mSaveDir + (name ? name : "");
    {
        cLowFile current(path.c_str());
        readWhole(current, file.get());
    }
    // Size and not state decides, so a current file that exists but is empty also gives way to the
    // backup.
    if (file->getSize() == 0)
    {
        // A save interrupted between its two renames left the last good copy as the backup.
        cLowFile backup((path + ".bak").c_str());
        // Without a backup the result of the first read stands; reading an invalid source would
        // turn an empty but Loaded file into Failed.
        if (backup.IsValid())
            readWhole(backup, file.get());
    }
    return file;
}

// Once a first save exists, each step leaves a complete copy under a name that
// loadPersistentData2() tries: the current file up to the first rename, ".bak" between the two
// renames, the new file afterwards.
bool cFileManager::savePersistentData2(const char* name, const void* data, unsigned size)
{
    if (!name || (!data && size))
        return false;
    const std::string path = mSaveDir + name;
    const std::string temporary = path + ".tmp";
    const std::string backup = path + ".bak";
    if (!writeWholeFile(temporary, data, size, true))
    {
        // The current file is untouched; the partial copy would only take space on a full disk.
        std::remove(temporary.c_str());
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "could not write %s", temporary.c_str());
        return false;
    }
    // After an interrupted save there may be a backup but no current file. This rename then fails,
    // and the backup keeps its content until the new file is in place.
    std::rename(path.c_str(), backup.c_str()); // there may be no current file yet
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // The backup is left alone on this path, as it may now hold the last good copy that a load
        // can find.
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "could not replace %s", path.c_str());
        return false;
    }
    std::remove(backup.c_str());
    return true;
}

shared_ptr<cFile> cFileManager::loadCacheData(const char* name)
{
    shared_ptr<cFile> file(new cFile());
    cLowFile source((mCacheDir + (name ? name : "")).c_str());
    readWhole(source, file.get());
    return file;
}

bool cFileManager::saveCacheData(const char* name, const void* data, unsigned size)
{
    if (!name || (!data && size))
        return false;
    const std::string path = mCacheDir + name;
    // Written in place and without a forced flush to the disk, unlike save-folder files: a failed
    // write costs the entry, its old content included.
    if (writeWholeFile(path, data, size, false))
        return true;
    // A cut-off entry would be read back as a valid one next time.
    std::remove(path.c_str());
    cLogger::logInternal(eLogSeverity::CodeError, kCategory, "could not write cache %s", path.c_str());
    return false;
}

void cFileManager::eraseCacheData(const char* name)
{
    // Removing an entry that does not exist fails without effect, so the result is ignored.
    if (name)
        std::remove((mCacheDir + name).c_str());
}

} // namespace Tovk
