/*
 * Feeds short texts to json_doc's in-place parser and compares the json_node tree, or the error's
 * message, position and line, with fixed expectations. The helper struct copies a text into a
 * writable buffer, parses it on construction and keeps buffer, document and root together, because
 * node texts point into that buffer. Later tests call the layers beneath directly: the parse of
 * zero-terminated text, the range-based number conversions and the block allocator. The last two
 * tests repeat number reading under a decimal-comma locale and on four threads at once.
 */
#include "Core/files/block_allocator.h"
#include "Core/files/json_doc.h"
#include "Core/files/json_node.h"
#include "Core/files/json_parse.h"

#include "Support/CommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace
{

/// A parse of a text, with the buffer it points into. The buffer holds exactly the text's bytes,
/// without a terminator, as a loaded file would.
struct sParse
{
    // Parsing happens in the body, after the members exist, and the explicit size is the parser's
    // only sign of where the input ends.
    explicit sParse(const std::string& text) : buffer(text.begin(), text.end())
    {
        root = doc.parse_buffer_inplace(buffer.data(), static_cast<unsigned>(buffer.size()));
    }
    /// Offset of the error position in the buffer; −1 without one.
    long errorOffset() const { return doc.error_pos() ? doc.error_pos() - buffer.data() : -1; }
    // A null description becomes an empty string, so comparing with "" checks that no error was
    // set.
    std::string error() const { return doc.error_desc() ? doc.error_desc() : ""; }

    // The parser writes into these bytes and nodes point at them, so the vector must not be
    // resized while root is in use. Being declared first, it is also destroyed last.
    std::vector<char> buffer;
    json_doc doc;
    json_node root;
};

// Follows the sibling chain until a node converts to false. The names are copied into strings, in
// source order, and an unnamed array element would add an empty one.
std::vector<std::string> childNames(json_node node)
{
    std::vector<std::string> names;
    for (json_node c = node.first_child(); c; c = c.next_sibling())
        names.emplace_back(c.name());
    return names;
}

} // namespace

TEST(JsonReader, ReadsTheRelaxedDialect)
{
    // The raw literal hands backslashes to the parser untouched. Members here are separated by a
    // comma, by a line break alone or by both, and = and : are used interchangeably.
    sParse p(R"(// vehicle list
{
    /* the first car,
       with a comment over two lines */
    name = "Rusty",
    speed: 12.5,
    "gears" = [1, 2, -3],
    _tag_2 = null,
    armed: true, ghost = false
    script = @"say "hi" \n
done"@
    parts: { wheel: { "size": 0.7 } }
})");
    ASSERT_TRUE(p.root) << p.error() << " at line " << p.doc.error_line();
    EXPECT_EQ(p.root.type(), JSON_OBJECT);
    // A comment taken for content, or a missed separator, would show up here as an extra, missing
    // or misplaced name.
    EXPECT_EQ(childNames(p.root), (std::vector<std::string>{"name", "speed", "gears", "_tag_2", "armed",
                                                            "ghost", "script", "parts"}));
    EXPECT_STREQ(p.root.child("name").text(), "Rusty");
    EXPECT_EQ(p.root.child("speed").type(), JSON_FLOAT);
    EXPECT_STREQ(p.root.child("speed").text(), "12.5");

    const json_node gears = p.root.child("gears");
    EXPECT_EQ(gears.type(), JSON_ARRAY);
    // Positions count from zero, so index 2 is the third element, -3. Past the end (3) or below
    // zero (-1), the lookup gives an empty node, not a failure.
    EXPECT_EQ(gears.child(2).value_int(0), -3);
    EXPECT_EQ(gears.child(2).type(), JSON_INT);
    EXPECT_STREQ(gears.child(0).name(), "");
    EXPECT_FALSE(gears.child(3));
    EXPECT_FALSE(gears.child(-1));
    EXPECT_EQ(gears.child(1).parent().value(), gears.value());

    EXPECT_EQ(p.root.child("_tag_2").type(), JSON_NULL);
    EXPECT_STREQ(p.root.child("_tag_2").text(), "null");
    EXPECT_TRUE(p.root.child("armed").value_bool());
    EXPECT_FALSE(p.root.child("ghost").value_bool());
    EXPECT_EQ(p.root.child("ghost").type(), JSON_BOOL);
    // Between @" and "@ nothing is decoded: the backslash and n stay two characters, the inner
    // quotes need no escape, and the real line break is kept as a line feed.
    EXPECT_STREQ(p.root.child("script").text(), "say \"hi\" \\n\ndone");
    EXPECT_FLOAT_EQ(p.root.child("parts").child("wheel").child("size").value_float(0), 0.7f);
}

