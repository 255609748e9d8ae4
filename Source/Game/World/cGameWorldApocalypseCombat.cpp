// The gameplay world's bullets, damage and explosions: the bullet factory and the impacts of its
// projectiles, the one road of damage, area blasts with their exceptions, delayed damage, implosion
// areas, actors spawned from templates at run time and the debris of broken containers.

#include "Game/World/cGameWorldApocalypse.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassInfo.h"
#include "Core/object/cClassManager.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Game/Actors/Base/cActorCubicMesh.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Destructibles/cActorDestroyableContainer.h"
#include "Game/Actors/Projectiles/cActorProjectile.h"
#include "Game/Actors/Props/cActorMeshExplosionParticleSystem.h"
#include "Game/Actors/Units/cActorMovingVhc.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/SpawnedUnits.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Lightmap/cLightmapper.h"
#include "Game/World/Effects/cBulletTrail.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cComponentVirtualization.h"
#include "Game/World/cLevelResourceHelper.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kHomingLife = 5.0f;   ///< s a rocket, orb or ball may fly.
constexpr float kGrenadeLife = 0.01f; ///< s a grenade waits once it lies on the ground.
constexpr float kSurvivalFuse = 0.8f; ///< s, plus up to kSurvivalFuseSpread.
constexpr float kSurvivalFuseSpread = 0.25f;
constexpr float kTeslaBlastRadius = 10.0f;
constexpr float kBallGravity = -2.0f;
constexpr float kGrenadeGravity = -8.0f;
constexpr float kHeavyGrenadeGravity = -10.0f;
constexpr float kGrenadeAngularDamping = 0.4f;
constexpr float kThrowLift = -20.0f;        ///< Type 6: vertical launch per unit of direction.y.
constexpr float kLaunchPuffDistance = 3.5f; ///< Ahead of a launched rocket, along the shot.
constexpr float kLaunchPuffSpeed = 10.0f;   ///< Per unit of the shot direction.
constexpr float kRocketBlastForce = 360.0f;
constexpr int kSplashParticles = 4;
constexpr float kSplashRadius = 8.0f;
constexpr float kSplashLife = 5.0f;
constexpr float kSpawnChance = 0.1f;  ///< Of a corrosive boss's landed ball hatching a zombie.
constexpr float kSpawnUpdate = 0.01f; ///< s of the hatched zombie's first update.
constexpr float kShockSeconds = 0.1f;
constexpr float kKnockBackImpulse = 250.0f; ///< Per unit of the attacker's velocity vector.
constexpr float kKnockBackLift = 5.0f;
constexpr float kImplosionDebugRadius = 12.0f;
constexpr float kImplosionDebugSeconds = 7.0f;
constexpr float kDebrisLife = 5.0f;
constexpr int kSmallContainer = 0;
constexpr int kLargeContainer = 1;
constexpr const char* kExplosionDecal = "decal_explosion";
constexpr const char* kImplosionMarker = "models/gameobjects/ball.r3d";
constexpr const char* kCorrosiveBossClass = "cActorZombieBossCorrosive";
constexpr const char* kHatchedTemplate = "zombie_corrosive";

/// What the bullet factory makes of each shot type.
struct sBulletKind
{
    // Model and physics paths are set on the new projectile before addActor hands it to the world.
    const char* mModel;
    const char* mPhysics;
    int mImpact;    ///< eImpactKind.
    bool mTargeted; ///< The actor argument is the target, not the shooter.
    bool mOriented; ///< Turned along the shot.
    bool mLaunched; ///< Given the shot's velocity.
    float mGravity; ///< 0: the world's.
    // Gives the body an angular damping of 0.4 and leaves linear damping at 0, so it sheds spin
    // without being slowed in flight.
    bool mDamped;
};

constexpr const char* kRocketModel = "models/projectiles/rocket.r3d";
constexpr const char* kHomingPhysics = "models/gameobjects/ball.xml";
constexpr const char* kBallPhysics = "models/Projectiles/ball.xml";
constexpr const char* kBombModel = "models/Projectiles/bomb.r3d";

