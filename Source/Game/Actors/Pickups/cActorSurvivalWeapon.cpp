/*
 * Runs a weapon stand that alternates between waiting as a ghost and offering a real weapon.
 * create starts the first wait; update counts it down, fills the timer ring and calls respawn,
 * which adds a trigger body if the weapon is unlocked. A vehicle's touch is flagged by handleHit
 * and turned by update into damage beyond full health; imDestroyed then reports the pick and
 * starts the next wait. mWaiting decides which model modelName returns, so it has to be set before
 * each rebuildModel.
 */
#include "Game/Actors/Pickups/cActorSurvivalWeapon.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/cGameWorldHmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr float kStartSpin = 3.14f; ///< The first spin angle is drawn below this, in degrees.
constexpr int kPickableTypes = 4;   ///< Machine gun, shotgun, rocket launcher, electric.

// The ghosts live in one folder, whose name is spelled with its capital here for every type: file names
// match with their letter case, and the data cannot hold a second folder differing only in case.
const char* ghostModel(int type)
{
    switch (type)
    {
    case ePickupWeaponType::MachineGun:
    // An undrawn random stand borrows the machine gun's ghost.
    case ePickupWeaponType::Random:
        return "vehicles/Weapons/machine_gun_mk3_ghost.r3d";
    case ePickupWeaponType::ShotGun:
        return "vehicles/Weapons/shotgun_mk3_ghost.r3d";
    case ePickupWeaponType::Rocket:
        return "vehicles/Weapons/rocket_launcher_mk3_ghost.r3d";
    case ePickupWeaponType::Tesla:
        return "vehicles/Weapons/tesla_mk3_ghost.r3d";
    default:
        return cActorSurvivalWeapon::kDefaultModel;
    }
}

Tovk::cAttributes weaponTypeAttributes()
{
    Tovk::cAttributes type;
    type.groupName = "WeaponParams";
    // The numbers must match ePickupWeaponType; 4 and 5 are not used there.
    type.editorEnum("MachineGun", 0, "ShotGun", 1, "Rocket", 2, "Tesla", 3, "Random", 6, nullptr);
    return type;
}
} // namespace

void cActorSurvivalWeapon::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("WeaponType", &cActorSurvivalWeapon::getWeaponType,
                      &cActorSurvivalWeapon::setWeaponType, false, weaponTypeAttributes());
    Reflect::property("CanRespawn", &cActorSurvivalWeapon::getCanRespawn,
                      &cActorSurvivalWeapon::setCanRespawn);
    Reflect::property("RespawnInterval", &cActorSurvivalWeapon::getRespawnInterval,
                      &cActorSurvivalWeapon::setRespawnInterval);
    Reflect::property("FirstSpawnDelay", &cActorSurvivalWeapon::getFirstSpawnDelay,
                      &cActorSurvivalWeapon::setFirstSpawnDelay);
    Reflect::property("PortalID", &cActorSurvivalWeapon::getPortalID, &cActorSurvivalWeapon::setPortalID);
    Reflect::event<&cActorSurvivalWeapon::mPicked>("Picked", event);
}

cActorSurvivalWeapon::cActorSurvivalWeapon()
{
    // The model it keeps for a weapon type it does not know; also what its bounding radius is taken from.
    mRenderModelFilename = kDefaultModel;
    setHealth(kHealth);
    mBob.startSpin(Tovk::randomFraction() * kStartSpin);
}

cActorSurvivalWeapon::~cActorSurvivalWeapon() = default;

// Without user data nothing counts as unlocked, and stands remain ghosts.
bool cActorSurvivalWeapon::isUnlocked(int type)
{
    cUserData* user = cUserData::mSingleton;
    return user && user->isWeaponUnlocked(type);
}

