/*
 * Turns the death of a pickup into a one-time effect on the gameplay world. A hit by the player's
 * vehicle sets a flag in handleHit, the next update converts it into lethal damage, and
 * imDestroyed runs activated() once. The kinds below override activated(): they fetch the gameplay
 * world, leave if there is none, apply their effect and report themselves through
 * destroyableDestroyed. Strengths that depend on the level come from the tables at the top, read
 * by levelRow and byRow.
 */
#include "Game/Actors/Powerups/cActorPowerup.h"

#include "Core/math/RandomFraction.h"
#include "Core/object/cClassRegistration.h"
#include "Core/object/dyn_cast.h"
#include "Core/physics/BulletRigidBody.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Destructibles/cActorNoiseMaker.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Actors/Zombies/cActorZombie.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"
#include "Game/World/eBulletTypes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
constexpr float kAmmoShare[] = {0.25f, 0.5f, 1.0f};
constexpr float kAmmoShareOther = 0.0f;
constexpr float kAvoidSeconds[] = {2.0f, 3.0f, 4.0f};
constexpr float kAvoidSecondsOther = 2.0f;

struct sBlast
{
    float radius;
    int damage;
};
constexpr sBlast kBlasts[] = {{10.0f, 300}, {13.0f, 500}, {15.0f, 750}};
// The fallback is a blast of its own, not a copy of a row: the radius of level 1 with the damage
// of level 2.
constexpr sBlast kBlastOther{10.0f, 500};
constexpr float kBlastForce = 300.0f;
constexpr float kShakeStrength = 1.3f;
constexpr float kShakeDecay = 6.0f;

struct sGrenades
{
    int count;
    int damage;
};
constexpr sGrenades kGrenades[] = {{3, 300}, {4, 400}, {5, 500}};
constexpr sGrenades kGrenadesOther{3, 200};
constexpr float kGrenadeSpeed = 9.0f;
constexpr float kGrenadeSpread = 6.0f; ///< Radius of the sphere the throw directions are taken on.
constexpr float kGrenadeValue = 10.0f;

constexpr float kImplosionSeconds[] = {4.0f, 6.0f, 8.0f};
constexpr float kImplosionSecondsOther = 4.0f;

constexpr int kElectricDamage[] = {250, 350, 500};
constexpr int kElectricDamageOther = 200;

constexpr float kBaitOffsetMin = 0.5f; ///< The bait lands 0.5 to 1 unit off on x and z.

// Looks up a level's row and falls back to other for a row outside the table, which covers the -1
// of levelRow. Level 3 gives row 2 and so a blast of radius 15 and damage 750; level 4 gives -1
// and so radius 10 and damage 500.
template <class T, size_t N> T byRow(const T (&table)[N], int row, T other)
{
    return row >= 0 && row < static_cast<int>(N) ? table[row] : other;
}
} // namespace

// ---- the base ------------------------------------------------------------------------------------

void cActorPowerup::registerClass()
{
    Reflect::begin();
    Reflect::property("Level", &cActorPowerup::getLevel, &cActorPowerup::setLevel);
}

cActorPowerup::cActorPowerup()
{
    setHealth(kHealth);
}

cActorPowerup::~cActorPowerup() = default;

void cActorPowerup::create(Tovk::cGameWorld* world)
{
    // Without a model the creation step of cActorDestroyable is bypassed and the plain actor's is
    // used.
    if (mRenderModelFilename.empty())
        Tovk::cActor::create(world);
    else
        cActorDestroyable::create(world);
}

