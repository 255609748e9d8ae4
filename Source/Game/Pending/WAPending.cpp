/*
 * Defines the constructor, destructor, level, actor and per-frame methods of cGameWorldApocalypse
 * so that callers link, each one handing its name to pendingBody. The class is spread over more
 * than one source file, and a non-inline member may have just one definition in the program, so a
 * body written elsewhere must replace the definition here or the link fails on a duplicate. The
 * bodies pass nothing between them and touch no member. Engine types carry their Tovk prefix
 * because this file has no using directive for that namespace.
 */
#include "Game/Pending/PendingBody.h"
#include "Game/World/cGameWorldApocalypse.h"

#include "Core/gui/resources/cImage.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/BulletShapePlane.h"
#include "Core/render/cRenderNode.h"
#include "Game/Actors/Cameras/cCarCamera2.h"

// Life cycle and frame road.
cGameWorldApocalypse::cGameWorldApocalypse(cGameWorldApocalypseCallback*)
{
    // The world's members and bases are already constructed at this point, but control doesn't
    // return to the code that is creating it.
    pendingBody("cGameWorldApocalypse::cGameWorldApocalypse");
}
// A destructor's own body runs before members and bases are destroyed, so stopping here leaves
// them all undestroyed. Constructor and destructor both need complete types for the members they
// may have to destroy.
cGameWorldApocalypse::~cGameWorldApocalypse()
{
    pendingBody("cGameWorldApocalypse::~cGameWorldApocalypse");
}
void cGameWorldApocalypse::update(float)
{
    pendingBody("cGameWorldApocalypse::update");
}
void cGameWorldApocalypse::setup()
{
    pendingBody("cGameWorldApocalypse::setup");
}
void cGameWorldApocalypse::updateIngame(float)
{
    pendingBody("cGameWorldApocalypse::updateIngame");
}
void cGameWorldApocalypse::createBaseResults()
{
    pendingBody("cGameWorldApocalypse::createBaseResults");
}
void cGameWorldApocalypse::createResultsTitle()
{
    pendingBody("cGameWorldApocalypse::createResultsTitle");
}
void cGameWorldApocalypse::gameEnded()
{
    pendingBody("cGameWorldApocalypse::gameEnded");
}
void cGameWorldApocalypse::onExternalPause()
{
    pendingBody("cGameWorldApocalypse::onExternalPause");
}
void cGameWorldApocalypse::onExternalResume()
{
    pendingBody("cGameWorldApocalypse::onExternalResume");
}
void cGameWorldApocalypse::createResults()
{
    pendingBody("cGameWorldApocalypse::createResults");
}
void cGameWorldApocalypse::destroyActor(Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::destroyActor");
}
void cGameWorldApocalypse::cleanDecals()
{
    pendingBody("cGameWorldApocalypse::cleanDecals");
}
void cGameWorldApocalypse::removeTrails()
{
    pendingBody("cGameWorldApocalypse::removeTrails");
}
void cGameWorldApocalypse::createMeshParticles()
{
    pendingBody("cGameWorldApocalypse::createMeshParticles");
}
// bool and float convert to each other implicitly, so swapped arguments can compile: (5.0f, true)
// would arrive as true and 1.0f.
void cGameWorldApocalypse::setInvulnerableMode(bool, float)
{
    pendingBody("cGameWorldApocalypse::setInvulnerableMode");
}

