/*
 * Builds enumeration items and template selectors as new shared objects, so copies made earlier
 * keep their old ones.
 */
#include "Core/object/cAttributes.h"

#include <cstdarg>

namespace Tovk
{

cAttributes& cAttributes::editorEnum(const char* name, int value, ...)
{
    auto items = std::make_shared<tEnumItems>();
    va_list rest;
    va_start(rest, value);
    while (name)
    {
        items->push_back({name, value});
        name = va_arg(rest, const char*);
        // The closing null name has no int after it, so a value is fetched only after a real name.
        if (name)
            value = va_arg(rest, int);
    }
    va_end(rest);
    enumItems = std::move(items);
    return *this;
}

cAttributes& cAttributes::editorTemplateSelector(const char* name)
{
    templateSelector = std::make_shared<const std::string>(name ? name : "");
    return *this;
}

} // namespace Tovk
