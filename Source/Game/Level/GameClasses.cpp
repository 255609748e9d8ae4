/*
 * Walks a fixed table of registration functions from top to bottom, then has the class manager
 * number the finished tree. The table is the single list of classes this step registers, so a new
 * class needs both its header included above and an entry in the table. Position matters as much
 * as presence: an entry placed above its parent's would register before the parent is known. The
 * table is a compile-time constant, so the order does not depend on how static objects in
 * different source files happen to be initialised.
 */
#include "Game/Level/GameClasses.h"
#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Markers/cActorPlayerStart.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Markers/cActorWaypoint.h"
#include "Game/Actors/Powerups/cActorPowerup.h"
#include "Game/Actors/Powerups/cActorPowerupDeathTrap.h"
#include "Game/Actors/Powerups/cActorPowerupRadialShoot.h"
#include "Game/Actors/Powerups/cActorTimeBubble.h"
#include "Game/Actors/Stations/cActorHealingTrigger.h"
#include "Game/Actors/Stations/cActorRescue.h"
#include "Game/Actors/Triggers/cActorActionCamera.h"
#include "Game/Actors/Triggers/cActorActivityTrigger.h"
#include "Game/Actors/Triggers/cActorTimer.h"
#include "Game/Actors/Triggers/cActorTransmitter.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

#include "Core/object/cClassManager.h"
#include "Game/Actors/Base/cActorArea.h"
#include "Game/Actors/Base/cActorCubicMesh.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Base/cActorTargetable.h"
#include "Game/Actors/Base/cActorVirtualObject.h"
#include "Game/Actors/Challenges/cActorCHMovingObject.h"
#include "Game/Actors/Challenges/cActorChallengeDefObject.h"
#include "Game/Actors/Challenges/cActorChallengeMesh.h"
#include "Game/Actors/Challenges/cActorChallengeTrigger.h"
#include "Game/Actors/Challenges/cActorGameModePortal.h"
#include "Game/Actors/Destructibles/cActorCollider.h"
#include "Game/Actors/Destructibles/cActorDestroyableBuilding.h"
#include "Game/Actors/Destructibles/cActorDestroyableContainer.h"
#include "Game/Actors/Destructibles/cActorExplodingObject.h"
#include "Game/Actors/Destructibles/cActorNoiseMaker.h"
#include "Game/Actors/Destructibles/cActorTree.h"
#include "Game/Actors/Mines/cActorExplosion.h"
#include "Game/Actors/Mines/cActorMine.h"
#include "Game/Actors/Missions/cActorMission.h"
#include "Game/Actors/Missions/cActorMissionDependency.h"
#include "Game/Actors/Missions/cActorMissionSpot.h"
#include "Game/Actors/Npcs/cActorMenuBenchSitter.h"
#include "Game/Actors/Npcs/cActorMenuNpc.h"
#include "Game/Actors/Npcs/cActorNpc.h"
#include "Game/Actors/Npcs/cActorRescueNpc.h"
#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorExploreFlag.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Pickups/cActorGemSpawner.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Pickups/cActorSupplyCrate.h"
#include "Game/Actors/Pickups/cActorSurvivalWeapon.h"
#include "Game/Actors/Pickups/cActorTime.h"
#include "Game/Actors/Pickups/cActorWeaponCrate.h"
#include "Game/Actors/Player/cCharacterController.h"
#include "Game/Actors/Portals/cActorPortal.h"
#include "Game/Actors/Portals/cActorPortalSpot.h"
#include "Game/Actors/Props/cActorAnimatedMesh.h"
#include "Game/Actors/Props/cActorDecalProjector.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Props/cActorMovingMesh.h"
#include "Game/Actors/Props/cActorParticleSystem.h"
#include "Game/Actors/Props/cActorRope.h"
#include "Game/Actors/Props/cActorSoundSource.h"
#include "Game/Actors/Props/cActorText.h"
#include "Game/Actors/Turrets/cActorConvoyTurret.h"
#include "Game/Actors/Turrets/cActorProtectorTurret.h"
#include "Game/Actors/Turrets/cActorTDefenseTurret.h"
#include "Game/Actors/Turrets/cActorTurretReloadTrigger.h"
#include "Game/Actors/Tutorial/cActorNpcMessage.h"
#include "Game/Actors/Tutorial/cActorTutorialSpot.h"
#include "Game/Actors/Units/cActorAiVehicle.h"
#include "Game/Actors/Units/cActorCommando.h"
#include "Game/Actors/Units/cActorEnemySoldier.h"
#include "Game/Actors/Units/cActorMovingVhc.h"
#include "Game/Actors/Vehicle/cActorCarCollider.h"
#include "Game/Actors/Vehicle/cActorGarageVehicle.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieBoss.h"
#include "Game/Actors/Zombies/cActorZombieBossCharger.h"
#include "Game/Actors/Zombies/cActorZombieBossCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieBossMother.h"
#include "Game/Actors/Zombies/cActorZombieBossThrower.h"
#include "Game/Actors/Zombies/cActorZombieCharger.h"
#include "Game/Actors/Zombies/cActorZombieCorrosive.h"
#include "Game/Actors/Zombies/cActorZombieExploder.h"
#include "Game/Actors/Zombies/cActorZombieGrenadier.h"
#include "Game/Actors/Zombies/cActorZombieHidden.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Game/Actors/Zombies/cActorZombieThrower.h"
#include "Game/Actors/Zombies/cActorZombieYeti.h"
#include "Game/Gui/cButtonNormal.h"
#include "Game/Gui/cButtonUpgrade.h"
#include "Game/Gui/cCursor.h"
#include "Game/Gui/cMiniMapWindow.h"
#include "Game/Gui/cSliderEx.h"
#include "Game/Level/cLevelComponent.h"
#include "Game/Modes/cComponentGMBossFight.h"
#include "Game/Modes/cComponentGMCheckPointHunt.h"
#include "Game/Modes/cComponentGMJump.h"
#include "Game/Modes/cComponentGMMoveAround.h"
#include "Game/Modes/cComponentGMSurvival.h"
#include "Game/Modes/cComponentGMTaxi.h"
#include "Game/Modes/cComponentGMTimeTrial.h"
#include "Game/Modes/cComponentGMTowerDefense.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/Effects/cComponent3dArrow.h"
#include "Game/World/Effects/cComponent3dOverlay.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/cComponentZombieSpecAB.h"