int cActorSurvivalWeapon::randomUnlockedType()
{
    std::vector<int> unlocked;
    for (int type = 0; type < kPickableTypes; ++type)
        if (isUnlocked(type))
            unlocked.push_back(type);
    if (unlocked.empty())
        return -1;
    // lrand48 is never negative, so the cast is harmless. With types 0 and 2 unlocked, a draw of 5
    // gives index 5 % 2 = 1, which is type 2.
    return unlocked[static_cast<size_t>(lrand48()) % unlocked.size()];
}

// Before the stand has a world only the type is stored; create builds the model later.
void cActorSurvivalWeapon::setWeaponType(int type)
{
    mWeaponType = type;
    rebuildModel();
}

void cActorSurvivalWeapon::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    // The stand gets its body only when it first shows up.
    removePhysics();
    mVirtualization.setRadius(mScale * mRadius);
    if (world)
    {
        if (mWeaponType == ePickupWeaponType::Random)
        {
            // Remembered here because mWeaponType is about to be overwritten by the drawn type,
            // and imDestroyed needs to know that it should draw again. If nothing is unlocked, the
            // type stays Random.
            mIsRandom = true;
            const int type = randomUnlockedType();
            if (type >= 0)
                mWeaponType = type;
        }
        // A locked weapon gets no ring, as it has nothing to count down to. The test of mTimerNode
        // keeps a repeated create from building a second ring.
        if (isUnlocked(mWeaponType) && !mTimerNode && world->getRenderWorld())
        {
            mTimerNode = std::make_unique<Tovk::cRenderNodeModel>(world->getRenderWorld(), kTimerModel, 0);
            // A private material layered over the ring's own, so that each stand's ring fills alone.
            mTimerMaterial = Tovk::cRenderResMaterial("", 0);
            mTimerMaterial.loadDefault();
            mTimerNode->setMaterial(mTimerMaterial);
            mTimerMaterial.setUniform(kTimerUniform, 0.0f, 1.0f, 0.0f, 0.0f, true);
            const auto* hmap = dynamic_cast<cGameWorldHmap*>(world);
            // The ring lies on the ground under the floating weapon; in a world without a height
            // map the stand's own height has to do.
            const float ground = hmap ? hmap->getGroundHeight(mPosition.x, mPosition.z) : mPosition.y;
            mTimerNode->setTransform(mPosition.x, ground, mPosition.z, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f,
                                     1.0f);
        }
    }
    mWaiting = true;
    mBob.setBaseHeight(mPosition.y);
    rebuildModel();
    mRespawnTimer = mFirstSpawnDelay;
    // Kept beside the timer as the whole length of this wait, so that update can work out the
    // filled share.
    mRespawnDuration = mFirstSpawnDelay;
}

void cActorSurvivalWeapon::destroy()
{
    cActorDestroyable::destroy();
    mTimerNode.reset();
    mTimerMaterial = Tovk::cRenderResMaterial();
}

bool cActorSurvivalWeapon::hasRenderNode(Tovk::cRenderNode* node)
{
    // The ring is a node of its own beside mNode, so the base class cannot recognise it.
    return cActorDestroyable::hasRenderNode(node) || (mTimerNode && node == mTimerNode.get());
}

std::string cActorSurvivalWeapon::modelName() const
{
    if (mWaiting)
        return ghostModel(mWeaponType);
    const cWeaponData* weapon =
        cGameData::mSingleton ? cGameData::mSingleton->getWeaponByType(mWeaponType) : nullptr;
    // The empty check also protects the clamp below, whose upper bound would otherwise be -1,
    // under its lower bound.
    if (!weapon || weapon->mMks.empty())
        return ghostModel(mWeaponType);
    const int level =
        std::max(0, cUserData::mSingleton ? cUserData::mSingleton->getWeaponLevel(mWeaponType) : 0);
    const int mk = weapon->getMkLevel(level);
    // The mark is forced into the list: with three entries, a mark of 5 uses index 2.
    return weapon->mMks[static_cast<size_t>(std::clamp(mk, 0, static_cast<int>(weapon->mMks.size()) - 1))]
        .mMeshName;
}

