/*
 * Converts property values to text and back, with the overload picked by the value's type. Float
 * and vector writers share formatFloats and vector readers share parseFloats; both work in the
 * classic locale, so a process locale with a decimal comma cannot change the format. No reader
 * reports failure: null or unreadable text gives zero, false or, for strings, empty text.
 */
#include "Core/object/PropertyText.h"

#include "Core/object/cClassicLocale.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace Tovk
{

namespace
{
/// Room for the longest "%f" of a float (39 integer digits, sign, point and six decimals).
constexpr int kNumberTextSize = 64;

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

std::string formatFloats(std::initializer_list<float> components)
{
    // snprintf takes no locale argument, so the scope has to cover the whole loop; the readers
    // pass the locale to strtof_l and strtod_l instead.
    cClassicLocale::cScope classic;
    std::string text;
    for (float component : components)
    {
        char number[kNumberTextSize];
        // Six decimals are kept, so 0.0000001 is written as 0.000000 and reads back as 0.
        std::snprintf(number, sizeof(number), "%f", static_cast<double>(component));
        if (!text.empty())
            text += ' ';
        text += number;
    }
    return text;
}

/// Reads up to `count` numbers the way "%f %f ..." does: each one may follow blanks, and the first
/// text that is no number ends the reading.
void parseFloats(const char* text, float* components, int count)
{
    // Zeroed first because reading may stop early: "1 2" read into three components gives 1, 2, 0.
    for (int i = 0; i < count; ++i)
        components[i] = 0.0f;
    const char* cursor = orEmpty(text);
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        const float component = strtof_l(cursor, &end, cClassicLocale::get());
        // An unmoved end pointer means no number was found, so "1 x 3" gives 1, 0, 0 and the 3 is
        // not reached.
        if (end == cursor)
            return;
        components[i] = component;
        cursor = end;
    }
}

bool startsWithHexPrefix(const char* text)
{
    // The second character is read only after a '0', so empty text is not read past its
    // terminator. A sign hides the prefix: "-0x10" goes to parseDecimal, which stops at the x and
    // gives 0.
    return text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
}

bool equalsIgnoringCase(const char* text, const char* lowerCase)
{
    for (; *text && *lowerCase; ++text, ++lowerCase)
    {
        const char c = (*text >= 'A' && *text <= 'Z') ? static_cast<char>(*text - 'A' + 'a') : *text;
        if (c != *lowerCase)
            return false;
    }
    // The loop ends with the shorter text; both must be at their terminator here, so "tru" and
    // "truex" do not match "true".
    return *text == *lowerCase;
}

int parseDecimal(const char* text)
{
    // Where long is wider than int, a plain cast would wrap; the clamps below turn 3000000000 into
    // 2147483647.
    const long parsed = std::strtol(text, nullptr, 10);
    if (parsed > INT_MAX)
        return INT_MAX;
    if (parsed < INT_MIN)
        return INT_MIN;
    return static_cast<int>(parsed);
}
} // namespace

std::string PropertyToString(int value)
{
    return std::to_string(value);
}

std::string PropertyToString(bool value)
{
    return value ? "true" : "false";
}

std::string PropertyToString(float value)
{
    return formatFloats({value});
}

std::string PropertyToString(const std::string& value)
{
    return value;
}

std::string PropertyToString(const float2& value)
{
    return formatFloats({value.x, value.y});
}

std::string PropertyToString(const float3& value)
{
    return formatFloats({value.x, value.y, value.z});
}

std::string PropertyToString(const float4& value)
{
    return formatFloats({value.x, value.y, value.z, value.w});
}

void PropertyFromString(const char* text, int& value)
{
    text = orEmpty(text);
    if (!startsWithHexPrefix(text))
    {
        value = parseDecimal(text);
        return;
    }
    // Colours are written as 0xAARRGGBB: the full 32 bits are kept and read back as a (negative) int.
    const unsigned long parsed = std::strtoul(text, nullptr, 16);
    // For example, 0xFF000000 becomes -16777216. More than 32 bits clamps to 0xFFFFFFFF, which
    // reads back as -1.
    value = static_cast<int>(static_cast<unsigned>(parsed > UINT_MAX ? UINT_MAX : parsed));
}

void PropertyFromString(const char* text, bool& value)
{
    text = orEmpty(text);
    // "TRUE", "2" and "-1" give true; "yes" and "0x1" give false, since the number is read as
    // decimal only.
    value = equalsIgnoringCase(text, "true") || parseDecimal(text) != 0;
}

void PropertyFromString(const char* text, float& value)
{
    value = static_cast<float>(strtod_l(orEmpty(text), nullptr, cClassicLocale::get()));
}

void PropertyFromString(const char* text, std::string& value)
{
    value = orEmpty(text);
}

void PropertyFromString(const char* text, float2& value)
{
    float components[2];
    parseFloats(text, components, 2);
    value = {components[0], components[1]};
}

void PropertyFromString(const char* text, float3& value)
{
    float components[3];
    parseFloats(text, components, 3);
    value = {components[0], components[1], components[2]};
}

void PropertyFromString(const char* text, float4& value)
{
    float components[4];
    parseFloats(text, components, 4);
    value = {components[0], components[1], components[2], components[3]};
}

} // namespace Tovk