// Indexed directly by the shot type, so the rows must stay in the order of eBulletTypes. A new
// type needs a row here and a case in makeProjectile, and its row must agree with the class made
// there, because createBullet casts on the strength of both.
constexpr sBulletKind kBulletKinds[eBulletTypes::Count] = {
    {kRocketModel, kHomingPhysics, eImpactKind::Rocket, true, true, false, 0.0f, false},
    {"models/Projectiles/vomit.r3d", kBallPhysics, eImpactKind::Ball, false, true, true, kBallGravity, false},
    {"vehicles/Weapons/tesla_orb.r3d", kHomingPhysics, eImpactKind::Tesla, true, true, false, 0.0f, false},
    {kBombModel, kBallPhysics, eImpactKind::Grenade, false, false, true, kGrenadeGravity, false},
    {kBombModel, kBallPhysics, eImpactKind::SurvivalGrenade, false, false, true, kHeavyGrenadeGravity, true},
    {kRocketModel, kHomingPhysics, eImpactKind::Rocket, true, true, false, 0.0f, false},
    {kBombModel, kBallPhysics, eImpactKind::Grenade, false, false, true, kHeavyGrenadeGravity, true},
};

Tovk::vec3 bodyPosition(const Tovk::BulletRigidBody& body)
{
    const btVector3 origin = body.getMatrix().getOrigin();
    return Tovk::vec3(origin.x(), origin.y(), origin.z());
}

// Left squared so that a caller can compare it with a squared radius and take the root only for
// objects that are in reach.
float squaredDistance(const Tovk::vec3& a, const Tovk::vec3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

void playAt(eSoundTypes::Enum sound, const Tovk::vec3& position)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(sound, position, 1.0f);
}

/// Whether the object's class is the named class or derives from it; false while no class of that
/// name is registered.
bool isKindOfClass(const Tovk::cObject* object, const char* className)
{
    // The class is looked up by name at run time, so a misspelt or unregistered name gives false
    // and not an error.
    const Tovk::cClassInfo* wanted = Tovk::cClassManager::getClassInfo(className);
    if (!object || !wanted)
        return false;
    // The walk starts at the object's own class and goes up through its parents, so an exact match
    // counts as well as a derived class.
    for (const Tovk::cClassInfo* info = object->getClass(); info; info = info->getParent())
        if (info == wanted)
            return true;
    return false;
}

/// The largest distance of a corner of the scaled model box from the box's centre.
float hitRadius(const cActorDestroyable& destroyable)
{
    // Half the box diagonal: a box of 3 by 4 by 12 has a diagonal of 13 and so a radius of 6.5.
    const Tovk::vec3 size = destroyable.getBoxSize();
    return 0.5f * std::sqrt(size.x * size.x + size.y * size.y + size.z * size.z);
}

bool isListed(const std::vector<Tovk::weak_ptr<cActorDestroyable>>& list,
              const cActorDestroyable* destroyable)
{
    // An entry holding null matches no real actor, so a missing player vehicle can be put on the
    // list without effect.
    for (const Tovk::weak_ptr<cActorDestroyable>& entry : list)
        if (entry.get() == destroyable)
            return true;
    return false;
}

/// The scorch mark of a blast, lying on the ground; its shadow-caster id, or -1 without one.
int placeExplosionDecal(const Tovk::vec3& position, float ground)
{
    cLightmapper* lightmapper = cLightmapper::mSingleton;
    if (!lightmapper)
        return -1;
    const int id = lightmapper->createShadowCaster(kExplosionDecal);
    if (id < 0)
        return -1;
    // An identity rotation with the position in the last four values. The mark takes x and z from
    // the blast but its height from the ground, so a blast in mid-air still marks the terrain
    // beneath it.
    const float matrix[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f,       1.0f,   0.0f,       0.0f,
                              0.0f, 0.0f, 1.0f, 0.0f, position.x, ground, position.z, 1.0f};
    lightmapper->updateShadowCaster(id, matrix, 1.0f);
    return id;
}

