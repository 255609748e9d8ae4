/*
 * Runs an automatic gun mounted on a physics body, from choosing a target to posing its render
 * node. Each frame update calls handleWeapon first and updateTurret second, so targets are scored
 * and shots leave from the direction and position that the previous pose stored in mTurretDir and
 * mTurretPos. handleWeapon gathers candidates, and fireVolley only sets a target yaw until the
 * head has turned close enough to it; then it calls shoot for each target. updateTurret does the
 * turning, folding and placing. mActive and mTurretAmmo tie the parts together: activation unfolds
 * the head, and an empty magazine clears mActive and folds it again.
 */
#include "Game/Actors/Turrets/cActorTurret.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Weapon/WeaponAim.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/ePlayState.h"

#include <LinearMath/btTransform.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr const char* kAmmoIndicatorModel = "models/Resources/ammo.r3d";
// Indexed by weapon type. Neighbours share a shot kind, because setWeaponType halves the index, so
// a new entry must keep the pairs together and agree with the enumeration in registerClass.
constexpr const char* kModels[cActorTurret::kWeaponTypeCount] = {
    "models/gameobjects/sentry_machine_gun.r3d",     "models/gameobjects/sentry_machine_gun_big.r3d",
    "models/gameobjects/sentry_shotgun.r3d",         "models/gameobjects/sentry_shotgun_big.r3d",
    "models/gameobjects/sentry_rocket_launcher.r3d", "models/gameobjects/sentry_rocket_launcher_big.r3d",
    "models/gameobjects/sentry_tesla.r3d",           "models/gameobjects/sentry_tesla_big.r3d",
};
constexpr float kMachineGunFlash = 0.05f;
constexpr float kShotgunFlash = 0.1f;
constexpr float kRocketSpeed = 20.0f;
constexpr float kRocketSplashShare = 0.8f;
constexpr float kRocketRange = 20.0f;
constexpr float kRocketRadius = 5.0f;
constexpr float kShockSeconds = 3.0f;
constexpr int kShockChain = 99;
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

/// The angle between two yaws the shorter way round, in [0, pi].
float yawGap(float a, float b)
{
    const float d = std::fabs(WeaponAim::wrapYaw(a) - WeaponAim::wrapYaw(b));
    // The plain difference is wrong across the seam at pi: 3.1 and -3.1 differ by 6.2, yet the gap
    // is 2 pi - 6.2, about 0.08.
    return std::min(d, 2.0f * kPi - d);
}

void playAt(eSoundTypes::Enum type, const Tovk::vec3& position)
{
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(type, position, 1.0f);
}

void placeNode(Tovk::cRenderNodeModel& node, const Tovk::vec3& position, float scale)
{
    // Column-major: the scale is on the diagonal and the translation in the last four elements.
    // There is no rotation, so the node ignores the turret's orientation.
    float m[16] = {scale, 0, 0, 0, 0, scale, 0, 0, 0, 0, scale, 0, position.x, position.y, position.z, 1};
    node.setTransformMatrix(m);
}
} // namespace

void cActorTurret::registerClass()
{
    Tovk::cAttributes weapon;
    weapon.groupName = "WeaponParams";
    Tovk::cAttributes weaponType = weapon;
    // Name and value pairs, ended by nullptr. The values index kModels and decide the shot kind.
    weaponType.editorEnum("MachineGunMk1", 0, "MachineGunMk2", 1, "ShotGunMk1", 2, "ShotGunMk2", 3,
                          "RocketMk1", 4, "RocketMk2", 5, "TeslaMk1", 6, "TeslaMk2", 7, nullptr);
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Reflect::begin();
    Reflect::property("WeaponType", &cActorTurret::getWeaponType, &cActorTurret::setWeaponType, false,
                      weaponType);
    Reflect::property("Active", &cActorTurret::getActive, &cActorTurret::setActive, false, weapon);
    Reflect::property("EmptyStart", &cActorTurret::getEmptyStart, &cActorTurret::setEmptyStart, false,
                      weapon);
    Reflect::property("WeaponDamage", &cActorTurret::getWeaponDamage, &cActorTurret::setWeaponDamage, false,
                      weapon);
    Reflect::property("TurretAmmo", &cActorTurret::getTurretAmmo, &cActorTurret::setTurretAmmo, false,
                      weapon);
    Reflect::property("TurretRpm", &cActorTurret::getTurretRpm, &cActorTurret::setTurretRpm, false, weapon);
    Reflect::property("PortalID", &cActorTurret::getPortalID, &cActorTurret::setPortalID);
    Reflect::action("activate", &cActorTurret::activate, action);
    Reflect::action("reload", &cActorTurret::reload, action);
}