TEST(JsonReader, SeparatorsAndNameForms)
{
    // Separators may be missing or repeated: in the last text the stray commas and the colon are
    // skipped, which leaves the name "a" followed by the value 5.
    for (const char* text : {"{a = 5}", "{\"a\": 5}", "{a:5}", "{a\t=\n5}", "{\"a\"5}", "{,\"a\",:,5,}"})
    {
        sParse p(text);
        ASSERT_TRUE(p.root) << text << ": " << p.error();
        const json_node a = p.root.child("a");
        EXPECT_EQ(a.type(), JSON_INT) << text;
        EXPECT_STREQ(a.text(), "5") << text;
        // Without this check, a stray separator that produced an additional member would go
        // unnoticed.
        EXPECT_FALSE(a.next_sibling()) << text;
    }
    // Two strings back to back need no separator either: the first fills the name position, so the
    // second can only be its value.
    sParse strings(R"({"a""b"})");
    ASSERT_TRUE(strings.root);
    EXPECT_STREQ(strings.root.child("a").text(), "b");

    // Words that read as literals elsewhere are names in name position.
    sParse words("{true = 1, null: false}");
    ASSERT_TRUE(words.root) << words.error();
    EXPECT_EQ(words.root.child("true").value_int(0), 1);
    EXPECT_EQ(words.root.child("null").type(), JSON_BOOL);
}

TEST(JsonReader, TheLastByteMayCloseTheRoot)
{
    // Most inputs elsewhere end with further bytes after the root; here the closing bracket is
    // often the very last byte. "[1,2}" closes with the wrong kind and "[[1]" closes only the
    // inner array, and both count as unclosed.
    const struct
    {
        const char* text;
        bool parses;
    } cases[] = {
        {"{\"a\":1}", true},         {"{\"a\":1}\n", true}, {"[1,2.5]", true},   {"[true]", true},
        {"{\"a\":{\"b\":7}}", true}, {"[1,2}", false},      {"{\"a\":1", false}, {"[[1]", false},
        {"[\"x\"]", true},
    };
    for (const auto& c : cases)
    {
        sParse p(c.text);
        EXPECT_EQ(static_cast<bool>(p.root), c.parses) << c.text;
        if (!c.parses)
        {
            // A wrong bracket on the final byte gets this message, whereas the same mistake
            // followed by a line feed is reported as a mismatch in ErrorsNameTheirPlaceAndLine.
            EXPECT_EQ(p.error(), "Not all objects/arrays have been properly closed") << c.text;
        }
    }

    // A number right before the last byte ends where the input ends.
    sParse p("[1,2.5]");
    ASSERT_TRUE(p.root);
    // The text starts at offset 3 and is three characters long, so its terminator sits at offset
    // 6, where the closing bracket stood. The parser must therefore have handled the bracket
    // before overwriting it.
    EXPECT_STREQ(p.root.child(1).text(), "2.5");
    EXPECT_EQ(p.root.child(1).text(), p.buffer.data() + 3);
}

TEST(JsonReader, NumbersStayTextUntilRead)
{
    // The kind is fixed by how the value is written, while conversion waits for the value_ calls.
    // An exponent makes a float even of a whole number: 1e3 is JSON_FLOAT, yet reads as the int
    // 1000.
    sParse p(R"({i: -7, e: 1e3, f: 1.5, t: 2.9, n: -2.9, s: "42", fs: "3.25", b: true, big: 99999999999,
                 huge: 1e30, x: "trueish", X: "TRUE", o: {}})");
    ASSERT_TRUE(p.root) << p.error();
    const json_node r = p.root;
    EXPECT_EQ(r.child("i").type(), JSON_INT);
    EXPECT_EQ(r.child("e").type(), JSON_FLOAT);
    EXPECT_EQ(r.child("f").type(), JSON_FLOAT);
    // Conversion to int drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2, where
    // rounding down would give -3.
    EXPECT_EQ(r.child("t").value_int(0), 2);
    EXPECT_EQ(r.child("n").value_int(0), -2);
    EXPECT_EQ(r.child("e").value_int(0), 1000);
    // Strings are converted like numbers, so a quoted "42" is usable as an int and the fallback
    // argument is not returned.
    EXPECT_EQ(r.child("s").value_int(0), 42);
    EXPECT_FLOAT_EQ(r.child("i").value_float(0), -7.0f);
    EXPECT_FLOAT_EQ(r.child("fs").value_float(0), 3.25f);
    EXPECT_EQ(r.child("b").value_int(5), 5); // not a number kind
    EXPECT_FLOAT_EQ(r.child("b").value_float(0.5f), 0.5f);
    EXPECT_EQ(r.child("o").value_int(9), 9);
    EXPECT_EQ(r.child("missing").value_int(9), 9);
    EXPECT_FLOAT_EQ(r.child("missing").value_float(-1.0f), -1.0f);
    EXPECT_EQ(r.child("big").value_int(0), INT32_MAX);  // clamped, not undefined
    EXPECT_EQ(r.child("huge").value_int(0), INT32_MAX); // a float beyond int, too

    // Truth comes from the text, not from a numeric value: "trueish" is true although it is longer
    // than the word, "TRUE" fails on case, and the nonzero -7 is false.
    EXPECT_TRUE(r.child("x").value_bool());
    EXPECT_FALSE(r.child("X").value_bool());
    EXPECT_FALSE(r.child("i").value_bool());
    EXPECT_FALSE(r.child("missing").value_bool());
    EXPECT_STREQ(r.child("missing").text(), "");
}

