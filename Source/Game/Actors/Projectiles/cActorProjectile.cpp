/*
 * Moves projectiles frame by frame and marks them done on arrival, contact, range or fuse. Balls
 * and grenades are carried by a physics body whose position update copies into mPosition, while
 * rockets and teslas have their position stepped towards a target by homeOn. A contact comes in
 * through handleHit, which at most notes the touched actor or a landing; update or getActorHit
 * later turns the note into mActorHit. Grenades whose fuse runs out set off their blast themselves
 * through explode, which also clears the hit.
 */
#include "Game/Actors/Projectiles/cActorProjectile.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>

namespace
{
constexpr const char* kSmokeTrailEffect = "particles/smoke.mote";
constexpr const char* kSmokeTrailMaterial = "particle.material";
constexpr float kRocketArrival = 2.0f; ///< Units from the target point at which a rocket is there.
constexpr float kTeslaArrival = 1.0f;
constexpr float kRocketYawBase = 3.1415925f; ///< The rocket model points down -x.
constexpr float kBallSweptRadius = 0.2f;
constexpr float kBallMotionThreshold = 0.1f;
constexpr short kSurvivalGrenadeMask = 16; ///< It bounces off the ground and props only.
constexpr float kGrenadeForce = 200.0f;
constexpr float kGrenadeRange = 5.0f;

Tovk::vec3 bodyPosition(Tovk::BulletRigidBody* body)
{
    const btVector3 origin = body->getMatrix().getOrigin();
    return Tovk::vec3(origin.x(), origin.y(), origin.z());
}

/// Turns toward the target point and steps along it; true once the projectile is within `arrival`.
/// At the point itself there is no direction to face, so the orientation is left as it was.
bool homeOn(Tovk::cActorMesh& projectile, const Tovk::vec3& targetPoint, float speed, float arrival, float dt)
{
    const Tovk::vec3 position = projectile.getPosition();
    Tovk::vec3 toTarget(targetPoint.x - position.x, targetPoint.y - position.y, targetPoint.z - position.z);
    const float length =
        std::sqrt(toTarget.x * toTarget.x + toTarget.y * toTarget.y + toTarget.z * toTarget.z);
    if (length > 0.0f)
    {
        toTarget = Tovk::vec3(toTarget.x / length, toTarget.y / length, toTarget.z / length);
        // Only the heading is turned, not the pitch. A target along +x gives atan2 = 0 and a yaw
        // of pi, which swings the model's -x nose round to +x.
        const float yaw = kRocketYawBase - std::atan2(toTarget.z, toTarget.x);
        projectile.setOrientation(Tovk::quat(Tovk::vec3(0.0f, 1.0f, 0.0f), yaw));
    }
    // Tested before the step, so arrival is reported one call after it happens: at 60 units per
    // second and dt = 1/60 a rocket 2.5 units away steps to 1.5 and returns true next time. It is
    // not snapped onto the point.
    if (length <= arrival)
        return true;
    const float step = speed * dt;
    projectile.setPosition(Tovk::vec3(position.x + toTarget.x * step, position.y + toTarget.y * step,
                                      position.z + toTarget.z * step));
    return false;
}

void playAt(eSoundTypes::Enum sound, const Tovk::vec3& position)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(sound, position, 1.0f);
}
} // namespace

// Projectiles are made by the gameplay world's bullet factory only; levels never place them, so none
// of these classes is in the game's class table. registerClass gives a class its record for tools
// that want one.
void cActorProjectile::registerClass()
{
    Reflect::begin();
}

cActorProjectile::cActorProjectile() = default;
cActorProjectile::~cActorProjectile() = default;

void cActorProjectile::update(float dt)
{
    takeRecordedHit();
    Tovk::cActorMesh::update(dt);
    if (mBody)
    {
        mPosition = bodyPosition(mBody);
        const Tovk::vec3 d(mPosition.x - mStartPos.x, mPosition.y - mStartPos.y, mPosition.z - mStartPos.z);
        // Straight-line distance from the start, compared in squares. The homing classes and
        // grenades override update without calling this one, so this check does not end them.
        if (d.x * d.x + d.y * d.y + d.z * d.z > mRange * mRange)
            mDone = true;
    }
    // A fuse that starts at zero or below never fires, which leaves only range and contact to end
    // the flight.
    if (mFuse > 0.0f)
    {
        mFuse -= dt;
        if (mFuse <= 0.0f)
            mDone = true;
    }
}

Tovk::cActor* cActorProjectile::getActorHit()
{
    // Takes a waiting contact first, so a caller asking between the physics step and the next
    // update still gets the actor.
    takeRecordedHit();
    return mActorHit.get();
}

