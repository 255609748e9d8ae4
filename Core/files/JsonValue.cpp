/*
 * Parses JSON text into a tree of linked values without recursion, decoding strings inside the
 * text buffer itself. run() skips whitespace and hands control to step(), which picks a handler by
 * mExpect, the state that says what may come next. The handlers read a token, link new values into
 * the innermost open container through place(), and set the next state. A key is read before its
 * value, so mKey carries it from keyStep() or readName() to place(). The first error ends the
 * parse, with mP as the stop position.
 */
#include "Core/files/JsonValue.h"

#include "Core/files/JsonAllocator.h"
#include "Core/files/json_number.h"

#include <charconv>
#include <cstring>
#include <new>
#include <string>

// Keys of unnamed members point straight at this literal through a const_cast, so nothing may
// write through JsonValue::key.
const char* const gJsonNoKey = "noid";

namespace
{

// Past the listed errors: a value that could not be allocated (its text is "unknown").
constexpr int kAllocationFailure = 11;

const char* const kErrorTexts[] = {"ok",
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

bool isSpace(char c)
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
bool isNameChar(char c)
{
    return isLetter(c) || isDigit(c) || c == '_';
}
/// What may follow a number or a word.
bool isDelimiter(char c)
{
    return c == 0 || isSpace(c) || c == ',' || c == ']' || c == '}' || c == '/';
}
int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Four hexadecimal digits at p; -1 when they are not all there.
long readHex4(const char* p)
{
    // Stops at the first character that is no digit, the terminator included, so a text cut short
    // is not read past its end. "00e9" gives 233.
    long value = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int digit = hexValue(p[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

char* writeUtf8(char* out, unsigned long cp)
{
    if (cp < 0x80)
        *out++ = static_cast<char>(cp);
    else if (cp < 0x800)
    {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else if (cp < 0x10000)
    {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    else
    {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

/// What the parser waits for next in the innermost container (or at the top).
enum class eExpect
{
    Value,     ///< a value (or, in an array, its closing bracket)
    Key,       ///< a member's key (or the object's closing brace)
    Separator, ///< ":" or "=" after a key
    Comma,     ///< "," or the closing bracket after a value
    Done,      ///< the top value is complete
};

struct sFrame
{
    JsonValue* container;
    JsonValue* last; ///< The container's last child so far.
};

/// An explicit stack instead of recursion, so hostile nesting cannot exhaust the thread's stack.
class cJsonStackParser
{
public:
    cJsonStackParser(char* text, JsonValue* root, JsonAllocator& allocator)
        : mP(text), mRoot(root), mAllocator(allocator)
    {
    }

    int run(char** end);

private:
    int step();
    int skipComment();
    int keyStep(char c);
    int valueStep(char c);
    int commaStep(char c);
    int open(eJsonTag::Enum tag);
    int close(char c);
    /// Places a finished scalar or a new container in its parent (or as the root).
    int place(JsonValue*& value);
    void completed();
    int readQuoted(char*& text);
    int readVerbatim(char*& text);
    int readNumber(double& number);
    int readWord();
    int readName();

    bool inObject() const { return mDepth > 0 && mStack[mDepth - 1].container->tag == eJsonTag::Object; }

    char* mP;
    JsonValue* const mRoot;
    JsonAllocator& mAllocator;
    sFrame mStack[kJsonMaxDepth];
    int mDepth = 0;
    eExpect mExpect = eExpect::Value;
    char* mKey = nullptr; ///< The key of the member being read.
};

int cJsonStackParser::run(char** end)
{
    int error = eJsonError::Ok;
    for (;;)
    {
        while (isSpace(*mP))
            ++mP;
        if (*mP == 0)
        {
            // Running out of text is fine only once the top value is complete; an empty text
            // therefore gives BreakingBad.
            error = mExpect == eExpect::Done ? int(eJsonError::Ok) : int(eJsonError::BreakingBad);
            break;
        }
        error = step();
        if (error != eJsonError::Ok)
            break;
    }
    if (end)
        *end = mP;
    return error;
}

int cJsonStackParser::step()
{
    const char c = *mP;
    // The handlers consume strings whole, so a slash seen here lies outside them and can only
    // start a comment, whatever the state. mExpect stays as it was.
    if (c == '/')
        return skipComment();
    switch (mExpect)
    {
    case eExpect::Key:
        return keyStep(c);
    case eExpect::Separator:
        if (c != ':' && c != '=')
            return eJsonError::UnexpectedCharacter;
        ++mP;
        mExpect = eExpect::Value;
        return eJsonError::Ok;
    case eExpect::Value:
        return valueStep(c);
    case eExpect::Comma:
        return commaStep(c);
    case eExpect::Done:
        break;
    }
    return eJsonError::UnexpectedCharacter; // something after the complete value
}

int cJsonStackParser::skipComment()
{
    if (mP[1] == '*')
    {
        const char* close = std::strstr(mP + 2, "*/");
        // An unclosed block comment swallows the rest of the text; run() then judges the end by
        // mExpect.
        mP = close ? const_cast<char*>(close) + 2 : mP + std::strlen(mP);
        return eJsonError::Ok;
    }
    if (mP[1] == '/')
    {
        while (*mP && *mP != '\n' && *mP != '\r')
            ++mP;
        return eJsonError::Ok;
    }
    return eJsonError::UnexpectedCharacter;
}

int cJsonStackParser::keyStep(char c)
{
    // A brace is accepted here both for an empty object and after a trailing comma; a square
    // bracket makes close() report a mismatch.
    if (c == '}' || c == ']')
        return close(c);
    if (c == '"')
    {
        const int error = readQuoted(mKey);
        mExpect = eExpect::Separator;
        return error;
    }
    if (c == '@' && mP[1] == '"')
    {
        const int error = readVerbatim(mKey);
        mExpect = eExpect::Separator;
        return error;
    }
    if (isLetter(c) || c == '_')
        return readName();
    if (c == '{' || c == '[')
    {
        // A container where a key belongs is a member without a name.
        mKey = const_cast<char*>(gJsonNoKey);
        return open(c == '{' ? eJsonTag::Object : eJsonTag::Array);
    }
    if (c == '-' || isDigit(c))
        return eJsonError::InvalidKey;
    return eJsonError::UnexpectedCharacter;
}

int cJsonStackParser::valueStep(char c)
{
    if (c == '{' || c == '[')
        return open(c == '{' ? eJsonTag::Object : eJsonTag::Array);
    if (c == '}' || c == ']')
    {
        // Only an array may close where a value is due: it is empty or had a trailing comma.
        if (mDepth == 0)
            return eJsonError::StackUnderflow;
        // Inside an object this state means a key still lacks its value, so neither bracket may
        // close: {"a":} is an unexpected character, {"a":] a mismatch.
        if (inObject())
            return c == '}' ? int(eJsonError::UnexpectedCharacter) : int(eJsonError::MismatchBracket);
        return close(c);
    }
    JsonValue scalar;
    int error;
    if (c == '"')
    {
        scalar.tag = eJsonTag::String;
        error = readQuoted(scalar.string);
    }
    else if (c == '@' && mP[1] == '"')
    {
        scalar.tag = eJsonTag::String;
        error = readVerbatim(scalar.string);
    }
    else if (c == '-' || isDigit(c))
    {
        scalar.tag = eJsonTag::Number;
        error = readNumber(scalar.number);
    }
    else if (isLetter(c))
    {
        error = readWord();
        if (error == eJsonError::Ok)
            scalar.tag = c == 't' ? eJsonTag::True : c == 'f' ? eJsonTag::False : eJsonTag::Null;
    }
    else
        return eJsonError::UnexpectedCharacter;
    if (error != eJsonError::Ok)
        return error;
    JsonValue* placed = nullptr;
    error = place(placed);
    if (error != eJsonError::Ok)
        return error;
    // The assignment below overwrites the whole node, including the key that place() set. next is
    // still null in a node just placed, so only the key needs saving.
    const char* key = placed->key;
    *placed = scalar;
    placed->key = const_cast<char*>(key);
    completed();
    return eJsonError::Ok;
}

int cJsonStackParser::commaStep(char c)
{
    if (c == ',')
    {
        ++mP;
        // Both states also accept a closing bracket, which is what allows a trailing comma: [1,]
        // has one element.
        mExpect = inObject() ? eExpect::Key : eExpect::Value;
        return eJsonError::Ok;
    }
    if (c == '}' || c == ']')
        return close(c);
    return eJsonError::UnexpectedCharacter;
}

int cJsonStackParser::open(eJsonTag::Enum tag)
{
    // With kJsonMaxDepth at 32, the 33rd nested container fails here, before mStack is written
    // past its end.
    if (mDepth == kJsonMaxDepth)
        return eJsonError::StackOverflow;
    JsonValue* container = nullptr;
    // Placed before the push, while the top frame is still the parent; afterwards the container
    // would be linked into itself.
    const int error = place(container);
    if (error != eJsonError::Ok)
        return error;
    container->tag = tag;
    mStack[mDepth++] = sFrame{container, nullptr};
    mExpect = tag == eJsonTag::Object ? eExpect::Key : eExpect::Value;
    ++mP;
    return eJsonError::Ok;
}

int cJsonStackParser::close(char c)
{
    if (mDepth == 0)
        return eJsonError::StackUnderflow;
    const eJsonTag::Enum wanted = c == '}' ? eJsonTag::Object : eJsonTag::Array;
    if (mStack[mDepth - 1].container->tag != wanted)
        return eJsonError::MismatchBracket;
    // Popped before completed(), which reads mDepth to tell a finished child from the finished top
    // value.
    --mDepth;
    ++mP;
    completed();
    return eJsonError::Ok;
}

int cJsonStackParser::place(JsonValue*& value)
{
    // The top value lives in the caller's JsonValue; only nested ones take allocator space.
    if (mDepth == 0)
    {
        *mRoot = JsonValue();
        value = mRoot;
        return eJsonError::Ok;
    }
    void* space = mAllocator.allocate(sizeof(JsonValue));
    if (!space)
        return kAllocationFailure;
    value = new (space) JsonValue();
    sFrame& frame = mStack[mDepth - 1];
    if (frame.container->tag == eJsonTag::Object)
        value->key = mKey;
    mKey = nullptr;
    if (frame.last)
        frame.last->next = value;
    else
        frame.container->first = value;
    frame.last = value;
    return eJsonError::Ok;
}

void cJsonStackParser::completed()
{
    mExpect = mDepth == 0 ? eExpect::Done : eExpect::Comma;
}

int cJsonStackParser::readQuoted(char*& text)
{
    char* in = mP + 1;
    char* out = in;
    text = in;
    for (;;)
    {
        const char c = *in;
        if (c == '"')
            break;
        // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
        // taken for control characters.
        if (static_cast<unsigned char>(c) < 0x20)
        {
            mP = in; // a control character or the end of the text
            return eJsonError::BadString;
        }
        if (c != '\\')
        {
            *out++ = *in++;
            continue;
        }
        const char e = in[1];
        const char* const kSimple = "\"\\/bfnrt";
        const char* const kMeaning = "\"\\/\b\f\n\r\t";
        // strchr also finds the terminator of kSimple, so a backslash at the very end of the text
        // has to be ruled out first. The position found in kSimple picks the character at the same
        // position in kMeaning.
        if (e != 0 && std::strchr(kSimple, e))
        {
            *out++ = kMeaning[std::strchr(kSimple, e) - kSimple];
            in += 2;
            continue;
        }
        if (e != 'u')
        {
            mP = in;
            return eJsonError::BadString;
        }
        long cp = readHex4(in + 2);
        int consumed = 6;
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            // A high surrogate needs its low half right after it.
            const long low = in[6] == '\\' && in[7] == 'u' ? readHex4(in + 8) : -1;
            cp = low >= 0xDC00 && low <= 0xDFFF ? 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00) : -1;
            consumed = 12;
        }
        else if (cp >= 0xDC00 && cp <= 0xDFFF)
            cp = -1;
        // Negative means bad digits, a broken pair or a lone low half; mP is put on the backslash.
        if (cp < 0)
        {
            mP = in;
            return eJsonError::BadString;
        }
        out = writeUtf8(out, static_cast<unsigned long>(cp));
        in += consumed;
    }
    *out = 0;
    mP = in + 1;
    return eJsonError::Ok;
}

int cJsonStackParser::readVerbatim(char*& text)
{
    // Nothing is decoded; the text runs to the first quote directly followed by an at sign, so
    // @"a"b"@ gives a"b.
    text = mP + 2;
    for (char* p = text; *p; ++p)
        if (*p == '"' && p[1] == '@')
        {
            *p = 0;
            mP = p + 2;
            return eJsonError::Ok;
        }
    return eJsonError::BadString;
}

int cJsonStackParser::readNumber(double& number)
{
    // -?digits(.digits)?([eE][+-]?digits)? and nothing else, so no "inf" or hexadecimal slips through.
    char* p = mP;
    if (*p == '-')
        ++p;
    if (!isDigit(*p))
        return eJsonError::BadNumber;
    while (isDigit(*p))
        ++p;
    if (*p == '.')
    {
        ++p;
        if (!isDigit(*p))
            return eJsonError::BadNumber;
        while (isDigit(*p))
            ++p;
    }
    if (*p == 'e' || *p == 'E')
    {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (!isDigit(*p))
            return eJsonError::BadNumber;
        while (isDigit(*p))
            ++p;
    }
    // 1.5x is refused here with mP on the x; the failures above leave mP at the number's start.
    if (!isDelimiter(*p))
    {
        mP = p;
        return eJsonError::BadNumber;
    }
    const std::from_chars_result result = std::from_chars(mP, p, number);
    // from_chars leaves number untouched when the value does not fit a double, as with 1e999. The
    // copy gives json_strtod a terminated string.
    if (result.ec == std::errc::result_out_of_range)
        number = json_strtod(std::string(mP, p).c_str(), nullptr); // gives ±inf or a value near 0
    mP = p;
    return eJsonError::Ok;
}

int cJsonStackParser::readWord()
{
    static const char* const kWords[] = {"true", "false", "null"};
    for (const char* word : kWords)
    {
        const size_t length = std::strlen(word);
        // The delimiter test keeps truex from passing as true. mP[length] is read only after a
        // match, so it lies within the text or on its terminator.
        if (std::strncmp(mP, word, length) == 0 && isDelimiter(mP[length]))
        {
            mP += length;
            return eJsonError::Ok;
        }
    }
    return eJsonError::BadIdentifier;
}

int cJsonStackParser::readName()
{
    char* p = mP;
    while (isNameChar(*p))
        ++p;
    // The character after the name is about to be replaced by a terminator, so only whitespace or
    // a separator is accepted; a slash or the end of the text gives InvalidId.
    if (!(isSpace(*p) || *p == ':' || *p == '='))
    {
        mP = p;
        return eJsonError::InvalidId;
    }
    mKey = mP;
    // Settled before that character is overwritten: in "a:1" the colon is consumed here, in "a :1"
    // only the space is.
    mExpect = isSpace(*p) ? eExpect::Separator : eExpect::Value; // a ":" or "=" here is the separator
    *p = 0;
    mP = p + 1;
    return eJsonError::Ok;
}

} // namespace

JsonValue* JsonValue::child(const char* name) const
{
    if (tag != eJsonTag::Object || !name)
        return nullptr;
    // A linear search in text order, so the first of several duplicate keys wins.
    for (JsonValue* v = first; v; v = v->next)
        if (v->key && std::strcmp(v->key, name) == 0)
            return v;
    return nullptr;
}

// The parser object lives only for this call; nested values stay in the allocator and strings in
// text, so both must outlive the result. After an error *value may hold the part read so far.
int jsonParse(char* text, char** end, JsonValue* value, JsonAllocator& allocator)
{
    cJsonStackParser parser(text, value, allocator);
    return parser.run(end);
}

const char* jsonStrError(int error)
{
    if (error < 0 || error >= static_cast<int>(sizeof(kErrorTexts) / sizeof(kErrorTexts[0])))
        return "unknown";
    return kErrorTexts[error];
}
