/*
 * Owns the OpenAL device and context and carries sounds from file to buffer to playing source. A
 * play call reuses or loads the buffer for a file name, then puts a waiting source on the current
 * list; update() starts it and moves what is still needed to the other list. Volume, loop muting
 * and attenuation are stored here and then applied to every listed source. Without a device
 * mContext stays null, and requests for buffer or source ids return 0. The device opens before the
 * extensions load and the music thread starts, and it closes last, because freeing ids needs the
 * context.
 */
#include "Core/audio/cAudioEngine.h"

#include "Core/audio/cSoundBuffer.h"
#include "Core/audio/cSoundSource.h"
#include "Core/engine/cLogger.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Audio";

using DevicePauseFunction = void(ALC_APIENTRY*)(ALCdevice*);
using SetThreadContextFunction = ALCboolean(ALC_APIENTRY*)(ALCcontext*);

// Returns null when there is no device or it lacks the extension; the pause and resume handlers
// then do nothing.
DevicePauseFunction devicePauseFunction(ALCdevice* device, const char* name)
{
    if (!device || !alcIsExtensionPresent(device, "ALC_SOFT_pause_device"))
        return nullptr;
    return reinterpret_cast<DevicePauseFunction>(alcGetProcAddress(device, name));
}

SetThreadContextFunction setThreadContextFunction(ALCdevice* device)
{
    if (!device)
        return nullptr;
    return reinterpret_cast<SetThreadContextFunction>(alcGetProcAddress(device, "alcSetThreadContext"));
}
} // namespace

cAudioEngine::cAudioEngine()
{
    openDevice();
    loadExtensions();
    startMusicThread();
}

cAudioEngine::~cAudioEngine()
{
    // The thread stops first so that it is not running while sounds are torn down. Clearing
    // mBuffers drops only the map's own references. The sources must go before closeDevice(),
    // since releaseSoundSourceID() does nothing once mContext is null.
    stopMusicThread();
    mBuffers.clear();
    mSources[0].clear();
    mSources[1].clear();
    closeDevice();
}

void cAudioEngine::openDevice()
{
    // A context made current before the engine exists (an offline renderer, say) is used as it is.
    mContext = alcGetCurrentContext();
    if (mContext)
    {
        mDevice = alcGetContextsDevice(mContext);
    }
    else
    {
        mDevice = alcOpenDevice(nullptr);
        mContext = mDevice ? alcCreateContext(mDevice, nullptr) : nullptr;
        // One test covers both failures: no device at all, or a device that gives no context. Only
        // the second leaves a device to close.
        if (!mContext)
        {
            cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "No sound device; audio is off");
            if (mDevice)
                alcCloseDevice(mDevice);
            mDevice = nullptr;
            return;
        }
        alcMakeContextCurrent(mContext);
    }
    // Gain falls in a straight line between the reference and maximum distance and is held
    // constant outside them. With a rolloff of 1 and distances of 10 and 110, a source 60 away
    // plays at half gain. An adopted context gets this model too.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

void cAudioEngine::loadExtensions()
{
    if (!mContext)
        return;
    if (alcIsExtensionPresent(mDevice, "ALC_EXT_EFX"))
        mEfxAvailable = mEfx.load();
    // A thread's own context takes precedence over the process-wide one, so this thread keeps
    // mContext even if another thread changes the process-wide one.
    if (SetThreadContextFunction setThreadContext = setThreadContextFunction(mDevice))
        setThreadContext(mContext);
    if (mEfxAvailable)
    {
        mEfx.alGenAuxiliaryEffectSlots(1, &mEffectSlot);
        // A slot of 0 makes setReverb() return early, so sounds still play, only without reverb.
        if (alGetError() != AL_NO_ERROR)
            mEffectSlot = 0;
    }
}

void cAudioEngine::closeDevice()
{
    if (!mContext)
        return;
    // Deletes the ids that were handed out and never released. The sources are already gone by
    // now, which matters because OpenAL refuses to delete a buffer still attached to one.
    for (unsigned id : mBufferIds)
        alDeleteBuffers(1, &id);
    mBufferIds.clear();
    if (mEfxAvailable)
    {
        if (mEffectSlot != 0)
            mEfx.alDeleteAuxiliaryEffectSlots(1, &mEffectSlot);
        if (mReverbEffect != 0)
            mEfx.alDeleteEffects(1, &mReverbEffect);
    }
    mEffectSlot = 0;
    mReverbEffect = 0;
    // The context is unbound from the thread and the process before it is destroyed, and the
    // device closes last because it cannot close while it still has a context.
    if (SetThreadContextFunction setThreadContext = setThreadContextFunction(mDevice))
        setThreadContext(nullptr);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(mContext);
    alcCloseDevice(mDevice);
    mContext = nullptr;
    mDevice = nullptr;
}

