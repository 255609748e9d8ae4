/*
 * Keeps named floats, ints, strings and blobs in memory and stores them as a whole in redundant
 * copies. Each save raises a counter, then writes the same bytes to one of two blobs, taken in
 * turn, and to a file in the save folder. load checks all three copies and reads the valid one
 * with the highest counter. Load an existing store before saving it, because load brings back the
 * counter and picks the blob to overwrite. Each kind of value has its own map, so one name can
 * hold an int and a float side by side.
 */
#include "Core/files/cConfig.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cConfigFile.h"
#include "Core/files/cFileManager.h"

namespace Tovk
{

namespace
{
constexpr const char* kCategory = "Config";
constexpr const char* kSuffixB = "B"; ///< The second blob.
constexpr const char* kSuffixC = "C"; ///< The save-folder file.

// What getBlob hands out for a blob of no bytes, so that a found blob never reads as null.
uint8_t gEmptyBlob[1] = {0};

/// One copy of the store as loaded, with the result of its check.
struct sCopy
{
    // Keeps the loaded bytes alive until load has read the records from the chosen copy.
    shared_ptr<cFile> file;
    bool valid = false;
    uint32_t counter = 0;
};

// A file that is missing or did not load gives an invalid copy with counter 0, so load can treat
// all three alike.
sCopy inspect(shared_ptr<cFile> file, const std::string& key)
{
    sCopy copy;
    copy.file = file;
    if (file && file->isLoaded())
        copy.valid = cConfigFile::check(key, file->getData(), file->getSize(), &copy.counter);
    return copy;
}

bool isNamed(const char* name, const char* operation)
{
    if (name)
        return true;
    cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::%s without a name", operation);
    return false;
}

// An unknown name is passed over, since erasing end() is undefined.
template <class Map> void removeFrom(Map& map, const char* name)
{
    if (!name)
        return;
    auto found = map.find(name);
    if (found != map.end())
        map.erase(found);
}
} // namespace

cConfig::cConfig(const char* name, const char* key) : mName(name ? name : ""), mKey(key ? key : "") {}

cConfig::~cConfig()
{
    clear();
}

void cConfig::clear()
{
    mFloats.clear();
    mInts.clear();
    mStrings.clear();
    mBlobs.clear();
    mSaveCounter = 0;
    mNextSaveToB = false;
}

bool cConfig::load()
{
    clear();
    cFileManager* files = cFileManager::mSingleton;
    if (!files)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Load without a file manager");
        return false;
    }
    const sCopy a = inspect(files->loadPersistentData(mName.c_str()), mKey);
    const sCopy b = inspect(files->loadPersistentData((mName + kSuffixB).c_str()), mKey);
    const sCopy c = inspect(files->loadPersistentData2((mName + kSuffixC).c_str()), mKey);

    // Ties keep the earlier copy: A over B, A or B over C.
    const sCopy* chosen = a.valid ? &a : nullptr;
    uint32_t newest = a.counter;
    // The counter of an invalid copy means nothing, so a valid B wins over an invalid A whatever
    // the numbers.
    if (b.valid && (!a.valid || newest < b.counter))
    {
        chosen = &b;
        newest = b.counter;
    }
    if (c.valid)
    {
        cLogger::logInternal(eLogSeverity::ImportantInfo, kCategory, "Config::Load C checkFile OK");
        // Taken also when it is the only valid copy, even in the older form without a counter.
        if (!chosen || newest < c.counter)
            chosen = &c;
    }
    // Called before the early return, so that the blob for the next save is settled even when no
    // copy is valid.
    chooseNextBlob(a.valid, a.counter, b.valid, b.counter);
    if (!chosen)
        return false;

    // Continues from the copy that was read, which may be C: with A at 7, B at 6 and C at 8, the
    // next save gets number 9.
    mSaveCounter = chosen->counter;
    cConfigFile::readRecords(chosen->file->getData(), chosen->file->getSize(), *this);
    return true;
}

// With A at 7 and B at 6 the next save goes to B, and A stays whole while B is written. If neither
// is valid, B is used first.
void cConfig::chooseNextBlob(bool aValid, uint32_t aCounter, bool bValid, uint32_t bCounter)
{
    // The next save goes to the older blob (or to an invalid one, which it repairs). Writing the
    // newer one would leave only an older state in the blobs while it is being written.
    if (!bValid)
        mNextSaveToB = true;
    else if (!aValid)
        mNextSaveToB = false;
    else
        mNextSaveToB = aCounter >= bCounter;
}

