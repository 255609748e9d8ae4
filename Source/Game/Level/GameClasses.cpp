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
// The game's classes in registration order: every parent stands above its children.
constexpr void (*kGameClasses[])() = {
    &cActorCarCollider::registerClass,
    &cActorArea::registerClass,
    &cActorCubicMesh::registerClass,
    &cActorDecalProjector::registerClass,
    &cActorDestroyable::registerClass,
    &cActorExploreFlag::registerClass,
    &cActorGarageVehicle::registerClass,
    &cActorGem::registerClass,
    &cActorHpCrate::registerClass,
    &cActorLootChest::registerClass,
    &cActorMeshExplosionParticleSystem::registerClass,
    &cActorMovingMesh::registerClass,
    &cActorMovingVhc::registerClass,
    &cActorNitro::registerClass,
    &cActorParticleSystem::registerClass,
    &cActorPickable::registerClass,
    &cActorPlayerStart::registerClass,
    &cActorRagdoll::registerClass,
    &cActorSoundSource::registerClass,
    &cActorSurvivalSpawnArea::registerClass,
    &cActorTargetable::registerClass,
    &cActorTime::registerClass,
    &cActorTrigger::registerClass,
    &cActorVehicle::registerClass,
    &cActorVirtualObject::registerClass,
    &cActorWaypoint::registerClass,
    &cActorZombie::registerClass,
    &cActorZombieSpawnerArea::registerClass,
    &cActorZombieTrigger::registerClass,
    &cComponent3dArrow::registerClass,
    &cComponent3dOverlay::registerClass,
    &cComponentVirtualization::registerClass,
    &cComponentZombieSpecAB::registerClass,
    &cButtonNormal::registerClass,
    &cButtonUpgrade::registerClass,
    &cMiniMapWindow::registerClass,
    &cLevelComponent::registerClass,
    &cLevelComponent_Heightmap::registerClass,
    &cActorActionCamera::registerClass,
    &cActorActivityTrigger::registerClass,
    &cActorAmmoCrate::registerClass,
    &cActorAnimatedMesh::registerClass,
    &cActorBaseGate::registerClass,
    &cActorCheckPoint::registerClass,
    &cActorCollectable::registerClass,
    &cActorGemSpawner::registerClass,
    &cActorSpecialPoint::registerClass,
    &cActorTimer::registerClass,
    &cActorTransmitter::registerClass,
    // Zombie kinds, bosses, mines and scripted explosions
    &cActorZombieCharger::registerClass,
    &cActorZombieCorrosive::registerClass,
    &cActorZombieExploder::registerClass,
    &cActorZombieGrenadier::registerClass,
    &cActorZombieHidden::registerClass,
    &cActorZombieThrower::registerClass,
    &cActorZombieBoss::registerClass,
    &cActorZombieYeti::registerClass,
    &cActorZombieBossCharger::registerClass,
    &cActorZombieBossCorrosive::registerClass,
    &cActorZombieBossMother::registerClass,
    &cActorZombieBossThrower::registerClass,
    &cActorMine::registerClass,
    &cActorExplosion::registerClass,
    // Destructibles, exploding objects, trees, colliders, 3D text and rope
    &cActorDestroyableBuilding::registerClass,
    &cActorDestroyableContainer::registerClass,
    &cActorExplodingObject::registerClass,
    &cActorNoiseMaker::registerClass,
    &cActorBait::registerClass,
    &cActorTree::registerClass,
    &cActorCollider::registerClass,
    &cActorText::registerClass,
    &cActorRope::registerClass,
    // AI vehicles, soldiers, commando, sentries and NPCs
    &cActorAiVehicle::registerClass,
    &cActorEnemySoldier::registerClass,
    &cActorCommando::registerClass,
    &cActorTurret::registerClass,
    &cActorProtectorTurret::registerClass,
    &cActorTurretReloadTrigger::registerClass,
    &cActorConvoyTurret::registerClass,
    &cActorNpc::registerClass,
    &cActorRescueNpc::registerClass,
    &cActorMenuNpc::registerClass,
    &cActorMenuBenchSitter::registerClass,
    // Player on foot
    &cCharacterController::registerClass,
    // Game widgets of the garage and settings
    &cSliderEx::registerClass,
    // Game modes
    &cComponentGameMode::registerClass,
    // Challenge portals, missions and travel portals
    &cActorGameModePortal::registerClass,
    &cActorMission::registerClass,
    &cActorMissionDependency::registerClass,
    &cActorMissionSpot::registerClass,
    &cActorPortal::registerClass,
    &cActorPortalSpot::registerClass,
    // Challenges: the triggers and meshes of the other six modes
    &cActorChallengeMesh::registerClass,
    &cActorChallengeTrigger::registerClass,
    // Challenges: the other six modes
    &cComponentGMBossFight::registerClass,
    &cComponentGMCheckPointHunt::registerClass,
    &cComponentGMJump::registerClass,
    &cComponentGMMoveAround::registerClass,
    &cComponentGMTaxi::registerClass,
    &cComponentGMTimeTrial::registerClass,
    // Challenges: survival and defence, their turret, weapon pickups and challenge objects
    &cComponentGMSurvival::registerClass,
    &cComponentGMTowerDefense::registerClass,
    &cActorTDefenseTurret::registerClass,
    &cActorSurvivalWeapon::registerClass,
    &cActorWeaponCrate::registerClass,
    &cActorCHMovingObject::registerClass,
    &cActorChallengeDefObject::registerClass,
    // Garage stations, rescue areas, tutorials, power-ups and the time bubble
    &cActorHealingTrigger::registerClass,
    &cActorRescue::registerClass,
    &cActorNpcMessage::registerClass,
    &cActorTutorialSpot::registerClass,
    &cActorPowerup::registerClass,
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
    &cActorTimeBubble::registerClass,
};
} // namespace

void registerGameClasses()
{
    for (void (*registerClass)() : kGameClasses)
        registerClass();
    Tovk::cClassManager::generateCastInfo();
}
