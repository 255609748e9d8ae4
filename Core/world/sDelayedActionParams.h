#pragma once

#include "Core/object/cSmartPtrBase.h"
#include "Core/object/weak_ptr.h"
#include "Core/world/eActorEventParamType.h"

#include <string>

namespace Tovk
{

class cActor;
class cPropertyActorAction;

/// What a delayed link call carries until it fires. The text is a copy, so the raiser's string may
/// be gone by then.
struct sDelayedActionParams : public cSmartPtrBase
{
    weak_ptr<cActor> target;
    cPropertyActorAction* action = nullptr;
    eActorEventParamType::Enum type = eActorEventParamType::Text;
    std::string text;
};

} // namespace Tovk
