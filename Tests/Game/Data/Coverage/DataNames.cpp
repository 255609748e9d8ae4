/*
 * Finds data names in two kinds of input, C++ source and the raw bytes of data files, with
 * isDataName as the common judge of what counts. Source goes through withoutComments and
 * stringLiterals first, and a literal has to be a name as a whole. Bytes are cut into runs of path
 * characters instead, so a name may sit between any other bytes. Both ways return names in the
 * order found, repeats included, and leave it to the caller to check that the files exist.
 */
#include "DataNames.h"

#include <algorithm>

namespace datacoverage
{

namespace
{

// Spaces, percent signs, colons and backslashes are left out, which is what rules out sentences,
// format strings and web addresses as names.
bool isPathLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/';
}

bool endsWith(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

} // namespace

const std::vector<std::string>& dataExtensions()
{
    // Compared with letter case, so ".PNG" is not recognised. Each entry includes its dot, so
    // "xpng" does not pass as a picture.
    static const std::vector<std::string> extensions = {
        ".r3d",  ".geo",    ".anim",   ".png",      ".tga",      ".jpg", ".wav",
        ".ogg",  ".mote",   ".lvl",    ".json",     ".xml",      ".gmt", ".fnt",
        ".fntx", ".fixfnt", ".shader", ".material", ".pipeline", ".env", ".bin"};
    return extensions;
}

bool isDataName(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), isPathLetter))
        return false;
    // A name starts with a letter, a digit or an underscore of a stem, never with a separator.
    if (text.front() == '.' || text.front() == '/' || text.front() == '-' || text.find("//") != text.npos)
        return false;
    // The stem is checked on the last part alone: "images/a.png" passes, while "images/.png" has
    // nothing before its extension and is refused.
    const size_t slash = text.rfind('/');
    const std::string_view leaf = slash == text.npos ? text : text.substr(slash + 1);
    for (const std::string& extension : dataExtensions())
        if (endsWith(leaf, extension) && leaf.size() > extension.size() && leaf.front() != '.')
            return true;
    return false;
}

std::string withoutComments(std::string_view source)
{
    // Comments are overwritten with spaces and their line breaks kept, so text length and line
    // positions stay the same.
    std::string out(source);
    size_t i = 0;
    while (i < out.size())
    {
        const char c = out[i];
        // Literals are stepped over unchanged; otherwise the "//" in a quoted web address would
        // start a comment.
        if (c == '"' || c == '\'')
        {
            // A raw string literal runs to its own delimiter.
            if (c == '"' && i > 0 && out[i - 1] == 'R')
            {
                const size_t open = out.find('(', i);
                if (open == std::string::npos)
                    break;
                // For R"x(...)x" the text between quote and bracket is x, so the end to look for
                // is )x". Quotes and backslashes before it mean nothing.
                const std::string close = ")" + out.substr(i + 1, open - i - 1) + "\"";
                const size_t end = out.find(close, open);
                i = end == std::string::npos ? out.size() : end + close.size();
                continue;
            }
            ++i;
            // A backslash skips the next character too, so an escaped quote does not end the
            // literal. A line break does end it, which limits the damage of a stray apostrophe to
            // one line.
            while (i < out.size() && out[i] != c && out[i] != '\n')
                i += out[i] == '\\' ? 2 : 1;
            ++i;
        }
        else if (c == '/' && i + 1 < out.size() && out[i + 1] == '/')
        {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        }
        else if (c == '/' && i + 1 < out.size() && out[i + 1] == '*')
        {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        }
        else
        {
            ++i;
        }
    }
    return out;
}

std::vector<std::string> stringLiterals(std::string_view source)
{
    const std::string text = withoutComments(source);
    std::vector<std::string> literals;
    size_t i = 0;
    while (i < text.size())
    {
        const char c = text[i];
        // Character literals are skipped so that a quoted double quote does not open a string.
        if (c == '\'')
        {
            ++i;
            while (i < text.size() && text[i] != '\'' && text[i] != '\n')
                i += text[i] == '\\' ? 2 : 1;
            ++i;
            continue;
        }
        if (c != '"')
        {
            ++i;
            continue;
        }
        if (i > 0 && text[i - 1] == 'R')
        {
            const size_t open = text.find('(', i);
            if (open == std::string::npos)
                break;
            const std::string close = ")" + text.substr(i + 1, open - i - 1) + "\"";
            const size_t end = text.find(close, open);
            literals.push_back(
                text.substr(open + 1, (end == std::string::npos ? text.size() : end) - open - 1));
            i = end == std::string::npos ? text.size() : end + close.size();
            continue;
        }
        std::string literal;
        ++i;
        while (i < text.size() && text[i] != '"' && text[i] != '\n')
        {
            if (text[i] == '\\' && i + 1 < text.size())
            {
                const char escaped = text[i + 1];
                // Other escapes keep the character after the backslash, which is right for quotes
                // and backslashes; numeric escapes are not evaluated.
                literal += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
                i += 2;
                continue;
            }
            literal += text[i++];
        }
        ++i;
        literals.push_back(std::move(literal));
    }
    return literals;
}

std::vector<std::string> dataNamesInSource(std::string_view source)
{
    std::vector<std::string> names;
    for (std::string& literal : stringLiterals(source))
        if (isDataName(literal))
            names.push_back(std::move(literal));
    return names;
}

std::vector<std::string> dataNamesInBytes(std::string_view bytes)
{
    std::vector<std::string> names;
    size_t i = 0;
    while (i < bytes.size())
    {
        if (!isPathLetter(bytes[i]))
        {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < bytes.size() && isPathLetter(bytes[i]))
            ++i;
        // For example "./images/a.png." loses its last dot, then its "./", and is judged as
        // "images/a.png".
        std::string_view run = bytes.substr(start, i - start);
        // A sentence's full stop or a relative "./" is not part of the name.
        while (!run.empty() && (run.back() == '.' || run.back() == '/'))
            run.remove_suffix(1);
        while (run.size() > 2 && run.substr(0, 2) == "./")
            run.remove_prefix(2);
        if (isDataName(run))
            names.emplace_back(run);
    }
    return names;
}

} // namespace datacoverage
