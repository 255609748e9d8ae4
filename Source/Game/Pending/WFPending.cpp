#include "Game/Pending/PendingBody.h"
#include "Game/World/cGameWorldFreeRoam.h"

using namespace Tovk;

// The challenge flow of the portals: these need the game modes, which are not part of the game yet.
void cGameWorldFreeRoam::enterPortal(sChallengeData)
{
    pendingBody("cGameWorldFreeRoam::enterPortal");
}
void cGameWorldFreeRoam::activateChallengePhase1Schedule(float)
{
    pendingBody("cGameWorldFreeRoam::activateChallengePhase1Schedule");
}
void cGameWorldFreeRoam::activateChallengePhase2Schedule(float)
{
    pendingBody("cGameWorldFreeRoam::activateChallengePhase2Schedule");
}
void cGameWorldFreeRoam::finishGM()
{
    pendingBody("cGameWorldFreeRoam::finishGM");
}
void cGameWorldFreeRoam::updateGMPortalReward(int)
{
    pendingBody("cGameWorldFreeRoam::updateGMPortalReward");
}
