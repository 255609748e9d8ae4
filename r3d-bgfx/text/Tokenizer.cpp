/*
 * Splits a text into tokens and reads typed values from them, keeping one token read ahead. The
 * constructor fetches the first; the check and get operations test that current token and call
 * getNextToken once they accept it. Keywords are matched in place, while values are first copied
 * to mPrevToken, because fetching the next token overwrites mToken.
 */
#include "r3d-bgfx/text/Tokenizer.h"

#include <cstdlib>
#include <cstring>

namespace r3dBgfx
{

namespace
{

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        if (lowerAscii(*a) != lowerAscii(*b))
            return false;
    }
    // Equal only when both strings end together: "tex" against "texture" stops with the terminator
    // against 't' and is refused.
    return *a == *b;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isIdentifier(const char* s)
{
    if (!isLetter(s[0]) && s[0] != '_')
        return false;
    for (++s; *s; ++s)
    {
        if (!isLetter(*s) && !isDigit(*s) && *s != '_')
            return false;
    }
    return true;
}

// strchr would also find the terminator, which must never count as a member of a set.
bool inSet(const char* set, char c)
{
    return c != '\0' && std::strchr(set, c) != nullptr;
}

} // namespace

Tokenizer::Tokenizer(const char* text, const char* delimiters)
    : mCursor(text ? text : ""), mDelimiters(delimiters ? delimiters : "")
{
    getNextToken();
}

void Tokenizer::getNextToken()
{
    // Leading breaks are skipped here, not after the previous token, so until then line() normally
    // still names the line of the current token.
    while (*mCursor == ' ' || *mCursor == '\t' || *mCursor == '\n' || *mCursor == '\r')
    {
        checkLineChange();
        ++mCursor;
    }

    const char* begin = mCursor;
    const char* end = mCursor;
    if (*mCursor == '"')
    {
        begin = ++mCursor;
        seekChar("\"\n\r");
        end = mCursor;
        if (*mCursor != '\0')
        {
            // A quote left open at a line break still ends the line it is on.
            checkLineChange();
            ++mCursor;
        }
    }
    else
    {
        seekChar(mDelimiters);
        end = mCursor;
        // A delimiter in first place gives an empty run, so it becomes a token of its own and the
        // cursor moves on: with '=' in the set, "a=5" reads as "a", "=", "5".
        if (end == begin && *mCursor != '\0')
            end = ++mCursor;
    }

    // Only the copy is cut to 127 characters; the cursor is already past the whole token, so its
    // tail does not turn up as another token.
    size_t length = size_t(end - begin);
    if (length > kTokenSize - 1)
        length = kTokenSize - 1;
    std::memcpy(mToken, begin, length);
    mToken[length] = '\0';
}

bool Tokenizer::checkToken(const char* s, bool peekOnly)
{
    if (!equalsIgnoringCase(mToken, s))
        return false;
    if (!peekOnly)
        getNextToken();
    return true;
}

int Tokenizer::checkTokens(const char** list, bool peekOnly)
{
    for (int i = 0; list[i]; ++i)
    {
        if (checkToken(list[i], peekOnly))
            return i;
    }
    return -1;
}

bool Tokenizer::checkTokens(const char* a, const char* b)
{
    return checkToken(a) && checkToken(b);
}

bool Tokenizer::checkTokens(const char* a, const char* b, const char* c)
{
    return checkToken(a) && checkToken(b) && checkToken(c);
}

bool Tokenizer::checkInt(const char* name, int& value)
{
    if (!checkTokens(name, "="))
        return false;
    // A value that is no integer, as in "size = big", stores 0 and still returns true; "big" stays
    // current for the caller's next check.
    value = getInt(0);
    return true;
}

bool Tokenizer::checkUInt(const char* name, unsigned& value)
{
    if (!checkTokens(name, "="))
        return false;
    value = unsigned(getInt(0));
    return true;
}

bool Tokenizer::checkFloat(const char* name, float& value)
{
    if (!checkTokens(name, "="))
        return false;
    value = getFloat(0.0f);
    return true;
}

const char* Tokenizer::getToken(const char* allowed)
{
    if (allowed)
    {
        for (const char* c = mToken; *c; ++c)
        {
            if (!std::strchr(allowed, *c))
                return "";
        }
    }
    // The result points into mPrevToken, so its text holds until the next accepted get operation;
    // a caller that needs it longer must copy it.
    std::memcpy(mPrevToken, mToken, sizeof(mToken));
    getNextToken();
    return mPrevToken;
}

int Tokenizer::getInt(int defaultValue)
{
    // The filter makes "12.5" and "12px" give defaultValue, where atoi alone would read 12.
    const char* token = getToken("+-0123456789");
    return token[0] ? std::atoi(token) : defaultValue;
}

float Tokenizer::getFloat(float defaultValue)
{
    const char* token = getToken("+-0123456789.eE");
    return token[0] ? float(std::strtod(token, nullptr)) : defaultValue;
}

bool Tokenizer::getBool(bool defaultValue)
{
    const char* token = getToken("truefalsTRUEFALS");
    if (equalsIgnoringCase(token, "true"))
        return true;
    if (equalsIgnoringCase(token, "false"))
        return false;
    return defaultValue;
}

const char* Tokenizer::getIdentifier(const char* defaultValue)
{
    if (!isIdentifier(mToken))
    {
        getNextToken();
        return defaultValue;
    }
    std::memcpy(mPrevToken, mToken, sizeof(mToken));
    getNextToken();
    return mPrevToken;
}

bool Tokenizer::seekChar(const char* set)
{
    while (*mCursor != '\0' && !inSet(set, *mCursor))
    {
        // May step from the '\r' to the '\n' of a pair; the increment below then passes the '\n',
        // so the pair counts once.
        checkLineChange();
        ++mCursor;
    }
    return *mCursor != '\0';
}

void Tokenizer::checkLineChange()
{
    if (*mCursor == '\n')
    {
        ++mLine;
    }
    else if (*mCursor == '\r')
    {
        ++mLine;
        if (mCursor[1] == '\n')
            ++mCursor;
    }
}

} // namespace r3dBgfx
