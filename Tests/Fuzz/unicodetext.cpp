// Text goes from the game to Java through the UTF-8 to UTF-16 conversion and comes back the other
// way. Any bytes must convert; what comes out is well formed; nothing well formed is changed.
#include "Core/shell/UnicodeText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using shell::UnicodeText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = bytes.c_str(); // the conversion reads a terminated string
    const std::u16string units = UnicodeText::utf8ToUtf16(text.c_str());
    const std::string back = UnicodeText::utf16ToUtf8(units.data(), units.size());
    const std::u16string backUnits = UnicodeText::utf8ToUtf16(back.c_str());
    if (UnicodeText::utf16ToUtf8(backUnits.data(), backUnits.size()) != back)
        std::abort(); // the output is not well formed
    const bool substituted =
        std::find(units.begin(), units.end(), char16_t(UnicodeText::kReplacementCharacter)) != units.end();
    if (!substituted && back != text)
        std::abort(); // well-formed text was changed

    // Raw UTF-16 (lone surrogates included): each unit or pair comes back as one unit or pair.
    std::u16string raw(size / 2, u'\0');
    for (size_t i = 0; i < raw.size(); ++i)
        raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string utf8 = UnicodeText::utf16ToUtf8(raw.data(), raw.size());
    if (utf8.find('\0') == std::string::npos && UnicodeText::utf8ToUtf16(utf8.c_str()).size() != raw.size())
        std::abort();
    return 0;
}
