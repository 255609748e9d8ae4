/*
 * Checks CArchive over CMemoryFile by writing through one archive and reading back through a
 * second one on the same file. The file keeps a single position for both, hence the seek to the
 * start in between. The failure tests wrap short or misleading byte arrays instead and check that
 * a failed read gives zeros or an empty text and that the archive stays failed.
 */
#include "particles/Engine/CArchive.h"
#include "particles/Engine/CMemoryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Engine::CArchive;
using Engine::CMemoryFile;
using Engine::CString;

namespace
{
std::vector<unsigned char> Bytes(const CMemoryFile& file, long size)
{
    return std::vector<unsigned char>(file.GetData(), file.GetData() + size);
}
} // namespace

TEST(HelperArchive, PrimitivesAreLittleEndian)
{
    CMemoryFile file;
    CArchive out(file);
    out << 0x01020304 << 0xA0B0C0D0u << static_cast<unsigned char>(0x7F)
        << static_cast<unsigned short>(0x1234) << 1.0f;
    // 4 + 4 + 1 + 2 + 4 = 15 bytes with no padding between values; the last four are 1.0f,
    // 0x3F800000, low byte first.
    const std::vector<unsigned char> expected = {4,    3,    2,    1, 0xD0, 0xC0, 0xB0, 0xA0,
                                                 0x7F, 0x34, 0x12, 0, 0,    0x80, 0x3F};
    ASSERT_EQ(file.GetSize(), static_cast<long>(expected.size()));
    EXPECT_EQ(Bytes(file, file.GetSize()), expected);

    file.Seek(0, Engine::SEEK_ORIGIN_START);
    CArchive in(file);
    int i = 0;
    unsigned u = 0;
    unsigned char c = 0;
    unsigned short s = 0;
    float f = 0;
    in >> i >> u >> c >> s >> f;
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(u, 0xA0B0C0D0u);
    EXPECT_EQ(c, 0x7F);
    EXPECT_EQ(s, 0x1234);
    EXPECT_EQ(f, 1.0f);
    EXPECT_FALSE(in.IsFailed());
}

TEST(HelperArchive, StringLengthPrefixGrowsWithTheText)
{
    struct Case
    {
        int length;
        std::vector<unsigned char> prefix;
    };
    // Lengths up to 254 take one byte. 255 is the marker 0xFF followed by 16 bits, and 0xFFFE
    // already takes both markers, 0xFF and 0xFFFF, followed by 32 bits.
    const Case cases[] = {
        {0, {0}},
        {254, {254}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases)
    {
        const std::string text(static_cast<size_t>(c.length), 'q');
        CMemoryFile file;
        CArchive out(file);
        out << CString(text.c_str());
        ASSERT_EQ(file.GetSize(), static_cast<long>(c.prefix.size()) + c.length);
        EXPECT_EQ(Bytes(file, static_cast<long>(c.prefix.size())), c.prefix) << c.length;

        file.Seek(0, Engine::SEEK_ORIGIN_START);
        CArchive in(file);
        // Starts with a text so that the case of length 0 shows the read replacing it.
        CString back("old");
        in >> back;
        EXPECT_FALSE(in.IsFailed());
        EXPECT_EQ(back.GetLength(), c.length);
        EXPECT_EQ(std::string(back.c_str()), text);
    }
}

TEST(HelperArchive, ShortDataFailsTheArchiveAndReadsZeros)
{
    unsigned char bytes[] = {1, 2, 3};
    CMemoryFile file(bytes, sizeof(bytes));
    CArchive in(file);
    int value = 99;
    in >> value;
    EXPECT_TRUE(in.IsFailed());
    EXPECT_EQ(value, 0);
    // Once failed, even bytes that are there are not handed out.
    file.Seek(0, Engine::SEEK_ORIGIN_START);
    unsigned char first = 9;
    in >> first;
    EXPECT_EQ(first, 0);
}

TEST(HelperArchive, StringLongerThanTheDataFailsWithoutAllocatingIt)
{
    // A 32-bit length of 2^31 - 1 with three characters behind it.
    unsigned char bytes[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    CMemoryFile file(bytes, sizeof(bytes));
    CArchive in(file);
    CString text("kept?");
    in >> text;
    EXPECT_TRUE(in.IsFailed());
    EXPECT_TRUE(text.IsSharedEmpty());
}

TEST(HelperArchive, CountsAreBoundedByTheBytesLeft)
{
    // Reading one int leaves 8 of the 12 bytes: two items of 4 just fit, three would need 12 and
    // fail the archive.
    unsigned char bytes[12] = {};
    CMemoryFile file(bytes, sizeof(bytes));
    CArchive in(file);
    int skipped = 0;
    in >> skipped;
    EXPECT_EQ(in.GetRemaining(), 8);
    EXPECT_TRUE(in.CheckCount(2, 4));
    EXPECT_TRUE(in.CheckCount(0, 4));
    EXPECT_FALSE(in.IsFailed());
    EXPECT_FALSE(in.CheckCount(3, 4));
    EXPECT_TRUE(in.IsFailed());

    // The first archive stays failed, so the negative count gets a new one; with items of one
    // byte, size cannot be what refuses it.
    CArchive negative(file);
    EXPECT_FALSE(negative.CheckCount(-1, 1));
}
