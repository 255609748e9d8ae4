/*
 * Defines cActorVehicle's turret, weapon and ammo methods, each of which only hands its own
 * qualified name to pendingBody. No argument or vehicle state is read first, and no method here
 * calls another, so these bodies set no order of calls. The two that return a value have no return
 * statement and so depend on pendingBody not handing control back.
 */
#include "Game/Pending/PendingBody.h"

#include "Core/audio/cSoundSource.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Game/Actors/Vehicle/cActorCarCollider.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Vehicle/cBoundingBox.h"
#include "Game/Actors/Vehicle/cEngineSoundSim.h"
#include "Game/Actors/Vehicle/cFlap.h"
#include "Game/Actors/Vehicle/cPart.h"
#include "Game/Actors/Vehicle/cWheelParticleSystems.h"

void cActorVehicle::createTurretById(int)
{
    pendingBody("cActorVehicle::createTurretById");
}

void cActorVehicle::createTurret()
{
    pendingBody("cActorVehicle::createTurret");
}

void cActorVehicle::removeTurret()
{
    pendingBody("cActorVehicle::removeTurret");
}

void cActorVehicle::updateTurret(float)
{
    pendingBody("cActorVehicle::updateTurret");
}

void cActorVehicle::handleWeapon(float)
{
    pendingBody("cActorVehicle::handleWeapon");
}

void cActorVehicle::shoot(cActorDestroyable*, cGameWorldApocalypse*, float)
{
    pendingBody("cActorVehicle::shoot");
}

void cActorVehicle::setWeaponVisible(bool)
{
    pendingBody("cActorVehicle::setWeaponVisible");
}

Tovk::vec3 cActorVehicle::getTurretWorldPos()
{
    pendingBody("cActorVehicle::getTurretWorldPos");
}

// Overloaded on the argument type: addAmmo(5) lands here and addAmmo(0.5f) in the float version,
// while a double such as 0.5 is ambiguous and does not compile.
void cActorVehicle::addAmmo(int)
{
    pendingBody("cActorVehicle::addAmmo");
}

void cActorVehicle::addAmmo(float)
{
    // Same text as the int overload passes, so the name alone does not tell which of the two was
    // called.
    pendingBody("cActorVehicle::addAmmo");
}

float cActorVehicle::getAmmoNormalized() const
{
    pendingBody("cActorVehicle::getAmmoNormalized");
}