// The caller owns the new object until it passes it to addActor. The class chosen here must fit
// the static_casts in createBullet: the rocket types need a cActorRocketProjectile, and each type
// with its own gravity or a grenade radius needs a class derived from cActorSlowProjectile.
cActorProjectile* makeProjectile(eBulletTypes::Enum type)
{
    switch (type)
    {
    case eBulletTypes::Rocket:
    case eBulletTypes::TankShell:
        return new cActorRocketProjectile();
    case eBulletTypes::Slow:
        return new cActorSlowProjectile();
    case eBulletTypes::Tesla:
        return new cActorTeslaProjectile();
    case eBulletTypes::Grenade:
    case eBulletTypes::ThrownGrenade:
        return new cActorGrenadeProjectile();
    case eBulletTypes::SurvivalGrenade:
        return new cActorSurvivalGrenade();
    default:
        // createBullet uses the result without a null check, so each type below Count needs a case
        // above.
        return nullptr;
    }
}
/// Four green drops thrown up over a hemisphere.
void splashVomit(cMeshParticleSystem* particles, const Tovk::vec3& impact)
{
    if (!particles)
        return;
    for (int i = 0; i < kSplashParticles; ++i)
    {
        const float u = Tovk::randomFraction();
        const float v = Tovk::randomFraction();
        // The root spreads the points evenly over a disc instead of crowding them at its middle.
        // Each point is then lifted onto a hemisphere of radius 8, so the vector below has length
        // 8 before it is normalised and y is never negative.
        const float r = kSplashRadius * std::sqrt(u);
        const float angle = 2.0f * kPi * v;
        const Tovk::vec3 n = Tovk::vec3(r * std::cos(angle), std::sqrt(kSplashRadius * kSplashRadius - r * r),
                                        r * std::sin(angle))
                                 .normalized();
        // The upward part is weighted twice as much as the sideways part. For u = 0.25, r is 4 and
        // the height about 6.93, so n.y is about 0.87 and the drop leaves at about 5.2 up and 1.5
        // sideways.
        const Tovk::vec3 velocity(3.0f * n.x, 6.0f * n.y, 3.0f * n.z);
        particles->emitParticleColor(impact, velocity, velocity, Tovk::vec3(0.0f, 1.0f, 0.0f),
                                     eGameWorldMeshParticles::Voxel, kSplashLife, false, false, 0.0f);
    }
}

/// A corrosive boss's ball that lands may hatch a zombie there.
void hatchFromVomit(cGameWorldApocalypse& world, cActorDestroyable* owner, const Tovk::vec3& impact)
{
    // Two conditions must hold: the one in ten roll, and a shooter of the corrosive boss class or
    // one derived from it. The roll comes first, so the class lookup is skipped for most balls.
    if (Tovk::randomFraction() >= kSpawnChance || !isKindOfClass(owner, kCorrosiveBossClass))
        return;
    Tovk::cActor* spawned = world.spawnActorByTemplate(kHatchedTemplate, impact);
    if (!spawned)
        return;
    // Only a zombie gets the rising animation; a template that yields another kind of actor is
    // still spawned and updated.
    if (cActorZombie* zombie = Tovk::dyn_cast<cActorZombie>(spawned))
    {
        zombie->setRiseFromGround(true);
        zombie->restartVerticalAnim();
    }
    // Runs a first short update at once, after the rise has been set up, instead of leaving the
    // actor untouched until the world's next pass.
    spawned->update(kSpawnUpdate);
}

/// The debris, sound and reward of a broken container of that size (0 small, 1 large).
void breakContainer(cGameWorldApocalypse& world, Tovk::cActorMesh& container, int size, int resourceCount)
{
    const Tovk::vec3 centre = container.getWorldBoundingBoxCenter();
    // The identity rotation stands when the container has no physics body; otherwise the debris
    // takes over the body's rotation, so the pieces start out aligned with the box they came from.
    Tovk::quat orientation(0.0f, 0.0f, 0.0f, 1.0f);
    if (Tovk::BulletRigidBody* body = container.getBone())
    {
        const btQuaternion rotation = body->getMatrix().getRotation();
        orientation = Tovk::quat(rotation.x(), rotation.y(), rotation.z(), rotation.w());
    }
    // Stays -1 for a size that is neither small nor large. Such a container breaks without sound
    // or debris, but its reward below is still paid.
    int firstPart = -1;
    if (size == kSmallContainer)
        firstPart = eGameWorldMeshParticles::BoxSmallPart1;
    else if (size == kLargeContainer)
        firstPart = eGameWorldMeshParticles::BoxLargePart1;
    if (firstPart >= 0)
    {
        playAt(eSoundTypes::CrateBreak, centre);
        // The four parts are reached by adding 0 to 3 to the first one, so the part values of each
        // size must stay consecutive in eGameWorldMeshParticles. All start at the container's
        // position with no velocity of their own.
        if (cMeshParticleSystem* particles = world.getMeshParticles())
            for (int part = 0; part < 4; ++part)
                particles->emitParticle(container.getPosition(), orientation, Tovk::vec3(0.0f, 0.0f, 0.0f),
                                        Tovk::vec3(0.0f, 0.0f, 0.0f), firstPart + part, kDebrisLife);
    }
    // A count of zero or less shows no reward.
    if (resourceCount >= 1)
        world.xpAnim(centre, resourceCount);
}

} // namespace

