#pragma once

#include "Core/object/cMethodBinding.h"
#include "Core/object/cProperty.h"

namespace Tovk
{

class cActorRef;

/// A link from one actor to another, set from the level: a member function taking the reference.
/// It has no value: toString gives "" and fromString does nothing.
class cPropertyActorLink : public cProperty
{
public:
    using tLink = cMethodBinding<void, const cActorRef&>;

    static constexpr unsigned kFlags = cAttributes::kActorScript | cAttributes::kActorLink;

    cPropertyActorLink(const char* name, const tLink& link, const cAttributes& attributes = {});

    /// `source` addresses the cActorRef handed to `object`'s link function.
    void set(void* object, void* source) override;

private:
    tLink mLink;
};

} // namespace Tovk
