#pragma once

#include "Core/world/cActorRef.h"

#include <string>

namespace Tovk
{

class cPropertyActorAction;

/// One level link: when its event is raised, the target's action is called with the parameter, at
/// once or `delay` seconds later. Copying keeps the target's id but not the resolved actor.
struct sActorLink
{
    sActorLink() = default;
    /// A link to that id with no action, no parameter, no delay, not once.
    explicit sActorLink(int uid) : target(uid) {}

    cActorRef target;
    cPropertyActorAction* action = nullptr; ///< The target class's action; links without one are dropped.
    std::string parameter;                  ///< Text handed to the action when the raiser gives none.
    float delay = 0.0f;                     ///< Seconds; 0 calls at once.
    bool once = false;                      ///< Removed once it has been raised.
};

} // namespace Tovk
