#include "Core/audio/cVorbisDecoder.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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

namespace
{
constexpr size_t kOggPageHeaderSize = 27;
constexpr size_t kOggSegmentCountOffset = 26;
constexpr size_t kLastLacingValue = 255; ///< A segment this long continues its packet.
constexpr int kCommentPacket = 1;        ///< After the identification packet.
constexpr unsigned char kCommentPacketType = 3;
constexpr size_t kVorbisTagSize = 7; ///< Packet type and "vorbis".
constexpr size_t kOggHeaderTypeOffset = 5;
constexpr unsigned char kOggEndOfStream = 0x04; ///< Header type flag of a stream's last page.

uint32_t readU32(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

/// One Ogg page's layout: its lacing values follow the header, its body follows them.
struct sOggPage
{
    size_t lacing = 0;   ///< Offset of the first lacing value.
    size_t segments = 0; ///< Number of lacing values.
    size_t body = 0;     ///< Offset of the body.
    unsigned char type = 0;
};

/// The page at `at`; false when no page header, or not all of its lacing values, lie there.
bool readPage(const unsigned char* data, size_t size, size_t at, sOggPage& page)
{
    if (at + kOggPageHeaderSize > size || std::memcmp(data + at, "OggS", 4) != 0)
        return false;
    page.segments = data[at + kOggSegmentCountOffset];
    page.lacing = at + kOggPageHeaderSize;
    page.body = page.lacing + page.segments;
    page.type = data[at + kOggHeaderTypeOffset];
    return page.body <= size;
}

/// The stream's comment packet, gathered from its pages; false when the pages end before it does.
bool findCommentPacket(const unsigned char* data, size_t size, std::vector<unsigned char>& comments)
{
    int packet = 0;
    sOggPage page;
    for (size_t at = 0; readPage(data, size, at, page);)
    {
        size_t body = page.body;
        for (size_t i = 0; i < page.segments; ++i)
        {
            const size_t length = data[page.lacing + i];
            if (body + length > size)
                return false;
            if (packet == kCommentPacket)
                comments.insert(comments.end(), data + body, data + body + length);
            body += length;
            if (length < kLastLacingValue && ++packet > kCommentPacket)
                return true;
        }
        at = body;
    }
    return false;
}

/// The decoder trusts the comment packet's counts, and one that claims more than the packet holds
/// makes it free memory it never had; such a stream is refused before the decoder sees it.
bool commentsFitTheirPacket(const void* data, unsigned size)
{
    std::vector<unsigned char> packet;
    if (!findCommentPacket(static_cast<const unsigned char*>(data), size, packet))
        return false;
    if (packet.size() < kVorbisTagSize + 4 || packet[0] != kCommentPacketType)
        return false;
    size_t at = kVorbisTagSize;
    const uint64_t vendor = readU32(packet.data() + at);
    at += 4;
    if (vendor + 4 > packet.size() - at)
        return false;
    at += static_cast<size_t>(vendor);
    const uint64_t count = readU32(packet.data() + at);
    at += 4;
    for (uint64_t i = 0; i < count; ++i)
    {
        if (packet.size() - at < 4)
            return false;
        const uint64_t length = readU32(packet.data() + at);
        at += 4;
        if (length > packet.size() - at)
            return false;
        at += static_cast<size_t>(length);
    }
    return true;
}

/// Whole pages up to one that ends the stream. The decoder stops without an error where the pages
/// stop, so without this a cut file would play as a shorter one.
bool reachesItsLastPage(const unsigned char* bytes, size_t size)
{
    sOggPage page;
    for (size_t at = 0; readPage(bytes, size, at, page);)
    {
        size_t end = page.body;
        for (size_t i = 0; i < page.segments; ++i)
            end += bytes[page.lacing + i];
        if (end > size)
            return false;
        if (page.type & kOggEndOfStream)
            return true;
        at = end;
    }
    return false;
}

bool acceptable(const void* data, unsigned size)
{
    return data && size > 0 && size <= static_cast<unsigned>(INT_MAX) && commentsFitTheirPacket(data, size) &&
           reachesItsLastPage(static_cast<const unsigned char*>(data), size);
}
} // namespace

bool cVorbisDecoder::isCutShort(const void* data, unsigned size)
{
    return data && size > 0 && commentsFitTheirPacket(data, size) &&
           !reachesItsLastPage(static_cast<const unsigned char*>(data), size);
}

cVorbisDecoder::~cVorbisDecoder()
{
    close();
}

bool cVorbisDecoder::open(const void* data, unsigned size)
{
    close();
    if (!acceptable(data, size))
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
    if (!acceptable(data, size))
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
