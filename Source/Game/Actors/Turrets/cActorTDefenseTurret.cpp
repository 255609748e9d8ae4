/*
 * Runs a gun whose aim is steered from outside through moveTurret. Each update rebuilds the mount
 * from the carrier's chassis or the actor's place, and updateTurret derives the barrel's position
 * and direction from it, poses the model and, while engaged, fires whenever the timer has run out.
 * Targets are those the barrel's ray passes through, nearest first. shoot, getCrossHairPos and
 * findTargets all read the barrel position and direction saved by the last update, so they are
 * only as fresh as that call. throwGrenade is separate from the fire timer and starts from the
 * mount instead of the barrel.
 */
#include "Game/Actors/Turrets/cActorTDefenseTurret.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Terrain/GroundDust.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr int kDustParticles = 4;
constexpr float kCasingSpread = 0.265f;
constexpr int kTargetsPerShot = 1;
constexpr int kScatterTargets = 3;
const Tovk::vec3 kTrailColour(1.0f, 0.74f, 0.0f);
// The aim point lands a little off the target's centre, to the side and below.
constexpr float kScatterLow = -0.5f;
// With a draw of 0.5 the offset is -0.5 + 0.25 * 0.5 = -0.375.
constexpr float kScatterSpan = 0.25f;
// The grenade leaves from the gunner's hands, in the mount's frame.
const btVector3 kGrenadeHands(0.0f, 0.55f, 0.35f);
constexpr float kGrenadeHandsBack = 0.35f;
constexpr float kGrenadeDrop = -0.5f; ///< The direction's y; the projectile gives it its own lift.
constexpr float kGrenadeFuse = 20.0f;
constexpr int kGrenadeSpread = 200;

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

btQuaternion toBt(const Tovk::quat& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}

/// Distance of the point from the ray; the ray's start for a point behind it.
float distanceFromRay(const Tovk::vec3& point, const Tovk::vec3& start, const Tovk::vec3& direction)
{
    const Tovk::vec3 offset = point - start;
    // The direction must have unit length for this to be a distance. With a ray from the origin
    // along +z, the point (3, 0, 4) is 3 away, while (3, 0, -4) lies behind, is clamped to the
    // start and is 5 away.
    const float along = std::max(0.0f, offset.dot(direction));
    return (offset - direction * along).length();
}
} // namespace

void cActorTDefenseTurret::registerClass()
{
    Reflect::begin();
    Reflect::property("TurretRenderModelFilename", &cActorTDefenseTurret::getTurretRenderModelFilename,
                      &cActorTDefenseTurret::setTurretRenderModelFilename);
    Reflect::property("PortalID", &cActorTDefenseTurret::getPortalID, &cActorTDefenseTurret::setPortalID);
}

cActorTDefenseTurret::cActorTDefenseTurret()
{
    // Bullet's default constructor leaves a transform uninitialised, so it needs a value before
    // anything reads it.
    mBaseTransform.setIdentity();
}

cActorTDefenseTurret::~cActorTDefenseTurret()
{
    delete mTurretNode;
}

void cActorTDefenseTurret::setPosition(const Tovk::vec3& position)
{
    Tovk::cActor::setPosition(position);
    // Keeps the mount in step for code that reads it before the next update.
    rebuildBaseTransform();
}

void cActorTDefenseTurret::setOrientation(const Tovk::quat& orientation)
{
    Tovk::cActor::setOrientation(orientation);
    rebuildBaseTransform();
}

void cActorTDefenseTurret::rebuildBaseTransform()
{
    mBaseTransform = btTransform(toBt(mOrientation), toBt(mPosition));
}

void cActorTDefenseTurret::setCarrier(cActorVehicle* carrier)
{
    mCarrier = carrier;
}

