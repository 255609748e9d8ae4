// The player vehicle's automatic weapon: arming, the turret's turn and placement, target choice,
// volleys and the drop of the empty weapon.
#include "Game/Actors/Vehicle/cActorVehicle.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Core/render/cRenderNode.h"
#include "Core/vehicle/BulletVehicle.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Weapon/WeaponAim.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cVehicleData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

#include <LinearMath/btTransform.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr float kPi = 3.14159265359f;
// At this rate a half turn, pi radians, takes about 0.79 s; at the tank's it takes about 1.57 s.
constexpr float kTurnRate = 4.0f; ///< Radians per second.
constexpr float kTankTurnRate = 2.0f;
constexpr int kShotgunShots = 4;
// As an angle this is about 18 degrees. handleWeapon compares directions in three dimensions, so a
// height difference between turret and target counts too.
constexpr float kAimCosine = 0.95f; ///< The turret must point this close to the target to fire.
// Set by handleWeapon on a volley and worked off in updateTurret: 0.1 / 5 gives 0.02 s, about two
// frames at 60 per second.
constexpr float kRecoil = 0.1f;
constexpr float kRecoilRecovery = 5.0f; ///< Units per second.
constexpr short kLineOfFireGroup = 0x800;
constexpr short kLineOfFireMask = 0x1000; ///< Only bullet stoppers block a shot.
// The targeting triangle on the ground, in the body's frame: the apex behind, the far corners ahead.
constexpr float kTriangleBack = 15.0f;
// Seen from the vehicle the triangle is 15 + 40 = 55 units long. At d units ahead its half width
// is 25 * (d + 15) / 55, which is about 6.8 beside the vehicle and 25 at the far edge.
constexpr float kTriangleAhead = 40.0f;
constexpr float kTriangleHalfWidth = 25.0f;
constexpr float kMachineGunFlash = 0.05f; ///< Seconds.
constexpr float kShotgunFlash = 0.1f;
constexpr float kProjectileSpeed = 20.0f;
constexpr float kTankShellSpeed = 120.0f;
constexpr float kRocketShare = 0.8f; ///< Of the boosted damage, the rocket's blast damage.
constexpr const char* kDropPhysics = "vehicles/Weapons/weapon.xml";
constexpr float kDropLife = 8.0f;
constexpr float kDropSpinRange = 5.0f;
// Added to the vehicle's velocity along the world's axes, so the kick has the same direction
// whatever the vehicle's heading.
const Tovk::vec3 kDropKick(2.0f, 5.0f, 2.0f);

// The shots' sounds.
constexpr auto kMachineGunSound = static_cast<eSoundTypes::Enum>(6);
constexpr auto kShotgunSound = static_cast<eSoundTypes::Enum>(12);
constexpr auto kRocketSound = static_cast<eSoundTypes::Enum>(17);
constexpr auto kTankSound = static_cast<eSoundTypes::Enum>(37);
constexpr auto kElectricSound = static_cast<eSoundTypes::Enum>(38);

// Null for a negative id, which is what mWeaponId holds after the weapon is dropped, and also
// while there is no game data. Callers must test the result.
const cWeaponData* weaponById(int id)
{
    cGameData* data = cGameData::mSingleton;
    return data && id >= 0 ? data->getWeaponByID(id) : nullptr;
}

// The level is turned into an index into mMks, and that entry names the mesh. An index outside the
// vector gives an empty name instead of a read past its end.
std::string weaponModel(const cWeaponData& weapon, int level)
{
    const int mk = weapon.getMkLevel(level);
    if (mk < 0 || mk >= static_cast<int>(weapon.mMks.size()))
        return std::string();
    return weapon.mMks[static_cast<std::size_t>(mk)].mMeshName;
}

// Gives -1 without user data; both functions that build the turret raise a negative level to 0
// before they use it.
int playerWeaponLevel(int id)
{
    cUserData* user = cUserData::mSingleton;
    return user ? user->getWeaponLevel(id) : -1;
}

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}

