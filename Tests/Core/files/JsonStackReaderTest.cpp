/*
 * Parses small texts with JsonDoc and inspects the JsonValue tree directly through its tag,
 * number, string, key, first and next fields. The helper struct owns a zero-terminated copy of the
 * text and stores the error code returned by parse, so a test can compare that code and the stop
 * position. The cases cover the accepted dialect, the nesting limit, the error codes with their
 * texts, numbers outside the range of double, and reuse of a document.
 */
#include "Core/files/JsonDoc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

/// A parse of a text held in a writable buffer of its own.
struct sStackParse
{
    explicit sStackParse(const std::string& text) : buffer(text.begin(), text.end())
    {
        // Unlike the other reader's parse, this one receives no length, so the zero marks the end.
        // It must be appended before data() is taken, since growing the vector may move its bytes.
        buffer.push_back(0);
        error = doc.parse(buffer.data());
    }
    long stopOffset() const { return doc.errorPos() - buffer.data(); }

    std::vector<char> buffer;
    JsonDoc doc;
    int error;
};

// Children form a singly linked list that ends in null, the same for arrays and objects; an empty
// container gives 0.
int countChildren(const JsonValue* v)
{
    int n = 0;
    for (const JsonValue* c = v->first; c; c = c->next)
        ++n;
    return n;
}

} // namespace

