/*
 * Streams one music track on its own thread, from queued command to decoded samples to OpenAL. The
 * loop in run takes the queued commands, lets execute apply them to the source and then, while a
 * track is open, tops up the buffers the source has finished with. Starting a track fills both
 * buffers through the same decodeBuffer that refill uses later, so looping and padding work alike
 * in both. Back to the main thread go the id of an ended request and, when setup fails, the
 * cleared availability flag.
 */
#include "Core/audio/cMusicStream.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cMusicQueue.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <AL/al.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Audio";
} // namespace

cMusicStream::cMusicStream(cMusicQueue& queue, const sEfxFunctions& efx) : mQueue(queue), mEfx(efx) {}

cMusicStream::~cMusicStream()
{
    shutdown();
}

void cMusicStream::run()
{
    if (!init())
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "Music audio init failed");
        mQueue.setAvailable(false);
        shutdown();
        return;
    }
    std::vector<MusicCommand> commands;
    while (mQueue.isRunning())
    {
        if (cAudioEngine::mSingleton)
        {
            mQueue.takeAll(commands);
            for (const MusicCommand& command : commands)
                execute(command);
        }
        if (mDecoder.isOpen())
            refill();
        // A full buffer of stereo at 44100 Hz holds 16384 frames, about 0.37 seconds, so a pause
        // of 10 milliseconds leaves ample time to refill one buffer while the other plays.
        std::this_thread::sleep_for(std::chrono::milliseconds(kIdleMilliseconds));
    }
    shutdown();
}

bool cMusicStream::init()
{
    mStream.assign(kStreamSamples, 0);
    // Clears an error left by earlier calls, which the check after alGenSources would otherwise
    // take for its own.
    alGetError();
    alGenSources(1, &mSource);
    if (alGetError() != AL_NO_ERROR)
    {
        mSource = 0;
        return false;
    }
    alGenBuffers(kBufferCount, mBuffers);
    if (alGetError() != AL_NO_ERROR)
    {
        std::fill(std::begin(mBuffers), std::end(mBuffers), 0u);
        return false;
    }
    // Looping is done by the decoder: a looping source never reports its queued buffers as
    // processed, so refill would get none back.
    alSourcei(mSource, AL_LOOPING, AL_FALSE);
    alSourcei(mSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(mSource, AL_MIN_GAIN, 0.0f);
    alSourcef(mSource, AL_MAX_GAIN, 1.0f);
    if (mEfx.hasFilters())
    {
        mEfx.alGenFilters(1, &mFilter);
        // The filter is optional: without one the music plays unfiltered and LowPass commands have
        // no effect.
        if (alGetError() != AL_NO_ERROR)
            mFilter = 0;
    }
    if (mFilter != 0)
    {
        mEfx.alFilteri(mFilter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        mEfx.alFilterf(mFilter, AL_LOWPASS_GAIN, 1.0f);
        mEfx.alFilterf(mFilter, AL_LOWPASS_GAINHF, 1.0f);
        alSourcei(mSource, AL_DIRECT_FILTER, static_cast<ALint>(mFilter));
    }
    return true;
}

// Also copes with a half-finished init, and a second call from the destructor finds nothing left
// to delete, because every id is zeroed here.
void cMusicStream::shutdown()
{
    closeTrack();
    mStream.clear();
    mStream.shrink_to_fit();
    if (mSource != 0)
    {
        stopAndUnqueue();
        // The source goes before its buffers, because OpenAL refuses to delete a buffer still
        // attached to a source.
        alDeleteSources(1, &mSource);
        mSource = 0;
    }
    if (mBuffers[0] != 0)
        alDeleteBuffers(kBufferCount, mBuffers);
    std::fill(std::begin(mBuffers), std::end(mBuffers), 0u);
    if (mFilter != 0)
        mEfx.alDeleteFilters(1, &mFilter);
    mFilter = 0;
}

void cMusicStream::execute(const MusicCommand& command)
{
    switch (command.kind)
    {
    case eMusicCommand::Play:
        play(command);
        break;
    case eMusicCommand::Pause:
        mPaused = true;
        alSourcePause(mSource);
        break;
    case eMusicCommand::Resume:
        mPaused = false;
        playUnlessPlaying();
        break;
    case eMusicCommand::Stop:
        stop();
        break;
    case eMusicCommand::Volume:
        alSourcef(mSource, AL_GAIN, command.volume);
        break;
    case eMusicCommand::Positional:
        alSourcei(mSource, AL_SOURCE_RELATIVE, command.positional ? AL_FALSE : AL_TRUE);
        alSourcef(mSource, AL_REFERENCE_DISTANCE, command.referenceDistance);
        alSourcef(mSource, AL_MAX_DISTANCE, command.maxDistance);
        break;
    case eMusicCommand::Position:
        alSource3f(mSource, AL_POSITION, command.position[0], command.position[1], command.position[2]);
        break;
    case eMusicCommand::LowPass:
        if (mFilter != 0)
        {
            mEfx.alFilterf(mFilter, AL_LOWPASS_GAIN, command.lowPassGain);
            mEfx.alFilterf(mFilter, AL_LOWPASS_GAINHF, command.highFrequencyGain);
            // OpenAL copies a filter's settings when it is attached, so changed gains are heard
            // only after attaching it again.
            alSourcei(mSource, AL_DIRECT_FILTER,
                      command.filtered ? static_cast<ALint>(mFilter) : AL_FILTER_NULL);
        }
        break;
    default:
        break;
    }
}

// An empty path or the name of the current track keeps that track and, unless it has ended, its
// place; the request then only takes over the loop flag, volume and id, and lifts a pause.
void cMusicStream::play(const MusicCommand& command)
{
    const bool keepTrack = command.path[0] == '\0' || mPath == command.path;
    // Taken first: the stream buffers filled below already wrap a looping track.
    mLoop = command.loop;
    if (!keepTrack)
    {
        mPath.clear();
        closeTrack();
        if (openTrack(command.path))
            startStream();
        else
            stopAndUnqueue(); // the old track is closed, so what is left of it queued must not play on
    }
    else if (mDecoder.isOpen() && mEnded)
    {
        // The same track asked for again after it ran out starts over rather than playing silence.
        mDecoder.rewind();
        startStream();
    }
    if (!mDecoder.isOpen())
    {
        // With no track open the new request counts as ended at once, so the main thread does not
        // go on reporting it as playing.
        mQueue.publishEnded(command.requestId);
        return;
    }
    // The replaced request is ended before its id is overwritten: when 2 takes over from 1, 1 is
    // published and the main thread, now comparing with 2, still reports playing.
    mQueue.publishEnded(mRequestId);
    mRequestId = command.requestId;
    mPaused = false;
    playUnlessPlaying();
    mPath = command.path;
    alSourcef(mSource, AL_GAIN, command.volume);
}

bool cMusicStream::openTrack(const char* path)
{
    cFileManager* files = cFileManager::mSingleton;
    shared_ptr<cFile> file = files ? files->load(path, false) : shared_ptr<cFile>(); // Named below.
    if (!file || !file->isLoaded() || !file->getData() || file->getSize() == 0)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "File not found:%s", path);
        return false;
    }
    if (!mDecoder.open(file->getData(), file->getSize()))
    {
        const bool cut = cVorbisDecoder::isCutShort(file->getData(), file->getSize());
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory,
                             cut ? "Cut short ogg/vorbis file:%s" : "Invalid ogg/vorbis file:%s", path);
        return false;
    }
    // Music of more channels than two cannot be played as stereo, so such a track is refused.
    const int channels = mDecoder.getChannels();
    if (channels != 1 && channels != 2)
    {
        cLogger::logInternal(eLogSeverity::CodeError, kLogCategory, "unsupported format");
        mDecoder.close();
        return false;
    }
    // The decoder reads these bytes in place, so the file is held as long as the track is open;
    // closeTrack closes the decoder before letting it go.
    mFile = file;
    mFormat = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    mSampleRate = mDecoder.getSampleRate();
    return true;
}