// Builds a projectile from its table row, fills in the values that bulletImpact reads later, adds
// it to the world and then launches it. The caller must pass valid arrays: ints[0] and floats[0]
// are read for each type, ints[1] for all but Slow, and floats[1] for Rocket, TankShell,
// SurvivalGrenade and ThrownGrenade.
void cGameWorldApocalypse::createBullet(eBulletTypes::Enum type, cActorDestroyable* actor,
                                        Tovk::vec3 position, Tovk::vec3 direction, float speed, int* ints,
                                        float* floats)
{
    // Outside the running state the shot is dropped without a trace. The range check also guards
    // the table lookup that follows.
    if (mPlayState != ePlayState::Running || type < 0 || type >= eBulletTypes::Count)
        return;
    const sBulletKind& kind = kBulletKinds[type];
    cActorProjectile* projectile = makeProjectile(type);
    projectile->setRenderModelFilename(kind.mModel);
    projectile->setPhysicsFilename(kind.mPhysics);
    projectile->setPosition(position);
    // Only the heading is turned, about the vertical axis; the slope of the shot is ignored. A
    // shot along -z gives atan2 = -90 degrees and so a turn of 0, while one along +x gives a turn
    // of -90 degrees.
    if (kind.mOriented)
        projectile->setOrientation(
            Tovk::quat(Tovk::vec3(0.0f, 1.0f, 0.0f), -kPi * 0.5f - std::atan2(direction.z, direction.x)));

    // The default for homing shots and balls. A survival grenade instead draws a fuse between 0.8
    // and 1.05 s, so that several thrown together do not all go off at the same moment.
    projectile->mFuse = kHomingLife;
    if (kind.mImpact == eImpactKind::Grenade)
        projectile->mFuse = kGrenadeLife;
    else if (kind.mImpact == eImpactKind::SurvivalGrenade)
        projectile->mFuse = kSurvivalFuse + Tovk::randomFraction() * kSurvivalFuseSpread;
    projectile->mKind = kind.mImpact;
    projectile->mDamage = ints[0];
    // Slow shots carry no extra value, and their callers need not supply ints[1].
    projectile->mExtraValue = type == eBulletTypes::Slow ? 0 : ints[1];
    projectile->mRange = floats[0];
    projectile->mStartPos = position;

    cActorDestroyable* playerVehicle = getPlayerVehicle(0);
    switch (type)
    {
    case eBulletTypes::Rocket:
    case eBulletTypes::TankShell:
    {
        // For both rocket types the actor argument is the target. It must not be stored as owner,
        // since bulletImpact ignores a hit on the owner and the rocket would have no effect on
        // what it was aimed at.
        auto* rocket = static_cast<cActorRocketProjectile*>(projectile);
        rocket->mBlastRadius = floats[1];
        rocket->mTarget = actor;
        // A rocket aimed at the player's vehicle belongs to no one, so that it may hit anything.
        if (type == eBulletTypes::TankShell || actor != playerVehicle)
            rocket->mOwner = playerVehicle;
        // Only a tank shell takes the caller's speed; a plain rocket keeps the speed its class
        // gives it.
        if (type == eBulletTypes::TankShell)
            rocket->mSpeed = speed;
        break;
    }
    case eBulletTypes::Tesla:
    {
        // Here too the actor is the target. The orb is credited to the player's vehicle whatever
        // it is aimed at, and its radius is fixed instead of being read from floats[1].
        auto* orb = static_cast<cActorTeslaProjectile*>(projectile);
        orb->mBlastRadius = kTeslaBlastRadius;
        orb->mTarget = actor;
        orb->mOwner = playerVehicle;
        break;
    }
    case eBulletTypes::SurvivalGrenade:
    case eBulletTypes::ThrownGrenade:
        static_cast<cActorSlowProjectile*>(projectile)->mGrenadeRadius = floats[1];
        projectile->mOwner = actor;
        break;
    default:
        // Slow and Grenade shots: the actor is the shooter, whom the projectile will not harm on
        // contact.
        projectile->mOwner = actor;
        break;
    }

    addActor(projectile);
    // Fetched only once the actor has been added. It may still be null, so damping and launch each
    // check it.
    Tovk::BulletRigidBody* body = projectile->getBone();
    if (kind.mGravity != 0.0f)
        static_cast<cActorSlowProjectile*>(projectile)->setGravity(Tovk::vec3(0.0f, kind.mGravity, 0.0f));
    if (kind.mDamped && body)
        body->setDamping(0.0f, kGrenadeAngularDamping);
    mProjectiles.push_back(projectile);

    if (kind.mLaunched && body)
    {
        // The launch velocity is the direction reversed, so callers pass a vector pointing back
        // from the flight path. A thrown grenade's lift ignores speed: direction.y = -0.5 gives 10
        // upwards at any speed, whereas another launched shot at speed 30 gets 15.
        const float lift =
            type == eBulletTypes::ThrownGrenade ? kThrowLift * direction.y : -direction.y * speed;
        body->setLinearVelocity(btVector3(-direction.x * speed, lift, -direction.z * speed));
        // Bullet does not simulate a sleeping body, so the new velocity would not move it until
        // something woke it.
        body->wake();
    }
    if (type == eBulletTypes::TankShell)
    {
        // The puff is only queued here. It sits 3.5 units along the direction as given, not
        // reversed as in the launch above, and drifts the same way.
        sExplosionInfo puff;
        puff.mPosition = Tovk::vec3(position.x + kLaunchPuffDistance * direction.x,
                                    position.y + kLaunchPuffDistance * direction.y,
                                    position.z + kLaunchPuffDistance * direction.z);
        puff.mDirection = Tovk::vec3(kLaunchPuffSpeed * direction.x, kLaunchPuffSpeed * direction.y,
                                     kLaunchPuffSpeed * direction.z);
        puff.mType = eExplosionParticleType::SmokePuff;
        mExplosionQueue.push_back(puff);
    }
}

