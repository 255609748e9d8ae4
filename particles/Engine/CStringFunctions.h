#pragma once
// The character operations the library's string is built over.

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace Engine
{

struct CStringFunctions
{
    static int Length(const char* text) { return static_cast<int>(std::strlen(text)); }
    static int FormatLength(const char* format, va_list args)
    {
        return std::vsnprintf(nullptr, 0, format, args);
    }
    static void FormatInto(char* out, int room, const char* format, va_list args)
    {
        std::vsnprintf(out, static_cast<size_t>(room), format, args);
    }
};

/// Counter steps of the string's reference count; the library runs on one thread, so they are plain.
long InterlockedIncrement(long* value);
long InterlockedDecrement(long* value);

} // namespace Engine
