#pragma once

#include "Core/world/cActor.h"
#include "Core/world/cActorRef.h"

namespace Tovk
{
class cRenderNode;
}

/// A point of a waypoint chain; no behaviour of its own.
class cActorWaypoint : public Tovk::cActor
{
    TOVK_OBJECT(cActorWaypoint, Tovk::cActor)
public:
    static void registerClass();

    ~cActorWaypoint() override;

    void setPosition(const Tovk::vec3& position) override;
    void create(Tovk::cGameWorld* world) override;
    void destroy() override;

    void addNextWaypoint(const Tovk::cActorRef& target) { mNextWaypoint = target; }
    const Tovk::cActorRef& getNextWaypointRef() const { return mNextWaypoint; }

protected:
    Tovk::cRenderNode* mEditorNode = nullptr; ///< Owned; only where editor models are shown.
    Tovk::cActorRef mNextWaypoint;
};
