// The gameplay world's physics contacts, pickups, bullet time and camera shake, the tuning of zombies
// to the map, a zombie's death with its ragdoll and statistics, and the small debris recipes that
// weapons, zombies and the world's updaters share.

#include "Game/World/cGameWorldApocalypse.h"

#include "Core/math/RandomFraction.h"
#include "Core/physics/BulletRigidBody.h"
#include "Core/physics/PhysicsWorld.h"
#include "Game/Actors/Base/cActorDestroyable.h"
#include "Game/Actors/Cameras/cCarCamera2.h"
#include "Game/Actors/Pickups/cActorNitro.h"
#include "Game/Actors/Pickups/cActorPickable.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorRagdoll.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/App/cApplication.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Data/cAchievementData.h"
#include "Game/Data/cGameData.h"
#include "Game/Data/cMissionManager.h"
#include "Game/Data/cUserData.h"
#include "Game/Data/cWeaponData.h"
#include "Game/Level/cLevel.h"
#include "Game/Terrain/cLevelComponent_Heightmap.h"
#include "Game/World/Effects/cMeshParticleSystem.h"
#include "Game/World/cCollisionInfo.h"
#include "Game/World/cGameWorldApocalypseCallback.h"

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.14159265f;
constexpr float kZeroStep = 1e-6f;        ///< s; a shorter step has no time to divide by.
constexpr float kStandInStep = 0.015f;    ///< s; the step assumed for it.
constexpr float kCrateFlightSpeed = 3.0f; ///< Of the picked crate's flight: 1/3 s to the car.
constexpr float kScheduledBulletTime = 3.0f;
constexpr float kGoreLife = 5.0f;
constexpr float kSparkLife = 3.0f;
constexpr float kDustLife = 2.0f;
constexpr float kShellLife = 3.5f;
constexpr int kGoreParticles = 9;
constexpr int kSquishParticles = 15;
// The torque about y is drawn evenly from -1000 to 1000: a fraction of 0.25 gives 0.25 * 2000 -
// 1000 = -500.
constexpr float kRagdollSpinTorque = 1000.0f;
constexpr float kRagdollSpinBlast = 200.0f; ///< Stronger blasts also tumble the body.
constexpr float kRagdollTumble = 5.0f;
constexpr float kRagdollNudge = 2.0f; ///< Of the push from beside a zombie that died alone.
constexpr float kRagdollNudgeStrength = 90.0f;
constexpr float kRagdollHopChance = 0.7f; ///< Above it a run-over body is thrown up.
constexpr float kRagdollHop = 11.0f;
constexpr float kShakeViewMargin = 0.5f;

const Tovk::vec3 kGoreColour(0.7f, 0.0f, 0.25f);

/// The attack-damage and health factors of a map's zombie difficulty.
struct sDifficultyTuning
{
    int mDifficulty;
    float mDamageFactor;
    float mHealthFactor;
};
// A difficulty without a row here leaves the zombie as its data made it, because
// tuneActorForDifficulty then falls out of its loop unchanged.
constexpr sDifficultyTuning kDifficultyTunings[] = {
    {1, 1.5f, 1.25f},
    {2, 2.5f, 2.7f},
    {3, 2.85f, 2.7f},
};

/// The camera shake of an explosion by its level.
struct sShakeLevel
{
    int mLevel;
    float mStrength;
    float mDecay;
};
// updateCameraVehicle takes the decay off the strength each second, so strength over decay is the
// length of the shake: level 4 lasts 3.5 / 15, about 0.23 s, and the default 1 / 6, about 0.17 s.
constexpr sShakeLevel kShakeLevels[] = {{2, 1.5f, 9.0f}, {3, 2.5f, 12.0f}, {4, 3.5f, 15.0f}};
constexpr float kDefaultShakeStrength = 1.0f;
constexpr float kDefaultShakeDecay = 6.0f;

