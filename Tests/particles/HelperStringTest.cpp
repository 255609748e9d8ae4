#include "particles/Engine/CStringBase.h"

#include <gtest/gtest.h>

#include <string>

using Engine::CString;

TEST(HelperString, CopiesShareUntilOneIsWritten)
{
    CString first("flame");
    CString second(first);
    EXPECT_TRUE(second.SharesBlockWith(first));

    second = "smoke";
    EXPECT_FALSE(second.SharesBlockWith(first));
    EXPECT_STREQ(first.c_str(), "flame");
    EXPECT_STREQ(second.c_str(), "smoke");

    CString third;
    third = first;
    EXPECT_TRUE(third.SharesBlockWith(first));
    third.CopyBeforeWrite();
    EXPECT_FALSE(third.SharesBlockWith(first));
    EXPECT_STREQ(third.c_str(), "flame");
}

TEST(HelperString, EmptyTextsAreTheSharedEmptyString)
{
    EXPECT_TRUE(CString(nullptr).IsSharedEmpty());
    EXPECT_TRUE(CString("").IsSharedEmpty());

    // A string with a block of its own keeps that block and only ends its text.
    CString text("spark");
    const char* block = text.c_str();
    text = CString();
    EXPECT_EQ(text.c_str(), block);
    EXPECT_EQ(text.GetLength(), 0);
    EXPECT_STREQ(text.c_str(), "");
    text = "ash";
    EXPECT_STREQ(text.c_str(), "ash");
    text = "";
    EXPECT_EQ(text.c_str(), block);
    EXPECT_EQ(text.GetLength(), 0);

    // A shared string lets go of the block and takes the empty string.
    CString shared("ember");
    CString other(shared);
    other = CString();
    EXPECT_TRUE(other.IsSharedEmpty());
    EXPECT_STREQ(shared.c_str(), "ember");
}

TEST(HelperString, ConcatenationLeavesRoomUpToAPowerOfTwo)
{
    // The block holds capacity + 1 characters: one less than the smallest power of two from 8 that
    // exceeds the total length plus one.
    struct Case
    {
        const char* left;
        const char* right;
        int capacity;
    };
    const Case cases[] = {{"abc", "def", 7}, {"abc", "defg", 15}, {"abcdefgh", "ijklmno", 31}, {"a", "", 7}};
    for (const Case& c : cases)
    {
        const CString joined = CString(c.left) + CString(c.right);
        EXPECT_EQ(joined.GetCapacity(), c.capacity) << c.left << c.right;
        EXPECT_EQ(std::string(joined.c_str()), std::string(c.left) + c.right);
    }
    EXPECT_STREQ((CString("glow") + '!').c_str(), "glow!");
    EXPECT_TRUE((CString() + CString()).IsSharedEmpty());
}

namespace
{
CString Formatted(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatStatic(format, args);
    va_end(args);
    return text;
}
} // namespace

TEST(HelperString, FormatMeasuresItsText)
{
    const CString text = Formatted("%s-%d", "layer", 12345);
    EXPECT_STREQ(text.c_str(), "layer-12345");
    EXPECT_EQ(text.GetLength(), 11);
    const std::string longer(3000, 'x');
    EXPECT_EQ(Formatted("%s", longer.c_str()).GetLength(), 3000);
}
