/*
 * Checks a tokenizer that walks a text with one current token, read on construction and replaced
 * as tokens are consumed. The check calls consume a token only when it matches, and the number and
 * boolean getters only when its characters fit; otherwise the token stays for the next call. Many
 * tests therefore run a chain of calls on one tokenizer, where each expectation depends on what
 * the calls before it consumed. The rest covers quoting, the token length limit, line counting and
 * raw seeking.
 */
#include "r3d-bgfx/text/Tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using r3dBgfx::kFormatDelimiters;
using r3dBgfx::Tokenizer;

namespace
{
std::vector<std::string> tokensOf(const char* text, const char* delimiters = kFormatDelimiters)
{
    std::vector<std::string> tokens;
    // The first token is available before any getNextToken call, so the loop tests atEnd first and
    // a blank text gives an empty list.
    for (Tokenizer t(text, delimiters); !t.atEnd(); t.getNextToken())
        tokens.push_back(t.currentToken());
    return tokens;
}
} // namespace

TEST(Tokenizer, DelimitersAreTokensOfTheirOwnAndBlanksSeparate)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(tokensOf("a{b}(c)[d]<e>=f,g;h|i"), (V{"a", "{", "b", "}", "(", "c", ")", "[", "d", "]", "<",
                                                    "e", ">", "=", "f", ",", "g", ";", "h", "|", "i"}));
    EXPECT_EQ(tokensOf("  \t\r\n  "), V{});
    // Dot, minus and plus are not in the format set, so numbers and dotted names stay whole.
    EXPECT_EQ(tokensOf("x.y-1.5e3 +2"), (V{"x.y-1.5e3", "+2"}));
    // The directive set keeps braces and '=' inside tokens but splits at '!' and '&'.
    EXPECT_EQ(tokensOf("#if !defined(A)&&{=}", " \t\n\r()!&|"),
              (V{"#if", "!", "defined", "(", "A", ")", "&", "&", "{=}"}));
}

TEST(Tokenizer, QuotedTokensKeepBlanksAndDelimitersWithoutTheirQuotes)
{
    using V = std::vector<std::string>;
    // The closing quote is dropped but still ends the token, so the ";" right after it comes out
    // separately.
    EXPECT_EQ(tokensOf("Shader = \"my shaders/a b{}.shader\";"),
              (V{"Shader", "=", "my shaders/a b{}.shader", ";"}));
    // An unclosed quote ends at the line break, or at the end of the text and never past it.
    EXPECT_EQ(tokensOf("\"open\nnext"), (V{"open", "next"}));
    EXPECT_EQ(tokensOf("x \"open to the end"), (V{"x", "open to the end"}));
}

TEST(Tokenizer, TokensAreCutAt127CharactersAndTheCursorPassesThemWhole)
{
    // The 73 characters beyond the limit are discarded, not returned as a second token.
    std::string text = std::string(200, 'q') + " next";
    Tokenizer t(text.c_str(), kFormatDelimiters);
    EXPECT_EQ(std::string(t.currentToken()), std::string(127, 'q'));
    t.getNextToken();
    EXPECT_STREQ(t.currentToken(), "next");

    // The cursor must also pass the three cut characters and the closing quote; a quote left
    // behind would open a new quoted token and swallow " after".
    std::string quoted = "\"" + std::string(130, 'w') + "\" after";
    Tokenizer q(quoted.c_str(), kFormatDelimiters);
    EXPECT_EQ(std::string(q.currentToken()), std::string(127, 'w'));
    q.getNextToken();
    EXPECT_STREQ(q.currentToken(), "after");
}

TEST(Tokenizer, LineBreaksCountOnceForEachStyle)
{
    struct Case
    {
        const char* text;
        int lineOfB;
    };
    const Case cases[] = {{"a\r\nb", 2},   {"a\rb", 2},     {"a\nb", 2},
                          {"a\n\r\nb", 3}, {"a\r\r\nb", 3}, {"a\n\n\nb", 4}};
    for (const Case& c : cases)
    {
        Tokenizer t(c.text, kFormatDelimiters);
        ASSERT_TRUE(t.checkToken("a"));
        EXPECT_STREQ(t.currentToken(), "b");
        EXPECT_EQ(t.line(), c.lineOfB) << testing::PrintToString(std::string(c.text));
    }
}

TEST(Tokenizer, KeywordsMatchInAnyCase)
{
    Tokenizer t("PiPeLiNe pipeline", kFormatDelimiters);
    EXPECT_TRUE(t.checkToken("pipeline", true));
    EXPECT_STREQ(t.currentToken(), "PiPeLiNe"); // peeking does not advance
    EXPECT_TRUE(t.checkToken("PIPELINE"));
    // The whole token must match: neither a longer nor a shorter keyword does. Both misses leave
    // the second "pipeline" current for the list lookup below.
    EXPECT_FALSE(t.checkToken("pipelines"));
    EXPECT_FALSE(t.checkToken("pipelin"));
    // The list ends with a null pointer, and the result is the index of the matching entry, or -1
    // for none.
    const char* list[] = {"setup", "PIPELINE", nullptr};
    EXPECT_EQ(t.checkTokens(list), 1);
    EXPECT_TRUE(t.atEnd());
    EXPECT_EQ(t.checkTokens(list), -1);
}

