/*
 * Gives link-time definitions to the moving unit, zombie, ragdoll and spawn-area classes, so that
 * code calling them builds into a program. Apart from three defaulted destructors, every
 * definition passes its own qualified name to pendingBody and goes no further. The bodies read and
 * write no state and none calls another method of these classes, so the order of the definitions
 * is free. The constructors stop as well, so no actor object gets past construction through them.
 */
#include "Game/Actors/Units/cActorMovingVhc.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"
#include "Core/render/cRenderNode.h"
#include "Game/Pending/PendingBody.h"

// Self-moving units.
void cActorMovingVhc::registerClass()
{
    // The name is a hand-written literal that nothing ties to the signature above, so renaming the
    // method means editing the string too, or the log will point at a name that no longer exists.
    pendingBody("cActorMovingVhc::registerClass");
}
// Base classes and members are constructed before this body runs, so their constructors have
// already had their effects when the program stops. std::abort does not unwind, so none of them is
// destroyed again.
cActorMovingVhc::cActorMovingVhc()
{
    pendingBody("cActorMovingVhc::cActorMovingVhc");
}
// Defaulted, so it is an ordinary destructor that destroys members and bases. The compiler
// generates it at this point, which means the types it has to destroy must be complete through the
// includes above.
cActorMovingVhc::~cActorMovingVhc() = default;
void cActorMovingVhc::setPosition(const Tovk::vec3&)
{
    pendingBody("cActorMovingVhc::setPosition");
}
void cActorMovingVhc::setOrientation(const Tovk::quat&)
{
    pendingBody("cActorMovingVhc::setOrientation");
}
void cActorMovingVhc::update(float)
{
    pendingBody("cActorMovingVhc::update");
}
void cActorMovingVhc::create(Tovk::cGameWorld*)
{
    pendingBody("cActorMovingVhc::create");
}
void cActorMovingVhc::destroy()
{
    pendingBody("cActorMovingVhc::destroy");
}
// The return type is void and the vector is a non-const reference, so a result can leave through
// that argument; it is left untouched here.
void cActorMovingVhc::getVelocityVector(Tovk::vec3&)
{
    pendingBody("cActorMovingVhc::getVelocityVector");
}
void cActorMovingVhc::drive(float)
{
    pendingBody("cActorMovingVhc::drive");
}
void cActorMovingVhc::handleImpulseCollision(float)
{
    pendingBody("cActorMovingVhc::handleImpulseCollision");
}
void cActorMovingVhc::updateRenderNode()
{
    pendingBody("cActorMovingVhc::updateRenderNode");
}
void cActorMovingVhc::createSmokeParticles(const char*)
{
    pendingBody("cActorMovingVhc::createSmokeParticles");
}
void cActorMovingVhc::updateSmokeParticles(float)
{
    pendingBody("cActorMovingVhc::updateSmokeParticles");
}
// A bool function can do without a return statement here because pendingBody is [[noreturn]]. A
// body that can come back must return a value on each path, since running off the end of a
// non-void function is undefined behaviour.
bool cActorMovingVhc::collideToCircle(Tovk::vec3&, float, cActorDestroyable*, float)
{
    pendingBody("cActorMovingVhc::collideToCircle");
}
bool cActorMovingVhc::collideToAABB(float, Tovk::vec3&, float, const Tovk::vec3&, const Tovk::vec3&)
{
    pendingBody("cActorMovingVhc::collideToAABB");
}
// The argument order differs from collideToCircle: here a float comes first and the
// cActorDestroyable pointer last, there the vector comes first and a float follows the pointer. A
// call can't be switched from one to the other by name alone.
bool cActorMovingVhc::collideToObb(float, Tovk::vec3&, float, cActorDestroyable*)
{
    pendingBody("cActorMovingVhc::collideToObb");
}

