/*
 * Places units from templates into the free-roam world and reports zombies that enter an area. The
 * first class waits for a delay or an activation, then creates its burst in one update at points
 * from cSpawnRandom; the survival class computes its points in spawn, queues them and creates one
 * unit per update. Both build the actor with makeFromTemplate, configure it, and finish with
 * joinChallenge and addSpawned. The trigger stands apart: it scans the world's actors and raises
 * an event when a zombie is inside its rectangle.
 */
#include "Game/Actors/Zombies/cActorZombieSpawnerArea.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Zombies/SpawnedUnits.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/Modes/cComponentGameMode.h"
#include "Game/World/cGameWorldFreeRoam.h"
#include "Game/World/ePlayState.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr float kSpawnVolume = 1.0f;
constexpr int kSurvivalSpread = 16; ///< Offsets from -8 to 7 on each axis.
constexpr float kCloseToCentre = 1e-6f;

/// The free-roam world outside editor mode, or null.
cGameWorldFreeRoam* playWorld(Tovk::cGameWorld* world)
{
    auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
    return freeRoam && !freeRoam->isEditorMode() ? freeRoam : nullptr;
}

void playSpawnSound(const Tovk::vec3& position)
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::Spawn, position, kSpawnVolume);
}

} // namespace

using namespace spawnedunits;

// A multiplicative generator modulo 2^32: the top 23 bits become the mantissa of a float in [1,
// 2), and 1 is subtracted. A new state of 0x80000000 gives the bits 0x3FC00000, which is 1.5, so
// 0.5 is returned. The high bits are used because the low bits of such a generator repeat after
// short periods. A state of 0 would stay 0, hence the replacement for a zero seed.
float cSpawnRandom::next()
{
    mState *= kMultiplier;
    uint32_t bits = 0x3F800000u | (mState >> 9);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof(value));
    return value - 1.0f;
}

// ---- spawner ---------------------------------------------------------------------------------------

void cActorZombieSpawnerArea::registerClass()
{
    Tovk::cAttributes spawn;
    spawn.groupName = "SpawnParams";
    // Copied from spawn to keep the group name; the template selector is added to this copy alone.
    Tovk::cAttributes enemies = spawn;
    enemies.editorTemplateSelector("Enemies");
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Tovk::cAttributes action;
    action.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorAction;
    Tovk::cAttributes link;
    link.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorLink;
    Reflect::begin();
    Reflect::property("SpawnTemplate", &cActorZombieSpawnerArea::getSpawnTemplate,
                      &cActorZombieSpawnerArea::setSpawnTemplate, false, enemies);
    Reflect::property("ChildLimit", &cActorZombieSpawnerArea::getChildLimit,
                      &cActorZombieSpawnerArea::setChildLimit, false, spawn);
    Reflect::property("FirstSpawnDelay", &cActorZombieSpawnerArea::getFirstSpawnDelay,
                      &cActorZombieSpawnerArea::setFirstSpawnDelay, false, spawn);
    Reflect::property("SpawnChance", &cActorZombieSpawnerArea::getSpawnChance,
                      &cActorZombieSpawnerArea::setSpawnChance, false, spawn);
    Reflect::property("CircleSpawn", &cActorZombieSpawnerArea::getCircleSpawn,
                      &cActorZombieSpawnerArea::setCircleSpawn, false, spawn);
    Reflect::property("SpawnEnabled", &cActorZombieSpawnerArea::getSpawnEnabled,
                      &cActorZombieSpawnerArea::setSpawnEnabled, false, spawn);
    Reflect::property("SpawnSeed", &cActorZombieSpawnerArea::getSpawnSeed,
                      &cActorZombieSpawnerArea::setSpawnSeed, false, spawn);
    Reflect::property("PortalID", &cActorZombieSpawnerArea::getPortalID,
                      &cActorZombieSpawnerArea::setPortalID);
    Reflect::event<&cActorZombieSpawnerArea::mZombieDeath>("ZombieDeath", event);
    Reflect::action("activate", &cActorZombieSpawnerArea::activate, action);
    Reflect::link("HikingArea", &cActorZombieSpawnerArea::addHikingArea, link);
}

