#pragma once

#include "Game/Actors/Zombies/BossRules.h"
#include "Game/Actors/Zombies/cActorZombieCorrosive.h"

/// A spitting boss that spits fans of NumProjectiles: the first straight at its target, the others
/// up to 5 units to either side and 2 up or down. A hard ram costs it the zombie's full collision
/// damage.
class alignas(16) cActorZombieBossCorrosive : public cActorZombieCorrosive
{
    TOVK_OBJECT(cActorZombieBossCorrosive, cActorZombieCorrosive)
public:
    static void registerClass();

    static constexpr float kFanSide = 10.0f; ///< Sideways spread, centred on 0.
    static constexpr float kFanRise = 4.0f;  ///< Vertical spread, centred on 0.
    static constexpr float kMinSpeed = 25.0f;
    static constexpr float kSpeedRange = 5.0f;

    cActorZombieBossCorrosive();

    void update(float dt) override;
    /// May run on the physics worker: records hard rams for update.
    void handleHit(cCollisionInfo& info, Tovk::cActor* other) override;
    void create(Tovk::cGameWorld* world) override;
    void recreatePhysics() override;
    bool needsTuneForDifficulty() override { return false; }
    void createHpSlider() override;
    void updatePhysicsLOD(float) override {}
    void fallDamage() override {}
    void attack() override;
    void taunt() override;

    int getNumProjectiles() const { return mNumProjectiles; }
    void setNumProjectiles(int count) { mNumProjectiles = count; }
    float getHitCooldown() const { return mRams.getCooldown(); }

protected:
    bossrules::cRamGuard mRams;
    int mNumProjectiles = 5;
};
