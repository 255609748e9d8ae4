/*
 * Turns a sound file held in memory into one filled OpenAL buffer. The load method fetches the
 * file, tries it as WAV and then as Ogg Vorbis, and uploads whichever result it gets. Both readers
 * fill the same set of outputs, with mustFree telling whether the caller has to free the samples.
 * Buffer ids come from the engine and go back to it, and an id of 0 means that nothing is loaded.
 */
#include "Core/audio/cSoundBuffer.h"

#include "Core/audio/cAudioEngine.h"
#include "Core/audio/cVorbisDecoder.h"
#include "Core/engine/cLogger.h"
#include "Core/files/cFileManager.h"

#include <AL/al.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr const char* kLogCategory = "Audio";
constexpr unsigned kRiffHeaderSize = 12;
constexpr unsigned kMinimumWavSize = 13;
constexpr unsigned kChunkHeaderSize = 8;
constexpr unsigned kFormatChunkMinimumSize = 16;
constexpr unsigned kPcmFormat = 1;

uint16_t readU16(const unsigned char* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t readU32(const unsigned char* bytes)
{
    // The bytes are widened before shifting: as an int, bytes[3] shifted by 24 would reach the
    // sign bit from 0x80 up.
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

int openAlFormat(int channels, int bits)
{
    if (channels == 1)
        return bits == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return bits == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

struct sWavFormat
{
    int channels = 0;
    int bits = 0;
    unsigned frequency = 0;
};

/// A "fmt " chunk this engine can play: PCM, 1 or 2 channels, 8 or 16 bits.
bool readWavFormat(const unsigned char* chunk, uint32_t chunkSize, sWavFormat& format)
{
    // The last field read is the two bytes at offset 14, so 16 bytes is the least that holds them
    // all.
    if (chunkSize < kFormatChunkMinimumSize)
        return false;
    const unsigned tag = readU16(chunk);
    format.channels = readU16(chunk + 2);
    format.frequency = readU32(chunk + 4);
    format.bits = readU16(chunk + 14);
    return tag == kPcmFormat && (format.channels == 1 || format.channels == 2) &&
           (format.bits == 8 || format.bits == 16) && format.frequency > 0;
}
} // namespace

cSoundBuffer::cSoundBuffer(const char* file) : mFileName(file ? file : "") {}

cSoundBuffer::~cSoundBuffer()
{
    unload();
}

void cSoundBuffer::load()
{
    alGetError();
    cFileManager* files = cFileManager::mSingleton;
    shared_ptr<cFile> file =
        files ? files->load(mFileName.c_str(), false) : shared_ptr<cFile>(); // Named below.
    if (!file || !file->isLoaded() || !file->getData() || file->getSize() == 0)
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Sound File not found: %s",
                             mFileName.c_str());
        return;
    }
    int format = 0;
    void* samples = nullptr;
    unsigned byteCount = 0;
    unsigned frequency = 0;
    bool mustFree = false;
    if (!loadWav(file->getData(), file->getSize(), format, samples, byteCount, frequency, mustFree) &&
        !loadVorbis(file->getData(), file->getSize(), format, samples, byteCount, frequency, mustFree))
    {
        cLogger::logInternal(eLogSeverity::AssetError, kLogCategory, "Unsupported audio format: %s",
                             mFileName.c_str());
        return;
    }
    cAudioEngine* engine = cAudioEngine::mSingleton;
    // An earlier buffer is given up only here, so a reload that fails to find or decode its file
    // keeps the old sound.
    unload();
    mBufferId = engine ? engine->getSoundBufferID() : 0;
    if (mBufferId != 0)
    {
        alBufferData(mBufferId, format, samples, static_cast<ALsizei>(byteCount),
                     static_cast<ALsizei>(frequency));
        // A buffer that OpenAL would not fill is released, so that the id reads 0 rather than
        // naming an empty buffer.
        if (alGetError() != AL_NO_ERROR)
            unload();
    }
    // OpenAL has copied the samples by now. Decoded Vorbis samples are freed; WAV samples point
    // into the file's data, which the local file pointer keeps alive up to here.
    if (mustFree)
        std::free(samples);
}

