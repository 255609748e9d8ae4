/*
 * Converts text between UTF-16 and standard UTF-8, one code point at a time. Towards UTF-8, a
 * surrogate pair is first joined into one code point, which is then written as one to four bytes.
 * Towards UTF-16, each sequence is decoded, checked and, above 0xFFFF, split into a pair. Neither
 * direction reports failure: bad input becomes U+FFFD and the conversion carries on.
 */
#include "Core/shell/UnicodeText.h"

namespace shell
{

namespace
{

// Each trailing byte carries six bits, and the high bits of the lead byte give the length. U+20AC
// becomes E2 82 AC: the top bits are 2, the middle six 0x02, the low six 0x2C. Nothing is
// range-checked here, so callers must not pass a surrogate or a value above 0x10FFFF.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80)
    {
        out += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

// Java strings are UTF-16; the VM's own UTF-8 form writes characters beyond the first plane as two
// three-byte surrogates, which no UTF-8 reader accepts, so the text is encoded here.
std::string UnicodeText::utf16ToUtf8(const char16_t* units, size_t length)
{
    std::string out;
    out.reserve(static_cast<size_t>(length));
    for (size_t i = 0; i < length; ++i)
    {
        const char16_t unit = units[i];
        if (isHighSurrogate(unit) && i + 1 < length && isLowSurrogate(units[i + 1]))
        {
            // The increment consumes the low unit, which the loop would otherwise meet again as a
            // lone surrogate. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            const char16_t low = units[++i];
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        }
        else if (isHighSurrogate(unit) || isLowSurrogate(unit))
        {
            appendUtf8(out, kReplacementCharacter);
        }
        else
        {
            appendUtf8(out, unit);
        }
    }
    return out;
}

// Decodes standard UTF-8 into UTF-16; a malformed or overlong sequence gives one U+FFFD.
std::u16string UnicodeText::utf8ToUtf16(const char* text)
{
    std::u16string out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    while (*bytes)
    {
        const unsigned char lead = *bytes;
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 0;
        char32_t codePoint = length == 1   ? lead
                             : length == 2 ? lead & 0x1F
                             : length == 3 ? lead & 0x0F
                                           : lead & 0x07;
        bool valid = length > 0;
        for (int i = 1; valid && i < length; ++i)
        {
            // The terminating zero fails this test too, so a sequence cut short by the end of the
            // text is not read past it.
            if ((bytes[i] & 0xC0) != 0x80)
                valid = false;
            else
                codePoint = (codePoint << 6) | (bytes[i] & 0x3F);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. C0 AF
        // decodes to 0x2F, below 0x80, and is refused as overlong.
        static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
                      (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out += static_cast<char16_t>(kReplacementCharacter);
            ++bytes; // resynchronise on the next byte
            // Leftover continuation bytes belong to the sequence just replaced; without this skip
            // each would add its own U+FFFD.
            while (*bytes && (*bytes & 0xC0) == 0x80)
                ++bytes;
            continue;
        }
        if (codePoint >= 0x10000)
        {
            out += static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
        {
            out += static_cast<char16_t>(codePoint);
        }
        bytes += length;
    }
    return out;
}

} // namespace shell
