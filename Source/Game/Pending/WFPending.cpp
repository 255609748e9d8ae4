#include "Game/Pending/PendingBody.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include "Core/gui/resources/cImage.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Cameras/cCarCamera2.h"

using namespace Tovk;

cGameWorldFreeRoam::cGameWorldFreeRoam(cGameWorldApocalypseCallback* callback)
    : cGameWorldApocalypse(callback)
{
    pendingBody("cGameWorldFreeRoam::cGameWorldFreeRoam");
}
cGameWorldFreeRoam::~cGameWorldFreeRoam()
{
    pendingBody("cGameWorldFreeRoam::~cGameWorldFreeRoam");
}
void cGameWorldFreeRoam::update(float)
{
    pendingBody("cGameWorldFreeRoam::update");
}
bool cGameWorldFreeRoam::touchEventsHandler(cWidget*, sGuiEvent&)
{
    pendingBody("cGameWorldFreeRoam::touchEventsHandler");
}
void cGameWorldFreeRoam::setup()
{
    pendingBody("cGameWorldFreeRoam::setup");
}
void cGameWorldFreeRoam::onButtonPressed(cButton*)
{
    pendingBody("cGameWorldFreeRoam::onButtonPressed");
}
void cGameWorldFreeRoam::onLoadingFinished()
{
    pendingBody("cGameWorldFreeRoam::onLoadingFinished");
}
void cGameWorldFreeRoam::zombieDied(cActorZombie*, bool, bool, bool)
{
    pendingBody("cGameWorldFreeRoam::zombieDied");
}
float cGameWorldFreeRoam::getZombieSeeRadiusMultiplier2(int)
{
    pendingBody("cGameWorldFreeRoam::getZombieSeeRadiusMultiplier2");
}
void cGameWorldFreeRoam::pickableWeaponPicked(int, vec3)
{
    pendingBody("cGameWorldFreeRoam::pickableWeaponPicked");
}
void cGameWorldFreeRoam::usePowerup()
{
    pendingBody("cGameWorldFreeRoam::usePowerup");
}
void cGameWorldFreeRoam::onWeaponUpgraded()
{
    pendingBody("cGameWorldFreeRoam::onWeaponUpgraded");
}
void cGameWorldFreeRoam::updateWaitResults(float)
{
    pendingBody("cGameWorldFreeRoam::updateWaitResults");
}
void cGameWorldFreeRoam::createBaseResults()
{
    pendingBody("cGameWorldFreeRoam::createBaseResults");
}
void cGameWorldFreeRoam::createPlayerVehicle()
{
    pendingBody("cGameWorldFreeRoam::createPlayerVehicle");
}
void cGameWorldFreeRoam::createControls()
{
    pendingBody("cGameWorldFreeRoam::createControls");
}
void cGameWorldFreeRoam::gameEnded()
{
    pendingBody("cGameWorldFreeRoam::gameEnded");
}
void cGameWorldFreeRoam::gameEndedPlayerOnFoot()
{
    pendingBody("cGameWorldFreeRoam::gameEndedPlayerOnFoot");
}
void cGameWorldFreeRoam::handleExit()
{
    pendingBody("cGameWorldFreeRoam::handleExit");
}
void cGameWorldFreeRoam::rescue()
{
    pendingBody("cGameWorldFreeRoam::rescue");
}
void cGameWorldFreeRoam::checkGameOver()
{
    pendingBody("cGameWorldFreeRoam::checkGameOver");
}
void cGameWorldFreeRoam::restart()
{
    pendingBody("cGameWorldFreeRoam::restart");
}
void cGameWorldFreeRoam::setCamPos(vec3&, vec3&)
{
    pendingBody("cGameWorldFreeRoam::setCamPos");
}
void cGameWorldFreeRoam::loadMap()
{
    pendingBody("cGameWorldFreeRoam::loadMap");
}
void cGameWorldFreeRoam::createIngameMenu()
{
    pendingBody("cGameWorldFreeRoam::createIngameMenu");
}
void cGameWorldFreeRoam::activatePowerup(ePowerups::Enum, vec3)
{
    pendingBody("cGameWorldFreeRoam::activatePowerup");
}
float cGameWorldFreeRoam::calcXpBonus(float)
{
    pendingBody("cGameWorldFreeRoam::calcXpBonus");
}
void cGameWorldFreeRoam::showAdOffer()
{
    pendingBody("cGameWorldFreeRoam::showAdOffer");
}
void cGameWorldFreeRoam::buyPowerup()
{
    pendingBody("cGameWorldFreeRoam::buyPowerup");
}
void cGameWorldFreeRoam::refreshPowerupIcon()
{
    pendingBody("cGameWorldFreeRoam::refreshPowerupIcon");
}
void cGameWorldFreeRoam::checkMapVehicleTierUnlocks()
{
    pendingBody("cGameWorldFreeRoam::checkMapVehicleTierUnlocks");
}
void cGameWorldFreeRoam::lootChestPicked(cActorLootChest*)
{
    pendingBody("cGameWorldFreeRoam::lootChestPicked");
}
void cGameWorldFreeRoam::collectablePicked(cActorCollectable*)
{
    pendingBody("cGameWorldFreeRoam::collectablePicked");
}
void cGameWorldFreeRoam::gemPicked(cActorGem*)
{
    pendingBody("cGameWorldFreeRoam::gemPicked");
}
void cGameWorldFreeRoam::timePicked(cActorTime*)
{
    pendingBody("cGameWorldFreeRoam::timePicked");
}
bool cGameWorldFreeRoam::missionSpot(cActorMissionSpot*)
{
    pendingBody("cGameWorldFreeRoam::missionSpot");
}
void cGameWorldFreeRoam::refreshMissions()
{
    pendingBody("cGameWorldFreeRoam::refreshMissions");
}
void cGameWorldFreeRoam::handleZombieEchoes(cActorZombie*, float)
{
    pendingBody("cGameWorldFreeRoam::handleZombieEchoes");
}
void cGameWorldFreeRoam::handleZombieDied(cActorZombie*, bool, bool, bool)
{
    pendingBody("cGameWorldFreeRoam::handleZombieDied");
}
void cGameWorldFreeRoam::resetZombieEchoes(vec3, float, eZombieType::Enum)
{
    pendingBody("cGameWorldFreeRoam::resetZombieEchoes");
}
void cGameWorldFreeRoam::gemPickAnim(vec3, int)
{
    pendingBody("cGameWorldFreeRoam::gemPickAnim");
}
void cGameWorldFreeRoam::gemPickAnim2D(sGuiVec2, int)
{
    pendingBody("cGameWorldFreeRoam::gemPickAnim2D");
}
void cGameWorldFreeRoam::spawnGem(vec3, vec3, bool)
{
    pendingBody("cGameWorldFreeRoam::spawnGem");
}
void cGameWorldFreeRoam::timePickAnim(vec3, int)
{
    pendingBody("cGameWorldFreeRoam::timePickAnim");
}
void cGameWorldFreeRoam::spawnTime(vec3, vec3)
{
    pendingBody("cGameWorldFreeRoam::spawnTime");
}
void cGameWorldFreeRoam::lootChestCantPick()
{
    pendingBody("cGameWorldFreeRoam::lootChestCantPick");
}
void cGameWorldFreeRoam::respawnPlayer()
{
    pendingBody("cGameWorldFreeRoam::respawnPlayer");
}
void cGameWorldFreeRoam::flagPicked(cActorExploreFlag*)
{
    pendingBody("cGameWorldFreeRoam::flagPicked");
}
void cGameWorldFreeRoam::commandoDied()
{
    pendingBody("cGameWorldFreeRoam::commandoDied");
}
void cGameWorldFreeRoam::YetiDisappear(cActorZombieYeti*)
{
    pendingBody("cGameWorldFreeRoam::YetiDisappear");
}
void cGameWorldFreeRoam::addGMNode(cActor*, bool)
{
    pendingBody("cGameWorldFreeRoam::addGMNode");
}
void cGameWorldFreeRoam::finishGM()
{
    pendingBody("cGameWorldFreeRoam::finishGM");
}
void cGameWorldFreeRoam::finishGMSuccess()
{
    pendingBody("cGameWorldFreeRoam::finishGMSuccess");
}
void cGameWorldFreeRoam::updateGMPortalReward(int)
{
    pendingBody("cGameWorldFreeRoam::updateGMPortalReward");
}
void cGameWorldFreeRoam::enterPortal(sChallengeData)
{
    pendingBody("cGameWorldFreeRoam::enterPortal");
}