void cActorPowerup::handleHit(cCollisionInfo& info, Tovk::cActor* other)
{
    cActorDestroyable::handleHit(info, other);
    // A power-up that is already dead ignores further contacts.
    if (mHealth < 1)
        return;
    auto* destroyable = Tovk::dyn_cast<cActorDestroyable>(other);
    if (!destroyable || destroyable->getSideCode() != eSideCode::PlayerVehicle)
        return;
    // The body's own velocity: the vehicle's velocity vector is only a direction.
    Tovk::BulletRigidBody* body = destroyable->getBone();
    if (!body)
        return;
    const btVector3& velocity = body->getLinearVelocity();
    // Vertical speed is left out, so a vehicle dropping onto the pickup does not take it by
    // falling alone: (0.5, -9, 0.5) counts as about 0.71. The limit itself is not enough; the
    // speed must be above it.
    if (std::sqrt(velocity.x() * velocity.x() + velocity.z() * velocity.z()) > kPickSpeed)
        mDrivenInto.store(true);
}

void cActorPowerup::update(float dt)
{
    int bonus = 0;
    // exchange reads and clears the flag in one step, so a hit set by the physics worker at that
    // moment is not lost. Several contacts between two updates count as one. The damage of 5001 is
    // one more than the starting health of 5000.
    if (mDrivenInto.exchange(false) && mHealth >= 1)
        addDamage(kPickDamage, mPosition, nullptr, bonus);
    cActorDestroyable::update(dt);
}

void cActorPowerup::imDestroyed()
{
    if (mActivated)
        return;
    // Set before the effect runs: an effect that brings this actor's death about again, such as a
    // blast at its own position, then finds the flag and stops.
    mActivated = true;
    activated();
}

// ---- the instant kinds ---------------------------------------------------------------------------

void cActorPowerupAmmo::registerClass()
{
    Reflect::begin();
}

void cActorPowerupAmmo::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    game->destroyableDestroyed(this);
    game->ammoPickup(byRow(kAmmoShare, levelRow(), kAmmoShareOther), this);
}

void cActorPowerupAvoid::registerClass()
{
    Reflect::begin();
}

void cActorPowerupAvoid::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // One duration feeds the flee state, the avoid state and the badge, so the badge shows the
    // time that the effect was given.
    const float seconds = byRow(kAvoidSeconds, levelRow(), kAvoidSecondsOther);
    game->setFlee(true, seconds);
    game->setAvoidPowerup(true, seconds);
    game->destroyableDestroyed(this);
    game->addBuffIndicator(kBadgeImage, seconds);
}

void cActorPowerupBait::registerClass()
{
    Reflect::begin();
}

void cActorPowerupBait::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // Scales the fraction into the offset range: 0.2 gives 0.5 + 0.5 * 0.2 = 0.6. Both offsets are
    // positive, so the bait lands on the +x, +z side of the power-up.
    const float a = kBaitOffsetMin + (1.0f - kBaitOffsetMin) * Tovk::randomFraction();
    const float b = kBaitOffsetMin + (1.0f - kBaitOffsetMin) * Tovk::randomFraction();
    const Tovk::vec3 at(mPosition.x + a, game->getGroundHeight(mPosition.x, mPosition.z), mPosition.z + b);
    // The bait bomb looks like a mine.
    Tovk::cActor* spawned = game->spawnActorByTemplate(kBaitTemplate, at);
    // The spawn may yield nothing or another type, so the look is changed only on a real bait
    // actor. The flare is refreshed after the model name is set.
    if (auto* bait = Tovk::dyn_cast<cActorBait>(spawned))
    {
        bait->setRenderModelFilename(kBaitModel);
        bait->refreshFlare();
    }
    game->destroyableDestroyed(this);
}

void cActorPowerupExplosion::registerClass()
{
    Reflect::begin();
}

void cActorPowerupExplosion::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const sBlast blast = byRow(kBlasts, levelRow(), kBlastOther);
    // The vehicles must be on the exception list before the explosion is raised, or the blast
    // would treat them like any other target.
    for (cActorVehicle* vehicle : game->getPlayerVehicles())
        if (vehicle)
            game->addToExplosionExceptions(vehicle);
    game->explosionOccured(mPosition, blast.radius, kBlastForce, blast.damage, eExplosionParticleType::Small,
                           true);
    if (cSoundMgr* sounds = cSoundMgr::mSingleton)
        sounds->playSound(eSoundTypes::GrenadeExplosion, mPosition, 1.0f);
    Tovk::vec3 at = mPosition;
    game->cameraShake(kShakeStrength, kShakeDecay, at);
    game->destroyableDestroyed(this);
}