btVector3 toBt(const Tovk::vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

// Hides every mesh whose name contains the text and returns the last one, -1 when none.
int hideMeshes(Tovk::cRenderNodeModel& model, const char* text)
{
    int last = -1;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(model.getHandle(), true))
    {
        const char* name = model.getMeshName(mesh);
        if (name && std::strstr(name, text))
        {
            model.setMeshFlags(mesh, 1, false, true);
            last = mesh;
        }
    }
    return last;
}

// Does nothing without a sound manager, so the firing code needs no check of its own.
void playAt(eSoundTypes::Enum type, const Tovk::vec3& position)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(type, position, 1.0f);
}
} // namespace

// Arms the vehicle: replaces the model, fills the ammunition, takes damage and rate from the
// weapon's record and reads the muzzle offsets from the model. A tank ignores the id in favour of
// kTankWeapon at level 0, and once it has a model it returns early with its ammunition as it was.
void cActorVehicle::createTurretById(int weaponId)
{
    const bool tank = mVehicleData && mVehicleData->mIsTank;
    if (mWeaponNode)
    {
        if (tank)
            return;
        // The pointer is cleared because no new node is made when the record or the render world
        // is missing, and later tests of mWeaponNode would then accept a deleted one.
        delete mWeaponNode;
        mWeaponNode = nullptr;
    }
    mWeaponId = weaponId;
    mMuzzleFlashMesh = -1;
    mWeaponLevel = std::max(0, playerWeaponLevel(weaponId));
    if (tank)
    {
        mWeaponId = kTankWeapon;
        mWeaponLevel = 0;
    }

    const cWeaponData* weapon = weaponById(mWeaponId);
    Tovk::cRenderWorld* render = mWorld ? mWorld->getRenderWorld() : nullptr;
    // Ammunition, damage and rate are set even without a render world; only the model depends on
    // it.
    if (weapon)
    {
        if (render)
        {
            mWeaponNode = new Tovk::cRenderNodeModel(render, weaponModel(*weapon, mWeaponLevel).c_str(), 0);
            mMuzzleFlashMesh = hideMeshes(*mWeaponNode, "muzzle_flash");
            showMeshes(meshOwner(false), "weapon_holder", true);
            mWeaponNode->setMaterial(getVehicleMaterial());
        }
        mAmmo = mMaxAmmo = weapon->getAmmo(mWeaponLevel);
        mShotDamage = weapon->getDamage(mWeaponLevel);
        mRpm = weapon->getRpm(mWeaponLevel);
        // A zero timer lets the first volley go as soon as the turret points at a target. The
        // interval follows from the rate: 120 per minute gives 60 / 120 = 0.5 s.
        mFireTimer = 0.0f;
        // A record without a rate keeps the interval the weapon had rather than firing never (60 / 0).
        if (mRpm > 0)
            mFireInterval = 60.0f / static_cast<float>(mRpm);
    }

    // With -1 updateTurret places the turret from the body instead of a mount mesh, so vehicle
    // data without a parent mesh, or a name that finds none, still works.
    mMountMesh = -1;
    if (mVehicleData && !mVehicleData->mTurretParentMesh.empty())
    {
        const std::vector<int> mounts =
            findMeshes(meshOwner(false), mVehicleData->mTurretParentMesh.c_str(), false);
        if (!mounts.empty())
            mMountMesh = mounts.front();
    }

    if (!mWeaponNode || !mWeaponNode->getHandle())
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mWeaponNode->getHandle(), true))
    {
        const char* name = mWeaponNode->getMeshName(mesh);
        if (!name || !std::strstr(name, "bulletpos"))
            continue;
        // The mesh only marks the muzzle, so it is hidden. Elements 12 to 14 of the column-major
        // matrix are its translation; the height and the forward part are kept, the sideways part
        // is not used.
        mWeaponNode->setMeshFlags(mesh, 1, false, true);
        const float* relative = nullptr;
        mWeaponNode->getMeshTransformMatrices(mesh, &relative, nullptr);
        if (relative)
        {
            mMuzzleHeight = relative[13];
            mMuzzleForward = relative[14];
        }
        // The first marker found decides; further ones would stay untouched.
        break;
    }
}