// Deals the direct hit first, then adds the effect of the projectile's kind. It does not remove
// the projectile.
void cGameWorldApocalypse::bulletImpact(cActorProjectile* projectile, Tovk::cActor* hitActor)
{
    Tovk::BulletRigidBody* body = projectile ? projectile->getBone() : nullptr;
    if (!body)
        return;
    const Tovk::vec3 impact = bodyPosition(*body);
    // Null when the shot has no owner or the owner is gone. The comparison below then also matches
    // a null hitActor, so an ownerless shot that met no actor is dropped, while an owned one goes
    // on to its effect.
    cActorDestroyable* owner = projectile->mOwner.get();
    // A shot that comes back to its shooter, or that touches nothing, has no effect at all.
    if (hitActor == static_cast<Tovk::cActor*>(owner))
        return;
    // Null both for no actor and for an actor that cannot be damaged; the cases below test hit or
    // hitActor depending on which difference matters.
    cActorDestroyable* hit = Tovk::dyn_cast<cActorDestroyable>(hitActor);
    if (hit)
        addDamage(hit, owner, projectile->mDamage, impact, true);

    const Tovk::vec3 where = projectile->getPosition();
    switch (projectile->mKind)
    {
    case eImpactKind::Rocket:
        // The actor struck has already taken the full damage above. Listing it keeps the blast
        // from charging it again; it is still passed through the blast with a damage of 0.
        if (hit)
            addToExplosionExceptions(hit);
        // The player's vehicle takes no blast damage from a rocket, though a rocket that strikes
        // it directly still hurts it. Both entries must be added before explosionOccured, which
        // empties the list when it is done.
        addToExplosionExceptions(getPlayerVehicle(0));
        explosionOccured(where, projectile->mBlastRadius, kRocketBlastForce, projectile->mDamage,
                         eExplosionParticleType::Small, false);
        playAt(eSoundTypes::RocketExplosion, where);
        break;
    case eImpactKind::Ball:
        splashVomit(mMeshParticles, impact);
        // No actor was hit, which is taken as having landed. The owner is needed to tell whether a
        // boss spat the ball.
        if (!hitActor && owner)
            hatchFromVomit(*this, owner, impact);
        break;
    case eImpactKind::Tesla:
        if (hit && hit->getSideCode() == eSideCode::Zombie)
        {
            if (cActorZombie* zombie = Tovk::dyn_cast<cActorZombie>(hit))
            {
                // Each hit overwrites the shock values, so a second orb restarts a running shock
                // instead of adding to it.
                zombie->mShockTime = kShockSeconds;
                zombie->mShockDuration = kShockSeconds;
                zombie->mShockDamage = projectile->mDamage;
                zombie->mShockGeneration = 0;
                zombie->mShockLevel = projectile->mExtraValue;
            }
            playAt(eSoundTypes::TeslaShock, where);
        }
        break;
    case eImpactKind::Grenade:
        // The blast is left to an explosion actor instead of being dealt here as for a rocket.
        doExplosion(impact, eExplosionParticleType::Small);
        playAt(eSoundTypes::GrenadeExplosion, where);
        break;
    default:
        // A survival grenade ends here: contact deals its direct damage and nothing else.
        break;
    }
}

