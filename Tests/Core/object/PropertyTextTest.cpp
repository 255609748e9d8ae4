/*
 * Checks how property values are read with PropertyFromString and written with PropertyToString,
 * for int, bool, float and the float vectors. The scalar tests walk tables of text and expected
 * value, and first give the target a wrong value, so that a reader which leaves it untouched is
 * caught. Text that holds no number gives zero or false, and the last test repeats the float work
 * under a locale with a decimal comma.
 */
#include "Core/object/PropertyText.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Tovk;

TEST(PropertyText, IntReadsHexAfterThePrefixElseDecimal)
{
    // The prefix counts only at the very start: " 0x10" is read as decimal, stops at the x and
    // gives 0. Decimal text out of range clamps to INT_MAX or INT_MIN, while 0xFFFFFFFF sets all
    // 32 bits and so is -1 as an int.
    struct Case
    {
        const char* text;
        int expected;
    } cases[] = {
        {"0x1F", 31},
        {"0X10", 16},
        {"12abc", 12},
        {"  -42", -42},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"0x", 0},
        {"0xFFFFFFFF", -1},
        {" 0x10", 0},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"0x1FFFFFFFF", -1},
        {"3.9", 3},
    };
    for (const Case& c : cases)
    {
        int value = 123;
        PropertyFromString(c.text, value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
    // The literal 2147483648 does not fit an int, so the smallest int is spelled as a subtraction
    // to keep the argument's type.
    EXPECT_EQ(PropertyToString(-2147483647 - 1), "-2147483648");
}

TEST(PropertyText, BoolIsTrueForTrueInAnyCaseOrANonZeroNumber)
{
    struct Case
    {
        const char* text;
        bool expected;
    } cases[] = {{"true", true},   {"TRUE", true},   {"tRuE", true}, {"1", true},
                 {"-3", true},     {"yes", false},   {"0", false},   {"", false},
                 {"truex", false}, {"false", false}, {"0x1", false}};
    for (const Case& c : cases)
    {
        bool value = !c.expected;
        PropertyFromString(c.text, value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(PropertyToString(true), "true");
    EXPECT_EQ(PropertyToString(false), "false");
}

TEST(PropertyText, FloatsReadAsNumbersAndWriteSixDecimals)
{
    struct Case
    {
        const char* text;
        float expected;
    } cases[] = {{"1.5", 1.5f}, {"-2e3", -2000.0f}, {"  .25x", 0.25f},
                 {"abc", 0.0f}, {"", 0.0f},         {"1,5", 1.0f}};
    for (const Case& c : cases)
    {
        float value = 9.0f;
        PropertyFromString(c.text, value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
    EXPECT_EQ(PropertyToString(0.1f), "0.100000");
    EXPECT_EQ(PropertyToString(-1234.5f), "-1234.500000");
}

TEST(PropertyText, VectorsReadUpToTheirSizeAndZeroTheRest)
{
    float3 three{9.0f, 9.0f, 9.0f};
    PropertyFromString("1 2", three);
    EXPECT_EQ(three.x, 1.0f);
    EXPECT_EQ(three.y, 2.0f);
    EXPECT_EQ(three.z, 0.0f);

    // Tabs and line ends separate numbers as spaces do, and the fourth number has no component to
    // go to, so it is ignored.
    PropertyFromString("4\t5\n6 7", three);
    EXPECT_EQ(three.z, 6.0f);
    PropertyFromString("1 x 3", three); // reading ends at the first text that is no number
    EXPECT_EQ(three.x, 1.0f);
    EXPECT_EQ(three.y, 0.0f);
    EXPECT_EQ(three.z, 0.0f);

    float2 two{5.0f, 5.0f};
    PropertyFromString(nullptr, two);
    EXPECT_EQ(two.x, 0.0f);
    EXPECT_EQ(two.y, 0.0f);

    float4 four;
    PropertyFromString("1 2 3 4", four);
    EXPECT_EQ(PropertyToString(four), "1.000000 2.000000 3.000000 4.000000");
    EXPECT_EQ(PropertyToString(float2{0.5f, -0.5f}), "0.500000 -0.500000");
}

TEST(PropertyText, TheLargestVectorsAreWrittenWhole)
{
    // Each component writes as 39 digits and seven more characters: four of them exceed any
    // fixed line buffer of 128 characters, and must neither be cut nor overflow it.
    const float4 huge{-FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
    const std::string text = PropertyToString(huge);
    const std::string one = PropertyToString(-FLT_MAX);
    // One sign, 39 whole digits, then the point with six decimals make 47 characters; four of
    // these and three spaces come to 191.
    EXPECT_EQ(one.size(), 1u + 39u + 7u);
    EXPECT_EQ(text, one + " " + one + " " + one + " " + one);
    float4 back;
    PropertyFromString(text.c_str(), back);
    EXPECT_EQ(back.w, -FLT_MAX);
}

TEST(PropertyText, NumbersIgnoreTheProcessLocale)
{
    float value = 0.0f;
    float3 vector;
    std::string written;
    char localised[32];
    {
        testsupport::CommaLocale locale(LC_ALL); // the Java VM may set one that writes a decimal comma
        ASSERT_TRUE(locale.active());
        // Serves as the control: snprintf follows the locale, so a comma here proves that the
        // calls below ran under conditions that could have broken them.
        std::snprintf(localised, sizeof(localised), "%.1f", 1.5);
        PropertyFromString("1.5", value);
        PropertyFromString("0.5 1.25 -2.75", vector);
        written = PropertyToString(float2{0.5f, 1.25f});
    }
    EXPECT_STREQ(localised, "1,5"); // the locale really writes a comma
    EXPECT_EQ(value, 1.5f);
    EXPECT_EQ(vector.y, 1.25f);
    EXPECT_EQ(vector.z, -2.75f);
    EXPECT_EQ(written, "0.500000 1.250000");
}
