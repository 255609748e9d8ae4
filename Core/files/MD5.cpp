/*
 * Computes MD5 digests piece by piece. update gathers input in a 64-byte buffer and hands each
 * full block to transform, which folds it into the four state words. finalize sends the padding
 * and the message length through the same update path, then stores the state as the digest that
 * hexdigest prints. Once finalized, an object ignores further input until init starts a new
 * message.
 */
#include "Core/files/MD5.h"

#include <cstdio>
#include <cstring>

namespace
{

// Initial chaining values of RFC 1321, section 3.3.
constexpr uint32_t kInitA = 0x67452301;
constexpr uint32_t kInitB = 0xefcdab89;
constexpr uint32_t kInitC = 0x98badcfe;
constexpr uint32_t kInitD = 0x10325476;

// Where the length field starts in the last padded block.
constexpr unsigned kLengthOffset = 56;

// Per-step rotation amounts, four for each round.
constexpr unsigned kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// T[i] = floor(2^32 * |sin(i + 1)|), as tabulated in the RFC.
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// n must lie between 1 and 31, since shifting a 32-bit value by 32 is undefined; kShift holds 4 to
// 23.
uint32_t rotateLeft(uint32_t x, unsigned n)
{
    return (x << n) | (x >> (32 - n));
}

uint32_t readLittleEndian(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

void writeLittleEndian(uint32_t value, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace

MD5::MD5()
{
    init();
}

MD5::MD5(const std::string& text)
{
    init();
    update(text.data(), static_cast<unsigned>(text.size()));
    finalize();
}

void MD5::init()
{
    mFinalized = false;
    std::memset(mBuffer, 0, sizeof(mBuffer));
    mCount[0] = mCount[1] = 0;
    mState[0] = kInitA;
    mState[1] = kInitB;
    mState[2] = kInitC;
    mState[3] = kInitD;
    std::memset(mDigest, 0, sizeof(mDigest));
}

void MD5::update(const unsigned char* data, unsigned length)
{
    if (mFinalized || length == 0)
        return;
    // Bytes already waiting in mBuffer, taken before the count grows. After 70 bytes the count is
    // 560 bits, and 560 / 8 % 64 gives 6.
    unsigned index = (mCount[0] >> 3) % kBlockSize;

    // The bit count is a 64-bit number kept in two words.
    const uint32_t addedBits = length << 3;
    mCount[0] += addedBits;
    if (mCount[0] < addedBits)
        ++mCount[1];
    // The top three bits of length, which the shift by 3 pushed out of addedBits.
    mCount[1] += length >> 29;

    unsigned consumed = 0;
    const unsigned room = kBlockSize - index;
    if (length >= room)
    {
        std::memcpy(&mBuffer[index], data, room);
        transform(mBuffer);
        // Further whole blocks are hashed straight from the caller's memory. With 10 bytes waiting
        // and 200 new ones, 54 fill the buffer, two blocks bring consumed to 182, and the last 18
        // are kept for later.
        for (consumed = room; consumed + kBlockSize <= length; consumed += kBlockSize)
            transform(&data[consumed]);
        index = 0;
    }
    std::memcpy(&mBuffer[index], &data[consumed], length - consumed);
}

void MD5::update(const char* data, unsigned length)
{
    update(reinterpret_cast<const unsigned char*>(data), length);
}

MD5& MD5::finalize()
{
    if (mFinalized)
        return *this;

    // The length is saved before padding, because update counts the padding bytes as well.
    unsigned char lengthBytes[8];
    writeLittleEndian(mCount[0], lengthBytes);
    writeLittleEndian(mCount[1], lengthBytes + 4);

    static const unsigned char kPadding[kBlockSize] = {0x80};
    const unsigned index = (mCount[0] >> 3) % kBlockSize;
    // The padding ends 8 bytes short of a block boundary. With 3 bytes waiting it takes 53; with
    // 60 waiting the length no longer fits, so 64 + 56 - 60 = 60 bytes run on into another block.
    const unsigned padLength =
        index < kLengthOffset ? kLengthOffset - index : kBlockSize + kLengthOffset - index;
    update(kPadding, padLength);
    update(lengthBytes, sizeof(lengthBytes));

    for (int i = 0; i < 4; ++i)
        writeLittleEndian(mState[i], &mDigest[4 * i]);

    // The buffer and count describe the message; nothing of it stays behind.
    std::memset(mBuffer, 0, sizeof(mBuffer));
    mCount[0] = mCount[1] = 0;
    // Set after the two updates above, which would otherwise be ignored.
    mFinalized = true;
    return *this;
}

std::string MD5::hexdigest() const
{
    if (!mFinalized)
        return "";
    char text[2 * kDigestSize + 1];
    for (unsigned i = 0; i < kDigestSize; ++i)
        std::snprintf(&text[2 * i], 3, "%02x", mDigest[i]);
    return std::string(text, 2 * kDigestSize);
}

void MD5::transform(const unsigned char block[kBlockSize])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = readLittleEndian(&block[4 * i]);

    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    for (unsigned step = 0; step < 64; ++step)
    {
        const unsigned round = step / 16;
        uint32_t f;
        unsigned word;
        switch (round)
        {
        case 0:
            f = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            f = (b & d) | (c & ~d);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            f = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            f = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        // Uses the old a, so it comes before the variables move along; b then becomes the old b
        // plus this value.
        const uint32_t rotated = rotateLeft(a + f + x[word] + kSine[step], kShift[round][step % 4]);
        a = d;
        d = c;
        c = b;
        b += rotated;
    }
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;

    std::memset(x, 0, sizeof(x));
}

std::string md5(const std::string& text)
{
    return MD5(text).hexdigest();
}
