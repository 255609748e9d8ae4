/*
 * Adds a summoning phase to the charging boss. While calls remain, move holds the mother still
 * within mSpawnRange of her target and counts mAttackCooldown down to attack. Each attack spends
 * one call and places mChildLimit children at random points around her through spawnUnit. Once
 * mNumberOfSpawns reaches zero, move falls back to the plain zombie's movement.
 */
#include "Game/Actors/Zombies/cActorZombieBossMother.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Zombies/SpawnedUnits.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/Level/cNodeTemplate.h"
#include "Game/World/cGameWorldFreeRoam.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float kPi = 3.1415925f;
constexpr const char* kSpawnClip = "spawn";
constexpr const char* kWalkClip = "walk";
constexpr float kVolume = 1.0f;

} // namespace

void cActorZombieBossMother::registerClass()
{
    Tovk::cAttributes spawnTemplate;
    spawnTemplate.groupName = "SpawnParams";
    // This property gets its own attributes because it needs the template selector; the shared
    // group name keeps it together with the two counts.
    spawnTemplate.editorTemplateSelector("Enemies");
    Tovk::cAttributes spawnParams;
    spawnParams.groupName = "SpawnParams";
    Reflect::begin();
    Reflect::property("SpawnTemplate", &cActorZombieBossMother::getSpawnTemplate,
                      &cActorZombieBossMother::setSpawnTemplate, false, spawnTemplate);
    Reflect::property("ChildLimit", &cActorZombieBossMother::getChildLimit,
                      &cActorZombieBossMother::setChildLimit, false, spawnParams);
    Reflect::property("NumberOfSpawns", &cActorZombieBossMother::getNumberOfSpawns,
                      &cActorZombieBossMother::setNumberOfSpawns, false, spawnParams);
}

cActorZombieBossMother::cActorZombieBossMother()
{
    mSeeRadius = 25.0f;
}

void cActorZombieBossMother::move(float dt)
{
    if (mNumberOfSpawns == 0)
    {
        cActorZombie::move(dt);
        return;
    }
    const cActorDestroyable* target = mTarget.get();
    if (!target)
        return;
    const Tovk::vec3 p = target->getPosition();
    const float dx = p.x - mPosition.x;
    const float dy = p.y - mPosition.y;
    const float dz = p.z - mPosition.z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < mSpawnRange)
    {
        mForwardRequest = false;
        // Stops the walk while she stands, but lets a running spawn clip finish. The test is for a
        // part of the name, so any clip with "spawn" in its name is kept.
        if (mAnimQueue.getCurrentClipName().find(kSpawnClip) == std::string::npos)
            mAnimQueue.clear();
        mAttackCooldown -= dt;
        if (mAttackCooldown <= 0.0f)
            attack();
        return;
    }
    cActorZombie::move(dt);
    // Refilled on every update spent out of range, so after arriving she stands for a full
    // interval before the first call.
    mAttackCooldown = mAttackInterval;
}

void cActorZombieBossMother::attack()
{
    if (mNumberOfSpawns < 1)
        return;
    mAttackCooldown = mAttackInterval;
    // The editor returns before the count is reduced, so previewing a level does not use up its
    // calls.
    if (mWorld && mWorld->isEditorMode())
        return;
    --mNumberOfSpawns;
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::Spawn, mPosition, kVolume);
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    for (int i = 0; i < mChildLimit; ++i)
    {
        const float a = 2.0f * kPi * Tovk::randomFraction();
        // The two axes draw separate radii, yet a child cannot land outside the circle: x and z
        // offsets are at most 7 * cos(a) and 7 * sin(a), whose squares add up to 49. With a at 60
        // degrees and fractions of 0.25 and 1, the offsets are 1.75 and about -6.06, a distance of
        // about 6.3.
        const float x = mPosition.x + kSpawnCircle * std::sqrt(Tovk::randomFraction()) * std::cos(a);
        const float z = mPosition.z - kSpawnCircle * std::sqrt(Tovk::randomFraction()) * std::sin(a);
        // Without a height map, children appear at the mother's own height.
        const float y = hmap ? hmap->getGroundHeight(x, z) : mPosition.y;
        spawnUnit(Tovk::vec3(x, y, z));
    }
    mAnimQueue.clear();
    mAnimQueue.play(kSpawnClip, 1).play(kWalkClip, cAnimationQueue::kForever);
}

void cActorZombieBossMother::spawnUnit(const Tovk::vec3& position)
{
    auto* world = dynamic_cast<cGameWorldFreeRoam*>(mWorld);
    const cNodeTemplate_Actor* nodeTemplate =
        spawnedunits::actorTemplate(cNodeTemplate::get(mSpawnTemplate.c_str()));
    // attack has already spent the call by now, so a template that cannot be found still uses it
    // up.
    if (!world || world->isEditorMode() || !nodeTemplate)
        return;
    float radius = 0.0f;
    Tovk::cActor* actor = spawnedunits::makeFromTemplate(*nodeTemplate, position, mOrientation, radius);
    if (!actor)
        return;
    // Exactly at the point: the template's radius does not lift it.
    actor->setPosition(position);
    // Done before addSpawned hands the actor to the world, because snapping is a setting for its
    // creation. The zombie test below is separate rather than an else, so a unit that passes both
    // casts gets both treatments.
    if (auto* unit = Tovk::dyn_cast<cActorMovingVhc>(actor))
    {
        unit->setSnapToGroundOnCreate(true);
        unit->setShadowCasterTemplate(mSpawnTemplate.c_str());
    }
    if (auto* zombie = Tovk::dyn_cast<cActorZombie>(actor))
        zombie->setRiseFromGround(true);
    spawnedunits::joinChallenge(*world, actor, mPortalID);
    spawnedunits::addSpawned(*world, actor, mPortalID, radius);
}

void cActorZombieBossMother::taunt()
{
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::BossTaunt, mPosition, kVolume);
}
