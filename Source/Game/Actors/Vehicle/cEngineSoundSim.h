#pragma once

#include "Core/math/vec3.h"
#include "Core/object/shared_ptr.h"

#include <vector>

namespace Tovk
{
class cSoundSource;
}

/// One recording of the engine: the rev band in which it is heard, the band of full volume inside
/// it, the revs at which it plays at its own pitch, and whether it belongs to the engine under load.
class cEngineSoundSrcSim
{
public:
    /// Which load a recording belongs to; the values come from the definition's type text.
    enum eType
    {
        On = 0,
        Off = 1,
        Both = 2,
    };

    float mMinRpm = 0.0f;
    float mMaxRpm = 0.0f;
    float mNaturalRpm = 0.0f;
    float mFullVolRpmStart = 0.0f;
    float mFullVolRpmEnd = 0.0f;
    int mType = Both;
    Tovk::shared_ptr<Tovk::cSoundSource> mSource; ///< Null when the sound could not be started.
};

/// The engine noise of the player's car, mixed from looping recordings at different revs: each one
/// is pitched to the revs, faded at the edges of its band and between on and off load by the
/// throttle, and the shares are scaled so that the mix keeps a constant loudness. Recordings whose
/// share falls below the audible threshold are paused. Main thread only.
class cEngineSoundSim
{
public:
    static constexpr float kFadePerSecond = 4.0f;
    static constexpr float kOffVolume = 0.3f;
    static constexpr float kOnVolume = 0.2f; ///< Also the volume of recordings of both loads.
    static constexpr float kAudibleVolume = 0.01f;

    cEngineSoundSim() = default;
    ~cEngineSoundSim();
    cEngineSoundSim(const cEngineSoundSim&) = delete;
    cEngineSoundSim& operator=(const cEngineSoundSim&) = delete;

    /// Appends the recordings of a definition file; a missing or unreadable file adds none.
    void create(const char* file);
    void update(float dt, float rpm, float throttle, Tovk::vec3 position);
    /// Silences and pauses every recording until resume.
    void pause();
    void resume() { mPaused = false; }
    /// Stops and releases every recording.
    void destroy();

    const std::vector<cEngineSoundSrcSim*>& getSources() const { return mSources; }
    bool isPaused() const { return mPaused; }
    float getOffFade() const { return mOffFade; }
    float getOnFade() const { return mOnFade; }

private:
    /// The band and load weight of one recording at these revs.
    float gain(const cEngineSoundSrcSim& source, float rpm) const;

    std::vector<cEngineSoundSrcSim*> mSources; ///< Owned, in file order.
    std::vector<float> mGains;                 ///< update's per-source gains, kept so its room is reused.
    bool mPaused = false;
    float mOffFade = 1.0f; ///< Off-load weight, 0 to 1.
    float mOnFade = 0.0f;  ///< On-load weight, 0 to 1.
};
