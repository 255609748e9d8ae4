#include "Core/audio/cVorbisDecoder.h"

#include <climits>
#include <cstdlib>

// The decoder is compiled here, once, with its own warnings kept out of ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include "stb/stb_vorbis.h"
#pragma GCC diagnostic pop

namespace Tovk
{

cVorbisDecoder::~cVorbisDecoder()
{
    close();
}

bool cVorbisDecoder::open(const void* data, unsigned size)
{
    close();
    if (!data || size == 0 || size > static_cast<unsigned>(INT_MAX))
        return false;
    int error = 0;
    mStream = stb_vorbis_open_memory(static_cast<const unsigned char*>(data), static_cast<int>(size), &error,
                                     nullptr);
    if (!mStream)
        return false;
    stb_vorbis_info info = stb_vorbis_get_info(mStream);
    mChannels = info.channels;
    mSampleRate = info.sample_rate;
    return true;
}

void cVorbisDecoder::close()
{
    if (mStream)
        stb_vorbis_close(mStream);
    mStream = nullptr;
    mChannels = 0;
    mSampleRate = 0;
}

int cVorbisDecoder::read(short* out, int samples)
{
    if (!mStream || mChannels <= 0 || samples <= 0)
        return 0;
    int frames = stb_vorbis_get_samples_short_interleaved(mStream, mChannels, out, samples);
    return frames * mChannels;
}

bool cVorbisDecoder::rewind()
{
    return mStream && stb_vorbis_seek_start(mStream) != 0;
}

bool cVorbisDecoder::decodeAll(const void* data, unsigned size, int& channels, unsigned& sampleRate,
                               short*& samples, int& frames)
{
    samples = nullptr;
    frames = 0;
    if (!data || size == 0 || size > static_cast<unsigned>(INT_MAX))
        return false;
    int rate = 0;
    short* decoded = nullptr;
    int count = stb_vorbis_decode_memory(static_cast<const unsigned char*>(data), static_cast<int>(size),
                                         &channels, &rate, &decoded);
    if (count < 0 || !decoded)
    {
        std::free(decoded);
        return false;
    }
    samples = decoded;
    frames = count;
    sampleRate = static_cast<unsigned>(rate);
    return true;
}

} // namespace Tovk
