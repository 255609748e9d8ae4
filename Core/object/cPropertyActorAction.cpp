/*
 * Lets a named property call a member function on whichever instance raise() receives.
 */
#include "Core/object/cPropertyActorAction.h"

namespace Tovk
{

cPropertyActorAction::cPropertyActorAction(const char* name, const tAction& action,
                                           const cAttributes& attributes)
    : cProperty(name, ePropertyType::ActorSignal, attributes), mAction(action)
{
    mAttributes.flags |= kFlags;
}

void cPropertyActorAction::raise(void* object, eActorEventParamType::Enum parameterType,
                                 const void* parameter)
{
    // The empty check must precede bind(), because a default-made binding has a null cast
    // function.
    if (!mAction.empty() && object)
        mAction.bind(object)(static_cast<int>(parameterType), parameter);
}

} // namespace Tovk