cActorTurret::cActorTurret()
{
    // The bob repeats every 2 pi / 4.5, about 1.4 s, so a start drawn from a 2 s span can fall
    // anywhere in the cycle and neighbouring turrets don't bob in step.
    mBlinkPhase = Tovk::randomFraction() * 2.0f;
}

cActorTurret::~cActorTurret()
{
    delete mTurretNode;
    delete mAmmoIndicator;
}

const char* cActorTurret::modelOf(int weaponType)
{
    return weaponType >= 0 && weaponType < kWeaponTypeCount ? kModels[weaponType] : kModels[0];
}

float cActorTurret::getAmmoFraction() const
{
    return mMaxTurretAmmo > 0 ? static_cast<float>(mTurretAmmo) / static_cast<float>(mMaxTurretAmmo) : 0.0f;
}

void cActorTurret::setWeaponType(int type)
{
    mWeaponType = type;
    // Integer division maps the pairs: 4 and 5 both give 2, Rocket. Negative types and those past
    // the table become machine guns, matching the model that modelOf falls back to.
    mShotKind = type >= 0 && type < kWeaponTypeCount ? type / 2 : eTurretShot::MachineGun;
    createTurret();
}

// ---- life cycle ------------------------------------------------------------------------------------

void cActorTurret::create(Tovk::cGameWorld* world)
{
    // A challenge's turret belongs to its portal and must stay live with it.
    if (mPortalID != -1)
        mVirtualizationEnabled = false;
    // Only the current count is cleared; the maximum stays, so a later reload has something to
    // refill to. destroy leaves mCreatedBefore set, so a turret created again keeps the ammunition
    // it had.
    if (!mCreatedBefore && mEmptyStart)
        mTurretAmmo = 0;
    mCreatedBefore = true;
    cActorDestroyable::create(world);
    mVirtualization.setRadius(kAreaRadius);
    // 50 volleys a minute give 1.2 s. A rate of zero or less would divide badly, so the previous
    // interval is kept.
    if (mTurretRpm > 0)
        mFireInterval = 60.0f / static_cast<float>(mTurretRpm);
    createTurret();
    delete mAmmoIndicator;
    mAmmoIndicator = nullptr;
    if (world && world->getRenderWorld())
    {
        mAmmoIndicator = new Tovk::cRenderNodeModel(world->getRenderWorld(), kAmmoIndicatorModel, 0);
        placeNode(*mAmmoIndicator, mPosition + Tovk::vec3(0.0f, kIndicatorHeight, 0.0f), kIndicatorScale);
        // The node is hidden and the shown flag cleared together. updateAmmoIndicator touches the
        // node's flag only when its own state changes, so the two must start out equal.
        mAmmoIndicator->setFlags(1, false);
        mAmmoIndicatorShown = false;
    }
    // setActive only flips the flag, so a turret that is already active when created registers its
    // area here. Portal turrets fail the virtualization test because it was switched off above.
    if (mActive && mVirtualizationEnabled)
        if (cGameWorldApocalypse* game = gameplayWorld(world))
            game->addNonVirtualArea(this, mPosition.x, mPosition.z, kAreaRadius);
}

void cActorTurret::destroy()
{
    delete mTurretNode;
    // Clearing the pointers keeps the destructor from deleting the nodes twice and lets create
    // build them anew.
    mTurretNode = nullptr;
    delete mAmmoIndicator;
    mAmmoIndicator = nullptr;
    mMuzzleFlashMesh = -1;
    mHeadMesh = -1;
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->removeNonVirtualArea(this);
    cActorDestroyable::destroy();
}

bool cActorTurret::hasRenderNode(Tovk::cRenderNode* node)
{
    // The null test matters: without it, a null node would match a turret that has no render node.
    return (mTurretNode && node == mTurretNode) || cActorDestroyable::hasRenderNode(node);
}

