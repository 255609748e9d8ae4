#pragma once

#include "Game/Actors/Zombies/BossRules.h"
#include "Game/Actors/Zombies/cActorZombieCharger.h"

/// A charging boss: the charger's runs and blows with a boss's health bar, body and ram cooldown.
class alignas(16) cActorZombieBossCharger : public cActorZombieCharger
{
    TOVK_OBJECT(cActorZombieBossCharger, cActorZombieCharger)
public:
    static void registerClass();

    cActorZombieBossCharger();

    void update(float dt) override;
    /// May run on the physics worker: records touching the target and hard rams for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void recreatePhysics() override;
    bool needsTuneForDifficulty() override { return false; }
    void createHpSlider() override;
    void updatePhysicsLOD(float) override {}
    void fallDamage() override {}
    void updateAttackSpecial(float dt) override { cActorZombieCharger::updateAttackSpecial(dt); }
    void taunt() override;

    float getHitCooldown() const { return mRams.getCooldown(); }

protected:
    bossrules::cRamGuard mRams;
};