TEST(JsonReader, StringEscapes)
{
    // The escapes reach the parser undecoded because the literal is raw. Both cases of hex digits
    // occur, and the last element carries its non-ASCII letter as plain bytes that must pass
    // through unchanged.
    sParse p(R"(["a\"b", "\\\/", "\b\f\n\r\t", "\u0041", "\u00e9", "\u20AC", "caf\u00E9!", "ü raw"])");
    ASSERT_TRUE(p.root) << p.error();
    // Code points come out as UTF-8. For U+00E9 the upper bits, 0xE9 >> 6 = 3, give 0xC3 and the
    // lower six, 0x29, give 0xA9; U+20AC needs three bytes.
    const char* expected[] = {"a\"b",     "\\/",          "\b\f\n\r\t",   "A",
                              "\xC3\xA9", "\xE2\x82\xAC", "caf\xC3\xA9!", "\xC3\xBC raw"};
    // The bound is written by hand, so it has to grow together with the input text and the
    // expected list.
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(p.root.child(i).text(), expected[i]) << i;
}

TEST(JsonReader, VerbatimStrings)
{
    // A quote ends the string only when an at sign follows, so the one after "quote" is content.
    // Raw tabs and line feeds are accepted here, though ordinary strings reject them, and the form
    // also works as a name.
    sParse p("{a = @\"quote \" back \\ line\nbreak\ttab\"@, b = @\"\"@, @\"key\"@: 1, c @ = 2}");
    ASSERT_TRUE(p.root) << p.error();
    EXPECT_STREQ(p.root.child("a").text(), "quote \" back \\ line\nbreak\ttab");
    EXPECT_STREQ(p.root.child("b").text(), "");
    EXPECT_EQ(p.root.child("key").value_int(0), 1);
    EXPECT_EQ(p.root.child("c").value_int(0), 2); // a lone at sign is skipped

    // The opening quote and the text's own at sign together look like the closing pair. Taking
    // them as such would end the string at once and leave home"@ behind as stray input.
    sParse at(R"({a = @"@home"@})"); // a text that begins with an at sign reads as written
    ASSERT_TRUE(at.root) << at.error();
    EXPECT_STREQ(at.root.child("a").text(), "@home");

    // The string swallows the rest of the input, so the failure is reported as an unclosed root
    // and not as a string error.
    sParse open("{a = @\"runs on\n");
    EXPECT_FALSE(open.root);
    EXPECT_EQ(open.error(), "Not all objects/arrays have been properly closed");
}

