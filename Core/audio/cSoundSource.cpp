/*
 * Plays one sound through an OpenAL source whose id is borrowed from the audio engine in the
 * constructor and handed back in the destructor. With id 0 the calls on the source are skipped,
 * while the flags, volume and play state are still kept here. The volume reaches OpenAL through
 * applyVolume(), which multiplies it by the engine's own volume, so a change on the engine's side
 * is heard after the next applyVolume(). mPlaying is what was last asked for until checkPlaying()
 * replaces it with OpenAL's state.
 */
#include "Core/audio/cSoundSource.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cSoundBuffer.h"

#include <AL/al.h>
#include <AL/efx.h>

namespace Tovk
{

namespace
{
// OpenAL clamps the gain to this range after distance attenuation, so a volume above 1 cannot lift
// the source past full gain.
constexpr float kMinGain = 0.0f;
constexpr float kMaxGain = 1.0f;
constexpr int kReverbSend = 0;
} // namespace

cSoundSource::cSoundSource(cSoundBuffer* buffer, unsigned flags) : mBuffer(buffer), mFlags(flags)
{
    cAudioEngine* engine = cAudioEngine::mSingleton;
    mSourceId = engine ? engine->getSoundSourceID() : 0;
    if (mSourceId == 0)
        return;
    alSourcei(mSourceId, AL_LOOPING, (flags & eSoundFlags::Loop) ? AL_TRUE : AL_FALSE);
    alSourcei(mSourceId, AL_SOURCE_RELATIVE, (flags & eSoundFlags::Positional) ? AL_FALSE : AL_TRUE);
    alSourcei(mSourceId, AL_BUFFER, buffer ? static_cast<ALint>(buffer->getBufferID()) : 0);
    alSourcef(mSourceId, AL_MIN_GAIN, kMinGain);
    alSourcef(mSourceId, AL_MAX_GAIN, kMaxGain);
    alSourcef(mSourceId, AL_REFERENCE_DISTANCE, engine->getDefaultReferenceDistance());
    alSourcef(mSourceId, AL_MAX_DISTANCE, engine->getDefaultMaxDistance());
    // For a source that is not positional this is an offset from the listener, so zero puts the
    // sound right at the listener.
    alSource3f(mSourceId, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(mSourceId, AL_PITCH, 1.0f);
    setReverbEnabled(false);
    applyVolume();
}

cSoundSource::~cSoundSource()
{
    // A caller's reference can keep the source alive after the engine is gone, and then there is
    // nowhere to return the id. The id goes back before the buffer is dropped because OpenAL
    // refuses to delete a buffer that a source still uses.
    if (mSourceId != 0 && cAudioEngine::mSingleton)
        cAudioEngine::mSingleton->releaseSoundSourceID(mSourceId);
    mSourceId = 0;
    mBuffer.reset();
}

void cSoundSource::play()
{
    mPlaying = true;
    mWaitingToStart = false;
    if (mSourceId != 0)
        alSourcePlay(mSourceId);
}

void cSoundSource::stop()
{
    mPlaying = false;
    mWaitingToStart = false;
    if (mSourceId != 0)
        alSourceStop(mSourceId);
}

void cSoundSource::pause()
{
    mPlaying = false;
    mWaitingToStart = false;
    if (mSourceId != 0)
        alSourcePause(mSourceId);
}

// The state starts as AL_STOPPED, so a source without an id ends up not playing. On a source still
// waiting to start this clears mPlaying too, since OpenAL has not been told to play it yet.
void cSoundSource::checkPlaying()
{
    ALint state = AL_STOPPED;
    if (mSourceId != 0)
        alGetSourcei(mSourceId, AL_SOURCE_STATE, &state);
    mPlaying = state == AL_PLAYING;
}

void cSoundSource::setPosition(float x, float y, float z)
{
    if (mSourceId != 0)
        alSource3f(mSourceId, AL_POSITION, x, y, z);
}

void cSoundSource::setVelocity(float x, float y, float z)
{
    if (mSourceId != 0)
        alSource3f(mSourceId, AL_VELOCITY, x, y, z);
}

void cSoundSource::setPitch(float pitch)
{
    if (mSourceId != 0)
        alSourcef(mSourceId, AL_PITCH, pitch);
}

void cSoundSource::setVolume(float volume)
{
    mVolume = volume;
    applyVolume();
}

void cSoundSource::setReverbEnabled(bool enabled)
{
    cAudioEngine* engine = cAudioEngine::mSingleton;
    if (mSourceId == 0 || !engine || !engine->isEfxAvailable())
        return;
    // The null slot disconnects the send; the direct sound is not touched either way.
    const ALint slot = enabled ? static_cast<ALint>(engine->getEffectSlotID()) : AL_EFFECTSLOT_NULL;
    alSource3i(mSourceId, AL_AUXILIARY_SEND_FILTER, slot, kReverbSend, AL_FILTER_NULL);
}

void cSoundSource::setAttenuation(float referenceDistance, float maxDistance)
{
    cAudioEngine* engine = cAudioEngine::mSingleton;
    if (referenceDistance <= 0.0f && maxDistance <= 0.0f)
    {
        // Must be cleared first, because applyDefaultAttenuation() returns early while it is set.
        mOwnAttenuation = false;
        if (engine)
            applyDefaultAttenuation(engine->getDefaultReferenceDistance(), engine->getDefaultMaxDistance());
        return;
    }
    mOwnAttenuation = true;
    if (mSourceId != 0)
    {
        alSourcef(mSourceId, AL_REFERENCE_DISTANCE, referenceDistance);
        alSourcef(mSourceId, AL_MAX_DISTANCE, maxDistance);
    }
}

float cSoundSource::getDuration()
{
    if (mDuration >= 0.0f)
        return mDuration;
    // Stored before the checks, so the answer 0 for an empty buffer is remembered as well and not
    // worked out again.
    mDuration = 0.0f;
    const unsigned buffer = mBuffer ? mBuffer->getBufferID() : 0;
    if (buffer == 0)
        return mDuration;
    ALint size = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    if (channels > 0 && bits > 0 && frequency > 0)
    {
        // Counts samples per channel: 176400 bytes of 16-bit stereo give 176400 * 8 / 32 = 44100,
        // which is 1 second at 44100 Hz. The 64-bit type matters because size * 8 overflows an int
        // from 268435456 bytes on.
        const long long samples =
            static_cast<long long>(size) * 8 / (static_cast<long long>(channels) * bits);
        mDuration = static_cast<float>(samples) / static_cast<float>(frequency);
    }
    return mDuration;
}

// Nothing is sent to OpenAL here. play(), stop() and pause() all clear the waiting flag, so a
// source stopped while waiting no longer asks to be started.
void cSoundSource::setWaitingToStart()
{
    mPlaying = true;
    mWaitingToStart = true;
}

float cSoundSource::gain() const
{
    cAudioEngine* engine = cAudioEngine::mSingleton;
    if (!engine)
        return 0.0f;
    const bool loops = (mFlags & eSoundFlags::Loop) != 0;
    const bool exempt = (mFlags & eSoundFlags::IgnoreLoopMute) != 0;
    // A muted loop gets gain 0 but is not stopped, so it runs on silently and is heard again once
    // the gain is recomputed after unmuting.
    if (loops && !exempt && engine->areLoopedSoundsMuted())
        return 0.0f;
    return mVolume * engine->getSoundSourceVolume();
}

void cSoundSource::applyVolume()
{
    if (mSourceId != 0)
        alSourcef(mSourceId, AL_GAIN, gain());
}

void cSoundSource::applyDefaultAttenuation(float referenceDistance, float maxDistance)
{
    if (mOwnAttenuation || mSourceId == 0)
        return;
    alSourcef(mSourceId, AL_REFERENCE_DISTANCE, referenceDistance);
    alSourcef(mSourceId, AL_MAX_DISTANCE, maxDistance);
}

} // namespace Tovk
