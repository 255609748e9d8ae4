/*
 * Creates one shared "C" locale on first use; each scope installs it and then restores the
 * thread's previous one.
 */
#include "Core/object/cClassicLocale.h"

namespace Tovk
{

locale_t cClassicLocale::get()
{
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return classic;
}

cClassicLocale::cScope::cScope() : mPrevious(uselocale(get())) {}

cClassicLocale::cScope::~cScope()
{
    uselocale(mPrevious);
}

} // namespace Tovk