TEST(JsonReader, ErrorsNameTheirPlaceAndLine)
{
    // Each text ends in a line feed, so that no error sits on the byte the parse gives up.
    const struct
    {
        const char* text;
        const char* message;
        // Zero-based byte offset, not always of the offending byte. A second root is marked one
        // past its opening bracket (9, with the brace at 8). A bad escape or control character is
        // marked at the string's first character (7, with the backslash at 8), but a bad code
        // point at its backslash. An unclosed root is marked at the input's last byte.
        long offset;
        int line;
    } cases[] = {
        {"{\"a\":1} {}\n", "Second root. Only one root allowed", 9, 1},
        {"[1]\n[2]\n", "Second root. Only one root allowed", 5, 2},
        {"{\"a\" #}\n", "Unexpected character", 5, 1},
        {"/x\n", "Invalid comment?", 0, 1},
        {"[1] ,\n", "Unexpected character", 4, 1},
        {"[1] :\n", "Unexpected character", 4, 1},
        {"[1 : 2]\n", "Unexpected character", 3, 1},
        {"\"a\"\n", "Unexpected character", 0, 1},
        {"5\n", "Unexpected character", 0, 1},
        {"true\n", "Unexpected character", 0, 1},
        {"[+1]\n", "Unexpected character", 1, 1},
        {"['a']\n", "Unexpected character", 1, 1},
        {"[.5]\n", "Unexpected character", 1, 1},
        {"[abc]\n", "Unexpected character", 1, 1},
        {"{\"a\": tru }\n", "Unknown identifier", 6, 1},
        {"[nil]\n", "Unknown identifier", 1, 1},
        {"{ab-c: 1}\n", "Unexpected character at the end of name", 3, 1},
        {"{ab\n", "Unexpected character at the end of name", 3, 1}, // the final line feed gave way
        {"{ab\n\n", "Not all objects/arrays have been properly closed", 4, 2},
        {"{\"a\": \"x\\qy\"}\n", "Unrecognized escape sequence", 7, 1},
        {"{\"a\": \"xy\\u12G4\"}\n", "Bad unicode codepoint", 9, 1},
        {"{\"a\": \"x\ty\"}\n", "Control characters not allowed in strings", 7, 1},
        {"{\"a\": \"x\ny\"}\n", "Control characters not allowed in strings", 7, 1},
        {"{5}\n", "int/float value cannot be a 'name' inside an object", 1, 1},
        {"{\"a\": [1, 2}\n", "Mismatch closing brace/bracket", 11, 1},
        {"[1]]\n", "Mismatch closing brace/bracket", 3, 1},
        {"{\"a\": 1\n", "Not all objects/arrays have been properly closed", 7, 1},
        {"{/* never closed \n\n", "Not all objects/arrays have been properly closed", 18, 2},
    };
    for (const auto& c : cases)
    {
        sParse p(c.text);
        // No partial tree is handed out, even where a complete root was read before the error, as
        // in the first two cases.
        EXPECT_FALSE(p.root) << c.text;
        EXPECT_EQ(p.error(), c.message) << c.text;
        EXPECT_EQ(p.errorOffset(), c.offset) << c.text;
        EXPECT_EQ(p.doc.error_line(), c.line) << c.text;
    }
}

TEST(JsonReader, ErrorLineCountsOnlyRawLineFeeds)
{
    // Escaped \n inside strings are no lines; line feeds the parse overwrites (after a number, a
    // name or a literal) still are.
    const char* texts[] = {
        "{\"a\": \"x\\ny\\nz\",\n \"b\": 1,\n #\n}",
        "{\"a\": 1\n, \"b\": 2\n #}",
        "{a\n=1\n#}",
        "[true\n,false\n#]",
        "{a = @\"x\ny\"@ #}\n\n",
        "/* a\n b */ [1,\n #]",
    };
    // Each entry is one plus the raw line feeds before the #. In the first text the two escaped
    // ones inside the string are left out and the two real ones give 3; in the fifth, the break
    // inside the verbatim string counts and gives 2.
    const int lines[] = {3, 3, 3, 3, 2, 3};
    for (int i = 0; i < 6; ++i)
    {
        sParse p(texts[i]);
        EXPECT_EQ(p.error(), "Unexpected character") << texts[i];
        EXPECT_EQ(p.doc.error_line(), lines[i]) << texts[i];
    }
}

TEST(JsonReader, EmptyInputsGiveNoRootAndNoError)
{
    // Input without a value is not an error, so a caller must test the root and not just the
    // error. For the empty text the vector is empty too, and its data() may be null.
    for (const char* text : {"", " \n\t ", "// only a comment", "/* a */ /* b */\n"})
    {
        sParse p(text);
        EXPECT_FALSE(p.root) << '"' << text << '"';
        EXPECT_EQ(p.error(), "") << '"' << text << '"';
        EXPECT_EQ(p.doc.error_line(), 0);
    }
    // An error from an earlier parse does not linger in the document.
    std::string bad = "{5}\n", good = "[1]";
    // One document serves both parses. The strings are declared before it and so outlive it, and
    // they are writable because parsing changes them.
    json_doc doc;
    EXPECT_FALSE(doc.parse_buffer_inplace(bad.data(), static_cast<unsigned>(bad.size())));
    EXPECT_TRUE(doc.parse_buffer_inplace(good.data(), static_cast<unsigned>(good.size())));
    EXPECT_EQ(doc.error_desc(), nullptr);
    EXPECT_EQ(doc.error_pos(), nullptr);
}

