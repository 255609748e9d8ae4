/*
 * Gives the world's combat, contact, pickup and effect methods, and the projectile classes, bodies
 * that do a single thing: pass their own qualified name to pendingBody. The bodies read no
 * argument, which is why the parameters are unnamed, and the string is what tells one call from
 * another. Functions with a result have no return statement, so they depend on pendingBody not
 * coming back. The destructors differ: they are defaulted and make no such call.
 */
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Pending/PendingBody.h"
#include "Game/World/cGameWorldApocalypse.h"

// Bullets, damage and explosions.
void cGameWorldApocalypse::createBullet(eBulletTypes::Enum, cActorDestroyable*, Tovk::vec3, Tovk::vec3, float,
                                        int*, float*)
{
    // Nothing is written through the int and float pointers, so variables passed that way keep the
    // values the caller gave them.
    pendingBody("cGameWorldApocalypse::createBullet");
}
// The Tovk:: qualifiers are needed, as no using directive for that namespace stands above these
// definitions.
void cGameWorldApocalypse::bulletImpact(cActorProjectile*, Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::bulletImpact");
}
void cGameWorldApocalypse::addDamage(cActorDestroyable*, cActorDestroyable*, int, Tovk::vec3, bool)
{
    pendingBody("cGameWorldApocalypse::addDamage");
}
void cGameWorldApocalypse::addToExplosionExceptions(cActorDestroyable*)
{
    pendingBody("cGameWorldApocalypse::addToExplosionExceptions");
}
// The spelling of the name has to match the declaration in the class and the string below;
// changing it here alone would not compile.
void cGameWorldApocalypse::explosionOccured(Tovk::vec3, float, float, int, eExplosionParticleType::Enum, bool)
{
    pendingBody("cGameWorldApocalypse::explosionOccured");
}
void cGameWorldApocalypse::doExplosion(Tovk::vec3, eExplosionParticleType::Enum)
{
    pendingBody("cGameWorldApocalypse::doExplosion");
}
// The second vector is what separates this overload from the one above. Both pass the same string,
// so the name alone does not tell which of the two was called.
void cGameWorldApocalypse::doExplosion(Tovk::vec3, Tovk::vec3, eExplosionParticleType::Enum)
{
    pendingBody("cGameWorldApocalypse::doExplosion");
}
// Starts with the same four parameters as addDamage, then takes a float and two bools where
// addDamage takes one bool. Numbers and bools convert into each other silently, so arguments in
// the wrong order still compile.
void cGameWorldApocalypse::addDelayedDamage(cActorDestroyable*, cActorDestroyable*, int, Tovk::vec3, float,
                                            bool, bool)
{
    pendingBody("cGameWorldApocalypse::addDelayedDamage");
}
void cGameWorldApocalypse::addImplosionArea(Tovk::vec3, float, float)
{
    pendingBody("cGameWorldApocalypse::addImplosionArea");
}
void cGameWorldApocalypse::tmpImplosionDebug()
{
    pendingBody("cGameWorldApocalypse::tmpImplosionDebug");
}
// Control must not reach the closing brace: leaving a function that has a result without a return
// statement is undefined behaviour once the result is missing. A body that replaces this call
// needs a return on every path.
Tovk::cActor* cGameWorldApocalypse::spawnActorByTemplate(const char*, Tovk::vec3)
{
    pendingBody("cGameWorldApocalypse::spawnActorByTemplate");
}
void cGameWorldApocalypse::applyForceFieldToBody(Tovk::BulletRigidBody*, Tovk::vec3, float, float)
{
    pendingBody("cGameWorldApocalypse::applyForceFieldToBody");
}
// Bound by the same rule as spawnActorByTemplate: there is no float to hand back if the call below
// returns.
float cGameWorldApocalypse::addBulletTrail(Tovk::vec3, Tovk::vec3, float, Tovk::vec3)
{
    pendingBody("cGameWorldApocalypse::addBulletTrail");
}
void cGameWorldApocalypse::containerDestroyed(cActorDestroyableContainer*)
{
    pendingBody("cGameWorldApocalypse::containerDestroyed");
}
void cGameWorldApocalypse::destroyableDestroyed(cActorDestroyable*)
{
    pendingBody("cGameWorldApocalypse::destroyableDestroyed");
}
void cGameWorldApocalypse::explosionDamage(cActorMovingVhc*, Tovk::vec3, float, int, Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::explosionDamage");
}

