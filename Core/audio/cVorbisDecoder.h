#pragma once

struct stb_vorbis;

namespace Tovk
{

/// An Ogg Vorbis stream decoded from bytes in memory into interleaved 16-bit samples. The bytes stay
/// with the caller and must outlive the decoder.
class cVorbisDecoder
{
public:
    cVorbisDecoder() = default;
    ~cVorbisDecoder();
    cVorbisDecoder(const cVorbisDecoder&) = delete;
    cVorbisDecoder& operator=(const cVorbisDecoder&) = delete;

    /// Opens a stream on the bytes, closing any previous one; false when they are not Ogg Vorbis
    /// or do not reach the stream's last page.
    bool open(const void* data, unsigned size);
    void close();
    bool isOpen() const { return mStream != nullptr; }

    int getChannels() const { return mChannels; }
    unsigned getSampleRate() const { return mSampleRate; }

    /// Decodes up to `samples` interleaved samples (all channels counted); returns how many came.
    int read(short* out, int samples);
    /// Goes back to the first sample.
    bool rewind();

    /// Whether the stream's headers are whole but its pages stop before the one that ends it: the
    /// file was cut short.
    static bool isCutShort(const void* data, unsigned size);

    /// Decodes a whole file at once, refusing what open() refuses. The samples are allocated with
    /// malloc and owned by the caller.
    static bool decodeAll(const void* data, unsigned size, int& channels, unsigned& sampleRate,
                          short*& samples, int& frames);

private:
    stb_vorbis* mStream = nullptr;
    int mChannels = 0;
    unsigned mSampleRate = 0;
};

} // namespace Tovk