void cSoundBuffer::unload()
{
    if (mBufferId != 0 && cAudioEngine::mSingleton)
        cAudioEngine::mSingleton->releaseSoundBufferID(mBufferId);
    mBufferId = 0;
}

bool cSoundBuffer::loadWav(void* data, unsigned size, int& format, void*& samples, unsigned& byteCount,
                           unsigned& frequency, bool& mustFree)
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    if (!bytes || size < kMinimumWavSize || std::memcmp(bytes, "RIFF", 4) != 0 ||
        std::memcmp(bytes + 8, "WAVE", 4) != 0)
        return false;

    // Chunks follow each other without padding; both must lie wholly inside the file, since the
    // samples are read in place.
    sWavFormat wavFormat;
    bool haveFormat = false;
    const unsigned char* sampleBytes = nullptr;
    uint32_t sampleSize = 0;
    // 64 bits wide, so adding a chunk size near 4294967295 cannot wrap round and slip past the
    // check against the file size.
    uint64_t offset = kRiffHeaderSize;
    while (offset + kChunkHeaderSize <= size)
    {
        const unsigned char* chunk = bytes + offset;
        const uint32_t chunkSize = readU32(chunk + 4);
        const uint64_t end = offset + kChunkHeaderSize + chunkSize;
        if (end > size)
            break;
        // The first chunk of each kind counts, and either may come first. With a 16-byte format
        // chunk at 12, the next chunk starts at 12 + 8 + 16 = 36 and, if it is the data chunk, its
        // samples start at 44.
        if (!haveFormat && std::memcmp(chunk, "fmt ", 4) == 0)
        {
            if (!readWavFormat(chunk + kChunkHeaderSize, chunkSize, wavFormat))
                return false;
            haveFormat = true;
        }
        else if (!sampleBytes && std::memcmp(chunk, "data", 4) == 0)
        {
            sampleBytes = chunk + kChunkHeaderSize;
            sampleSize = chunkSize;
        }
        offset = end;
    }
    if (!haveFormat || !sampleBytes)
        return false;

    // OpenAL takes whole sample frames only; a stray trailing byte is dropped.
    const unsigned frameBytes = static_cast<unsigned>(wavFormat.channels * wavFormat.bits / 8);
    format = openAlFormat(wavFormat.channels, wavFormat.bits);
    samples = const_cast<unsigned char*>(sampleBytes);
    // With 16-bit stereo a frame is 4 bytes, so 1003 bytes are cut to 1000. The divisor is at
    // least 1, given the channel and bit counts that readWavFormat accepts.
    byteCount = sampleSize - sampleSize % frameBytes;
    frequency = wavFormat.frequency;
    mustFree = false;
    return true;
}

bool cSoundBuffer::loadVorbis(void* data, unsigned size, int& format, void*& samples, unsigned& byteCount,
                              unsigned& frequency, bool& mustFree)
{
    int channels = 0;
    unsigned rate = 0;
    short* decoded = nullptr;
    int frames = 0;
    if (!cVorbisDecoder::decodeAll(data, size, channels, rate, decoded, frames))
        return false;
    if (channels != 1 && channels != 2)
    {
        // The decoded samples belong to this method until it hands them to load, so refusing them
        // means freeing them here.
        std::free(decoded);
        return false;
    }
    format = channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
    samples = decoded;
    // A frame holds one sample per channel: 1000 stereo frames make 1000 * 2 * 2 = 4000 bytes.
    byteCount = static_cast<unsigned>(frames) * static_cast<unsigned>(channels) * sizeof(short);
    frequency = rate;
    mustFree = true;
    return true;
}

} // namespace Tovk