// Rebuilds the model of the weapon already held. Ammunition, damage, rate and muzzle offsets stay
// as they are, unlike in createTurretById. updateTurret calls it when there is ammunition but no
// model.
void cActorVehicle::createTurret()
{
    delete mWeaponNode;
    mWeaponNode = nullptr;
    mMuzzleFlashMesh = -1;
    const cWeaponData* weapon = weaponById(mWeaponId);
    Tovk::cRenderWorld* render = mWorld ? mWorld->getRenderWorld() : nullptr;
    if (weapon && render)
    {
        const int level = std::max(0, playerWeaponLevel(mWeaponId));
        mWeaponNode = new Tovk::cRenderNodeModel(render, weaponModel(*weapon, level).c_str(), 0);
        for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mWeaponNode->getHandle(), true))
        {
            const char* name = mWeaponNode->getMeshName(mesh);
            if (name && std::strstr(name, "muzzle_flash"))
            {
                mWeaponNode->setMeshFlags(mesh, 1, false, true);
                mMuzzleFlashMesh = mesh;
                break;
            }
        }
    }
    mMountMesh = -1;
    if (mVehicleData && !mVehicleData->mTurretParentMesh.empty())
    {
        const std::vector<int> mounts =
            findMeshes(meshOwner(false), mVehicleData->mTurretParentMesh.c_str(), false);
        if (!mounts.empty())
            mMountMesh = mounts.front();
    }
    // The test for a node also ends the mutual call: updateTurret calls back here when ammunition
    // is left and the node is missing, so calling it without one would recurse without end. The
    // zero step places the model at once without turning it.
    if (mWeaponNode)
        updateTurret(0.0f);
}

// Takes the weapon away without dropping it. The ammunition has to go as well, or the next
// updateTurret would build the model again; with the maximum at 0, addAmmo cannot raise it either.
void cActorVehicle::removeTurret()
{
    delete mWeaponNode;
    mWeaponNode = nullptr;
    mAmmo = 0;
    mMaxAmmo = 0;
}

