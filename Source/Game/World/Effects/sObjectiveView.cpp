/*
 * Collects what the objective arrow and overlay labels need from a free-roam world into one flat
 * struct, so that their code need not reach into the world. World data is copied first and the
 * vehicle's position last.
 */
#include "Game/World/Effects/sObjectiveView.h"

#include "Core/gui/widgets/cDockLayout.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cUserData.h"
#include "Game/World/cGameWorldFreeRoam.h"

bool objectiveView(Tovk::cGameWorld* world, sObjectiveView& view)
{
    // The cast gives null for a null world too, so both cases leave the view untouched.
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
    if (!freeRoam)
        return false;
    view.renderWorld = freeRoam->getRenderWorld();
    view.camera = freeRoam->getCamera();
    view.hudDock = freeRoam->getHudDock();
    view.cameraMode = freeRoam->getCameraMode();
    view.challengeRunning = freeRoam->getRunningChallenge() != nullptr;
    view.distancesInYards = cUserData::mSingleton && cUserData::mSingleton->getDistancesInYards();

    // The arrow points from the chassis of player vehicle 0; with none yet, there is nothing to point from.
    cActorVehicle* vehicle = freeRoam->getPlayerVehicle(0);
    Tovk::BulletVehicle* physics = vehicle ? vehicle->getPhysicsVehicle() : nullptr;
    // The fields above are already written here, so callers must go by the result, not by the
    // view's contents.
    if (!physics || !physics->getChassis())
        return false;
    const btVector3 chassis = physics->getChassis()->getMatrix().getOrigin();
    view.vehiclePosition = {chassis.x(), chassis.y(), chassis.z()};
    view.playerPosition = freeRoam->getPlayerPos();
    return true;
}
