/*
 * Relays a level signal: whatever parameter type and pointer reach the action go straight out
 * through the event, with no state kept in between.
 */
#include "Game/Actors/Triggers/cActorTransmitter.h"

#include "Core/object/cClassRegistration.h"

void cActorTransmitter::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::event<&cActorTransmitter::mEvent0>("Event0", event);
    Reflect::action("action0", &cActorTransmitter::action0, action);
}

cActorTransmitter::cActorTransmitter()
{
    mRenderFileName = "editor/models/mission.r3d";
}

void cActorTransmitter::action0(int parameterType, const void* parameter)
{
    // Actions take the type as a plain int, so it is cast back to the enum that raise expects.
    mEvent0.raise(mWorld, static_cast<Tovk::eActorEventParamType::Enum>(parameterType), parameter);
}