// Works in a fixed order: build a missing model, drop an empty weapon, time the flash, turn, then
// place. It stores mTurretPos and mTurretDir, from which handleWeapon aims and shoot fires, and it
// turns toward the yaw that handleWeapon leaves in mTurretTargetYaw.
void cActorVehicle::updateTurret(float dt)
{
    if (mAmmo >= 1 && !mWeaponNode)
        createTurret();
    if (!mWeaponNode)
        return;

    // Out of ammunition: a copy of the model is thrown off as a mesh particle from where the
    // turret stands, carrying the vehicle's velocity, and the turret's own node is deleted.
    // Without a gameplay world or a record the weapon just disappears.
    if (mAmmo == 0)
    {
        mTurretTargetYaw = kTurretRestYaw;
        cGameWorldApocalypse* game = gameplayWorld(mWorld);
        const cWeaponData* weapon = weaponById(mWeaponId);
        if (game && weapon)
        {
            const float* absolute = nullptr;
            mWeaponNode->getTransformMatrices(nullptr, &absolute);
            btTransform placed = btTransform::getIdentity();
            if (absolute)
                placed.setFromOpenGLMatrix(absolute);
            const btQuaternion rotation = placed.getRotation();
            Tovk::vec3 velocity(0.0f, 0.0f, 0.0f);
            if (Tovk::BulletRigidBody* body = getBone())
                velocity = toVec3(body->getLinearVelocity());
            cMeshParticleEntry* dropped = game->addUserMeshParticle(
                weaponModel(*weapon, mWeaponLevel), kDropPhysics, toVec3(placed.getOrigin()),
                Tovk::quat(rotation.x(), rotation.y(), rotation.z(), rotation.w()), velocity + kDropKick,
                Tovk::vec3(0.0f, Tovk::randomFraction() * kDropSpinRange, 0.0f), kDropLife);
            // The particle has a model of its own, so hiding the flash on the turret's node does
            // not carry over to it.
            if (dropped && dropped->mNode)
                hideMeshes(*dropped->mNode, "muzzle_flash");
            showMeshes(meshOwner(false), "weapon_holder", false);
        }
        delete mWeaponNode;
        mWeaponNode = nullptr;
        // From here weaponById gives null: handleWeapon stops firing, and ammunition added later
        // builds no model until a weapon id is set again.
        mWeaponId = -1;
        mMuzzleFlashMesh = -1;
        return;
    }

    // shoot starts this timer when it shows the flash; the flash is hidden in the update in which
    // the time runs out.
    if (mMuzzleFlashMesh >= 0 && mMuzzleFlashTimer > 0.0f)
    {
        mMuzzleFlashTimer -= dt;
        if (mMuzzleFlashTimer <= 0.0f)
            mWeaponNode->setMeshFlags(mMuzzleFlashMesh, 1, false, true);
    }

    const bool tank = mVehicleData && mVehicleData->mIsTank;
    // The step is a rate times dt, so the turning speed does not depend on the frame rate.
    mTurretYaw = WeaponAim::turnToward(mTurretYaw, mTurretTargetYaw, (tank ? kTankTurnRate : kTurnRate) * dt);

    // The base is the mount mesh's matrix if there is one, else the physics body's, else the
    // actor's own position and orientation.
    btTransform base = btTransform::getIdentity();
    const float* mountMatrix = nullptr;
    if (mMountMesh >= 0 && meshOwner(false))
        meshOwner(false)->getMeshTransformMatrices(mMountMesh, nullptr, &mountMatrix);
    if (mountMatrix)
        base.setFromOpenGLMatrix(mountMatrix);
    else if (Tovk::BulletRigidBody* body = getBone())
        base = body->getMatrix();
    else
        base = btTransform(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                           toBt(mPosition));
    // The target yaw is that of the direction from the target back to the vehicle, so half a turn
    // is added to face the target. For a target straight ahead the yaw is pi, the sum is 2 pi, and
    // the turret looks along the base's own z axis.
    const btTransform local(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mTurretYaw + kPi),
                            toBt(mTurretLocalPos));
    btTransform placed = base * local;
    const btVector3 forward = placed.getBasis().getColumn(2);
    // The offset is applied before it decays, so the full kick is drawn at least once, even when a
    // long frame uses it up entirely.
    if (mRecoil > 0.0f)
    {
        placed.setOrigin(placed.getOrigin() - forward * mRecoil);
        mRecoil = std::max(0.0f, mRecoil - kRecoilRecovery * dt);
    }
    mTurretDir = toVec3(forward);
    // The muzzle height is added along the world's up axis, not the vehicle's, and the recoil
    // offset is already included.
    mTurretPos = toVec3(placed.getOrigin()) + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f);
    float m[16];
    placed.getOpenGLMatrix(m);
    mWeaponNode->setTransformMatrix(m);
}

