#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorVirtualObject.h"

/// Six level-start events keyed by the state of a mission, for the level's links. The game raises
/// none of them: levels may link to them without effect.
class cActorMissionDependency : public cActorVirtualObject
{
    TOVK_OBJECT(cActorMissionDependency, cActorVirtualObject)
public:
    static void registerClass();

    static constexpr const char* kEditorModel = "editor/models/missionDep.r3d";

    cActorMissionDependency();

    int getMissionId() const { return mMissionId; }
    void setMissionId(int id) { mMissionId = id; }

private:
    int mMissionId = -1;
    Tovk::cActorEvent mStartActivate;
    Tovk::cActorEvent mStartInactivate;
    Tovk::cActorEvent mStartNotFinished;
    Tovk::cActorEvent mStartFinished;
    Tovk::cActorEvent mStartBefore;
    Tovk::cActorEvent mStartActiveOrFinished;
};
