/*
 * Holds the font code that does not depend on a glyph format: hit testing built on the virtual
 * getWidth, and a UTF-8 decoder that keeps no state.
 */
#include "Core/gui/fonts/cFont.h"

#include <cstring>

namespace Tovk
{

int cFont::getStringIndexAt(const char* text, int x)
{
    int length = int(std::strlen(text));
    // The prefix is measured anew for each i. With two characters 10 wide, x 0 gives 1, x 10 gives
    // 2 and a negative x gives 0.
    for (int i = 0; i <= length; ++i)
        if (getWidth(text, unsigned(i)) > x)
            return i;
    return length;
}

const unsigned char* cFont::utf8Codepoint(const unsigned char* p, unsigned* codePoint)
{
    unsigned lead = *p;
    int continuation = 0;
    unsigned value = 0;
    if (lead < 0x80)
    {
        *codePoint = lead;
        return p + 1;
    }
    if ((lead & 0xE0) == 0xC0)
    {
        continuation = 1;
        value = lead & 0x1F;
    }
    else if ((lead & 0xF0) == 0xE0)
    {
        continuation = 2;
        value = lead & 0x0F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        continuation = 3;
        value = lead & 0x07;
    }
    else
    {
        *codePoint = kInvalidCodePoint;
        return p + 1;
    }
    ++p;
    for (int i = 0; i < continuation; ++i, ++p)
    {
        // The top bits of a continuation byte are not checked, but the terminator ends the text.
        if (*p == 0)
        {
            *codePoint = kInvalidCodePoint;
            return p;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x02 through 0x82 to 0x20AC.
        value = (value << 6) | (*p & 0x3F);
    }
    *codePoint = value >= 0xD800 && value <= 0xDFFF ? kInvalidCodePoint : value;
    return p;
}

} // namespace Tovk
