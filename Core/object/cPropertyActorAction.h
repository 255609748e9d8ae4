#pragma once

#include "Core/object/cMethodBinding.h"
#include "Core/object/cProperty.h"

namespace Tovk
{

/// How an action's parameter pointer is to be read; the actor base names the values.
namespace eActorEventParamType
{
enum Enum : int;
}

/// An actor action that level links call: a member function taking the parameter type and an
/// untyped parameter. It has no value: toString gives "" and fromString and set do nothing.
class cPropertyActorAction : public cProperty
{
public:
    using tAction = cMethodBinding<void, int, const void*>;

    static constexpr unsigned kFlags = cAttributes::kActorScript | cAttributes::kActorAction;

    cPropertyActorAction(const char* name, const tAction& action, const cAttributes& attributes = {});

    /// Calls the action on `object` (a cObject*); nothing when no action is bound.
    void raise(void* object, eActorEventParamType::Enum parameterType, const void* parameter);

private:
    tAction mAction;
};

} // namespace Tovk