// Replaces the node as a whole. Without a render world mNode stays null, so code that uses it has
// to check.
void cActorSurvivalWeapon::rebuildModel()
{
    if (!mWorld)
        return;
    delete mNode;
    mNode = nullptr;
    Tovk::shared_ptr<Tovk::cRenderWorld> renderWorld = mWorld->getRenderWorld();
    if (!renderWorld)
        return;
    mNode = new Tovk::cRenderNodeModel(renderWorld.get(), modelName().c_str(), 0);
    if (mNode->getHandle())
    {
        if (mInstanceMaterial.getHandle())
            mNode->setMaterial(mInstanceMaterial);
        mNode->setTransparentZOrderOffset(kTransparentZOrder);
    }
    // A step of 0 puts the new node in its current bob and spin pose without moving time on.
    animate(0.0f);
}

void cActorSurvivalWeapon::animate(float dt)
{
    mBob.advance(dt, hasModelNode() ? mNode : nullptr, mPosition, 1.0f, false);
}

void cActorSurvivalWeapon::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    if (mHealth >= 1 && Tovk::dyn_cast<cActorVehicle>(other))
        mTouched.store(true);
}

void cActorSurvivalWeapon::update(float dt)
{
    if (mTouched.exchange(false) && mHealth >= 1)
    {
        // In the gameplay world the damage goes through the world; elsewhere the stand damages
        // itself directly. Either way 10000 exceeds the health of 5000.
        if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
            game->addDamage(this, nullptr, kPickDamage, mPosition, true);
        else
        {
            int bonus = 0;
            addDamage(kPickDamage, mPosition, nullptr, bonus);
        }
    }
    cActorDestroyable::update(dt);
    animate(dt);
    // Both flags are needed: respawn clears mCanRespawn, so a stand whose weapon is locked keeps
    // waiting without respawning again every frame.
    if (mCanRespawn && mWaiting)
    {
        mRespawnTimer -= dt;
        if (mRespawnTimer <= 0.0f)
            respawn();
    }
    if (mTimerMaterial.getHandle())
    {
        // The share of the wait already over: with a duration of 3 and 0.75 left it is 1 - 0.25 =
        // 0.75. A duration of 0 counts as full, which avoids dividing by zero. The timer stops
        // once the weapon appears, so the ring stays full until the next pick.
        const float fill = mRespawnDuration > 0.0f ? 1.0f - mRespawnTimer / mRespawnDuration : 1.0f;
        mTimerMaterial.setUniform(kTimerUniform, fill, 1.0f, 0.0f, 0.0f, true);
    }
}

void cActorSurvivalWeapon::respawn()
{
    mCanRespawn = false;
    mWaiting = !isUnlocked(mWeaponType);
    delete mNode;
    mNode = nullptr;
    if (!mWaiting)
    {
        recreatePhysics();
        // The body is a new one after each wait, so it has to be made a trigger again.
        if (mBody)
            mBody->setTrigger();
    }
    rebuildModel();
    // The pick used up the health, and handleHit ignores touches below 1, so without this the
    // weapon could not be picked again.
    setHealth(kHealth);
}

void cActorSurvivalWeapon::imDestroyed()
{
    removePhysics();
    mWaiting = true;
    mCanRespawn = true;
    mRespawnTimer = mRespawnInterval;
    mRespawnDuration = mRespawnInterval;
    // The world must be told before a random stand draws its next type below, or it would be given
    // the wrong weapon.
    if (cGameWorldApocalypse* game = gameplayWorld(mWorld))
        game->pickableWeaponPicked(mWeaponType, mPosition);
    mPicked.raise(mWorld);
    if (mIsRandom)
    {
        const int type = randomUnlockedType();
        // The draw may repeat the last type; with nothing unlocked the old type is kept.
        if (type >= 0)
            mWeaponType = type;
    }
    // Waiting shows the ghost, for a fixed stand as for a random one.
    rebuildModel();
}
