/*
 * Checks MD5 digests against known values, through the one-call md5 function and through an MD5
 * object fed by update and closed by finalize. The digest must not depend on how the input is
 * split, and hexdigest stays empty until the object is finished.
 */
#include "Core/files/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// The test suite of RFC 1321, appendix A.5.
struct sVector
{
    const char* text;
    const char* digest;
};
const sVector kRfcSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};
} // namespace

TEST(MD5, RfcTestSuite)
{
    for (const sVector& v : kRfcSuite)
    {
        EXPECT_EQ(md5(v.text), v.digest) << '"' << v.text << '"';
        // Constructing from a string also finishes the digest, so hexdigest works without a
        // finalize call.
        EXPECT_EQ(MD5(std::string(v.text)).hexdigest(), v.digest) << '"' << v.text << '"';
    }
}

TEST(MD5, PiecewiseUpdatesMatchOneCall)
{
    // Piece sizes that straddle the 64-byte block edge in different ways.
    const std::string text = kRfcSuite[6].text;
    // For the 80-byte text, pieces of 65 complete one block in the first call and carry a single
    // byte over to the last 15.
    for (unsigned piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u})
    {
        MD5 digest;
        for (size_t at = 0; at < text.size(); at += piece)
        {
            // The final piece is usually shorter and must not read past the text.
            const size_t n = std::min<size_t>(piece, text.size() - at);
            digest.update(text.data() + at, static_cast<unsigned>(n));
        }
        EXPECT_EQ(digest.finalize().hexdigest(), kRfcSuite[6].digest) << piece;
    }
}

TEST(MD5, LongMessage)
{
    // A million "a" (reference digest from md5sum): the bit count passes 2^23 and many blocks run.
    const std::string text(1000000, 'a');
    MD5 digest;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    // 300000 is 4687 blocks and 32 bytes, so the second call starts with a half-filled block.
    digest.update(bytes, 300000);
    digest.update(bytes + 300000, 700000);
    EXPECT_EQ(digest.finalize().hexdigest(), "7707d6ae4e027c70eea2a935c2296f21");
}

TEST(MD5, DigestOnlyOnceFinalized)
{
    MD5 digest;
    digest.update("abc", 3);
    EXPECT_EQ(digest.hexdigest(), "");
    digest.finalize();
    digest.finalize(); // a second call must not pad again
    EXPECT_EQ(digest.hexdigest(), kRfcSuite[2].digest);
    digest.update("more", 4); // ignored once finished
    EXPECT_EQ(digest.hexdigest(), kRfcSuite[2].digest);

    // Starting over is the way to reuse a finished object, and nothing of the earlier message may
    // remain.
    digest.init();
    EXPECT_EQ(digest.hexdigest(), "");
    digest.update("a", 1);
    EXPECT_EQ(digest.finalize().hexdigest(), kRfcSuite[1].digest);
}