cActorZombieSpawnerArea::cActorZombieSpawnerArea() = default;

// Raises mRiseSpawn but does not lower it, so a later delay of 0 leaves the units rising.
void cActorZombieSpawnerArea::setFirstSpawnDelay(float seconds)
{
    mFirstSpawnDelay = seconds;
    if (seconds > 0.0f)
        mRiseSpawn = true;
}

void cActorZombieSpawnerArea::create(Tovk::cGameWorld* world)
{
    cActorArea::create(world);
    // Read once here, so a portal id set after create does not turn rising on.
    if (mPortalID != -1)
        mRiseSpawn = true;
}

// Makes no unit itself; a later update does, provided mSpawnedCount is still below mChildLimit.
// Both arguments are ignored.
void cActorZombieSpawnerArea::activate(int, const void*)
{
    mSpawnEnabled = true;
    playSpawnSound(mPosition);
}

void cActorZombieSpawnerArea::update(float dt)
{
    cGameWorldFreeRoam* world = playWorld(mWorld);
    if (!world)
        return;
    if (mPortalID != -1 && cComponentGameMode::isCountingDown(world))
        return;

    // The timer takes its first step in any play state, because it starts at 0, and after that
    // advances only while play is Running. A delay of 0 is therefore over on the first step with a
    // positive dt. With a delay of 2 and frames of 0.5 s, the timer waits at 0.5 until play runs,
    // then passes 2 on the fourth frame. Beyond the delay the block is skipped, so it enables the
    // spawner once; with a negative delay it is not entered at all.
    if (mDelayTimer <= mFirstSpawnDelay &&
        (world->getPlayState() == ePlayState::Running || mDelayTimer <= 0.0f))
    {
        mDelayTimer += dt;
        if (mDelayTimer > mFirstSpawnDelay)
        {
            mSpawnEnabled = true;
            if (mRiseSpawn)
                playSpawnSound(mPosition);
        }
    }

    if (!mSpawnEnabled || mSpawnedCount >= mChildLimit)
        return;
    uint32_t seed = static_cast<uint32_t>(mSpawnSeed);
    if (mSpawnSeed == 0)
        seed = static_cast<uint32_t>(lrand48());
    // Draw order is part of what a seed fixes: three draws for a unit in the ellipse, two in the
    // rectangle. Adding or reordering a draw moves the points of seeded spawners.
    cSpawnRandom random(seed);
    for (int i = 0; i < mChildLimit; ++i)
    {
        Tovk::vec3 min;
        Tovk::vec3 max;
        getArea(min, max);
        const float w = std::fabs(max.x - min.x);
        const float d = std::fabs(max.z - min.z);
        float x = 0.0f;
        float z = 0.0f;
        if (mCircleSpawn)
        {
            const float a = 2.0f * kPi * random.next();
            // The square root shifts points outward; without it they would crowd the centre. With
            // a width of 10, an angle of 0 and a draw of 0.25, the radius factor is 0.5 and x lies
            // 2.5 from the centre.
            const float rx = std::sqrt(random.next());
            const float rz = std::sqrt(random.next());
            x = mPosition.x + std::cos(a) * rx * w / 2.0f;
            z = mPosition.z - std::sin(a) * rz * d / 2.0f;
        }
        else
        {
            x = mPosition.x - w / 2.0f + random.next() * w;
            z = mPosition.z - d / 2.0f + random.next() * d;
        }
        spawnUnit(Tovk::vec3(x, world->getGroundHeight(x, z), z));
        // Counted even when spawnUnit creates nothing, so a missing template cannot make the
        // spawner try again every frame.
        ++mSpawnedCount;
        if (mSpawnedCount >= mChildLimit)
            mSpawnEnabled = false;
    }
}