// Replaces the render node and looks up its special meshes by name. It is called from create and
// from setWeaponType, so it must cope with having no world or render world; it then leaves no node
// and both mesh ids at -1.
void cActorTurret::createTurret()
{
    delete mTurretNode;
    mTurretNode = nullptr;
    mMuzzleFlashMesh = -1;
    mHeadMesh = -1;
    if (!mWorld || !mWorld->getRenderWorld())
        return;
    mTurretNode = new Tovk::cRenderNodeModel(mWorld->getRenderWorld(), modelOf(mWeaponType), 0);
    // A node without a handle is still kept and owned, but it has no meshes to search.
    if (!mTurretNode->getHandle())
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mTurretNode->getHandle(), true))
    {
        const char* name = mTurretNode->getMeshName(mesh);
        if (!name)
            continue;
        const float* relative = nullptr;
        if (std::strstr(name, "muzzle_flash"))
        {
            mTurretNode->setMeshFlags(mesh, 1, false, true);
            mMuzzleFlashMesh = mesh;
        }
        else if (std::strstr(name, "bulletpos"))
        {
            mTurretNode->setMeshFlags(mesh, 1, false, true);
            mTurretNode->getMeshTransformMatrices(mesh, &relative, nullptr);
            if (relative)
            {
                // Elements 12 to 14 of the matrix are the translation, so 13 is the height and 14
                // the forward distance. A model without such a mesh leaves the earlier muzzle
                // values in place.
                mMuzzleHeight = relative[13];
                mMuzzleForward = relative[14];
            }
        }
        // A separate test, not part of the chain above, so one mesh can be both a muzzle marker
        // and the head. For the same reason the matrix pointer is reset before it is fetched
        // again.
        if (std::strstr(name, "head"))
        {
            mHeadMesh = mesh;
            relative = nullptr;
            mTurretNode->getMeshTransformMatrices(mesh, &relative, nullptr);
            if (relative)
                mHeadLocalPos = Tovk::vec3(relative[12], relative[13], relative[14]);
        }
    }
    // A zero step moves nothing on but places the new node on the body at once, not a frame later.
    updateTurret(0.0f);
}

// Does not look at the ammunition: an empty turret unfolds and is then switched off again by
// handleWeapon. Unlike setActive, it also plays the sound and registers the area.
void cActorTurret::activateTurret()
{
    mActive = true;
    playAt(eSoundTypes::TurretWake, mPosition);
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->addNonVirtualArea(this, mPosition.x, mPosition.z, kAreaRadius);
}

void cActorTurret::reload(int, const void*)
{
    mTurretAmmo = mMaxTurretAmmo;
    activateTurret();
}

// ---- the frame -------------------------------------------------------------------------------------

void cActorTurret::update(float dt)
{
    cActorDestroyable::update(dt);
    // In the editor the gun neither fires nor moves; only the base class is updated.
    if (!mWorld || mWorld->isEditorMode())
        return;
    handleWeapon(dt);
    updateTurret(dt);
    updateAmmoIndicator(dt);
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Only a living turret that is out of view and has no portal may be virtualized, and its body,
    // if any, must be nearly at rest. The call comes last, so nothing here touches the actor after
    // it.
    if (game && game->isVirtualizationOn() && mVirtualizationEnabled && mPortalID == -1 && mHealth > 0 &&
        game->isOutsideView(mPosition, getVirtualRadius()) &&
        (!mBody || mBody->getLinearVelocity().length2() <= cComponentVirtualization::kMaxRestingSpeedSquared))
        game->virtualizeActor(this);
}

void cActorTurret::updateAmmoIndicator(float dt)
{
    if (!mAmmoIndicator)
        return;
    // With a maximum of 150, 37 volleys left (0.247) count as low and 38 (0.253) do not. A maximum
    // of 0 gives a fraction of 0 and so counts as low too.
    const bool low = getAmmoFraction() <= kLowAmmo;
    if (low)
    {
        mBlinkPhase += dt;
        placeNode(*mAmmoIndicator,
                  mPosition +
                      Tovk::vec3(0.0f,
                                 kIndicatorHeight + kIndicatorBob * std::sin(kIndicatorBobRate * mBlinkPhase),
                                 0.0f),
                  kIndicatorScale);
    }
    // The node's flag is written only when the state changes, not every frame.
    if (low != mAmmoIndicatorShown)
    {
        mAmmoIndicator->setFlags(1, low);
        mAmmoIndicatorShown = low;
    }
}

