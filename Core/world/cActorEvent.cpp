#include "Core/world/cActorEvent.h"

#include "Core/object/cPropertyActorAction.h"
#include "Core/world/cActor.h"
#include "Core/world/cGameWorld.h"
#include "Core/world/sDelayedActionParams.h"

#include <string>

namespace Tovk
{

void cActorEvent::add(const sActorLink& link)
{
    if (link.action)
        mLinks.push_back(link);
}

void cActorEvent::addLinks(const cActorEvent& other)
{
    // A copy first: adding an event to itself must not read the list while it grows.
    const std::vector<sActorLink> links = other.mLinks;
    for (const sActorLink& link : links)
        add(link);
}

void cActorEvent::raise(cGameWorld* world)
{
    raise(world, eActorEventParamType::Plain, nullptr);
}

void cActorEvent::raise(cGameWorld* world, eActorEventParamType::Enum type, const void* parameter)
{
    std::size_t j = 0;
    while (j < mLinks.size())
    {
        const bool once = mLinks[j].once;
        raiseLink(mLinks[j], world, type, parameter);
        // An action may have changed this very list; only an index still inside it is used.
        if (once && j < mLinks.size())
        {
            // The last link moves into the gap and is raised in this same pass.
            if (j + 1 != mLinks.size())
                mLinks[j] = mLinks.back();
            mLinks.pop_back();
            continue;
        }
        ++j;
    }
}

void cActorEvent::raiseLink(sActorLink& link, cGameWorld* world, eActorEventParamType::Enum type,
                            const void* parameter)
{
    cActor* target = link.target.get(world);
    if (!target)
        return;
    if (link.delay > 0.0f)
    {
        scheduleDelayed(link, target, world, type, parameter);
        return;
    }
    cPropertyActorAction* action = link.action;
    if (parameter)
    {
        action->raise(static_cast<cObject*>(target), type, parameter);
        return;
    }
    // The action may add links to this event and so move the link's text; it gets its own copy.
    const std::string text = link.parameter;
    action->raise(static_cast<cObject*>(target), eActorEventParamType::Text, text.c_str());
}

void cActorEvent::scheduleDelayed(const sActorLink& link, cActor* target, cGameWorld* world,
                                  eActorEventParamType::Enum type, const void* parameter)
{
    if (!world)
        return;
    sDelayedActionParams* record = new sDelayedActionParams();
    record->target = target;
    record->action = link.action;
    if (parameter)
    {
        record->type = type;
        record->text = static_cast<const char*>(parameter);
    }
    else
    {
        record->type = eActorEventParamType::Text;
        record->text = link.parameter;
    }
    world->getEventQueue().scheduleNonManaged(cEventQueue::tParameterCall(&cActorEvent::fireDelayed),
                                              link.delay, true, record);
}

void cActorEvent::fireDelayed(float, cSmartPtrBase* parameter)
{
    sDelayedActionParams* record = static_cast<sDelayedActionParams*>(parameter);
    if (!record || !record->action)
        return;
    if (cActor* target = record->target.get())
        record->action->raise(static_cast<cObject*>(target), record->type, record->text.c_str());
}

} // namespace Tovk