// Zombie.
void cActorZombie::registerClass()
{
    pendingBody("cActorZombie::registerClass");
}
cActorZombie::cActorZombie()
{
    pendingBody("cActorZombie::cActorZombie");
}
cActorZombie::~cActorZombie() = default;
void cActorZombie::update(float)
{
    pendingBody("cActorZombie::update");
}
void cActorZombie::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorZombie::handleHit");
}
void cActorZombie::create(Tovk::cGameWorld*)
{
    pendingBody("cActorZombie::create");
}
void cActorZombie::destroy()
{
    pendingBody("cActorZombie::destroy");
}
// Two ints can leave this method, the return value and the int reference, so a caller has to
// supply a real variable for the last argument; a literal such as 0 won't bind to it.
int cActorZombie::addDamage(int, Tovk::vec3, cActorDestroyable*, int&)
{
    pendingBody("cActorZombie::addDamage");
}
// Three floats, an int and a bool follow the vector, and C++ converts implicitly between these
// types, so a call with some of them in the wrong order can still compile.
void cActorZombie::inExplosionArea(Tovk::vec3, float, float, float, int, bool)
{
    pendingBody("cActorZombie::inExplosionArea");
}
void cActorZombie::recreatePhysics()
{
    pendingBody("cActorZombie::recreatePhysics");
}
void cActorZombie::imDestroyed()
{
    pendingBody("cActorZombie::imDestroyed");
}
// Logged under its own name, so the message tells whether this method or imDestroyed was reached.
void cActorZombie::imDestroyedVirtual()
{
    pendingBody("cActorZombie::imDestroyedVirtual");
}
void cActorZombie::handleCollision(float)
{
    pendingBody("cActorZombie::handleCollision");
}
void cActorZombie::updatePhysicsLOD(float)
{
    pendingBody("cActorZombie::updatePhysicsLOD");
}
void cActorZombie::squished()
{
    pendingBody("cActorZombie::squished");
}
void cActorZombie::fallDamage()
{
    pendingBody("cActorZombie::fallDamage");
}
void cActorZombie::walkToPlayer()
{
    pendingBody("cActorZombie::walkToPlayer");
}
void cActorZombie::idleWalk()
{
    pendingBody("cActorZombie::idleWalk");
}
void cActorZombie::updateIdle(float)
{
    pendingBody("cActorZombie::updateIdle");
}
void cActorZombie::updateHiking(float)
{
    pendingBody("cActorZombie::updateHiking");
}
void cActorZombie::updateWander(float)
{
    pendingBody("cActorZombie::updateWander");
}
bool cActorZombie::updateAttack(float)
{
    pendingBody("cActorZombie::updateAttack");
}
void cActorZombie::checkForEnemy(float)
{
    pendingBody("cActorZombie::checkForEnemy");
}
void cActorZombie::move(float)
{
    pendingBody("cActorZombie::move");
}
void cActorZombie::healthChanged()
{
    pendingBody("cActorZombie::healthChanged");
}
void cActorZombie::updateDecals()
{
    pendingBody("cActorZombie::updateDecals");
}
void cActorZombie::updateRetreating(float)
{
    pendingBody("cActorZombie::updateRetreating");
}
void cActorZombie::attack()
{
    pendingBody("cActorZombie::attack");
}
void cActorZombie::taunt()
{
    pendingBody("cActorZombie::taunt");
}
void cActorZombie::setTargetBrain(cActorDestroyable*)
{
    pendingBody("cActorZombie::setTargetBrain");
}
void cActorZombie::setIdleState()
{
    pendingBody("cActorZombie::setIdleState");
}
void cActorZombie::setPassive(bool)
{
    pendingBody("cActorZombie::setPassive");
}
void cActorZombie::lookAtTheTarget(float)
{
    pendingBody("cActorZombie::lookAtTheTarget");
}
void cActorZombie::turn(float)
{
    pendingBody("cActorZombie::turn");
}
void cActorZombie::startHiking(const Tovk::vec3&)
{
    pendingBody("cActorZombie::startHiking");
}
void cActorZombie::startRetreat(const Tovk::vec3&)
{
    pendingBody("cActorZombie::startRetreat");
}
int cActorZombie::getDamage() const
{
    pendingBody("cActorZombie::getDamage");
}
void cActorZombie::addBuff(int, float)
{
    pendingBody("cActorZombie::addBuff");
}
void cActorZombie::remBuff(int)
{
    pendingBody("cActorZombie::remBuff");
}
void cActorZombie::createDecal(int, const char*, unsigned)
{
    pendingBody("cActorZombie::createDecal");
}
void cActorZombie::destroyDecals(int)
{
    pendingBody("cActorZombie::destroyDecals");
}
void cActorZombie::restartVerticalAnim()
{
    pendingBody("cActorZombie::restartVerticalAnim");
}
bool cActorZombie::isSpecAbilityActivated(int) const
{
    pendingBody("cActorZombie::isSpecAbilityActivated");
}
void cActorZombie::destroySpecAbility()
{
    pendingBody("cActorZombie::destroySpecAbility");
}
void cActorZombie::updateBuffs(float)
{
    pendingBody("cActorZombie::updateBuffs");
}
void cActorZombie::updateSpecAbility(float)
{
    pendingBody("cActorZombie::updateSpecAbility");
}
void cActorZombie::updateZipZap(float)
{
    pendingBody("cActorZombie::updateZipZap");
}
void cActorZombie::handleWalkSound(float)
{
    pendingBody("cActorZombie::handleWalkSound");
}
void cActorZombie::startShock(int, int, float)
{
    pendingBody("cActorZombie::startShock");
}
void cActorZombie::setTextureVariance(int)
{
    pendingBody("cActorZombie::setTextureVariance");
}
// The const covers the zombie, not what the pointer leads to: the caller receives a
// cActorDestroyable it may modify.
cActorDestroyable* cActorZombie::getTarget() const
{
    pendingBody("cActorZombie::getTarget");
}
cGameWorldApocalypse* cActorZombie::gameWorld() const
{
    pendingBody("cActorZombie::gameWorld");
}
void cActorZombie::applyRecordedHits()
{
    pendingBody("cActorZombie::applyRecordedHits");
}
void cActorZombie::setInstanceParameters()
{
    pendingBody("cActorZombie::setInstanceParameters");
}
int cActorZombie::maxShockJumps() const
{
    pendingBody("cActorZombie::maxShockJumps");
}