void cGameWorldApocalypse::addDamage(cActorDestroyable* target, cActorDestroyable* attacker, int damage,
                                     Tovk::vec3 position, bool direct)
{
    if (!target)
        return;
    // The target sees 0 for a direct hit and -1 for indirect damage such as that from
    // explosionDamage.
    int modifier = direct ? 0 : -1;
    target->addDamage(damage, position, attacker, modifier);

    // A zombie's blow throws the player's vehicle about; the vehicle's blows on zombies do not.
    if (!attacker || target->getSideCode() != eSideCode::PlayerVehicle ||
        attacker->getSideCode() != eSideCode::Zombie)
        return;
    Tovk::BulletRigidBody* chassis = target->getBone();
    if (!chassis)
        return;
    const btTransform transform = chassis->getMatrix();
    const Tovk::vec3 from = attacker->getPosition();
    const btVector3 d = transform.getOrigin() - btVector3(from.x, from.y, from.z);
    btVector3 relative = transform(d);
    relative.setY(relative.y() + kKnockBackLift);
    // The push follows the attacker's own motion: a zombie moving at 4 along z gives an impulse of
    // 1000 along z, and one standing still gives none, whatever the damage was.
    Tovk::vec3 velocity;
    attacker->getVelocityVector(velocity);
    chassis->applyImpulseAtPos(btVector3(velocity.x, velocity.y, velocity.z) * kKnockBackImpulse, relative);
}

void cGameWorldApocalypse::addToExplosionExceptions(cActorDestroyable* destroyable)
{
    // Holds for the next explosionOccured only, which clears the list. Null and duplicate entries
    // do no harm, since the list is only searched for a match.
    mExplosionExceptions.push_back(destroyable);
}

// Queues the visual effect, then passes the blast to each destroyable in reach, which works out
// its own reaction from distance, force and damage.
void cGameWorldApocalypse::explosionOccured(Tovk::vec3 position, float radius, float force, int damage,
                                            eExplosionParticleType::Enum type, bool decal)
{
    if (decal)
    {
        const int id = placeExplosionDecal(position, getGroundHeight(position.x, position.z));
        if (id >= 0)
            mDecals.push_back(id);
    }

    sExplosionInfo info;
    info.mPosition = position;
    info.mDirection = Tovk::vec3(0.0f, 0.0f, 0.0f);
    info.mType = type;
    mExplosionQueue.push_back(info);

    // By index: a blast may make more actors, which may grow the list while it is walked.
    for (size_t i = 0; i < mDestroyables.size(); ++i)
    {
        cActorDestroyable* destroyable = mDestroyables[i];
        // The cut-off adds the squares, not the radii: a blast of radius 3 and an object of reach
        // 4 meet below a distance of 5, not 7.
        const float reach = hitRadius(*destroyable);
        const float squared = squaredDistance(destroyable->getPosition(), position);
        if (squared >= radius * radius + reach * reach)
            continue;
        // An exception loses only the damage; the force is still handed over, so an exempt vehicle
        // can be pushed by the blast.
        const int dealt = isListed(mExplosionExceptions, destroyable) ? 0 : damage;
        destroyable->inExplosionArea(position, radius, std::sqrt(squared), force, dealt, false);
    }
    // Emptied after each blast, so that exemptions do not carry over to the next one.
    mExplosionExceptions.clear();
}