Tovk::vec3 toVec3(const btVector3& v)
{
    return Tovk::vec3(v.x(), v.y(), v.z());
}

/// x + x * (factor - 1), truncated: how the game has always scaled its zombies.
int scaled(int value, float factor)
{
    const float x = static_cast<float>(value);
    // The cast drops the fraction: 10 with a factor of 1.25 becomes 10 + 10 * 0.25 = 12.5, stored
    // as 12.
    return static_cast<int>(x + x * (factor - 1.0f));
}

/// The velocity of the vehicle's chassis; nothing without a vehicle or a chassis.
Tovk::vec3 chassisVelocity(cActorVehicle* vehicle)
{
    Tovk::BulletRigidBody* chassis = vehicle ? vehicle->getBone() : nullptr;
    return chassis ? toVec3(chassis->getLinearVelocity()) : Tovk::vec3(0.0f, 0.0f, 0.0f);
}

/// A random point of the box around `centre`.
Tovk::vec3 pointInBox(const Tovk::vec3& centre, const Tovk::vec3& size)
{
    // The three draws are separate statements because C++ leaves the order of constructor
    // arguments open; this way x always takes the first random number, then y, then z.
    const float x = Tovk::randomFraction() * size.x;
    const float y = Tovk::randomFraction() * size.y;
    const float z = Tovk::randomFraction() * size.z;
    // The box reaches half its size to each side: a centre of 10 and a size of 4 give points from
    // 8 to 12.
    return Tovk::vec3(centre.x - size.x * 0.5f + x, centre.y - size.y * 0.5f + y,
                      centre.z - size.z * 0.5f + z);
}

void achievement(eAchievementTypes::Enum type)
{
    if (cAchievementData* achievements = cAchievementData::mSingleton)
        achievements->achievementEvent(type, 1);
}

void missionEvent(eMissionType::Enum type)
{
    if (cMissionManager* missions = cMissionManager::mSingleton)
        missions->missionEvent(type, 1);
}

/// The type number of a weapon record, -1 for an id without one.
int weaponTypeOf(int weaponId)
{
    cGameData* data = cGameData::mSingleton;
    // A negative id is turned away before the lookup, and an id without a record ends as -1 as
    // well, so callers need one test for both.
    const cWeaponData* weapon = data && weaponId >= 0 ? data->getWeaponByID(weaponId) : nullptr;
    return weapon ? static_cast<int>(weapon->mType) : -1;
}
/// A copy of the collected crate flies to the car and goes.
void flyCrateToVehicle(Tovk::cGameWorld& world, cActorDestroyable* crate)
{
    if (!crate)
        return;
    // The flight runs on an actor of its own; the crate is read for its model, position and
    // orientation and is not changed here.
    auto* copy = new cActorPickable();
    copy->setRenderModelFilename(crate->getRenderModelFilename().c_str());
    copy->setPosition(crate->getPosition());
    copy->setOrientation(crate->getOrientation());
    copy->setSpeed(kCrateFlightSpeed);
    world.addActor(copy);
    copy->startMoving(0, nullptr);
}

} // namespace

// Bullet calls a plain function, so the game world is found again through the user info of the
// dynamics world. That pointer must have been stored as a cGameWorldApocalypse, since the cast
// from void* cannot check it.
void internalTickCallback(btDynamicsWorld* world, float timeStep)
{
    if (void* owner = world ? world->getWorldUserInfo() : nullptr)
        static_cast<cGameWorldApocalypse*>(owner)->handlePhysicsContacts(timeStep);
}

