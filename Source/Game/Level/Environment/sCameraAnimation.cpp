/*
 * Loads a keyframed camera path from a binary file and samples it by time. load turns the name
 * into a path and hands the bytes to loadFromMemory, which fills mKeys for getAnimLength and
 * animate. Keys carry durations, not time stamps, so animate walks them in order and uses up the
 * time key by key. A key index in mShowKey overrides the time for one call.
 */
#include "Game/Level/Environment/sCameraAnimation.h"

#include "Core/engine/cLogger.h"
#include "Core/files/cChunkReader.h"
#include "Core/files/cFile.h"
#include "Core/files/cFileManager.h"

#include <string>

namespace
{
constexpr const char* kLogCategory = "CameraAnimation";
} // namespace

void sCameraAnimation::load(const char* name)
{
    // Set before the keys are read because the messages of loadFromMemory print it.
    mName = name ? name : "";
    Tovk::cFileManager* files = Tovk::cFileManager::mSingleton;
    if (!files)
        return;
    const std::string path = std::string(kFolder) + mName + ".bin";
    const Tovk::shared_ptr<Tovk::cFile> file = files->load(path.c_str());
    if (file && file->getData() && file->getSize() > 0)
        loadFromMemory(file->getData(), file->getSize());
}

bool sCameraAnimation::loadFromMemory(const void* data, unsigned size)
{
    if (!data || size < kHeaderBytes)
        return false;
    Tovk::cChunkReader reader(data, size, true);
    reader.readInt32(0);
    const int count = reader.readInt32(0);
    // The count is checked against the bytes there are: a damaged file must neither reserve
    // billions of keys nor make up keys from bytes it does not have.
    if (count < 0)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Invalid key count %d in camera animation %s", count, mName.c_str());
        return false;
    }
    // Whole keys only: 100 bytes leave 92 after the header, which makes 2 keys, and the last 20
    // bytes are ignored. The size check at the top keeps this unsigned subtraction from wrapping.
    const unsigned available = (size - kHeaderBytes) / kKeyBytes;
    unsigned keys = unsigned(count);
    if (keys > available)
    {
        Tovk::cLogger::logInternal(Tovk::eLogSeverity::AssetError, kLogCategory,
                                   "Camera animation %s is cut: %d keys, %u in the file", mName.c_str(),
                                   count, available);
        keys = available;
    }

    mKeys.clear();
    mKeys.reserve(keys);
    for (unsigned i = 0; i < keys; ++i)
    {
        sCameraAnimKeyframe key;
        key.mDuration = reader.readFloat(0.0f);
        key.mInterpolate = reader.readInt32(0) == 0;
        for (float& value : key.mValues)
            value = reader.readFloat(0.0f);
        key.mValid = true;
        mKeys.push_back(key);
    }
    return true;
}

float sCameraAnimation::getAnimLength() const
{
    float length = 0.0f;
    for (const sCameraAnimKeyframe& key : mKeys)
        length += key.mDuration;
    return length;
}

bool sCameraAnimation::animate(float t, float* px, float* py, float* pz, float* rx, float* ry, float* rz,
                               float* fov)
{
    if (mKeys.empty())
        return false;

    float values[sCameraAnimKeyframe::ValueCount];
    // The call after a shown key reports the end once and clears the marker; the next call goes by
    // time again.
    if (mShowKey == kShowDone)
    {
        mShowKey = kShowNone;
        return false;
    }
    if (mShowKey >= 0 && size_t(mShowKey) < mKeys.size())
    {
        for (int i = 0; i < sCameraAnimKeyframe::ValueCount; ++i)
            values[i] = mKeys[size_t(mShowKey)].mValues[i];
        mShowKey = kShowDone;
    }
    else
    {
        const sCameraAnimKeyframe* found = nullptr;
        const sCameraAnimKeyframe* previous = nullptr;
        for (const sCameraAnimKeyframe& key : mKeys)
        {
            if (!key.mValid)
                continue;
            // With t at zero or above, a key picked here has a duration above zero, so the blend
            // below can divide by it. A t equal to the whole length finds no key.
            if (t < key.mDuration)
            {
                found = &key;
                break;
            }
            t -= key.mDuration;
            // A key of zero duration is never picked for such a t, but it still becomes the start
            // of the next key's blend.
            previous = &key;
        }
        if (!found)
            return false;
        // With durations 2 and 4, t = 3 leaves 1 second in the second key, a quarter of the way:
        // from 10 to 30 gives 15. The first key has nothing to blend from and gives its own values
        // throughout.
        for (int i = 0; i < sCameraAnimKeyframe::ValueCount; ++i)
        {
            const float own = found->mValues[i];
            values[i] = found->mInterpolate && previous
                            ? previous->mValues[i] + (t / found->mDuration) * (own - previous->mValues[i])
                            : own;
        }
    }

    // The order must match eValue, since values and outputs are paired by index.
    float* outputs[sCameraAnimKeyframe::ValueCount] = {px, py, pz, rx, ry, rz, fov};
    for (int i = 0; i < sCameraAnimKeyframe::ValueCount; ++i)
        if (outputs[i])
            *outputs[i] = values[i];
    return true;
}
