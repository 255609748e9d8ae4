#pragma once

#include <string>
#include <vector>

/// One key of a camera path.
struct sCameraAnimKeyframe
{
    /// Order of mValues.
    enum eValue
    {
        PosX,
        PosY,
        PosZ,
        RotX, ///< Degrees.
        RotY,
        RotZ,
        Fov, ///< Vertical field of view, degrees.
        ValueCount
    };

    float mValues[ValueCount] = {};
    float mDuration = 0.0f;    ///< Seconds.
    bool mInterpolate = false; ///< Blends from the previous key over the duration.
    bool mValid = false;       ///< Set for every loaded key; invalid keys are passed over.
};

/// A keyframed camera path (position, rotation, field of view), played as the intro flight over a
/// map. Files are "levels/CameraAnimations/<name>.bin": int32 (unused), int32 key count, then per
/// key float32 duration, int32 hold (0: interpolated from the previous key), seven float32 values.
struct sCameraAnimation
{
    static constexpr const char* kFolder = "levels/CameraAnimations/";
    static constexpr unsigned kKeyBytes = 36;
    static constexpr unsigned kHeaderBytes = 8;
    /// mShowKey: no key to show.
    static constexpr int kShowNone = -1;
    /// mShowKey: the key was shown by the last call.
    static constexpr int kShowDone = -2;

    /// Stores the name; when the file has data, its keys replace the current ones.
    void load(const char* name);
    /// Replaces the keys with those of a file's bytes; false (keys kept) when the bytes hold no
    /// readable header or a negative count. A count beyond the keys the bytes hold reads the whole
    /// keys there are.
    bool loadFromMemory(const void* data, unsigned size);

    /// The sum of all durations.
    float getAnimLength() const;
    /// The values at time t into the outputs that are given; false when there are no keys or t lies
    /// past the end.
    bool animate(float t, float* px, float* py, float* pz, float* rx, float* ry, float* rz, float* fov);

    std::string mName;
    std::vector<sCameraAnimKeyframe> mKeys;
    int mShowKey = kShowNone; ///< A key index to show once; the game never sets it.
};