// Walks the dispatcher's contact manifolds after a physics tick and reports each contact point to
// the actors on both sides, so two touching bodies with four points give each actor four calls to
// handleHit.
void cGameWorldApocalypse::handlePhysicsContacts(float dt)
{
    Tovk::PhysicsWorld* physics = getPhysicsWorld();
    btCollisionDispatcher* dispatcher = physics ? physics->mDispatcher : nullptr;
    if (!dispatcher)
        return;
    // A step of no time still has contacts; their force is taken over a nominal step, not infinite.
    if (dt < kZeroStep)
        dt = kStandInStep;
    // The manifold and point counts are read once, ahead of their loops. A handleHit that adds or
    // removes bodies at once would change the list being walked.
    const int manifolds = dispatcher->getNumManifolds();
    for (int m = 0; m < manifolds; ++m)
    {
        btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        // A body without an actor has a null user pointer. The other side is still told of the
        // hit, with null as its partner.
        auto* first = static_cast<Tovk::cActor*>(manifold->getBody0()->getUserPointer());
        auto* second = static_cast<Tovk::cActor*>(manifold->getBody1()->getUserPointer());
        const int points = manifold->getNumContacts();
        for (int p = 0; p < points; ++p)
        {
            // mPoint reaches into the manifold, whose points Bullet refreshes in later steps, so a
            // handler has to copy what it wants to keep beyond the call.
            cCollisionInfo info;
            info.mPoint = &manifold->getContactPoint(p);
            // Impulse over time gives the mean force of the step: an impulse of 30 in a step of
            // 0.02 s is a force of 1500.
            info.mForce = info.mPoint->getAppliedImpulse() / dt;
            if (first)
                first->handleHit(info, second);
            if (second)
                second->handleHit(info, first);
        }
    }
}

// The chase camera moves after the base class has stepped the physics, so that it follows where
// the car is now and not where it was one step ago.
void cGameWorldApocalypse::physicsUpdate(float dt)
{
    cGameWorldHmap::physicsUpdate(dt);
    if (mCarCamera)
        mCarCamera->update(dt);
}

// Gives the nitro to player 0's car. The pair counts with the nitro as `a` and the car as `b`; the
// null tests on the class infos keep two missing ones from comparing equal.
void cGameWorldApocalypse::onTriggerHit(Tovk::cActor* a, Tovk::cActor* b)
{
    cGameWorldHmap::onTriggerHit(a, b);
    // Exact classes: a nitro is for the player's own car, not for anything built on it.
    if (!a || !b || !cActorNitro::mClassInfo || !cActorVehicle::mClassInfo ||
        a->getClass() != cActorNitro::mClassInfo || b->getClass() != cActorVehicle::mClassInfo)
        return;
    auto* nitro = static_cast<cActorNitro*>(a);
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
    {
        const float seconds = nitro->getLifeTime();
        // The second argument tells short boosts from long ones: 1.0 s passes 1, and 1.5 s passes
        // 0.
        vehicle->setNitroTime(seconds, seconds <= 1.0f ? 1 : 0);
    }
    // The pickup is used up even when player 0 has no vehicle to receive the boost.
    nitro->picked();
}

void cGameWorldApocalypse::ammoPickup(float fraction, cActorDestroyable* crate)
{
    cActorVehicle* vehicle = getPlayerVehicle(0);
    if (vehicle)
    {
        vehicle->addAmmo(fraction);
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(eSoundTypes::Pickup, vehicle->getPosition(), 1.0f);
    }
    // The crate's copy flies off with or without a vehicle; just the ammunition and the sound
    // depend on one.
    flyCrateToVehicle(*this, crate);
}

void cGameWorldApocalypse::healthPickup(float fraction, cActorDestroyable* crate)
{
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        vehicle->addHp(fraction);
    flyCrateToVehicle(*this, crate);
}

void cGameWorldApocalypse::pickableWeaponPicked(int weaponId, Tovk::vec3)
{
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        vehicle->createTurretById(weaponId);
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound2D(eSoundTypes::Pickup, 1.0f);
    missionEvent(eMissionType::WeaponPickups);
}

