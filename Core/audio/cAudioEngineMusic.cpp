// The main thread's side of music: every request becomes one queued command for the music thread.
#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cMusicStream.h"
#include "Core/engine/cLogger.h"

#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Audio";

MusicCommand command(eMusicCommand::Enum kind)
{
    MusicCommand result;
    result.kind = kind;
    return result;
}
} // namespace

void cAudioEngine::startMusicThread()
{
    if (!mContext)
    {
        // With no thread to empty the queue, commands would pile up, so it is marked unavailable
        // and queueMusic drops them.
        mMusicQueue.setAvailable(false);
        return;
    }
    // Set before the thread exists, since its loop ends as soon as it finds the flag cleared.
    mMusicQueue.setRunning(true);
    // The static initialiser runs once per process, so starting the thread again does not register
    // the handler twice.
    static const bool registered = std::atexit(&cAudioEngine::stopMusicAtExit) == 0;
    (void)registered;
    const sEfxFunctions efx = mEfx;
    mMusicThread = std::thread(
        [this, efx]()
        {
            cMusicStream stream(mMusicQueue, efx);
            stream.run();
        });
}

// Does nothing when no thread was started or it was already joined, so the exit handler may follow
// an earlier stop. The flag has to be cleared before the join, which would otherwise wait on a
// loop that goes on.
void cAudioEngine::stopMusicThread()
{
    if (!mMusicThread.joinable())
        return;
    stopMusic();
    mMusicQueue.setRunning(false);
    mMusicThread.join();
}

void cAudioEngine::stopMusicAtExit()
{
    if (cAudioEngine* audio = mSingleton)
        audio->stopMusicThread();
}

void cAudioEngine::queueMusic(const MusicCommand& command)
{
    if (mMusicQueue.isAvailable())
        mMusicQueue.push(command);
}

void cAudioEngine::playMusic(const char* path, bool loop)
{
    if (!mMusicQueue.isAvailable())
        return;
    // A null path becomes an empty one, which the stream takes as a request to keep the open
    // track.
    const char* track = path ? path : "";
    // A cut name would name another file, so a name the command cannot hold whole is refused.
    if (std::strlen(track) >= static_cast<size_t>(MusicCommand::kPathCapacity))
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Music path too long: %.64s...", track);
        return;
    }
    MusicCommand play = command(eMusicCommand::Play);
    std::strcpy(play.path, track);
    play.loop = loop;
    play.volume = mMusicVolume;
    // Ids start at 1, as 0 is the queue's initial ended id. A refused path returns before this, so
    // the state of the current request is untouched.
    play.requestId = ++mMusicRequest;
    mMusicPaused = false;
    queueMusic(play);
}

void cAudioEngine::stopMusic()
{
    queueMusic(command(eMusicCommand::Stop));
}

void cAudioEngine::pauseMusic()
{
    mMusicPaused = true;
    queueMusic(command(eMusicCommand::Pause));
}

void cAudioEngine::resumeMusic()
{
    mMusicPaused = false;
    queueMusic(command(eMusicCommand::Resume));
}

void cAudioEngine::setMusicVolume(float volume)
{
    // Kept here as well because the next Play command carries it and sets the source's gain again.
    mMusicVolume = volume;
    MusicCommand change = command(eMusicCommand::Volume);
    change.volume = volume;
    queueMusic(change);
}

void cAudioEngine::setMusic3D(bool positional, float referenceDistance, float maxDistance)
{
    MusicCommand change = command(eMusicCommand::Positional);
    change.positional = positional;
    change.referenceDistance = referenceDistance;
    change.maxDistance = maxDistance;
    queueMusic(change);
}

void cAudioEngine::setMusicSourcePosition(float x, float y, float z)
{
    MusicCommand change = command(eMusicCommand::Position);
    change.position[0] = x;
    change.position[1] = y;
    change.position[2] = z;
    queueMusic(change);
}

void cAudioEngine::setMusicLowpassFilter(float enabled, float gain, float gainHF)
{
    MusicCommand change = command(eMusicCommand::LowPass);
    change.filtered = enabled != 0.0f;
    change.lowPassGain = gain;
    change.highFrequencyGain = gainHF;
    queueMusic(change);
}

eMusicPlayState::Enum cAudioEngine::getMusicPlayState() const
{
    // Only equality counts: after the first playMusic the request is 1 and the ended id 0, which
    // reads as playing even before the thread has taken the command. Once 1 is published it reads
    // as ended, paused or not.
    if (!mMusicQueue.isAvailable() || mMusicQueue.getEndedRequest() == mMusicRequest)
        return eMusicPlayState::Ended;
    return mMusicPaused ? eMusicPlayState::Paused : eMusicPlayState::Playing;
}

} // namespace Tovk
