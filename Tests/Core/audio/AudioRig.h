#pragma once

#include "Core/audio/cAudioEngine.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <AL/alc.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace AudioRig
{

constexpr int kRate = 44100;

/// Little-endian PCM WAV bytes: a "fmt " chunk and a "data" chunk holding the given bytes.
std::vector<unsigned char> makeWav(int format, int channels, int bits, int rate,
                                   const std::vector<unsigned char>& data);
/// 16-bit mono sine samples as bytes.
std::vector<unsigned char> sine16(double frequency, double amplitude, int rate, int frames, int channels = 1);

/// A folder under the system's temporary folder, removed with its contents.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    std::string write(const std::string& name, const std::vector<unsigned char>& bytes) const;
    std::string path(const std::string& name) const { return (mPath / name).string(); }

private:
    std::filesystem::path mPath;
};

/// The engine's parts that sound needs (logger, files, audio) on an offline OpenAL device whose
/// output the test pulls itself, as stereo float frames.
class LoopbackAudio
{
public:
    LoopbackAudio();
    ~LoopbackAudio();

    bool ready() const { return mDevice && mEngine && mEngine->hasDevice(); }
    Tovk::cAudioEngine& engine() { return *mEngine; }
    /// Mixes `frames` stereo frames; the result interleaves left and right.
    std::vector<float> render(int frames);

private:
    Tovk::cLogger mLogger;
    std::unique_ptr<Tovk::cFileManager> mFiles;
    ALCdevice* mDevice = nullptr;
    std::unique_ptr<Tovk::cAudioEngine> mEngine;
};

/// Root mean square of one channel (0 left, 1 right) of interleaved stereo frames.
double rms(const std::vector<float>& frames, int channel, size_t firstFrame = 0,
           size_t frameCount = SIZE_MAX);

} // namespace AudioRig
