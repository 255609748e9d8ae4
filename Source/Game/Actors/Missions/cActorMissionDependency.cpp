/*
 * Registers a mission id and six script events under the names that level links use, and gives the
 * object its editor model.
 */
#include "Game/Actors/Missions/cActorMissionDependency.h"

#include "Core/object/cClassRegistration.h"

void cActorMissionDependency::registerClass()
{
    Tovk::cAttributes event;
    // One set of attributes serves all six events, marking them as script events.
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("MissionId", &cActorMissionDependency::getMissionId,
                      &cActorMissionDependency::setMissionId);
    Reflect::event<&cActorMissionDependency::mStartActivate>("LvlStartMissionActivate", event);
    Reflect::event<&cActorMissionDependency::mStartInactivate>("LvlStartMissionInactivate", event);
    Reflect::event<&cActorMissionDependency::mStartNotFinished>("LvlStartMissionNotFinished", event);
    Reflect::event<&cActorMissionDependency::mStartFinished>("LvlStartMissionFinished", event);
    Reflect::event<&cActorMissionDependency::mStartBefore>("LvlStartMissionBefore", event);
    // The registered name is independent of the member's name, and here it is shortened to
    // LvlStartM_.
    Reflect::event<&cActorMissionDependency::mStartActiveOrFinished>("LvlStartM_ActiveOrFinished", event);
}

cActorMissionDependency::cActorMissionDependency()
{
    mRenderFileName = kEditorModel;
}