void cActorProjectile::slowDown(float factor, bool on)
{
    if (on)
    {
        // A repeat must not save the velocity again. At speed 10 and factor 0.2 the body goes at
        // 2; a second pass would save 2 as the original and slow it to 0.4.
        if (mSlowed)
            return;
        mSlowed = true;
        if (mBody)
        {
            const btVector3 velocity = mBody->getLinearVelocity();
            mSavedVelocity = Tovk::vec3(velocity.x(), velocity.y(), velocity.z());
            mBody->setLinearVelocity(velocity * factor);
        }
        return;
    }
    if (!mSlowed)
        return;
    mSlowed = false;
    // Puts back the velocity saved at the start of the slow-down, whatever the body did in
    // between; factor is not used here.
    if (mBody)
        mBody->setLinearVelocity(btVector3(mSavedVelocity.x, mSavedVelocity.y, mSavedVelocity.z));
}

void cActorProjectile::recordHit(Tovk::cActor* other)
{
    // A null other also ends the flight; mActorHit then stays as it was.
    mDone = true;
    mRecordedHit = other;
}

void cActorProjectile::takeRecordedHit()
{
    // The actor was in the physics step that reported it, but frames may have passed since (a paused
    // world updates nothing), so it counts only while its world still holds it.
    if (!mRecordedHit)
        return;
    // Cleared before the search, so a record is tried once. The pointer is only compared with the
    // world's actors and not dereferenced, because its actor may be gone.
    Tovk::cActor* touched = mRecordedHit;
    mRecordedHit = nullptr;
    if (!mWorld)
        return;
    for (const Tovk::shared_ptr<Tovk::cActor>& actor : mWorld->getActors())
        if (actor.get() == touched)
        {
            mActorHit = touched;
            return;
        }
}

void cActorRocketProjectile::registerClass()
{
    Reflect::begin();
}

cActorRocketProjectile::cActorRocketProjectile()
{
    mBlastRadius = 5.0f;
}

cActorRocketProjectile::~cActorRocketProjectile()
{
    delete mSmokeTrail;
}

void cActorRocketProjectile::create(Tovk::cGameWorld* world)
{
    Tovk::cActorMesh::create(world);
    Tovk::cRenderResMaterial material(kSmokeTrailMaterial, 0);
    if (!material.isLoaded())
        material.loadFromFile();
    Tovk::cRenderResMote effect(kSmokeTrailEffect, 0);
    if (!effect.isLoaded())
        effect.loadFromFile();
    delete mSmokeTrail;
    mSmokeTrail =
        new Tovk::cRenderNodeMote(world ? world->getRenderWorld() : nullptr, effect, nullptr, material);
    mSmokeTrail->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    mSmokeTrail->setEmitting(true);
    // mTarget must be set before create. Without a target the rocket would head for the initial
    // mTargetPoint, 1000 units up, so it is finished at once.
    if (!mTarget)
        mDone = true;
}

void cActorRocketProjectile::update(float dt)
{
    // Once the target is gone mTargetPoint keeps its last position; the rocket flies on to it and
    // arrives with a null mActorHit.
    if (cActorDestroyable* target = mTarget.get())
        mTargetPoint = target->getPosition();
    if (homeOn(*this, mTargetPoint, mSpeed, kRocketArrival, dt))
    {
        mDone = true;
        mActorHit = mTarget.get();
    }
    // Comes after homeOn, so the smoke is emitted from the rocket's new position.
    if (mSmokeTrail)
    {
        mSmokeTrail->setTransform(mPosition.x, mPosition.y, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        mSmokeTrail->update(dt);
    }
}

void cActorTeslaProjectile::registerClass()
{
    Reflect::begin();
}

cActorTeslaProjectile::cActorTeslaProjectile() = default;
cActorTeslaProjectile::~cActorTeslaProjectile() = default;

void cActorTeslaProjectile::create(Tovk::cGameWorld* world)
{
    Tovk::cActorMesh::create(world);
    // As with the rocket, the target has to be known by now.
    if (!mTarget)
        mDone = true;
}

void cActorTeslaProjectile::update(float dt)
{
    if (cActorDestroyable* target = mTarget.get())
        mTargetPoint = target->getPosition();
    // Flies like the rocket, but has to come within 1 unit instead of 2.
    if (homeOn(*this, mTargetPoint, mSpeed, kTeslaArrival, dt))
    {
        mDone = true;
        mActorHit = mTarget.get();
    }
}

void cActorSlowProjectile::registerClass()
{
    Reflect::begin();
}

cActorSlowProjectile::~cActorSlowProjectile() = default;

void cActorSlowProjectile::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    // Only the first contact counts; later ones in the same flight would otherwise replace the
    // recorded actor.
    if (mDone)
        return;
    recordHit(other);
}