// Leaves for another map in a fixed order: the car's state goes into the user data, the config is
// saved, the map is entered, and last the callback is told. A negative id or a locked map changes
// nothing.
void cGameWorldApocalypse::enterPortal(int mapId)
{
    cUserData* user = cUserData::mSingleton;
    if (mapId < 0 || !user || !user->isFreeroamMapUnlocked(mapId))
        return;
    if (cActorVehicle* vehicle = getPlayerVehicle(0))
        user->setFreeroamState(vehicle->getHealth(),
                               static_cast<eWeaponTypes::Enum>(weaponTypeOf(vehicle->getWeaponId())),
                               vehicle->getAmmo());
    // Saving comes after setFreeroamState, so the file holds the car's present health, weapon and
    // ammunition, and before enterMap, so it is written while the old map is still the current
    // one.
    if (cApplication* application = cApplication::mSingleton)
        application->saveConfig(true);
    user->enterMap(mapId);
    if (mCallback)
        mCallback->nextLevel();
}

// Keeps one charge for each pair of actors, whichever way round they are named. A repeated call
// sets the time anew instead of adding: 2 s left and a new 3 s make 3 s.
void cGameWorldApocalypse::createElectricCharge(Tovk::cActorMesh* a, Tovk::cActorMesh* b, float seconds)
{
    for (cElectricCharge& charge : mElectricCharges)
    {
        Tovk::cActorMesh* first = charge.mA.get();
        Tovk::cActorMesh* second = charge.mB.get();
        // An end whose actor is gone reads as null. Skipping such a charge also keeps it from
        // matching a null argument.
        if (!first || !second)
            continue;
        if ((first == a && second == b) || (first == b && second == a))
        {
            charge.mSeconds = seconds;
            return;
        }
    }
    cElectricCharge charge(a, b);
    charge.mSeconds = seconds;
    mElectricCharges.push_back(charge);
}

// Hands the zombie's electric charges on to its ragdoll, so that the arcs stay on the body after
// the zombie itself is gone.
void cGameWorldApocalypse::findAndReplaceChargedZombie(cActorZombie* zombie, cActorRagdoll* ragdoll)
{
    if (!zombie)
        return;
    for (cElectricCharge& charge : mElectricCharges)
    {
        // The loop does not stop at the first match, because one zombie can be an end of several
        // charges.
        if (charge.mA.get() == zombie)
            charge.mA = ragdoll;
        if (charge.mB.get() == zombie)
            charge.mB = ragdoll;
    }
}

// Starting again while slow motion runs replaces the time left. The flag, the time, the stored
// scale and the world's time scale are set together here and put back together in bulletTimeEnd.
void cGameWorldApocalypse::bulletTimeStart(float seconds)
{
    mBulletTime = true;
    mBulletTimeRemaining = seconds;
    mBulletTimeScale = kBulletTimeScale;
    setTimeScale(kBulletTimeScale);
}

void cGameWorldApocalypse::bulletTimeStartSchedule(float)
{
    bulletTimeStart(kScheduledBulletTime);
}

void cGameWorldApocalypse::bulletTimeEnd()
{
    setTimeScale(1.0f);
    mBulletTimeRemaining = 0.0f;
    mBulletTimeScale = 1.0f;
    mBulletTime = false;
}

// Returns whether the shake was taken. A position outside the view, with its margin of 0.5, leaves
// a running shake alone; one inside replaces it, even with a weaker one.
bool cGameWorldApocalypse::cameraShake(float strength, float decay, Tovk::vec3& position)
{
    if (!isInsideView(position, kShakeViewMargin))
        return false;
    mShakeStrength = strength;
    mShakeDecay = decay;
    return true;
}

// Sets the shake from the explosion's level without a view test. The default is written first and
// a matching row overrides it, so levels such as 1 or 5 keep strength 1 and decay 6.
void cGameWorldApocalypse::explosion(Tovk::vec3, int level, float)
{
    mShakeStrength = kDefaultShakeStrength;
    mShakeDecay = kDefaultShakeDecay;
    for (const sShakeLevel& shake : kShakeLevels)
        if (shake.mLevel == level)
        {
            mShakeStrength = shake.mStrength;
            mShakeDecay = shake.mDecay;
        }
}

