/*
 * Hands the actor's position and Time to the free-roam world's action camera when a level script
 * calls activate, then disarms itself so that later calls do nothing.
 */
#include "Game/Actors/Triggers/cActorActionCamera.h"

#include "Core/object/cClassRegistration.h"
#include "Game/Modes/cComponentGameMode.h"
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
        // A challenge in play owns the camera; the shot waits for a later call.
        const cComponentGameMode* mode = freeRoam->getRunningChallenge();
        if (mode && mode->getState() == cComponentGameMode::StateRunning)
            return;
        freeRoam->activateActionCam(mPosition, mTime);
    }
    // Reached in other kinds of world too, where no shot is shown but the one use is still spent.
    mArmed = false;
}
