#pragma once

#include "Game/Actors/Zombies/BossRules.h"
#include "Game/Actors/Zombies/cActorZombieThrower.h"

/// A throwing boss: the thrower's fetch, carry and throw with a boss's health bar, body and ram
/// cooldown. It picks a prop up only after its last throw's cooldown, holds it a shorter while and
/// keeps walking while it carries.
class alignas(16) cActorZombieBossThrower : public cActorZombieThrower
{
    TOVK_OBJECT(cActorZombieBossThrower, cActorZombieThrower)
public:
    static void registerClass();

    static constexpr float kHoldSeconds = 1.2f;

    cActorZombieBossThrower();

    void update(float dt) override;
    /// May run on the physics worker: records props to pick up, touching the target and hard rams.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void recreatePhysics() override;
    bool needsTuneForDifficulty() override { return false; }
    void createHpSlider() override;
    void fallDamage() override {}
    void taunt() override;

    float getHitCooldown() const { return mRams.getCooldown(); }

protected:
    bossrules::cRamGuard mRams;
};
