/*
 * Conversions from number text to values, pinned to one locale and bounded to int, which json_node
 * builds its accessors on.
 */
#include "Core/files/json_number.h"

#include "Core/object/cClassicLocale.h"

#include <climits>
#include <cmath>
#include <cstdlib>

double json_strtod(const char* text, char** end)
{
    return strtod_l(text, end, Tovk::cClassicLocale::get());
}

int json_atoi(const char* text)
{
    // strtoll itself saturates at the limits of long long, so even a very long digit string
    // reaches the clamps below with the right sign.
    const long long value = strtoll_l(text, nullptr, 10, Tovk::cClassicLocale::get());
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int json_truncate(float value)
{
    // NaN compares false with both bounds below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value))
        return 0;
    // 2^31 is exactly representable as a float; INT_MAX is not.
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}