// Scales a zombie-side actor to the current map. The factors work on the present values, so tuning
// the same actor twice would scale it twice; needsTuneForDifficulty is the gate against that.
void cGameWorldApocalypse::tuneActorForDifficulty(Tovk::cActor* actor)
{
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(actor);
    if (!destroyable || !destroyable->needsTuneForDifficulty() ||
        destroyable->getSideCode() != eSideCode::Zombie)
        return;
    const cUserData* user = cUserData::mSingleton;
    const cGameData* data = cGameData::mSingleton;
    const sMapData* map = user && data ? data->getMapByIndex(user->getCurrentMap()) : nullptr;
    if (!map)
        return;
    for (const sDifficultyTuning& tuning : kDifficultyTunings)
    {
        if (tuning.mDifficulty != map->mZombieDifficulty)
            continue;
        // The dyn_cast lets other destroyables on the zombie side through: they have no attack
        // damage to scale but still get the health factor.
        if (auto* zombie = Tovk::dyn_cast<cActorZombie>(destroyable))
            zombie->setAttackDamage(scaled(zombie->getAttackDamage(), tuning.mDamageFactor));
        destroyable->setHealth(scaled(destroyable->getHealth(), tuning.mHealthFactor));
        return;
    }
}

// Runs everything a death sets off: sound, gore, ragdoll, xp, the kill count, damage to the car
// and the statistics. The bounding box is read first, since gore, xp and damage all use its
// centre.
void cGameWorldApocalypse::zombieDied(cActorZombie* zombie, bool byVehicle, bool noRagdoll, bool reward)
{
    if (!zombie)
        return;
    const Tovk::vec3 centre = zombie->getWorldBoundingBoxCenter();
    const Tovk::vec3 size = zombie->getWorldBoundingBoxSize();
    if (byVehicle)
        if (cSoundMgr* sounds = cSoundMgr::mSingleton)
            sounds->playSound(eSoundTypes::ZombieRunOver, centre, 1.0f);

    // Away from a car v stays zero and the gore simply jumps up at 4. A car moving at (10, 0, 0)
    // throws it at (3, 4, 0).
    const Tovk::vec3 v = byVehicle ? chassisVelocity(getPlayerVehicle(0)) : Tovk::vec3(0.0f, 0.0f, 0.0f);
    if (mMeshParticles)
        for (int i = 0; i < kGoreParticles; ++i)
        {
            const Tovk::vec3 at = pointInBox(centre, size);
            // One factor from 0.95 to 1.05 multiplies red and blue alike, which varies the
            // brightness and keeps the hue.
            const float k = 0.95f + Tovk::randomFraction() * 0.1f;
            mMeshParticles->emitParticleColor(at, Tovk::vec3(0.3f * v.x, 4.0f + 0.3f * v.y, 0.3f * v.z), v,
                                              Tovk::vec3(0.7f * k, 0.0f, 0.25f * k),
                                              eGameWorldMeshParticles::Voxel, kGoreLife, false, true, 0.0f);
        }

    if (!noRagdoll)
        if (cActorRagdoll* ragdoll = createZombieDoll(zombie, byVehicle))
            findAndReplaceChargedZombie(zombie, ragdoll);

    // Xp needs a running game and a rewarded kill. The kill count and the statistics below go on
    // without either.
    if (mPlayState == ePlayState::Running && reward)
    {
        const float xp = calcXpBonus(static_cast<float>(zombie->getCoinsWorth()) * mXpMultiplier);
        xpAnim(centre, static_cast<int>(xp));
    }
    updatePremium();
    ++mKillCount;

    // Some zombies hurt the car that runs them over.
    if (byVehicle && zombie->getHitDamage() >= 1)
        addDamage(getPlayerVehicle(0), nullptr, zombie->getHitDamage(), centre, false);
    // onKilled takes the opposite flag, true for a death without the car, hence the negation.
    onKilled(zombie->getZombieType(), !byVehicle);
}