// Contacts, pickups and bullet time.
void internalTickCallback(btDynamicsWorld*, float)
{
    // A free function, so its string carries no class name. The signature is that of Bullet's
    // internal tick callback, which the dynamics world calls for every fixed substep with the
    // length of that step. Return type and parameters must stay as they are for Bullet to accept
    // it.
    pendingBody("internalTickCallback");
}
void cGameWorldApocalypse::handlePhysicsContacts(float)
{
    pendingBody("cGameWorldApocalypse::handlePhysicsContacts");
}
void cGameWorldApocalypse::physicsUpdate(float)
{
    pendingBody("cGameWorldApocalypse::physicsUpdate");
}
void cGameWorldApocalypse::onTriggerHit(Tovk::cActor*, Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::onTriggerHit");
}
void cGameWorldApocalypse::ammoPickup(float, cActorDestroyable*)
{
    pendingBody("cGameWorldApocalypse::ammoPickup");
}
void cGameWorldApocalypse::healthPickup(float, cActorDestroyable*)
{
    pendingBody("cGameWorldApocalypse::healthPickup");
}
void cGameWorldApocalypse::pickableWeaponPicked(int, Tovk::vec3)
{
    pendingBody("cGameWorldApocalypse::pickableWeaponPicked");
}
// cGameWorldFreeRoam has an enterPortal too, which takes an sChallengeData. The class name in the
// string keeps the two apart.
void cGameWorldApocalypse::enterPortal(int)
{
    pendingBody("cGameWorldApocalypse::enterPortal");
}
void cGameWorldApocalypse::createElectricCharge(Tovk::cActorMesh*, Tovk::cActorMesh*, float)
{
    pendingBody("cGameWorldApocalypse::createElectricCharge");
}
void cGameWorldApocalypse::findAndReplaceChargedZombie(cActorZombie*, cActorRagdoll*)
{
    pendingBody("cGameWorldApocalypse::findAndReplaceChargedZombie");
}
void cGameWorldApocalypse::bulletTimeStart(float)
{
    pendingBody("cGameWorldApocalypse::bulletTimeStart");
}
// Takes the same float as bulletTimeStart but does not go on to call it; each of the two passes
// its own name.
void cGameWorldApocalypse::bulletTimeStartSchedule(float)
{
    pendingBody("cGameWorldApocalypse::bulletTimeStartSchedule");
}
void cGameWorldApocalypse::bulletTimeEnd()
{
    pendingBody("cGameWorldApocalypse::bulletTimeEnd");
}
// The vector is a reference that can be written to, so it could carry a second result beside the
// bool. This body leaves it as the caller set it.
bool cGameWorldApocalypse::cameraShake(float, float, Tovk::vec3&)
{
    pendingBody("cGameWorldApocalypse::cameraShake");
}
void cGameWorldApocalypse::explosion(Tovk::vec3, int, float)
{
    pendingBody("cGameWorldApocalypse::explosion");
}
void cGameWorldApocalypse::tuneActorForDifficulty(Tovk::cActor*)
{
    pendingBody("cGameWorldApocalypse::tuneActorForDifficulty");
}
void cGameWorldApocalypse::zombieDied(cActorZombie*, bool, bool, bool)
{
    pendingBody("cGameWorldApocalypse::zombieDied");
}
// Returns a pointer without a return statement, so it too needs pendingBody not to come back.
cActorRagdoll* cGameWorldApocalypse::createZombieDoll(cActorZombie*, bool)
{
    pendingBody("cGameWorldApocalypse::createZombieDoll");
}
void cGameWorldApocalypse::onKilled(int, bool)
{
    pendingBody("cGameWorldApocalypse::onKilled");
}
// Three vectors stand in a row, so the compiler cannot catch two of them being swapped.
void cGameWorldApocalypse::meshParticleSpark(int, Tovk::vec3, Tovk::vec3, Tovk::vec3, bool)
{
    pendingBody("cGameWorldApocalypse::meshParticleSpark");
}
void cGameWorldApocalypse::meshParticleBulletDust(int, Tovk::vec3, Tovk::vec3)
{
    pendingBody("cGameWorldApocalypse::meshParticleBulletDust");
}
void cGameWorldApocalypse::meshParticleShellCasing(Tovk::vec3, Tovk::vec3, Tovk::vec3,
                                                   eGameWorldMeshParticles::Enum)
{
    pendingBody("cGameWorldApocalypse::meshParticleShellCasing");
}
void cGameWorldApocalypse::meshParticleZombieSquish(Tovk::vec3, Tovk::vec3)
{
    pendingBody("cGameWorldApocalypse::meshParticleZombieSquish");
}
// Both strings are taken by value, so they are built for each call before the body starts. They
// also stand side by side, and swapping them compiles.
cMeshParticleEntry* cGameWorldApocalypse::addUserMeshParticle(std::string, std::string, Tovk::vec3,
                                                              Tovk::quat, Tovk::vec3, Tovk::vec3, float)
{
    pendingBody("cGameWorldApocalypse::addUserMeshParticle");
}
void cGameWorldApocalypse::addToHpComponentUpdateList(cActorDestroyable*)
{
    pendingBody("cGameWorldApocalypse::addToHpComponentUpdateList");
}
// The int result, like the one of getPlayerWeaponType below, has no value to fall back on.
int cGameWorldApocalypse::getGroundType(float, float)
{
    pendingBody("cGameWorldApocalypse::getGroundType");
}
int cGameWorldApocalypse::getPlayerWeaponType()
{
    pendingBody("cGameWorldApocalypse::getPlayerWeaponType");
}

