/*
 * Passes a link to the adder, which attaches it to the given object.
 */
#include "Core/object/cPropertyActorEvent.h"

namespace Tovk
{

cPropertyActorEvent::cPropertyActorEvent(const char* name, const tAdder& adder, const cAttributes& attributes)
    : cProperty(name, ePropertyType::ActorSignal, attributes), mAdder(adder)
{
    mAttributes.flags |= kFlags;
}

void cPropertyActorEvent::set(void* object, void* source)
{
    // The cast is unchecked, so source must address an sActorLink.
    if (mAdder && object && source)
        mAdder(object, *static_cast<const sActorLink*>(source));
}

} // namespace Tovk
