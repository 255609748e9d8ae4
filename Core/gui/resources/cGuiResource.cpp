/*
 * Stores a resource's type and name, turning a null name into an empty one.
 */
#include "Core/gui/resources/cGuiResource.h"

namespace Tovk
{

cGuiResource::cGuiResource(const char* name, eGuiResourceType::Enum type)
    : mType(type), mName(name ? name : "")
{
}

cGuiResource* cGuiResource::clone(const char*)
{
    return nullptr;
}

} // namespace Tovk