void cActorPowerupGrenadeBox::registerClass()
{
    Reflect::begin();
}

void cActorPowerupGrenadeBox::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    const sGrenades grenades = byRow(kGrenades, levelRow(), kGrenadesOther);
    for (int i = 0; i < grenades.count; ++i)
    {
        // A point on the upper half of a sphere, spread evenly over its ground plane.
        const float theta = Tovk::randomFraction() * 2.0f * static_cast<float>(M_PI);
        // The square root spreads the points evenly by area; without it they would crowd round the
        // centre. A fraction of 0.25 gives h = 3, half the radius, and a quarter of the disc lies
        // within that. The height is then sqrt(36 - 9), about 5.2, a throw 60 degrees above the
        // ground.
        const float h = kGrenadeSpread * std::sqrt(Tovk::randomFraction());
        const Tovk::vec3 d =
            Tovk::vec3(h * std::cos(theta), std::sqrt(kGrenadeSpread * kGrenadeSpread - h * h),
                       h * std::sin(theta))
                .normalized();
        int damage[2] = {grenades.damage, grenades.damage};
        float values[2] = {kGrenadeValue, kGrenadeValue};
        // The direction points back at the thrower, so the throw goes along -d.
        game->createBullet(eBulletTypes::SurvivalGrenade, nullptr, mPosition, d * -1.0f, kGrenadeSpeed,
                           damage, values);
    }
    game->destroyableDestroyed(this);
}

void cActorPowerupImplosion::registerClass()
{
    Reflect::begin();
}

void cActorPowerupImplosion::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    game->addImplosionArea(mPosition, kRadius, byRow(kImplosionSeconds, levelRow(), kImplosionSecondsOther));
    game->destroyableDestroyed(this);
}

void cActorPowerupRadialElectric::registerClass()
{
    Reflect::begin();
}

void cActorPowerupRadialElectric::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // Candidates are gathered first and shocked afterwards, so startShock is not called while the
    // world's list is being walked.
    std::vector<std::pair<float, cActorZombie*>> near;
    for (cActorDestroyable* actor : game->mOtherDestroyables)
    {
        if (!actor || actor->getSideCode() != eSideCode::Zombie)
            continue;
        auto* zombie = Tovk::dyn_cast<cActorZombie>(actor);
        if (!zombie)
            continue;
        const float d2 = (zombie->getPosition() - mPosition).lengthSquared();
        // Squared distances are compared, which saves a root: the radius of 10 becomes 100. A
        // zombie exactly on the edge is left out.
        if (d2 < mRadius * mRadius)
            near.emplace_back(d2, zombie);
    }
    // Ordered by distance alone, so pointer values play no part; zombies equally far away keep the
    // order of the world's list.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const int damage = byRow(kElectricDamage, levelRow(), kElectricDamageOther);
    // The nearest three are the candidates: one already shocked is skipped, not replaced.
    for (size_t i = 0; i < near.size() && i < static_cast<size_t>(kTargets); ++i)
        if (near[i].second->getShockTime() <= 0.0f)
            near[i].second->startShock(damage, mLevel, kShockSeconds);
    game->destroyableDestroyed(this);
}

void cActorPowerupTimeBubble::registerClass()
{
    Reflect::begin();
}

void cActorPowerupTimeBubble::activated()
{
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    // The level is not used here: the bubble is the same for each level.
    game->spawnActorByTemplate(kBubbleTemplate, mPosition);
    game->destroyableDestroyed(this);
}