// Spawns an explosion actor and hands it to the world; no damage is dealt in this call.
void cGameWorldApocalypse::doExplosion(Tovk::vec3 position, eExplosionParticleType::Enum type)
{
    auto* explosion = new cActorMeshExplosionParticleSystem();
    explosion->setPosition(position);
    explosion->setExplosionType(type);
    addActor(explosion);
}

void cGameWorldApocalypse::doExplosion(Tovk::vec3 position, Tovk::vec3 direction,
                                       eExplosionParticleType::Enum type)
{
    auto* explosion = new cActorMeshExplosionParticleSystem();
    explosion->setPosition(position);
    explosion->setExplosionType(type);
    // The one difference from the other overload: the particles are given a velocity to leave
    // with.
    explosion->setEmitVelocity(direction);
    addActor(explosion);
}

void cGameWorldApocalypse::addDelayedDamage(cActorDestroyable* target, cActorDestroyable* attacker,
                                            int damage, Tovk::vec3 position, float delay, bool asExplosion,
                                            bool strongBlast)
{
    // Only files the request; the target's health is not touched here, however short the delay.
    auto* record = new sDelayedDamage();
    record->mTarget = target;
    record->mAttacker = attacker;
    record->mDamage = damage;
    record->mPosition = position;
    record->mDelay = delay;
    record->mExplosion = asExplosion;
    record->mStrongBlast = strongBlast;
    mDelayedDamages.push_back(record);
}

