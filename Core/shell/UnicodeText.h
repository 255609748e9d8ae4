#pragma once

#include <cstddef>
#include <string>

namespace shell
{

/// Conversions between the library's UTF-8 and Java's UTF-16. The VM's own "modified" UTF-8 is
/// avoided both ways: it writes characters beyond the first plane as two encoded surrogates and
/// refuses such characters in proper UTF-8.
class UnicodeText
{
public:
    /// Replaces what cannot be encoded (a lone surrogate) with U+FFFD.
    static std::string utf16ToUtf8(const char16_t* units, size_t length);
    /// Replaces each malformed, overlong or surrogate sequence with one U+FFFD.
    static std::u16string utf8ToUtf16(const char* text);

    static constexpr char32_t kReplacementCharacter = 0xFFFD;
};

} // namespace shell
