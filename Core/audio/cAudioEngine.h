#pragma once

#include "Core/audio/cMusicQueue.h"
#include "Core/audio/sEfxFunctions.h"
#include "Core/object/cSingleton.h"
#include "Core/object/shared_ptr.h"

#include <AL/alc.h>
#include <AL/efx-presets.h>

#include <cfloat>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Tovk
{

class cSoundBuffer;
class cSoundSource;

/// What getMusicPlayState() reports; the values are fixed.
namespace eMusicPlayState
{
enum Enum
{
    Ended = 0, ///< Ended, stopped, or never found.
    Paused = 1,
    Playing = 2,
};
} // namespace eMusicPlayState

/// The engine's sound system on OpenAL: the device, cached buffers, live sources, volumes, the
/// listener, a reverb slot and one music track streamed on its own thread. Without a sound device the
/// engine stays mute and every call does nothing. All calls belong to the main thread.
class cAudioEngine : public cSingleton<cAudioEngine>
{
public:
    static constexpr float kMinAudibleVolume = 0.01f; ///< Sources wait rather than start below it.

    cAudioEngine();
    ~cAudioEngine();
    cAudioEngine(const cAudioEngine&) = delete;
    cAudioEngine& operator=(const cAudioEngine&) = delete;

    void platformInit() {}
    /// Starts waiting sources and lets go of finished ones; once per frame.
    void update();

    /// The cached buffer of that file, loaded on first use; one that failed to load has id 0.
    cSoundBuffer* loadBuffer(const char* file);
    /// Drops every cached buffer that nothing but the cache holds.
    void releaseUnusedBuffers();

    cSoundSource* playSound(cSoundBuffer* buffer, unsigned flags);
    cSoundSource* playSound2D(const char* file, unsigned flags);
    cSoundSource* playSound3D(const char* file, unsigned flags);

    void setSoundSourceVolume(float volume);
    float getSoundSourceVolume() const { return mSoundVolume; }
    void mute();
    void unMute();
    bool isMuted() const { return mMuted; }
    void muteLoopedSounds();
    void unmuteLoopedSounds();
    bool areLoopedSoundsMuted() const { return mLoopedSoundsMuted; }

    void setSourceAttenuation(float referenceDistance, float maxDistance);
    float getDefaultReferenceDistance() const { return mReferenceDistance; }
    float getDefaultMaxDistance() const { return mMaxDistance; }

    void setListenerPosition(float x, float y, float z);
    void setListenerVelocity(float x, float y, float z);
    void setListenerOrientation(float atX, float atY, float atZ, float upX, float upY, float upZ);

    /// Attaches a reverb with these properties to the effect slot; null detaches it.
    void setReverb(EFXEAXREVERBPROPERTIES* properties);

    void handleApplicationPause();
    void handleApplicationResume();

    void playMusic(const char* path, bool loop);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);
    void setMusic3D(bool positional, float referenceDistance, float maxDistance);
    void setMusicSourcePosition(float x, float y, float z);
    void setMusicLowpassFilter(float enabled, float gain, float gainHF);
    eMusicPlayState::Enum getMusicPlayState() const;
    bool isPlayingExternalMusic() const { return false; }

    unsigned getSoundBufferID();
    void releaseSoundBufferID(unsigned id);
    /// A new source id, counted as live; 0 without a sound device.
    unsigned getSoundSourceID();
    void releaseSoundSourceID(unsigned id);

    bool hasDevice() const { return mContext != nullptr; }
    bool isEfxAvailable() const { return mEfxAvailable; }
    unsigned getEffectSlotID() const { return mEffectSlot; }
    int getLiveSourceCount() const { return mLiveSources; }

private:
    void openDevice();
    void loadExtensions();
    void startMusicThread();
    void stopMusicThread();
    /// Registered with atexit: a process that ends with the engine still alive (the shell ends it
    /// from outside) must not leave the music thread streaming while the sound library tears
    /// itself down, which its own exit handler does after this one.
    static void stopMusicAtExit();
    void closeDevice();
    void queueMusic(const MusicCommand& command);
    void forEachCurrentSource(void (*apply)(cSoundSource&, cAudioEngine&));
    static void releaseOrKeep(std::vector<shared_ptr<cSoundSource>>& list, shared_ptr<cSoundSource>& source);

    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;

    std::map<std::string, shared_ptr<cSoundBuffer>> mBuffers;
    std::vector<shared_ptr<cSoundSource>> mSources[2];
    int mCurrentList = 0;
    std::set<unsigned> mBufferIds; ///< Every buffer id handed out and not yet released.

    float mSoundVolume = 1.0f;
    float mSavedSoundVolume = 1.0f; ///< Restored by unMute().
    bool mMuted = false;
    bool mLoopedSoundsMuted = false;
    int mLiveSources = 0;
    float mReferenceDistance = 1.0f;
    float mMaxDistance = FLT_MAX;

    sEfxFunctions mEfx;
    bool mEfxAvailable = false;
    unsigned mReverbEffect = 0; ///< 0 until setReverb first needs it.
    unsigned mEffectSlot = 0;

    float mMusicVolume = 1.0f;
    int mMusicRequest = 0; ///< Id of the newest music request.
    bool mMusicPaused = false;
    cMusicQueue mMusicQueue;
    std::thread mMusicThread;
};

/// Stops the source and, when more than one buffer is queued on it, unqueues n of them.
void alxSourceStopAndUnqueueBuffers(unsigned source, int n, unsigned* buffers);

} // namespace Tovk
