/*
 * Strips comments and resolves conditional directives directly in a writable, null-terminated
 * text. Whatever is dropped is overwritten with spaces while line breaks stay, so length, offsets
 * and line numbers do not change. preprocess walks the text line by line, hands lines starting
 * with '#' to directive, and blanks the lines for which some enclosing block is inactive. Defined
 * names and open blocks live for one call, so nothing carries over to the next text. preprocess
 * does not remove comments itself; that is the separate removeComments.
 */
#include "r3d-bgfx/text/Preprocessor.h"

#include "r3d-bgfx/text/Tokenizer.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace r3dBgfx
{

namespace
{

// Both characters count, so "\r\n" is handled as two breaks with an empty line between them, which
// run steps over.
bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

// ' ' and '\t' to '\r': the blanks that strws steps over.
bool isBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Overwrites the half-open range [begin, end) but spares line breaks, so a comment over several
// lines still takes up the same lines.
void blank(char* begin, char* end)
{
    for (char* c = begin; c < end; ++c)
    {
        if (!isLineBreak(*c))
            *c = ' ';
    }
}

// State of one #if, #ifdef or #ifndef up to its #endif. In a chain whose #if and #elif are both
// true, taken keeps the #elif and a following #else inactive.
struct Block
{
    bool active = false;   ///< Lines of the block survive (when every outer block is active too).
    bool taken = false;    ///< A branch of this block has already been active.
    bool elseSeen = false; ///< #else came; no further #elif or #else may follow.
};

/// The names and open blocks of one preprocess call.
class Preprocessor
{
public:
    explicit Preprocessor(char* text) : mText(text) {}

    // Returns false at the first error. Lines before it are already blanked by then, while the
    // faulty line and the rest are untouched. errorText must not be null.
    bool run(const char** errorText);

private:
    // Handles one line from '#' to its end. Sets consumed when the line is to be blanked, and
    // mError when it returns false.
    bool directive(char* first, char* end, bool& consumed);
    // Computes an #if or #elif condition; returns false on bad syntax, leaving the message to the
    // caller.
    bool evaluate(Tokenizer& tokens, bool& value) const;

    // Looks at every open block, not just the innermost, because an active block inside an
    // inactive one must still be dropped. With no open block nothing is skipped.
    bool skipping() const
    {
        return std::any_of(mBlocks.begin(), mBlocks.end(), [](const Block& b) { return !b.active; });
    }
    bool isDefined(const std::string& name) const
    {
        return std::find(mDefined.begin(), mDefined.end(), name) != mDefined.end();
    }

    // Not owned; edited in place.
    char* mText;
    // Holds names without values, each at most once.
    std::vector<std::string> mDefined;
    // Innermost block last.
    std::vector<Block> mBlocks;
    const char* mError = "";
};

bool Preprocessor::run(const char** errorText)
{
    char* p = mText;
    for (;;)
    {
        // Has to come before the end test, so that trailing line breaks do not count as one more
        // line.
        while (isLineBreak(*p))
            ++p;
        if (*p == '\0')
            break;

        char* lineBegin = p;
        char* lineEnd = p;
        while (*lineEnd != '\0' && !isLineBreak(*lineEnd))
            ++lineEnd;
        char* first = lineBegin;
        while (first < lineEnd && isBlank(*first))
            ++first;

        bool skipped = skipping();
        if (first < lineEnd && *first == '#')
        {
            bool consumed = false;
            if (!directive(first, lineEnd, consumed))
            {
                *errorText = mError;
                return false;
            }
            // Directives the shader compiler should see are not consumed, yet they too must go
            // when they stand in an inactive block.
            if (consumed || skipped)
                blank(first, lineEnd);
        }
        else if (skipped)
        {
            blank(lineBegin, lineEnd);
        }
        p = lineEnd;
    }

    // Some #if, #ifdef or #ifndef had no #endif.
    if (!mBlocks.empty())
    {
        *errorText = "unexpected end of block";
        return false;
    }
    *errorText = "";
    return true;
}

bool Preprocessor::directive(char* first, char* end, bool& consumed)
{
    // The order must match kDirectives, whose index is switched on below; -1 for no match falls to
    // default.
    enum Directive
    {
        Define,
        Undef,
        Ifdef,
        Ifndef,
        If,
        Elif,
        Else,
        Endif
    };
    static const char* kDirectives[] = {"#define", "#undef", "#ifdef", "#ifndef", "#if",
                                        "#elif",   "#else",  "#endif", nullptr};

    // The tokenizer reads up to a terminator, so the line is read from its own copy.
    std::string line(first, end);
    Tokenizer tokens(line.c_str(), kDirectiveDelimiters);
    int which = tokens.checkTokens(kDirectives);
    bool skipped = skipping();
    consumed = true;

    auto fail = [this](const char* message)
    {
        mError = message;
        return false;
    };
    // Copies the name before stepping past it; atEnd then tells whether something follows the
    // name.
    auto takeName = [&tokens]()
    {
        std::string n = tokens.currentToken();
        tokens.getNextToken();
        return n;
    };

    switch (which)
    {
    case Define:
    {
        if (tokens.atEnd())
            return fail("#define expecting name");
        std::string name = takeName();
        // Storing a name once matters because #undef erases a single entry; with duplicates the
        // name would stay defined.
        if (!skipped && !isDefined(name))
            mDefined.push_back(name);
        // A value or a parameter list is the shader compiler's business: keep the line for it.
        consumed = tokens.atEnd();
        return true;
    }
    case Undef:
    {
        if (tokens.atEnd())
            return fail("#undef expecting name");
        std::string name = takeName();
        if (!tokens.atEnd())
            return fail("invalid #undef syntax");
        auto it = std::find(mDefined.begin(), mDefined.end(), name);
        // Undefining an unknown name is no error. In an inactive block the syntax is checked but
        // the list stays as it is.
        if (!skipped && it != mDefined.end())
            mDefined.erase(it);
        return true;
    }
    case Ifdef:
    case Ifndef:
    {
        if (tokens.atEnd())
            return fail(which == Ifdef ? "#ifdef expecting name" : "#ifndef expecting name");
        std::string name = takeName();
        if (!tokens.atEnd())
            return fail(which == Ifdef ? "invalid #ifdef syntax" : "invalid #ifndef syntax");
        // For #ifdef the name must be defined, for #ifndef the comparison with false inverts that.
        bool active = isDefined(name) == (which == Ifdef);
        // Pushed even inside an inactive block, so that the matching #endif closes this block and
        // not the outer one.
        mBlocks.push_back({active, active, false});
        return true;
    }
    case If:
    {
        bool value = false;
        if (!evaluate(tokens, value))
            return fail("invalid #if syntax");
        mBlocks.push_back({value, value, false});
        return true;
    }
    case Elif:
    {
        if (mBlocks.empty() || mBlocks.back().elseSeen)
            return fail("unexpected #elif");
        bool value = false;
        if (!evaluate(tokens, value))
            return fail("invalid #elif syntax");
        // The condition is evaluated even if an earlier branch was taken, so its syntax must be
        // valid there too. A true condition activates the branch if none was taken before.
        Block& top = mBlocks.back();
        if (value)
        {
            top.active = !top.taken;
            top.taken = true;
        }
        else
        {
            top.active = false;
        }
        return true;
    }
    case Else:
    {
        if (mBlocks.empty() || mBlocks.back().elseSeen)
            return fail("unexpected #else");
        if (!tokens.atEnd())
            return fail("invalid #else syntax");
        Block& top = mBlocks.back();
        top.elseSeen = true;
        // Active exactly when no earlier branch of the block was.
        top.active = !top.taken;
        return true;
    }
    case Endif:
        if (mBlocks.empty())
            return fail("unexpected #endif");
        if (!tokens.atEnd())
            return fail("invalid #endif syntax");
        mBlocks.pop_back();
        return true;
    default:
        // Extension, version and pragma lines belong to the shader code.
        consumed = false;
        return true;
    }
}

// Evaluates with two stacks, values and pending operators. It accepts numbers, defined(NAME), !,
// &&, || and parentheses; a bare name is a syntax error. Parentheses are not stacked but raise the
// depth stored with each operator.
bool Preprocessor::evaluate(Tokenizer& tokens, bool& value) const
{
    std::vector<bool> values;
    std::vector<FunctionStackItem> operators;

    // Replaces the operands on top of the value stack with the result; false means that an operand
    // is missing.
    auto apply = [&values](const FunctionStackItem& op)
    {
        if (op.op == '!')
        {
            if (values.empty())
                return false;
            values.back() = !values.back();
            return true;
        }
        if (values.size() < 2)
            return false;
        bool right = values.back();
        values.pop_back();
        values.back() = op.op == '&' ? (values.back() && right) : (values.back() || right);
        return true;
    };
    // Applies waiting operators that bind at least as tightly before stacking the new one. In "A
    // || B && C" the '|' of priority 1 waits below the '&' of priority 2, so B && C is computed
    // first.
    auto push = [&](const FunctionStackItem& op)
    {
        while (!operators.empty() && operators.back() >= op)
        {
            FunctionStackItem top = operators.back();
            operators.pop_back();
            if (!apply(top))
                return false;
        }
        operators.push_back(op);
        return true;
    };

    int depth = 0;
    while (!tokens.atEnd())
    {
        const char* token = tokens.currentToken();
        if (token[0] >= '0' && token[0] <= '9')
        {
            // Numbers serve as truth values: 0 is false, 2 is as true as 1.
            values.push_back(std::atoi(token) != 0);
            tokens.getNextToken();
        }
        else if (tokens.checkToken("defined"))
        {
            // The parentheses are required, and the name is tested against the names defined up to
            // this line.
            if (!tokens.checkToken("(") || tokens.atEnd())
                return false;
            std::string name = tokens.currentToken();
            tokens.getNextToken();
            if (!tokens.checkToken(")"))
                return false;
            values.push_back(isDefined(name));
        }
        else if (tokens.checkToken("!"))
        {
            if (!push({'!', depth, 3}))
                return false;
        }
        else if (tokens.checkToken("&"))
        {
            // The operator is read as two single tokens, so a lone '&' is rejected.
            if (!tokens.checkToken("&") || !push({'&', depth, 2}))
                return false;
        }
        else if (tokens.checkToken("|"))
        {
            if (!tokens.checkToken("|") || !push({'|', depth, 1}))
                return false;
        }
        else if (tokens.checkToken("("))
        {
            ++depth;
        }
        else if (tokens.checkToken(")"))
        {
            // Rejects a ')' that has no '(' before it.
            if (depth == 0)
                return false;
            --depth;
        }
        else
        {
            return false;
        }
    }

    // The closing item is shallower than every operator, so it applies them all.
    if (!push({' ', -1, 0}))
        return false;
    // An empty condition leaves no value, and "1 0" leaves two; both are errors.
    if (values.size() != 1)
        return false;
    value = values.front();
    return true;
}

} // namespace

// Returns false if a block comment is not closed; the text from its start to the end is blanked by
// then.
bool removeComments(char* text)
{
    char* p = text;
    while (*p != '\0')
    {
        if (p[0] == '/' && p[1] == '*')
        {
            char* close = p + 2;
            while (*close != '\0' && !(close[0] == '*' && close[1] == '/'))
                ++close;
            if (*close == '\0')
            {
                blank(p, close);
                return false;
            }
            blank(p, close + 2);
            p = close + 2;
        }
        else if (p[0] == '/' && p[1] == '/')
        {
            char* lineEnd = p;
            while (*lineEnd != '\0' && !isLineBreak(*lineEnd))
                ++lineEnd;
            blank(p, lineEnd);
            // Stops at the line break, which is kept, so the next line is not drawn into the
            // comment.
            p = lineEnd;
        }
        else
        {
            ++p;
        }
    }
    return true;
}

// errorText may be null; the message then goes to a local pointer. On success it is set to an
// empty string.
bool preprocess(char* text, const char** errorText)
{
    const char* ignored = "";
    Preprocessor preprocessor(text);
    return preprocessor.run(errorText ? errorText : &ignored);
}

// Returns a pointer into the given text, not a copy. The terminator is not a blank, so a text of
// blanks gives its end.
const char* strws(const char* text)
{
    while (isBlank(*text))
        ++text;
    return text;
}

} // namespace r3dBgfx
