/*
 * Manages who owns a displayed text: translated texts are borrowed from the localization table,
 * and the rest are heap copies. mOwned records which case holds, and copying, assignment and
 * destruction all follow it. LocalizedStringPrintf formats into a shared buffer and returns an
 * owned copy, so the next call cannot change an earlier result.
 */
#include "Core/gui/text/cLocalizedString.h"

#include "Core/gui/text/Localization.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Tovk
{

namespace
{
constexpr std::size_t kPrintfBufferSize = 4096;
char gPrintfBuffer[kPrintfBufferSize];
} // namespace

char* cLocalizedString::copyOf(const char* text)
{
    // The size counts the terminator, and the memory comes from malloc to match the free calls
    // below.
    const std::size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    std::memcpy(copy, text, size);
    return copy;
}

cLocalizedString::cLocalizedString(const char* key)
{
    bool notFound = false;
    const char* text = localize(key, &notFound);
    // Untranslated texts may live in a shared buffer (or be the caller's key): keep a copy.
    mOwned = notFound;
    // A null key is reported as not found and becomes an owned empty text, so getText gives no
    // null for it.
    mText = notFound ? copyOf(text ? text : "") : text;
}

cLocalizedString::cLocalizedString(const char* text, FromFLOCHint)
    : mOwned(true), mText(copyOf(text ? text : ""))
{
}

// Only an owned text is duplicated; a table text is shared by pointer, as it outlives both
// objects.
cLocalizedString::cLocalizedString(const cLocalizedString& other)
    : mOwned(other.mOwned), mText(other.mOwned ? copyOf(other.mText) : other.mText)
{
}

cLocalizedString& cLocalizedString::operator=(const cLocalizedString& other)
{
    // Without this check, assigning an owned text to itself would free it before copying from it.
    if (this == &other)
        return *this;
    if (mOwned)
        std::free(const_cast<char*>(mText));
    mOwned = other.mOwned;
    mText = other.mOwned ? copyOf(other.mText) : other.mText;
    return *this;
}

cLocalizedString::~cLocalizedString()
{
    if (mOwned)
        std::free(const_cast<char*>(mText));
}

cLocalizedString LocalizedStringPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(gPrintfBuffer, kPrintfBufferSize, format, arguments);
    va_end(arguments);
    return cLocalizedString(gPrintfBuffer, FromFLOC);
}

} // namespace Tovk