void cActorZombieSpawnerArea::spawnUnit(const Tovk::vec3& position)
{
    cGameWorldFreeRoam* world = playWorld(mWorld);
    cNodeTemplate* found = cNodeTemplate::get(mSpawnTemplate.c_str());
    const cNodeTemplate_Actor* nodeTemplate = actorTemplate(found);
    if (!world || !nodeTemplate)
        return;
    float radius = 0.0f;
    Tovk::cActor* actor = makeFromTemplate(*nodeTemplate, position, mOrientation, radius);
    if (!actor)
        return;
    // Configured before addSpawned receives the actor. The two casts are tested separately, so an
    // actor that is both types gets both sets of settings.
    if (auto* unit = Tovk::dyn_cast<cActorMovingVhc>(actor))
    {
        unit->setSnapToGroundOnCreate(true);
        unit->setShadowCasterTemplate(mSpawnTemplate.c_str());
    }
    if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
    {
        if (mRiseSpawn)
            zombie->setRiseFromGround(true);
        zombie->getDeathEvent().addLinks(mZombieDeath);
        zombie->setSpawnTemplate(found);
        if (auto* trigger = Tovk::dyn_cast<cActorZombieTrigger>(mHikingArea.get(mWorld)))
        {
            Tovk::vec3 min;
            Tovk::vec3 max;
            trigger->getArea(min, max);
            // These draws do not come from the burst's generator, so SpawnSeed fixes where units
            // appear but not where they hike to. With u at 0.25 and an area from x 10 to 30, the
            // goal's x is 15.
            const float u = Tovk::randomFraction();
            const float v = Tovk::randomFraction();
            zombie->startHiking(Tovk::vec3(min.x + u * (max.x - min.x), 0.0f, min.z + v * (max.z - min.z)));
        }
    }
    joinChallenge(*world, actor, mPortalID);
    addSpawned(*world, actor, mPortalID, radius);
}

// ---- trigger ---------------------------------------------------------------------------------------

void cActorZombieTrigger::registerClass()
{
    Tovk::cAttributes event;
    event.flags = Tovk::cAttributes::kActorScript | Tovk::cAttributes::kActorEvent;
    Reflect::begin();
    Reflect::property("PortalID", &cActorZombieTrigger::getPortalID, &cActorZombieTrigger::setPortalID);
    Reflect::event<&cActorZombieTrigger::mEnter>("Enter", event);
}

cActorZombieTrigger::cActorZombieTrigger()
{
    mAreaModelFile = "editor/models/zombietrigger.r3d";
    mMarkerModelFile = "editor/models/spawner.r3d";
}

// Handles at most one zombie per call: the first match in actor order raises Enter and ends the
// loop. Without a running challenge the trigger then disarms, and nothing in this class arms it
// again.
void cActorZombieTrigger::update(float)
{
    auto* world = dynamic_cast<cGameWorldApocalypse*>(mWorld);
    if (!world || world->isEditorMode() || !mArmed)
        return;
    // Half extents: a scale of 2 with a modifier of 5 reaches 5 to each side. The test below is
    // strict, so a point on the edge is outside, and height is ignored.
    const float hx = mScale * mScaleMod.x * 0.5f;
    const float hz = mScale * mScaleMod.z * 0.5f;
    for (const Tovk::shared_ptr<Tovk::cActor>& entry : world->getActors())
    {
        const auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(entry.get());
        if (!destroyable || destroyable->getSideCode() != eSideCode::Zombie)
            continue;
        const Tovk::vec3 p = destroyable->getPosition();
        if (!(mPosition.x - hx < p.x && p.x < mPosition.x + hx && mPosition.z - hz < p.z &&
              p.z < mPosition.z + hz))
            continue;
        mEnter.raise(mWorld);
        auto* freeRoam = dynamic_cast<cGameWorldFreeRoam*>(world);
        if (cComponentGameMode* mode = freeRoam ? freeRoam->getRunningChallenge() : nullptr)
        {
            // With a game mode the trigger stays armed and tells the mode again next frame.
            mode->onZombieTriggerEnter();
            return;
        }
        mArmed = false;
        return;
    }
}

// ---- survival spawn point --------------------------------------------------------------------------

void cActorSurvivalSpawnArea::registerClass()
{
    Reflect::begin();
    Reflect::property("PortalID", &cActorSurvivalSpawnArea::getPortalID,
                      &cActorSurvivalSpawnArea::setPortalID);
}

