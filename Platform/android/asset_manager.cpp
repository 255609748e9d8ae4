/*
 * Serves the asset calls from plain files. A Java object's folder field yields a manager, shared
 * by all objects naming the same root; opening resolves an asset name to a path below that root
 * and wraps a stdio stream. Reads, seeks and length queries then work on that stream and the
 * length taken at opening, until closing frees both. A mutex guards only the table of managers.
 */
#include "Platform/android/asset_manager.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

/// A data folder; its path ends in "/".
struct AAssetManager
{
    std::string root;
};

/// An open asset: a read-only stream over one file of the data folder.
struct AAsset
{
    FILE* stream = nullptr;
    off64_t length = 0;
};

namespace
{

// The Java object names its folder in this field.
constexpr const char* kRootField = "mRoot";

// Managers live until the process ends, as on the device, so a pointer once handed out stays valid.
std::mutex gManagersMutex;
// Keyed by the root with its final slash. The table owns the managers, and nothing erases an
// entry.
std::map<std::string, std::unique_ptr<AAssetManager>> gManagers;

// Gives an empty string both for a null reference and when the characters can't be had;
// AAssetManager_fromJava turns either into a null manager.
std::string javaString(JNIEnv* env, jstring text)
{
    if (!text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars)
        return {};
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// Empty parts vanish, so "a//b/" gives "a" and "b". The end of the string closes the last part
// just as a slash does, which is why the loop tests for it inside.
std::vector<std::string> splitName(const char* name)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* c = name;; ++c)
    {
        if (*c == '/' || *c == '\0')
        {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (*c == '\0')
                break;
        }
        else
            part += *c;
    }
    return parts;
}

// Asset names stay inside the folder: no absolute names, no climbing out.
bool isAssetName(const char* name, const std::vector<std::string>& parts)
{
    // The leading slash has to be looked for in the raw name, since splitName() drops it. A name
    // of "" has no parts and is refused here too.
    if (name[0] == '/' || parts.empty())
        return false;
    for (const std::string& part : parts)
        if (part == "..")
            return false;
    return true;
}

bool isRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The entry of the folder whose name equals the part without regard to case; an exact match wins.
bool findEntryFoldingCase(const std::string& folder, const std::string& part, std::string* found)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool any = false;
    while (dirent* entry = readdir(dir))
    {
        if (part == entry->d_name)
        {
            *found = part;
            any = true;
            break;
        }
        // Only the first entry that differs in case is kept, while the scan goes on in case an
        // exact one follows.
        if (!any && strcasecmp(part.c_str(), entry->d_name) == 0)
        {
            *found = entry->d_name;
            any = true;
        }
    }
    closedir(dir);
    return any;
}

// The path on disk of an asset name, trying the exact spelling first.
bool resolve(const AAssetManager& mgr, const char* name, std::string* path)
{
    const std::vector<std::string> parts = splitName(name);
    if (!isAssetName(name, parts))
        return false;
    std::string exact = mgr.root;
    for (size_t i = 0; i < parts.size(); ++i)
        exact += (i ? "/" : "") + parts[i];
    // One stat settles a name spelled as on disk; the folder scans below are needed only when this
    // fails.
    if (isRegularFile(exact))
    {
        *path = exact;
        return true;
    }
    // Walks down one part at a time, replacing each with its spelling on disk: "Data/Map.bin"
    // finds "data/map.BIN" by scanning the root, then "data/".
    std::string folder = mgr.root;
    for (size_t i = 0; i < parts.size(); ++i)
    {
        std::string entry;
        if (!findEntryFoldingCase(folder, parts[i], &entry))
            return false;
        folder += entry;
        if (i + 1 < parts.size())
            folder += "/";
    }
    // The last part may have matched a directory, which is no asset.
    if (!isRegularFile(folder))
        return false;
    *path = folder;
    return true;
}

} // namespace

AAssetManager* AAssetManager_fromJava(JNIEnv* env, jobject assetManager)
{
    if (!env || !assetManager)
        return nullptr;
    jclass type = env->GetObjectClass(assetManager);
    jfieldID field = env->GetFieldID(type, kRootField, "Ljava/lang/String;");
    env->DeleteLocalRef(type);
    if (!field)
    {
        // A failed field lookup leaves a Java exception pending, which must be cleared before
        // further JNI calls.
        env->ExceptionClear();
        return nullptr;
    }
    jstring text = static_cast<jstring>(env->GetObjectField(assetManager, field));
    std::string root = javaString(env, text);
    env->DeleteLocalRef(text);
    if (root.empty())
        return nullptr;
    // Makes "x" and "x/" share one manager, and lets resolve() append parts directly to the root.
    if (root.back() != '/')
        root += '/';

    std::lock_guard<std::mutex> lock(gManagersMutex);
    // A root seen for the first time gets an empty slot here, filled just below under the same
    // lock.
    std::unique_ptr<AAssetManager>& mgr = gManagers[root];
    if (!mgr)
        mgr = std::make_unique<AAssetManager>(AAssetManager{root});
    return mgr.get();
}

AAsset* AAssetManager_open(AAssetManager* mgr, const char* filename, int /*mode*/)
{
    if (!mgr || !filename)
        return nullptr;
    std::string path;
    if (!resolve(*mgr, filename, &path))
        return nullptr;
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (!stream)
        return nullptr;
    struct stat info;
    if (fstat(fileno(stream), &info) != 0)
    {
        // No AAsset owns the stream yet, so this path must close it itself.
        std::fclose(stream);
        return nullptr;
    }
    return new AAsset{stream, static_cast<off64_t>(info.st_size)};
}

int AAsset_read(AAsset* asset, void* buf, size_t count)
{
    if (!asset)
        return -1;
    // A short count is returned as it is; an error is reported only when no byte was read.
    size_t read = std::fread(buf, 1, count, asset->stream);
    if (read == 0 && std::ferror(asset->stream))
        return -1;
    return static_cast<int>(read);
}

off64_t AAsset_seek64(AAsset* asset, off64_t offset, int whence)
{
    if (!asset)
        return -1;
    off64_t base = 0;
    if (whence == SEEK_CUR)
        base = ftello(asset->stream);
    else if (whence == SEEK_END)
        base = asset->length;
    else if (whence != SEEK_SET)
        return -1;
    // With a length of 100, SEEK_END and -10 give 90. An offset of 1 gives 101, which is refused
    // before the stream moves; 100 itself, the end, is allowed.
    const off64_t target = base + offset;
    if (target < 0 || target > asset->length || fseeko(asset->stream, target, SEEK_SET) != 0)
        return -1;
    return target;
}

off_t AAsset_seek(AAsset* asset, off_t offset, int whence)
{
    return static_cast<off_t>(AAsset_seek64(asset, offset, whence));
}

void AAsset_close(AAsset* asset)
{
    if (!asset)
        return;
    std::fclose(asset->stream);
    delete asset;
}

off64_t AAsset_getLength64(AAsset* asset)
{
    return asset ? asset->length : 0;
}

off_t AAsset_getLength(AAsset* asset)
{
    return static_cast<off_t>(AAsset_getLength64(asset));
}

off64_t AAsset_getRemainingLength64(AAsset* asset)
{
    if (!asset)
        return 0;
    const off64_t position = ftello(asset->stream);
    // When the position can't be told, nothing counts as remaining.
    return position < 0 ? 0 : asset->length - position;
}

off_t AAsset_getRemainingLength(AAsset* asset)
{
    return static_cast<off_t>(AAsset_getRemainingLength64(asset));
}
