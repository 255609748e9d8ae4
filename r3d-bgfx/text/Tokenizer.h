#pragma once

// Texts pass through removeComments and preprocess before they are tokenized.
#include "r3d-bgfx/text/Preprocessor.h"

namespace r3dBgfx
{

/// Delimiters of the renderer's text formats (pipelines, shaders, materials, models).
inline constexpr const char* kFormatDelimiters = " \t\n\r{}()[]<>=,;|";

/// Reads tokens from a caller-owned, zero-terminated text; the text must outlive the tokenizer.
/// A token is a run of characters up to a delimiter, a single delimiter character, or the text
/// between double quotes. Keywords compare without regard to ASCII case. An empty current token
/// means the end of the text. The tokenizer never fails: a value that does not fit leaves the
/// default in place and the token unread, so the caller's next check fails with its own message.
class Tokenizer
{
public:
    static constexpr int kTokenSize = 128; ///< Buffer size; a token keeps at most 127 characters.

    Tokenizer(const char* text, const char* delimiters);

    void getNextToken();

    /// True when the current token equals s ignoring case; then advances unless peekOnly.
    bool checkToken(const char* s, bool peekOnly = false);
    /// Index of the first entry of the null-terminated list that checkToken accepts, or -1.
    int checkTokens(const char** list, bool peekOnly = false);
    /// checkToken of each in turn, stopping at the first that fails; matched ones stay consumed.
    bool checkTokens(const char* a, const char* b);
    bool checkTokens(const char* a, const char* b, const char* c);

    /// name "=" value: stores the value when both name and "=" match.
    bool checkInt(const char* name, int& value);
    bool checkUInt(const char* name, unsigned& value);
    bool checkFloat(const char* name, float& value);

    /// Returns the current token and advances when allowed is null or holds all its characters;
    /// otherwise returns an empty string and stays.
    const char* getToken(const char* allowed);
    int getInt(int defaultValue);
    float getFloat(float defaultValue);
    bool getBool(bool defaultValue);
    /// The current token when it is a C identifier, else defaultValue; advances in both cases.
    const char* getIdentifier(const char* defaultValue);

    /// Moves to the first character in set (or to the end), counting lines; true when found.
    bool seekChar(const char* set);
    /// Counts a line break under the cursor; "\r\n" counts once.
    void checkLineChange();

    const char* currentToken() const { return mToken; }
    const char* previousToken() const { return mPrevToken; }
    bool atEnd() const { return mToken[0] == '\0'; }
    int line() const { return mLine; }
    const char* cursor() const { return mCursor; }

private:
    char mToken[kTokenSize] = {};     ///< Current token; empty at the end of the text.
    char mPrevToken[kTokenSize] = {}; ///< Copy handed out by the get operations.
    const char* mCursor = nullptr;    ///< Next unread character of the text.
    const char* mDelimiters = "";     ///< Zero-terminated set of delimiter characters.
    int mLine = 1;                    ///< Line of the cursor, from 1.
};

} // namespace r3dBgfx