cActorSurvivalSpawnArea::cActorSurvivalSpawnArea()
{
    // Room to avoid regrowing, not a limit; a longer queue still works.
    mSpawnQueue.reserve(kQueueReserve);
}

void cActorSurvivalSpawnArea::spawn(const char* templateName, int count, Tovk::vec3 avoidCenter,
                                    float minDistance)
{
    spawn(templateName, count, avoidCenter, minDistance, mPosition);
}

void cActorSurvivalSpawnArea::spawn(const char* templateName, int count, Tovk::vec3 avoidCenter,
                                    float minDistance, Tovk::vec3 base)
{
    cNodeTemplate* found = cNodeTemplate::get(templateName ? templateName : "");
    if (!actorTemplate(found))
        return;
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    const auto groundAt = [hmap](float x, float z) { return hmap ? hmap->getGroundHeight(x, z) : 0.0f; };
    for (int i = 0; i < count; ++i)
    {
        // A draw of 21 leaves a remainder of 5, so the offset is -3.
        const int k1 = static_cast<int>(lrand48() % kSurvivalSpread) - kSurvivalSpread / 2;
        const int k2 = static_cast<int>(lrand48() % kSurvivalSpread) - kSurvivalSpread / 2;
        float x = base.x + static_cast<float>(k1);
        float z = base.z + static_cast<float>(k2);
        float y = groundAt(x, z);
        const float vx = x - avoidCenter.x;
        const float vz = z - avoidCenter.z;
        const float length = std::sqrt(vx * vx + vz * vz);
        // A point on the avoided centre itself has no direction to move in; it is left where it is
        // rather than given a made-up one.
        if (length < minDistance && length > kCloseToCentre)
        {
            // Stretches the vector from the avoided centre to minDistance: a point 3 units away
            // with a minimum of 12 gets a push of 3, and 3 + 3 * 3 = 12. The height is read again
            // because the ground may differ at the new point.
            const float push = (minDistance - length) / length;
            x += vx * push;
            z += vz * push;
            y = groundAt(x, z);
        }
        mSpawnQueue.push_back(sSpawnInfo{found, x, y, z, 1.0f, 1.0f});
    }
}

void cActorSurvivalSpawnArea::update(float)
{
    if (mSpawnQueue.empty())
        return;
    // Copied before pop_back destroys the element. Taking from the back avoids shifting the rest,
    // so units appear in the reverse of their queue order.
    const sSpawnInfo info = mSpawnQueue.back();
    mSpawnQueue.pop_back();
    spawnUnit(info.mTemplate, Tovk::vec3(info.mX, info.mGroundY, info.mZ), info.mCoinsFactor,
              info.mDamageFactor);
}

void cActorSurvivalSpawnArea::spawnUnit(cNodeTemplate* nodeTemplate, Tovk::vec3 position, float coinsFactor,
                                        float damageFactor)
{
    cGameWorldFreeRoam* world = playWorld(mWorld);
    const cNodeTemplate_Actor* found = actorTemplate(nodeTemplate);
    if (!world || !found)
        return;
    float radius = 0.0f;
    Tovk::cActor* actor = makeFromTemplate(*found, position, mOrientation, radius);
    if (!actor)
        return;
    if (auto* unit = Tovk::dyn_cast<cActorMovingVhc>(actor))
    {
        unit->setSnapToGroundOnCreate(true);
        unit->setShadowCasterTemplate(found->getFullName().c_str());
    }
    if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
    {
        zombie->setRiseFromGround(true);
        // The cast drops the fraction: 5 coins with a factor of 1.5 become 7. Units queued by
        // spawn carry a factor of 1 for both values.
        zombie->setCoinsWorth(static_cast<int>(coinsFactor * static_cast<float>(zombie->getCoinsWorth())));
        zombie->setAttackDamage(
            static_cast<int>(damageFactor * static_cast<float>(zombie->getAttackDamage())));
    }
    joinChallenge(*world, actor, mPortalID);
    addSpawned(*world, actor, mPortalID, radius);
}