void cGameWorldApocalypse::addImplosionArea(Tovk::vec3 centre, float radius, float seconds)
{
    auto* area = new sImplosionArea();
    area->mRadius = radius;
    area->mCentre = centre;
    area->mSeconds = seconds;
    // The marker's model is loaded with its geometry before the render node is built from it.
    Tovk::cRenderResModel model(kImplosionMarker, 0);
    model.loadWithGeometry();
    auto marker = std::make_unique<Tovk::cRenderNodeModel>(getRenderWorld(), model);
    // Placed at the centre, unrotated and at scale 1, so the marker's size does not show the
    // radius of the area.
    marker->setTransform(centre.x, centre.y, centre.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
    // The area owns the marker, so deleting the area also takes the marker out.
    area->mMarker = std::move(marker);
    mImplosionAreas.push_back(area);
}

void cGameWorldApocalypse::tmpImplosionDebug()
{
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        addImplosionArea(vehicle->getPhysicsPosition(), kImplosionDebugRadius, kImplosionDebugSeconds);
}

// Returns null when the name has no actor template or no actor can be made of it, so callers must
// check. Position, template values and run-time settings are all in place before addActor; the
// difficulty tuning comes after it.
Tovk::cActor* cGameWorldApocalypse::spawnActorByTemplate(const char* templateName, Tovk::vec3 position)
{
    const cNodeTemplate_Actor* found = spawnedunits::actorTemplate(cNodeTemplate::get(templateName));
    if (!found)
        return nullptr;
    const cNodeTemplate_Actor& actorTemplate = *found;
    Tovk::cActor* actor = spawnedunits::newActorOf(actorTemplate);
    if (!actor)
        return nullptr;

    actor->setPosition(position);
    spawnedunits::applyTemplateValues(*actor, actorTemplate);
    if (auto* cubic = Tovk::dyn_cast<cActorCubicMesh>(actor))
        cubic->setShadowCasterTemplate(templateName);
    if (auto* unit = Tovk::dyn_cast<cActorMovingVhc>(actor))
    {
        unit->setSpawnedAtRunTime(true);
        const cLevelResourceHelper* helper = cLevelResourceHelper::mSingleton;
        // Without the resource helper the fallback radius serves both the virtualization and the
        // height below.
        const float radius = helper ? helper->getTemplateRadius(actorTemplate.getFullName().c_str())
                                    : cLevelResourceHelper::kUnknownTemplateRadius;
        if (auto* virtualization = unit->getComponent<cComponentVirtualization>())
            virtualization->setRadius(radius);
        // A unit keeps the x and z it was given but not the height: with ground at 2 and a radius
        // of 3 it is set at 3.5. Other actors stay at the height passed in.
        const Tovk::vec3 at = unit->getPosition();
        unit->setPosition(Tovk::vec3(at.x, getGroundHeight(at.x, at.z) + 0.5f * radius, at.z));
    }
    addActor(actor);
    tuneActorForDifficulty(actor);
    return actor;
}

// Gives an impulse of the same size at any distance; the unnamed argument is ignored. For an
// offset of (3, 0, 4) and a strength of 10 the impulse is (6, 0, 8). A negative strength pulls
// inwards.
void cGameWorldApocalypse::applyForceFieldToBody(Tovk::BulletRigidBody* body, Tovk::vec3 centre, float,
                                                 float strength)
{
    if (!body)
        return;
    const btVector3 away = body->getMatrix().getOrigin() - btVector3(centre.x, centre.y, centre.z);
    body->wake();
    // A body right at the centre has no way out; normalising would hand the solver an impulse of NaN.
    const float length = away.length();
    if (length <= 0.0f)
        return;
    // Dividing by the length normalises and scales in one step. The zero offset puts the impulse
    // through the body's centre, so it adds no spin.
    body->applyImpulseAtPos(away * (strength / length), btVector3(0.0f, 0.0f, 0.0f));
}

// Returns the flight time worked out by the trail, so that the caller can time the impact to the
// moment the trail arrives. The unnamed argument is ignored.
float cGameWorldApocalypse::addBulletTrail(Tovk::vec3 from, Tovk::vec3 to, float, Tovk::vec3 colour)
{
    auto* trail = new cBulletTrail();
    const float flightTime = trail->create(this, from, to, colour);
    mBulletTrails.push_back(trail);
    return flightTime;
}

void cGameWorldApocalypse::containerDestroyed(cActorDestroyableContainer* container)
{
    if (!container)
        return;
    // Each broken container counts as one crate, whatever its size or contents.
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(eMissionType::Crates, 1);
    breakContainer(*this, *container, container->getContainerSize(), container->getResourceCount());
}

void cGameWorldApocalypse::destroyableDestroyed(cActorDestroyable* destroyable)
{
    // The player's vehicle is kept in the world when destroyed; any other destroyable is released.
    if (!destroyable || destroyable->getSideCode() == eSideCode::PlayerVehicle)
        return;
    releaseActor(destroyable);
}

// Plain area damage: each destroyable within the radius takes the full amount, with no falloff,
// push or visual effect, and the exception list is neither read nor cleared. Only the source and
// one further actor are spared, and either may be null.
void cGameWorldApocalypse::explosionDamage(cActorMovingVhc* source, Tovk::vec3 centre, float radius,
                                           int damage, Tovk::cActor* excluded)
{
    // Walked by index for the same reason as in explosionOccured: damage may lead to new actors
    // being added.
    for (size_t i = 0; i < mDestroyables.size(); ++i)
    {
        cActorDestroyable* destroyable = mDestroyables[i];
        if (destroyable == source || destroyable == excluded)
            continue;
        const Tovk::BulletRigidBody* body = destroyable->getBone();
        // The physics body's position is preferred, with the actor's own as a fallback. Only this
        // point is tested, not the object's size: with a radius of 5, an object at 4.9 is hit and
        // one at exactly 5 is not.
        const Tovk::vec3 at = body ? bodyPosition(*body) : destroyable->getPosition();
        if (squaredDistance(at, centre) < radius * radius)
            addDamage(destroyable, source, damage, centre, false);
    }
}
