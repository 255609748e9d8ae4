/*
 * Passes an actor reference to the member function bound for the given object.
 */
#include "Core/object/cPropertyActorLink.h"

namespace Tovk
{

cPropertyActorLink::cPropertyActorLink(const char* name, const tLink& link, const cAttributes& attributes)
    : cProperty(name, ePropertyType::String, attributes), mLink(link)
{
    mAttributes.flags |= kFlags;
}

void cPropertyActorLink::set(void* object, void* source)
{
    // The cast is unchecked, so source must address a cActorRef.
    if (!mLink.empty() && object && source)
        mLink.bind(object)(*static_cast<const cActorRef*>(source));
}

} // namespace Tovk
