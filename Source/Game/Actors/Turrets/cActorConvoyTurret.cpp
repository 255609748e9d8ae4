/*
 * Drives a mounted machine gun and its gunner. Each update works out the mount from the carrier's
 * chassis or the actor's own place, turns the yaw toward the target point, and poses the model,
 * the gunner's recoil and the muzzle flash. When the gun is engaged, reloaded and lined up, it
 * picks a victim with findTarget and hands it to shoot, which deals the damage and starts the
 * recoil and flash that later updates wind down. The model's named meshes, looked up in create,
 * supply the muzzle position and the animated parts; an index of -1 turns the matching effect off.
 */
#include "Game/Actors/Turrets/cActorConvoyTurret.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/render/cRenderResource.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Weapon/WeaponAim.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Terrain/GroundDust.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr int kDustParticles = 4;
// Upper scale of a casing's upward push, before the direction is normalised.
constexpr float kCasingSpread = 0.265f;
const Tovk::vec3 kTrailColour(1.0f, 0.74f, 0.0f);

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

/// A mesh of the model whose name holds the text, hidden when asked; -1 when none.
int findMesh(Tovk::cRenderNodeModel& node, const char* text, bool hide)
{
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(node.getHandle(), true))
    {
        const char* name = node.getMeshName(mesh);
        // The first match in mesh order wins, and meshes without a name are passed over.
        if (name && std::strstr(name, text))
        {
            if (hide)
                node.setMeshFlags(mesh, 1, false, true);
            return mesh;
        }
    }
    return -1;
}
} // namespace

void cActorConvoyTurret::registerClass()
{
    Reflect::begin();
    Reflect::property("TurretRenderModelFilename", &cActorConvoyTurret::getTurretRenderModelFilename,
                      &cActorConvoyTurret::setTurretRenderModelFilename);
}

cActorConvoyTurret::cActorConvoyTurret() = default;

cActorConvoyTurret::~cActorConvoyTurret()
{
    delete mNode;
}

void cActorConvoyTurret::setCarrier(cActorVehicle* carrier)
{
    mCarrier = carrier;
}

void cActorConvoyTurret::create(Tovk::cGameWorld* world)
{
    Tovk::cActor::create(world);
    // 400 shots a minute, which makes 60 / 400 = 0.15 seconds between shots.
    mFireInterval = 60.0f / 400.0f;
    delete mNode;
    mNode = nullptr;
    if (!world || !world->getRenderWorld() || mModelFile.empty())
        return;
    Tovk::cRenderResModel model(mModelFile.c_str(), 0);
    model.loadWithGeometry();
    mNode = new Tovk::cRenderNodeModel(world->getRenderWorld(), model);
    // With no handle there are no meshes to search. The indices keep their values and the node
    // stays owned until destroy.
    if (!mNode->getHandle())
        return;
    mMuzzleFlashMesh = findMesh(*mNode, "muzzle_flash", true);
    mBulletPosMesh = findMesh(*mNode, "bulletpos", true);
    if (mBulletPosMesh >= 0)
    {
        const float* relative = nullptr;
        mNode->getMeshTransformMatrices(mBulletPosMesh, &relative, nullptr);
        if (relative)
        {
            // Elements 12 to 14 of the column-major matrix are the translation, so 13 is the
            // marker's height and 14 its distance along the barrel. Without the marker both stay
            // at their default of 1.
            mMuzzleHeight = relative[13];
            mMuzzleForward = relative[14];
        }
    }
    mGunnerMesh = findMesh(*mNode, "dude", false);
    // A zero step puts the model in its place at once, rather than leaving it at the origin until
    // the first real frame.
    update(0.0f);
}

void cActorConvoyTurret::destroy()
{
    delete mNode;
    mNode = nullptr;
}

bool cActorConvoyTurret::hasRenderNode(Tovk::cRenderNode* node)
{
    return mNode && node == mNode;
}

btTransform cActorConvoyTurret::mountTransform() const
{
    const btTransform local(btQuaternion(mLocalOri.x, mLocalOri.y, mLocalOri.z, mLocalOri.w),
                            toBt(mLocalPos));
    // The carrier is held weakly, so get gives null once it is gone and the gun falls back to the
    // actor's own place.
    if (cActorVehicle* carrier = mCarrier.get())
        if (Tovk::BulletRigidBody* chassis = carrier->getBone())
            return chassis->getMatrix() * local;
    return btTransform(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                       toBt(mPosition)) *
           local;
}

