#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/shared_ptr.h"

namespace Tovk
{

class cSoundBuffer;

/// The flags a source is made with; bit values, fixed.
namespace eSoundFlags
{
enum Enum : unsigned
{
    Loop = 1,
    Positional = 2,     ///< Placed in the world; otherwise it stays at the listener.
    IgnoreLoopMute = 4, ///< Keeps playing while looped sounds are muted.
};
} // namespace eSoundFlags

/// One playing instance of a sound buffer with its own position, pitch, volume, attenuation and
/// reverb send. The audio engine's list holds it while it plays; a caller may hold it to steer it.
class cSoundSource : public cSmartPtrBase
{
public:
    cSoundSource(cSoundBuffer* buffer, unsigned flags);
    ~cSoundSource() override;

    void play();
    void stop();
    void pause();
    /// Follows OpenAL: the source counts as playing while OpenAL plays it.
    void checkPlaying();

    void setPosition(float x, float y, float z);
    void setVelocity(float x, float y, float z);
    void setPitch(float pitch);
    void setVolume(float volume);
    void setReverbEnabled(bool enabled);
    /// Both 0 or less returns the source to the engine's defaults.
    void setAttenuation(float referenceDistance, float maxDistance);

    /// The buffer's length in seconds; 0 for a buffer that holds nothing.
    float getDuration();

    unsigned getSourceID() const { return mSourceId; }
    unsigned getFlags() const { return mFlags; }
    float getVolume() const { return mVolume; }
    cSoundBuffer* getBuffer() const { return mBuffer.get(); }
    bool isPlaying() const { return mPlaying; }
    bool isWaitingToStart() const { return mWaitingToStart; }
    bool hasOwnAttenuation() const { return mOwnAttenuation; }

    /// Playing and waiting for the engine's next update to start it.
    void setWaitingToStart();
    /// Recomputes the gain from the source's volume and the engine's volume and mute state.
    void applyVolume();
    /// The engine's default attenuation; ignored while the source has its own.
    void applyDefaultAttenuation(float referenceDistance, float maxDistance);

private:
    float gain() const;

    unsigned mSourceId = 0; ///< 0 when no sound device is open.
    shared_ptr<cSoundBuffer> mBuffer;
    unsigned mFlags = 0;
    float mVolume = 1.0f;    ///< 0 to 1, before the engine's sound volume.
    float mDuration = -1.0f; ///< Seconds; below 0 until first asked.
    bool mPlaying = false;
    bool mOwnAttenuation = false;
    bool mWaitingToStart = false;
};

} // namespace Tovk