void cActorTurret::updateTurret(float dt)
{
    if (!mTurretNode || !mBody)
        return;
    if (mActive)
    {
        // Clamping makes the pitch reach exactly 0, which handleWeapon waits for before it fires.
        // Unfolding from 0.4 at 0.7 per second takes about 0.57 s, while the rise of 0.5 takes 2
        // s, so the gun can fire while still rising.
        mHeadPitch = std::max(0.0f, mHeadPitch - kFoldSpeed * dt);
        if (mRiseOffset < 0.0f)
            mRiseOffset += kRiseSpeed * dt;
    }
    else
    {
        mHeadPitch = std::min(kRestPitch, mHeadPitch + kFoldSpeed * dt);
        if (mRiseOffset > kRestRise)
            mRiseOffset -= kRiseSpeed * dt;
    }

    if (mMuzzleFlashMesh >= 0 && mMuzzleFlashTimer > 0.0f)
    {
        mMuzzleFlashTimer -= dt;
        if (mMuzzleFlashTimer <= 0.0f)
            mTurretNode->setMeshFlags(mMuzzleFlashMesh, 1, false, true);
    }

    // Turns by a limited step toward the yaw set by fireVolley or updateIdleState, more slowly
    // when merely looking around.
    mTurretYaw = WeaponAim::turnToward(mTurretYaw, mTurretTargetYaw,
                                       (mIdleLooking ? kIdleTurnSpeed : kTurnSpeed) * dt);

    if (mHeadMesh >= 0)
    {
        const btTransform head(btQuaternion(btVector3(1.0f, 0.0f, 0.0f), mHeadPitch), toBt(mHeadLocalPos));
        float m[16];
        head.getOpenGLMatrix(m);
        mTurretNode->setMeshTransformMatrix(mHeadMesh, m);
    }

    // The half turn belongs to the yaw convention: the stored yaw points away from the target, so
    // adding pi makes the z axis face it. The rest yaw of about pi therefore looks straight ahead
    // of the body.
    const btTransform local(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), mTurretYaw + kPi),
                            toBt(mTurretLocalPos + Tovk::vec3(0.0f, mRiseOffset, 0.0f)));
    const btTransform placed = mBody->getMatrix() * local;
    // These feed the next frame's target scoring, muzzle position and casing ejection.
    mTurretDir = toVec3(placed.getBasis().getColumn(2));
    mTurretPos = toVec3(placed.getOrigin());
    float m[16];
    placed.getOpenGLMatrix(m);
    mTurretNode->setTransformMatrix(m);
}

void cActorTurret::bodyFrame(Tovk::vec3& position, Tovk::vec3& forward, Tovk::vec3& side) const
{
    // Without a body the frame is the identity: the world origin, facing z.
    const btTransform frame = mBody ? mBody->getMatrix() : btTransform::getIdentity();
    position = toVec3(frame.getOrigin());
    forward = toVec3(frame.getBasis().getColumn(2));
    side = toVec3(frame.getBasis().getColumn(0));
    if (forward.lengthSquared() > 0.0f)
        forward.normalize();
    if (side.lengthSquared() > 0.0f)
        side.normalize();
}

void cActorTurret::handleWeapon(float dt)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    // Nothing below runs while the head is still folded, so the fire timer and the idle clock
    // stand still until it has opened.
    if (!mBody || !mActive || mHeadPitch > 0.0f || !game || game->getPlayState() != ePlayState::Running)
        return;
    // Tested before the timer, so the turret switches off on the frame after its last volley
    // without waiting out the interval. updateTurret starts folding it in the same frame.
    if (mTurretAmmo == 0)
    {
        game->removeNonVirtualArea(this);
        mActive = false;
        return;
    }
    mFireTimer -= dt;
    if (mFireTimer > 0.0f)
        return;
    // The storage is shared by all turrets on the thread to avoid allocating each time;
    // collectCandidates clears it first, so nothing carries over.
    static thread_local std::vector<cActorDestroyable*> candidates;
    collectCandidates(*game, true, 0.0f, candidates);
    if (candidates.empty())
        updateIdleState(dt);
    else
        fireVolley(candidates);
}

