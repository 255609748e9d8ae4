/*
 * Turns a writable buffer into a tree of json_value nodes in one pass; names and texts stay in the
 * buffer, where delimiters become terminators. json_parse sets up a cJsonParser, whose run loop
 * skips whitespace and lets step choose a reader by the current byte. The readers share the
 * cursor, the innermost open container and the pending name, which the next value or container
 * takes. A failure is recorded by fail and travels back to run as false, which ends the parse with
 * null. The range conversions at the end use none of this state.
 */
#include "Core/files/json_parse.h"

#include "Core/files/block_allocator.h"
#include "Core/files/json_number.h"

#include <cstring>
#include <string>

namespace
{

// json_parse hands these out as bare pointers, so they must outlive the parser; string literals
// do.
constexpr const char* kInvalidComment = "Invalid comment?";
constexpr const char* kSecondRoot = "Second root. Only one root allowed";
constexpr const char* kMismatch = "Mismatch closing brace/bracket";
constexpr const char* kUnexpected = "Unexpected character";
constexpr const char* kBadNameEnd = "Unexpected character at the end of name";
constexpr const char* kBadUnicode = "Bad unicode codepoint";
constexpr const char* kBadEscape = "Unrecognized escape sequence";
constexpr const char* kControlChar = "Control characters not allowed in strings";
constexpr const char* kNumberAsName = "int/float value cannot be a 'name' inside an object";
constexpr const char* kUnknownIdentifier = "Unknown identifier";
constexpr const char* kNotClosed = "Not all objects/arrays have been properly closed";
constexpr const char* kOutOfMemory = "Out of memory";

constexpr int kUnicodeDigits = 4;
constexpr unsigned char kFirstPrintable = 0x20;

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}

