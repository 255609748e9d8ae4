/*
 * Stores a property's identity and supplies do-nothing value operations for kinds that override
 * none.
 */
#include "Core/object/cProperty.h"

namespace Tovk
{

// A null name is stored as "".
cProperty::cProperty(const char* name, ePropertyType::Enum type, const cAttributes& attributes)
    : mName(name ? name : ""), mType(type), mAttributes(attributes)
{
}

std::string cProperty::toString(void*)
{
    return {};
}

void cProperty::fromString(void*, const char*) {}

void cProperty::set(void*, void*) {}

} // namespace Tovk