void cActorTDefenseTurret::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    rebuildBaseTransform();
    // A rate of 600 gives 0.1 seconds per shot. A rate of zero or less keeps the existing
    // interval, which avoids a division by zero.
    mFireInterval = mRate > 0 ? 60.0f / static_cast<float>(mRate) : mFireInterval;
    // Lets create run again without leaking the earlier node.
    delete mTurretNode;
    mTurretNode = nullptr;
    if (!world || !world->getRenderWorld() || mModelFile.empty())
        return;
    Tovk::cRenderResModel model(mModelFile.c_str(), 0);
    model.loadWithGeometry();
    mTurretNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), model);
    if (!mTurretNode->getHandle())
        return;
    // Each mesh takes at most one role, by the first text that its name contains. If several
    // meshes share a role, the last one is kept.
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mTurretNode->getHandle(), true))
    {
        const char* name = mTurretNode->getMeshName(mesh);
        if (!name)
            continue;
        if (std::strstr(name, "muzzle_flash"))
        {
            // Hidden until a shot shows it for a moment.
            mTurretNode->setMeshFlags(mesh, 1, false, true);
            mMuzzleFlashMesh = mesh;
        }
        else if (std::strstr(name, "bulletpos"))
        {
            // This mesh only marks the muzzle, so it is not drawn. The y and z of its translation,
            // elements 13 and 14, become the muzzle's height and forward distance.
            mTurretNode->setMeshFlags(mesh, 1, false, true);
            const float* relative = nullptr;
            mTurretNode->getMeshTransformMatrices(mesh, &relative, nullptr);
            if (relative)
            {
                mMuzzleHeight = relative[13];
                mMuzzleForward = relative[14];
            }
        }
        else if (std::strstr(name, "dude"))
        {
            mGunnerMesh = mesh;
        }
    }
    // Poses the model straight away, with no time passing.
    update(0.0f);
}

void cActorTDefenseTurret::destroy()
{
    delete mTurretNode;
    mTurretNode = nullptr;
}

bool cActorTDefenseTurret::hasRenderNode(Tovk::cRenderNode* node)
{
    return mTurretNode && node == mTurretNode;
}

void cActorTDefenseTurret::moveTurret(float dx, float dy)
{
    // The aim is stored relative to the mount and clamped on every move, so a large input stops at
    // the limit and cannot swing past it.
    mAimYaw = std::clamp(mAimYaw + kAimRate * dx, -kMaxYaw, kMaxYaw);
    mAimPitch = std::clamp(mAimPitch + kAimRate * dy, kMinPitch, kMaxPitch);
}

Tovk::vec3 cActorTDefenseTurret::getCrossHairPos() const
{
    // A point kCrossHairReach beyond the muzzle along the barrel. The muzzle height is added along
    // world up, also when the mount is tilted, just as in shoot.
    return mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f) +
           mTurretDir * (mMuzzleForward + kCrossHairReach);
}

void cActorTDefenseTurret::update(float dt)
{
    const btTransform local(toBt(mTurretLocalOri), toBt(mTurretLocalPos));
    cActorVehicle* carrier = mCarrier.get();
    Tovk::BulletRigidBody* chassis = carrier ? carrier->getBone() : nullptr;
    // On a chassis the local offset is applied in the vehicle's frame. Without one the local
    // orientation turns the gun about mPosition and the local offset is left out, so copying the
    // mount's origin back into mPosition changes nothing and the gun does not drift.
    if (chassis)
        mBaseTransform = chassis->getMatrix() * local;
    else
        mBaseTransform = btTransform(toBt(mTurretLocalOri), toBt(mPosition));
    updateTurret(dt);
}