// Picks targets in the triangle ahead, nearest first, turns the turret toward the nearest one with
// a clear line of fire and fires a volley once the turret points at it. It relies on the turret
// position and direction last stored by updateTurret.
void cActorVehicle::handleWeapon(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    const cWeaponData* weapon = weaponById(mWeaponId);
    if (!mWeaponEnabled || !game || game->getPlayState() != ePlayState::Running || mAmmo == 0 || !weapon)
        return;
    // Without a target the timer simply stays at or below zero, so the next target found is shot
    // without another wait. The early return above also halts the timer while the weapon is
    // disabled or the game is not running.
    mFireTimer -= dt;
    if (mFireTimer > 0.0f)
        return;

    Tovk::BulletRigidBody* body = getBone();
    const btTransform frame =
        body ? body->getMatrix()
             : btTransform(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                           toBt(mPosition));
    const Tovk::vec3 P = toVec3(frame.getOrigin());
    Tovk::vec3 F = toVec3(frame.getBasis().getColumn(2));
    Tovk::vec3 S = toVec3(frame.getBasis().getColumn(0));
    F.normalize();
    S.normalize();
    const Tovk::vec3 apex = P - F * kTriangleBack;
    const Tovk::vec3 farLeft = P + F * kTriangleAhead - S * kTriangleHalfWidth;
    const Tovk::vec3 farRight = P + F * kTriangleAhead + S * kTriangleHalfWidth;
    const Tovk::vec3 own = getPosition();
    const bool electric = weapon->mType == eWeaponTypes::Electric;

    std::vector<sTargetedZombie> candidates;
    for (cActorDestroyable* actor : game->mOtherDestroyables)
    {
        if (!actor)
            continue;
        const int code = actor->getSideCode();
        if (code != eSideCode::Zombie && code != eSideCode::ExplodingObject)
            continue;
        const Tovk::vec3 q = actor->getPosition();
        const Tovk::vec3 toTarget = q - own;
        // Drops what lies behind the vehicle, although the triangle starts there. The apex is set
        // back only so that the triangle already has some width beside the vehicle.
        if (F.x * toTarget.x + F.y * toTarget.y + F.z * toTarget.z < 0.0f)
            continue;
        if (!WeaponAim::pointInTriangle(q, apex, farLeft, farRight))
            continue;
        // Side code 13 does not make an actor a zombie of this class: ask the class.
        if (electric)
            if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor); zombie && zombie->mShockTime > 0.0f)
                continue;
        const Tovk::vec3 d = q - P;
        candidates.push_back({actor, d.lengthSquared()});
    }
    // The order matters twice: the rays below stop once enough targets are found, and
    // taken.front() must be the nearest.
    std::sort(candidates.begin(), candidates.end(),
              [](const sTargetedZombie& a, const sTargetedZombie& b)
              { return a.mDistanceSquared < b.mDistanceSquared; });

    const int shots = weapon->mType == eWeaponTypes::Shotgun ? kShotgunShots : 1;
    const Tovk::vec3 muzzle = mTurretPos + mTurretDir * mMuzzleForward;
    Tovk::PhysicsWorld* physics = mWorld->getPhysicsWorld();
    std::vector<cActorDestroyable*> taken;
    for (const sTargetedZombie& candidate : candidates)
    {
        if (static_cast<int>(taken.size()) >= shots)
            break;
        // Without a physics world nothing counts as blocking. The ray starts at the muzzle, not at
        // the vehicle's centre.
        const bool blocked = physics && physics
                                            ->castRay(toBt(muzzle), toBt(candidate.mActor->getPosition()),
                                                      kLineOfFireGroup, kLineOfFireMask)
                                            .hit;
        if (!blocked)
            taken.push_back(candidate.mActor);
    }
    if (taken.empty())
        return;

    const Tovk::vec3 nearest = taken.front()->getPosition();
    // The transposed rotation brings the offset into the body's frame, where updateTurret applies
    // the yaw. It is set before the aim test, so the turret turns even while it may not fire yet;
    // the timer stays run down and the volley follows as soon as the aim fits.
    const btVector3 local = frame.getBasis().transpose() * toBt(P - nearest);
    mTurretTargetYaw = std::atan2(local.x(), local.z());

    Tovk::vec3 D = mTurretPos - nearest;
    // A target exactly at the turret's position has no direction, and normalizing a zero vector
    // would divide by zero.
    if (D.lengthSquared() <= 0.0f)
        return;
    D.normalize();
    // D runs from the target to the turret, so a turret pointing at its target gives a product
    // near -1, hence the absolute value.
    if (std::fabs(D.x * mTurretDir.x + D.y * mTurretDir.y + D.z * mTurretDir.z) <= kAimCosine)
        return;

    mRecoil = kRecoil;
    const int count = static_cast<int>(taken.size());
    // Shots go round the targets, and each full round weakens them. A shotgun with two targets
    // fires at 0, 1, 0, 1 with factors 1, 1, 0.85, 0.85; with one target the factors are 1, 0.85,
    // 0.7225 and about 0.614.
    for (int k = 0; k < shots; ++k)
        shoot(taken[static_cast<std::size_t>(k % count)], game, WeaponAim::volleyFactor(k, count));
    // Played here once per volley, since shoot runs four times for a shotgun; the other weapons
    // play their sound in shoot.
    if (weapon->mType == eWeaponTypes::Shotgun)
        playAt(kShotgunSound, own);
    // One unit per volley, however many shots it holds. When this reaches 0 the next updateTurret
    // drops the weapon.
    mAmmo -= 1;
    if (weapon->mType == eWeaponTypes::MachineGun || weapon->mType == eWeaponTypes::Shotgun)
    {
        // The turret's direction turned a quarter on the ground: (0, 0, 1) gives (-1, 0, 0). It is
        // zero only for a turret pointing straight up or down, which is why the length is tested.
        Tovk::vec3 eject(-mTurretDir.z, 0.0f, mTurretDir.x);
        if (eject.lengthSquared() > 0.0f)
            eject.normalize();
        const Tovk::vec3 velocity = body ? toVec3(body->getLinearVelocity()) : Tovk::vec3(0.0f, 0.0f, 0.0f);
        game->meshParticleShellCasing(velocity, mTurretPos, eject,
                                      weapon->mType == eWeaponTypes::MachineGun
                                          ? eGameWorldMeshParticles::ShellCasing
                                          : eGameWorldMeshParticles::ShotgunShell);
    }
    mFireTimer = mFireInterval;
}

