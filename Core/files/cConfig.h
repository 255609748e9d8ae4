#pragma once

#include "Core/object/cSingleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Tovk
{

/// The game's persistent settings and progress: named floats, ints, strings and byte blobs, four
/// separate name spaces. Each save writes the whole store, signed, to two places: one of two blobs
/// kept by the Java side (they take turns, so the one not being written holds an earlier good state)
/// and a file in the save folder, written through a temporary file and a backup. Loading takes the
/// valid copy with the highest save counter, so a crash while saving costs at most that save.
/// Main thread only.
class cConfig : public cSingleton<cConfig>
{
public:
    /// Name of the game's store; also its blob key and the stem of its file name.
    static constexpr const char* kDefaultName = "config.dat";

    /// The key the game signs its store with; a build setting (DT_CONFIG_KEY).
    static const char* getBuildKey();

    cConfig(const char* name, const char* key);
    ~cConfig();
    cConfig(const cConfig&) = delete;
    cConfig& operator=(const cConfig&) = delete;

    /// Drops the content, then takes the newest valid copy; false, with an empty store, when none is.
    bool load();
    /// Writes the whole store to the next blob and to the save-folder file; true when both were written.
    bool save();
    /// Empties every kind; counter 0, next save to the plain blob.
    void clear();

    void setFloat(const char* name, float value);
    void setInt(const char* name, int value);
    void setString(const char* name, const char* value);
    void setBlob(const char* name, const void* data, unsigned size);

    /// Each returns whether the name exists in its kind and writes each given output only then.
    bool getFloat(const char* name, float* out) const;
    bool getInt(const char* name, int* out) const;
    /// The text stays valid until that value changes.
    bool getString(const char* name, const char** out) const;
    /// The bytes stay valid until that value changes.
    bool getBlob(const char* name, void** out, unsigned* size) const;

    float getFloat(const char* name, float defaultValue) const;
    int getInt(const char* name, int defaultValue) const;

    void removeFloat(const char* name);
    void removeInt(const char* name);
    void removeString(const char* name);
    void removeBlob(const char* name);

    uint32_t getSaveCounter() const { return mSaveCounter; }
    /// Whether the next save writes the blob named after the store followed by "B".
    bool isNextSaveToB() const { return mNextSaveToB; }

private:
    friend class cConfigFile;

    template <class T> using NameMap = std::map<std::string, T, std::less<>>;

    /// Which blob the next save writes, given what the load found.
    void chooseNextBlob(bool aValid, uint32_t aCounter, bool bValid, uint32_t bCounter);

    NameMap<float> mFloats;
    NameMap<int> mInts;
    NameMap<std::string> mStrings;
    NameMap<std::vector<uint8_t>> mBlobs;

    std::string mName;         ///< Blob key of copy A; B and C add a letter.
    std::string mKey;          ///< Signs every copy.
    uint32_t mSaveCounter = 0; ///< Of the copy loaded; raised before each save.
    bool mNextSaveToB = false; ///< Flips after every save.
};

} // namespace Tovk
