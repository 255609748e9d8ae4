#pragma once

#include "Core/object/cProperty.h"
#include "Platform/FastDelegate.h"

namespace Tovk
{

struct sActorLink;

/// An actor event that level links attach to: setting it adds a link to one of the object's event
/// lists through the adder. It has no value: toString gives "" and fromString does nothing.
class cPropertyActorEvent : public cProperty
{
public:
    /// Called with the object (a cObject*) and the link to add.
    using tAdder = fastdelegate::FastDelegate2<void*, const sActorLink&>;

    static constexpr unsigned kFlags = cAttributes::kActorScript | cAttributes::kActorEvent;

    cPropertyActorEvent(const char* name, const tAdder& adder, const cAttributes& attributes = {});

    /// `source` addresses the sActorLink to add to `object`.
    void set(void* object, void* source) override;

private:
    tAdder mAdder;
};

} // namespace Tovk