// Fires one shot of a volley at one target. Bullets show a trail and deal damage through the world
// or the target; rockets, electric shots and tank shells are handed to createBullet with their
// damage numbers.
void cActorVehicle::shoot(cActorDestroyable* target, cGameWorldApocalypse* world, float damageFactor)
{
    const cWeaponData* weapon = weaponById(mWeaponId);
    if (!target || !world || !weapon)
        return;
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(eMissionType::Bullets, 1);
    cUserData* user = cUserData::mSingleton;
    const bool boosted = user && user->getPassiveItemTimer(ePassiveItem::DoubleDamage) > 0;
    // Doubling comes before the factor, and the fraction is cut off: 15 doubled is 30, times 0.85
    // is 25.5, so 25.
    const int damage =
        static_cast<int>(static_cast<float>(boosted ? mShotDamage * 2 : mShotDamage) * damageFactor);
    const Tovk::vec3 muzzle = mTurretPos + mTurretDir * mMuzzleForward;
    const Tovk::vec3 own = getPosition();
    const Tovk::vec3 aimAt = target->getPosition();
    const bool zombie = target->getSideCode() == eSideCode::Zombie;
    int bonus = 0;

    auto showFlash = [this](float seconds)
    {
        if (mMuzzleFlashMesh < 0 || !mWeaponNode)
            return;
        // A further shot in the same volley restarts the time rather than adding to it.
        mMuzzleFlashTimer = seconds;
        mWeaponNode->setMeshFlags(mMuzzleFlashMesh, 1, true, true);
    };

    switch (weapon->mType)
    {
    case eWeaponTypes::MachineGun:
    {
        const btTransform frame = getBone() ? getBone()->getMatrix() : btTransform::getIdentity();
        Tovk::vec3 side = toVec3(frame.getBasis().getColumn(0));
        side.normalize();
        const float u1 = Tovk::randomFraction();
        const float u2 = 1.5f * Tovk::randomFraction();
        // Scatters the shot sideways across the vehicle and in height. Two fractions of 0.5 give
        // no sideways shift and 1.5 * 0.5 - 0.5 = 0.25 upward, so the spread leans above the
        // target's position.
        const Tovk::vec3 aim = aimAt + side * (u1 - 0.5f) + Tovk::vec3(0.0f, u2 - 0.5f, 0.0f);
        playAt(kMachineGunSound, own);
        const float flight = world->addBulletTrail(muzzle, aim, 0.0f, mTrailColour);
        // A zombie's damage is queued with the value returned for the trail, so that it falls due
        // with the bullet; other targets are damaged at once.
        if (zombie)
            world->addDelayedDamage(target, this, damage, own, flight, true, false);
        else
            target->addDamage(damage, aim, this, bonus);
        showFlash(kMachineGunFlash);
        break;
    }
    case eWeaponTypes::Shotgun:
    {
        // The height gets no 0.5 taken off, so the pellets scatter upward from the target's
        // position and to both sides of it.
        const Tovk::vec3 aim = aimAt + Tovk::vec3(Tovk::randomFraction() - 0.5f, Tovk::randomFraction(),
                                                  Tovk::randomFraction() - 0.5f);
        const float flight = world->addBulletTrail(muzzle, aim, 0.0f, mTrailColour);
        if (zombie)
            world->addDelayedDamage(target, this, damage, own, flight, true, true);
        else
            target->addDamage(damage, aimAt, this, bonus);
        showFlash(kShotgunFlash);
        break;
    }
    case eWeaponTypes::RocketLauncher:
    {
        // The first number is the plain shot damage, the second the blast's share of the boosted
        // damage: a shot damage of 50, doubled to 100, gives 50 and 80.
        int ints[2] = {mShotDamage, static_cast<int>(kRocketShare * static_cast<float>(damage))};
        float floats[2] = {20.0f, 15.0f};
        world->createBullet(eBulletTypes::Rocket, target, muzzle, Tovk::vec3(0.0f, 0.0f, 0.0f),
                            kProjectileSpeed, ints, floats);
        playAt(kRocketSound, own);
        break;
    }
    case eWeaponTypes::Electric:
    {
        // The slots differ from the rocket's: the first holds the boosted damage, the second the
        // weapon's level. Keep them matched to the bullet type.
        int ints[2] = {damage, mWeaponLevel};
        float floats[2] = {20.0f, 5.0f};
        world->createBullet(eBulletTypes::Tesla, target, muzzle, Tovk::vec3(0.0f, 0.0f, 0.0f),
                            kProjectileSpeed, ints, floats);
        playAt(kElectricSound, own);
        break;
    }
    case eWeaponTypes::TankTurret:
    {
        int ints[2] = {mShotDamage, static_cast<int>(kRocketShare * static_cast<float>(damage))};
        float floats[2] = {20.0f, 15.0f};
        world->createBullet(eBulletTypes::TankShell, target, muzzle, Tovk::vec3(0.0f, 0.0f, 0.0f),
                            kTankShellSpeed, ints, floats);
        playAt(kTankSound, own);
        break;
    }
    default:
        break;
    }
}