void cActorTDefenseTurret::updateTurret(float dt)
{
    mPosition = toVec3(mBaseTransform.getOrigin());
    // Runs down even while the gun is not engaged, so the first shot after a pause comes without
    // delay.
    mFireTimer -= dt;

    // The model's +z is the barrel; the yaw turns it half round so that it faces away from the mount.
    btQuaternion aim(btVector3(0.0f, 1.0f, 0.0f), mAimYaw + kPi);
    // Multiplying on the right tilts the gun about its own x axis after the yaw. A positive pitch
    // lowers the barrel: at yaw 0 it points to (0, -sin pitch, -cos pitch) in the mount's frame.
    aim *= btQuaternion(btVector3(1.0f, 0.0f, 0.0f), mAimPitch);
    btTransform gun = mBaseTransform * btTransform(aim);
    const btVector3 forward = gun.getBasis().getColumn(2);
    if (mRecoil > 0.0f)
    {
        // The kick slides the gun back along its barrel before mTurretPos is taken, so the muzzle
        // and crosshair move with it.
        gun.setOrigin(gun.getOrigin() - forward * mRecoil);
        mRecoil = std::max(0.0f, mRecoil - kRecoilReturn * dt);
    }
    mTurretDir = toVec3(forward);
    mTurretPos = toVec3(gun.getOrigin());
    if (mTurretNode)
    {
        float m[16];
        gun.getOpenGLMatrix(m);
        mTurretNode->setTransformMatrix(m);
    }

    // The gunner's kick is negative and returns to 0; min keeps it from passing the rest position.
    if (mGunnerOffset.z < 0.0f)
        mGunnerOffset.z = std::min(0.0f, mGunnerOffset.z + kGunnerReturn * dt);
    if (mTurretNode && mGunnerMesh >= 0)
    {
        const float* relative = nullptr;
        mTurretNode->getMeshTransformMatrices(mGunnerMesh, &relative, nullptr);
        if (relative)
        {
            float gunner[16];
            std::memcpy(gunner, relative, sizeof(gunner));
            // The whole translation is replaced by the gunner's offset, while the rotation part of
            // the copied matrix stays as it was.
            gunner[12] = mGunnerOffset.x;
            gunner[13] = mGunnerOffset.y;
            gunner[14] = mGunnerOffset.z;
            mTurretNode->setMeshTransformMatrix(mGunnerMesh, gunner);
        }
    }
    // The timer counts down even without a flash mesh; only hiding the mesh needs the node and a
    // valid index.
    if (mMuzzleFlashTimer > 0.0f)
    {
        mMuzzleFlashTimer -= dt;
        if (mMuzzleFlashTimer <= 0.0f && mTurretNode && mMuzzleFlashMesh >= 0)
            mTurretNode->setMeshFlags(mMuzzleFlashMesh, 1, false, true);
    }

    // Checked after the posing above, so an idle or reloading gun still follows its mount and
    // finishes its recoil.
    if (mFireTimer > 0.0f || !mEngage)
        return;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // The gun has already been placed for this frame, so the kick becomes visible in the next
    // update.
    mRecoil = kRecoil;
    const std::vector<cActorDestroyable*> targets = findTargets();
    const int perShot = mShotKind == Scatter ? kScatterTargets : kTargetsPerShot;
    // With nothing in the line of fire the loop still runs once, with a null target. Otherwise the
    // smaller number wins: five targets and a limit of 3 give 3 passes, one target gives 1.
    const int shots = targets.empty() ? 1 : std::min(static_cast<int>(targets.size()), perShot);
    for (int i = 0; i < shots; ++i)
    {
        shoot(targets.empty() ? nullptr : targets[static_cast<size_t>(i)]);
        // Starts from the barrel's horizontal direction turned by a quarter, so the casing flies
        // out sideways with some random spread.
        Tovk::vec3 eject(-mTurretDir.z + Tovk::randomFraction() - 0.5f,
                         Tovk::randomFraction() * kCasingSpread,
                         mTurretDir.x + Tovk::randomFraction() - 0.5f);
        if (eject.lengthSquared() > 0.0f)
            eject.normalize();
        game->meshParticleShellCasing(Tovk::vec3(0.0f, 0.0f, 0.0f),
                                      mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f), eject,
                                      mShotKind == MachineGun ? eGameWorldMeshParticles::ShellCasing
                                                              : eGameWorldMeshParticles::ShotgunShell);
        mFireTimer = mFireInterval;
    }
}

std::vector<cActorDestroyable*> cActorTDefenseTurret::findTargets() const
{
    std::vector<cActorDestroyable*> found;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return found;
    for (cActorDestroyable* actor : game->mDestroyables)
    {
        if (!actor || actor->getSide() == 1)
            continue;
        const int code = actor->getSideCode();
        if (code != eSideCode::Container && code != eSideCode::ExplodingObject && code != eSideCode::Zombie)
            continue;
        const Tovk::vec3 position = actor->getPosition();
        // Comparing squares spares a square root for each actor.
        if ((position - mTurretPos).lengthSquared() > mRange * mRange)
            continue;
        // An actor counts when the barrel's ray passes within its own radius, so larger objects
        // are easier to hit.
        if (distanceFromRay(position, mTurretPos, mTurretDir) < actor->getRadius())
            found.push_back(actor);
    }
    // Nearest first, because updateTurret takes its targets from the front of the list.
    std::sort(found.begin(), found.end(),
              [this](cActorDestroyable* a, cActorDestroyable* b)
              {
                  return (a->getPosition() - mTurretPos).lengthSquared() <
                         (b->getPosition() - mTurretPos).lengthSquared();
              });
    return found;
}

