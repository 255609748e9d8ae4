/*
 * Checks that comment removal and conditional directives edit text in place, putting spaces where
 * dropped characters stood so that what survives keeps its line and column. The preprocess tests
 * go through run, which edits a copy and returns the success flag, the message and the edited text
 * together. Tables of inputs then compare either the surviving lines, with spaces stripped by
 * linesOf, or the exact error message. Tests that care about layout compare the raw string
 * instead, since the stripped form cannot show a shifted column.
 */
#include "r3d-bgfx/text/Preprocessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace
{
/// The words of each line of the text, with blank lines as empty strings.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    // A text that ends in a line break gives no extra empty entry, because getline finds nothing
    // after the last break.
    while (std::getline(in, line))
    {
        // Spaces inside a line go too, so "#version 100" is compared as "#version100". Tabs stay,
        // so a tab that blanking failed to overwrite makes its line count as surviving.
        line.erase(std::remove_if(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\r'; }),
                   line.end());
        lines.push_back(line);
    }
    return lines;
}

struct Result
{
    bool ok;
    std::string error;
    std::string text;
};

// Takes the text by value because preprocess writes into the buffer it is given; the caller's
// string, or a table's literal, stays unchanged.
Result run(std::string text)
{
    // A starting value that no test expects, so the success cases also prove that preprocess
    // resets the message to an empty string.
    const char* error = "unset";
    bool ok = r3dBgfx::preprocess(text.data(), &error);
    return {ok, error, text};
}

/// The surviving non-blank lines, joined by '/'.
std::string survivors(const std::string& text)
{
    std::string joined;
    for (const std::string& line : linesOf(text))
        if (!line.empty())
            joined += (joined.empty() ? "" : "/") + line;
    return joined;
}
} // namespace

TEST(RemoveComments, BlanksCommentsAndKeepsEveryLineBreak)
{
    std::string text = "a /* one\ntwo */c // tail\r\nd";
    EXPECT_TRUE(r3dBgfx::removeComments(text.data()));
    EXPECT_EQ(text, std::string("a ") + std::string(6, ' ') + "\n" + std::string(6, ' ') + "c" +
                        std::string(8, ' ') + "\r\nd");

    // Quotes are not recognised: a "//" inside one starts a comment.
    std::string quoted = "x \"a//b\" y\nz";
    EXPECT_TRUE(r3dBgfx::removeComments(quoted.data()));
    EXPECT_EQ(quoted, "x \"a" + std::string(6, ' ') + "\nz");

    // An unclosed comment returns false, yet the text is still blanked up to its end, line break
    // excepted.
    std::string open = "keep /* never\nclosed";
    EXPECT_FALSE(r3dBgfx::removeComments(open.data()));
    EXPECT_EQ(open, "keep         \n      ");

    std::string stars = "a/**/b/*/ still */c";
    EXPECT_TRUE(r3dBgfx::removeComments(stars.data()));
    EXPECT_EQ(stars, "a" + std::string(4, ' ') + "b" + std::string(12, ' ') + "c");
}

TEST(Preprocess, ConditionalBlocksKeepTheLinesTheySelect)
{
    struct Case
    {
        const char* text;
        const char* survivors;
    };
    // At most one branch of a block survives. In the row expecting "b", the second #elif 1 is also
    // true but is dropped because a branch was already taken. For 1 || 0 && 0, binding && first
    // gives 1 || 0, which is true; reading left to right would give false and lose "k".
    const Case cases[] = {
        {"#define A\n#ifdef A\nx\n#else\ny\n#endif", "x"},
        {"#ifndef A\nx\n#else\ny\n#endif", "x"},
        {"#ifdef A\n#define B\n#endif\n#ifdef B\nz\n#endif\nw", "w"},
        {"#define A\n#if defined(A) && !defined(B)\nk\n#endif", "k"},
        {"#if 0 || 2\nk\n#endif", "k"},
        {"#if (1\nk\n#endif", "k"},
        {"#if 0\na\n#elif 1\nb\n#elif 1\nc\n#else\nd\n#endif", "b"},
        {"#if 0\na\n#elif 0\nb\n#else\nd\n#endif", "d"},
        {"#if 1\na\n#elif 1\nb\n#else\nd\n#endif", "a"},
        {"#define A\n#undef A\n#ifdef A\na\n#endif", ""},
        {"#define A\n#define A\n#undef A\n#ifdef A\na\n#endif", ""},
        // Precedence: ! over && over ||, parentheses over all.
        {"#if 1 || 0 && 0\nk\n#endif", "k"},
        {"#if (1 || 0) && 0\nk\n#endif", ""},
        {"#if !0 && !(1 && 0)\nk\n#endif", "k"},
        {"#define B\n#if !defined(A) && (defined(B) || 0)\nk\n#endif", "k"},
        // Directives match in any case, names do not.
        {"#DEFINE A\n#IfDef A\nx\n#EndIf\n#ifdef a\ny\n#endif", "x"},
        // Inside skipped text nesting is tracked and #define has no effect.
        {"#ifdef X\n#ifdef Y\nq\n#else\nr\n#endif\n#define Z\n#endif\n#ifdef Z\nz\n#endif", ""},
        {"#ifdef X\n#undef A\n#endif\n#define A\n#ifdef A\na\n#endif", "a"},
        // Lines other than directives, and unknown '#' lines, stay unless skipped.
        {"#version 100\n#extension GL_OES_standard_derivatives : enable\n#ifdef X\n#pragma skip\n#endif",
         "#version100/#extensionGL_OES_standard_derivatives:enable"},
    };
    for (const Case& c : cases)
    {
        Result r = run(c.text);
        EXPECT_TRUE(r.ok) << c.text << " -> " << r.error;
        EXPECT_EQ(r.error, "");
        EXPECT_EQ(survivors(r.text), c.survivors) << c.text;
    }
}

