/*
 * Defines two free collision functions and the methods of several prop actors: moving and animated
 * meshes, a gate, particle systems, a decal projector, a sound source and an animated resource.
 * Each body passes its own name to pendingBody as its single statement, so arguments are not read
 * and reference parameters are not written before that call. The bodies share no state and do not
 * call one another. Those with a return type other than void have no return statement, so they
 * rely on pendingBody not coming back; running off their end would be undefined behaviour.
 */
#include "Game/Pending/PendingBody.h"

#include "Game/Actors/Markers/cActorCheckPoint.h"
#include "Game/Actors/Markers/cActorPlayerStart.h"
#include "Game/Actors/Markers/cActorSpecialPoint.h"
#include "Game/Actors/Markers/cActorWaypoint.h"
#include "Game/Actors/Pickups/cActorCollectable.h"
#include "Game/Actors/Pickups/cActorExploreFlag.h"
#include "Game/Actors/Pickups/cActorGem.h"
#include "Game/Actors/Pickups/cActorGemSpawner.h"
#include "Game/Actors/Pickups/cActorLootChest.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Pickups/cActorSupplyCrate.h"
#include "Game/Actors/Pickups/cActorTime.h"
#include "Game/Actors/Props/cActorAnimatedMesh.h"
#include "Game/Actors/Props/cActorDecalProjector.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Props/cActorMeshParticle.h"
#include "Game/Actors/Props/cActorMovingMesh.h"
#include "Game/Actors/Props/cActorParticleSystem.h"
#include "Game/Actors/Props/cActorSoundSource.h"
#include "Game/Actors/Triggers/cActorActionCamera.h"
#include "Game/Actors/Triggers/cActorActivityTrigger.h"
#include "Game/Actors/Triggers/cActorTimer.h"
#include "Game/Actors/Triggers/cActorTransmitter.h"
#include "Game/Actors/Triggers/cActorTrigger.h"

