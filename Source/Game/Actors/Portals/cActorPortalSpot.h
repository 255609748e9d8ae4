#pragma once

#include "Game/Actors/Base/cActorDestroyable.h"

/// The green circle of a travel portal, hidden while a challenge runs.
class cActorPortalSpot : public cActorDestroyable
{
    TOVK_OBJECT(cActorPortalSpot, cActorDestroyable)
public:
    static void registerClass();

    void update(float dt) override;
};