TEST(Preprocess, DefineWithAValueStaysForTheCompilerAndCounts)
{
    // A define with a value or parameters must remain in the text and still make #ifdef LIGHTS
    // true, whereas BARE has no value and its line is blanked.
    Result r = run("#define LIGHTS 4\n#define MUL(a, b) ((a) * (b))\n#define BARE\n#ifdef LIGHTS\nk\n#endif");
    ASSERT_TRUE(r.ok);
    // Compares linesOf rather than survivors, so the empty entries also show that "k" is still on
    // the fifth line.
    EXPECT_EQ(linesOf(r.text),
              (std::vector<std::string>{"#defineLIGHTS4", "#defineMUL(a,b)((a)*(b))", "", "", "k", ""}));
}

TEST(Preprocess, BlankingKeepsLineBreaksAndLength)
{
    // Two leading blanks plus "#ifdef A" make ten spaces, and the tab plus "code();" make eight,
    // so a tab is replaced by one space.
    std::string text = "  #ifdef A\r\n\tcode();\r\n#endif\r\nafter";
    Result r = run(text);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.text.size(), text.size());
    EXPECT_EQ(r.text, std::string(10, ' ') + "\r\n" + std::string(8, ' ') + "\r\n" + std::string(6, ' ') +
                          "\r\nafter");
}

TEST(Preprocess, MalformedDirectivesFailWithTheirMessage)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Conditions accept numbers and defined(name), so a bare name fails, as do a doubled "!" and a
    // single "&" or "|". An #elif needs a valid condition even when an earlier branch was taken. A
    // block still open when the text ends is an error of its own.
    const Case cases[] = {
        {"#define", "#define expecting name"},
        {"#undef", "#undef expecting name"},
        {"#undef A B", "invalid #undef syntax"},
        {"#ifdef", "#ifdef expecting name"},
        {"#ifdef A B\n#endif", "invalid #ifdef syntax"},
        {"#ifndef", "#ifndef expecting name"},
        {"#ifndef A B\n#endif", "invalid #ifndef syntax"},
        {"#if\n#endif", "invalid #if syntax"},
        {"#if A\n#endif", "invalid #if syntax"},
        {"#if !!1\n#endif", "invalid #if syntax"},
        {"#if 1 & 1\n#endif", "invalid #if syntax"},
        {"#if 1 | 1\n#endif", "invalid #if syntax"},
        {"#if 1)\n#endif", "invalid #if syntax"},
        {"#if defined A\n#endif", "invalid #if syntax"},
        {"#if defined(A\n#endif", "invalid #if syntax"},
        {"#if 1 1\n#endif", "invalid #if syntax"},
        {"#if 1 &&\n#endif", "invalid #if syntax"},
        {"#elif 1", "unexpected #elif"},
        {"#if 1\n#else\n#elif 1\n#endif", "unexpected #elif"},
        {"#if 1\n#elif\n#endif", "invalid #elif syntax"},
        {"#else", "unexpected #else"},
        {"#if 1\n#else\n#else\n#endif", "unexpected #else"},
        {"#if 1\n#else x\n#endif", "invalid #else syntax"},
        {"#endif", "unexpected #endif"},
        {"#if 1\n#endif x", "invalid #endif syntax"},
        {"#ifdef A\nx", "unexpected end of block"},
        // Skipped text still checks its directives.
        {"#if 0\n#if A\n#endif\n#endif", "invalid #if syntax"},
    };
    for (const Case& c : cases)
    {
        Result r = run(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
}
