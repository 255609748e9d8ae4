/*
 * Runs a land mine as a small state machine: waiting, lit, then exploding. While it waits, update
 * polls the world's destroyables for a zombie at a fixed interval; once one is close enough, the
 * fuse counts up until the set-off time has passed and the blast is reported to the gameplay
 * world. The proximity check and the fuse both need health, whereas the blinking goes on without
 * it. Random and staggered start times keep a field of mines from checking and blinking in step.
 */
#include "Game/Actors/Mines/cActorMine.h"

#include "Core/object/cClassRegistration.h"
#include "Core/render/cRenderNode.h"
#include "Core/world/cGameWorld.h"
#include "Game/Actors/Base/GameplayWorld.h"
#include "Game/Actors/Vehicle/cActorVehicle.h"
#include "Game/Audio/cSoundMgr.h"
#include "Game/World/cGameWorldApocalypse.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr const char* kFlare = "flare";
constexpr int kVisible = 1;
constexpr float kVolume = 1.0f;
constexpr float kFirstBlink = 0.1f;
constexpr float kBlinkStagger = 0.05f;
constexpr float kBlinkStaggerMax = 0.2f;

/// Mines made one after another start blinking 0.1, 0.15, 0.2, 0.25 and 0.3 s after creation.
float nextBlinkStagger()
{
    static float stagger = 0.0f;
    const float current = stagger;
    stagger += kBlinkStagger;
    // Repeated addition of 0.05 may land slightly off 0.2, so the margin lets that fifth value
    // through; the next sum, about 0.25, wraps to 0.
    if (stagger > kBlinkStaggerMax + 0.001f)
        stagger = 0.0f;
    return current;
}
} // namespace

void cActorMine::registerClass()
{
    Tovk::cAttributes params;
    params.groupName = "LandMineParams";
    Reflect::begin();
    Reflect::property("Damage", &cActorMine::getDamage, &cActorMine::setDamage, false, params);
    Reflect::property("ProxyRadius", &cActorMine::getProxyRadius, &cActorMine::setProxyRadius, false, params);
    Reflect::property("ExplosionRadius", &cActorMine::getExplosionRadius, &cActorMine::setExplosionRadius,
                      false, params);
    Reflect::property("SetOffTime", &cActorMine::getSetOffTime, &cActorMine::setSetOffTime, false, params);
}

cActorMine::cActorMine()
{
    mSideCode = eSideCode::Mine;
    setHealth(kHealth);
    // lrand48 returns 0 to 2^31 - 1, which the factor scales to a fraction of the interval. A draw
    // of 2^30 starts the timer at 0.05, so the first check is due 0.05 s later.
    mProxyTimer = static_cast<float>(lrand48()) * (1.0f / 2147483648.0f) * kCheckInterval;
    mBlinkTimer = kFirstBlink + nextBlinkStagger();
}

void cActorMine::create(Tovk::cGameWorld* world)
{
    cActorDestroyable::create(world);
    if (!hasModelNode())
        return;
    for (int mesh : Tovk::cRenderNodeModel::getSubMeshIDs(mNode->getHandle(), true))
    {
        const char* name = mNode->getMeshName(mesh);
        if (!name || !std::strstr(name, kFlare))
            continue;
        // Hidden at first to agree with mFlareOn, which starts false; the first blink then shows
        // it.
        mNode->setMeshFlags(mesh, kVisible, false, true);
        mFlareMesh = mesh;
    }
}

void cActorMine::update(float dt)
{
    cActorDestroyable::update(dt);
    // Losing its health stops the fuse of a mine that is already lit.
    if (mTriggered && mHealth >= 1)
    {
        mFuseTimer += dt;
        if (mFuseTimer > mSetOffTime)
            explode();
    }
    // Comes after the fuse step, so a mine lit here begins to count on the next update, even with
    // a SetOffTime of 0.
    if (!mTriggered)
        checkProxy(dt);
    blink(dt);
}

void cActorMine::explode()
{
    // Cleared before the world is tested, so that without a gameplay world the fuse does not call
    // this again on the next update by itself.
    mTriggered = false;
    cGameWorldApocalypse* game = gameplayWorld(mWorld);
    if (!game)
        return;
    game->destroyableDestroyed(this);
    game->addToExplosionExceptions(game->getPlayerVehicle(0));
    Tovk::vec3 at = mPosition;
    game->explosionOccured(at, mExplosionRadius, kBlastForce, mDamage, eExplosionParticleType::Small, false);
    game->cameraShake(kShakeStrength, kShakeDecay, at);
    if (cSoundMgr::mSingleton)
        cSoundMgr::mSingleton->playSound(eSoundTypes::GrenadeExplosion, at, kVolume);
}

void cActorMine::checkProxy(float dt)
{
    if (mHealth < 1)
        return;
    mProxyTimer += dt;
    if (mProxyTimer < kCheckInterval)
        return;
    // The excess is dropped, not carried over: 0.09 + 0.03 gives 0.12, one check, and a restart
    // from 0. A long frame therefore costs a single check.
    mProxyTimer = 0.0f;
    auto* hmap = dynamic_cast<cGameWorldHmap*>(mWorld);
    if (!hmap)
        return;
    // Squared lengths are compared, which saves a root per zombie. With the default radius the
    // limit is 2.25 + 0.81 = 3.06, a flat distance of just under 1.75.
    const float reach = mProxyRadius * mProxyRadius + kZombieReachSquared;
    for (const cActorDestroyable* other : hmap->mDestroyables)
    {
        if (!other || other->getSideCode() != eSideCode::Zombie)
            continue;
        // Height does not count: a zombie on a bridge above the mine sets it off.
        const Tovk::vec3 p = other->getPosition();
        const float dx = p.x - mPosition.x;
        const float dz = p.z - mPosition.z;
        if (dx * dx + dz * dz < reach)
        {
            mTriggered = true;
            return;
        }
    }
}

void cActorMine::blink(float dt)
{
    mBlinkTimer -= dt;
    if (mBlinkTimer >= 0.0f)
        return;
    mBlinkTimer = kBlinkSeconds;
    // The state flips even when the model has no flare mesh, so isFlareOn keeps alternating.
    mFlareOn = !mFlareOn;
    if (mFlareMesh >= 0 && hasModelNode())
        mNode->setMeshFlags(mFlareMesh, kVisible, mFlareOn, true);
}