// Level, actors and virtual actors.
Tovk::cActor* cGameWorldApocalypse::getActorByUID(int)
{
    pendingBody("cGameWorldApocalypse::getActorByUID");
}
void cGameWorldApocalypse::createLevel()
{
    pendingBody("cGameWorldApocalypse::createLevel");
}
void cGameWorldApocalypse::loadMap()
{
    pendingBody("cGameWorldApocalypse::loadMap");
}
void cGameWorldApocalypse::cacheResources()
{
    pendingBody("cGameWorldApocalypse::cacheResources");
}
void cGameWorldApocalypse::createLevelNodes(int)
{
    pendingBody("cGameWorldApocalypse::createLevelNodes");
}
// The vector is a non-const reference, so a body may add or remove links in the caller's own list.
bool cGameWorldApocalypse::canSpawnObject(cNode_Actor*, cNode*, std::vector<cNode_ScriptLink*>&)
{
    pendingBody("cGameWorldApocalypse::canSpawnObject");
}
void cGameWorldApocalypse::addActorAsVirtual(Tovk::cActor*, float)
{
    pendingBody("cGameWorldApocalypse::addActorAsVirtual");
}
void cGameWorldApocalypse::virtualizeActor(Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::virtualizeActor");
}
void cGameWorldApocalypse::releaseVirtualActor(Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::releaseVirtualActor");
}
void cGameWorldApocalypse::updateVirtualActors(float)
{
    pendingBody("cGameWorldApocalypse::updateVirtualActors");
}
bool cGameWorldApocalypse::isInsideView(const Tovk::vec3&, float)
{
    pendingBody("cGameWorldApocalypse::isInsideView");
}
// Same parameters as isInsideView but a function of its own, so don't treat one as the negation of
// the other without reading both bodies.
bool cGameWorldApocalypse::isOutsideView(const Tovk::vec3&, float)
{
    pendingBody("cGameWorldApocalypse::isOutsideView");
}
bool cGameWorldApocalypse::isInCameraFrustum(const Tovk::vec3&, float, float)
{
    pendingBody("cGameWorldApocalypse::isInCameraFrustum");
}
// The actor pointer is also the sole argument of removeNonVirtualArea, which makes it the one
// value the two calls have in common.
void cGameWorldApocalypse::addNonVirtualArea(Tovk::cActor*, float, float, float)
{
    pendingBody("cGameWorldApocalypse::addNonVirtualArea");
}
void cGameWorldApocalypse::removeNonVirtualArea(Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::removeNonVirtualArea");
}
bool cGameWorldApocalypse::isInNonVirtualArea(const Tovk::vec3&, float)
{
    pendingBody("cGameWorldApocalypse::isInNonVirtualArea");
}
void cGameWorldApocalypse::updateNonVirtualAreas()
{
    pendingBody("cGameWorldApocalypse::updateNonVirtualAreas");
}
void cGameWorldApocalypse::changePlayerVehicle(int)
{
    pendingBody("cGameWorldApocalypse::changePlayerVehicle");
}
// The first argument is unsigned, so a negative int converts instead of failing: -1 arrives as
// 4294967295 where unsigned has 32 bits. The vector and quaternion are taken by value, so the
// caller's own can't be altered.
Tovk::cActor* cGameWorldApocalypse::createActorByTemplateID(unsigned, Tovk::vec3, Tovk::quat)
{
    pendingBody("cGameWorldApocalypse::createActorByTemplateID");
}

// Per-frame updaters.
void cGameWorldApocalypse::updateVehicleStopped()
{
    pendingBody("cGameWorldApocalypse::updateVehicleStopped");
}
// The float is unnamed, as are the other parameters in this file, which keeps the compiler from
// warning about unused ones; a body that needs the value must name it first.
void cGameWorldApocalypse::updateBulletTime(float)
{
    pendingBody("cGameWorldApocalypse::updateBulletTime");
}
void cGameWorldApocalypse::updateProjectiles()
{
    pendingBody("cGameWorldApocalypse::updateProjectiles");
}
void cGameWorldApocalypse::updateTrails(float)
{
    pendingBody("cGameWorldApocalypse::updateTrails");
}
void cGameWorldApocalypse::handleExplosions()
{
    pendingBody("cGameWorldApocalypse::handleExplosions");
}
void cGameWorldApocalypse::updateTargetables()
{
    pendingBody("cGameWorldApocalypse::updateTargetables");
}
void cGameWorldApocalypse::updateHpComponents(float)
{
    pendingBody("cGameWorldApocalypse::updateHpComponents");
}
void cGameWorldApocalypse::updateVehicleOxygen(float)
{
    pendingBody("cGameWorldApocalypse::updateVehicleOxygen");
}
void cGameWorldApocalypse::handleElectricCharges(float)
{
    pendingBody("cGameWorldApocalypse::handleElectricCharges");
}
void cGameWorldApocalypse::handleDelayedDamages(float)
{
    pendingBody("cGameWorldApocalypse::handleDelayedDamages");
}
void cGameWorldApocalypse::handleImplosionAreas(float)
{
    pendingBody("cGameWorldApocalypse::handleImplosionAreas");
}
// There is no float parameter, so a body that needs elapsed time has to get it elsewhere or change
// the declaration in the header too.
void cGameWorldApocalypse::updateJumpMission()
{
    pendingBody("cGameWorldApocalypse::updateJumpMission");
}
void cGameWorldApocalypse::updateMinimap()
{
    pendingBody("cGameWorldApocalypse::updateMinimap");
}
void cGameWorldApocalypse::collectMovingDestroyables()
{
    pendingBody("cGameWorldApocalypse::collectMovingDestroyables");
}
void cGameWorldApocalypse::updatePlayer(float)
{
    pendingBody("cGameWorldApocalypse::updatePlayer");
}
void cGameWorldApocalypse::updateGarage(float)
{
    pendingBody("cGameWorldApocalypse::updateGarage");
}