namespace
{
// The game's classes in registration order: every parent stands above its children, and the cast
// numbering that follows the last of them covers them all.
constexpr void (*kGameClasses[])() = {
    &cActorCarCollider::registerClass,
    &cActorArea::registerClass,
    &cActorChallengeMesh::registerClass,
    &cActorConvoyTurret::registerClass,
    &cActorCubicMesh::registerClass,
    &cActorDecalProjector::registerClass,
    &cActorDestroyable::registerClass,
    &cActorDestroyableBuilding::registerClass,
    &cActorDestroyableContainer::registerClass,
    &cActorExploreFlag::registerClass,
    &cActorGarageVehicle::registerClass,
    &cActorGem::registerClass,
    &cActorHpCrate::registerClass,
    &cActorLootChest::registerClass,
    &cActorMenuBenchSitter::registerClass,
    &cActorMeshExplosionParticleSystem::registerClass,
    &cActorMine::registerClass,
    &cActorMissionSpot::registerClass,
    &cActorMovingMesh::registerClass,
    &cActorMovingVhc::registerClass,
    &cActorNitro::registerClass,
    &cActorParticleSystem::registerClass,
    &cActorPickable::registerClass,
    &cActorPlayerStart::registerClass,
    &cActorPortalSpot::registerClass,
    &cActorPowerup::registerClass,
    &cActorRagdoll::registerClass,
    &cActorRescue::registerClass,
    &cActorSoundSource::registerClass,
    &cActorSurvivalSpawnArea::registerClass,
    &cActorSurvivalWeapon::registerClass,
    &cActorTargetable::registerClass,
    &cActorTDefenseTurret::registerClass,
    &cActorText::registerClass,
    &cActorTime::registerClass,
    &cActorTimeBubble::registerClass,
    &cActorTree::registerClass,
    &cActorTrigger::registerClass,
    &cActorTurret::registerClass,
    &cActorTutorialSpot::registerClass,
    &cActorVehicle::registerClass,
    &cActorVirtualObject::registerClass,
    &cActorWaypoint::registerClass,
    &cActorWeaponCrate::registerClass,
    &cActorZombie::registerClass,
    &cActorZombieSpawnerArea::registerClass,
    &cActorZombieTrigger::registerClass,
    &cActorPowerupAmmo::registerClass,
    &cActorPowerupAvoid::registerClass,
    &cActorPowerupBait::registerClass,
    &cActorPowerupDeathTrap::registerClass,
    &cActorPowerupExplosion::registerClass,
    &cActorPowerupGrenadeBox::registerClass,
    &cActorPowerupImplosion::registerClass,
    &cActorPowerupRadialElectric::registerClass,
    &cActorPowerupRadialShoot::registerClass,
    &cActorPowerupTimeBubble::registerClass,
    &cActorRope::registerClass,
    &cActorZombieBoss::registerClass,
    &cActorZombieCharger::registerClass,
    &cActorZombieCorrosive::registerClass,
    &cActorZombieExploder::registerClass,
    &cActorZombieGrenadier::registerClass,
    &cActorZombieHidden::registerClass,
    &cActorZombieThrower::registerClass,
    &cActorZombieYeti::registerClass,
    &cComponent3dArrow::registerClass,
    &cComponent3dOverlay::registerClass,
    &cComponentGameMode::registerClass,
    &cComponentGMBossFight::registerClass,
    &cComponentGMCheckPointHunt::registerClass,
    &cComponentGMJump::registerClass,
    &cComponentGMMoveAround::registerClass,
    &cComponentGMSurvival::registerClass,
    &cComponentGMTaxi::registerClass,
    &cComponentGMTimeTrial::registerClass,
    &cComponentGMTowerDefense::registerClass,
    &cComponentVirtualization::registerClass,
    &cComponentZombieSpecAB::registerClass,
    &cCharacterController::registerClass,
    &cButtonNormal::registerClass,
    &cButtonUpgrade::registerClass,
    &cCursor::registerClass,
    &cMiniMapWindow::registerClass,
    &cSliderEx::registerClass,
    &cLevelComponent::registerClass,
    &cLevelComponent_Heightmap::registerClass,
    &cActorActionCamera::registerClass,
    &cActorActivityTrigger::registerClass,
    &cActorAiVehicle::registerClass,
    &cActorAmmoCrate::registerClass,
    &cActorAnimatedMesh::registerClass,
    &cActorBaseGate::registerClass,
    &cActorChallengeTrigger::registerClass,
    &cActorCheckPoint::registerClass,
    &cActorCHMovingObject::registerClass,
    &cActorCollectable::registerClass,
    &cActorCollider::registerClass,
    &cActorCommando::registerClass,
    &cActorEnemySoldier::registerClass,
    &cActorExplodingObject::registerClass,
    &cActorExplosion::registerClass,
    &cActorGameModePortal::registerClass,
    &cActorGemSpawner::registerClass,
    &cActorHealingTrigger::registerClass,
    &cActorMenuNpc::registerClass,
    &cActorMission::registerClass,
    &cActorMissionDependency::registerClass,
    &cActorNoiseMaker::registerClass,
    &cActorNpc::registerClass,
    &cActorNpcMessage::registerClass,
    &cActorPortal::registerClass,
    &cActorProtectorTurret::registerClass,
    &cActorRescueNpc::registerClass,
    &cActorSpecialPoint::registerClass,
    &cActorTimer::registerClass,
    &cActorTransmitter::registerClass,
    &cActorTurretReloadTrigger::registerClass,
    &cActorZombieBossCharger::registerClass,
    &cActorZombieBossCorrosive::registerClass,
    &cActorZombieBossMother::registerClass,
    &cActorZombieBossThrower::registerClass,
    &cActorBait::registerClass,
    &cActorChallengeDefObject::registerClass,
};
} // namespace

// To add a class, put its entry anywhere below its parent's; neighbours that are unrelated may
// stand in either order. As an example of the chain, cActorZombie comes first, cActorZombieBoss
// further down and cActorZombieBossCharger near the end. Nothing here remembers an earlier run, so
// a second call would go through the whole table again. Some entries, such as cActorHpCrate and
// cActorTurret, have no header of their own name in the list above and come in through one of the
// others.
void registerGameClasses()
{
    // The array takes its length from its initialiser and the loop takes it from the array, so
    // adding or removing an entry needs no count changed elsewhere. The entries are plain function
    // pointers, which means registerClass has to be a static member without parameters or a
    // result; a step that fails has no way to tell this loop. A class that declares no
    // registerClass of its own would still compile here if it inherits one, and its entry would
    // then run the parent's registration again.
    for (void (*registerClass)() : kGameClasses)
        registerClass();
    // Has to stay after the loop, because the numbering describes the tree as it stands at this
    // moment. Called earlier, it would leave out the classes still to come; a class registered
    // after it would have no place in the numbering until it is generated again. The classes of
    // the engine and the GUI must already be registered by now, so that they are numbered together
    // with the game's.
    Tovk::cClassManager::generateCastInfo();
}
