#pragma once

#include <cstdint>
#include <string>

/// The MD5 message digest, fed incrementally and read as 32 lower-case hexadecimal characters.
/// The settings store, the archive check and the signed requests and cloud blobs share it.
class MD5
{
public:
    static constexpr unsigned kBlockSize = 64;  ///< Bytes per compression block.
    static constexpr unsigned kDigestSize = 16; ///< Bytes of the finished digest.

    MD5();
    /// The finished digest of the text's bytes.
    explicit MD5(const std::string& text);

    /// Starts over: fresh state, no bytes counted, not finalized.
    void init();
    void update(const unsigned char* data, unsigned length);
    void update(const char* data, unsigned length);
    /// Pads the message, produces the digest and wipes the working buffer; later calls do nothing.
    MD5& finalize();
    /// The digest as 32 hexadecimal characters; empty until finalize() ran.
    std::string hexdigest() const;

private:
    void transform(const unsigned char block[kBlockSize]);

    bool mFinalized = false;
    unsigned char mBuffer[kBlockSize] = {}; ///< Bytes of the block being filled.
    uint32_t mCount[2] = {};                ///< Message length in bits, low word first.
    uint32_t mState[4] = {};
    unsigned char mDigest[kDigestSize] = {};
};

/// The hexadecimal MD5 digest of the text.
std::string md5(const std::string& text);