void cActorSlowProjectile::create(Tovk::cGameWorld* world)
{
    createBall(world, kMask);
}

void cActorSlowProjectile::setGravity(const Tovk::vec3& gravity)
{
    if (mBody)
        mBody->setGravity(btVector3(gravity.x, gravity.y, gravity.z));
}

void cActorSlowProjectile::createBall(Tovk::cGameWorld* world, short mask)
{
    Tovk::cActorMesh::create(world);
    if (!mBody)
        return;
    // Continuous collision detection: when a step moves the ball more than 0.1 units, a sphere of
    // radius 0.2 is swept along the path, so a fast ball does not pass through thin shapes between
    // two steps.
    mBody->setCCDParams(kBallMotionThreshold, kBallSweptRadius);
    // The plain ball's mask 18 is 16 + 2; the survival grenade passes 16 alone and so ignores
    // bodies in group 2.
    mBody->setCollisionFiltering(kGroup, mask);
}

void cActorSlowProjectile::explode(bool spareVehicle)
{
    // Both the hit and the waiting record are dropped. If the record stayed, getActorHit would
    // turn it into a hit again and the actor would count as struck directly as well as caught in
    // the blast.
    mActorHit.reset();
    mRecordedHit = nullptr;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        // The exception has to be registered before the explosion it applies to.
        if (spareVehicle)
            game->addToExplosionExceptions(game->getPlayerVehicle(0));
        game->explosionOccured(mPosition, mGrenadeRadius, kGrenadeForce, mDamage,
                               eExplosionParticleType::Small, true);
    }
    // Nothing here guards against a second blast; the callers test mDone before they get this far.
    mDone = true;
    playAt(eSoundTypes::GrenadeExplosion, mPosition);
}

void cActorGrenadeProjectile::registerClass()
{
    Reflect::begin();
}

cActorGrenadeProjectile::cActorGrenadeProjectile()
{
    mRange = kGrenadeRange;
}

cActorGrenadeProjectile::~cActorGrenadeProjectile() = default;

void cActorGrenadeProjectile::update(float dt)
{
    takeRecordedHit();
    Tovk::cActorMesh::update(dt);
    // The fuse does not run in the air. Until landing the grenade only follows its body, and
    // touching an actor ends it through handleHit.
    if (!mLanded)
    {
        if (mBody)
            mPosition = bodyPosition(mBody);
        return;
    }
    // The body is removed here, not in handleHit, because a contact may be reported from within
    // the physics step, while the body is still in use.
    if (mBody)
        restOnGround();
    if (mDone)
        return;
    mFuse -= dt;
    if (mFuse <= 0.0f)
        explode(false);
}

void cActorGrenadeProjectile::handleHit(cCollisionInfo&, Tovk::cActor* other)
{
    if (mLanded)
        return;
    // A contact without an actor is taken as the ground and starts the fuse; one with an actor
    // ends the flight as a direct hit. After landing, contacts are ignored.
    if (!other)
    {
        mLanded = true;
        return;
    }
    if (!mDone)
        recordHit(other);
}

void cActorGrenadeProjectile::restOnGround()
{
    // Read before the body goes, as it is the source of the position. The null pointer then keeps
    // update from coming back here.
    mPosition = bodyPosition(mBody);
    delete mBody;
    mBody = nullptr;
    // A world without a height map leaves the grenade at the height its body had.
    if (cGameWorldHmap* hmap = dynamic_cast<cGameWorldHmap*>(mWorld))
        mPosition.y = hmap->getGroundHeight(mPosition.x, mPosition.y, mPosition.z);
    // mPosition was written directly, so the render node has to be moved to match.
    setRenderNodeTransform();
}

void cActorSurvivalGrenade::registerClass()
{
    Reflect::begin();
}

cActorSurvivalGrenade::~cActorSurvivalGrenade() = default;

void cActorSurvivalGrenade::update(float dt)
{
    Tovk::cActorMesh::update(dt);
    if (mBody)
        mPosition = bodyPosition(mBody);
    if (mDone)
        return;
    // Counts from the first update, in the air or on the ground, and the body stays, so the
    // grenade can keep rolling until it goes off.
    mFuse -= dt;
    if (mFuse <= 0.0f)
        explode(true);
}

// Replaces the ball's handler, which would end the flight at the first touch; here only the fuse
// does.
void cActorSurvivalGrenade::handleHit(cCollisionInfo&, Tovk::cActor*) {}

void cActorSurvivalGrenade::create(Tovk::cGameWorld* world)
{
    createBall(world, kSurvivalGrenadeMask);
}
