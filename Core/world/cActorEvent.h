#pragma once

#include "Core/world/eActorEventParamType.h"
#include "Core/world/sActorLink.h"

#include <vector>

namespace Tovk
{

class cActor;
class cGameWorld;
class cSmartPtrBase;

/// An actor's outgoing level event: the links that its raising calls, in list order.
class cActorEvent
{
public:
    /// Appends a copy of the link when it names an action.
    void add(const sActorLink& link);
    void addLinks(const cActorEvent& other);

    /// Raises with no parameter: each action gets its link's own text.
    void raise(cGameWorld* world);
    /// Calls each link's action on its live target: at once, or on the world's event queue after
    /// the link's delay. A parameter, when given, replaces the links' texts; it must be a
    /// zero-terminated string when a link is delayed, since delayed calls keep a copy of it. Once
    /// links are removed as they are raised, the last link taking their place.
    void raise(cGameWorld* world, eActorEventParamType::Enum type, const void* parameter);

    const std::vector<sActorLink>& getLinks() const { return mLinks; }

private:
    void raiseLink(sActorLink& link, cGameWorld* world, eActorEventParamType::Enum type,
                   const void* parameter);
    static void scheduleDelayed(const sActorLink& link, cActor* target, cGameWorld* world,
                                eActorEventParamType::Enum type, const void* parameter);
    static void fireDelayed(float seconds, cSmartPtrBase* parameter);

    std::vector<sActorLink> mLinks;
};

} // namespace Tovk