// Builds the corpse in the zombie's pose and gives it a push that fits the death: away from a
// blast, a small random nudge, or the car's speed. A ragdoll without a body is still returned,
// just without the push.
cActorRagdoll* cGameWorldApocalypse::createZombieDoll(cActorZombie* zombie, bool byVehicle)
{
    if (!zombie)
        return nullptr;
    Tovk::BulletRigidBody* zombieBody = zombie->getBone();
    const btTransform transform = zombieBody ? zombieBody->getMatrix() : zombie->getPhysicsTransform();
    const btQuaternion rotation = transform.getRotation();

    auto* ragdoll = new cActorRagdoll();
    ragdoll->setRenderModelFilename(zombie->getRenderModelFilename().c_str());
    ragdoll->setPhysicsFilename(zombie->getRagdollPhysicsFilename().c_str());
    ragdoll->setPosition(zombie->getPosition());
    ragdoll->setOrientation(Tovk::quat(rotation.x(), rotation.y(), rotation.z(), rotation.w()));
    ragdoll->setTextureVarianceOffset(zombie->getTextureOffset());
    addActor(ragdoll);

    // The body is asked for after addActor and after the physics file is set; everything below
    // works on it.
    Tovk::BulletRigidBody* body = ragdoll->getBone();
    if (!body)
        return ragdoll;
    body->setMatrix(transform);
    if (const sExplosionRecord* blast = zombie->getExplosionRecord())
    {
        // The force starts at ground height under the blast, whatever the height of the blast
        // itself.
        const Tovk::vec3 ground(blast->mCentre.x, getGroundHeight(blast->mCentre.x, blast->mCentre.z),
                                blast->mCentre.z);
        applyForceFieldToBody(body, ground, 0.0f, blast->mForce);
        if (blast->mFlag)
            body->addTorque(btVector3(
                0.0f, Tovk::randomFraction() * 2.0f * kRagdollSpinTorque - kRagdollSpinTorque, 0.0f));
        // A force above 200 replaces the spin about x and z with values from -5 to 5 and keeps the
        // spin about y.
        if (blast->mForce > kRagdollSpinBlast)
        {
            const btVector3 spin = body->getAngularVelocity();
            body->setAngularVelocity(
                btVector3(Tovk::randomFraction() * 2.0f * kRagdollTumble - kRagdollTumble, spin.y(),
                          Tovk::randomFraction() * 2.0f * kRagdollTumble - kRagdollTumble));
        }
    }
    else if (!byVehicle)
    {
        // The push comes from up to 2 units beside the zombie in x and z, so bodies do not all
        // fall the same way.
        const Tovk::vec3 at = zombie->getPosition();
        const float dx = Tovk::randomFraction() * 2.0f * kRagdollNudge - kRagdollNudge;
        const float dz = Tovk::randomFraction() * 2.0f * kRagdollNudge - kRagdollNudge;
        applyForceFieldToBody(body, Tovk::vec3(at.x + dx, at.y, at.z + dz), 0.0f, kRagdollNudgeStrength);
    }
    // This is not tied to the blast branch: a body that was both blown up and run over ends with
    // the car's linear velocity.
    if (byVehicle)
    {
        const float r = Tovk::randomFraction();
        Tovk::vec3 velocity = chassisVelocity(getPlayerVehicle(0));
        // With fractions spread evenly from 0 to 1, about three bodies in ten get the extra 11
        // upward.
        if (r > kRagdollHopChance)
            velocity.y += kRagdollHop;
        // The corpse's body is made asleep, and a sleeping body drops the velocity it is given.
        body->wake();
        body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
    }
    return ragdoll;
}