void cActorTurret::collectCandidates(cGameWorldApocalypse& game, bool field, float maxDistanceSquared,
                                     std::vector<cActorDestroyable*>& out) const
{
    out.clear();
    Tovk::vec3 P;
    Tovk::vec3 F;
    Tovk::vec3 S;
    bodyFrame(P, F, S);
    // The triangle has its apex at the body and widens by 0.6 to each side per unit ahead: a
    // target 10 ahead may be up to 6 off the axis.
    const Tovk::vec3 farLeft = P + F * kFieldLength - S * kFieldHalfWidth;
    const Tovk::vec3 farRight = P + F * kFieldLength + S * kFieldHalfWidth;
    // Keeps out targets too close to the muzzle. With a muzzle 1.8 forward the limit is 4 + 3.24 =
    // 7.24, a distance of about 2.7.
    const float minDistanceSquared = kMinReachExtra + mMuzzleForward * mMuzzleForward;
    struct sScored
    {
        float mScore;
        cActorDestroyable* mActor;
    };
    static thread_local std::vector<sScored> scored;
    scored.clear();
    for (cActorDestroyable* actor : game.mDestroyables)
    {
        if (!actor || actor == this)
            continue;
        const int code = actor->getSideCode();
        const bool zombie = code == eSideCode::Zombie;
        // Zombies always qualify; a player vehicle does so only for a turret whose mSide is 1.
        if (!zombie && !(code == eSideCode::PlayerVehicle && mSide == 1))
            continue;
        const Tovk::vec3 Q = actor->getPosition();
        if (field && !WeaponAim::pointInTriangle(Q, P, farLeft, farRight))
            continue;
        // A zombie still in shock is passed over, so the next charge goes to another one. The cast
        // relies on the side code to identify a zombie.
        if (zombie && mShotKind == eTurretShot::Tesla && static_cast<cActorZombie*>(actor)->mShockTime > 0.0f)
            continue;
        const float d2 = (Q - P).lengthSquared();
        if (d2 < minDistanceSquared)
            continue;
        if (maxDistanceSquared > 0.0f && d2 > maxDistanceSquared)
            continue;
        // Lowest score wins. The offset is not normalised, so the facing term grows with distance:
        // 10 units straight ahead scores 100 + 15 * (1 - 10) = -35, and 10 units behind scores 100
        // + 15 * 11 = 265.
        scored.push_back({d2 + kFacingWeight * (1.0f - (Q - P).dot(mTurretDir)), actor});
    }
    // A stable sort keeps equal scores in the order of the world's list, so the choice between
    // them does not flicker.
    std::stable_sort(scored.begin(), scored.end(),
                     [](const sScored& a, const sScored& b) { return a.mScore < b.mScore; });
    for (const sScored& entry : scored)
        out.push_back(entry.mActor);
}

void cActorTurret::fireVolley(const std::vector<cActorDestroyable*>& candidates)
{
    mIdleTime = 0.0f;
    mIdleLooking = false;
    const btTransform frame = mBody ? mBody->getMatrix() : btTransform::getIdentity();
    // The transposed basis is the inverse rotation and brings the vector from target to turret
    // into the body's frame. A target 10 ahead gives (0, 0, -10) and a yaw of pi, which is the
    // rest direction.
    const btVector3 away =
        frame.getBasis().transpose() * toBt(toVec3(frame.getOrigin()) - candidates.front()->getPosition());
    mTurretTargetYaw = std::atan2(away.x(), away.z());
    // Returning here leaves the timer expired, so the aim is refreshed every frame and the volley
    // goes off as soon as the gap is below 0.1 radian.
    if (yawGap(mTurretYaw, mTurretTargetYaw) >= kAimedYaw)
        return;
    const int shots = std::min<int>(mShotKind == eTurretShot::Shotgun ? kShotgunTargets : 1,
                                    static_cast<int>(candidates.size()));
    for (int i = 0; i < shots; ++i)
        shoot(candidates[i]);
    // One unit per volley, however many targets it struck. The shotgun's sound is likewise played
    // once here, while the machine gun's is played in shoot.
    --mTurretAmmo;
    if (mShotKind == eTurretShot::Shotgun)
        playAt(eSoundTypes::ShotgunShot, mPosition);
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
    {
        // Swapping x and z with one sign changed turns the aim a quarter turn about the vertical,
        // so casings fly out sideways, with up to half a unit of scatter on each horizontal axis
        // and a slight lift.
        Tovk::vec3 eject(-mTurretDir.z + Tovk::randomFraction() - 0.5f,
                         Tovk::randomFraction() * kCasingSpread,
                         mTurretDir.x + Tovk::randomFraction() - 0.5f);
        if (eject.lengthSquared() > 0.0f)
            eject.normalize();
        game->meshParticleShellCasing(
            Tovk::vec3(0.0f, 0.0f, 0.0f), mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f), eject,
            mShotKind == eTurretShot::MachineGun ? eGameWorldMeshParticles::ShellCasing
                                                 : eGameWorldMeshParticles::ShotgunShell);
    }
    mFireTimer = mFireInterval;
}