// Projectiles.
void cActorProjectile::registerClass()
{
    pendingBody("cActorProjectile::registerClass");
}
// Bases and members are already built when this body runs. Should the call leave by an exception,
// those are destroyed again, but the destructor of this class does not run.
cActorProjectile::cActorProjectile()
{
    pendingBody("cActorProjectile::cActorProjectile");
}
// Defaulted here rather than given a pendingBody call, so destroying a projectile just destroys
// its members and bases.
cActorProjectile::~cActorProjectile() = default;
void cActorProjectile::update(float)
{
    pendingBody("cActorProjectile::update");
}
Tovk::cActor* cActorProjectile::getActorHit()
{
    pendingBody("cActorProjectile::getActorHit");
}
void cActorProjectile::slowDown(float, bool)
{
    pendingBody("cActorProjectile::slowDown");
}
void cActorRocketProjectile::registerClass()
{
    pendingBody("cActorRocketProjectile::registerClass");
}
cActorRocketProjectile::cActorRocketProjectile()
{
    pendingBody("cActorRocketProjectile::cActorRocketProjectile");
}
cActorRocketProjectile::~cActorRocketProjectile() = default;
void cActorRocketProjectile::create(Tovk::cGameWorld*)
{
    pendingBody("cActorRocketProjectile::create");
}
void cActorRocketProjectile::update(float)
{
    pendingBody("cActorRocketProjectile::update");
}
void cActorTeslaProjectile::registerClass()
{
    pendingBody("cActorTeslaProjectile::registerClass");
}
cActorTeslaProjectile::cActorTeslaProjectile()
{
    pendingBody("cActorTeslaProjectile::cActorTeslaProjectile");
}
cActorTeslaProjectile::~cActorTeslaProjectile() = default;
void cActorTeslaProjectile::create(Tovk::cGameWorld*)
{
    pendingBody("cActorTeslaProjectile::create");
}
void cActorTeslaProjectile::update(float)
{
    pendingBody("cActorTeslaProjectile::update");
}
void cActorSlowProjectile::registerClass()
{
    pendingBody("cActorSlowProjectile::registerClass");
}
cActorSlowProjectile::~cActorSlowProjectile() = default;
// The collision info comes as a reference that can be written to; it is left unchanged here.
void cActorSlowProjectile::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorSlowProjectile::handleHit");
}
void cActorSlowProjectile::create(Tovk::cGameWorld*)
{
    pendingBody("cActorSlowProjectile::create");
}
// Takes the vector by constant reference, unlike the by-value vectors above. The reference is not
// kept, so a temporary is a valid argument.
void cActorSlowProjectile::setGravity(const Tovk::vec3&)
{
    pendingBody("cActorSlowProjectile::setGravity");
}
void cActorGrenadeProjectile::registerClass()
{
    pendingBody("cActorGrenadeProjectile::registerClass");
}
cActorGrenadeProjectile::cActorGrenadeProjectile()
{
    pendingBody("cActorGrenadeProjectile::cActorGrenadeProjectile");
}
cActorGrenadeProjectile::~cActorGrenadeProjectile() = default;
void cActorGrenadeProjectile::update(float)
{
    pendingBody("cActorGrenadeProjectile::update");
}
void cActorGrenadeProjectile::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorGrenadeProjectile::handleHit");
}
void cActorSurvivalGrenade::registerClass()
{
    pendingBody("cActorSurvivalGrenade::registerClass");
}
cActorSurvivalGrenade::~cActorSurvivalGrenade() = default;
void cActorSurvivalGrenade::update(float)
{
    pendingBody("cActorSurvivalGrenade::update");
}
void cActorSurvivalGrenade::handleHit(cCollisionInfo&, Tovk::cActor*)
{
    pendingBody("cActorSurvivalGrenade::handleHit");
}
void cActorSurvivalGrenade::create(Tovk::cGameWorld*)
{
    pendingBody("cActorSurvivalGrenade::create");
}
