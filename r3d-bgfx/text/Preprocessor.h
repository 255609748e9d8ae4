#pragma once

namespace r3dBgfx
{

/// Delimiters of a preprocessor directive line.
inline constexpr const char* kDirectiveDelimiters = " \t\n\r()!&|";

/// An operator on the stack of the #if expression evaluator.
struct FunctionStackItem
{
    char op = ' ';      ///< '!' not, '&' and, '|' or, ' ' the closing item.
    int depth = 0;      ///< Parenthesis depth at which the operator appeared.
    int precedence = 0; ///< '!' 3, and 2, or 1, closing item 0.

    /// Applied before y is pushed: deeper, or as deep and binding at least as tightly.
    bool operator>=(const FunctionStackItem& y) const
    {
        return depth > y.depth || (depth == y.depth && precedence >= y.precedence);
    }
};

/// Blanks block and line comments in place, keeping every line break. False when a block
/// comment is not closed (the rest of the text is blanked).
bool removeComments(char* text);

/// Evaluates #if/#ifdef/#ifndef/#elif/#else/#endif with #define and #undef in place, blanking the
/// lines that do not survive and keeping every line break. On failure returns false and points
/// errorText at a fixed message; on success errorText is an empty string.
bool preprocess(char* text, const char** errorText);

/// Pointer past leading spaces and the characters '\t' to '\r'.
const char* strws(const char* text);

} // namespace r3dBgfx
