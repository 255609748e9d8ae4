/*
 * Carries the object from ignition to blast. Damage, the level action and contacts merely set
 * mExploding and a fuse length; update then counts the fuse down, shaking the model and showing
 * its flames, and calls blowUp once nothing is left. A zero fuse therefore still waits for the
 * next update, which keeps world calls out of the contact handler. mThrownHit, set on contact, is
 * read in blowUp to decide whether the player's vehicles are spared.
 */
#include "Game/Actors/Destructibles/cActorExplodingObject.h"

#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/MeshActorBody.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cMissionManager.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <BulletCollision/NarrowPhaseCollision/btManifoldPoint.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
constexpr int kShownFlag = 1;
constexpr const char* kFlamesName = "Flames";

// Prefers the physics body's current origin, and falls back to the actor's stored position when it
// is not a mesh actor or has no body.
Tovk::vec3 actorCentre(Tovk::cActor& actor)
{
    if (auto* mesh = Tovk::dyn_cast<Tovk::cActorMesh>(&actor))
        if (Tovk::BulletRigidBody* body = mesh->getBone())
        {
            const btVector3 origin = body->getMatrixNow().getOrigin();
            return Tovk::vec3(origin.x(), origin.y(), origin.z());
        }
    return actor.getPosition();
}
} // namespace

void cActorExplodingObject::registerClass()
{
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("ExplodeRadius", &cActorExplodingObject::getExplodeRadius,
                      &cActorExplodingObject::setExplodeRadius);
    Reflect::property("ExplodeOnTouch", &cActorExplodingObject::getExplodeOnTouch,
                      &cActorExplodingObject::setExplodeOnTouch);
    Reflect::property("DamagesCar", &cActorExplodingObject::getDamagesCar,
                      &cActorExplodingObject::setDamagesCar);
    Reflect::property("Damage", &cActorExplodingObject::getDamage, &cActorExplodingObject::setDamage);
    Reflect::property("PortalID", &cActorExplodingObject::getPortalID, &cActorExplodingObject::setPortalID);
    Reflect::action("explode", &cActorExplodingObject::explode, action);
}

cActorExplodingObject::cActorExplodingObject()
{
    mSideCode = eSideCode::ExplodingObject;
    setHealth(kHealth);
    mTargetable = true;
    mCanBeCarried = true;
}

cActorExplodingObject::~cActorExplodingObject() = default;

void cActorExplodingObject::create(Tovk::cGameWorld* world)
{
    cActorTargetable::create(world);
    // Cleared first, so that a repeated create cannot keep an index from an earlier model.
    mFlamesMesh = -1;
    if (mNode)
        for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
        {
            const char* name = mNode->getMeshName(mesh);
            // A case-sensitive substring test: "BarrelFlames01" matches, "flames" does not.
            // Matching meshes start hidden until the fuse burns.
            if (!name || !std::strstr(name, kFlamesName))
                continue;
            mNode->setMeshFlags(mesh, kShownFlag, false, true);
            mFlamesMesh = mesh;
        }
    if (mBody)
        mBody->setDamping(kLinearDamping, kAngularDamping);
}

void cActorExplodingObject::picked()
{
    int bonus = 0;
    // Goes through addDamage, so armour still counts and an object already lit ignores the tap.
    addDamage(kPickedDamage, getPosition(), nullptr, bonus);
}

int cActorExplodingObject::addDamage(int amount, Tovk::vec3, cActorDestroyable*, int&)
{
    // Both tests are needed: an object lit by a car contact keeps its health, yet must not have
    // its burning fuse reset to zero by a shot.
    if (mHealth <= 0 || mExploding)
        return 0;
    mDamagedSinceBarUpdate = true;
    // With armour 8, an amount of 5 would give -3 and heal it; the floor makes it 1. With armour
    // 3, an amount of 12 takes 9 and leaves 1 of 10.
    const int damage = std::max(amount - mArmour, 1);
    mHealth -= damage;
    if (mHealth <= 0)
    {
        mHealth = 0;
        mExploding = true;
        mFuse = 0.0f;
    }
    // The full damage is returned, not capped at the health that was left.
    return damage;
}

void cActorExplodingObject::explode(int, const void*)
{
    // No check for being lit, so calling this on a burning object cuts the rest of its fuse.
    mFuse = 0.0f;
    mExploding = true;
    mHealth = 0;
}