void cActorTDefenseTurret::shoot(cActorDestroyable* target)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || mShotKind != MachineGun)
        return;
    // Pushes the gunner back; updateTurret brings the offset back to 0.
    mGunnerOffset.z = kGunnerRecoil;
    const Tovk::vec3 muzzle =
        mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f) + mTurretDir * mMuzzleForward;
    Tovk::vec3 end;
    if (target)
    {
        // The sideways shift follows the mount's x axis and the other one is vertical, so the aim
        // point stays close to the target's centre from whichever side it is shot.
        const Tovk::vec3 side = toVec3(mBaseTransform.getBasis().getColumn(0));
        const float u1 = kScatterLow + kScatterSpan * Tovk::randomFraction();
        const float u2 = kScatterLow + kScatterSpan * Tovk::randomFraction();
        end = target->getPosition() + side * u1 + Tovk::vec3(0.0f, u2, 0.0f);
        const float flight = game->addBulletTrail(muzzle, end, 0.0f, kTrailColour);
        // A zombie takes its damage after the trail's flight time, so that it reacts when the
        // bullet arrives; other targets take it immediately at the aim point.
        if (target->getSideCode() == eSideCode::Zombie)
            game->addDelayedDamage(target, nullptr, mDamage, mPosition, flight, true, true);
        else
            game->addDamage(target, nullptr, mDamage, end, true);
    }
    else
    {
        const Tovk::vec3 segment = mTurretDir * mRange;
        Tovk::vec3 ground;
        // A shot without a target runs along the barrel for the full range. If it meets the
        // terrain it ends there and throws up dust in the ground's colour; otherwise the trail
        // simply ends in the air.
        if (game->checkTerrainIntersection(mPosition, segment, ground))
        {
            end = ground;
            game->meshParticleBulletDust(kDustParticles, end,
                                         groundDustColour(game->getGroundType(end.x, end.z)));
        }
        else
        {
            end = mPosition + segment;
        }
    }
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::MachineGunShot, mPosition, 1.0f);
    game->addBulletTrail(muzzle, end, 0.0f, kTrailColour);
    if (mTurretNode && mMuzzleFlashMesh >= 0)
    {
        mMuzzleFlashTimer = kMuzzleFlashTime;
        // Shown here and hidden again by updateTurret once the timer set above has run out.
        mTurretNode->setMeshFlags(mMuzzleFlashMesh, 1, true, true);
    }
}

void cActorTDefenseTurret::throwGrenade()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const Tovk::vec3 target = getCrossHairPos();
    // Uses the mount and not the gun, so aiming and recoil do not move the hands. The step back of
    // 0.35 cancels the forward 0.35 of kGrenadeHands, which leaves a launch point 0.55 above the
    // mount's origin along its own y axis.
    const btVector3 hands =
        mBaseTransform(kGrenadeHands) - mBaseTransform.getBasis().getColumn(2) * kGrenadeHandsBack;
    const Tovk::vec3 launch = toVec3(hands);
    // Aims one unit above the crosshair. The y of this direction is replaced when the grenade is
    // created, so height matters only through the normalisation: a steeper line leaves smaller x
    // and z parts.
    Tovk::vec3 direction = target + Tovk::vec3(0.0f, 1.0f, 0.0f) - launch;
    if (direction.lengthSquared() > 0.0f)
        direction.normalize();
    // Raising the barrel throws harder, since pitch is negative when it points up: -0.2 gives 1.2
    // times the base speed, and 0.25 gives 0.75 times.
    const float speed = kGrenadeSpeed * (1.0f - mAimPitch);
    // The values are passed by position, so the order in both arrays matters: damage then spread,
    // fuse then radius.
    int ints[2] = {kGrenadeDamage, kGrenadeSpread};
    float floats[2] = {kGrenadeFuse, kGrenadeRadius};
    game->createBullet(eBulletTypes::ThrownGrenade, nullptr, launch,
                       Tovk::vec3(-direction.x, kGrenadeDrop, -direction.z), speed, ints, floats);
}
