#pragma once

#include "Game/Actors/Zombies/BossRules.h"
#include "Game/Actors/Zombies/cActorZombie.h"

/// The plain boss: a tough zombie with a health bar and a kinematic body it always keeps, deaf to
/// falls and to the difficulty scaling, hurt by the player's vehicle only by rams above impulse 7000
/// (25 each, at most once every 0.15 s), whose heavy blow knocks its target away.
class alignas(16) cActorZombieBoss : public cActorZombie
{
    TOVK_OBJECT(cActorZombieBoss, cActorZombie)
public:
    static void registerClass();

    static constexpr float kKnockPerMass = 4.0f; ///< Impulse of the blow along the forward axis.

    cActorZombieBoss();

    void update(float dt) override;
    /// May run on the physics worker: records touching the target and hard rams for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void recreatePhysics() override;
    bool needsTuneForDifficulty() override { return false; }
    void createHpSlider() override;
    void updatePhysicsLOD(float) override {}
    void fallDamage() override {}
    void attack() override;
    void taunt() override;

    float getHitCooldown() const { return mRams.getCooldown(); }

protected:
    bossrules::cRamGuard mRams;
};