// The 2D overload, chosen when the caller passes a vec2 with an sRect. The vector is a non-const
// reference, so the signature lets the function change the caller's value, while the rectangle is
// read-only.
bool resolveCollision(Tovk::vec2&, float, const sRect&)
{
    pendingBody("resolveCollision");
}
bool resolveCollision(Tovk::vec3&, float, const sBox&)
{
    // Both overloads pass this same text, so the name alone does not tell a 2D call from a 3D one.
    pendingBody("resolveCollision");
}
void cActorMovingMesh::registerClass()
{
    pendingBody("cActorMovingMesh::registerClass");
}
// With no initializer list, the base is default-constructed and the members take their in-class
// initializers, if they have them, before this body runs.
cActorMovingMesh::cActorMovingMesh()
{
    pendingBody("cActorMovingMesh::cActorMovingMesh");
}
cActorMovingMesh::~cActorMovingMesh()
{
    // Destructors are noexcept by default, so an exception leaving this call would end in
    // std::terminate instead of reaching the code that deletes the actor. The same holds for the
    // other destructors below.
    pendingBody("cActorMovingMesh::~cActorMovingMesh");
}
void cActorMovingMesh::create(Tovk::cGameWorld*)
{
    pendingBody("cActorMovingMesh::create");
}
void cActorMovingMesh::destroy()
{
    pendingBody("cActorMovingMesh::destroy");
}
void cActorMovingMesh::update(float)
{
    pendingBody("cActorMovingMesh::update");
}
void cActorMovingMesh::setPosition(const Tovk::vec3&)
{
    pendingBody("cActorMovingMesh::setPosition");
}
void cActorMovingMesh::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorMovingMesh::handleHit");
}
// Has the same parameter list as startMoving, so swapping the two names by mistake still compiles.
void cActorMovingMesh::startMovingAB(int, const void*)
{
    pendingBody("cActorMovingMesh::startMovingAB");
}
void cActorMovingMesh::startMoving(int, const void*)
{
    pendingBody("cActorMovingMesh::startMoving");
}
// The include list has no header named after cActorBaseGate, so its declaration arrives through
// one of the other headers. Check that before trimming an include that looks unused.
void cActorBaseGate::registerClass()
{
    pendingBody("cActorBaseGate::registerClass");
}
cActorBaseGate::~cActorBaseGate()
{
    pendingBody("cActorBaseGate::~cActorBaseGate");
}
void cActorBaseGate::update(float)
{
    pendingBody("cActorBaseGate::update");
}
// Has two ways to report back: the return value and the final int reference. The vec3 is passed by
// value, so changes to it would stay local. Nothing assigns the reference before pendingBody, so
// the caller's variable still holds its earlier value at that point.
int cActorBaseGate::addDamage(int, Tovk::vec3, cActorDestroyable*, int&)
{
    pendingBody("cActorBaseGate::addDamage");
}
void cActorParticleSystem::registerClass()
{
    pendingBody("cActorParticleSystem::registerClass");
}
cActorParticleSystem::cActorParticleSystem()
{
    pendingBody("cActorParticleSystem::cActorParticleSystem");
}
cActorParticleSystem::~cActorParticleSystem()
{
    pendingBody("cActorParticleSystem::~cActorParticleSystem");
}
void cActorParticleSystem::create(Tovk::cGameWorld*)
{
    pendingBody("cActorParticleSystem::create");
}
void cActorParticleSystem::update(float)
{
    pendingBody("cActorParticleSystem::update");
}
Tovk::cObject* cActorParticleSystem::getComponent_(Tovk::cClassInfo*)
{
    // The return type is a pointer, yet no null is returned as a fallback; the caller gets no
    // result from this body.
    pendingBody("cActorParticleSystem::getComponent_");
}
void cActorParticleSystem::checkVirtuality()
{
    pendingBody("cActorParticleSystem::checkVirtuality");
}
// Shares its parameter list with disableEmitting, and with activate and the two startMoving
// methods of other classes. Neither argument has a name because neither is used.
void cActorParticleSystem::enableEmitting(int, const void*)
{
    pendingBody("cActorParticleSystem::enableEmitting");
}
void cActorParticleSystem::disableEmitting(int, const void*)
{
    pendingBody("cActorParticleSystem::disableEmitting");
}
void cActorMeshExplosionParticleSystem::registerClass()
{
    pendingBody("cActorMeshExplosionParticleSystem::registerClass");
}
cActorMeshExplosionParticleSystem::cActorMeshExplosionParticleSystem()
{
    // The text repeats the class name because a constructor's qualified name is Class::Class; the
    // destructor's differs only by the tilde, so read it closely when telling the two apart.
    pendingBody("cActorMeshExplosionParticleSystem::cActorMeshExplosionParticleSystem");
}
cActorMeshExplosionParticleSystem::~cActorMeshExplosionParticleSystem()
{
    pendingBody("cActorMeshExplosionParticleSystem::~cActorMeshExplosionParticleSystem");
}
void cActorMeshExplosionParticleSystem::create(Tovk::cGameWorld*)
{
    pendingBody("cActorMeshExplosionParticleSystem::create");
}
void cActorMeshExplosionParticleSystem::destroy()
{
    pendingBody("cActorMeshExplosionParticleSystem::destroy");
}
void cActorMeshExplosionParticleSystem::update(float)
{
    pendingBody("cActorMeshExplosionParticleSystem::update");
}
Tovk::cObject* cActorMeshExplosionParticleSystem::getComponent_(Tovk::cClassInfo*)
{
    pendingBody("cActorMeshExplosionParticleSystem::getComponent_");
}
// Returns bool with no default, so neither true nor false may be assumed for a null or unknown
// node.
bool cActorMeshExplosionParticleSystem::hasRenderNode(Tovk::cRenderNode*)
{
    pendingBody("cActorMeshExplosionParticleSystem::hasRenderNode");
}
void cActorMeshExplosionParticleSystem::checkVirtuality()
{
    pendingBody("cActorMeshExplosionParticleSystem::checkVirtuality");
}
void cActorDecalProjector::registerClass()
{
    pendingBody("cActorDecalProjector::registerClass");
}
cActorDecalProjector::cActorDecalProjector()
{
    pendingBody("cActorDecalProjector::cActorDecalProjector");
}
cActorDecalProjector::~cActorDecalProjector()
{
    pendingBody("cActorDecalProjector::~cActorDecalProjector");
}
void cActorDecalProjector::create(Tovk::cGameWorld*)
{
    pendingBody("cActorDecalProjector::create");
}
void cActorDecalProjector::destroy()
{
    pendingBody("cActorDecalProjector::destroy");
}
void cActorDecalProjector::update(float)
{
    pendingBody("cActorDecalProjector::update");
}
// Takes no arguments, so whatever transform it applies has to come from the actor's own state or
// from globals.
void cActorDecalProjector::setRenderNodeTransform()
{
    pendingBody("cActorDecalProjector::setRenderNodeTransform");
}
void cActorSoundSource::registerClass()
{
    pendingBody("cActorSoundSource::registerClass");
}
cActorSoundSource::cActorSoundSource()
{
    pendingBody("cActorSoundSource::cActorSoundSource");
}
cActorSoundSource::~cActorSoundSource()
{
    pendingBody("cActorSoundSource::~cActorSoundSource");
}
void cActorSoundSource::create(Tovk::cGameWorld*)
{
    pendingBody("cActorSoundSource::create");
}
void cActorSoundSource::activate(int, const void*)
{
    pendingBody("cActorSoundSource::activate");
}
void cActorAnimatedMesh::registerClass()
{
    pendingBody("cActorAnimatedMesh::registerClass");
}
cActorAnimatedMesh::cActorAnimatedMesh()
{
    pendingBody("cActorAnimatedMesh::cActorAnimatedMesh");
}
cActorAnimatedMesh::~cActorAnimatedMesh()
{
    pendingBody("cActorAnimatedMesh::~cActorAnimatedMesh");
}
void cActorAnimatedMesh::create(Tovk::cGameWorld*)
{
    pendingBody("cActorAnimatedMesh::create");
}
void cActorAnimatedMesh::update(float)
{
    pendingBody("cActorAnimatedMesh::update");
}
void cActorMeshParticle::update(float)
{
    pendingBody("cActorMeshParticle::update");
}
// Like cActorBaseGate, this class has no header of its own name in the include list and is
// declared through one of the others.
void cActorResourceAnimated::update(float)
{
    pendingBody("cActorResourceAnimated::update");
}