TEST(JsonReader, ChildrenByNameAndPosition)
{
    sParse p("{sound: {file: a}, sound: {file: b}, other: 1, sound: {file: c}}");
    // Unquoted values are not allowed: "a" is a letter outside name position.
    EXPECT_FALSE(p.root);
    sParse q(R"({sound: {file: "a"}, sound: {file: "b"}, other: 1, sound: {file: "c"}})");
    ASSERT_TRUE(q.root) << q.error();
    std::string files;
    // Both lookups filter by name: child finds the first match and next_sibling skips "other" on
    // its way to the third, so the loop collects a, b and c.
    for (json_node s = q.root.child("sound"); s; s = s.next_sibling("sound"))
        files += s.child("file").text();
    EXPECT_EQ(files, "abc");
    // Position counts all members whatever their name, so index 2 is "other", after two of the
    // three "sound" entries.
    EXPECT_EQ(q.root.child(2).value_int(0), 1);
    EXPECT_FALSE(q.root.child("Sound")); // names compare byte for byte

    // Navigating from an empty node gives another empty node and value reads give the fallback.
    // That is why chained lookups need no check after each step.
    const json_node none;
    EXPECT_FALSE(none.child(0));
    EXPECT_FALSE(none.child("a"));
    EXPECT_FALSE(none.next_sibling("a"));
    EXPECT_FALSE(none.first_child());
    EXPECT_EQ(none.type(), JSON_NULL);
    EXPECT_EQ(none.value_int(3), 3);
}

TEST(JsonReader, ZeroTerminatedTextMustCloseItsRoot)
{
    // An array, not a pointer to the literal: the parser writes into its input, and string
    // literals must not be modified.
    char closed[] = "{\"a\": [1, 2]}";
    block_allocator allocator(64);
    // The outputs are optional. This call passes null for them, and the failing one below asks
    // only for message and line.
    json_value* root = json_parse(closed, nullptr, nullptr, nullptr, &allocator);
    ASSERT_TRUE(root);
    EXPECT_EQ(json_node(root).child("a").child(1).value_int(0), 2);

    char open[] = "{\"a\": 1";
    const char* message = nullptr;
    int line = 0;
    EXPECT_FALSE(json_parse(open, nullptr, &message, &line, &allocator));
    EXPECT_STREQ(message, "Not all objects/arrays have been properly closed");
    EXPECT_EQ(line, 1);
}

