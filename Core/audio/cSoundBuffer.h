#pragma once

#include "Core/object/cSmartPtrBase.h"

#include <string>

namespace Tovk
{

/// One sound file decoded into an OpenAL buffer. Made and cached by file name by the audio engine;
/// a buffer that failed to load keeps id 0 and plays as silence.
class cSoundBuffer : public cSmartPtrBase
{
public:
    explicit cSoundBuffer(const char* file);
    ~cSoundBuffer() override;

    /// Reads and decodes the file through the file manager and uploads it; logs what went wrong.
    void load();
    void unload();

    const std::string& getFileName() const { return mFileName; }
    unsigned getBufferID() const { return mBufferId; }

    /// Accepts PCM WAV of 1 or 2 channels and 8 or 16 bits; the samples point into `data`.
    static bool loadWav(void* data, unsigned size, int& format, void*& samples, unsigned& byteCount,
                        unsigned& frequency, bool& mustFree);
    /// Accepts Ogg Vorbis of 1 or 2 channels, decoded whole; the samples must be freed with free().
    static bool loadVorbis(void* data, unsigned size, int& format, void*& samples, unsigned& byteCount,
                           unsigned& frequency, bool& mustFree);

private:
    std::string mFileName;
    unsigned mBufferId = 0; ///< 0 while nothing is loaded.
};

} // namespace Tovk