void cMusicStream::closeTrack()
{
    mDecoder.close();
    mFile.reset();
    mEnded = false;
}

void cMusicStream::stop()
{
    mPath.clear();
    closeTrack();
    mQueue.publishEnded(mRequestId);
    stopAndUnqueue();
}

// Only queues the buffers; play starts the source afterwards. Both must be off the queue first, as
// OpenAL rejects new data for a buffer in use.
void cMusicStream::startStream()
{
    stopAndUnqueue();
    mEnded = false;
    for (unsigned buffer : mBuffers)
    {
        decodeBuffer();
        alBufferData(buffer, mFormat, mStream.data(), static_cast<ALsizei>(mStream.size() * sizeof(short)),
                     static_cast<ALsizei>(mSampleRate));
        alSourceQueueBuffers(mSource, 1, &buffer);
    }
}

void cMusicStream::refill()
{
    ALint processed = 0;
    alGetSourcei(mSource, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed)
    {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(mSource, 1, &buffer);
        // Past the end of a track that does not loop, silent buffers keep being queued and the
        // source keeps running. The track stays open, so a later Play for it can simply rewind.
        if (decodeBuffer() == 0 && !mLoop)
        {
            mEnded = true;
            mQueue.publishEnded(mRequestId);
        }
        alBufferData(buffer, mFormat, mStream.data(), static_cast<ALsizei>(mStream.size() * sizeof(short)),
                     static_cast<ALsizei>(mSampleRate));
        alSourceQueueBuffers(mSource, 1, &buffer);
    }
    keepPlaying();
}

// Returns only the first read, without what wrapping added. If a track of 40000 samples does not
// loop and each read gives all it can, the first buffer takes 32768, the second 7232 and 25536
// zeros, and the third returns 0, which is what marks the end.
int cMusicStream::decodeBuffer()
{
    short* out = mStream.data();
    const int capacity = static_cast<int>(mStream.size());
    int filled = mDecoder.read(out, capacity);
    const int decoded = filled;
    // A looping track wraps as often as the buffer needs, so even a track shorter than one buffer
    // plays without a gap; a track that yields nothing after a rewind is padded with silence.
    while (mLoop && filled < capacity && mDecoder.rewind())
    {
        const int more = mDecoder.read(out + filled, capacity - filled);
        if (more <= 0)
            break;
        filled += more;
    }
    std::fill(out + filled, out + capacity, static_cast<short>(0));
    return decoded;
}

void cMusicStream::keepPlaying()
{
    // When the thread fell behind, OpenAL stops the source once its queue ran dry; start it again.
    if (mPaused)
        return;
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED)
        alSourcePlay(mSource);
}

void cMusicStream::playUnlessPlaying()
{
    // OpenAL starts a playing source over from its first queued buffer, which would repeat music.
    ALint state = AL_STOPPED;
    alGetSourcei(mSource, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING)
        alSourcePlay(mSource);
}

void cMusicStream::stopAndUnqueue()
{
    // The removed ids are not used afterwards, since mBuffers still holds both.
    ALuint unqueued[kBufferCount] = {};
    alxSourceStopAndUnqueueBuffers(mSource, kBufferCount, unqueued);
}

} // namespace Tovk