TEST(JsonReader, RangeConversions)
{
    // The conversion returns a pointer to the first character it did not use, so the count is that
    // pointer minus the start: "123x" gives 123 and 3. A lone sign uses nothing.
    const struct
    {
        const char* text;
        int value;
        int consumed;
    } ints[] = {{"123x", 123, 3}, {"-45", -45, 3}, {"+7", 7, 2}, {"x1", 0, 0}, {"-", 0, 0}, {"0012", 12, 4}};
    for (const auto& c : ints)
    {
        std::string s = c.text;
        // Starting from -1 shows that the output is written even if nothing converts: "x1" must
        // turn it into 0.
        int value = -1;
        EXPECT_EQ(atoi(s.data(), s.data() + s.size(), &value) - s.data(), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
    // The range's end is respected even where the text goes on.
    std::string digits = "98765";
    int cut = 0;
    atoi(digits.data(), digits.data() + 2, &cut);
    EXPECT_EQ(cut, 98);

    // An incomplete exponent is left unread: "3e" yields 3 and stops before the e. The function
    // accepts more than the parser does, since ".5" converts here while "[.5]" is a parse error.
    const struct
    {
        const char* text;
        float value;
        int consumed;
    } floats[] = {{"1.5", 1.5f, 3}, {"-2.25e2,", -225.0f, 7}, {"3e", 3.0f, 1},
                  {".5", 0.5f, 2},  {"7.", 7.0f, 2},          {"1E-2", 0.01f, 4},
                  {"x", 0.0f, 0},   {"-.", 0.0f, 0},          {"12.5e+1]", 125.0f, 7}};
    for (const auto& c : floats)
    {
        std::string s = c.text;
        float value = -1;
        EXPECT_EQ(atof(s.data(), s.data() + s.size(), &value) - s.data(), c.consumed) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }

    // Digits of either case are accepted. "12G4" stops after two with 0x12, so a caller that needs
    // four digits can detect the bad one from the returned position.
    const struct
    {
        const char* text;
        unsigned value;
        int consumed;
    } hex[] = {{"00e9", 0xE9, 4}, {"FfFf", 0xFFFF, 4}, {"12G4", 0x12, 2}, {"g", 0, 0}};
    for (const auto& c : hex)
    {
        std::string s = c.text;
        unsigned value = 1;
        EXPECT_EQ(hatoui(s.data(), s.data() + s.size(), &value) - s.data(), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(JsonReader, BlockAllocatorChainsBlocks)
{
    // A hundred requests of 24 bytes come to at least 2400, far more than one block of 256 holds,
    // so the allocator must add blocks along the way.
    block_allocator allocator(256);
    std::vector<char*> small;
    for (int i = 0; i < 100; ++i)
    {
        char* p = static_cast<char*>(allocator.malloc(24));
        ASSERT_TRUE(p);
        // Each result must suit any standard type, although 24 need not be a multiple of that
        // alignment.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignof(std::max_align_t), 0u);
        std::memset(p, i, 24); // writable, and overlapping no other allocation (checked below)
        small.push_back(p);
    }
    char* big = static_cast<char*>(allocator.malloc(5000)); // larger than a block
    ASSERT_TRUE(big);
    std::memset(big, 0xAB, 5000);
    // Read back only after all the writes, including the large one. The last byte of each piece is
    // where an overlap with a following piece would show.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(small[i][23], static_cast<char>(i));

    block_allocator other(1024);
    // The filled blocks change hands, so the next lines check that both objects still work: one
    // allocates after the swap, the other frees what it received and starts again.
    other.swap(allocator);
    EXPECT_TRUE(other.malloc(10));
    allocator._free();
    EXPECT_TRUE(allocator.malloc(10)); // usable again after freeing everything
    // Rounding a size this close to the maximum up to a multiple of 16 would wrap round to zero.
    // The request has to fail instead of returning a tiny piece.
    EXPECT_FALSE(allocator.malloc(SIZE_MAX - 8));
}

TEST(JsonReader, NumbersReadTheSameUnderADecimalCommaLocale)
{
    testsupport::CommaLocale locale(LC_ALL); // the Java VM may switch to one that writes 1,5
    ASSERT_TRUE(locale.active());
    // strtod stops at the point when the locale expects a comma, which gives 1. Without this check
    // the test would also pass under an ordinary locale and prove nothing.
    EXPECT_EQ(std::strtod("1.5", nullptr), 1.0); // the locale is really in force

    // Covers three routes to a conversion: a float literal, a number inside a string, and an
    // exponent form read as an int.
    sParse p(R"({f: 1.5, s: "2.75", i: 1e1})");
    ASSERT_TRUE(p.root);
    EXPECT_FLOAT_EQ(p.root.child("f").value_float(0), 1.5f);
    EXPECT_FLOAT_EQ(p.root.child("s").value_float(0), 2.75f);
    EXPECT_EQ(p.root.child("i").value_int(0), 10);
    std::string range = "3.5";
    float value = 0;
    atof(range.data(), range.data() + range.size(), &value);
    EXPECT_FLOAT_EQ(value, 3.5f);
}

TEST(JsonReaderThreaded, ParsesOnSeveralThreadsAtOnce)
{
    // Each parse owns its document and buffer; the number conversions share only the "C" locale,
    // made on first use, which the threads race to create here.
    const std::string text = R"({speed: 12.5, gears: [1, 2, 3], name: "caf\u00e9"})";
    std::vector<std::thread> threads;
    // One counter per thread, allocated up front. Each thread increments only its own element, so
    // no lock is needed.
    std::vector<int> good(4, 0);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int i = 0; i < 200; ++i)
                {
                    // A fresh copy per pass, because parsing changes the buffer while the shared
                    // text must stay read-only.
                    sParse p(text);
                    // Results are counted here and asserted after the join. Comparing floats with
                    // == is sound because 12.5 has an exact binary form.
                    if (p.root && p.root.child("speed").value_float(0) == 12.5f &&
                        p.root.child("gears").child(2).value_int(0) == 3 &&
                        std::strcmp(p.root.child("name").text(), "caf\xC3\xA9") == 0)
                        ++good[t];
                }
            });
    // The join must come before the counters are read, otherwise the comparison would race with
    // the increments.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(good, std::vector<int>(4, 200));
}