void cActorConvoyTurret::update(float dt)
{
    if (!mNode)
        return;
    const btTransform mount = mountTransform();
    // Written back only when there is a carrier. Without one the mount is built from mPosition
    // plus the local offset, so storing the result would add the offset again each frame: an
    // offset of 1 upward would lift the gun by 1 per update.
    if (mCarrier.get())
        mPosition = toVec3(mount.getOrigin());

    // The aim's yaw in the mount's frame; the model's +z faces it.
    float wantedYaw = mYaw;
    if (mEngaged)
    {
        // The transposed basis is the inverse rotation, which brings the direction into the
        // mount's frame. A target at (0, 0, 5) there gives yaw 0, and one at (5, 0, 0) gives a
        // quarter turn.
        const btVector3 to = mount.getBasis().transpose() * (toBt(mTargetPos) - mount.getOrigin());
        wantedYaw = std::atan2(to.x(), to.z());
    }
    mYaw = WeaponAim::turnToward(mYaw, wantedYaw, kTurnSpeed * dt);
    const btTransform placed = mount * btTransform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mYaw));
    // Column 2 of the basis is the model's +z in world space, which is the barrel's direction.
    mTurretDir = toVec3(placed.getBasis().getColumn(2));
    mTurretPos = toVec3(placed.getOrigin());
    float m[16];
    placed.getOpenGLMatrix(m);
    mNode->setTransformMatrix(m);

    if (mGunnerMesh >= 0)
    {
        // The offset climbs from -0.2 to 0 at 4 units per second, so the kick lasts about 0.05
        // seconds; min stops it from overshooting.
        if (mGunnerOffset < 0.0f)
            mGunnerOffset = std::min(0.0f, mGunnerOffset + kRecoilReturn * dt);
        const float* relative = nullptr;
        mNode->getMeshTransformMatrices(mGunnerMesh, &relative, nullptr);
        if (relative)
        {
            float gunner[16];
            // The mesh matrix is read-only here, so a copy is changed. Only its z translation is
            // replaced, which keeps the gunner's rotation and other offsets.
            std::memcpy(gunner, relative, sizeof(gunner));
            gunner[14] = mGunnerOffset;
            mNode->setMeshTransformMatrix(mGunnerMesh, gunner);
        }
    }
    if (mMuzzleFlashMesh >= 0 && mMuzzleFlashTimer > 0.0f)
    {
        mMuzzleFlashTimer -= dt;
        if (mMuzzleFlashTimer <= 0.0f)
            mNode->setMeshFlags(mMuzzleFlashMesh, 1, false, true);
    }

    // Placed after the recoil and flash steps, so both still run out when the gun is disengaged in
    // the middle of a burst.
    if (!mEngaged)
        return;
    mFireTimer -= dt;
    // The difference is taken the short way round the circle. Yaws of 3.1 and -3.1 differ by 6.2,
    // but 2 * pi - 6.2 is about 0.083, which is under kAimedYaw, so the gun may fire.
    const float gap = std::fabs(WeaponAim::wrapYaw(mYaw) - WeaponAim::wrapYaw(wantedYaw));
    if (mFireTimer <= 0.0f && std::min(gap, 2.0f * kPi - gap) < kAimedYaw)
    {
        shoot(findTarget());
        // Set to the full interval instead of added to, so time spent waiting for the aim does not
        // build up into a burst.
        mFireTimer = mFireInterval;
    }
}

cActorDestroyable* cActorConvoyTurret::findTarget() const
{
    auto* game = gameplayWorld(mWorld);
    if (!game)
        return nullptr;
    Tovk::vec3 line = mTargetPos - mTurretPos;
    const float length = line.length();
    // If the target point lies on the turret the line stays zero. Every candidate then has along =
    // 0, and the reach test becomes a plain distance of kLineReach from the gun.
    if (length > 0.0f)
        line = line * (1.0f / length);
    cActorDestroyable* best = nullptr;
    // Starting at the range makes one comparison serve as both the range limit and the search for
    // the nearest.
    float bestDistance = kRange;
    for (cActorDestroyable* actor : game->mDestroyables)
    {
        if (!actor || actor->getSide() == 1)
            continue;
        const int code = actor->getSideCode();
        if (code != eSideCode::Container && code != eSideCode::ExplodingObject && code != eSideCode::Zombie)
            continue;
        const Tovk::vec3 offset = actor->getPosition() - mTurretPos;
        const float d = offset.length();
        if (d >= bestDistance)
            continue;
        // Splits the offset into a part along the line and a part across it. With the line along
        // +z, an actor at (3, 0, 10) is 10 along and 3 across, so it passes; one at (5, 0, 10) is
        // too far to the side. Actors beyond the target point still count while in range.
        const float along = offset.dot(line);
        if (along < 0.0f || (offset - line * along).length() > kLineReach)
            continue;
        best = actor;
        bestDistance = d;
    }
    return best;
}

void cActorConvoyTurret::shoot(cActorDestroyable* target)
{
    auto* game = gameplayWorld(mWorld);
    if (!game)
        return;
    mGunnerOffset = -kRecoil;
    const Tovk::vec3 muzzle =
        mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f) + mTurretDir * mMuzzleForward;
    if (target)
    {
        const Tovk::vec3 aim = target->getPosition();
        const float flight = game->addBulletTrail(muzzle, aim, 0.0f, kTrailColour);
        if (target->getSideCode() == eSideCode::Zombie)
        {
            // Zombies are hurt only after the flight time that the trail returned, so the hit
            // matches the visible bullet. Other targets take the damage at once.
            game->addDelayedDamage(target, nullptr, kDamage, mPosition, flight, true, true);
        }
        else
        {
            int bonus = 0;
            target->addDamage(kDamage, aim, nullptr, bonus);
        }
    }
    else
    {
        game->addBulletTrail(muzzle, mTargetPos, 0.0f, kTrailColour);
        game->meshParticleBulletDust(kDustParticles, mTargetPos,
                                     groundDustColour(game->getGroundType(mTargetPos.x, mTargetPos.z)));
    }
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::MachineGunShot, mPosition, 1.0f);
    if (mMuzzleFlashMesh >= 0)
    {
        mMuzzleFlashTimer = mMuzzleFlashTime;
        // mNode needs no test here: update is the only caller and returns early without a node.
        mNode->setMeshFlags(mMuzzleFlashMesh, 1, true, true);
    }
    // (-z, x) is the barrel's horizontal direction turned by a quarter, so casings leave sideways.
    // Subtracting 0.5 centres the random spread on that direction.
    Tovk::vec3 eject(-mTurretDir.z + Tovk::randomFraction() - 0.5f, Tovk::randomFraction() * kCasingSpread,
                     mTurretDir.x + Tovk::randomFraction() - 0.5f);
    // A zero vector cannot be normalised.
    if (eject.lengthSquared() > 0.0f)
        eject.normalize();
    game->meshParticleShellCasing(Tovk::vec3(0.0f, 0.0f, 0.0f), muzzle, eject,
                                  eGameWorldMeshParticles::ShellCasing);
}