// Counts a kill once in general and then by type, for achievements, missions or both. Types
// without a case get just the general count.
void cGameWorldApocalypse::onKilled(int zombieType, bool notByVehicle)
{
    achievement(eAchievementTypes::Kills);
    switch (zombieType)
    {
    case eZombieType::Armored:
        achievement(eAchievementTypes::ArmoredKills);
        missionEvent(eMissionType::ArmoredKills);
        break;
    case eZombieType::Charger:
        achievement(eAchievementTypes::ChargerKills);
        missionEvent(eMissionType::ChargerKills);
        break;
    case eZombieType::Exploding:
        missionEvent(eMissionType::ExploderKills);
        break;
    case eZombieType::Spitter:
        achievement(eAchievementTypes::SpitterKills);
        missionEvent(eMissionType::CorrosiveKills);
        break;
    case eZombieType::Boss:
        if (cAchievementData* achievements = cAchievementData::mSingleton)
            achievements->achievementEventNonIncrement(eAchievementTypes::BossKills, 1);
        missionEvent(eMissionType::Bosses);
        break;
    case eZombieType::Grenadier:
        missionEvent(eMissionType::GrenadierKills);
        break;
    case eZombieType::Hidden:
        achievement(eAchievementTypes::HiddenKills);
        break;
    default:
        break;
    }
    missionEvent(eMissionType::Kills);
    cActorVehicle* vehicle = getPlayerVehicle(0);
    // Gear -1 is reverse, so this counts kills made by the car while it is driving backwards.
    if (vehicle && vehicle->getCurrentGear() == -1 && !notByVehicle)
    {
        missionEvent(eMissionType::ReverseKills);
        achievement(eAchievementTypes::ReverseKills);
    }
}

void cGameWorldApocalypse::meshParticleSpark(int count, Tovk::vec3 colour, Tovk::vec3 position,
                                             Tovk::vec3 direction, bool spread)
{
    if (!mMeshParticles)
        return;
    for (int i = 0; i < count; ++i)
    {
        const float k = Tovk::randomFraction() * 8.0f;
        const float m = 1.0f + Tovk::randomFraction() * 2.0f;
        // The upward part is never negative: with k = 4 and m = 2 a direction of (0, 1, 0) gives 8
        // up, and (0, -1, 0) gives 0 instead of a spark into the ground.
        const Tovk::vec3 velocity(k * direction.x, m * std::max(k * direction.y, 0.0f), k * direction.z);
        mMeshParticles->emitParticleColor(position, velocity, velocity, colour,
                                          eGameWorldMeshParticles::Voxel, kSparkLife, false, spread, 0.0f);
    }
}

void cGameWorldApocalypse::meshParticleBulletDust(int count, Tovk::vec3 position, Tovk::vec3 colour)
{
    if (!mMeshParticles)
        return;
    // The dust starts at least 0.1 above the terrain, so that particles from a hit on the ground
    // do not begin inside it.
    position.y = std::max(position.y, getGroundHeight(position.x, position.z) + 0.1f);
    for (int i = 0; i < count; ++i)
    {
        const float angle = 2.0f * kPi * Tovk::randomFraction();
        // The square root spreads the points evenly over the disc; without it they would crowd at
        // the centre. A fraction of 0.25 gives a radius of 2 out of 4.
        const float radius = 4.0f * std::sqrt(Tovk::randomFraction());
        // The point on the disc is lifted onto a half sphere of radius 4, so y is never negative:
        // radius 2 gives a height of sqrt(12), about 3.46, and a normalised y of about 0.87.
        const Tovk::vec3 n =
            Tovk::vec3(radius * std::cos(angle), std::sqrt(16.0f - radius * radius), radius * std::sin(angle))
                .normalized();
        const Tovk::vec3 velocity((Tovk::randomFraction() * 6.0f - 3.0f) * n.x,
                                  (5.0f + Tovk::randomFraction() * 4.0f) * n.y,
                                  (Tovk::randomFraction() * 6.0f - 3.0f) * n.z);
        mMeshParticles->emitParticleColor(position, velocity, velocity, colour,
                                          eGameWorldMeshParticles::Voxel, kDustLife, false, false, 0.0f);
    }
}