// Counts only frames in which the gun is ready and finds no target. The first look comes after 2 s
// and does not reset the clock, so the second follows at 3 s; from then on there is a new yaw
// every 3 s.
void cActorTurret::updateIdleState(float dt)
{
    mIdleTime += dt;
    if (!mIdleLooking)
    {
        if (mIdleTime > kIdleLookAfter)
        {
            mIdleLooking = true;
            mTurretTargetYaw = idleYaw();
        }
        return;
    }
    if (mIdleTime > kIdleLookEvery)
    {
        mTurretTargetYaw = idleYaw();
        mIdleTime = 0.0f;
    }
}

float cActorTurret::idleYaw() const
{
    // Within about a radian of the rest direction, to either side.
    const float yaw = 2.14f + Tovk::randomFraction();
    // Negating mirrors the yaw about the rest direction, since pi and -pi are the same heading:
    // 2.5 lies 0.64 to one side of it and -2.5 lies 0.64 to the other.
    return Tovk::randomFraction() < 0.5f ? -yaw : yaw;
}

void cActorTurret::showMuzzleFlash(float seconds)
{
    if (mMuzzleFlashMesh < 0 || !mTurretNode)
        return;
    // updateTurret counts this down and hides the mesh again.
    mMuzzleFlashTimer = seconds;
    mTurretNode->setMeshFlags(mMuzzleFlashMesh, 1, true, true);
}

void cActorTurret::shoot(cActorDestroyable* target)
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game || !target)
        return;
    const Tovk::vec3 muzzle =
        mTurretPos + Tovk::vec3(0.0f, mMuzzleHeight, 0.0f) + mTurretDir * mMuzzleForward;
    const Tovk::vec3 where = target->getPosition();
    const bool zombie = target->getSideCode() == eSideCode::Zombie;
    int bonus = 0;
    switch (mShotKind)
    {
    case eTurretShot::MachineGun:
    {
        Tovk::vec3 P;
        Tovk::vec3 F;
        Tovk::vec3 S;
        bodyFrame(P, F, S);
        // Scatters the end point by up to 0.5 sideways and from 0.5 below to 1 above the target's
        // position. The damage to a zombie does not depend on it.
        const Tovk::vec3 aim = where + S * (Tovk::randomFraction() - 0.5f) +
                               Tovk::vec3(0.0f, Tovk::randomFraction() * 1.5f - 0.5f, 0.0f);
        // The trail's return value becomes the delay of a zombie's damage, so that it lands later;
        // other targets are hurt at once.
        const float flight = game->addBulletTrail(muzzle, aim, 0.0f, kTrailColour);
        if (zombie)
            game->addDelayedDamage(target, this, mWeaponDamage, mPosition, flight, true, false);
        else
            target->addDamage(mWeaponDamage, aim, this, bonus);
        game->addBulletTrail(muzzle, aim, 0.0f, kTrailColour);
        showMuzzleFlash(kMachineGunFlash);
        playAt(eSoundTypes::MachineGunShot, mPosition);
        break;
    }
    case eTurretShot::Shotgun:
    {
        const float flight = game->addBulletTrail(muzzle, where, 0.0f, kTrailColour);
        if (zombie)
            game->addDelayedDamage(target, this, mWeaponDamage, mPosition, flight, true, false);
        else
            target->addDamage(mWeaponDamage, where, this, bonus);
        showMuzzleFlash(kShotgunFlash);
        break;
    }
    case eTurretShot::Rocket:
    {
        // The rocket carries its damage along: the full amount and 80 percent of it, cut to a
        // whole number, so 33 gives 26.
        int ints[2] = {mWeaponDamage,
                       static_cast<int>(kRocketSplashShare * static_cast<float>(mWeaponDamage))};
        float floats[2] = {kRocketRange, kRocketRadius};
        game->createBullet(eBulletTypes::Rocket, target, muzzle, Tovk::vec3(0.0f, 0.0f, 0.0f), kRocketSpeed,
                           ints, floats);
        break;
    }
    case eTurretShot::Tesla:
        if (zombie)
        {
            static_cast<cActorZombie*>(target)->startShock(mWeaponDamage, kShockChain, kShockSeconds);
            game->addBulletTrail(muzzle, where, 0.0f, kTrailColour);
        }
        break;
    default:
        break;
    }
}
