#pragma once

class JsonAllocator;

/// Kinds of value of the stack-based JSON reader.
namespace eJsonTag
{
enum Enum
{
    Number = 0,
    String = 1,
    Array = 2,
    Object = 3,
    True = 4,
    False = 5,
    Null = 6,
};
} // namespace eJsonTag

/// Error numbers of the stack-based JSON reader; jsonStrError gives their texts.
namespace eJsonError
{
enum Enum
{
    Ok = 0,
    BadNumber = 1,
    BadString = 2,
    BadIdentifier = 3,
    StackOverflow = 4,   ///< More than kJsonMaxDepth containers open.
    StackUnderflow = 5,  ///< A closing bracket with nothing open.
    MismatchBracket = 6, ///< A closing bracket of the other kind.
    UnexpectedCharacter = 7,
    InvalidKey = 8,   ///< A number or literal where an object wants a key.
    InvalidId = 9,    ///< An unquoted name not followed by whitespace, ":" or "=".
    BreakingBad = 10, ///< The text ended before its value was complete.
};
} // namespace eJsonError

/// Containers nested deeper than this are refused.
constexpr int kJsonMaxDepth = 32;

/// A member key given to an object's member that came without one (an array or object in key place).
extern const char* const gJsonNoKey;

/// One value of a parse by jsonParse. Strings and keys point into the parsed text.
struct JsonValue
{
    eJsonTag::Enum tag = eJsonTag::Null;
    double number = 0.0;        ///< The value of a number.
    char* string = nullptr;     ///< The text of a string.
    char* key = nullptr;        ///< The member's key; "noid" for an unnamed member, null in arrays.
    JsonValue* first = nullptr; ///< First element or member of an array or object.
    JsonValue* next = nullptr;  ///< Next element or member of the parent.

    /// The first member with that key; null for other kinds and when there is none.
    JsonValue* child(const char* name) const;
};

/// Parses zero-terminated text in place into *value. Numbers are decoded into doubles; comments,
/// "=" separators, unquoted names, verbatim @"..."@ strings and a comma before a closing bracket
/// are accepted. Returns an eJsonError number; *end points where the parse stopped.
int jsonParse(char* text, char** end, JsonValue* value, JsonAllocator& allocator);

/// The text of an error number: "ok", "bad number", ...; "unknown" for numbers it does not know.
const char* jsonStrError(int error);