// The flash is hidden in both cases, since showing the weapon must not show a flash without a
// shot; the next shot brings it back.
void cActorVehicle::setWeaponVisible(bool visible)
{
    if (!mWeaponNode)
        return;
    mWeaponNode->setFlags(1, visible);
    if (mMuzzleFlashMesh >= 0)
        mWeaponNode->setMeshFlags(mMuzzleFlashMesh, 1, false, true);
}

// Computed from the body afresh, so it works without a weapon model. Unlike mTurretPos it includes
// neither the recoil nor the mount mesh's placement.
Tovk::vec3 cActorVehicle::getTurretWorldPos()
{
    Tovk::BulletRigidBody* body = getBone();
    const btTransform frame =
        body ? body->getMatrix()
             : btTransform(btQuaternion(mOrientation.x, mOrientation.y, mOrientation.z, mOrientation.w),
                           toBt(mPosition));
    return toVec3(frame * toBt(mTurretLocalPos)) + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f);
}

// Capped at the maximum only; a negative count is not held at 0.
void cActorVehicle::addAmmo(int count)
{
    mAmmo = std::min(mAmmo + count, mMaxAmmo);
}

// Adds a share of the maximum, rounded toward zero: 0.25 of 50 adds 12. The argument's type picks
// the overload, so addAmmo(1) adds one unit while addAmmo(1.0f) fills up.
void cActorVehicle::addAmmo(float fraction)
{
    mAmmo = std::min(mAmmo + static_cast<int>(static_cast<float>(mMaxAmmo) * fraction), mMaxAmmo);
}

// A maximum below 1 means no weapon was armed, and returning 0 then avoids the division by zero.
float cActorVehicle::getAmmoNormalized() const
{
    return mMaxAmmo < 1 ? 0.0f : static_cast<float>(mAmmo) / static_cast<float>(mMaxAmmo);
}