void cActorExplodingObject::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorTargetable::handleHit(info, other);
    // Further contacts while burning neither restart the fuse nor add another kick.
    if (!other || mExploding)
        return;
    // Without a contact point the impulse counts as 0, which fails the ignition test and leaves
    // just the thrown case below.
    const float impulse = info.mPoint ? info.mPoint->getAppliedImpulse() : 0.0f;
    if (cActorVehicle::mClassInfo && other->getClass() == cActorVehicle::mClassInfo &&
        impulse > kIgniteImpulse)
    {
        // Knocked away from the car; the contact's impulse has already been applied, this adds the kick.
        if (mBody)
        {
            const Tovk::vec3 from = actorCentre(*this);
            const Tovk::vec3 to = actorCentre(*other);
            btVector3 towardCar(to.x - from.x, to.y - from.y, to.z - from.z);
            // Coinciding centres give no direction, and normalising a zero vector would divide by
            // zero.
            if (towardCar.length2() > 0.0f)
            {
                towardCar.normalize();
                // A sleeping body would not move from the impulse, so it is woken first.
                mBody->wake();
                // The negative factor turns the direction away from the car: a contact impulse of
                // 150 pushes back with 120.
                mBody->applyImpulseAtPos(towardCar * (-kKnockFactor * impulse), btVector3(0.0f, 0.0f, 0.0f));
            }
        }
        mExploding = true;
        mFuse = mThrown ? 0.0f : kCarFuseSeconds;
        // A thrown barrel that strikes the car hard is still a thrown hit: its blast hurts the car, as
        // it does when the touch is soft.
        if (mThrown)
            mThrownHit = true;
        return;
    }
    auto* struck = Tovk::dyn_cast<cActorDestroyable>(other);
    // Reached by soft car contacts too. Striking a zombie, or something that is not a destroyable,
    // does not light it here.
    if (mThrown && struck && struck->getSideCode() != eSideCode::Zombie)
    {
        mFuse = 0.0f;
        mExploding = true;
        mThrownHit = true;
        mHealth = 0;
    }
}

void cActorExplodingObject::update(float dt)
{
    cActorTargetable::update(dt);
    if (!mExploding)
        return;
    // From the moment it is lit it can no longer be picked as a target, even though the blast may
    // be a second away.
    removeTargetSprite();
    mTargeted = false;
    mTargetable = false;
    // A fuse of 1.0 with steps of 0.25 shows flames at 0.75, 0.5 and 0.25, then blows up on the
    // fourth update, at exactly 0.
    mFuse -= dt;
    if (mFuse > 0.0f)
    {
        showFlames(true);
        mJitterTime += dt;
        if (mNode && mBody)
        {
            float matrix[16];
            // Rebuilt from the body on each update, so the shake never accumulates, and the body
            // itself is not moved by it.
            Tovk::MeshActorBody::toNodeMatrix(mBody->getMatrix(), mScale, matrix);
            const float s = std::sin(kJitterRate * mJitterTime) * kJitterAmplitude;
            const float c = std::cos(kJitterRate * mJitterTime) * kJitterAmplitude;
            // Elements 12 to 14 hold the translation. X and y share the sine and z takes the
            // cosine, so each axis strays at most 0.035.
            matrix[12] += s;
            matrix[13] += s;
            matrix[14] += c;
            mNode->setTransformMatrix(matrix);
        }
        return;
    }
    blowUp();
}

void cActorExplodingObject::blowUp()
{
    if (mBody)
    {
        // The body may have been thrown or knocked since the position was last stored; blast,
        // camera shake and sound all use this refreshed point.
        const btVector3 origin = mBody->getMatrixNow().getOrigin();
        mPosition = Tovk::vec3(origin.x(), origin.y(), origin.z());
    }
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        game->destroyableDestroyed(this);
        // The exceptions must be registered before explosionOccured runs. Either flag being set
        // leaves the player's vehicles exposed.
        if (!mThrownHit && !mDamagesCar)
            for (cActorVehicle* vehicle : game->getPlayerVehicles())
                if (vehicle)
                    game->addToExplosionExceptions(vehicle);
        game->explosionOccured(mPosition, mExplodeRadius, kBlastForce, mDamage,
                               eExplosionParticleType::Normal, true);
        game->cameraShake(kShakeStrength, kShakeDecay, mPosition);
    }
    // Mission progress and sound do not depend on the gameplay world, and each is skipped if its
    // manager does not exist.
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(eMissionType::RedBarrels, 1);
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::GrenadeExplosion, mPosition, 1.0f);
    imDestroyed();
    // Ends the pending state, otherwise the next update would set off a second blast.
    mExploding = false;
}

void cActorExplodingObject::imDestroyed()
{
    // The world was told by the blast; a barrel only raises its event here. A barrel shot to nothing
    // comes here twice in one update (its health reaching 0, then its blast), and dies once.
    if (mDestroyedRaised)
        return;
    // Set before raising, so a listener that leads back here finds it already done.
    mDestroyedRaised = true;
    mDestroyedEvent.raise(mWorld);
}

void cActorExplodingObject::showFlames(bool shown)
{
    // A model without a flames mesh keeps -1 and burns with the shake alone.
    if (mNode && mFlamesMesh >= 0)
        mNode->setMeshFlags(mFlamesMesh, kShownFlag, shown, true);
}
