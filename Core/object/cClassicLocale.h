#pragma once

#include <locale.h>

namespace Tovk
{

/// The "C" locale for number text. The Java VM sets the process locale, which may write a decimal
/// comma; stored values must read and write the same on every device, so number text goes through this.
class cClassicLocale
{
public:
    /// The locale object, made once and kept for the life of the process.
    static locale_t get();

    /// Switches the calling thread to the "C" locale while the scope lives (for printf-style output).
    class cScope
    {
    public:
        cScope();
        ~cScope();
        cScope(const cScope&) = delete;
        cScope& operator=(const cScope&) = delete;

    private:
        locale_t mPrevious;
    };
};

} // namespace Tovk