// Ragdoll.
void cActorRagdoll::registerClass()
{
    pendingBody("cActorRagdoll::registerClass");
}
cActorRagdoll::cActorRagdoll()
{
    pendingBody("cActorRagdoll::cActorRagdoll");
}
cActorRagdoll::~cActorRagdoll() = default;
void cActorRagdoll::physicsUpdate(float)
{
    pendingBody("cActorRagdoll::physicsUpdate");
}
void cActorRagdoll::update(float)
{
    pendingBody("cActorRagdoll::update");
}
void cActorRagdoll::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorRagdoll::handleHit");
}
void cActorRagdoll::create(Tovk::cGameWorld*)
{
    pendingBody("cActorRagdoll::create");
}
void cActorRagdoll::addForce(const Tovk::vec3&)
{
    pendingBody("cActorRagdoll::addForce");
}
void cActorRagdoll::collectLimbs()
{
    pendingBody("cActorRagdoll::collectLimbs");
}
void cActorRagdoll::updateMatrix(float)
{
    pendingBody("cActorRagdoll::updateMatrix");
}
void cActorRagdoll::updateParts()
{
    pendingBody("cActorRagdoll::updateParts");
}
void cActorRagdoll::settle()
{
    pendingBody("cActorRagdoll::settle");
}
void cActorRagdoll::squish()
{
    pendingBody("cActorRagdoll::squish");
}
void cActorRagdoll::handleRagdollWater(float)
{
    pendingBody("cActorRagdoll::handleRagdollWater");
}
void cActorRagdoll::simulate(float)
{
    pendingBody("cActorRagdoll::simulate");
}
// Not const, unlike dryGravity below, so a body is free to change the ragdoll from one call to the
// next, as a generator that keeps its state in the object must.
float cActorRagdoll::nextRandom()
{
    pendingBody("cActorRagdoll::nextRandom");
}
// Returns Bullet's btVector3 by value, while addForce takes a Tovk::vec3, so code that uses both
// has to keep the two vector types apart.
btVector3 cActorRagdoll::dryGravity() const
{
    pendingBody("cActorRagdoll::dryGravity");
}

// Spawning areas.
float cSpawnRandom::next()
{
    pendingBody("cSpawnRandom::next");
}
void cActorZombieSpawnerArea::registerClass()
{
    pendingBody("cActorZombieSpawnerArea::registerClass");
}
cActorZombieSpawnerArea::cActorZombieSpawnerArea()
{
    pendingBody("cActorZombieSpawnerArea::cActorZombieSpawnerArea");
}
void cActorZombieSpawnerArea::update(float)
{
    pendingBody("cActorZombieSpawnerArea::update");
}
void cActorZombieSpawnerArea::create(Tovk::cGameWorld*)
{
    pendingBody("cActorZombieSpawnerArea::create");
}
// The const void pointer carries no type or size, so the caller and the body must agree on what it
// points to; the compiler would not catch a wrong cast.
void cActorZombieSpawnerArea::activate(int, const void*)
{
    pendingBody("cActorZombieSpawnerArea::activate");
}
void cActorZombieSpawnerArea::spawnUnit(const Tovk::vec3&)
{
    pendingBody("cActorZombieSpawnerArea::spawnUnit");
}
void cActorZombieSpawnerArea::setFirstSpawnDelay(float)
{
    pendingBody("cActorZombieSpawnerArea::setFirstSpawnDelay");
}
void cActorZombieTrigger::registerClass()
{
    pendingBody("cActorZombieTrigger::registerClass");
}
cActorZombieTrigger::cActorZombieTrigger()
{
    pendingBody("cActorZombieTrigger::cActorZombieTrigger");
}
void cActorZombieTrigger::update(float)
{
    pendingBody("cActorZombieTrigger::update");
}
void cActorSurvivalSpawnArea::registerClass()
{
    pendingBody("cActorSurvivalSpawnArea::registerClass");
}
cActorSurvivalSpawnArea::cActorSurvivalSpawnArea()
{
    pendingBody("cActorSurvivalSpawnArea::cActorSurvivalSpawnArea");
}
void cActorSurvivalSpawnArea::update(float)
{
    pendingBody("cActorSurvivalSpawnArea::update");
}
// Both spawn overloads pass the same text, so the log can't tell them apart. A call with four
// arguments and one with five each give "cActorSurvivalSpawnArea::spawn has no body yet", and it
// takes the call stack to see which ran.
void cActorSurvivalSpawnArea::spawn(const char*, int, Tovk::vec3, float)
{
    pendingBody("cActorSurvivalSpawnArea::spawn");
}
void cActorSurvivalSpawnArea::spawn(const char*, int, Tovk::vec3, float, Tovk::vec3)
{
    pendingBody("cActorSurvivalSpawnArea::spawn");
}
// Takes a node template pointer and two floats besides the vector, unlike the spawnUnit of
// cActorZombieSpawnerArea; the class prefix in the logged name keeps the two apart.
void cActorSurvivalSpawnArea::spawnUnit(cNodeTemplate*, Tovk::vec3, float, float)
{
    pendingBody("cActorSurvivalSpawnArea::spawnUnit");
}