void cAudioEngine::update()
{
    // The two lists swap roles on every update. Survivors move across, so nothing is erased from
    // the middle of a vector, and both vectors keep their capacity.
    std::vector<shared_ptr<cSoundSource>>& current = mSources[mCurrentList];
    std::vector<shared_ptr<cSoundSource>>& next = mSources[1 - mCurrentList];
    for (shared_ptr<cSoundSource>& source : current)
    {
        // While the volume is below the audible limit a waiting source is not started;
        // releaseOrKeep() still decides whether it stays listed.
        if (source->isWaitingToStart() && mSoundVolume >= kMinAudibleVolume)
            source->play();
        // releaseOrKeep() asks isPlaying() again, after checkPlaying() has had its turn.
        if (source->isPlaying())
            source->checkPlaying();
        releaseOrKeep(next, source);
    }
    // Only emptied pointers are left here. After the swap, new sounds join the list that holds the
    // survivors.
    current.clear();
    mCurrentList = 1 - mCurrentList;
}

void cAudioEngine::releaseOrKeep(std::vector<shared_ptr<cSoundSource>>& list,
                                 shared_ptr<cSoundSource>& source)
{
    // A finished source that only the list holds dies here, which frees its OpenAL source; one a
    // caller still holds stays listed until the caller lets go.
    if (source->isPlaying() || source->getUseCount() > 1)
        list.push_back(std::move(source));
    else
        source.reset();
}

cSoundBuffer* cAudioEngine::loadBuffer(const char* file)
{
    // A null file counts as the empty name. The returned pointer is borrowed from the map, and
    // releaseUnusedBuffers() may delete the buffer once nothing else refers to it.
    const std::string name = file ? file : "";
    auto found = mBuffers.find(name);
    if (found != mBuffers.end())
        return found->second.get();
    shared_ptr<cSoundBuffer> buffer(new cSoundBuffer(name.c_str()));
    buffer->load();
    // Stored whatever load() achieved, so a later request for the same name returns this object
    // without loading again.
    mBuffers[name] = buffer;
    return buffer.get();
}

void cAudioEngine::releaseUnusedBuffers()
{
    for (auto it = mBuffers.begin(); it != mBuffers.end();)
    {
        // A count of 1 means that only the map still holds the buffer.
        if (it->second->getUseCount() == 1)
            it = mBuffers.erase(it);
        else
            ++it;
    }
}

// Nothing is heard until a later update() starts the source. The returned raw pointer adds no
// reference, so a caller who keeps it needs one of its own, or the source may be freed when it
// ends.
cSoundSource* cAudioEngine::playSound(cSoundBuffer* buffer, unsigned flags)
{
    shared_ptr<cSoundSource> source(new cSoundSource(buffer, flags));
    source->setWaitingToStart();
    mSources[mCurrentList].push_back(source);
    return source.get();
}

cSoundSource* cAudioEngine::playSound2D(const char* file, unsigned flags)
{
    // The bit is cleared here and set in playSound3D(), so the function called decides the mode
    // and not the caller's flags.
    return playSound(loadBuffer(file), flags & ~static_cast<unsigned>(eSoundFlags::Positional));
}

cSoundSource* cAudioEngine::playSound3D(const char* file, unsigned flags)
{
    return playSound(loadBuffer(file), flags | eSoundFlags::Positional);
}

// Between updates the other list is empty, so this reaches every source. The engine is passed
// along because a plain function pointer cannot carry captures.
void cAudioEngine::forEachCurrentSource(void (*apply)(cSoundSource&, cAudioEngine&))
{
    for (shared_ptr<cSoundSource>& source : mSources[mCurrentList])
        apply(*source, *this);
}

void cAudioEngine::setSoundSourceVolume(float volume)
{
    mSoundVolume = volume;
    forEachCurrentSource([](cSoundSource& source, cAudioEngine&) { source.applyVolume(); });
}

void cAudioEngine::mute()
{
    if (mMuted)
        return;
    // Saved first, because setSoundSourceVolume() overwrites mSoundVolume: 0.8 is kept here and 0
    // takes its place. The early return stops a second mute() from saving that 0.
    mSavedSoundVolume = mSoundVolume;
    setSoundSourceVolume(0.0f);
    mMuted = true;
    pauseMusic();
}

void cAudioEngine::unMute()
{
    if (!mMuted)
        return;
    mMuted = false;
    setSoundSourceVolume(mSavedSoundVolume);
    resumeMusic();
}

void cAudioEngine::muteLoopedSounds()
{
    // The flag changes before the pass so that applyVolume() runs with the new value.
    mLoopedSoundsMuted = true;
    forEachCurrentSource([](cSoundSource& source, cAudioEngine&) { source.applyVolume(); });
}

void cAudioEngine::unmuteLoopedSounds()
{
    mLoopedSoundsMuted = false;
    forEachCurrentSource([](cSoundSource& source, cAudioEngine&) { source.applyVolume(); });
}

void cAudioEngine::setSourceAttenuation(float referenceDistance, float maxDistance)
{
    mReferenceDistance = referenceDistance;
    mMaxDistance = maxDistance;
    forEachCurrentSource([](cSoundSource& source, cAudioEngine& engine)
                         { source.applyDefaultAttenuation(engine.mReferenceDistance, engine.mMaxDistance); });
}