TEST(JsonStackReader, ReadsTheDialectWithDecodedNumbers)
{
    // The trailing commas are deliberate and must not add children: [1, 2, 3,] has three.
    sStackParse p(R"(// header
{
    name = "Rusty \"R\" \u00e9\ud83d\ude00",
    speed: 12.5, mass = -1e3, zero: 0,
    /* nested */ gears: [1, 2, 3,],
    script = @"raw "text" \n"@,
    flags: {on: true, off: false, none: null,},
})");
    ASSERT_EQ(p.error, eJsonError::Ok) << jsonStrError(p.error) << " at " << p.stopOffset();
    const JsonValue& root = p.doc.root();
    EXPECT_EQ(root.tag, eJsonTag::Object);
    ASSERT_TRUE(root.child("name"));
    EXPECT_STREQ(root.child("name")->string, "Rusty \"R\" \xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_DOUBLE_EQ(root.child("speed")->number, 12.5);
    EXPECT_DOUBLE_EQ(root.child("mass")->number, -1000.0);
    EXPECT_EQ(root.child("zero")->tag, eJsonTag::Number);
    const JsonValue* gears = root.child("gears");
    ASSERT_TRUE(gears);
    EXPECT_EQ(gears->tag, eJsonTag::Array);
    EXPECT_EQ(countChildren(gears), 3);
    EXPECT_DOUBLE_EQ(gears->first->next->next->number, 3.0);
    // Array elements have a null key, so it must be checked before it is used as a string.
    EXPECT_EQ(gears->first->key, nullptr);
    EXPECT_STREQ(root.child("script")->string, "raw \"text\" \\n");
    const JsonValue* flags = root.child("flags");
    EXPECT_EQ(flags->child("on")->tag, eJsonTag::True);
    EXPECT_EQ(flags->child("off")->tag, eJsonTag::False);
    EXPECT_EQ(flags->child("none")->tag, eJsonTag::Null);
    EXPECT_EQ(flags->child("missing"), nullptr);
    EXPECT_EQ(gears->child("x"), nullptr); // arrays have no members
}

TEST(JsonStackReader, UnnamedMembersAndTopLevelValues)
{
    // An array or object without a name inside an object is given the key "noid", and two may
    // share it. A bare number in that place is an InvalidKey error instead.
    sStackParse p(R"({ [1, 2], "a": 1, {b: 2} })");
    ASSERT_EQ(p.error, eJsonError::Ok) << jsonStrError(p.error);
    const JsonValue* first = p.doc.root().first;
    EXPECT_STREQ(first->key, "noid");
    EXPECT_EQ(first->tag, eJsonTag::Array);
    EXPECT_STREQ(first->next->next->key, "noid");
    EXPECT_DOUBLE_EQ(first->next->next->child("b")->number, 2.0);

    // A lone number or word is a valid document here, whereas json_doc rejects "5" as an
    // unexpected character.
    sStackParse number(" 42 // the answer\n");
    ASSERT_EQ(number.error, eJsonError::Ok);
    EXPECT_EQ(number.doc.root().tag, eJsonTag::Number);
    EXPECT_DOUBLE_EQ(number.doc.root().number, 42.0);
    sStackParse word("true");
    ASSERT_EQ(word.error, eJsonError::Ok);
    EXPECT_EQ(word.doc.root().tag, eJsonTag::True);
}

TEST(JsonStackReader, NestingStopsAtItsLimit)
{
    // The limit is inclusive: exactly kJsonMaxDepth open brackets parse. With one more, the parse
    // stops at offset kJsonMaxDepth, which, counting from zero, is the first bracket too many.
    const std::string deepest = std::string(kJsonMaxDepth, '[') + std::string(kJsonMaxDepth, ']');
    EXPECT_EQ(sStackParse(deepest).error, eJsonError::Ok);
    const std::string tooDeep = std::string(kJsonMaxDepth + 1, '[') + std::string(kJsonMaxDepth + 1, ']');
    const sStackParse p(tooDeep);
    EXPECT_EQ(p.error, eJsonError::StackOverflow);
    EXPECT_EQ(p.stopOffset(), kJsonMaxDepth);
}

TEST(JsonStackReader, ErrorsAreNumbered)
{
    const struct
    {
        const char* text;
        int error;
        // Where parsing stopped, as a zero-based offset. Unfinished input stops at its end (7 for
        // the second text), "[1.]" at the number's start, and a bad escape at its backslash.
        // "[01x]" stops at 3, on the x, so the leading zero is not what fails. After "a": a
        // closing ] is a mismatch, but a closing } is an unexpected character.
        long stop;
    } cases[] = {
        {"", eJsonError::BreakingBad, 0},
        {"{\"a\": 1", eJsonError::BreakingBad, 7},
        {"[1, 2 /* open", eJsonError::BreakingBad, 13},
        {"[01x]", eJsonError::BadNumber, 3},
        {"[-]", eJsonError::BadNumber, 1},
        {"[1.]", eJsonError::BadNumber, 1},
        {"[1e+]", eJsonError::BadNumber, 1},
        {"[\"a\\q\"]", eJsonError::BadString, 3},
        {"[\"abc", eJsonError::BadString, 5},
        {"[\"a\tb\"]", eJsonError::BadString, 3},
        {"[\"\\uD800x\"]", eJsonError::BadString, 2},
        {"[\"\\uDC00\"]", eJsonError::BadString, 2},
        {"[@\"abc]", eJsonError::BadString, 1},
        {"[tru]", eJsonError::BadIdentifier, 1},
        {"[nullx]", eJsonError::BadIdentifier, 1},
        {"]", eJsonError::StackUnderflow, 0},
        {"[1}", eJsonError::MismatchBracket, 2},
        {"{\"a\": 1]", eJsonError::MismatchBracket, 7},
        {"{]", eJsonError::MismatchBracket, 1},
        {"{\"a\": ]", eJsonError::MismatchBracket, 6},
        {"[1 2]", eJsonError::UnexpectedCharacter, 3},
        {"{\"a\" 1}", eJsonError::UnexpectedCharacter, 5},
        {"{\"a\": }", eJsonError::UnexpectedCharacter, 6},
        {"[1] x", eJsonError::UnexpectedCharacter, 4},
        {"#", eJsonError::UnexpectedCharacter, 0},
        {"[/x]", eJsonError::UnexpectedCharacter, 1},
        {"[@x]", eJsonError::UnexpectedCharacter, 1},
        {"{1: 2}", eJsonError::InvalidKey, 1},
        {"{-1: 2}", eJsonError::InvalidKey, 1},
        {"{ab-c: 1}", eJsonError::InvalidId, 3},
    };
    for (const auto& c : cases)
    {
        const sStackParse p(c.text);
        EXPECT_EQ(p.error, c.error) << c.text << ": " << jsonStrError(p.error);
        EXPECT_EQ(p.stopOffset(), c.stop) << c.text;
    }
}

TEST(JsonStackReader, ErrorTexts)
{
    // A text's position in this list is its error code, so the order matters.
    const char* texts[] = {"ok",
                           "bad number",
                           "bad string",
                           "bad identifier",
                           "stack overflow",
                           "stack underflow",
                           "mismatch bracket",
                           "unexpected character",
                           "invalid key",
                           "invalid id",
                           "breaking bad"};
    for (int i = 0; i <= 10; ++i)
        EXPECT_STREQ(jsonStrError(i), texts[i]) << i;
    EXPECT_STREQ(jsonStrError(11), "unknown");
    EXPECT_STREQ(jsonStrError(-1), "unknown");
}

TEST(JsonStackReader, NumbersBeyondDoubleAndReparse)
{
    // Out-of-range numbers are no error: too large becomes infinity with its sign kept, and too
    // small becomes zero.
    sStackParse p("[1e999, -1e999, 1e-999, 0.1]");
    ASSERT_EQ(p.error, eJsonError::Ok);
    const JsonValue* v = p.doc.root().first;
    EXPECT_EQ(v->number, HUGE_VAL);
    EXPECT_EQ(v->next->number, -HUGE_VAL);
    EXPECT_EQ(v->next->next->number, 0.0);
    EXPECT_DOUBLE_EQ(v->next->next->next->number, 0.1);

    // A document parsed twice holds only the second text's values.
    std::string first = "{\"a\": [1, 2, 3]}", second = "[true]";
    JsonDoc doc;
    ASSERT_EQ(doc.parse(first.data()), eJsonError::Ok);
    ASSERT_EQ(doc.parse(second.data()), eJsonError::Ok);
    EXPECT_EQ(doc.root().tag, eJsonTag::Array);
    // The first root had a single child as well, so the Array tag above is what shows that the
    // root was replaced.
    EXPECT_EQ(countChildren(&doc.root()), 1);
    EXPECT_EQ(doc.root().key, nullptr);
}