bool cConfig::save()
{
    cFileManager* files = cFileManager::mSingleton;
    if (!files)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Save without a file manager");
        return false;
    }
    ++mSaveCounter;
    const std::vector<uint8_t> bytes = cConfigFile::write(*this, mSaveCounter, mKey);
    // The counter has gone up by now, but the blob to use next is unchanged. Skipping a number
    // does no harm, as load only compares which is higher.
    if (bytes.empty())
        return false;
    const unsigned size = static_cast<unsigned>(bytes.size());

    // A store named "settings" uses the blobs "settings" and "settingsB" and the file "settingsC".
    const std::string blob = mNextSaveToB ? mName + kSuffixB : mName;
    const bool blobSaved = files->savePersistentData(blob.c_str(), bytes.data(), size);
    if (!blobSaved)
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Save could not write %s (save %u)",
                             blob.c_str(), mSaveCounter);
    const std::string file = mName + kSuffixC;
    // Tried even when the blob could not be written, so that one current copy may still get
    // through.
    const bool fileSaved = files->savePersistentData2(file.c_str(), bytes.data(), size);
    if (!fileSaved)
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::Save could not write %s (save %u)",
                             file.c_str(), mSaveCounter);
    mNextSaveToB = !mNextSaveToB;
    return blobSaved && fileSaved;
}

void cConfig::setFloat(const char* name, float value)
{
    if (isNamed(name, "setFloat"))
        mFloats.insert_or_assign(std::string(name), value);
}

void cConfig::setInt(const char* name, int value)
{
    if (isNamed(name, "setInt"))
        mInts.insert_or_assign(std::string(name), value);
}

void cConfig::setString(const char* name, const char* value)
{
    if (!isNamed(name, "setString"))
        return;
    // Copied before the old text goes, since value may point into it.
    std::string text(value ? value : "");
    mStrings.insert_or_assign(std::string(name), std::move(text));
}

void cConfig::setBlob(const char* name, const void* data, unsigned size)
{
    if (!isNamed(name, "setBlob"))
        return;
    // Null with size 0 is accepted and stores an empty blob, which getBlob still finds.
    if (!data && size)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kCategory, "Config::setBlob %s without data", name);
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // Copied before the old blob is replaced, so data may point into the blob being set.
    std::vector<uint8_t> copy(bytes, bytes + size);
    mBlobs.insert_or_assign(std::string(name), std::move(copy));
}

bool cConfig::getFloat(const char* name, float* out) const
{
    // A null name counts as not found and, unlike in the setters, is not logged.
    auto found = name ? mFloats.find(name) : mFloats.end();
    if (found == mFloats.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

bool cConfig::getInt(const char* name, int* out) const
{
    auto found = name ? mInts.find(name) : mInts.end();
    if (found == mInts.end())
        return false;
    if (out)
        *out = found->second;
    return true;
}

bool cConfig::getString(const char* name, const char** out) const
{
    auto found = name ? mStrings.find(name) : mStrings.end();
    if (found == mStrings.end())
        return false;
    if (out)
        *out = found->second.c_str();
    return true;
}

bool cConfig::getBlob(const char* name, void** out, unsigned* size) const
{
    auto found = name ? mBlobs.find(name) : mBlobs.end();
    if (found == mBlobs.end())
        return false;
    const std::vector<uint8_t>& blob = found->second;
    // Points at the stored bytes themselves, so writing through it changes the store.
    if (out)
        *out = blob.empty() ? gEmptyBlob : const_cast<uint8_t*>(blob.data());
    if (size)
        *size = static_cast<unsigned>(blob.size());
    return true;
}

float cConfig::getFloat(const char* name, float defaultValue) const
{
    // The pointer overload leaves its output alone when the name is missing, so the default
    // survives.
    getFloat(name, &defaultValue);
    return defaultValue;
}

int cConfig::getInt(const char* name, int defaultValue) const
{
    getInt(name, &defaultValue);
    return defaultValue;
}

void cConfig::removeFloat(const char* name)
{
    removeFrom(mFloats, name);
}
void cConfig::removeInt(const char* name)
{
    removeFrom(mInts, name);
}
void cConfig::removeString(const char* name)
{
    removeFrom(mStrings, name);
}
void cConfig::removeBlob(const char* name)
{
    removeFrom(mBlobs, name);
}

} // namespace Tovk
