#pragma once

#include "Core/audio/MusicCommand.h"
#include "Core/audio/cVorbisDecoder.h"
#include "Core/audio/sEfxFunctions.h"
#include "Core/object/shared_ptr.h"

#include <string>
#include <vector>

namespace Tovk
{

class cFile;
class cMusicQueue;

/// The music thread's own state: one Ogg Vorbis track decoded from memory and streamed through two
/// OpenAL buffers on one source. Everything here runs on the music thread.
class cMusicStream
{
public:
    static constexpr int kStreamSamples = 32768; ///< 16-bit samples per OpenAL buffer, all channels.
    static constexpr int kBufferCount = 2;
    static constexpr int kIdleMilliseconds = 10;

    cMusicStream(cMusicQueue& queue, const sEfxFunctions& efx);
    ~cMusicStream();
    cMusicStream(const cMusicStream&) = delete;
    cMusicStream& operator=(const cMusicStream&) = delete;

    /// The thread's body: runs until the queue's running flag is cleared.
    void run();

private:
    bool init();
    void shutdown();
    void execute(const MusicCommand& command);
    void play(const MusicCommand& command);
    bool openTrack(const char* path);
    void closeTrack();
    void stop();
    void startStream();
    void refill();
    /// Decodes one stream buffer's worth, wrapping or padding with silence; returns what was decoded.
    int decodeBuffer();
    void stopAndUnqueue();
    void keepPlaying();
    void playUnlessPlaying();

    cMusicQueue& mQueue;
    sEfxFunctions mEfx;
    std::vector<short> mStream;
    unsigned mSource = 0;
    unsigned mBuffers[kBufferCount] = {};
    unsigned mFilter = 0;

    shared_ptr<cFile> mFile; ///< The track's bytes, which the decoder reads in place.
    cVorbisDecoder mDecoder;
    std::string mPath; ///< Empty after a request with an empty path, though the track stays open.
    int mFormat = 0;
    unsigned mSampleRate = 0;
    bool mLoop = false;
    bool mPaused = false;
    bool mEnded = false; ///< The open track has decoded to its end.
    int mRequestId = 0;
};

} // namespace Tovk
