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

void cActorGem::registerClass()
{
    pendingBody("cActorGem::registerClass");
}
void cActorGem::create(Tovk::cGameWorld*)
{
    pendingBody("cActorGem::create");
}
void cActorGem::update(float)
{
    pendingBody("cActorGem::update");
}
void cActorGem::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorGem::handleHit");
}
void cActorGem::imDestroyed()
{
    pendingBody("cActorGem::imDestroyed");
}
void cActorTime::registerClass()
{
    pendingBody("cActorTime::registerClass");
}
cActorTime::cActorTime()
{
    pendingBody("cActorTime::cActorTime");
}
void cActorTime::create(Tovk::cGameWorld*)
{
    pendingBody("cActorTime::create");
}
void cActorTime::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorTime::handleHit");
}
void cActorTime::imDestroyed()
{
    pendingBody("cActorTime::imDestroyed");
}
void cActorCollectable::registerClass()
{
    pendingBody("cActorCollectable::registerClass");
}
cActorCollectable::cActorCollectable()
{
    pendingBody("cActorCollectable::cActorCollectable");
}
void cActorCollectable::setPosition(const Tovk::vec3&)
{
    pendingBody("cActorCollectable::setPosition");
}
void cActorCollectable::create(Tovk::cGameWorld*)
{
    pendingBody("cActorCollectable::create");
}
void cActorCollectable::update(float)
{
    pendingBody("cActorCollectable::update");
}
void cActorCollectable::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorCollectable::handleHit");
}
void cActorCollectable::imDestroyed()
{
    pendingBody("cActorCollectable::imDestroyed");
}
void cActorCollectable::animate(float)
{
    pendingBody("cActorCollectable::animate");
}
void cActorLootChest::registerClass()
{
    pendingBody("cActorLootChest::registerClass");
}
cActorLootChest::cActorLootChest()
{
    pendingBody("cActorLootChest::cActorLootChest");
}
void cActorLootChest::setPosition(const Tovk::vec3&)
{
    pendingBody("cActorLootChest::setPosition");
}
void cActorLootChest::create(Tovk::cGameWorld*)
{
    pendingBody("cActorLootChest::create");
}
void cActorLootChest::update(float)
{
    pendingBody("cActorLootChest::update");
}
void cActorLootChest::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorLootChest::handleHit");
}
void cActorLootChest::imDestroyed()
{
    pendingBody("cActorLootChest::imDestroyed");
}
void cActorLootChest::animate(float)
{
    pendingBody("cActorLootChest::animate");
}
void cActorExploreFlag::registerClass()
{
    pendingBody("cActorExploreFlag::registerClass");
}
void cActorExploreFlag::create(Tovk::cGameWorld*)
{
    pendingBody("cActorExploreFlag::create");
}
void cActorExploreFlag::update(float)
{
    pendingBody("cActorExploreFlag::update");
}
void cActorExploreFlag::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorExploreFlag::handleHit");
}
void cActorExploreFlag::setFlagVisible(bool)
{
    pendingBody("cActorExploreFlag::setFlagVisible");
}
void cActorAmmoCrate::registerClass()
{
    pendingBody("cActorAmmoCrate::registerClass");
}
cActorAmmoCrate::cActorAmmoCrate()
{
    pendingBody("cActorAmmoCrate::cActorAmmoCrate");
}
void cActorAmmoCrate::create(Tovk::cGameWorld*)
{
    pendingBody("cActorAmmoCrate::create");
}
void cActorAmmoCrate::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorAmmoCrate::handleHit");
}
void cActorAmmoCrate::imDestroyed()
{
    pendingBody("cActorAmmoCrate::imDestroyed");
}
void cActorHpCrate::registerClass()
{
    pendingBody("cActorHpCrate::registerClass");
}
cActorHpCrate::cActorHpCrate()
{
    pendingBody("cActorHpCrate::cActorHpCrate");
}
void cActorHpCrate::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorHpCrate::handleHit");
}
void cActorHpCrate::imDestroyed()
{
    pendingBody("cActorHpCrate::imDestroyed");
}
void cActorPickable::registerClass()
{
    pendingBody("cActorPickable::registerClass");
}
cActorPickable::cActorPickable()
{
    pendingBody("cActorPickable::cActorPickable");
}
void cActorPickable::update(float)
{
    pendingBody("cActorPickable::update");
}
void cActorPickable::startMoving(int, const void*)
{
    pendingBody("cActorPickable::startMoving");
}
void cActorPickable::moveToCar(float)
{
    pendingBody("cActorPickable::moveToCar");
}
void cActorNitro::registerClass()
{
    pendingBody("cActorNitro::registerClass");
}
cActorNitro::cActorNitro()
{
    pendingBody("cActorNitro::cActorNitro");
}
void cActorNitro::create(Tovk::cGameWorld*)
{
    pendingBody("cActorNitro::create");
}
void cActorNitro::update(float)
{
    pendingBody("cActorNitro::update");
}
void cActorNitro::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorNitro::handleHit");
}
void cActorNitro::animate(float)
{
    pendingBody("cActorNitro::animate");
}
void cActorNitro::picked()
{
    pendingBody("cActorNitro::picked");
}
void cActorGemSpawner::registerClass()
{
    pendingBody("cActorGemSpawner::registerClass");
}
cActorGemSpawner::cActorGemSpawner()
{
    pendingBody("cActorGemSpawner::cActorGemSpawner");
}
cActorGemSpawner::~cActorGemSpawner()
{
    pendingBody("cActorGemSpawner::~cActorGemSpawner");
}
void cActorGemSpawner::create(Tovk::cGameWorld*)
{
    pendingBody("cActorGemSpawner::create");
}
void cActorGemSpawner::updateUI(float)
{
    pendingBody("cActorGemSpawner::updateUI");
}
void cActorGemSpawner::activate(int, const void*)
{
    pendingBody("cActorGemSpawner::activate");
}
bool resolveCollision(Tovk::vec2&, float, const sRect&)
{
    pendingBody("resolveCollision");
}
bool resolveCollision(Tovk::vec3&, float, const sBox&)
{
    pendingBody("resolveCollision");
}
void cActorMovingMesh::registerClass()
{
    pendingBody("cActorMovingMesh::registerClass");
}
cActorMovingMesh::cActorMovingMesh()
{
    pendingBody("cActorMovingMesh::cActorMovingMesh");
}
cActorMovingMesh::~cActorMovingMesh()
{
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
void cActorMovingMesh::startMovingAB(int, const void*)
{
    pendingBody("cActorMovingMesh::startMovingAB");
}
void cActorMovingMesh::startMoving(int, const void*)
{
    pendingBody("cActorMovingMesh::startMoving");
}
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
    pendingBody("cActorParticleSystem::getComponent_");
}
void cActorParticleSystem::checkVirtuality()
{
    pendingBody("cActorParticleSystem::checkVirtuality");
}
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
void cActorResourceAnimated::update(float)
{
    pendingBody("cActorResourceAnimated::update");
}
