#include "Game/Actors/Triggers/cActorActionCamera.h"

#include "Core/object/cClassRegistration.h"
#include "Game/World/cGameWorldFreeRoam.h"

void cActorActionCamera::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("Time", &cActorActionCamera::getTime, &cActorActionCamera::setTime);
    Reflect::action("activate", &cActorActionCamera::activate, action);
}

cActorActionCamera::cActorActionCamera()
{
    mRenderFileName = "editor/models/trigger.r3d";
}

void cActorActionCamera::activate(int, const void*)
{
    if (!mArmed)
        return;
    if (auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(mWorld))
    {
        // A running challenge owns the camera; the shot waits for a later call. The game modes are
        // not part of the game yet, so no challenge runs; their state test (1, running) goes here.
        if (freeRoam->getRunningChallenge())
            return;
        freeRoam->activateActionCam(mPosition, mTime);
    }
    mArmed = false;
}
