#pragma once

#include "Core/world/cActorEvent.h"
#include "Game/Actors/Base/cActorVirtualObject.h"

/// A relay: its action "action0" raises "Event0" with the same parameter.
class cActorTransmitter : public cActorVirtualObject
{
    TOVK_OBJECT(cActorTransmitter, cActorVirtualObject)
public:
    static void registerClass();

    cActorTransmitter();

    void action0(int parameterType, const void* parameter);

protected:
    Tovk::cActorEvent mEvent0;
};