TEST(Tokenizer, CheckTokensKeepsWhatMatchedBeforeTheFirstMismatch)
{
    Tokenizer t("maxSamples 4", kFormatDelimiters);
    // "maxSamples" matches and is consumed before "4" fails against "=", and the tokenizer does
    // not go back. A caller that tries another form afterwards starts from "4".
    EXPECT_FALSE(t.checkTokens("maxSamples", "="));
    EXPECT_STREQ(t.currentToken(), "4");

    Tokenizer three("a = b", kFormatDelimiters);
    EXPECT_TRUE(three.checkTokens("A", "=", "B"));
    EXPECT_TRUE(three.atEnd());

    // Each starting value differs from the one in the text, so a call that returns true without
    // writing would be noticed.
    int value = -1;
    unsigned count = 9;
    float scale = -1.0f;
    Tokenizer values("size = 12 count = 3 scale = -2.5e1 other = 1", kFormatDelimiters);
    EXPECT_TRUE(values.checkInt("SIZE", value));
    EXPECT_TRUE(values.checkUInt("count", count));
    EXPECT_TRUE(values.checkFloat("scale", scale));
    // The current token is "other", so nothing is consumed and value keeps the 12 read earlier.
    EXPECT_FALSE(values.checkInt("size", value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(count, 3u);
    EXPECT_FLOAT_EQ(scale, -25.0f);
    EXPECT_STREQ(values.currentToken(), "other");
}

TEST(Tokenizer, ValuesThatDoNotFitTheirCharactersGiveTheDefaultAndStayUnread)
{
    // The order of calls matters: three getters refuse "abc" in turn, and getToken has to consume
    // it before -17 can be read.
    Tokenizer t("abc -17 1.25 TRUE False maybe", kFormatDelimiters);
    EXPECT_EQ(t.getInt(7), 7);
    EXPECT_STREQ(t.currentToken(), "abc");
    EXPECT_FLOAT_EQ(t.getFloat(2.0f), 2.0f);
    EXPECT_TRUE(t.getBool(true));
    EXPECT_STREQ(t.currentToken(), "abc");
    EXPECT_STREQ(t.getToken(nullptr), "abc");
    EXPECT_STREQ(t.previousToken(), "abc");
    EXPECT_EQ(t.getInt(0), -17);
    EXPECT_FLOAT_EQ(t.getFloat(0.0f), 1.25f);
    // Each default is the opposite of the word in the text, so the result can only come from
    // parsing "TRUE" and "False".
    EXPECT_TRUE(t.getBool(false));
    EXPECT_FALSE(t.getBool(true));
    // "maybe" has letters outside true/false: unread, default given.
    EXPECT_TRUE(t.getBool(true));
    EXPECT_STREQ(t.currentToken(), "maybe");
    // At the end every value is its default.
    t.getNextToken();
    EXPECT_EQ(t.getInt(5), 5);
    // Past the end getToken gives an empty string even though the default passed is null.
    EXPECT_STREQ(t.getToken(nullptr), "");
}

TEST(Tokenizer, IdentifiersAreCheckedAndConsumedEitherWay)
{
    // "9x" fails for its leading digit and "a-b" for the minus, which is not a delimiter and so
    // stays inside the token. Both are consumed while the default is returned, unlike with the
    // number getters.
    Tokenizer t("9x _ok9 a-b ok", kFormatDelimiters);
    EXPECT_STREQ(t.getIdentifier("none"), "none");
    EXPECT_STREQ(t.currentToken(), "_ok9");
    EXPECT_STREQ(t.getIdentifier("none"), "_ok9");
    EXPECT_STREQ(t.getIdentifier("none"), "none"); // a-b
    EXPECT_STREQ(t.getIdentifier("none"), "ok");
    EXPECT_TRUE(t.atEnd());
}

TEST(Tokenizer, SeekCharCountsTheLinesItPasses)
{
    const char* text = "one\ntwo\r\nthree;rest";
    Tokenizer t(text, kFormatDelimiters);
    // The cursor stops on the character found, not after it, and the "\n" and "\r\n" passed on the
    // way bring the count to 3. A failed search leaves the cursor on the terminator.
    EXPECT_TRUE(t.seekChar(";"));
    EXPECT_EQ(*t.cursor(), ';');
    EXPECT_EQ(t.line(), 3);
    EXPECT_FALSE(t.seekChar("#"));
    EXPECT_EQ(*t.cursor(), '\0');
}

TEST(Strws, SkipsSpacesAndTheControlBlanks)
{
    // Only leading blanks are skipped; the one between x and y stays.
    EXPECT_STREQ(r3dBgfx::strws(" \t\n\v\f\r x y"), "x y");
    EXPECT_STREQ(r3dBgfx::strws(""), "");
}