void cGameWorldApocalypse::meshParticleShellCasing(Tovk::vec3 baseVelocity, Tovk::vec3 position,
                                                   Tovk::vec3 ejectDirection,
                                                   eGameWorldMeshParticles::Enum type)
{
    if (!mMeshParticles)
        return;
    const float k = 2.0f + Tovk::randomFraction() * 6.0f;
    const float m = 1.0f + Tovk::randomFraction() * 2.0f;
    const Tovk::vec3 eject(k * ejectDirection.x, m * std::max(k * ejectDirection.y, 0.0f),
                           k * ejectDirection.z);
    // The casing moves with the gun's own velocity plus the ejection; the ejection alone is passed
    // on as the second vector.
    const Tovk::vec3 velocity(baseVelocity.x + eject.x, baseVelocity.y + eject.y, baseVelocity.z + eject.z);
    // acos is only defined on [-1, 1]; a direction a rounding step longer than 1 must not spin by NaN.
    const float spin = std::acos(std::clamp(ejectDirection.x, -1.0f, 1.0f));
    // The spin is an angle from 0 to pi: an ejection along +x gives 0, one square to x about 1.57.
    mMeshParticles->emitParticleColor(position, velocity, eject, Tovk::vec3(1.0f, 1.0f, 1.0f), type,
                                      kShellLife, false, false, spin);
}

void cGameWorldApocalypse::meshParticleZombieSquish(Tovk::vec3 size, Tovk::vec3 centre)
{
    if (!mMeshParticles)
        return;
    // The squish takes player 0's car as its cause. At (10, 0, 0) each piece starts at (5, 2, 0);
    // without a car the pieces hop straight up at 2.
    const Tovk::vec3 v = chassisVelocity(getPlayerVehicle(0));
    for (int i = 0; i < kSquishParticles; ++i)
        mMeshParticles->emitParticleColor(
            pointInBox(centre, size), Tovk::vec3(0.5f * v.x, 2.0f + 0.5f * v.y, 0.5f * v.z), v, kGoreColour,
            eGameWorldMeshParticles::Voxel, kGoreLife, false, true, 0.0f);
}

cMeshParticleEntry* cGameWorldApocalypse::addUserMeshParticle(std::string model, std::string physics,
                                                              Tovk::vec3 position, Tovk::quat orientation,
                                                              Tovk::vec3 velocity, Tovk::vec3 angularVelocity,
                                                              float life)
{
    if (!mMeshParticles)
        return nullptr;
    return mMeshParticles->emitUserParticle(std::move(model), std::move(physics), position, orientation,
                                            velocity, angularVelocity, life);
}

void cGameWorldApocalypse::addToHpComponentUpdateList(cActorDestroyable* destroyable)
{
    if (!destroyable)
        return;
    // An actor already on the list is not added again, so it is updated once however often it is
    // reported.
    for (const Tovk::weak_ptr<cActorDestroyable>& entry : mHpBarList)
        if (entry.get() == destroyable)
            return;
    mHpBarList.push_back(destroyable);
}

int cGameWorldApocalypse::getGroundType(float x, float z)
{
    cLevelComponent_Heightmap* terrain = mLevel ? mLevel->getComponent<cLevelComponent_Heightmap>() : nullptr;
    return terrain ? terrain->getGroundType(x, z) : 0;
}

int cGameWorldApocalypse::getPlayerWeaponType()
{
    const int type = weaponTypeOf(0);
    return type < 0 ? 0 : type;
}
