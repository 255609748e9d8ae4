#pragma once

#include "Core/world/cActorMesh.h"
#include "Core/world/cActorRef.h"

/// The player's start place and heading; a mesh only in the editor.
class cActorPlayerStart : public Tovk::cActorMesh
{
    TOVK_OBJECT(cActorPlayerStart, Tovk::cActorMesh)
public:
    static void registerClass();

    cActorPlayerStart();

    void create(Tovk::cGameWorld* world) override;

    void addFirstWaypoint(const Tovk::cActorRef& target) { mFirstWaypoint = target; }
    const Tovk::cActorRef& getFirstWaypointRef() const { return mFirstWaypoint; }

protected:
    Tovk::cActorRef mFirstWaypoint;
};