void cAudioEngine::setListenerPosition(float x, float y, float z)
{
    if (mContext)
        alListener3f(AL_POSITION, x, y, z);
}

void cAudioEngine::setListenerVelocity(float x, float y, float z)
{
    if (mContext)
        alListener3f(AL_VELOCITY, x, y, z);
}

void cAudioEngine::setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ)
{
    const float orientation[6] = {atX, atY, atZ, upX, upY, upZ};
    if (mContext)
        alListenerfv(AL_ORIENTATION, orientation);
}

void cAudioEngine::setReverb(EFXEAXREVERBPROPERTIES* properties)
{
    if (!mContext || !mEfxAvailable || mEffectSlot == 0)
        return;
    if (!properties)
    {
        // Null turns the reverb off by emptying the slot; the effect object stays for the next
        // call.
        mEfx.alAuxiliaryEffectSloti(mEffectSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return;
    }
    // Clears any older error. OpenAL keeps the first error until it is read, so the single check
    // at the end covers the whole sequence.
    alGetError();
    if (mReverbEffect == 0)
        mEfx.alGenEffects(1, &mReverbEffect);
    mEfx.alEffecti(mReverbEffect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_DENSITY, properties->flDensity);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_DIFFUSION, properties->flDiffusion);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_GAIN, properties->flGain);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_GAINHF, properties->flGainHF);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_DECAY_TIME, properties->flDecayTime);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_DECAY_HFRATIO, properties->flDecayHFRatio);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_REFLECTIONS_GAIN, properties->flReflectionsGain);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_REFLECTIONS_DELAY, properties->flReflectionsDelay);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_LATE_REVERB_GAIN, properties->flLateReverbGain);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_LATE_REVERB_DELAY, properties->flLateReverbDelay);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_AIR_ABSORPTION_GAINHF, properties->flAirAbsorptionGainHF);
    mEfx.alEffectf(mReverbEffect, AL_REVERB_ROOM_ROLLOFF_FACTOR, properties->flRoomRolloffFactor);
    mEfx.alEffecti(mReverbEffect, AL_REVERB_DECAY_HFLIMIT, properties->iDecayHFLimit);
    // Attaching copies the effect's values into the slot, so this must follow all the parameters;
    // later changes are heard only after attaching again.
    mEfx.alAuxiliaryEffectSloti(mEffectSlot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(mReverbEffect));
    const ALenum error = alGetError();
    if (error != AL_NO_ERROR)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "OpenAL error: %s\n", alGetString(error));
        // After a failure the slot is emptied and the id zeroed, so the next call creates a fresh
        // effect.
        mEfx.alAuxiliaryEffectSloti(mEffectSlot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        mEfx.alDeleteEffects(1, &mReverbEffect);
        mReverbEffect = 0;
    }
}

void cAudioEngine::handleApplicationPause()
{
    if (DevicePauseFunction pause = devicePauseFunction(mDevice, "alcDevicePauseSOFT"))
        pause(mDevice);
}

void cAudioEngine::handleApplicationResume()
{
    if (DevicePauseFunction resume = devicePauseFunction(mDevice, "alcDeviceResumeSOFT"))
        resume(mDevice);
}

unsigned cAudioEngine::getSoundBufferID()
{
    if (!mContext)
        return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    // Remembered so that the id can be released only once and is deleted in closeDevice() if
    // nobody releases it.
    mBufferIds.insert(id);
    return id;
}

void cAudioEngine::releaseSoundBufferID(unsigned id)
{
    // Erasing finds nothing for an id that is unknown or already released, so such a call has no
    // effect.
    if (!mContext || mBufferIds.erase(id) == 0)
        return;
    alDeleteBuffers(1, &id);
}

unsigned cAudioEngine::getSoundSourceID()
{
    if (!mContext)
        return 0;
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR)
        return 0;
    ++mLiveSources;
    return id;
}

void cAudioEngine::releaseSoundSourceID(unsigned id)
{
    // An id of 0 comes from a failed getSoundSourceID(), which did not raise mLiveSources, so the
    // count must not drop for it.
    if (!mContext || id == 0)
        return;
    alSourceStop(id);
    alDeleteSources(1, &id);
    --mLiveSources;
}

void alxSourceStopAndUnqueueBuffers(unsigned source, int n, unsigned* buffers)
{
    // Stopping marks the queued buffers as processed, and only processed buffers can be unqueued.
    alSourceStop(source);
    ALint queued = 0;
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Asking for more buffers than are queued is an error that removes none, hence the smaller
    // number: n = 4 with 3 queued takes 3. The ids are written to buffers, which needs room for
    // that many.
    if (queued > 1 && n > 0)
        alSourceUnqueueBuffers(source, std::min(n, static_cast<int>(queued)), buffers);
}

} // namespace Tovk