/// Writes a code point below 0x10000 as one to three bytes of UTF-8; returns the byte after them.
char* writeUtf8(char* out, unsigned cp)
{
    // U+00E9 becomes C3 A9 and U+20AC becomes E2 82 AC. Three bytes at most always fit in the six
    // characters of the escape they replace.
    if (cp < 0x80)
        *out++ = static_cast<char>(cp);
    else if (cp < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

/// One pass over a buffer. The cursor never passes mEnd, which holds the terminator; line feeds are
/// counted as the cursor passes them, because the parse overwrites some of them with terminators.
class cJsonParser
{
public:
    // Needs a size of at least 1, which json_parse ensures. The last byte is saved by the
    // initialisers, before the body overwrites it; finish needs it to recognise a root bracket
    // that was lost this way.
    cJsonParser(char* buffer, unsigned size, block_allocator* allocator)
        : mIt(buffer), mEnd(buffer + size - 1), mLastByte(buffer[size - 1]), mAllocator(allocator)
    {
        *mEnd = 0;
    }

    json_value* run();

    char* mErrorPos = nullptr;
    // Also the sign of failure: json_parse reports an error only when this is set.
    const char* mErrorText = nullptr;
    int mErrorLine = 0;

private:
    bool step();
    json_value* finish();
    bool fail(char* at, const char* text);

    void skipWhitespace();
    bool skipComment();
    bool open(json_type type);
    bool close(char* at);
    bool readQuoted();
    bool readVerbatim();
    bool readName();
    bool readNumber();
    bool readLiteral();
    /// Ends a number or word at p: the delimiter becomes the terminator, closing its container first
    /// when it is a bracket; nothing is consumed at the end of the input.
    bool endWordAt(char* p);
    /// A string is the pending name when an object waits for one, otherwise a value.
    bool takeString(char* text);
    bool addValue(json_type type, char* text);

    char* mIt;
    char* const mEnd;
    const char mLastByte;
    block_allocator* const mAllocator;
    // Stays set after the root is closed, which is how open notices a second one.
    json_value* mRoot = nullptr;
    json_value* mTop = nullptr; ///< The innermost open container.
    // Set by takeString or readName, taken by open or addValue, and dropped by close.
    char* mName = nullptr;      ///< The pending member name.
    int mLines = 0;             ///< Line feeds passed so far.
};

json_value* cJsonParser::run()
{
    for (;;)
    {
        skipWhitespace();
        // The end is judged by position, so a zero byte met here before mEnd goes to step and
        // fails as an unexpected character.
        if (mIt >= mEnd)
            return finish();
        if (!step())
            return nullptr;
    }
}

// Handles one token. On true the cursor has moved forward, so the loop in run ends; on false, fail
// has recorded the error.
bool cJsonParser::step()
{
    const char c = *mIt;
    switch (c)
    {
    case '/':
        return skipComment();
    case '{':
        return open(JSON_OBJECT);
    case '[':
        return open(JSON_ARRAY);
    case '}':
    case ']':
        // close leaves the cursor alone because endWordAt also calls it and moves the cursor by
        // itself.
        if (!close(mIt))
            return false;
        ++mIt;
        return true;
    // Commas inside a container are skipped without any state, so "[1,,2]" and "[1 2]" both give
    // two elements.
    case ',':
        if (!mTop)
            return fail(mIt, kUnexpected);
        ++mIt;
        return true;
    // The separator is only skipped too; what ties a value to its name is mName. It arrives here
    // after a quoted name, or after an unquoted one followed by whitespace.
    case ':':
    case '=':
        if (!mTop || mTop->type != JSON_OBJECT)
            return fail(mIt, kUnexpected);
        ++mIt;
        return true;
    case '"':
        // Values need an open container, so the root can only be an object or an array.
        return mTop ? readQuoted() : fail(mIt, kUnexpected);
    case '@':
        // Looking one byte ahead is within the buffer, since the cursor is below mEnd here and
        // mEnd is readable.
        if (mIt[1] != '"')
        {
            ++mIt; // a lone at sign means nothing
            return true;
        }
        return mTop ? readVerbatim() : fail(mIt, kUnexpected);
    default:
        break;
    }
    // Must come before the literal test: in an object with no name pending, true is a member name,
    // as in "{true: 1}". Once a name is pending, the same word falls through to readLiteral.
    if (mTop && mTop->type == JSON_OBJECT && !mName && (isLetter(c) || c == '_'))
        return readName();
    if (c == '-' || isDigit(c))
        return mTop ? readNumber() : fail(mIt, kUnexpected);
    if (c == 't' || c == 'f' || c == 'n')
        return mTop ? readLiteral() : fail(mIt, kUnexpected);
    return fail(mIt, kUnexpected);
}

json_value* cJsonParser::finish()
{
    // Everything is closed, or nothing was opened and mRoot is still null.
    if (!mTop)
        return mRoot;
    // The last byte gave way to the terminator; when it was the root's closing bracket the root is whole.
    const char rootCloser = mRoot->type == JSON_OBJECT ? '}' : ']';
    // Only one byte was given up, so only the root may still be open. For "{"a":{}" the lost
    // bracket belonged to the inner object, mTop is not the root, and the parse fails.
    if (mTop == mRoot && mLastByte == rootCloser)
        return mRoot;
    fail(mEnd, kNotClosed);
    return nullptr;
}

// Returns false so that callers can return its result directly. The line comes from mLines, so it
// is right only if every reader counts the line feeds it passes or overwrites.
bool cJsonParser::fail(char* at, const char* text)
{
    mErrorPos = at;
    mErrorText = text;
    mErrorLine = 1 + mLines;
    return false;
}

void cJsonParser::skipWhitespace()
{
    while (mIt < mEnd && isWhitespace(*mIt))
    {
        if (*mIt == '\n')
            ++mLines;
        ++mIt;
    }
}

bool cJsonParser::skipComment()
{
    char* p = mIt + 1;
    if (*p == '*')
    {
        for (p += 1; p < mEnd; ++p)
        {
            if (*p == '*' && p[1] == '/')
            {
                mIt = p + 2;
                return true;
            }
            if (*p == '\n')
                ++mLines;
        }
        // A block comment without an end takes the rest of the input and is no error by itself;
        // finish still checks for open containers.
        mIt = mEnd;
        return true;
    }
    if (*p == '/')
    {
        // Stops on the line break without passing it, which leaves the counting to skipWhitespace.
        while (p < mEnd && *p != '\n' && *p != '\r')
            ++p;
        mIt = p;
        return true;
    }
    return fail(mIt, kInvalidComment);
}

bool cJsonParser::open(json_type type)
{
    if (!mTop && mRoot)
        return fail(mIt + 1, kSecondRoot);
    json_value* node = json_alloc(mAllocator);
    if (!node)
        return fail(mIt, kOutOfMemory);
    node->type = type;
    // Handing the name over now leaves none pending inside the new container, so the first string
    // of a new object is read as a name and not as a value.
    node->name = mName;
    mName = nullptr;
    if (mTop)
        json_append(mTop, node);
    else
        mRoot = node;
    mTop = node;
    ++mIt;
    return true;
}

bool cJsonParser::close(char* at)
{
    const json_type kind = *at == '}' ? JSON_OBJECT : JSON_ARRAY;
    if (!mTop || mTop->type != kind)
        return fail(at, kMismatch);
    // Closing the root leaves mTop null, after which step refuses values and commas.
    mTop = mTop->parent;
    mName = nullptr; // a name left without a value belongs to the closed container
    return true;
}

bool cJsonParser::readQuoted()
{
    // Unescaping happens in place with two cursors. Each escape is longer than what it writes, so
    // out never overtakes in and no unread byte is lost.
    char* const text = mIt + 1;
    char* in = text;
    char* out = text;
    while (in < mEnd && *in != '"')
    {
        // The cast keeps bytes of 0x80 and above, as in UTF-8 text, from comparing as negative
        // where char is signed.
        if (static_cast<unsigned char>(*in) < kFirstPrintable)
            return fail(text, kControlChar);
        if (*in != '\\')
        {
            *out++ = *in++;
            continue;
        }
        // If the backslash is the last character of the input, in[1] is the terminator and the
        // default case rejects it.
        switch (in[1])
        {
        case '"':
        case '/':
        case '\\':
            *out++ = in[1];
            break;
        case 'b':
            *out++ = '\b';
            break;
        case 'f':
            *out++ = '\f';
            break;
        case 'n':
            *out++ = '\n';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case 'u':
        {
            // The terminator at mEnd is no hex digit, so this stops before the end of the input.
            for (int i = 0; i < kUnicodeDigits; ++i)
                if (!isHexDigit(in[2 + i]))
                    return fail(in, kBadUnicode);
            unsigned cp = 0;
            hatoui(in + 2, in + 2 + kUnicodeDigits, &cp);
            // Four hex digits give at most 0xFFFF, which is within the range writeUtf8 handles.
            out = writeUtf8(out, cp);
            in += 2 + kUnicodeDigits;
            continue;
        }
        default:
            return fail(text, kBadEscape);
        }
        in += 2;
    }
    // Without a closing quote the string runs to the end of the input.
    mIt = in < mEnd ? in + 1 : mEnd;
    *out = 0;
    return takeString(text);
}

bool cJsonParser::readVerbatim()
{
    char* const text = mIt + 2;
    for (char* p = text; p < mEnd; ++p)
    {
        // Only a quote followed directly by an at sign ends the text; other quotes and backslashes
        // stay as written, so @"a\b"c"@ yields a\b"c.
        if (*p == '"' && p[1] == '@')
        {
            *p = 0;
            mIt = p + 2;
            return takeString(text);
        }
        // Unlike quoted strings, verbatim text may span lines, so they are counted here.
        if (*p == '\n')
            ++mLines;
    }
    mIt = mEnd; // no closing pair: the text runs to the end of the input
    return takeString(text);
}

bool cJsonParser::readName()
{
    char* const name = mIt;
    char* p = mIt;
    while (p < mEnd && isNameChar(*p))
        ++p;
    // The byte after the name is about to be overwritten, so it must be one that can be lost:
    // whitespace or a separator. A name that runs into the terminator at mEnd fails here.
    if (!(isWhitespace(*p) || *p == ':' || *p == '='))
        return fail(p, kBadNameEnd);
    // Counted now because the line feed is replaced by the terminator and skipWhitespace will not
    // see it.
    if (*p == '\n')
        ++mLines;
    *p = 0;
    mIt = p + 1;
    skipWhitespace();
    mName = name;
    return true;
}

bool cJsonParser::readNumber()
{
    // In an object a number must follow a name; in an array it needs none.
    if (mTop->type == JSON_OBJECT && !mName)
        return fail(mIt, kNumberAsName);
    char* const text = mIt;
    char* p = mIt;
    bool isFloat = false;
    // Only delimits and classifies the text: -12 is an int, 1e3 and 0.5 are floats. Conversion
    // waits until json_node is asked for a value.
    while (p < mEnd && !isWhitespace(*p) && *p != ',' && *p != ']' && *p != '}')
    {
        if (*p == '.' || *p == 'e' || *p == 'E')
            isFloat = true;
        ++p;
    }
    // The value must be linked before endWordAt runs, because a bracket right after it closes the
    // container and changes mTop. In "[1]" the 1 joins the array first, then the bracket closes it
    // and becomes the terminator.
    if (!addValue(isFloat ? JSON_FLOAT : JSON_INT, text))
        return false;
    return endWordAt(p);
}

bool cJsonParser::readLiteral()
{
    static const struct
    {
        const char* word;
        json_type type;
    } kLiterals[] = {{"true", JSON_BOOL}, {"false", JSON_BOOL}, {"null", JSON_NULL}};
    for (const auto& literal : kLiterals)
    {
        const size_t length = std::strlen(literal.word);
        // The length test comes first so that memcmp cannot read past the buffer.
        if (static_cast<size_t>(mEnd - mIt) >= length && std::memcmp(mIt, literal.word, length) == 0)
        {
            char* const text = mIt;
            if (!addValue(literal.type, text))
                return false;
            return endWordAt(text + length);
        }
    }
    return fail(mIt, kUnknownIdentifier);
}

bool cJsonParser::endWordAt(char* p)
{
    // The terminator at mEnd already ends the word.
    if (p >= mEnd)
    {
        mIt = mEnd;
        return true;
    }
    // The bracket must be acted on before it is overwritten; afterwards step could no longer see
    // it, and the container would stay open.
    if (*p == '}' || *p == ']')
    {
        if (!close(p))
            return false;
    }
    else if (*p == '\n')
        ++mLines;
    *p = 0;
    mIt = p + 1;
    return true;
}

bool cJsonParser::takeString(char* text)
{
    // An array never waits for a name, so its strings go straight to addValue. An empty string
    // still counts as a pending name, since the test is on the pointer.
    if (mTop->type == JSON_OBJECT && !mName)
    {
        mName = text;
        return true;
    }
    return addValue(JSON_STRING, text);
}

bool cJsonParser::addValue(json_type type, char* text)
{
    json_value* node = json_alloc(mAllocator);
    if (!node)
        return fail(text, kOutOfMemory);
    node->type = type;
    node->text = text;
    node->name = mName;
    mName = nullptr;
    // Callers make sure that a container is open, as json_append needs a parent.
    json_append(mTop, node);
    return true;
}

} // namespace

json_value* json_alloc(block_allocator* allocator)
{
    void* space = allocator->malloc(sizeof(json_value));
    if (!space)
        return nullptr;
    // Zeroing stands in for a constructor: null links let json_append treat the node as childless,
    // and a null name or text means there is none.
    std::memset(space, 0, sizeof(json_value));
    return static_cast<json_value*>(space);
}

// last_child makes each append constant in time and keeps file order. The child must be freshly
// allocated or unlinked, since its own next_sibling is left as it is.
void json_append(json_value* parent, json_value* child)
{
    child->parent = parent;
    if (parent->last_child)
        parent->last_child->next_sibling = child;
    else
        parent->first_child = child;
    parent->last_child = child;
}

json_value* json_parse(char* buffer, unsigned size, char** errorPos, const char** errorText, int* errorLine,
                       block_allocator* allocator)
{
    if (size == 0)
        return nullptr;
    cJsonParser parser(buffer, size, allocator);
    json_value* root = parser.run();
    // A null root without error text means that nothing but whitespace and comments was found; the
    // error outputs then keep what the caller put there.
    if (!root && parser.mErrorText)
    {
        if (errorPos)
            *errorPos = parser.mErrorPos;
        if (errorText)
            *errorText = parser.mErrorText;
        if (errorLine)
            *errorLine = parser.mErrorLine;
    }
    return root;
}

json_value* json_parse(char* text, char** errorPos, const char** errorText, int* errorLine,
                       block_allocator* allocator)
{
    const size_t length = std::strlen(text);
    // The terminator itself is the last byte, so nothing of the text is given up.
    return json_parse(text, static_cast<unsigned>(length + 1), errorPos, errorText, errorLine, allocator);
}

char* atoi(char* first, char* last, int* out)
{
    char* p = first;
    const bool negative = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+'))
        ++p;
    // Returning first tells the caller that no number was read, which the 0 in out alone cannot. A
    // lone sign ends here too, while "-12x" gives -12 and stops at the x.
    if (p == last || !isDigit(*p))
    {
        *out = 0;
        return first;
    }
    // Unsigned arithmetic wraps where a signed sum would be undefined.
    unsigned value = 0;
    for (; p < last && isDigit(*p); ++p)
        value = value * 10u + static_cast<unsigned>(*p - '0');
    *out = static_cast<int>(negative ? 0u - value : value);
    return p;
}

char* atof(char* first, char* last, float* out)
{
    char* p = first;
    if (p < last && (*p == '-' || *p == '+'))
        ++p;
    char* const mantissa = p;
    while (p < last && isDigit(*p))
        ++p;
    // Digits on either side of the point are enough: "5." and ".5" are numbers, "." is not.
    bool digits = p > mantissa;
    if (p < last && *p == '.')
    {
        char* const fraction = ++p;
        while (p < last && isDigit(*p))
            ++p;
        digits = digits || p > fraction;
    }
    if (!digits)
    {
        *out = 0.0f;
        return first;
    }
    if (p < last && (*p == 'e' || *p == 'E'))
    {
        char* q = p + 1;
        if (q < last && (*q == '-' || *q == '+'))
            ++q;
        // The exponent is taken only if it has a digit; "2e+" gives 2 and stops at the e.
        if (q < last && isDigit(*q))
        {
            while (q < last && isDigit(*q))
                ++q;
            p = q;
        }
    }
    // The range is not terminated, so the converter gets a terminated copy of exactly the number.
    const std::string number(first, p);
    *out = static_cast<float>(json_strtod(number.c_str(), nullptr));
    return p;
}

char* hatoui(char* first, char* last, unsigned* out)
{
    unsigned value = 0;
    char* p = first;
    // Without any digit the result is 0 and first is returned; beyond eight digits only the low 32
    // bits remain.
    for (; p < last && isHexDigit(*p); ++p)
    {
        const char c = *p;
        // Setting bit 0x20 turns an upper-case letter into lower case, so B and b both give 1 + 10
        // = 11.
        const unsigned digit = isDigit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        value = (value << 4) | digit;
    }
    *out = value;
    return p;
}
